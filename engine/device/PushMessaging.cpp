/*
 * Hands the registration token and incoming messages from a push source to the listeners, driven
 * by the frame pump. Adding a listener hooks Pump into the frame loop and removing the last one
 * unhooks it. Everything lives in one shared state without a lock, so all calls belong on one
 * thread.
 */
#include "engine/device/PushMessaging.h"

#include <map>

#include "engine/device/DesktopPushSource.h"
#include "engine/device/FramePump.h"

namespace engine {

namespace {
struct PushState {
  std::map<int, PushMessaging::TokenListener> tokenListeners;
  std::map<int, PushMessaging::MessageListener> messageListeners;
  // False means the listener is still owed the current token.
  std::map<int, bool> tokenDelivered;  // per token listener
  std::string deliveredToken;
  std::unique_ptr<PushSource> source;
  // Both kinds of listener draw from this one counter, so RemoveListener can erase an id from
  // every map without knowing its kind.
  int nextId = 1;
  int pumpId = 0;
};
PushState& S() {
  // Never deleted, so the state stays usable while other static objects are destroyed at exit.
  static auto* s = new PushState;
  return *s;
}

void Watch() {
  PushState& s = S();
  if (!s.pumpId) s.pumpId = FramePump::Add(&PushMessaging::Pump);
  FramePump::Ensure();
}
}  // namespace

int PushMessaging::AddTokenListener(TokenListener listener) {
  int id = S().nextId++;
  S().tokenListeners[id] = std::move(listener);
  S().tokenDelivered[id] = false;
  Watch();
  return id;
}

int PushMessaging::AddMessageListener(MessageListener listener) {
  int id = S().nextId++;
  S().messageListeners[id] = std::move(listener);
  Watch();
  return id;
}

void PushMessaging::RemoveListener(int id) {
  PushState& s = S();
  s.tokenListeners.erase(id);
  s.tokenDelivered.erase(id);
  s.messageListeners.erase(id);
  if (s.tokenListeners.empty() && s.messageListeners.empty() && s.pumpId) {
    FramePump::Remove(s.pumpId);
    s.pumpId = 0;
  }
}

void PushMessaging::SetSource(std::unique_ptr<PushSource> source) {
  S().source = std::move(source);
  // Forgetting the token and clearing the marks makes the new source's token go out even if its
  // text is the same as before.
  S().deliveredToken.clear();
  for (auto& [id, done] : S().tokenDelivered) done = false;
}

PushSource& PushMessaging::source() {
  if (!S().source) S().source = std::make_unique<DesktopPushSource>();
  return *S().source;
}

void PushMessaging::Pump() {
  PushState& s = S();
  if (s.tokenListeners.empty() && s.messageListeners.empty()) return;
  std::string token = source().Token();
  if (!token.empty()) {
    if (token != s.deliveredToken) {
      s.deliveredToken = token;
      for (auto& [id, done] : s.tokenDelivered) done = false;
    }
    auto listeners = s.tokenListeners;  // a listener may remove itself
    for (auto& [id, listener] : listeners) {
      // The loop runs over a copy, so the live map decides: a listener removed by an earlier
      // callback has no entry here and is skipped. The mark is set before the call because the
      // callback may erase the entry.
      auto it = s.tokenDelivered.find(id);
      if (it == s.tokenDelivered.end() || it->second) continue;
      it->second = true;
      listener(token);
    }
  }
  // Leaving before Poll keeps messages in the source until someone listens for them.
  if (s.messageListeners.empty()) return;
  for (const PushMessage& m : source().Poll()) {
    // Copied again for each message, so a listener added during one message hears the next one of
    // the same batch.
    auto listeners = s.messageListeners;
    for (auto& [id, listener] : listeners)
      if (s.messageListeners.count(id)) listener(m);
  }
}

// nextId is kept, so an id handed out before the reset cannot match a later listener.
void PushMessaging::Reset() {
  PushState& s = S();
  if (s.pumpId) FramePump::Remove(s.pumpId);
  s.pumpId = 0;
  s.tokenListeners.clear();
  s.messageListeners.clear();
  s.tokenDelivered.clear();
  s.deliveredToken.clear();
  s.source.reset();
}

}  // namespace engine
