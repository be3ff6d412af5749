/*
 * Turns JSON scene and template files into node trees with components, data objects and event
 * lists. One FileLoad handles one file: it takes in imports, then data objects, then nodes, and
 * queues references and event targets until the file's nodes exist, when ResolveAll looks them up.
 * Problems are thrown as LoadFailure from wherever they are found, and the public functions turn
 * them into a logged error and a false or null result. A process-wide cache holds template trees,
 * imported tables, the data objects that templates point to, and the stack of files being loaded
 * that detects cycles.
 */
#include "engine/scenefile/SceneLoader.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/device/Files.h"
#include "engine/events/EnumNames.h"
#include "engine/events/EventList.h"
#include "engine/events/MethodRegistry.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scenefile/ModelLoader.h"
#include "engine/scenefile/Resources.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// Thrown inside the loader only; the public functions turn it into their error text.
struct LoadFailure {
  std::string message;
};

using ObjectTable = std::map<std::string, std::shared_ptr<Object>>;

// Templates are kept as prototypes and handed out as clones, while an imported table gives its
// importers the same shared objects. Imports from a loader whose SharesCache is false stay out of
// the import map.
struct Cache {
  std::map<std::string, std::unique_ptr<Node>> templates;
  std::map<std::string, ObjectTable> imports;
  // SetObject passes a field just a bare pointer, so a template's data objects need an owner that
  // outlives the FileLoad that made them.
  std::vector<std::shared_ptr<Object>> keptObjects;  // objects of templates live for the run
  std::vector<std::string> loading;                  // files being loaded, for cycles
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

std::string Join(const std::string& dir, const std::string& rel) {
  if (dir.empty()) return rel;
  return Files::Combine(dir, rel);
}

// Collects a copy of every field reference an object lists.
struct FieldList : FieldVisitor {
  std::vector<std::pair<std::string, std::unique_ptr<FieldRef>>> fields;
  void Visit(const char* name, FieldRef& f) override { fields.emplace_back(name, f.Clone()); }
  // The pointer belongs to this list and dies with it, which is why Fill clones a field again
  // before queueing it for ResolveAll.
  FieldRef* Get(const std::string& name) {
    for (auto& [n, f] : fields)
      if (n == name) return f.get();
    return nullptr;
  }
  std::string Names() const {
    std::string s;
    for (auto& [n, f] : fields) s += (s.empty() ? "" : ", ") + n;
    return s;
  }
};

EventListBase* AsEventList(FieldRef& f) {
  // The address arrives as void*, so it has to be cast to its exact type before it can become an
  // EventListBase*; a direct cast would skip any base class adjustment. A list type missing here
  // yields null, and Fill then treats the field as a plain record.
  const std::type_info& t = f.type();
  void* p = f.address();
  if (t == typeid(EventList)) return static_cast<EventList*>(p);
  if (t == typeid(EventListOf<bool>)) return static_cast<EventListOf<bool>*>(p);
  if (t == typeid(EventListOf<int>)) return static_cast<EventListOf<int>*>(p);
  if (t == typeid(EventListOf<float>)) return static_cast<EventListOf<float>*>(p);
  if (t == typeid(EventListOf<std::string>)) return static_cast<EventListOf<std::string>*>(p);
  if (t == typeid(EventListOf<Vector2>)) return static_cast<EventListOf<Vector2>*>(p);
  return nullptr;
}

// A field's C++ type for messages, without namespaces: "Ptr<Text>".
std::string TypeText(const std::type_info& t) {
  int status = 0;
  // The demangled text is allocated with malloc, so it is copied into s and released with free,
  // which accepts the null of a failed call.
  char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
  std::string s = status == 0 && d ? d : t.name();
  std::free(d);
  // Each prefix is searched again from the start until none is left: "engine::Ptr<engine::Text>"
  // becomes "Ptr<Text>".
  for (const char* ns : {"engine::", "scooter::", "std::", "(anonymous namespace)::"})
    for (size_t at; (at = s.find(ns)) != std::string::npos;) s.erase(at, std::strlen(ns));
  return s;
}

std::string Short(const Json& v) {
  std::string s = v.dump();
  if (s.size() > 40) s = s.substr(0, 37) + "...";
  return s;
}

bool ParseHexColor(const std::string& s, Vector4& out) {
  // Six or eight digits follow the '#'. For "#FF8000" the loop reads (7 - 1) / 2 = 3 pairs, giving
  // 255, 128 and 0, and alpha stays at its preset 255; the division makes that about (1, 0.5, 0,
  // 1). On a bad length or digit the function returns before out is written.
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  unsigned vals[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
    unsigned v = 0;
    for (int k = 0; k < 2; ++k) {
      char c = s[1 + i * 2 + k];
      v <<= 4;
      if (c >= '0' && c <= '9')
        v |= c - '0';
      else if (c >= 'a' && c <= 'f')
        v |= c - 'a' + 10;
      else if (c >= 'A' && c <= 'F')
        v |= c - 'A' + 10;
      else
        return false;
    }
    vals[i] = v;
  }
  out = Vector4(vals[0], vals[1], vals[2], vals[3]) / 255.0f;
  return true;
}

// One file being loaded: its document, data objects, nodes and the references that are
// resolved once every node of the file exists.
class FileLoad {
 public:
  // Models and pictures beside the file are read through `models` (the installed loader
  // when null).
  FileLoad(std::string name, std::string dir, Scene* scene, ModelLoader* models = nullptr)
      : name_(std::move(name)),
        dir_(std::move(dir)),
        scene_(scene),
        models_(models ? models : ModelLoader::Current()) {}

