#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"

namespace scooter {

// The questions shoppers ask, one answer open at a time; the questions come from the layout.
class FAQPanel : public engine::Component {
  ENGINE_COMPONENT(FAQPanel)
 public:
  struct FAQuestion {
    std::string title;
    std::string answer;
    template <class V>
    void Fields(V& v) {
      v("title", title);
      v("answer", answer);
    }
  };

  engine::Ptr<engine::Node> itemsParent;  // carries the toggle group
  engine::Ptr<engine::Node> itemTemplate;
  std::vector<FAQuestion> questions;

  void GenerateList();
  void ClearList();
  void RebuildLayout();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override { GenerateList(); }
};

}  // namespace scooter
