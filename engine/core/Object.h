#pragma once

#include <memory>
#include <string>

namespace engine {

// Shared by an object and every handle to it; cleared when the object is destroyed.
struct ObjectHandle {
  class Object* object = nullptr;
};

// Base of everything a handle (Ptr) may point at: nodes, components, shared data objects.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::shared_ptr<ObjectHandle>& Handle() const { return handle_; }

  // False once the object has been destroyed (or its destruction has taken effect).
  bool IsAlive() const { return handle_->object != nullptr; }

 protected:
  // Makes every handle read as null from now on; called when destruction takes effect.
  void Invalidate() { handle_->object = nullptr; }

 private:
  std::shared_ptr<ObjectHandle> handle_;
};

}  // namespace engine