  [[noreturn]] void Fail(const std::string& place, const std::string& field,
                         const std::string& what) const {
    // Messages read "file: place: field: what", without the field when it is empty. Callers rely
    // on this not returning: LoadPicture ends with a call to it, and cases in Fill end with one
    // instead of a break.
    std::string msg = name_ + ": " + place;
    if (!field.empty()) msg += ": " + field;
    throw LoadFailure{msg + ": " + what};
  }

  void Parse(std::string_view text) {
    // The text need not outlive the call, since doc_ holds its own values. Unknown top-level keys
    // stop the load, so a misspelt "nodes" is reported instead of yielding an empty file.
    try {
      doc_ = Json::parse(text);
    } catch (const std::exception& e) {
      throw LoadFailure{name_ + ": not valid JSON: " + e.what()};
    }
    if (!doc_.is_object()) throw LoadFailure{name_ + ": the file must hold a JSON object"};
    for (auto& [key, v] : doc_.items())
      if (key != "import" && key != "objects" && key != "nodes")
        Fail("/", key, "unknown key (import, objects, nodes)");
  }

  void Build() {
    // Imports come first so that Objects can refuse an id an import already brought in. Nodes may
    // name data objects or nodes that come later in the file, because Fill queues references and
    // ResolveAll runs last.
    if (doc_.contains("import")) Imports(doc_["import"]);
    if (doc_.contains("objects")) Objects(doc_["objects"]);
    // One branch is a temporary, so the conditional yields a copy of the array that lives as long
    // as this reference. Queued references from nodes point into that copy, so ResolveAll has to
    // run before Build returns.
    const Json& nodes = doc_.contains("nodes") ? doc_["nodes"] : Json::array();
    if (!nodes.is_array()) Fail("/", "nodes", "expected an array of nodes");
    for (size_t i = 0; i < nodes.size(); ++i) roots_.push_back(BuildNode(nodes[i], nullptr, ""));
    ResolveAll();
  }

  ObjectTable& objects() { return objects_; }
  std::vector<std::unique_ptr<Node>>& roots() { return roots_; }

 private:
  // An object field waiting for its target. The clone stands for the field in the object, value
  // points into the JSON, and base is the node that relative paths start from, null for a data
  // object's field.
  struct PendingRef {
    std::unique_ptr<FieldRef> field;
    const Json* value;
    Node* base;
    std::string place, fieldName;
  };
  struct PendingCall {
    EventListBase* list;
    // Position in list->calls. An index stays right when the vector grows and moves its elements,
    // which a pointer to the call would not.
    size_t index;
    const Json* target;
    const MethodRegistry::Method* method;
    Node* base;
    std::string place, fieldName;
  };

  // --- data objects
  void Imports(const Json& list) {
    if (!list.is_array()) Fail("/", "import", "expected an array of file names");
    for (auto& item : list) {
      if (!item.is_string()) Fail("/", "import", "expected a file name, not " + Short(item));
      std::string path = Join(dir_, item.get<std::string>());
      ObjectTable table = LoadImport(path);
      // With the same id in two imports, the later one in the list wins; an object of the file
      // itself may not reuse it.
      for (auto& [id, obj] : table) objects_[id] = obj;
    }
  }

  ObjectTable LoadImport(const std::string& path);

  void Objects(const Json& list) {
    if (!list.is_array()) Fail("/", "objects", "expected an array of data objects");
    // Objects are all created and registered before their fields are read. References between them
    // wait for ResolveAll, so an object may point to a later one, to itself or back in a ring.
    std::vector<std::pair<std::shared_ptr<Object>, const Json*>> made;
    for (size_t i = 0; i < list.size(); ++i) {
      const Json& o = list[i];
      std::string place = "objects[" + std::to_string(i) + "]";
      if (!o.is_object()) Fail(place, "", "expected an object");
      if (!o.contains("id") || !o["id"].is_string()) Fail(place, "id", "a data object needs an id");
      std::string id = o["id"].get<std::string>();
      place = "$" + id;
      if (!o.contains("type") || !o["type"].is_string()) Fail(place, "type", "missing type");
      std::string type = o["type"].get<std::string>();
      if (objects_.count(id)) Fail(place, "id", "a data object with this id already exists");
      if (type == "Material") {
        // Materials name their shader's properties freely, so they are read here rather than
        // through a field list.
        objects_[id] = MakeMaterial(o, place);
        continue;
      }
      auto obj = TypeRegistry::CreateObject(type);
      if (!obj) Fail(place, "type", "unknown data object type \"" + type + "\"");
      objects_[id] = obj;
      made.emplace_back(obj, &o);
    }
    // The null base makes relative paths in a data object start at the file's top-level nodes.
    // "id" and "type" were read above and are not fields.
    for (auto& [obj, json] : made)
      FillFields(*obj, *json, nullptr, "$" + (*json)["id"].get<std::string>(), obj->TypeName(),
                 {"id", "type"});
  }

  // {"id", "type": "Material", "name", "shader", then shader properties: a number, a colour
  // "#RRGGBB[AA]" or {"picture": ...}}.
  std::shared_ptr<Material> MakeMaterial(const Json& o, const std::string& place) {
    std::string shader = "Standard";
    if (o.contains("shader")) {
      if (!o["shader"].is_string()) Fail(place, "shader", "expected a shader name");
      shader = o["shader"].get<std::string>();
    }
    auto m = Material::Create(shader);
    for (auto& [key, v] : o.items()) {
      if (key == "id" || key == "type" || key == "shader") continue;
      if (key == "name") {
        if (!v.is_string()) Fail(place, key, "expected a text");
        m->name = v.get<std::string>();
      } else if (v.is_number()) {
        m->SetFloat(key, v.get<float>());
      } else if (Vector4 c; v.is_string() && ParseHexColor(v.get<std::string>(), c)) {
        m->SetColor(key, Color::FromVector4(c));
      } else if (v.is_object() && v.contains("picture") && v["picture"].is_string() &&
                 v.size() == 1) {
        // Loaded at once, not queued: a picture does not depend on the nodes being built.
        m->SetTexture(key, LoadPicture(v["picture"].get<std::string>(), place, key));
      } else {
        Fail(place, key, "expected a number, a colour \"#RRGGBB[AA]\" or {\"picture\": ...}");
      }
    }
    return m;
  }

