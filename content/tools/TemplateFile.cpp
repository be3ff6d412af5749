#include "content/tools/TemplateFile.h"

#include <map>
#include <nlohmann/json.hpp>

namespace scooter::content {
namespace {

using Json = nlohmann::ordered_json;

// A reference to a node by path from the component's node, optionally to one of its
// components by type.
Json Ref(const std::string& path, const std::string& type) {
  Json r = {{"ref", path}};
  if (!type.empty()) r["type"] = type;
  return r;
}

Json Component(const std::string& type, Json fields) {
  return {{"type", type}, {"fields", std::move(fields)}};
}

Json Values(const std::vector<ModelTemplate::OptionValue>& options) {
  Json list = Json::array();
  for (const auto& o : options) list.push_back({{"id", o.id}, {"name", o.name}, {"sku", o.sku}});
  return list;
}

Json ColourOption(const ModelTemplate& model, const ModelTemplate::ColourChange& c) {
  Json meshes = Json::array();
  for (const auto& m : c.meshes) meshes.push_back(Ref(m, "MeshRenderer"));
  Json multi = Json::array();
  for (const auto& perMesh : c.materials) {
    Json mats = Json::array();
    bool any = false;
    for (const auto& name : perMesh) {
      if (name.empty()) {
        mats.push_back(nullptr);
      } else {
        mats.push_back({{"material", name}});
        any = true;
      }
    }
    // A variant that changes nothing (a size) has an empty set.
    multi.push_back({{"meterials", any ? mats : Json::array()}});
  }
  return Component("ChangeColorOption", {{"meshRenderers", meshes},
                                         {"materialIndexes", c.slots},
                                         {"multiMaterials", multi},
                                         {"options", Values(model.options)}});
}

}  // namespace

std::string TemplateFile::Write(const ModelTemplate& model, const std::string& name,
                                const std::string& modelFile, bool withProductData) {
  Json root;
  root["name"] = name;
  root["active"] = true;
  root["layer"] = "Default";
  root["model"] = modelFile;
  Json components = Json::array();
  if (withProductData) {
    components.push_back(
        Component("ABProductData", {{"id", model.productId}, {"productPrefab", Ref(".", "")}}));
  }
  // Components on nodes of the model (the wheels' "Front" and "Rear"), by path.
  std::map<std::string, Json> onNodes;
  for (const auto& c : model.colourChanges) {
    if (c.node.empty()) {
      components.push_back(ColourOption(model, c));
    } else {
      onNodes[c.node].push_back(ColourOption(model, c));
    }
  }
  if (model.griptapeSlot) {
    components.push_back(Component(
        "ChangeGriptape", {{"meshRenderer", Ref(model.griptapeSlot->first, "MeshRenderer")},
                           {"materialIndex", model.griptapeSlot->second},
                           {"shaderTextureValue", "_GripTape"}}));
  }
  if (!model.griptapeTexture.empty()) {
    components.push_back(Component("GriptapeContainer",
                                   {{"griptapeTexture", {{"texture", model.griptapeTexture}}}}));
    if (!model.griptapeTextures.empty()) {
      Json textures = Json::array();
      for (const auto& t : model.griptapeTextures) textures.push_back({{"texture", t}});
      components.push_back(Component(
          "GriptapeOptions", {{"griptapeTextures", textures}, {"options", Values(model.options)}}));
    }
  }
  root["components"] = components;
  if (!onNodes.empty()) {
    Json nodes = Json::array();
    for (auto& [path, comps] : onNodes) nodes.push_back({{"path", path}, {"components", comps}});
    root["modelNodes"] = nodes;
  }
  Json doc;
  doc["format"] = "scooter-template";
  doc["version"] = 1;
  doc["root"] = root;
  return doc.dump(2) + "\n";
}

}  // namespace scooter::content
