#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/events/EventList.h"

namespace engine {
struct PushMessage;
}

namespace scooter {

// Push messages and the app's own reminders: a message whose "link" names a promotion opens
// it; the reminder channel is registered at start and a pending inactivity reminder withdrawn,
// and a new one is set for three days after the shopper leaves.
class PushNotificationsController : public engine::Component {
  ENGINE_COMPONENT(PushNotificationsController)
 public:
  static constexpr const char* REMINDERS_CH_ID = "reminders_id";
  static constexpr int INACTIVITY_DAYS_REMINDER = 3;
  static constexpr int ANDROID_REMINDER_ID = 3867;
  static constexpr const char* IOS_REMINDER_ID = "ReminderNotificationID";

  engine::EventListOf<std::string> onPromoReceived;  // the promotion's link
  bool inactivityReminderEnabled = false;
  std::string inactivityReminderTitle;
  std::string inactivityReminderText;
  bool iosRequestGranted = false;  // not used on this platform
  std::string iosToken;            // not used on this platform

  void OnMessageReceived(const engine::PushMessage& message);
  // Sets the inactivity reminder (when enabled) for three days from now.
  void ScheduleInactivityReminder();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  int tokenListener_ = 0;
  int messageListener_ = 0;
};

}  // namespace scooter