  // A picture beside the file (read through the file's model loader, so a bundle serves its own),
  // else one from the data folder by resource path.
  std::shared_ptr<Texture> LoadPicture(const std::string& name, const std::string& place,
                                       const std::string& field) {
    std::string error;
    // This error text is dropped, because the data folder is tried next; Resources logs its own
    // reason when that fails too.
    if (auto t = models_->LoadPicture(Join(dir_, name), &error)) return t;
    if (auto t = Resources::LoadTexture(name)) return t;
    Fail(place, field, "no picture \"" + name + "\"");
  }

  // --- nodes
  std::unique_ptr<Node> BuildNode(const Json& j, Node* parent, const std::string& parentPath) {
    // Used in messages until the node's real name is known, which an include or model may supply.
    // A missing name shows as "?", as in "/Canvas/?".
    std::string provisional =
        parentPath + "/" +
        (j.is_object() && j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>()
                                                                      : std::string("?"));
    if (!j.is_object()) Fail(parentPath.empty() ? "/" : parentPath, "", "a node must be an object");
    static const std::set<std::string> keys = {"name",      "active",  "layer",
                                               "transform", "rect",    "components",
                                               "children",  "include", "model"};
    for (auto& [key, v] : j.items())
      if (!keys.count(key)) Fail(provisional, key, "unknown node key");
    if (j.contains("include") && j.contains("model"))
      Fail(provisional, "include", "a node either includes a template or places a model");

    std::unique_ptr<Node> node;
    if (j.contains("include")) {
      if (!j["include"].is_string()) Fail(provisional, "include", "expected a file name");
      node = IncludeTemplate(Join(dir_, j["include"].get<std::string>()), provisional);
    } else if (j.contains("model")) {
      if (!j["model"].is_string()) Fail(provisional, "model", "expected a file name");
      std::string path = Join(dir_, j["model"].get<std::string>());
      std::string err;
      node = models_->LoadModel(path, &err);
      if (!node) Fail(provisional, "model", "cannot load \"" + path + "\": " + err);
    } else {
      // An included or placed tree brings its root's name along, so a name is required just for a
      // node made from nothing.
      if (!j.contains("name")) Fail(provisional, "name", "a node needs a name");
      node = std::make_unique<Node>("Node");
    }
    if (j.contains("name")) {
      if (!j["name"].is_string() || j["name"].get<std::string>().empty())
        Fail(provisional, "name", "expected a non-empty text");
      node->SetName(j["name"].get<std::string>());
    }
    std::string path = parentPath + "/" + node->name();
    Node* raw = node.get();
    // A node without a layer of its own is on its parent's (a canvas's children are UI).
    if (parent && !j.contains("layer")) node->SetLayerRecursively(parent->layer());
    ApplyKeys(*raw, j, path, j.contains("include") || j.contains("model"));
    // The node is attached after this returns, so while it is being built its parent is unset; a
    // path with ".." can be followed once the tree is joined, in ResolveAll.
    return node;
  }

