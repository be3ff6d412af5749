/*
 * Turns a ModelTemplate into the JSON text of its template. Write first lists the variants'
 * materials as data objects, then builds one node with its components, moving a colour change that
 * names a child node into a "children" entry. Ids and picture names come from MaterialId and
 * PictureName wherever they appear, so a "$" reference is spelled like its object's id and a
 * "picture" entry like the file that Pictures returns. Keys keep the order they are added in,
 * because the JSON type is the ordered one.
 */
#include "content/tools/TemplateFile.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "content/tools/Palette.h"

namespace scooter::content {
namespace {

using Json = nlohmann::ordered_json;

Json ComponentRef(const std::string& path, const std::string& type) {
  return {{"node", path}, {"component", type}};
}

Json Values(const std::vector<ModelTemplate::OptionValue>& options) {
  Json list = Json::array();
  for (const auto& o : options) list.push_back({{"id", o.id}, {"name", o.name}, {"sku", o.sku}});
  return list;
}

// Formats a colour as "#RRGGBBAA". Channels are clamped first, so two hex digits are enough for
// each; 0.5 gives 127.5, which lround takes up to 128, written 80. A NaN ends as 00, since fmax
// returns the operand that is a number.
std::string Hex(const engine::Vector3& srgb, float alpha) {
  auto byte = [](float v) {
    return static_cast<int>(std::lround(std::fmin(1.0f, std::fmax(0.0f, v)) * 255));
  };
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(srgb.r), byte(srgb.g), byte(srgb.b),
                byte(alpha));
  return buf;
}

// Three decimals are plenty for a material value, and read better than a float's digits.
double Rounded(float v) { return std::round(static_cast<double>(v) * 1000) / 1000; }

// The materials the variants put on, by name, in first-use order.
std::vector<std::string> VariantMaterials(const ModelTemplate& model) {
  std::vector<std::string> out;
  std::set<std::string> seen;
  // The set only tells whether a name is new, while the vector keeps the order, so the output
  // follows the colour changes and not the alphabet. Empty names stand for no material and are
  // passed over.
  for (const auto& c : model.colourChanges) {
    for (const auto& perMesh : c.materials) {
      for (const auto& name : perMesh) {
        if (!name.empty() && seen.insert(name).second) out.push_back(name);
      }
    }
  }
  return out;
}

Json ColourOption(const ModelTemplate& model, const ModelTemplate::ColourChange& c) {
  Json meshes = Json::array();
  for (const auto& m : c.meshes) meshes.push_back(ComponentRef(m, "MeshRenderer"));
  Json multi = Json::array();
  for (const auto& perMesh : c.materials) {
    Json mats = Json::array();
    bool any = false;
    // A null holds the place of an empty name, so later names keep their position: "" and "Neo"
    // give [null, "$mat_neo"], while two empty names give [].
    for (const auto& name : perMesh) {
      if (name.empty()) {
        mats.push_back(nullptr);
      } else {
        mats.push_back("$" + TemplateFile::MaterialId(name));
        any = true;
      }
    }
    // A variant that changes nothing (a size) has an empty set.
    multi.push_back({{"meterials", any ? mats : Json::array()}});
  }
  return {{"type", "ChangeColorOption"},
          {"meshRenderers", meshes},
          {"materialIndexes", c.slots},
          {"multiMaterials", multi},
          {"options", Values(model.options)}};
}

}  // namespace

// "Deck Neo-Chrome" becomes "mat_deck_neo_chrome". Names that differ only in case or punctuation
// get the same id, so the materials of one template must differ in more than that.
std::string TemplateFile::MaterialId(const std::string& materialName) {
  std::string id = "mat_";
  for (char ch : materialName) {
    // The casts matter: isalnum and tolower are undefined for a negative char, which a non-ASCII
    // byte can be.
    id += std::isalnum(static_cast<unsigned char>(ch))
              ? static_cast<char>(std::tolower(static_cast<unsigned char>(ch)))
              : '_';
  }
  return id;
}

