#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

// The system clipboard (text). The window layer installs the real one; until then, and in
// programs without a window, a clipboard inside this process stands in.
class Clipboard {
 public:
  class Backend {
   public:
    virtual ~Backend() = default;
    virtual void SetText(const std::string& text) = 0;
    virtual std::string GetText() = 0;
  };

  static void SetText(std::string_view text);
  static std::string GetText();
  // Null restores the in-process clipboard.
  static void SetBackend(std::unique_ptr<Backend> backend);
};

}  // namespace engine