  // Sets a node's activity, layer, pose, rectangle, components and children from an entry. On a
  // node made from a template (`adjust`), a component entry of a type the node already has sets
  // fields of that component, and a child entry with "find" adjusts the template's node at that
  // path instead of adding one.
  void ApplyKeys(Node& n, const Json& j, const std::string& path, bool adjust) {
    Node* node = &n;
    Node* raw = node;

    if (j.contains("active")) {
      if (!j["active"].is_boolean()) Fail(path, "active", "expected true or false");
      node->SetActive(j["active"].get<bool>());
    }
    if (j.contains("layer")) {
      const Json& l = j["layer"];
      // A value that is neither text nor a whole number leaves -1 and is refused by the range
      // check.
      int layer = -1;
      if (l.is_string())
        layer = Layers::NameToLayer(l.get<std::string>());
      else if (l.is_number_integer())
        layer = l.get<int>();
      if (layer < 0 || layer > 31) Fail(path, "layer", "unknown layer " + Short(l));
      // Runs before the children are read, so a child entry's own layer is applied later and
      // stays.
      node->SetLayerRecursively(layer);
    }
    if (j.contains("transform")) Transform(*node, j["transform"], path);
    if (j.contains("rect")) {
      const Json& r = j["rect"];
      if (!r.is_object()) Fail(path, "rect", "expected an object");
      // Reuses the rectangle a template node already has. On a plain node one is added here, so a
      // "RectTransform" entry under "components" would then be a second one and is refused below.
      Component* rt = FindByType(*node, "RectTransform");
      if (!rt) {
        auto c = TypeRegistry::CreateComponent("RectTransform");
        if (!c) Fail(path, "rect", "the widget types are not registered");
        rt = node->AddComponent(std::move(c));
      }
      FillFields(*rt, r, raw, path, "rect", {});
    }
    if (j.contains("components")) {
      const Json& list = j["components"];
      if (!list.is_array()) Fail(path, "components", "expected an array");
      for (size_t i = 0; i < list.size(); ++i) {
        const Json& cj = list[i];
        std::string where = "components[" + std::to_string(i) + "]";
        if (!cj.is_object()) Fail(path, where, "expected an object");
        if (!cj.contains("type") || !cj["type"].is_string()) Fail(path, where, "missing type");
        std::string type = cj["type"].get<std::string>();
        // A plain node gets a new component per entry, so two entries of one type make two. On a
        // template node the entry goes to the first component of that type, and a new one is added
        // when there is none.
        Component* comp = adjust ? FindByType(*node, type) : nullptr;
        if (!comp) {
          auto c = TypeRegistry::CreateComponent(type);
          if (!c) Fail(path, where + ".type", "unknown component type \"" + type + "\"");
          if (type == "RectTransform" && FindByType(*node, "RectTransform"))
            Fail(path, where, "the node already has a RectTransform");
          comp = node->AddComponent(std::move(c));
        }
        if (cj.contains("enabled")) {
          if (!cj["enabled"].is_boolean()) Fail(path, type + ".enabled", "expected true or false");
          comp->SetEnabled(cj["enabled"].get<bool>());
        }
        // Fields the entry does not mention keep their defaults or, on a template node, the
        // template's values.
        FillFields(*comp, cj, raw, path, type, {"type", "enabled"});
      }
    }
    if (j.contains("children")) {
      const Json& list = j["children"];
      if (!list.is_array()) Fail(path, "children", "expected an array");
      for (size_t i = 0; i < list.size(); ++i) {
        const Json& cj = list[i];
        if (!(cj.is_object() && cj.contains("find"))) {
          node->AddChild(BuildNode(cj, raw, path));
          continue;
        }
        std::string where = "children[" + std::to_string(i) + "]";
        if (!adjust)
          Fail(path, where + ".find", "only a node made from a template has nodes to find");
        if (!cj["find"].is_string()) Fail(path, where + ".find", "expected a node path");
        // Checked ahead of the general key test below, which would call these keys merely unknown.
        for (auto& [key, v] : cj.items())
          if (key == "name" || key == "include" || key == "model")
            Fail(path, where + "." + key, "a found node keeps its name and content");
        std::string findPath = cj["find"].get<std::string>();
        Node* found = node->Find(findPath);
        if (!found) Fail(path, where + ".find", "no node \"" + findPath + "\" in the template");
        static const std::set<std::string> findKeys = {"find", "active",     "layer",   "transform",
                                                       "rect", "components", "children"};
        for (auto& [key, v] : cj.items())
          if (!findKeys.count(key)) Fail(path, where + "." + key, "unknown node key");
        // The found node is part of the template, so its own entry may use "find" again. It also
        // becomes the base for relative paths in this entry.
        ApplyKeys(*found, cj, path + "/" + findPath, true);
      }
    }
  }

  std::unique_ptr<Node> IncludeTemplate(const std::string& path, const std::string& place);

  static Component* FindByType(const Node& n, const std::string& type) {
    // Compares the exact type name and takes the first match, so a component is not found under
    // the name of its base class.
    for (int i = 0; i < n.componentCount(); ++i)
      if (Component* c = n.GetComponentAt(i); c && type == c->TypeName()) return c;
    return nullptr;
  }

  Vector3 Vec3(const Json& v, const std::string& place, const std::string& field) {
    // One number stands for all three: "scale": 2 gives (2, 2, 2). The same holds for position and
    // rotation.
    if (v.is_number()) {
      float f = v.get<float>();
      return Vector3(f, f, f);
    }
    if (!v.is_array() || v.size() != 3)
      Fail(place, field, "expected three numbers, not " + Short(v));
    for (auto& e : v)
      if (!e.is_number()) Fail(place, field, "expected three numbers, not " + Short(v));
    return Vector3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
  }

  void Transform(Node& node, const Json& t, const std::string& path) {
    if (!t.is_object()) Fail(path, "transform", "expected an object");
    for (auto& [key, v] : t.items()) {
      std::string f = "transform." + key;
      if (key == "position") {
        node.SetLocalPosition(Vec3(v, path, f));
      } else if (key == "rotation") {
        // The file puts the scalar part last, the constructor takes it first: [0, 0, 0, 1] becomes
        // Quaternion(1, 0, 0, 0), no rotation. Three numbers, or one, are read as Euler angles
        // instead.
        if (v.is_array() && v.size() == 4) {
          for (auto& e : v)
            if (!e.is_number()) Fail(path, f, "expected numbers");
          node.SetLocalRotation(Quaternion(v[3].get<float>(), v[0].get<float>(), v[1].get<float>(),
                                           v[2].get<float>()));
        } else {
          node.SetLocalEulerAngles(Vec3(v, path, f));
        }
      } else if (key == "scale") {
        node.SetLocalScale(Vec3(v, path, f));
      } else {
        Fail(path, f, "unknown key (position, rotation, scale)");
      }
    }
  }

  // --- fields
  void FillFields(Object& obj, const Json& j, Node* base, const std::string& place,
                  const std::string& typeName, const std::set<std::string>& skip) {
    FieldList list;
    obj.Fields(list);
    for (auto& [key, v] : j.items()) {
      if (skip.count(key)) continue;
      FieldRef* f = list.Get(key);
      if (!f) Fail(place, typeName + "." + key, "unknown field of " + std::string(obj.TypeName()));
      Fill(*f, v, base, place, typeName + "." + key);
    }
  }

