#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace engine {

class ModelLoader;

// Scene and template files: JSON describing nodes (name, active flag, layer, transform or
// rect, components with their fields, children), includes of template files, models, shared
// data objects and event actions. Every mistake (unknown type, field, path or method, a value
// of the wrong kind) fails the whole load with one message naming the file, the node path and
// the field; nothing of a failed file reaches the scene.
//
//   {
//     "import": ["values.json"],                       // data objects of another file
//     "objects": [{"id": "loggedIn", "type": "BoolVariable", "val": false}],
//     "nodes": [{
//       "name": "Canvas", "layer": "UI", "active": true,
//       "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
//       "transform": {"position": [0, 0, 0], "rotation": [0, 90, 0], "scale": 1},
//       "components": [{"type": "Button", "onClick": [
//           {"target": "/Canvas/Tabs/Tab_Parts", "call": "ActiveTab.Onclick"},
//           {"target": "../Panel", "call": "Node.SetActive", "arg": false}]},
//         {"type": "Label", "text": {"node": "Txt_Msg", "component": "Text"}, "flag":
//         "$loggedIn"}],
//       "children": [{"include": "templates/row.json", "name": "Row",
//                     "components": [{"type": "Button", "interactable": false}],
//                     "children": [{"find": "Txt_Name", "components": [
//                         {"type": "Text", "text": "Deck"}]}]},
//                    {"model": "models/deck.glb", "name": "Deck"}]
//     }]
//   }
//
// On a node made from a template or a model, a component entry of a type the node already has
// sets fields of that component, and a child entry with "find" adjusts the node at that path.
// Paths: "/A/B" from the file's top-level nodes (then the scene's), "B/C", ".", ".." and
// "../B" from the node holding the field. "$id" names a data object; {"picture": "sprites/bg"}
// is a texture from the data folder. Include and model paths
// are relative to the including file's folder.
class SceneLoader {
 public:
  // Adds the file's top-level nodes to the scene. False and `error` when the file is broken.
  static bool LoadScene(const std::string& path, Scene& scene, std::string* error = nullptr);
  static bool LoadSceneText(std::string_view json, const std::string& fileName, Scene& scene,
                            std::string* error = nullptr);

  // The file's single top-level node as a detached tree (a fresh copy each call).
  static std::unique_ptr<Node> LoadTemplate(const std::string& path, std::string* error = nullptr);
  // The same from text; the models and pictures it names are read through `models` (a
  // bundle's own entries, say), else through the installed loader.
  static std::unique_ptr<Node> LoadTemplateText(std::string_view json, const std::string& fileName,
                                                std::string* error = nullptr,
                                                ModelLoader* models = nullptr);

  // Forgets cached templates and imported objects (tests that rewrite files).
  static void ClearCache();
};

}  // namespace engine
