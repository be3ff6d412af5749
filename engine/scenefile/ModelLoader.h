#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Node.h"

namespace engine {

class Texture;

// Turns the files a scene file names beside itself into objects: a model file (glTF) into a
// detached node tree, a picture into a texture. Scene files and Resources read through it; a
// bundle installs one that reads its own entries. Tests may install their own.
class ModelLoader {
 public:
  virtual ~ModelLoader() = default;
  // A new tree for the model at `path`; null and `error` when it cannot be read.
  virtual std::unique_ptr<Node> LoadModel(const std::string& path, std::string* error) = 0;
  // The picture at `path`; null (with `error`) when there is none or it is not a picture.
  // By default read from the file system.
  virtual std::shared_ptr<Texture> LoadPicture(const std::string& path, std::string* error);
  // The text of a scene or template file that another one includes or imports. By default
  // read from the file system, up to kMaxFileBytes.
  virtual std::optional<std::string> ReadText(const std::string& path, std::string* error);
  // Whether what ReadText gives may be cached by path for the rest of the run (a bundle's
  // entries are not: another bundle may use the same names).
  virtual bool SharesCache() const { return true; }

  // The longest file the default reads take: scene files and pictures name files freely.
  static constexpr size_t kMaxFileBytes = size_t{256} << 20;

  // The installed loader; the glTF importer when none is.
  static ModelLoader* Current();
  static void SetCurrent(ModelLoader* loader) { current_ = loader; }

 private:
  static inline ModelLoader* current_ = nullptr;
};

}  // namespace engine