  void Fill(FieldRef& f, const Json& v, Node* base, const std::string& place,
            const std::string& name) {
    using K = FieldRef::Kind;
    // Writes one JSON value into a field by kind, calling itself for list elements, optional
    // values and record members, with name growing along the way, as in "Image.stops[2].color".
    // Plain values are written at once; object references are queued.
    switch (f.kind()) {
      case K::Bool:
        if (!v.is_boolean()) Fail(place, name, "expected true or false, not " + Short(v));
        f.SetNumber(v.get<bool>() ? 1 : 0);
        break;
      case K::Int:
      case K::Int64:
        // A float without a fraction counts as whole: 3.0 is accepted, 3.5 is not.
        if (!v.is_number_integer() &&
            !(v.is_number_float() && std::floor(v.get<double>()) == v.get<double>()))
          Fail(place, name, "expected a whole number, not " + Short(v));
        // The bounds are those of a 32-bit int, checked before the value is stored; an Int64 field
        // skips this test.
        if (f.kind() == K::Int &&
            (v.get<double>() < -2147483648.0 || v.get<double>() > 2147483647.0))
          Fail(place, name, "the number " + Short(v) + " is out of range");
        f.SetNumber(v.get<double>());
        break;
      case K::Float:
      case K::Double:
        if (!v.is_number()) Fail(place, name, "expected a number, not " + Short(v));
        f.SetNumber(v.get<double>());
        break;
      case K::Enum: {
        if (v.is_number_integer()) {
          f.SetNumber(v.get<double>());
          break;
        }
        const EnumNames::Table* table = EnumNames::Find(f.type());
        if (v.is_string() && table) {
          for (auto& [n, value] : *table)
            if (n == v.get<std::string>()) {
              f.SetNumber(value);
              // Leaves the function; a break would end just the loop and run on into the error.
              return;
            }
          std::string names;
          for (auto& [n, value] : *table) names += (names.empty() ? "" : ", ") + n;
          Fail(place, name, "unknown value " + Short(v) + " (one of " + names + ")");
        }
        Fail(place, name, "expected a value name or number, not " + Short(v));
      }
      case K::String:
        if (!v.is_string()) Fail(place, name, "expected a text, not " + Short(v));
        f.SetString(v.get<std::string>());
        break;
      case K::Vector:
        FillVector(f, v, place, name);
        break;
      case K::Object:
        if (v.is_null()) {
          if (f.IsShared())
            f.SetShared(nullptr);
          else
            f.SetObject(nullptr);
          break;
        }
        // f belongs to a list or element that is gone by the time ResolveAll runs, so a clone is
        // stored. The value is kept by address, so the JSON must stay in place until then.
        refs_.push_back({f.Clone(), &v, base, place, name});
        break;
      case K::List: {
        if (!v.is_array()) Fail(place, name, "expected an array, not " + Short(v));
        // Sized once before elements are taken, since references to elements may be queued and a
        // later resize could move the storage under them. A field that refuses the new size is
        // caught by the comparison.
        f.Resize(v.size());
        if (f.Size() != v.size()) Fail(place, name, "this list cannot be set from a scene file");
        for (size_t i = 0; i < v.size(); ++i) {
          auto e = f.Element(i);
          if (!e) Fail(place, name, "this list cannot be set from a scene file");
          Fill(*e, v[i], base, place, name + "[" + std::to_string(i) + "]");
        }
        break;
      }
      case K::Optional:
        if (v.is_null()) {
          f.Reset();
          break;
        }
        // The value has to exist before Value can hand out a reference to fill.
        f.Emplace();
        if (auto inner = f.Value())
          Fill(*inner, v, base, place, name);
        else
          Fail(place, name, "this value cannot be set from a scene file");
        break;
      case K::Record: {
        // Event lists and colours written as text are picked out first; what remains is filled
        // member by member from an object. A colour given as an object takes that last way too.
        if (EventListBase* events = AsEventList(f)) {
          FillEvents(*events, v, base, place, name);
          break;
        }
        if (f.type() == typeid(Color) && v.is_string()) {
          Vector4 c;
          if (!ParseHexColor(v.get<std::string>(), c))
            Fail(place, name, "expected a colour \"#RRGGBB[AA]\", not " + Short(v));
          *static_cast<Color*>(f.address()) = Color::FromVector4(c);
          break;
        }
        if (!v.is_object()) Fail(place, name, "expected an object, not " + Short(v));
        FieldList list;
        f.VisitFields(list);
        for (auto& [key, item] : v.items()) {
          FieldRef* sub = list.Get(key);
          if (!sub) Fail(place, name + "." + key, "unknown field (" + list.Names() + ")");
          Fill(*sub, item, base, place, name + "." + key);
        }
        break;
      }
      case K::Other:
        Fail(place, name, "this field cannot be set from a scene file");
    }
  }

