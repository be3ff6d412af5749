#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "catalogue/Configuration.h"
#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace engine {
class Node;
class RectTransform;
}  // namespace engine

namespace scooter {

// Put on the content of a horizontal scroll view whose child 0 is the entry template, placed
// where the first entry goes. The entries of a list stand in a row, one template width and
// `spacing` apart, and each is made only once it first scrolls into view: a list of thousands
// of builds costs no more to show than the few entries on screen. Entries once made stay.
// The content's pivot is on its left edge and it has no layout group.
class BuildListRow : public engine::Component {
  ENGINE_COMPONENT(BuildListRow)
 public:
  using MakeEntry = std::function<void(engine::Node* entry, const std::shared_ptr<Configuration>&)>;

  float spacing = 24;

  // Replaces the row's builds; entries are made from the template as they come into view
  // (those in view now at once) and set up by `make`.
  void Show(std::vector<std::shared_ptr<Configuration>> builds, MakeEntry make);
  int BuiltCount() const { return builtCount_; }

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void LateUpdate() override { BuildVisible(); }

 private:
  void BuildVisible();

  std::vector<std::shared_ptr<Configuration>> builds_;
  std::vector<bool> built_;
  int builtCount_ = 0;
  MakeEntry make_;
};

}  // namespace scooter