std::string TemplateFile::PictureName(const std::string& textureName) {
  std::string name;
  for (char ch : textureName)
    name += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return name + ".png";
}

std::vector<ModelTemplate::File> TemplateFile::Pictures(const ModelTemplate& model) {
  std::vector<ModelTemplate::File> out;
  std::set<int> done;
  for (const std::string& name : VariantMaterials(model)) {
    int m = model.scene.FindMaterial(name);
    if (m < 0) continue;
    int t = model.scene.materials[static_cast<size_t>(m)].texture;
    // Materials may share a texture, and the set of indices lets each picture out once. A negative
    // index means the material has no texture.
    if (t < 0 || !done.insert(t).second) continue;
    const auto& tex = model.scene.textures[static_cast<size_t>(t)];
    out.push_back({PictureName(tex.name), tex.png});
  }
  return out;
}

std::string TemplateFile::Write(const ModelTemplate& model, const std::string& name,
                                const std::string& modelFile, bool withProductData) {
  Json objects = Json::array();
  for (const std::string& matName : VariantMaterials(model)) {
    int m = model.scene.FindMaterial(matName);
    if (m < 0) continue;
    const auto& mat = model.scene.materials[static_cast<size_t>(m)];
    Json o = {{"id", MaterialId(mat.name)},
              {"type", "Material"},
              {"name", mat.name},
              {"shader", mat.shader.empty() ? "Standard" : mat.shader},
              {"_Color", Hex(Palette::Srgb(engine::Vector3(mat.baseColor)), mat.baseColor.a)},
              {"_Metallic", Rounded(mat.metallic)},
              {"_Roughness", Rounded(mat.roughness)}};
    if (mat.texture >= 0) {
      o["_MainTex"] = {
          {"picture", PictureName(model.scene.textures[static_cast<size_t>(mat.texture)].name)}};
    }
    objects.push_back(o);
  }

  Json node;
  node["name"] = name;
  node["model"] = modelFile;
  Json components = Json::array();
  if (withProductData) {
    components.push_back(
        {{"type", "ABProductData"}, {"id", model.productId}, {"productPrefab", "."}});
  }
  // Components of the model's own nodes (the wheels' "Front" and "Rear"), by path.
  std::map<std::string, Json> onNodes;
  for (const auto& c : model.colourChanges) {
    if (c.node.empty()) {
      components.push_back(ColourOption(model, c));
    } else {
      // push_back turns a new, still null entry into an array, so several changes can share a
      // node. The map sorts the paths: "Front" comes before "Rear" whatever the order of the
      // colour changes.
      onNodes[c.node].push_back(ColourOption(model, c));
    }
  }
  if (model.griptapeSlot) {
    components.push_back({{"type", "ChangeGriptape"},
                          {"meshRenderer", ComponentRef(model.griptapeSlot->first, "MeshRenderer")},
                          {"materialIndex", model.griptapeSlot->second},
                          {"shaderTextureValue", "_GripTape"}});
  }
  if (!model.griptapeTexture.empty()) {
    components.push_back(
        {{"type", "GriptapeContainer"}, {"griptapeTexture", {{"picture", model.griptapeTexture}}}});
    // The options are written only together with griptapeTexture; a list of textures without it is
    // left out.
    if (!model.griptapeTextures.empty()) {
      Json textures = Json::array();
      for (const auto& t : model.griptapeTextures) textures.push_back({{"picture", t}});
      components.push_back({{"type", "GriptapeOptions"},
                            {"griptapeTextures", textures},
                            {"options", Values(model.options)}});
    }
  }
  node["components"] = components;
  if (!onNodes.empty()) {
    Json children = Json::array();
    for (auto& [path, comps] : onNodes) children.push_back({{"find", path}, {"components", comps}});
    node["children"] = children;
  }
  Json doc;
  if (!objects.empty()) doc["objects"] = objects;
  doc["nodes"] = Json::array({node});
  // dump throws on text that is not valid UTF-8, so the names put into the document must be UTF-8.
  return doc.dump(2) + "\n";
}

}  // namespace scooter::content
