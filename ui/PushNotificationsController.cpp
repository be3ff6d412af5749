/*
 * Start subscribes to push messages and prepares the reminder channel, and OnDestroy drops both
 * subscriptions by the ids kept in between. The data of a message goes through the listener to
 * OnMessageReceived, which raises onPromoReceived for a matching link. The reminder takes a
 * separate path: a pause schedules it under a fixed id, and Start cancels that same id. It names
 * the channel registered in Start, so the two must keep using REMINDERS_CH_ID.
 */
#include "ui/PushNotificationsController.h"

#include <chrono>

#include "engine/device/LocalNotifications.h"
#include "engine/device/PushMessaging.h"
#include "engine/reflect/FieldVisitor.h"

namespace scooter {

void PushNotificationsController::Fields(engine::FieldVisitor& v) {
  v("onPromoReceived", onPromoReceived);
  v("inactivityReminderEnabled", inactivityReminderEnabled);
  v("inactivityReminderTitle", inactivityReminderTitle);
  v("inactivityReminderText", inactivityReminderText);
}

void PushNotificationsController::Start() {
  // The registration token has no use here: nothing sends to one device.
  tokenListener_ = engine::PushMessaging::AddTokenListener([](const std::string&) {});
  // The callback can be called long after Start, so it tests this pointer before use and ignores a
  // message when there is no component to receive it.
  engine::Ptr<PushNotificationsController> self(this);
  messageListener_ =
      engine::PushMessaging::AddMessageListener([self](const engine::PushMessage& m) {
        if (self) self->OnMessageReceived(m);
      });
  engine::NotificationChannel channel;
  channel.id = REMINDERS_CH_ID;
  channel.name = "Reminders";
  channel.description = "Application reminders";
  channel.importance = 3;
  engine::LocalNotifications::RegisterChannel(channel);
  // The shopper is back: the reminder set when they left is no longer due.
  engine::LocalNotifications::Cancel(ANDROID_REMINDER_ID);
}

void PushNotificationsController::OnDestroy() {
  engine::PushMessaging::RemoveListener(tokenListener_);
  engine::PushMessaging::RemoveListener(messageListener_);
}

void PushNotificationsController::OnMessageReceived(const engine::PushMessage& message) {
  // The search for "promo" is case-sensitive and matches anywhere in the value; listeners get the
  // whole link, not the part that matched.
  for (const auto& [key, value] : message.data)
    if (key == "link" && value.find("promo") != std::string::npos) onPromoReceived.Invoke(value);
}

void PushNotificationsController::OnApplicationPause(bool paused) {
  // Coming back (paused is false) leaves a pending reminder in place; the next pause replaces it
  // with a later one.
  if (paused) ScheduleInactivityReminder();
}

void PushNotificationsController::ScheduleInactivityReminder() {
  if (!inactivityReminderEnabled) return;
  engine::LocalNotifications::Notification n;  // replaces a pending one with its id
  n.id = ANDROID_REMINDER_ID;
  n.channelId = REMINDERS_CH_ID;
  n.title = inactivityReminderTitle;
  n.text = inactivityReminderText;
  // Counted from the moment of the call: leaving on Monday at 10:00 sets it 72 hours on, for
  // Thursday at 10:00.
  n.fireTime = std::chrono::system_clock::now() + std::chrono::days(INACTIVITY_DAYS_REMINDER);
  engine::LocalNotifications::Schedule(n);
}

}  // namespace scooter
