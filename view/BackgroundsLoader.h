#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "ui/UIManager.h"

namespace scooter {

// Fetches the downloadable backgrounds' list from the asset server the first time the
// chooser opens (it sits on the chooser) and has the chooser build a button for each.
class BackgroundsLoader : public engine::Component {
  ENGINE_COMPONENT(BackgroundsLoader)
 public:
  std::string listPath = "/files/backgrounds/backgrounds.json";
  bool loaded = false;

  // The list's entries, with addresses that start with "/" taken from `host`; entries
  // without a name or a picture are left out.
  static std::vector<UIManager::Background> ReadList(const std::string& json,
                                                     const std::string& host);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  engine::Task Load();
};

}  // namespace scooter