  void FillVector(FieldRef& f, const Json& v, const std::string& place, const std::string& name) {
    int n = f.VectorSize();
    // Four-part vectors accept colour text, with components from 0 to 1 because ParseHexColor
    // divides by 255.
    if (v.is_string() && n == 4) {
      Vector4 c;
      if (!ParseHexColor(v.get<std::string>(), c))
        Fail(place, name, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", not " + Short(v));
      for (int i = 0; i < 4; ++i) f.SetComponent(i, c[i]);
      return;
    }
    if (v.is_array()) {
      bool colour3 = n == 4 && v.size() == 3;  // a colour without alpha is opaque
      if (static_cast<int>(v.size()) != n && !colour3)
        Fail(place, name, "expected " + std::to_string(n) + " numbers, not " + Short(v));
      for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number())
          Fail(place, name, "expected " + std::to_string(n) + " numbers, not " + Short(v));
        f.SetComponent(static_cast<int>(i), v[i].get<float>());
      }
      if (colour3) f.SetComponent(3, 1.0f);
      return;
    }
    if (v.is_object()) {
      // Only the first n names count, so "z" is refused for a two-part vector. Parts left out keep
      // their value: {"y": 5} changes y alone. n must not exceed the four names.
      static const char* names[] = {"x", "y", "z", "w"};
      for (auto& [key, item] : v.items()) {
        int idx = -1;
        for (int i = 0; i < n; ++i)
          if (key == names[i]) idx = i;
        if (idx < 0 || !item.is_number()) Fail(place, name + "." + key, "unknown or not a number");
        f.SetComponent(idx, item.get<float>());
      }
      return;
    }
    Fail(place, name, "expected " + std::to_string(n) + " numbers, not " + Short(v));
  }

  void FillEvents(EventListBase& list, const Json& v, Node* base, const std::string& place,
                  const std::string& name) {
    if (!v.is_array()) Fail(place, name, "expected an array of actions");
    // The entry replaces the actions already in the list, such as those of a template, and does
    // not add to them.
    list.calls.clear();
    list.calls.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
      const Json& a = v[i];
      std::string where = name + "[" + std::to_string(i) + "]";
      if (!a.is_object()) Fail(place, where, "expected {\"target\": ..., \"call\": ...}");
      for (auto& [key, item] : a.items())
        if (key != "target" && key != "call" && key != "arg")
          Fail(place, where + "." + key, "unknown key (target, call, arg)");
      if (!a.contains("call") || !a["call"].is_string())
        Fail(place, where + ".call", "missing method name");
      if (!a.contains("target")) Fail(place, where + ".target", "missing target");
      std::string methodName = a["call"].get<std::string>();
      const MethodRegistry::Method* m = MethodRegistry::Find(methodName);
      if (!m) Fail(place, where + ".call", "unknown method \"" + methodName + "\"");
      PersistentCall call;
      call.method = methodName;
      if (a.contains("arg")) {
        const Json& arg = a["arg"];
        std::string need =
            std::string("expected a ") + ArgKindName(m->param) + " argument, not " + Short(arg);
        switch (m->param) {
          case ArgKind::None:
            Fail(place, where + ".arg", "\"" + methodName + "\" takes no argument");
          case ArgKind::Bool:
            if (!arg.is_boolean()) Fail(place, where + ".arg", need);
            call.SetArgument(arg.get<bool>());
            break;
          case ArgKind::Int:
            // A whole number outside 32 bits is refused like a wrong type, before get<int> would
            // cut it down.
            if (!arg.is_number_integer() || arg.get<double>() < -2147483648.0 ||
                arg.get<double>() > 2147483647.0)
              Fail(place, where + ".arg", need);
            call.SetArgument(arg.get<int>());
            break;
          case ArgKind::Float:
            if (!arg.is_number()) Fail(place, where + ".arg", need);
            call.SetArgument(arg.get<float>());
            break;
          case ArgKind::String:
            if (!arg.is_string()) Fail(place, where + ".arg", need);
            call.SetArgument(arg.get<std::string>());
            break;
          case ArgKind::Vector2:
            Fail(place, where + ".arg", "a Vector2 argument comes from the event only");
        }
      } else if (m->param != ArgKind::None && m->param != list.EventKind()) {
        // Without "arg" the value has to come from the event, so the kinds must match: a method
        // taking a float fits a list whose event carries a float.
        Fail(place, where + ".arg",
             "\"" + methodName + "\" needs a " + ArgKindName(m->param) + " argument");
      }
      list.calls.push_back(std::move(call));
      // One call is added per entry to a list emptied above, so entry i is calls[i], the index
      // stored for the target.
      calls_.push_back({&list, i, &a["target"], m, base, place, where + ".target"});
    }
  }

  // --- references
  Node* ResolvePath(const std::string& path, Node* base) {
    // "/HUD/Score" takes HUD from the file's top nodes and Score from its children; "../Score"
    // goes up from base first. Empty parts and "." are skipped, so "" and "." mean base itself.
    // Without a base a relative path also starts at the top nodes.
    bool absolute = !path.empty() && path[0] == '/';
    Node* n = absolute || !base ? nullptr : base;
    size_t pos = absolute ? 1 : 0;
    bool first = true;
    while (pos <= path.size()) {
      size_t slash = path.find('/', pos);
      std::string part =
          path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
      if (!part.empty() && part != ".") {
        if (!n && first && (absolute || !base)) {
          for (auto& r : roots_)
            if (r->name() == part) n = r.get();
          if (!n) {
            // Outside this file: the scene it is loaded into.
            if (scene_) return scene_->Find(path);
            return nullptr;
          }
        } else if (part == "..") {
          if (!n) return nullptr;
          // Above a top node there is no parent yet, so the path ends with null below instead of
          // reaching its neighbours.
          n = n->parent();
        } else {
          if (!n) return nullptr;
          n = n->FindChild(part);
        }
        if (!n) return nullptr;
        first = false;
      }
      if (slash == std::string::npos) break;
      pos = slash + 1;
    }
    return n;
  }

  std::shared_ptr<Object> LookUpObject(const std::string& id, const std::string& place,
                                       const std::string& field) {
    // Imported objects are in this table too, so "$id" reaches them the same way.
    auto it = objects_.find(id);
    if (it == objects_.end()) Fail(place, field, "no data object \"$" + id + "\" in this file");
    return it->second;
  }

  // Reads {"node": path, "component": Type} or "path" into (node, component type).
  void ReadTarget(const Json& v, const std::string& place, const std::string& field,
                  std::string& path, std::string& type) {
    // The caller passes both results in empty, and a type left empty means any suitable component.
    // {"component": "Text"} alone gives path "." and type "Text", a component on the base node
    // itself.
    if (v.is_string()) {
      path = v.get<std::string>();
      return;
    }
    if (v.is_object()) {
      for (auto& [key, item] : v.items()) {
        if (key == "node" && item.is_string())
          path = item.get<std::string>();
        else if (key == "component" && item.is_string())
          type = item.get<std::string>();
        else
          Fail(place, field + "." + key, "unknown key (node, component)");
      }
      if (!v.contains("node")) path = ".";
      return;
    }
    Fail(place, field, "expected a node path, {\"node\": ..., \"component\": ...} or \"$id\"");
  }

  void ResolveAll() {
    for (auto& r : refs_) {
      FieldRef& f = *r.field;
      // Has to come before ReadTarget, which knows "node" and "component" and would refuse
      // "picture".
      if (r.value->is_object() && r.value->contains("picture")) {
        // A texture from the data folder: {"picture": "sprites/background"}.
        const Json& pic = (*r.value)["picture"];
        if (!pic.is_string() || r.value->size() != 1)
          Fail(r.place, r.fieldName, "expected {\"picture\": \"resource path\"}");
        auto texture = LoadPicture(pic.get<std::string>(), r.place, r.fieldName);
        if (!f.Accepts(texture.get()))
          Fail(r.place, r.fieldName, "this field does not hold a picture");
        if (f.IsShared())
          f.SetShared(texture);
        else
          f.SetObject(texture.get());
        continue;
      }
      std::string path, type;
      ReadTarget(*r.value, r.place, r.fieldName, path, type);
      if (!path.empty() && path[0] == '$') {
        auto obj = LookUpObject(path.substr(1), r.place, r.fieldName);
        if (!f.Accepts(obj.get()))
          Fail(r.place, r.fieldName,
               "data object \"" + path + "\" is a " + obj->TypeName() +
                   ", which this field cannot hold");
        if (f.IsShared())
          f.SetShared(obj);
        else
          f.SetObject(obj.get());
        continue;
      }
      Node* n = ResolvePath(path, r.base);
      if (!n) Fail(r.place, r.fieldName, "no node at \"" + path + "\"");
      Object* target = nullptr;
      // A named component type is binding. Without one the node itself is tried, then its
      // components in order, and the first the field accepts is used: for a Ptr<Text> field a
      // plain path finds the node's Text.
      if (!type.empty()) {
        target = FindByType(*n, type);
        if (!target) Fail(r.place, r.fieldName, "node \"" + n->Path() + "\" has no " + type);
        if (!f.Accepts(target))
          Fail(r.place, r.fieldName, "a " + type + " cannot be held by this field");
      } else if (f.Accepts(n)) {
        target = n;
      } else {
        for (int i = 0; i < n->componentCount() && !target; ++i)
          if (f.Accepts(n->GetComponentAt(i))) target = n->GetComponentAt(i);
        if (!target)
          Fail(r.place, r.fieldName,
               "node \"" + n->Path() + "\" has nothing this field can hold (" + TypeText(f.type()) +
                   ")");
      }
      // SetShared needs a shared_ptr, and here there is just a bare pointer to a node or component
      // that its tree owns.
      if (f.IsShared()) Fail(r.place, r.fieldName, "this field holds a data object (\"$id\")");
      f.SetObject(target);
    }
    // Event targets follow the same path rules, but the registered method, not a field, decides
    // what fits.
    for (auto& c : calls_) {
      std::string path, type;
      ReadTarget(*c.target, c.place, c.fieldName, path, type);
      Object* target = nullptr;
      if (!path.empty() && path[0] == '$') {
        target = LookUpObject(path.substr(1), c.place, c.fieldName).get();
      } else {
        Node* n = ResolvePath(path, c.base);
        if (!n) Fail(c.place, c.fieldName, "no node at \"" + path + "\"");
        if (c.method->accepts(n)) {
          target = n;
        } else {
          for (int i = 0; i < n->componentCount() && !target; ++i) {
            Component* comp = n->GetComponentAt(i);
            if ((type.empty() || type == comp->TypeName()) && c.method->accepts(comp))
              target = comp;
          }
        }
        if (!target)
          Fail(c.place, c.fieldName,
               "node \"" + n->Path() + "\" has no " + c.method->typeName + " for \"" +
                   c.method->name + "\"");
      }
      // For a "$id" target this is the first check of its type; nodes and components passed it
      // above.
      if (!c.method->accepts(target))
        Fail(c.place, c.fieldName,
             std::string("a ") + target->TypeName() + " cannot run \"" + c.method->name + "\"");
      // Set now because FillEvents could store the method and argument but not yet find the
      // object.
      c.list->calls[c.index].target = Ptr<Object>(target);
    }
  }

  std::string name_, dir_;
  // Null for templates and imports, whose paths therefore stay inside their own file.
  Scene* scene_;
  ModelLoader* models_;
  Json doc_;
  ObjectTable objects_;
  // Owned here until the load has succeeded, so a failure destroys the half-built nodes and leaves
  // the scene without them.
  std::vector<std::unique_ptr<Node>> roots_;
  std::vector<PendingRef> refs_;
  std::vector<PendingCall> calls_;
};

