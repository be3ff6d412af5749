/*
 * Gathers generated part models into a set and writes it out as a folder tree. Defaults and
 * FromCatalogue each build a fresh set whose entries tie a model to a relative folder and file
 * stem; the prefab list is left for the caller to fill before Write. Write records the folders and
 * file names it produces and then deletes what else it finds beside them, so all models are
 * written before anything is removed. The index goes out last.
 */
#include "content/tools/ModelSet.h"

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "content/tools/BarModel.h"
#include "content/tools/ClampModel.h"
#include "content/tools/DeckModel.h"
#include "content/tools/ForkModel.h"
#include "content/tools/GripModel.h"
#include "content/tools/HeadsetModel.h"
#include "content/tools/ShadowModel.h"
#include "content/tools/TemplateFile.h"
#include "content/tools/TexturePainter.h"
#include "content/tools/WheelModel.h"
#include "engine/device/Files.h"

namespace scooter::content {

ModelSet ModelSet::Defaults() {
  ModelSet set;
  ProductLook black;  // plain black parts on raw wheel cores
  ProductLook raw;
  raw.colour = "Raw";
  // The id 0 marks an entry as no product: Index then leaves out "product_id" and Write tells
  // TemplateFile so.
  auto add = [&](const std::string& name, const std::string& kind, ModelTemplate m) {
    set.entries.push_back({"defaults", name, kind, 0, std::move(m)});
  };
  add("default_deck", "deck", DeckModel::Build({0.54f, 0.12f, 83}, black));
  add("default_fork", "fork", ForkModel::Build({"Threadless", 0.125f}, black));
  WheelModel::Params wheel;
  wheel.core = "Spoked 6";
  wheel.pair = false;
  add("default_wheel", "wheels", WheelModel::Build(wheel, raw));
  add("default_headset", "headset", HeadsetModel::Build({"Sealed"}, black));
  add("default_clamp", "clamp", ClampModel::Build({"Double", false}, black));
  add("default_handlebar", "bar", BarModel::Build({0.60f, 0.56f, "Straight T", false}, black));
  add("default_grips", "grips", GripModel::Build({0.15f, "Ribbed"}, black));
  add("shadow_deck", "shadow", ShadowModel::Build(0.24f, 0.82f));
  add("shadow_front_wheel", "shadow", ShadowModel::Build(0.10f, 0.17f));
  add("shadow_rear_wheel", "shadow", ShadowModel::Build(0.10f, 0.17f));
  return set;
}

// A part that cannot be built is skipped and the rest still go in, so a shorter set is returned as
// normal and only `errors` tells. Every entry has the stem "product", so bundle names must be
// unique or two parts would write the same files.
ModelSet ModelSet::FromCatalogue(const PartCatalogue& catalogue, std::vector<std::string>* errors) {
  ModelSet set;
  for (const auto& part : catalogue.parts) {
    std::string error;
    auto model = PartCatalogue::BuildModel(part, &error);
    if (!model) {
      if (errors) errors->push_back(error);
      continue;
    }
    set.entries.push_back(
        {"models/" + part.bundle, "product", part.kind, part.id, std::move(*model)});
  }
  return set;
}

// Names the same files as Write does for an entry, so the two have to change together. Prefab
// copies and the default griptape picture are not listed.
std::string ModelSet::Index() const {
  using Json = nlohmann::ordered_json;
  Json list = Json::array();
  for (const Entry& e : entries) {
    Json files = Json::array({e.name + ".glb", e.name + ".json"});
    for (const auto& f : e.model.files) files.push_back(f.name);
    for (const auto& f : TemplateFile::Pictures(e.model)) files.push_back(f.name);
    Json j = {{"folder", e.folder}, {"name", e.name}, {"kind", e.kind}};
    if (e.productId) j["product_id"] = e.productId;
    j["files"] = files;
    list.push_back(j);
  }
  return Json({{"models", list}}).dump(2) + "\n";
}

bool ModelSet::Write(const std::string& folder, std::string* error) const {
  // The first failure ends Write before the clean-up, leaving the files written so far and the
  // older ones in place.
  auto write = [&](const std::string& path, const std::string& bytes) {
    if (engine::Files::CreateDirectory(engine::Files::DirectoryName(path)) &&
        engine::Files::WriteAllBytes(path, bytes)) {
      return true;
    }
    if (error) *error = "cannot write " + path;
    return false;
  };
  // Holds relative names such as "models/deck_x" for the last sweep, while `written` is keyed by
  // full path for the sweep inside each folder.
  std::set<std::string> folders;
  std::map<std::string, std::set<std::string>> written;  // folder -> file names
  // An entry in "models/deck_x" gets a second target, "prefabs/deck_x", when the prefabs name
  // "deck_x". A prefab name that matches no entry is ignored.
  std::vector<std::pair<std::string, const Entry*>> targets;
  for (const Entry& e : entries) {
    targets.push_back({e.folder, &e});
    for (const std::string& p : prefabs) {
      if (e.folder == "models/" + p) targets.push_back({"prefabs/" + p, &e});
    }
  }
  for (const auto& [relative, entry] : targets) {
    const Entry& e = *entry;
    std::string dir = engine::Files::Combine(folder, relative);
    folders.insert(relative);
    bool product = e.productId != 0;
    if (!write(engine::Files::Combine(dir, e.name + ".glb"), e.model.scene.ToGlb()) ||
        !write(engine::Files::Combine(dir, e.name + ".json"),
               TemplateFile::Write(e.model, e.name, e.name + ".glb", product))) {
      return false;
    }
    auto files = e.model.files;
    for (auto& f : TemplateFile::Pictures(e.model)) files.push_back(std::move(f));
    for (const auto& f : files) {
      if (!write(engine::Files::Combine(dir, f.name), f.bytes)) return false;
    }
    // Names add up per folder because the default entries share one; keeping only the latest
    // entry's names would make the sweep delete the others.
    auto& names = written[dir];
    names.insert({e.name + ".glb", e.name + ".json"});
    for (const auto& f : files) names.insert(f.name);
  }
  // This runs for any set, so "defaults" is always swept below. Writing a set without the Defaults
  // entries removes default models left there earlier.
  std::string defaults = engine::Files::Combine(folder, "defaults");
  TextureImage grip(128, 512);
  TexturePainter::Griptape("Solid", "Black", "", grip);
  if (!write(engine::Files::Combine(defaults, "default_griptape.png"), grip.ToPng())) return false;
  written[defaults].insert("default_griptape.png");

  // Files of an earlier run that this one did not write (a renamed variant picture) go.
  std::error_code ec;
  // With `ec`, a folder that cannot be opened gives an empty loop and a failed removal is passed
  // over, so neither changes Write's result. Subfolders are removed with their contents.
  for (const auto& [dir, names] : written) {
    for (const auto& f : std::filesystem::directory_iterator(dir, ec)) {
      if (!names.count(f.path().filename().string())) std::filesystem::remove_all(f.path(), ec);
    }
  }

  // A renamed or removed model leaves no folder behind; only model folders belong in
  // "models/" (each becomes a bundle) and "prefabs/".
  for (const char* top : {"models", "prefabs"}) {
    std::string dir = engine::Files::Combine(folder, top);
    for (const auto& d : std::filesystem::directory_iterator(dir, ec)) {
      // Built with a forward slash to match the strings in `folders`. A stray file directly under
      // "models" goes too, whatever its name.
      std::string rel = std::string(top) + "/" + d.path().filename().string();
      if (!d.is_directory() || !folders.count(rel)) std::filesystem::remove_all(d.path(), ec);
    }
  }
  return write(engine::Files::Combine(folder, "models.json"), Index());
}

}  // namespace scooter::content
