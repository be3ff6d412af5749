#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/widgets/Text.h"

namespace scooter {

// One question of the FAQ: its header and its answer, which may carry a link
// ("text$$address$$more text").
class FAQItem : public engine::Component {
  ENGINE_COMPONENT(FAQItem)
 public:
  engine::Ptr<engine::Text> headerText;
  engine::Ptr<engine::Text> bodyText;

  void SetTexts(const std::string& h, const std::string& b);
  // The address the answer opens when tapped; empty when it has none.
  const std::string& link() const { return link_; }

  void Fields(engine::FieldVisitor& v) override;

 private:
  std::string link_;
};

}  // namespace scooter
