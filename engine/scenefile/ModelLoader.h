#pragma once

#include <memory>
#include <string>

#include "engine/core/Node.h"

namespace engine {

// Turns a model file (glTF) into a detached node tree; scene files and Resources place models
// through it. Tests may install their own.
class ModelLoader {
 public:
  virtual ~ModelLoader() = default;
  // A new tree for the model at `path`; null and `error` when it cannot be read.
  virtual std::unique_ptr<Node> LoadModel(const std::string& path, std::string* error) = 0;

  // The installed loader; the glTF importer when none is.
  static ModelLoader* Current();
  static void SetCurrent(ModelLoader* loader) { current_ = loader; }

 private:
  static inline ModelLoader* current_ = nullptr;
};

}  // namespace engine
