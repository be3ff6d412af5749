#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace engine {

// A channel local notifications are posted on (one per kind of notification).
struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 3;  // default importance
  bool enableLights = false;
  bool enableVibration = false;
  bool canBypassDnd = false;
  bool canShowBadge = false;
};

// Local notifications scheduled by the app itself. On the desktop a notification that comes
// due is written to the log; channels and pending notifications are kept in the
// persistent-data folder ("notifications.json"), so a cancel at start withdraws one scheduled
// by an earlier run, as on a phone.
class LocalNotifications {
 public:
  struct Notification {
    int id = 0;  // 0: one is assigned
    std::string channelId;
    std::string title;
    std::string text;
    std::chrono::system_clock::time_point fireTime;
  };

  static void RegisterChannel(const NotificationChannel& channel);
  // The notification's id; -1 when its channel is not registered.
  static int Schedule(Notification notification);
  static void Cancel(int id);

  static std::vector<NotificationChannel> Channels();
  static std::vector<Notification> Pending();

  // Posts the notifications that have come due; the frame loop calls it each frame.
  static void Pump();

  // Where the state is kept; <persistent-data folder>/notifications.json unless set.
  static void SetStatePath(std::string path);
  static void Reset();  // forgets the in-memory state and the path (tests)
};

}  // namespace engine
