/*
 * Forwards text to a replaceable backend, starting with one that keeps it in memory, so callers
 * need not know whether a window exists.
 */
#include "engine/device/Clipboard.h"

namespace engine {

namespace {
class ProcessClipboard : public Clipboard::Backend {
 public:
  void SetText(const std::string& text) override { text_ = text; }
  std::string GetText() override { return text_; }

 private:
  std::string text_;
};

std::unique_ptr<Clipboard::Backend>& Current() {
  static auto* b = new std::unique_ptr<Clipboard::Backend>(std::make_unique<ProcessClipboard>());
  return *b;
}
}  // namespace

void Clipboard::SetText(std::string_view text) { Current()->SetText(std::string(text)); }

std::string Clipboard::GetText() { return Current()->GetText(); }

void Clipboard::SetBackend(std::unique_ptr<Backend> backend) {
  // The old backend is destroyed here, and its text is not carried over to the new one.
  Current() = backend ? std::move(backend) : std::make_unique<ProcessClipboard>();
}

}  // namespace engine
