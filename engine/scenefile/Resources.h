#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Node.h"

namespace engine {

// The packaged data folder (Application::dataPath(), the install's content/), read by
// resource path without extension: "json/products_new" is content/json/products_new.json.
class Texture;

class Resources {
 public:
  // A text document: the first of PATH.json, PATH.txt and PATH itself that exists.
  static std::optional<std::string> LoadText(const std::string& path);
  // Raw bytes of the first existing PATH + one of `extensions` ("" for the path as given).
  static std::optional<std::string> LoadBytes(const std::string& path,
                                              const std::vector<std::string>& extensions);
  // A picture file's bytes: PATH.png, PATH.jpg or PATH.jpeg.
  static std::optional<std::string> LoadPictureBytes(const std::string& path);

  // A picture (PATH.png, .jpg or .jpeg) as a texture; loaded once and kept for the run. Null
  // (and the reason logged) when there is none or it is not a picture.
  static std::shared_ptr<Texture> LoadTexture(const std::string& path);

  // A model template ("prefabs/NAME/product"): PATH.json as a template file, else PATH.glb
  // through the installed model loader. The tree is loaded once and kept for the run; place
  // copies of it with Instantiate. Null (and the reason logged) when there is none.
  static const Node* LoadTemplate(const std::string& path);

  // The file a resource path names with that extension: in the data folder, else among the
  // generated content.
  static std::string FullPath(const std::string& path, const std::string& extension = "");
  static void ClearCache();

 private:
  static std::map<std::string, std::unique_ptr<Node>>& Templates();
  static std::map<std::string, std::shared_ptr<Texture>>& Textures();
};

}  // namespace engine
