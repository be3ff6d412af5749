/*
 * Works out the folders for the app's data and content. A path set in code wins where one can be
 * set, then environment variables, then a fixed or build-time default; nothing is cached.
 */
#include "engine/device/Application.h"

#include <cstdlib>

#include "engine/device/Files.h"

#ifndef SCOOTER_CONTENT_DIR
#define SCOOTER_CONTENT_DIR "content"
#endif
#ifndef SCOOTER_GENERATED_CONTENT_DIR
#define SCOOTER_GENERATED_CONTENT_DIR "build/content"
#endif

namespace engine {

std::string Application::persistentDataPath() {
  if (!persistent_.empty()) return persistent_;
  // A variable that is set but empty counts as unset. With just HOME=/home/u filled in, the result
  // is /home/u/.local/share/scooter-configurator.
  if (const char* v = std::getenv("SCOOTER_DATA_DIR"); v && *v) return v;
  if (const char* v = std::getenv("XDG_DATA_HOME"); v && *v)
    return Files::Combine(v, "scooter-configurator");
  if (const char* home = std::getenv("HOME"); home && *home)
    return Files::Combine(home, ".local/share/scooter-configurator");
  // Without any of these variables the folder is relative to the working directory.
  return "scooter-configurator-data";
}

void Application::SetPersistentDataPath(const std::string& path) { persistent_ = path; }

std::string Application::dataPath() {
  if (!data_.empty()) return data_;
  if (const char* v = std::getenv("SCOOTER_CONTENT_DIR"); v && *v) return v;
  return packagedDataPath();
}

void Application::SetDataPath(const std::string& path) { data_ = path; }

std::string Application::packagedDataPath() { return SCOOTER_CONTENT_DIR; }

std::string Application::generatedDataPath() {
  if (const char* v = std::getenv("SCOOTER_GENERATED_CONTENT_DIR"); v && *v) return v;
  return SCOOTER_GENERATED_CONTENT_DIR;
}

}  // namespace engine
