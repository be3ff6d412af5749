#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"
#include "engine/core/Task.h"
#include "engine/json/JsonBuilder.h"

namespace engine {
class Camera;
class Material;
class MeshRenderer;
class RenderTarget;
class Text;
class Texture;
}  // namespace engine

namespace scooter {

class ScooterBuilder;
struct PartCategory;
struct Product;

// The variant image renderer, an authoring tool run on a developer's desktop: puts every part
// product in every colour onto the running builder's scooter and renders each part alone, from
// a ring of camera angles, into cropped transparent pictures with a points document per angle
// ("screens/{angle}/data.json": pivots, attach points and stacking layers), so a flat viewer
// can compose any build from layers. Space starts a run, Backspace stops it (Escape is the
// back key).
class ScooterControler : public engine::Component {
  ENGINE_COMPONENT(ScooterControler)
 public:
  ScooterControler();
  ~ScooterControler() override;

  // --- settings
  engine::Ptr<engine::Camera> renderCamera;  // draws only the layer "RanderLayer"
  std::shared_ptr<engine::Material> occlusionMaterial;
  bool fakeRender = false;  // no folders or pictures, only the points documents
  int width = 600;
  int height = 750;
  float scale = 1;
  int anglesCount = 12;
  bool renderDecks = true;
  bool renderForks = true;
  bool renderWheels = true;
  bool renderHeadsets = true;
  bool renderClamps = true;
  bool renderHandlebars = true;
  bool renderGrips = true;
  std::vector<int> singleProductID;
  // Desktop additions: where "screens/" goes ("" is the working directory), which angle
  // numbers a run renders (empty: all), whether a run leaves out angles that already have
  // their points document (resuming a stopped run), and the panel and label of the progress.
  std::string outputFolder;
  std::vector<int> angles;
  bool resume = false;
  engine::Ptr<engine::Node> progressPanel;
  engine::Ptr<engine::Text> progressText;

  static constexpr int ANGLE_STEP = 2;  // degrees

  // --- working state
  std::shared_ptr<engine::RenderTarget> rt;
  std::shared_ptr<engine::Texture> partTex;
  std::map<std::string, int> partToLayer;
  // Handlebar angle keys in the order they were found, with the catalogue index of the first
  // handlebar that gave each (-1: the default handlebar).
  std::vector<std::pair<std::string, int>> angleStepToHandlebarIdx;
  std::map<const engine::MeshRenderer*, std::vector<std::shared_ptr<engine::Material>>>
      savedMaterials;
  bool renderInProgress = false;
  std::array<int, 4> lastImgSize{};  // crop box of the last picture: min x, min y, max x, max y

  // Starts a run unless one is in progress; false when it could not start.
  bool StartRun();
  // Asks a run to stop after the picture in hand; the builder goes back to its default parts.
  void Stop();
  bool stopRequested() const { return stop_; }
  // Pictures written (or, with fakeRender, recorded) since the run started.
  int imagesDone() const { return images_; }
  // The last run ended without being stopped.
  bool lastRunCompleted() const { return completed_; }

  engine::Task CreateAllVariants();
  engine::Task CreateAllImages(std::string variant);
  using SaveFunc = std::function<void(const std::string& sku, const std::string& name)>;
  void IterateColors(const Product& product, const SaveFunc& saveFunc);

  void SaveBoardImage(int index, const std::string& sku, const std::string& color, int griptape_id,
                      const std::string& griptape_sku, const std::string& dir, bool isDefault);
  void SaveForkImage(int index, const std::string& sku, const std::string& color,
                     const std::string& dir, bool isDefault);
  void SaveWheelsImage(int index, const std::string& sku, const std::string& color,
                       const std::string& dir, bool isDefault);
  void SaveHeadsetImage(int index, const std::string& sku, const std::string& color,
                        const std::string& dir, bool isDefault);
  void SaveClampImage(int index, const std::string& sku, const std::string& color,
                      const std::string& dir, bool isDefault);
  void SaveHandlebarImage(int index, const std::string& sku, const std::string& color,
                          const std::string& dir, bool isDefault);
  void SaveGripsImage(int index, const std::string& sku, const std::string& color,
                      const std::string& dir, const std::string& angleKey, bool isDefault);

