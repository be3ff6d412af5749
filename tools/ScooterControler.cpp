/*
 * Photographs scooter parts, product by product and colour by colour, from camera angles spread
 * around the scooter, and writes cropped PNG files plus one data.json per angle. StartRun launches
 * CreateAllVariants, which turns the camera and runs the deck, part and grip stages in
 * CreateAllImages. A stage puts a product on the shared builder, and its save method goes through
 * SavePart to draw, crop and record the picture. The crop box in lastImgSize links the drawing to
 * the points recorded next. The handlebar stage must precede the grips, since it collects the bar
 * shapes they are pictured on.
 */
#include "tools/ScooterControler.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "assembly/ChangeColorOption.h"
#include "assembly/GriptapeOptions.h"
#include "assembly/ScooterBuilder.h"
#include "assets/LoadManager.h"
#include "catalogue/CategoryIDHelper.h"
#include "catalogue/PartCategories.h"
#include "catalogue/Product.h"
#include "catalogue/ProductOption.h"
#include "catalogue/ServerAPI.h"
#include "engine/core/Input.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/device/Files.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture.h"
#include "engine/text/TextEncoding.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Text.h"

namespace scooter {

using engine::Files;
using engine::JsonBuilder;
using engine::Log;
using engine::Node;
using engine::Ptr;
using engine::Vector3;

namespace {

std::string Decimal(float v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  return ec == std::errc() ? std::string(buf, end) : "0";
}

JsonBuilder PointJson(float x, float y) {
  return JsonBuilder::Object().Set("x", Decimal(x)).Set("y", Decimal(y));
}

// Null for an index outside the list, including the -1 that stands for the default part.
Ptr<Node> TemplateAt(const std::vector<Ptr<Node>>& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return list[index];
}

// Whether a variant would show on the builder's current part: a model that knows its
// variants must know this SKU (else the picture would carry the wrong colour under its
// name); a griptape that has variant textures must have one for it.
bool ColourApplies(const ScooterBuilder& b, const Product& product, const ProductOptionValue& v) {
  const PartCategory* row = PartCategories::ById(product.category);
  if (!row) return false;
  // Recolourable rows are judged by their template's textures. A template without GriptapeOptions
  // accepts the variant, while one with them needs a texture for it.
  if (row->recolour) {
    LoadManager* lm = LoadManager::Instance();
    Ptr<Node> tmpl = lm ? TemplateAt(lm->*row->prefabs, b.*row->index) : nullptr;
    auto* options = tmpl ? tmpl->GetComponent<GriptapeOptions>() : nullptr;
    return !options || options->GetTexture(v) != nullptr;
  }
  if (!row->nodes[0]) return false;
  const Node* n = (b.*row->nodes[0]).get();
  auto* colours = n ? n->GetComponent<ChangeColorOption>() : nullptr;
  // A model without a colour list cannot contradict the SKU, so the variant is accepted.
  if (!colours || colours->options.empty()) return true;
  return std::any_of(colours->options.begin(), colours->options.end(),
                     [&v](const auto& o) { return o && o->sku == v.sku; });
}

// Picture names are made of catalogue texts (model names, SKUs): none may climb out of the
// angle folder.
bool InsideAngleFolder(const std::string& name) {
  // A leading slash, a backslash or a zero byte could each change which path the joined text
  // means, so they are refused before the name is split.
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
      name.find('\0') != std::string::npos)
    return false;
  size_t start = 0;
  for (;;) {
    size_t slash = name.find('/', start);
    // "decks/default" passes with the parts "decks" and "default". "a//b" fails on its empty part
    // and "../x" on its first. For the last part the count is npos, which takes the rest of the
    // name.
    std::string part = name.substr(start, slash == std::string::npos ? slash : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

// The render target holds colour multiplied by coverage at the parts' edges (the resolve
// averages with the transparent background); the pictures keep straight alpha.
void Unpremultiply(engine::PixelBuffer& p) {
  // Divides colour by alpha with rounding: 64 at alpha 128 becomes (64 * 255 + 64) / 128 = 128.
  // Alpha 0 would divide by zero and alpha 255 changes nothing, so both are skipped. The cap at
  // 255 covers colours slightly above their alpha.
  for (size_t i = 0; i + 3 < p.data.size(); i += 4) {
    int a = p.data[i + 3];
    if (a == 0 || a == 255) continue;
    for (int c = 0; c < 3; ++c)
      p.data[i + c] = static_cast<uint8_t>(std::min(255, (p.data[i + c] * 255 + a / 2) / a));
  }
}

}  // namespace

// One part category's stage of an angle: the default part, then every wanted product of the
// catalogue list in each of its colours.
struct ScooterControler::Stage {
  // Appears only in the progress text.
  const char* title;
  // When the switch is off, the stage still takes the default part's picture and then ends.
  bool ScooterControler::*enabled;
  int categoryId;
  // Takes index, SKU, colour name, folder and the default flag. The board and grip savers need
  // further arguments, which is why decks and grips have tasks of their own outside this table.
  void (ScooterControler::*save)(int, const std::string&, const std::string&, const std::string&,
                                 bool);
  // Puts the default part back so that the next stage's pictures are not drawn with the last
  // product on. The handlebars leave this to GripsStage, which changes the bar itself.
  bool resetAtEnd;
};

ScooterControler::ScooterControler() = default;
ScooterControler::~ScooterControler() = default;

void ScooterControler::Fields(engine::FieldVisitor& v) {
  v("renderCamera", renderCamera);
  v("occlusionMaterial", occlusionMaterial);
  v("fakeRender", fakeRender);
  v("width", width);
  v("height", height);
  v("scale", scale);
  v("anglesCount", anglesCount);
  v("renderDecks", renderDecks);
  v("renderForks", renderForks);
  v("renderWheels", renderWheels);
  v("renderHeadsets", renderHeadsets);
  v("renderClamps", renderClamps);
  v("renderHandlebars", renderHandlebars);
  v("renderGrips", renderGrips);
  v("singleProductID", singleProductID);
  v("outputFolder", outputFolder);
  v("angles", angles);
  v("resume", resume);
  v("progressPanel", progressPanel);
  v("progressText", progressText);
}

void ScooterControler::Start() {
  // The number is the drawing order written to data.json and also decides occlusion: a part is
  // drawn together with all parts of a lower number, which take the occlusion material. The keys
  // must match those of PartNodes.
  partToLayer = {{"frontWheel", 1}, {"fork", 2},  {"rearWheel", 3}, {"handlebar", 4}, {"board", 5},
                 {"headset", 6},    {"clamp", 7}, {"leftGrip", 8},  {"rightGrip", 9}};
  EnsureTargets();
  if (progressPanel) progressPanel->SetActive(false);
}

// Runs at start, before a run and before each picture, so a changed size or scale takes effect
// without a restart. With an unchanged size the existing targets are kept.
void ScooterControler::EnsureTargets() {
  if (!renderCamera) return;
  // The start pose is read only once. PlaceCamera moves this same camera later, and reading the
  // pose again would turn each angle from the previous one.
  if (!cameraPlaced_) {
    cameraStartPosition_ = renderCamera->node()->position();
    cameraStartRotation_ = renderCamera->node()->rotation();
    cameraPlaced_ = true;
    // Drawn on demand only, never by the frame loop.
    renderCamera->SetEnabled(false);
  }
  // A width of 1000 at scale 0.5 gives 500 pixels. The lower bound of 1 keeps a tiny scale from
  // asking for an empty target.
  int w = std::max(1, static_cast<int>(static_cast<float>(width) * scale));
  int h = std::max(1, static_cast<int>(static_cast<float>(height) * scale));
  if (!rt || rt->width() != w || rt->height() != h) {
    rt = std::make_shared<engine::RenderTarget>(w, h, 24, 8);
    rt->name = "ScooterControler";
    partTex = std::make_shared<engine::Texture>(w, h, engine::TextureFormat::RGBA8, false);
  }
  renderCamera->targetTexture = rt;
  // The camera sees a single layer, so RenderImage2Shader chooses what is drawn by moving nodes
  // onto it. The transparent background lets the alpha show where a part covers a pixel.
  renderCamera->cullingMask = engine::Layers::Mask(engine::Layers::kRanderLayer);
  renderCamera->clearFlags = engine::CameraClearFlags::SolidColor;
  renderCamera->backgroundColor = engine::Color(0, 0, 0, 0);
}

void ScooterControler::Update() {
  // A blank typed into a text field (a build's name) is not the developer's Space.
  bool typing = engine::InputField::focused() != nullptr;
  if (engine::Input::GetKeyDown(engine::KeyCode::Space) && !renderInProgress && !typing) StartRun();
  if (engine::Input::GetKeyDown(engine::KeyCode::Backspace) && renderInProgress && !typing) Stop();
}

// False when a run is already going or something it needs is absent. True means only that the task
// was started; the outcome shows later in completed_ and the log.
bool ScooterControler::StartRun() {
  if (renderInProgress) return false;
  if (!renderCamera || !ScooterBuilder::Instance() || !ServerAPI::Instance() ||
      !LoadManager::Instance()) {
    Log::Error("ScooterControler: no render camera, builder, catalogue or part loader");
    return false;
  }
  // An empty map means Start has not run yet, and without the map every part would get layer 0.
  if (partToLayer.empty()) Start();
  EnsureTargets();
  // Set before the task begins, so a second call is refused until CreateAllVariants clears it at
  // its end.
  renderInProgress = true;
  StartTask(CreateAllVariants());
  return true;
}

// Only raises a flag. The stages test it between products and end themselves, so the run is still
// in progress when this returns.
void ScooterControler::Stop() {
  if (!renderInProgress) return;
  stop_ = true;
  Log::Info("ScooterControler: stopping after the picture in hand");
}

// The result has forward slashes and no trailing one, because callers append "/screens/...".
// "out\" becomes "out", while a lone "/" is kept.
std::string ScooterControler::OutputRoot() const {
  std::string root = outputFolder.empty() ? std::filesystem::current_path().string() : outputFolder;
  std::replace(root.begin(), root.end(), '\\', '/');
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root;
}

// An empty `angles` list means all angles. Numbers outside 0 to anglesCount - 1 have no effect,
// and repeated ones count once.
std::vector<int> ScooterControler::AnglesToRender() const {
  std::vector<int> list;
  for (int a = 0; a < anglesCount; ++a) {
    if (!angles.empty() && std::find(angles.begin(), angles.end(), a) == angles.end()) continue;
    // data.json is written last for an angle, so its presence marks the angle as complete. One
    // that was interrupted has none from that run and is done again.
    if (resume && Files::Exists(OutputRoot() + "/screens/" + std::to_string(a) + "/data.json"))
      continue;
    list.push_back(a);
  }
  return list;
}

// Angle a is the start pose turned a steps about the world's vertical axis through the origin.
void ScooterControler::PlaceCamera(int angle) {
  // With 24 angles, angle 6 is 360 * 6 / 24 = 90 degrees. A count of zero gives no turn instead of
  // a division by zero.
  float degrees = anglesCount > 0 ? 360.0f * static_cast<float>(angle) / anglesCount : 0.0f;
  engine::Quaternion turn = engine::math::AngleAxis(degrees, Vector3(0, 1, 0));
  // Position and rotation get the same turn, so the camera keeps its view of the vertical axis.
  // Both start from the saved pose, so no rounding error builds up over the angles.
  renderCamera->node()->SetPosition(turn * cameraStartPosition_);
  renderCamera->node()->SetRotation(turn * cameraStartRotation_);
}

void ScooterControler::ShowProgress(const std::string& what) {
  std::string where = "Rendering angle " + std::to_string(angleNumber_) + " (" +
                      std::to_string(anglesDone_) + " of " + std::to_string(anglesTotal_) +
                      " done), " + std::to_string(images_) + " pictures";
  Log::Info(where + ", " + what);
  if (progressPanel) progressPanel->SetActive(true);
  if (progressText) progressText->SetText(where + "\n" + what);
}

// ---------------------------------------------------------------- the run

engine::Task ScooterControler::CreateAllVariants() {
  // The counters describe one run only, so they are reset here and stay readable after it.
  stop_ = false;
  completed_ = false;
  images_ = 0;
  anglesDone_ = 0;
  std::vector<int> list = AnglesToRender();
  anglesTotal_ = static_cast<int>(list.size());
  for (int a : list) {
    if (stop_) break;
    // Part models are shared and counted: whatever nothing holds is already released.
    angleNumber_ = a;
    PlaceCamera(a);
    co_await CreateAllImages(std::to_string(a));
    // An angle cut short by Stop is not counted as done.
    if (!stop_) ++anglesDone_;
  }
  PlaceCamera(0);
  if (stop_) {
    // A stopped stage returns with its product still on the scooter, so the whole build is put
    // back here. A finished run has already had each stage do this.
    co_await ResetBuild();
    Log::Info("Variant renderer stopped: " + std::to_string(anglesDone_) + " of " +
              std::to_string(anglesTotal_) + " angles done");
  } else {
    completed_ = true;
    Log::Info("Variant renderer finished: " + std::to_string(anglesDone_) + " angles, " +
              std::to_string(images_) + " pictures");
  }
  if (progressPanel) progressPanel->SetActive(false);
  stop_ = false;
  // Cleared last, after any reset of the build has been waited for, so that a new run cannot start
  // on a half-changed scooter.
  renderInProgress = false;
}

// Starts one change on the builder and waits until it has no running tasks, then one frame more
// before the caller draws. Drawing earlier could show the previous part.
engine::Task ScooterControler::RunPartTask(void (ScooterBuilder::*change)(int), int id) {
  ScooterBuilder* b = ScooterBuilder::Instance();
  if (!b) co_return;
  (b->*change)(id);
  co_await engine::WaitUntil{[] {
    // Looked up again at each check, as the builder may be gone by then; the wait then ends
    // instead of using an old pointer.
    ScooterBuilder* now = ScooterBuilder::Instance();
    return !now || now->RunningTaskCount() == 0;
  }};
  co_await engine::NextFrame{};
}

engine::Task ScooterControler::ResetBuild() {
  for (const PartCategory& row : PartCategories::All())
    if (row.change) co_await RunPartTask(row.reset, 0);
}

// A bundle text of "1" rules a product out even when it is listed by id. Otherwise an empty
// singleProductID lets all products through, and griptapes pass whatever the list says.
bool ScooterControler::Wanted(const Product& product) const {
  if (product.assetBundle == "1") return false;
  if (singleProductID.empty() || product.category == CategoryIDHelper::Griptape) return true;
  return std::find(singleProductID.begin(), singleProductID.end(), product.id) !=
         singleProductID.end();
}

void ScooterControler::InitJson() {
  // Creating the lists in advance fixes their order and keeps them in the document when no picture
  // was saved. The grip lists are missing here and are added by AddEntry on first use.
  allData.clear();
  for (const char* list :
       {"boards", "forks", "front_wheels", "rear_wheels", "headsets", "clamps", "handlebars"})
    allData.emplace_back(list, JsonBuilder::Array());
}

std::string ScooterControler::PointsDocumentText() const {
  JsonBuilder doc = JsonBuilder::Object();
  for (const auto& [key, value] : allData) doc.Set(key, value);
  // ToAscii runs over the finished document, so product names are covered along with everything
  // else.
  return engine::TextEncoding::ToAscii(doc.ToStructuredText());
}

// The task takes its text by value, as the stage tasks do, so that each coroutine frame owns its
// copy while it is suspended.
engine::Task ScooterControler::CreateAllImages(std::string variant) {
  ScooterBuilder* b = ScooterBuilder::Instance();
  if (!b) co_return;
  InitJson();
  const std::string dir = "/screens/" + variant;
  currentDir_ = dir;

  // Taken before any stage changes the deck, and measured in the whole frame, since the other
  // points are relative to a cropped picture. Screen y grows upwards, so it is flipped: with a
  // height of 1000, y 400 and scale 2, the result is (1000 - 400) / 2 = 300.
  Vector3 board = b->deck ? renderCamera->WorldToScreenPoint(b->deck->position()) : Vector3(0);
  allData.emplace_back(
      "_BoardPoint",
      PointJson(board.x / scale,
                (static_cast<float>(renderCamera->pixelHeight()) - board.y) / scale));

  // Static, because RunStage holds a reference to an entry while it is suspended.
  static const Stage stages[] = {
      {"forks", &ScooterControler::renderForks, CategoryIDHelper::Fork,
       &ScooterControler::SaveForkImage, true},
      {"wheels", &ScooterControler::renderWheels, CategoryIDHelper::Wheels,
       &ScooterControler::SaveWheelsImage, true},
      {"headsets", &ScooterControler::renderHeadsets, CategoryIDHelper::Headset,
       &ScooterControler::SaveHeadsetImage, true},
      {"clamps", &ScooterControler::renderClamps, CategoryIDHelper::Clamp,
       &ScooterControler::SaveClampImage, true},
      {"handlebars", &ScooterControler::renderHandlebars, CategoryIDHelper::Bar,
       &ScooterControler::SaveHandlebarImage, false},
  };
  // The deck comes first and the stages follow in table order, each expecting the other categories
  // to show their default parts.
  co_await DeckStage(dir);
  for (const Stage& stage : stages) {
    if (stop_) co_return;
    co_await RunStage(stage, dir);
  }
  // Leaving here without writing data.json is what makes a resumed run repeat this angle.
  if (stop_) co_return;
  co_await GripsStage(dir);
  if (stop_) co_return;

  std::string folder = OutputRoot() + dir;
  Files::CreateDirectory(folder);
  if (!Files::WriteAllBytes(folder + "/data.json", PointsDocumentText()))
    Log::Error("Cannot write " + folder + "/data.json");
  Log::Info("Done: " + dir);
}

engine::Task ScooterControler::DeckStage(std::string dir) {
  ServerAPI* api = ServerAPI::Instance();
  LoadManager* lm = LoadManager::Instance();
  // The default deck is pictured even when renderDecks is off, so the angle can still have its
  // default entry.
  SaveBoardImage(-1, "null", "null", 0, "null", dir, true);
  co_await engine::NextFrame{};
  if (!renderDecks || !api || !lm) co_return;
  const PartCategory& board = *PartCategories::ById(CategoryIDHelper::Board);
  // Copies of the lists: the loop is suspended many times, and a catalogue change meanwhile must
  // not invalidate its indexes.
  auto decks = api->*board.list;
  auto griptapes = api->allGriptapes;
  for (int i = 0; i < static_cast<int>(decks.size()); ++i) {
    if (stop_) co_return;
    const std::shared_ptr<Product> deck = decks[i];
    if (!deck || !Wanted(*deck)) continue;
    bool ready = false;
    co_await PutOn(board, i, deck, "decks", &ready);
    if (!ready) continue;
    // First the deck without griptape, once per colour; the id 0 and the SKU "null" in the name
    // mark that case.
    IterateColors(*deck, [&](const std::string& sku, const std::string& name) {
      SaveBoardImage(i, sku, name, 0, "null", dir, false);
    });
    for (const auto& tape : griptapes) {
      // Leaves only this loop, so the griptape is still taken off below. The check at the top of
      // the deck loop then ends the stage.
      if (stop_) break;
      if (!tape) continue;
      co_await RunPartTask(&ScooterBuilder::ChangeGriptape, tape->id);
      // Every griptape variant is combined with every deck colour. A deck with 2 colours and tapes
      // with 5 variants in total gives 2 pictures without tape and 10 with it. The colour text of
      // these entries is the griptape variant's name.
      IterateColors(*tape, [&](const std::string& tapeSku, const std::string& tapeName) {
        IterateColors(*deck, [&](const std::string& sku, const std::string&) {
          SaveBoardImage(i, sku, tapeName, tape->id, tapeSku, dir, false);
        });
      });
    }
    // The next deck's first pictures are meant to be without griptape.
    co_await RunPartTask(&ScooterBuilder::ChangeGriptape, 0);
  }
  co_await RunPartTask(&ScooterBuilder::ChangeBoard, 0);
}

// Loads a product's model and puts it on the scooter. `ready` becomes true only when the product's
// own model is on; otherwise the caller skips the product. A pointer is used because the task
// itself hands back no value.
engine::Task ScooterControler::PutOn(const PartCategory& row, int index,
                                     std::shared_ptr<Product> product, std::string stage,
                                     bool* ready) {
  *ready = false;
  LoadManager* lm = LoadManager::Instance();
  int count = static_cast<int>((ServerAPI::Instance()->*row.list).size());
  ShowProgress(stage + " " + std::to_string(index + 1) + "/" + std::to_string(count) + ": " +
               product->name);
  // The template list is read only after this load, since before it the product's slot may not
  // hold its model yet.
  co_await lm->LoadPartAsync(product);
  // A product without a model of its own shows the default part, pictured already.
  Ptr<Node> tmpl = TemplateAt(lm->*row.prefabs, index);
  if (!tmpl || tmpl == lm->*row.defaultPart) co_return;
  co_await RunPartTask(row.change, product->id);
  *ready = true;
}

// The common course of the table's stages: the default part first, then each wanted product in its
// colours, then the reset if the stage asks for one.
engine::Task ScooterControler::RunStage(const Stage& stage, std::string dir) {
  ServerAPI* api = ServerAPI::Instance();
  LoadManager* lm = LoadManager::Instance();
  const PartCategory& row = *PartCategories::ById(stage.categoryId);
  (this->*stage.save)(-1, "null", "null", dir, true);
  // Gives the engine a frame between the default picture and the products.
  co_await engine::NextFrame{};
  if (!(this->*stage.enabled) || !api || !lm) co_return;
  auto products = api->*row.list;
  for (int i = 0; i < static_cast<int>(products.size()); ++i) {
    if (stop_) co_return;
    const std::shared_ptr<Product> product = products[i];
    if (!product || !Wanted(*product)) continue;
    bool ready = false;
    co_await PutOn(row, i, product, stage.title, &ready);
    if (!ready) continue;
    IterateColors(*product, [&](const std::string& sku, const std::string& name) {
      (this->*stage.save)(i, sku, name, dir, false);
    });
  }
  // Reached only when the stage was not stopped; after a stop, CreateAllVariants resets the whole
  // build.
  if (stage.resetAtEnd) co_await RunPartTask(row.reset, 0);
}

// Pictures the grips once per handlebar shape instead of once per handlebar, as the grips follow
// the bar's angles. For 3 shapes and 10 single-colour grips with models this makes 30 pairs
// besides the defaults.
engine::Task ScooterControler::GripsStage(std::string dir) {
  ServerAPI* api = ServerAPI::Instance();
  LoadManager* lm = LoadManager::Instance();
  if (!api || !lm) co_return;
  const PartCategory& gripsRow = *PartCategories::ById(CategoryIDHelper::Grips);
  auto bars = api->allHandlebars;
  auto grips = api->*gripsRow.list;
  // A copy: the entries to go through are those the handlebar stages have found so far.
  const auto entries = angleStepToHandlebarIdx;
  for (size_t e = 0; e < entries.size(); ++e) {
    if (stop_) co_return;
    const auto& [key, h] = entries[e];
    // The index -1, stored for the default bar, gives id 0, as does an index that no longer fits
    // the list or points at an empty slot.
    int barId = h >= 0 && h < static_cast<int>(bars.size()) && bars[h] ? bars[h]->id : 0;
    co_await RunPartTask(&ScooterBuilder::ChangeHandlebar, barId);
    SaveGripsImage(-1, "null", "null", dir, key, true);
    co_await engine::NextFrame{};
    // No grip has been changed for this shape yet, so there is nothing to put back.
    if (!renderGrips) continue;
    for (int i = 0; i < static_cast<int>(grips.size()); ++i) {
      if (stop_) co_return;
      const std::shared_ptr<Product> grip = grips[i];
      if (!grip || !Wanted(*grip)) continue;
      bool ready = false;
      co_await PutOn(gripsRow, i, grip,
                     "grips for bar shape " + std::to_string(e + 1) + "/" +
                         std::to_string(entries.size()) + " (" + key + ")",
                     &ready);
      if (!ready) continue;
      IterateColors(*grip, [&](const std::string& sku, const std::string& name) {
        SaveGripsImage(i, sku, name, dir, key, false);
      });
    }
    // The next shape starts with a picture of the default grips, so they must be back on by then.
    co_await RunPartTask(&ScooterBuilder::ChangeGrips, 0);
  }
  co_await RunPartTask(&ScooterBuilder::ChangeHandlebar, 0);
}

// Applies each usable variant to the scooter and calls saveFunc straight after it, because
// saveFunc draws whatever the builder shows at that moment.
void ScooterControler::IterateColors(const Product& product, const SaveFunc& saveFunc) {
  ScooterBuilder* b = ScooterBuilder::Instance();
  bool saved = false;
  for (const auto& option : product.options) {
    if (!option) continue;
    for (const auto& value : option->values) {
      if (!value || value->sku == "null") continue;
      if (!b || !ColourApplies(*b, product, *value)) continue;
      b->ChangeProductColor(product.category, value);
      saveFunc(value->sku, value->name);
      saved = true;
    }
  }
  // A product with no usable variant still gets one picture, in the colours its model comes with.
  if (!saved) saveFunc("null", "null");
}

// ---------------------------------------------------------------- one picture

std::vector<std::pair<std::string, Node*>> ScooterControler::PartNodes() const {
  ScooterBuilder* b = ScooterBuilder::Instance();
  if (!b) return {};
  return {{"frontWheel", b->frontWheel.get()},
          {"fork", b->fork.get()},
          {"rearWheel", b->rearWheel.get()},
          {"handlebar", b->handlebar.get()},
          {"board", b->deck.get()},
          {"headset", b->headset.get()},
          {"clamp", b->clamp.get()},
          {"leftGrip", b->leftGrip.get()},
          {"rightGrip", b->rightGrip.get()}};
}

Node* ScooterControler::FindTransform(Node* parent, const std::string& name) {
  return ScooterBuilder::FindTransform(parent, name);
}

void ScooterControler::SetLayerRecursively(Node* node, int layer) {
  if (node) node->SetLayerRecursively(layer);
}

void ScooterControler::SetLayerForAll(int layer) {
  for (auto& [key, node] : PartNodes()) SetLayerRecursively(node, layer);
}

// For the clamp, layer 7, this takes the parts numbered 1 to 6 and leaves out the grips, 8 and 9.
void ScooterControler::SetLayerForAllLowerThan(int layer, int renderLayer) {
  for (auto& [key, node] : PartNodes())
    if (partToLayer[key] < layer) SetLayerRecursively(node, renderLayer);
}

// Uses the same comparison as SetLayerForAllLowerThan, so the parts that join the picture as
// occluders are exactly those that lose their own materials. The pictured part is not below its
// own layer and keeps its look.
void ScooterControler::SetMaterialForAllLowerThan(int layer) {
  for (auto& [key, node] : PartNodes())
    if (partToLayer[key] < layer) SetMaterialRecursively(node, occlusionMaterial);
}

void ScooterControler::SetMaterialRecursively(Node* node,
                                              const std::shared_ptr<engine::Material>& m) {
  if (!node) return;
  if (auto* r = node->GetComponent<engine::MeshRenderer>()) {
    // emplace keeps an existing entry, so a renderer reached twice does not have its real
    // materials overwritten by the occlusion material.
    savedMaterials.emplace(r, r->sharedMaterials);
    // Fills the existing slots instead of replacing the list, so the number of materials per
    // renderer stays the same.
    std::fill(r->sharedMaterials.begin(), r->sharedMaterials.end(), m);
  }
  for (auto& child : node->children()) SetMaterialRecursively(child.get(), m);
}

// The counterpart of SetMaterialRecursively. Renderers without a saved entry are left as they are,
// so it can walk the whole scooter.
void ScooterControler::RestoreMaterialRecursively(Node* node) {
  if (!node) return;
  if (auto* r = node->GetComponent<engine::MeshRenderer>()) {
    auto it = savedMaterials.find(r);
    if (it != savedMaterials.end()) {
      r->sharedMaterials = it->second;
      // Renderers are known by address: a later one at the same address must not get these.
      savedMaterials.erase(it);
    }
  }
  for (auto& child : node->children()) RestoreMaterialRecursively(child.get());
}

// Draws one part with the lower-numbered parts as occluders, then crops the result and writes it
// as PNG. Returns false when the part is missing or no pixel of it is visible, and in that case no
// file is written.
bool ScooterControler::RenderImage2Shader(Node* obj, const std::string& path, int layer, int maxY) {
  if (!obj || !renderCamera) return false;
  EnsureTargets();
  const std::string fullPath = OutputRoot() + path;
  if (!fakeRender) Files::CreateDirectory(Files::DirectoryName(fullPath));

  const int defaultLayer = engine::Layers::kDefault;
  const int renderLayer = engine::Layers::kRanderLayer;
  // Clears the layer of all parts first, so that those neither pictured nor lower-numbered drop
  // out of the camera's view.
  SetLayerForAll(defaultLayer);
  SetLayerForAllLowerThan(layer, renderLayer);
  SetLayerRecursively(obj, renderLayer);
  SetMaterialForAllLowerThan(layer);

  renderCamera->Render();
  engine::PixelBuffer pixels = rt->ReadPixels();
  Unpremultiply(pixels);
  // Clears the rows from maxY upwards, row 0 being the lowest: with maxY 700 and a height of 1000,
  // rows 700 to 999 become transparent. The -1 used by the other parts means no cut. This happens
  // before the crop, so the cut part does not enlarge the picture.
  if (maxY >= 0)
    for (int y = std::max(0, maxY); y < pixels.height; ++y)
      std::fill_n(pixels.At(0, y), static_cast<size_t>(pixels.width) * pixels.channels, 0);
  partTex->SetPixelBuffer(std::move(pixels));

  SetLayerForAll(defaultLayer);
  // Layers and materials go back before the first return that depends on the picture, so an empty
  // one does not leave the scooter in occlusion material.
  if (ScooterBuilder* b = ScooterBuilder::Instance())
    RestoreMaterialRecursively(b->objParent.get());

  // Also sets lastImgSize, which AddPointToJson needs for this same picture.
  auto crop = OptimiseSize(*partTex);
  if (!crop) return false;
  ++images_;
  // A trial run still crops, counts and records its entries; only the picture file and its folder
  // are left out.
  if (fakeRender) return true;
  auto png = engine::ImageCodec::EncodePNG(crop->GetPixelBuffer());
  std::string bytes(png.begin(), png.end());
  if (png.empty() || !Files::WriteAllBytes(fullPath + ".png", bytes))
    Log::Error("Cannot write " + fullPath + ".png");
  return true;
}

// Cuts the texture to the smallest box around its visible pixels and notes that box in
// lastImgSize. With a depth texture of the same size, visibility comes from the depth; otherwise
// it comes from an alpha above 0, which needs four channels.
std::shared_ptr<engine::Texture> ScooterControler::OptimiseSize(const engine::Texture& tex,
                                                                const engine::Texture* depthTex) {
  engine::PixelBuffer src = tex.GetPixelBuffer();
  engine::PixelBuffer depth;
  if (depthTex) depth = depthTex->GetPixelBuffer();
  const bool byDepth = depthTex && depth.width == src.width && depth.height == src.height;
  // The box starts inside out, so the first visible pixel sets all four sides.
  int minX = src.width, minY = src.height, maxX = 0, maxY = 0;
  bool any = false;
  for (int y = 0; y < src.height; ++y)
    for (int x = 0; x < src.width; ++x) {
      bool visible = byDepth ? depth.At(x, y)[0] > 0 : src.channels == 4 && src.At(x, y)[3] > 0;
      if (!visible) continue;
      any = true;
      minX = std::min(minX, x);
      minY = std::min(minY, y);
      maxX = std::max(maxX, x);
      maxY = std::max(maxY, y);
    }
  if (!any) {
    lastImgSize = {src.width, src.height, 0, 0};
    Log::Info("Empty texture");
    return nullptr;
  }
  lastImgSize = {minX, minY, maxX, maxY};
  engine::PixelBuffer out;
  // Both edges belong to the box: columns 10 to 19 make a width of 10.
  out.width = maxX - minX + 1;
  out.height = maxY - minY + 1;
  out.channels = src.channels;
  out.data.resize(static_cast<size_t>(out.width) * out.height * out.channels);
  for (int y = 0; y < out.height; ++y)
    std::copy_n(src.At(minX, minY + y), static_cast<size_t>(out.width) * out.channels,
                out.At(0, y));
  auto crop =
      std::make_shared<engine::Texture>(out.width, out.height, engine::TextureFormat::RGBA8, false);
  crop->SetPixelBuffer(std::move(out));
  return crop;
}

// "pivot" means the part's own position; other names are looked up below the part. A missing point
// is logged and its key left out, so readers of data.json cannot count on every name.
void ScooterControler::AddPointToJson(JsonBuilder& n, Node* part, const std::string& nodeName) {
  Node* point = nodeName == "pivot" ? part : FindTransform(part, nodeName);
  if (!point) {
    Log::Warning("ScooterControler: \"" + part->name() + "\" has no \"" + nodeName + "\"");
    return;
  }
  // From the picture's top-left corner: its top edge is the top of row max y, one pixel above
  // that row's bottom, as "_BoardPoint" measures from the frame's top edge.
  Vector3 s = renderCamera->WorldToScreenPoint(point->position());
  // With the crop box 100, 50 to 299, 449 and scale 1, a point at screen 150, 400 becomes x 150 -
  // 100 = 50 and y 450 - 400 = 50. Points outside the crop give negative or larger values.
  n.Set(nodeName, PointJson((s.x - static_cast<float>(lastImgSize[0])) / scale,
                            (static_cast<float>(lastImgSize[3] + 1) - s.y) / scale));
}

// `path` is relative to the angle folder and has no ".png". The layer is passed as text, like the
// id.
JsonBuilder ScooterControler::Entry(
    const std::string& id, const std::string& path, const std::string& sku,
    const std::string& color, int layer,
    const std::vector<std::pair<std::string, std::string>>& extra) const {
  JsonBuilder e = JsonBuilder::Object();
  e.Set("id", id)
      .Set("path", path)
      .Set("sku", sku)
      .Set("color", color)
      .Set("layer", std::to_string(layer));
  for (const auto& [key, value] : extra) e.Set(key, value);
  return e;
}

// Must follow the drawing of the same part, because the points are measured against the latest
// crop box.
void ScooterControler::AddEntry(const std::string& list, JsonBuilder entry, Node* part,
                                const std::vector<std::string>& points) {
  JsonBuilder p = JsonBuilder::Object();
  AddPointToJson(p, part, "pivot");
  for (const std::string& name : points) AddPointToJson(p, part, name);
  entry.Set("points", std::move(p));
  auto it = std::find_if(allData.begin(), allData.end(),
                         [&list](const auto& m) { return m.first == list; });
  if (it == allData.end()) {
    // This is where the two grip lists come into being, with their first entry.
    allData.emplace_back(list, JsonBuilder::Array());
    it = std::prev(allData.end());
  }
  it->second.Add(std::move(entry));
}

// The one way from the save methods to a picture and its entry. The entry is added only after a
// visible picture, so data.json does not list empty ones. The result lets paired parts, such as
// wheels, skip their second half.
bool ScooterControler::SavePart(Node* obj, const std::string& list, const std::string& key,
                                const std::string& name, const std::string& id,
                                const std::string& sku, const std::string& color,
                                const std::vector<std::string>& points,
                                const std::vector<std::pair<std::string, std::string>>& extra,
                                int maxY) {
  // Checked before drawing, because drawing already creates the folder that the name leads to.
  if (!InsideAngleFolder(name)) {
    Log::Error(
        "ScooterControler: the picture name \"" + name +
        "\" (from the catalogue's model name and SKU) would leave the angle folder; skipped");
    return false;
  }
  int layer = partToLayer[key];
  if (!RenderImage2Shader(obj, currentDir_ + "/" + name, layer, maxY)) return false;
  AddEntry(list, Entry(id, name, sku, color, layer, extra), obj, points);
  return true;
}

namespace {
// The catalogue product at `index` of a category list; its id text and model name.
std::shared_ptr<Product> At(std::vector<std::shared_ptr<Product>> ServerAPI::*list, int index) {
  // The default part's index of -1 ends here as null, which IdText and Bundle both accept.
  ServerAPI* api = ServerAPI::Instance();
  if (!api || index < 0 || index >= static_cast<int>((api->*list).size())) return nullptr;
  return (api->*list)[index];
}
std::string IdText(const std::shared_ptr<Product>& p, bool isDefault) {
  return isDefault || !p ? "default" : std::to_string(p->id);
}
std::string Bundle(const std::shared_ptr<Product>& p) { return p ? p->assetBundle : ""; }
}  // namespace

// Draws the deck as it stands on the builder; the arguments only name and describe it, so deck,
// colour and griptape must be on already.
void ScooterControler::SaveBoardImage(int index, const std::string& sku, const std::string& color,
                                      int griptape_id, const std::string& griptape_sku,
                                      const std::string& dir, bool isDefault) {
  currentDir_ = dir;
  auto p = At(&ServerAPI::allDecks, index);
  // A bundle "deck_a" with SKU "S1" and no griptape gives "deck_a_S1_0_null". The griptape id and
  // SKU are part of the name so that the combinations do not overwrite each other.
  std::string name =
      isDefault ? "decks/default"
                : Bundle(p) + "_" + sku + "_" + std::to_string(griptape_id) + "_" + griptape_sku;
  SavePart(ScooterBuilder::Instance()->deck.get(), "boards", "board", name, IdText(p, isDefault),
           sku, color, {"_ForkPoint", "_RearWheel", "_HeadsetPoint"},
           {{"griptape", std::to_string(griptape_id)}, {"griptape_sku", griptape_sku}});
}

void ScooterControler::SaveForkImage(int index, const std::string& sku, const std::string& color,
                                     const std::string& dir, bool isDefault) {
  currentDir_ = dir;
  ScooterBuilder* b = ScooterBuilder::Instance();
  auto p = At(&ServerAPI::allForks, index);
  // The steerer above the headset is hidden in a build: cut the picture at the headset.
  int maxY = -1;
  // The cut is the pixel row of the headset's position at the current angle, so it is worked out
  // for each picture. Without a headset the fork is not cut.
  if (b->headset)
    maxY = static_cast<int>(renderCamera->WorldToScreenPoint(b->headset->position()).y);
  SavePart(b->fork.get(), "forks", "fork", isDefault ? "forks/default" : Bundle(p) + "_" + sku,
           IdText(p, isDefault), sku, color, {"_FrontWheel"}, {}, maxY);
}

void ScooterControler::SaveWheelsImage(int index, const std::string& sku, const std::string& color,
                                       const std::string& dir, bool isDefault) {
  currentDir_ = dir;
  ScooterBuilder* b = ScooterBuilder::Instance();
  auto p = At(&ServerAPI::allWheels, index);
  std::string base = isDefault ? "wheels/default" : Bundle(p) + "_" + sku;
  std::string id = IdText(p, isDefault);
  // One product gives two pictures with the same id and SKU, told apart by suffix and list. The
  // rear wheel is tried only after the front one has been saved.
  if (SavePart(b->frontWheel.get(), "front_wheels", "frontWheel", base + "_front", id, sku, color,
               {}, {}))
    SavePart(b->rearWheel.get(), "rear_wheels", "rearWheel", base + "_rear", id, sku, color, {},
             {});
}

void ScooterControler::SaveHeadsetImage(int index, const std::string& sku, const std::string& color,
                                        const std::string& dir, bool isDefault) {
  currentDir_ = dir;
  auto p = At(&ServerAPI::allHeadsets, index);
  // The clamp's attachment point is recorded with the headset, the part it sits on.
  SavePart(ScooterBuilder::Instance()->headset.get(), "headsets", "headset",
           isDefault ? "headsets/default" : Bundle(p) + "_" + sku, IdText(p, isDefault), sku, color,
           {"_ClampPoint"}, {});
}

void ScooterControler::SaveClampImage(int index, const std::string& sku, const std::string& color,
                                      const std::string& dir, bool isDefault) {
  currentDir_ = dir;
  auto p = At(&ServerAPI::allClamps, index);
  SavePart(ScooterBuilder::Instance()->clamp.get(), "clamps", "clamp",
           isDefault ? "clamps/default" : Bundle(p) + "_" + sku, IdText(p, isDefault), sku, color,
           {}, {});
}

// Sums up a bar's shape in three whole steps: the bend between its halves, the direction of that
// bend, and the slope between the grip ends on screen. Bars with equal keys share one set of grip
// pictures. The third step depends on the camera, so one bar can have different keys at different
// angles.
std::string ScooterControler::HandlebarAngleKey() const {
  ScooterBuilder* b = ScooterBuilder::Instance();
  Node* bar = b ? b->handlebar.get() : nullptr;
  Node* l = bar ? FindTransform(bar, "_LeftGripPoint") : nullptr;
  Node* m = bar ? FindTransform(bar, "_MidGripPoint") : nullptr;
  Node* r = bar ? FindTransform(bar, "_RightGripPoint") : nullptr;
  // A bar without all three grip points counts as a straight, level one.
  if (!l || !m || !r) return "0_0_0";
  Vector3 L = l->position(), M = m->position(), R = r->position(), P = bar->position();
  auto step = [](float degrees) {
    // Rounds down, also below zero: if ANGLE_STEP were 5, 12 degrees would give 2 and -3 degrees
    // would give -1.
    return static_cast<int>(std::floor(degrees / static_cast<float>(ANGLE_STEP)));
  };
  int f = step(engine::math::Angle(M - L, R - M));
  // For a straight bar, M lies midway between L and R, L + R - 2M is close to zero and its
  // direction means nothing. The step is therefore fixed at 0, so that noise does not split equal
  // shapes.
  int g = f == 0 ? 0 : step(engine::math::Angle(L + R - 2.0f * M, M - P));
  Vector3 sl = renderCamera->WorldToScreenPoint(L), sr = renderCamera->WorldToScreenPoint(R);
  // atan2 gives radians, and 57.29578 turns them into degrees.
  int h = step(std::atan2(sl.y - sr.y, sl.x - sr.x) * 57.29578f);
  return std::to_string(f) + "_" + std::to_string(g) + "_" + std::to_string(h);
}

void ScooterControler::SaveHandlebarImage(int index, const std::string& sku,
                                          const std::string& color, const std::string& dir,
                                          bool isDefault) {
  currentDir_ = dir;
  auto p = At(&ServerAPI::allHandlebars, index);
  std::string key = HandlebarAngleKey();
  // The first bar found with a key stands for the shape. The default is pictured first and enters
  // as -1, which GripsStage turns into id 0.
  if (std::none_of(angleStepToHandlebarIdx.begin(), angleStepToHandlebarIdx.end(),
                   [&key](const auto& e) { return e.first == key; }))
    angleStepToHandlebarIdx.emplace_back(key, isDefault ? -1 : index);
  SavePart(ScooterBuilder::Instance()->handlebar.get(), "handlebars", "handlebar",
           isDefault ? "bars/default" : Bundle(p) + "_" + sku, IdText(p, isDefault), sku, color,
           {"_LeftGripPoint", "_RightGripPoint"}, {{"angle_step", key}});
}

void ScooterControler::SaveGripsImage(int index, const std::string& sku, const std::string& color,
                                      const std::string& dir, const std::string& angleKey,
                                      bool isDefault) {
  currentDir_ = dir;
  ScooterBuilder* b = ScooterBuilder::Instance();
  auto p = At(&ServerAPI::allGrips, index);
  // The angle key is added to the names below, because the same grip is pictured again for every
  // bar shape and would otherwise overwrite its earlier picture.
  std::string base = isDefault ? "grips/default" : Bundle(p) + "_" + sku;
  std::string id = IdText(p, isDefault);
  // As with the wheels, the right grip is tried only after the left one was saved. Both entries
  // carry the key as "angle_step", the same field the handlebar entries have, so a bar can be
  // matched with its grips.
  if (SavePart(b->leftGrip.get(), "left_grip", "leftGrip", base + "_left_" + angleKey, id, sku,
               color, {}, {{"angle_step", angleKey}}))
    SavePart(b->rightGrip.get(), "right_grip", "rightGrip", base + "_right_" + angleKey, id, sku,
             color, {}, {{"angle_step", angleKey}});
}

}  // namespace scooter
