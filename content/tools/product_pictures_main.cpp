// product-pictures: every product's picture, taken with the engine's renderer, for the
// picture store ("/files/images/products/ID.jpg"), and optionally a contact sheet of them all
// and the standard scooter's picture.
//   product-pictures --content content --models build/content
//                    --out build/content/store/images/products
//                    [--sheet contact_sheet.png] [--scooter default_scooter.jpg]
// Products without a model of their own show the part the configurator shows for them (the
// category's standard part); complete scooters are assembled from their parts.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "content/tools/ProductPhotographer.h"
#include "engine/core/HelpOption.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/device/Files.h"
#include "engine/json/JsonNode.h"
#include "engine/model/ModelImporter.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"

using namespace engine;

namespace {

// The standard part of each category (compression shows nothing of its own: the clamp).
const std::map<int, std::string> kKinds = {{22, "deck"},      {23, "fork"},  {42, "wheel"},
                                           {43, "handlebar"}, {45, "clamp"}, {44, "clamp"},
                                           {47, "headset"},   {48, "grips"}, {49, "griptape"}};

struct Shop {
  std::string generated;                // the model generator's output folder
  std::map<int, std::string> bundleOf;  // product id -> model folder, for modelled products
  std::map<int, int> categoryOf;
  std::map<int, std::vector<int>> partsOf;  // complete scooters
};

std::unique_ptr<Node> Import(const std::string& path) {
  auto r = ModelImporter::Load(path);
  if (!r) {
    Log::Error("product-pictures: " + r.error);
    return nullptr;
  }
  return std::move(r.root);
}

std::string KindOf(const Shop& shop, int id) {
  auto c = shop.categoryOf.find(id);
  auto k = c == shop.categoryOf.end() ? kKinds.end() : kKinds.find(c->second);
  return k == kKinds.end() ? "" : k->second;
}

// The model the configurator shows for a product: its own, else its category's standard one.
std::unique_ptr<Node> PartModel(const Shop& shop, int id, const std::string& kind) {
  auto b = shop.bundleOf.find(id);
  if (b != shop.bundleOf.end()) {
    return Import(shop.generated + "/models/" + b->second + "/product.glb");
  }
  if (kind == "griptape") {
    // The standard griptape is a picture: show it on a flat sheet.
    auto bytes = Files::ReadAllBytes(shop.generated + "/defaults/default_griptape.png");
    auto root = std::make_unique<Node>("product");
    Node* sheet = root->CreateChild("Sheet");
    sheet->AddComponent<MeshFilter>()->mesh = Primitives::Quad(1.0f);
    sheet->SetLocalScale({0.125f, 1, 0.56f});
    auto mat = Material::Create("Standard");
    if (bytes)
      mat->SetTexture("_MainTex",
                      Texture::FromImage(std::vector<uint8_t>(bytes->begin(), bytes->end())));
    mat->SetFloat("_Roughness", 0.95f);
    sheet->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
    return root;
  }
  return Import(shop.generated + "/defaults/default_" + kind + ".glb");
}

Node* Point(Node* part, const char* name) {
  Node* p = part ? part->FindDeep(name) : nullptr;
  if (!p) Log::Error(std::string("product-pictures: no ") + name);
  return p;
}

Node* Place(Node& root, std::unique_ptr<Node> part, const Vector3& at, const Quaternion& turn) {
  Node* n = root.AddChild(std::move(part));
  n->SetPosition(at);
  n->SetRotation(turn);
  return n;
}

// A complete scooter put together the way the configurator places parts: each part on the
// attach point it hangs on, fork and headset tilted along the head tube, grips facing the
// middle of the bar. Parts it lacks are the standard ones.
std::unique_ptr<Node> Assemble(const Shop& shop, const std::vector<int>& parts) {
  std::map<std::string, int> idOf;
  for (int id : parts) idOf[KindOf(shop, id)] = id;
  auto part = [&](const std::string& kind) {
    auto it = idOf.find(kind);
    return PartModel(shop, it == idOf.end() ? 0 : it->second, kind);
  };
  auto root = std::make_unique<Node>("Scooter");
  auto deckModel = part("deck");
  if (!deckModel) return nullptr;
  Node* deck = root->AddChild(std::move(deckModel));
  Node* forkPoint = Point(deck, "_ForkPoint");
  Node* headsetPoint = Point(deck, "_HeadsetPoint");
  Node* rearPoint = Point(deck, "_RearWheel");
  if (!forkPoint || !headsetPoint || !rearPoint) return nullptr;
  Vector3 v = forkPoint->position() - headsetPoint->position();
  float a = math::SignedAngle(Vector3(0, 0, 1), v, Vector3(1, 0, 0));
  Quaternion tilt = math::FromEuler(Vector3(-(90 - a), 0, 0));

  auto forkModel = part("fork");
  auto headsetModel = part("headset");
  if (!forkModel || !headsetModel) return nullptr;
  Node* fork = Place(*root, std::move(forkModel), forkPoint->position(), tilt);
  Node* headset = Place(*root, std::move(headsetModel), headsetPoint->position(), tilt);
  Node* frontPoint = Point(fork, "_FrontWheel");
  Node* clampPoint = Point(headset, "_ClampPoint");
  if (!frontPoint || !clampPoint) return nullptr;

  // A pair of wheels gives its "Front" and "Rear" children; the standard wheel serves twice.
  auto wheels = part("wheel");
  std::unique_ptr<Node> front, rear;
  if (Node* f = wheels ? wheels->FindChild("Front") : nullptr) front = f->TakeFromParent();
  if (Node* r = wheels ? wheels->FindChild("Rear") : nullptr) rear = r->TakeFromParent();
  if (!front) front = PartModel(shop, 0, "wheel");
  if (!rear) rear = PartModel(shop, 0, "wheel");
  if (!front || !rear) return nullptr;
  Place(*root, std::move(front), frontPoint->position(), math::Identity());
  Place(*root, std::move(rear), rearPoint->position(), math::Identity());

  auto clampModel = part("clamp");
  auto barModel = part("handlebar");
  if (!clampModel || !barModel) return nullptr;
  Place(*root, std::move(clampModel), clampPoint->position(), tilt);
  Node* bar = Place(*root, std::move(barModel), clampPoint->position(), tilt);
  Node* mid = Point(bar, "_MidGripPoint");
  if (!mid) return nullptr;
  for (const char* side : {"_LeftGripPoint", "_RightGripPoint"}) {
    Node* p = Point(bar, side);
    auto grip = part("grips");
    if (!p || !grip) return nullptr;
    Vector3 at = p->position();
    Place(*root, std::move(grip), at, math::FromToRotation(Vector3(1, 0, 0), mid->position() - at));
  }
  return root;
}

// What a product's picture shows.
std::unique_ptr<Node> Subject(const Shop& shop, int id) {
  auto c = shop.categoryOf.find(id);
  if (c != shop.categoryOf.end() && c->second == 19) {
    auto parts = shop.partsOf.find(id);
    return Assemble(shop, parts == shop.partsOf.end() ? std::vector<int>{} : parts->second);
  }
  std::string kind = KindOf(shop, id);
  if (kind.empty()) return nullptr;
  auto model = PartModel(shop, id, kind);
  if (!model) return nullptr;
  if (kind == "wheel") {
    // A pair's two wheels overlap on the axle; show one.
    if (Node* rear = model->FindChild("Rear")) rear->TakeFromParent();
  } else if (kind == "grips") {
    // Grips come as a pair: show two side by side.
    auto pair = std::make_unique<Node>("Pair");
    auto other = PartModel(shop, id, kind);
    Node* a = pair->AddChild(std::move(model));
    a->SetLocalPosition({0, 0, 0.025f});
    if (other) pair->AddChild(std::move(other))->SetLocalPosition({0, 0, -0.025f});
    return pair;
  }
  return model;
}

// The pictures side by side, `cell` pixels each, `columns` across (rows bottom up).
PixelBuffer ContactSheet(const std::vector<PixelBuffer>& pictures, int cell, int columns) {
  PixelBuffer sheet;
  int rows = (static_cast<int>(pictures.size()) + columns - 1) / columns;
  sheet.width = cell * columns;
  sheet.height = cell * std::max(rows, 1);
  sheet.channels = 3;
  sheet.data.assign(static_cast<size_t>(sheet.width) * sheet.height * 3, 255);
  for (size_t i = 0; i < pictures.size(); ++i) {
    const PixelBuffer& p = pictures[i];
    int ox = static_cast<int>(i % columns) * cell;
    int oy = sheet.height - (static_cast<int>(i / columns) + 1) * cell;
    for (int y = 0; y < cell; ++y) {
      for (int x = 0; x < cell; ++x) {
        // A box filter over the source pixels this cell pixel covers.
        int x0 = x * p.width / cell, x1 = std::max(x0 + 1, (x + 1) * p.width / cell);
        int y0 = y * p.height / cell, y1 = std::max(y0 + 1, (y + 1) * p.height / cell);
        int sum[3] = {0, 0, 0}, n = 0;
        for (int sy = y0; sy < y1; ++sy) {
          for (int sx = x0; sx < x1; ++sx, ++n) {
            for (int k = 0; k < 3; ++k) sum[k] += p.At(sx, sy)[k];
          }
        }
        uint8_t* d = sheet.At(ox + x, oy + y);
        for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>(sum[k] / std::max(n, 1));
      }
    }
  }
  return sheet;
}

const char* const kUsage =
    "product-pictures --content DIR --models DIR --out DIR [--sheet FILE.png] "
    "[--scooter FILE.jpg] [--size N]";

int Usage() {
  std::fprintf(stderr, "usage: %s\n", kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (engine::HelpOption::Answered(argc, argv, kUsage)) return 0;
  std::string content, generated, out, sheetPath, scooterPath;
  int size = 512;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--content" && i + 1 < argc) {
      content = argv[++i];
    } else if (a == "--models" && i + 1 < argc) {
      generated = argv[++i];
    } else if (a == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (a == "--sheet" && i + 1 < argc) {
      sheetPath = argv[++i];
    } else if (a == "--scooter" && i + 1 < argc) {
      scooterPath = argv[++i];
    } else if (a == "--size" && i + 1 < argc) {
      size = std::clamp(std::atoi(argv[++i]), 64, 2048);
    } else {
      return Usage();
    }
  }
  if (content.empty() || generated.empty() || out.empty()) return Usage();
  Log::SetEcho(false);

  Shop shop;
  shop.generated = generated;
  auto productsText = Files::ReadAllBytes(content + "/json/products_new.json");
  auto completesText = Files::ReadAllBytes(content + "/json/completes_3.json");
  auto products = JsonDocument::Parse(productsText.value_or(""));
  auto completes = JsonDocument::Parse(completesText.value_or(""));
  if (!products || !completes) {
    std::fprintf(stderr, "product-pictures: cannot read the catalogue in %s/json\n",
                 content.c_str());
    return 1;
  }
  std::vector<int> ids;
  for (const JsonNode& p : products->root()["products"].Elements()) {
    int id = p.GetInt("id");
    ids.push_back(id);
    shop.categoryOf[id] = p.GetInt("category");
    std::string model = p.GetString("model");
    // Only a model the generator made counts; "fake" and missing models show the standard part.
    if (!model.empty() && Files::Exists(generated + "/models/" + model + "/product.glb")) {
      shop.bundleOf[id] = model;
    }
  }
  for (const JsonNode& c : completes->root()["completes"].Elements()) {
    for (const JsonNode& part : c["parts"].Elements()) {
      shop.partsOf[c.GetInt("bcid")].push_back(part.GetInt("bcid"));
    }
  }

  WindowOptions wo;
  wo.headless = true;
  wo.width = 64;
  wo.height = 64;
  std::string error;
  auto window = Window::Create(wo, &error);
  if (!window) {
    std::fprintf(stderr, "product-pictures: %s\n", error.c_str());
    return 1;
  }
  const std::string& folder = out;
  if (!Files::CreateDirectory(folder)) {
    std::fprintf(stderr, "product-pictures: cannot create %s\n", folder.c_str());
    return 1;
  }
  int status = 0;
  std::vector<PixelBuffer> shots;
  {
    Scene scene;
    scooter::content::ProductPhotographer photographer(scene, window->renderer(), size);
    for (int id : ids) {
      auto subject = Subject(shop, id);
      if (!subject) {
        std::fprintf(stderr, "product-pictures: nothing to show for product %d\n", id);
        status = 1;
        continue;
      }
      PixelBuffer picture = photographer.Shoot(std::move(subject));
      auto jpg = ImageCodec::EncodeJPG(picture, 88);
      std::string path = folder + "/" + std::to_string(id) + ".jpg";
      if (jpg.empty() ||
          !Files::WriteAllBytes(path, {reinterpret_cast<const char*>(jpg.data()), jpg.size()})) {
        std::fprintf(stderr, "product-pictures: cannot write %s\n", path.c_str());
        status = 1;
        continue;
      }
      shots.push_back(std::move(picture));
    }
  }
  if (!scooterPath.empty()) {
    // The scooter the configurator starts with: the standard parts.
    Scene scene;
    scooter::content::ProductPhotographer photographer(scene, window->renderer(), size);
    auto standard = Assemble(shop, {});
    auto jpg = standard ? ImageCodec::EncodeJPG(photographer.Shoot(std::move(standard)), 88)
                        : std::vector<uint8_t>{};
    if (jpg.empty() || !Files::WriteAllBytes(
                           scooterPath, {reinterpret_cast<const char*>(jpg.data()), jpg.size()})) {
      std::fprintf(stderr, "product-pictures: cannot make the standard scooter's picture\n");
      status = 1;
    }
  }
  if (!sheetPath.empty()) {
    auto sheet = ImageCodec::EncodePNG(ContactSheet(shots, 128, 12));
    if (!Files::WriteAllBytes(sheetPath,
                              {reinterpret_cast<const char*>(sheet.data()), sheet.size()})) {
      std::fprintf(stderr, "product-pictures: cannot write %s\n", sheetPath.c_str());
      status = 1;
    }
  }
  std::printf("product-pictures: %zu pictures in %s\n", shots.size(), folder.c_str());
  return status;
}
