#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// The shared transfer engine behind every HttpRequest: one libcurl multi handle on the main
// thread. Transfers advance only in Pump, which never blocks; the frame loop pumps once per
// frame while any transfer is active (a task started on the current scene), and awaiting a
// request pumps as well, so a request progresses whether or not anybody waits for it.
class Http {
 public:
  // Limits copied into each request when it is sent.
  struct Settings {
    long connectTimeoutSeconds = 15;  // a dead or silent host ends in a network error
    long lowSpeedLimitBytes = 1;      // slower than this ...
    long lowSpeedTimeSeconds = 30;    // ... for this long ends the transfer
    long maxRedirects = 10;
    // A body beyond its request's limit ends the transfer with a network error. The limits
    // by what a body is; a request that sets none of its own gets maxBodyBytes.
    std::uint64_t maxBodyBytes = std::uint64_t{64} << 20;
    std::uint64_t maxAnswerBytes = std::uint64_t{32} << 20;   // server answers and lists
    std::uint64_t maxPictureBytes = std::uint64_t{16} << 20;  // pictures of any kind
    std::string userAgent = "scooter-configurator";
  };

  static const Settings& settings();
  static void SetSettings(const Settings& settings);

  // Advances every active transfer without blocking and finishes the completed ones.
  static void Pump();
  // Pump, at most once per frame of the frame clock.
  static void PumpForFrame();
  // Transfers sent and not yet finished.
  static std::size_t ActiveCount();

  // Blocks until a transfer has something to do or `maxMilliseconds` passed. For command-line
  // tools and tests that drive transfers without a display's frame pacing; never call it from
  // inside a frame.
  static void WaitForActivity(int maxMilliseconds);
};

}  // namespace engine
