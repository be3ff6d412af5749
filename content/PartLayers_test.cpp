// The part layers the default build renders for the reference server's build pictures: every
// modelled part of the catalogue is pictured from angle 0 (the one the build lists ask for),
// decks with every griptape, and each picture the points document names is on disk.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/device/Files.h"
#include "engine/json/JsonNode.h"

namespace scooter {
namespace {

using engine::Files;
using engine::JsonNode;

std::unique_ptr<engine::JsonDocument> Read(const std::string& path) {
  auto text = Files::ReadAllBytes(path);
  return text ? engine::JsonDocument::Parse(*text) : nullptr;
}

TEST(PartLayers, EveryModelledPartIsPicturedFromTheListsAngle) {
  const std::string dir = std::string(CONTENT_STORE_DIR) + "/screens/0/";
  auto layers = Read(dir + "data.json");
  ASSERT_TRUE(layers) << dir << "data.json is missing or unreadable (target content-layers-0)";
  auto models = Read(std::string(CONTENT_BUILD_DIR) + "/models.json");
  ASSERT_TRUE(models);

  // The points document's list of each model kind; griptapes are pictured on the decks.
  const std::map<std::string, std::string> listOf = {
      {"deck", "boards"},    {"fork", "forks"},   {"wheels", "front_wheels"},
      {"bar", "handlebars"}, {"clamp", "clamps"}, {"headset", "headsets"},
      {"grips", "left_grip"}};
  std::map<std::string, std::set<std::string>> pictured;
  std::set<std::string> tapes;
  for (const auto& [kind, list] : listOf)
    for (const JsonNode& e : layers->root()[list].Elements()) {
      pictured[list].insert(e.GetString("id"));
      if (list == "boards") tapes.insert(e.GetString("griptape"));
      EXPECT_TRUE(Files::Exists(dir + e.GetString("path") + ".png")) << e.GetString("path");
    }

  int modelled = 0;
  for (const JsonNode& m : models->root()["models"].Elements()) {
    if (m.GetInt("product_id") <= 0) continue;  // the default parts
    ++modelled;
    std::string kind = m.GetString("kind"), id = std::to_string(m.GetInt("product_id"));
    if (kind == "griptape") {
      EXPECT_TRUE(tapes.count(id)) << "griptape " << id;
      continue;
    }
    auto list = listOf.find(kind);
    ASSERT_NE(list, listOf.end()) << kind;
    EXPECT_TRUE(pictured[list->second].count(id)) << kind << " " << id;
  }
  EXPECT_GT(modelled, 50);
}

}  // namespace
}  // namespace scooter
