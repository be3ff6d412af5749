/*
 * Writes a question and its answer into two labels. An answer with "$$" marks is cut at them: the
 * first and third pieces become the text, and the second the address that a button on the body
 * label opens.
 */
#include "ui/FAQItem.h"

#include <vector>

#include "engine/device/UrlOpener.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/Button.h"

namespace scooter {

void FAQItem::Fields(engine::FieldVisitor& v) {
  v("headerText", headerText);
  v("bodyText", bodyText);
}

void FAQItem::SetTexts(const std::string& h, const std::string& b) {
  if (headerText) headerText->SetText(h);
  if (!bodyText) return;
  if (b.find("$$") == std::string::npos) {
    bodyText->SetText(b);
    return;
  }
  std::vector<std::string> pieces;
  for (size_t at = 0; at <= b.size();) {
    size_t next = b.find("$$", at);
    std::string piece = b.substr(at, next == std::string::npos ? std::string::npos : next - at);
    if (!piece.empty()) pieces.push_back(piece);
    if (next == std::string::npos) break;
    at = next + 2;
  }
  // Missing pieces read as empty: "See $$x" gives the text "See " and the link x.
  auto piece = [&](size_t i) { return i < pieces.size() ? pieces[i] : std::string(); };
  bodyText->SetText(piece(0) + piece(2));
  link_ = piece(1);
  engine::Node* label = bodyText->node();
  auto* button = label->GetComponent<engine::Button>();
  if (!button) button = label->AddComponent<engine::Button>();
  // Without this, each further call would add a listener and one tap would open the address
  // several times.
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener([this] {
    if (!link_.empty()) engine::UrlOpener::Open(link_);
  });
}

}  // namespace scooter