  // Renders `obj` alone (cut where lower-stacked parts are nearer) to `path` + ".png" under
  // the output folder; false when nothing of it is visible. Rows from `maxY` up are cleared.
  bool RenderImage2Shader(engine::Node* obj, const std::string& path, int layer, int maxY = -1);
  // The visible box of `tex` (alpha above 0; with `depthTex`, its red channel) copied into a
  // new texture; null (and "Empty texture" logged) when nothing is visible.
  std::shared_ptr<engine::Texture> OptimiseSize(const engine::Texture& tex,
                                                const engine::Texture* depthTex = nullptr);
  // Writes node `nodeName` of `part` ("pivot": the part's origin) as a point in picture
  // pixels of the last crop.
  void AddPointToJson(engine::JsonBuilder& n, engine::Node* part, const std::string& nodeName);
  static engine::Node* FindTransform(engine::Node* parent, const std::string& name);
  void SetLayerForAll(int layer);
  void SetLayerForAllLowerThan(int layer, int renderLayer);
  void SetMaterialForAllLowerThan(int layer);
  static void SetLayerRecursively(engine::Node* node, int layer);
  void SetMaterialRecursively(engine::Node* node, const std::shared_ptr<engine::Material>& m);
  void RestoreMaterialRecursively(engine::Node* node);
  void InitJson();

  // The points document of the angle in hand, as it will be written.
  std::string PointsDocumentText() const;
  // The handlebar angle key of the builder's current handlebar.
  std::string HandlebarAngleKey() const;
  // The output folder with "/" separators, no trailing one.
  std::string OutputRoot() const;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  struct Stage;
  engine::Task RunStage(const Stage& stage, std::string dir);
  // Loads catalogue product `index` of `row` and puts it on the builder; `ready` is false when
  // it has no model of its own.
  engine::Task PutOn(const PartCategory& row, int index, std::shared_ptr<Product> product,
                     std::string stage, bool* ready);
  engine::Task DeckStage(std::string dir);
  engine::Task GripsStage(std::string dir);
  engine::Task RunPartTask(void (ScooterBuilder::*change)(int), int id);
  engine::Task ResetBuild();
  bool Wanted(const Product& product) const;
  std::vector<int> AnglesToRender() const;
  void PlaceCamera(int angle);
  void EnsureTargets();
  void ShowProgress(const std::string& what);
  std::vector<std::pair<std::string, engine::Node*>> PartNodes() const;
  // One entry of a points list: "id", "path", "sku", "color", "layer", then `extra`.
  engine::JsonBuilder Entry(const std::string& id, const std::string& path, const std::string& sku,
                            const std::string& color, int layer,
                            const std::vector<std::pair<std::string, std::string>>& extra) const;
  void AddEntry(const std::string& list, engine::JsonBuilder entry, engine::Node* part,
                const std::vector<std::string>& points);
  // Renders part `obj` as picture `name` and records it in `list`; false when it was empty.
  bool SavePart(engine::Node* obj, const std::string& list, const std::string& key,
                const std::string& name, const std::string& id, const std::string& sku,
                const std::string& color, const std::vector<std::string>& points,
                const std::vector<std::pair<std::string, std::string>>& extra, int maxY = -1);

  // The points document: its members in writing order (the lists, "_BoardPoint", the grips).
  std::vector<std::pair<std::string, engine::JsonBuilder>> allData;
  std::string currentDir_;
  engine::Vector3 cameraStartPosition_{0};
  engine::Quaternion cameraStartRotation_{1, 0, 0, 0};
  bool cameraPlaced_ = false;
  bool stop_ = false;
  bool completed_ = false;
  int images_ = 0;
  int angleNumber_ = 0, anglesDone_ = 0, anglesTotal_ = 0;
};

}  // namespace scooter