// Through the file's loader, so a bundle's templates read only the bundle's own entries.
std::string ReadFile(const std::string& path, ModelLoader* models) {
  std::string why;
  auto bytes = (models ? models : ModelLoader::Current())->ReadText(path, &why);
  if (!bytes) throw LoadFailure{path + ": " + (why.empty() ? "cannot read the file" : why)};
  return *bytes;
}

struct LoadingGuard {
  // Throws before the push, and a constructor that throws gets no destructor call, so the stack
  // stays balanced. If a.json includes b.json and b.json includes a.json, the second a.json fails
  // with "through b.json". Paths are compared as text.
  explicit LoadingGuard(const std::string& path) {
    auto& l = TheCache().loading;
    for (auto& p : l)
      if (p == path) throw LoadFailure{path + ": includes itself (through " + l.back() + ")"};
    l.push_back(path);
  }
  // Guards end in reverse order of their making, so the last entry is this guard's own.
  ~LoadingGuard() { TheCache().loading.pop_back(); }
};

std::unique_ptr<Node> BuildTemplate(const std::string& path, ModelLoader* models) {
  LoadingGuard guard(path);
  FileLoad file(path, Files::DirectoryName(path), nullptr, models);
  file.Parse(ReadFile(path, models));
  file.Build();
  if (file.roots().size() != 1)
    throw LoadFailure{path + ": a template file holds exactly one top-level node"};
  // The nodes' fields may hold bare pointers to these objects, and file is about to go.
  for (auto& [id, obj] : file.objects()) TheCache().keptObjects.push_back(obj);
  return std::move(file.roots()[0]);
}

