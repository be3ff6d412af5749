#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"

namespace scooter {

// The questions shoppers ask, one answer open at a time; the questions come from the layout as
// word keys of the localization table, and the list is written anew in each language.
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
  std::vector<FAQuestion> questions;  // `title` and `answer` are word keys

  void GenerateList();
  void ClearList();
  void RebuildLayout();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override { GenerateList(); }
  void OnEnable() override;
  void OnDisable() override;

 private:
  int listener_ = 0;
  bool started_ = false;
};

}  // namespace scooter
