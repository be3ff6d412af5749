/*
 * Keeps channels and pending notifications in one process-wide state that mirrors a JSON file. The
 * public calls that use this state load the file on first need, and changes to it are saved at
 * once as a whole. While something is pending, a FramePump step runs Pump, which logs what is due
 * and drops it. In a new run nothing is watched until a call here has loaded the file.
 */
#include "engine/device/LocalNotifications.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>

#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/device/Files.h"
#include "engine/device/FramePump.h"

namespace engine {

namespace {

using Clock = std::chrono::system_clock;

// A pumpId of 0 means that no step is registered, which works because FramePump counts from 1. The
// maps are keyed by the same id that each entry carries.
struct NotificationState {
  bool loaded = false;
  std::string path;
  std::map<std::string, NotificationChannel> channels;
  std::map<int, LocalNotifications::Notification> pending;
  int pumpId = 0;
};
NotificationState& S() {
  static auto* s = new NotificationState;
  return *s;
}

std::string Path() {
  if (!S().path.empty()) return S().path;
  return Files::Combine(Application::persistentDataPath(), "notifications.json");
}

void Save() {
  nlohmann::json j;
  j["channels"] = nlohmann::json::array();
  for (auto& [id, c] : S().channels)
    j["channels"].push_back({{"id", c.id},
                             {"name", c.name},
                             {"description", c.description},
                             {"importance", c.importance},
                             {"enableLights", c.enableLights},
                             {"enableVibration", c.enableVibration},
                             {"canBypassDnd", c.canBypassDnd},
                             {"canShowBadge", c.canShowBadge}});
  j["pending"] = nlohmann::json::array();
  for (auto& [id, n] : S().pending) {
    // Stored as whole milliseconds since the epoch; anything finer is cut off, so a reloaded time
    // can differ slightly from the one scheduled.
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(n.fireTime.time_since_epoch());
    j["pending"].push_back({{"id", n.id},
                            {"channelId", n.channelId},
                            {"title", n.title},
                            {"text", n.text},
                            {"fireTimeMs", ms.count()}});
  }
  if (!Files::WriteAllBytes(Path(), j.dump(1)))
    Log::Warning("Notifications: could not write " + Path());
}

// Brings the frame step in line with the pending list, so it has to follow whatever changes that
// list. It registers at most one step, and removes it when the list is empty.
void WatchIfPending() {
  NotificationState& s = S();
  if (!s.pending.empty() && !s.pumpId) s.pumpId = FramePump::Add(&LocalNotifications::Pump);
  if (s.pending.empty() && s.pumpId) {
    FramePump::Remove(s.pumpId);
    s.pumpId = 0;
  }
  // Needed even when the step was already registered: the current scene may have changed since,
  // and Ensure moves the task there.
  if (s.pumpId) FramePump::Ensure();
}

void Load() {
  NotificationState& s = S();
  if (s.loaded) return;
  // Set before reading, so a missing or damaged file also counts as loaded and is not tried again
  // on each call.
  s.loaded = true;
  auto text = Files::ReadAllBytes(Path());
  if (!text) return;
  try {
    auto j = nlohmann::json::parse(*text);
    // Both lists and each entry's id are required, and a missing one throws to the handler below.
    // The other keys fall back to defaults.
    for (auto& c : j.at("channels")) {
      NotificationChannel ch;
      ch.id = c.at("id").get<std::string>();
      ch.name = c.value("name", "");
      ch.description = c.value("description", "");
      ch.importance = c.value("importance", 3);
      ch.enableLights = c.value("enableLights", false);
      ch.enableVibration = c.value("enableVibration", false);
      ch.canBypassDnd = c.value("canBypassDnd", false);
      ch.canShowBadge = c.value("canShowBadge", false);
      s.channels[ch.id] = ch;
    }
    for (auto& p : j.at("pending")) {
      LocalNotifications::Notification n;
      n.id = p.at("id").get<int>();
      n.channelId = p.value("channelId", "");
      n.title = p.value("title", "");
      n.text = p.value("text", "");
      // A missing time reads as 0, the epoch, so such a notification is due at the next Pump.
      n.fireTime = Clock::time_point(std::chrono::milliseconds(p.value("fireTimeMs", 0LL)));
      s.pending[n.id] = n;
    }
  } catch (const std::exception& e) {
    // A damaged state file loses the pending notifications, nothing else.
    Log::Warning("Notifications: ignoring " + Path() + ": " + e.what());
    s.channels.clear();
    s.pending.clear();
  }
  // Notifications left by an earlier run start being watched here.
  WatchIfPending();
}

}  // namespace

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
  Load();
  S().channels[channel.id] = channel;
  Log::Info("Notifications: channel \"" + channel.id + "\" (" + channel.name + ") registered");
  Save();
}

int LocalNotifications::Schedule(Notification n) {
  Load();
  NotificationState& s = S();
  if (!s.channels.count(n.channelId)) {
    Log::Warning("Notifications: no channel \"" + n.channelId + "\"");
    return -1;
  }
  // Takes the lowest free id: with 1 and 2 pending it gives 3. Ids of posted or cancelled
  // notifications become free again, so an id is unique only among those pending.
  if (n.id == 0) {
    n.id = 1;
    while (s.pending.count(n.id)) ++n.id;
  }
  s.pending[n.id] = n;  // the same id replaces an earlier one
  Save();
  WatchIfPending();
  return n.id;
}

void LocalNotifications::Cancel(int id) {
  Load();
  // The file is rewritten only if something was withdrawn; an unknown id costs no write.
  if (S().pending.erase(id)) Save();
  WatchIfPending();
}

std::vector<NotificationChannel> LocalNotifications::Channels() {
  Load();
  std::vector<NotificationChannel> out;
  for (auto& [id, c] : S().channels) out.push_back(c);
  return out;
}

std::vector<LocalNotifications::Notification> LocalNotifications::Pending() {
  Load();
  std::vector<Notification> out;
  for (auto& [id, n] : S().pending) out.push_back(n);
  return out;
}

void LocalNotifications::Pump() {
  Load();
  auto now = Clock::now();
  // The due ones are copied out first, because erasing from the map while looping over it would
  // invalidate the loop's iterator. They are posted in order of id, not of time.
  std::vector<Notification> due;
  for (auto& [id, n] : S().pending)
    if (n.fireTime <= now) due.push_back(n);
  // Leaves before Save, so waiting notifications do not cause a file write every frame.
  if (due.empty()) return;
  for (auto& n : due) {
    Log::Info("Notification [" + n.channelId + "] " + n.title + ": " + n.text);
    S().pending.erase(n.id);
  }
  // Saved after the erasing, so a posted notification does not come back in the next run.
  Save();
  WatchIfPending();
}

// Drops only the copy in memory; the old file stays as last saved. The next call that loads reads
// the new path.
void LocalNotifications::SetStatePath(std::string path) {
  S().path = std::move(path);
  S().loaded = false;
  S().channels.clear();
  S().pending.clear();
}

void LocalNotifications::Reset() {
  NotificationState& s = S();
  // The step must be removed while its id is still known; once pumpId is 0 nothing could take it
  // out.
  if (s.pumpId) FramePump::Remove(s.pumpId);
  s.pumpId = 0;
  s.loaded = false;
  s.path.clear();
  s.channels.clear();
  s.pending.clear();
}

}  // namespace engine
