/*
 * Gets the list of backgrounds from the server and passes it to the UI manager. Start launches
 * Load, which waits for the answer, has ReadList turn the JSON into entries and then calls
 * GenerateBackgrounds. A failed request ends the task early and leaves loaded false, while an
 * empty list still counts as loaded.
 */
#include "view/BackgroundsLoader.h"

#include "engine/core/Log.h"
#include "engine/device/Settings.h"
#include "engine/json/JsonNode.h"
#include "engine/net/Http.h"
#include "engine/net/HttpRequest.h"
#include "engine/reflect/FieldVisitor.h"

namespace scooter {

void BackgroundsLoader::Fields(engine::FieldVisitor& v) { v("listPath", listPath); }

void BackgroundsLoader::Start() { StartTask(Load()); }

std::vector<UIManager::Background> BackgroundsLoader::ReadList(const std::string& json,
                                                               const std::string& host) {
  std::vector<UIManager::Background> out;
  auto doc = engine::JsonDocument::Parse(json);
  // Text that doesn't parse, or whose root isn't an array, gives an empty list.
  if (!doc || !doc->root().IsArray()) return out;
  auto address = [&host](std::string a) { return !a.empty() && a[0] == '/' ? host + a : a; };
  for (const engine::JsonNode& e : doc->root().Elements()) {
    UIManager::Background b;
    b.name = e.GetString("name");
    b.image_small = address(e.GetString("image_small"));
    b.image_normal = address(e.GetString("image_normal"));
    b.image_large = address(e.GetString("image_large"));
    // The small picture may be missing; the name and the other two addresses may not.
    if (b.name.empty() || b.image_normal.empty() || b.image_large.empty()) continue;
    out.push_back(std::move(b));
  }
  return out;
}

engine::Task BackgroundsLoader::Load() {
  if (loaded) co_return;
  std::string host = engine::Settings::Get(engine::Settings::kProductionServer);
  while (!host.empty() && host.back() == '/') host.pop_back();
  std::string body;
  {
    auto request = engine::HttpRequest::Get(host + listPath);
    request.SetMaxBytes(engine::Http::settings().maxAnswerBytes);
    co_await request;
    if (!request.error().empty()) {
      engine::Log::Warning("Backgrounds: no list (" + request.error() + ")");
      co_return;
    }
    body = request.TakeBody();
  }
  std::vector<UIManager::Background> list = ReadList(body, host);
  if (list.empty()) engine::Log::Warning("Backgrounds: the list holds no background");
  loaded = true;
  if (UIManager* ui = UIManager::Instance()) ui->GenerateBackgrounds(list);
}

}  // namespace scooter
