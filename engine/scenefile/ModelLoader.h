#pragma once

#include <memory>
#include <string>

#include "engine/core/Node.h"

namespace engine {

// Turns a model file (glTF) into a detached node tree. The model importer installs one; scene
// files place models through it.
class ModelLoader {
 public:
  virtual ~ModelLoader() = default;
  // A new tree for the model at `path`; null and `error` when it cannot be read.
  virtual std::unique_ptr<Node> LoadModel(const std::string& path, std::string* error) = 0;

  static ModelLoader* Current() { return current_; }
  static void SetCurrent(ModelLoader* loader) { current_ = loader; }

 private:
  static inline ModelLoader* current_ = nullptr;
};

}  // namespace engine