const Node& CachedTemplate(const std::string& path, ModelLoader* models) {
  auto& cache = TheCache();
  auto it = cache.templates.find(path);
  if (it != cache.templates.end()) return *it->second;
  // Built before the map is touched: a failed load throws here and leaves no empty entry, and
  // nested includes may add templates of their own meanwhile. The reference returned holds until
  // ClearCache, as std::map does not move its elements.
  auto built = BuildTemplate(path, models);
  auto& slot = cache.templates[path];
  slot = std::move(built);
  return *slot;
}

ObjectTable FileLoad::LoadImport(const std::string& path) {
  auto& cache = TheCache();
  const bool shared = models_->SharesCache();
  if (shared) {
    auto it = cache.imports.find(path);
    // The copy returned shares the objects themselves, so files importing the same path work on
    // the same instances.
    if (it != cache.imports.end()) return it->second;
  }
  LoadingGuard guard(path);
  FileLoad file(path, Files::DirectoryName(path), nullptr, models_);
  file.Parse(ReadFile(path, models_));
  file.Build();
  if (!file.roots().empty()) throw LoadFailure{path + ": an imported file holds objects only"};
  for (auto& [id, obj] : file.objects()) cache.keptObjects.push_back(obj);
  if (shared) cache.imports[path] = file.objects();
  return file.objects();
}

std::unique_ptr<Node> FileLoad::IncludeTemplate(const std::string& path, const std::string& place) {
  (void)place;
  // A tree built for this one use needs no clone. The cached one does, since ApplyKeys goes on to
  // change what it gets.
  if (!models_->SharesCache()) return BuildTemplate(path, models_);
  return CloneTree(CachedTemplate(path, models_));
}

template <class F>
bool Guarded(std::string* error, F&& f) {
  // LoadFailure is not a std::exception, so both handlers are needed: one for the loader's own
  // errors, one for what libraries throw. On success error is left alone.
  try {
    f();
    return true;
  } catch (const LoadFailure& e) {
    Log::Error("scene file: " + e.message);
    if (error) *error = e.message;
  } catch (const std::exception& e) {
    Log::Error(std::string("scene file: ") + e.what());
    if (error) *error = e.what();
  }
  return false;
}

void AdoptAll(FileLoad& file, Scene& scene) {
  // Called after Build has succeeded. The table includes imported objects, so the scene holds
  // those as well.
  for (auto& [id, obj] : file.objects()) scene.Keep(obj);
  for (auto& root : file.roots()) scene.Adopt(std::move(root));
}

}  // namespace

bool SceneLoader::LoadScene(const std::string& path, Scene& scene, std::string* error) {
  return Guarded(error, [&] {
    // Makes a scene file that includes itself, directly or through a template, fail instead of
    // recursing.
    LoadingGuard guard(path);
    FileLoad file(path, Files::DirectoryName(path), &scene);
    file.Parse(ReadFile(path, nullptr));
    file.Build();
    AdoptAll(file, scene);
  });
}

bool SceneLoader::LoadSceneText(std::string_view json, const std::string& fileName, Scene& scene,
                                std::string* error) {
  return Guarded(error, [&] {
    // No guard here: fileName serves messages and gives the folder that relative names start from,
    // and the text is not read from it.
    FileLoad file(fileName, Files::DirectoryName(fileName), &scene);
    file.Parse(json);
    file.Build();
    AdoptAll(file, scene);
  });
}

std::unique_ptr<Node> SceneLoader::LoadTemplate(const std::string& path, std::string* error) {
  std::unique_ptr<Node> out;
  Guarded(error, [&] { out = CloneTree(CachedTemplate(path, nullptr)); });
  return out;
}

std::unique_ptr<Node> SceneLoader::LoadTemplateText(std::string_view json,
                                                    const std::string& fileName, std::string* error,
                                                    ModelLoader* models) {
  std::unique_ptr<Node> out;
  // The tree goes to the caller directly and is not cached, so each call parses and builds anew;
  // the data objects are kept for the run like those of cached templates.
  Guarded(error, [&] {
    FileLoad file(fileName, Files::DirectoryName(fileName), nullptr, models);
    file.Parse(json);
    file.Build();
    if (file.roots().size() != 1)
      throw LoadFailure{fileName + ": a template file holds exactly one top-level node"};
    for (auto& [id, obj] : file.objects()) TheCache().keptObjects.push_back(obj);
    out = std::move(file.roots()[0]);
  });
  return out;
}

void SceneLoader::ClearCache() {
  auto& cache = TheCache();
  // Trees cloned earlier live on and may still point to keptObjects, so those stay; loading
  // belongs to guards that may be active.
  cache.templates.clear();
  cache.imports.clear();
}

}  // namespace engine
