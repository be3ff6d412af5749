/*
 * Ties an object's lifetime to the shared record its handles read.
 */
#include "engine/core/Object.h"

namespace engine {

Object::Object() : handle_(std::make_shared<ObjectHandle>()) { handle_->object = this; }

Object::~Object() { handle_->object = nullptr; }

}  // namespace engine
