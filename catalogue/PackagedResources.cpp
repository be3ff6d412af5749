/*
 * Resolves a resource name to a file in the data folder and reads it whole, logging separately
 * when no file matches and when the match cannot be read.
 */
#include "catalogue/PackagedResources.h"

#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/device/Files.h"

namespace scooter {

std::string PackagedResources::PathOf(std::string_view name) {
  if (name.empty()) return "";
  std::string base = engine::Files::Combine(engine::Application::dataPath(), name);
  // The first existing file wins: with both "a.json" and "a.txt" present, "a" gives "a.json". The
  // empty suffix lets a name that already has its extension match.
  for (const char* ext : {".json", ".txt", ""})
    if (engine::Files::Exists(base + ext)) return base + ext;
  return "";
}

std::optional<std::string> PackagedResources::LoadText(std::string_view name) {
  std::string path = PathOf(name);
  if (path.empty()) {
    engine::Log::Error("Resource not found: " + std::string(name) + " (in " +
                       engine::Application::dataPath() + ")");
    return std::nullopt;
  }
  auto text = engine::Files::ReadAllBytes(path);
  if (!text) engine::Log::Error("Resource cannot be read: " + path);
  return text;
}

}  // namespace scooter
