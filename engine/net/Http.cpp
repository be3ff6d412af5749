/*
 * Drives HTTP transfers through one curl multi handle held in a process-wide Engine. AddTransfer
 * registers a transfer and makes sure a pump task runs on the current scene; Pump then moves the
 * data, takes finished transfers out and completes them. Without a current scene no task starts,
 * and progress depends on somebody calling Pump.
 */
#include "engine/net/Http.h"

#include <curl/curl.h>

#include <unordered_set>

#include "engine/core/Scene.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "engine/net/HttpTransfer.h"

namespace engine {

namespace {

struct Engine {
  CURLM* multi = nullptr;
  std::unordered_set<HttpTransfer*> active;
  int lastPumpFrame = -1;
  TaskHandle pumpTask;
  Http::Settings settings;

  Engine() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi = curl_multi_init();
  }
};

// Never destroyed: requests that outlive static destruction must still find it.
Engine& E() {
  static Engine* engine = new Engine;
  return *engine;
}

Task PumpLoop() {
  while (!E().active.empty()) {
    Http::PumpForFrame();
    co_await NextFrame{};
  }
}

// Keeps one ownerless task on the current scene pumping while transfers are active.
void EnsurePumping() {
  Engine& e = E();
  // The task ends by itself once nothing is active, so a later transfer starts a new one.
  if (e.pumpTask.Running()) return;
  Scene* scene = Scene::Current();
  if (!scene) return;
  e.pumpTask = scene->tasks().Start(PumpLoop(), nullptr);
}

}  // namespace

namespace http_detail {

void AddTransfer(HttpTransfer* t) {
  Engine& e = E();
  curl_multi_add_handle(e.multi, t->easy);
  e.active.insert(t);
  EnsurePumping();
}

void RemoveTransfer(HttpTransfer* t) {
  Engine& e = E();
  // Makes a second removal harmless: the handle is detached only while the transfer is still
  // registered.
  if (e.active.erase(t) == 0) return;
  curl_multi_remove_handle(e.multi, t->easy);
}

}  // namespace http_detail

const Http::Settings& Http::settings() { return E().settings; }

void Http::SetSettings(const Settings& settings) { E().settings = settings; }

void Http::Pump() {
  Engine& e = E();
  if (e.active.empty()) return;
  int running = 0;
  curl_multi_perform(e.multi, &running);
  int left = 0;
  while (CURLMsg* m = curl_multi_info_read(e.multi, &left)) {
    if (m->msg != CURLMSG_DONE) continue;
    // The message dies with remove_handle: copy what we need first.
    CURL* easy = m->easy_handle;
    CURLcode code = m->data.result;
    HttpTransfer* t = nullptr;
    // The private pointer leads from curl's handle back to the transfer.
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &t);
    if (!t || !e.active.count(t)) {
      curl_multi_remove_handle(e.multi, easy);
      continue;
    }
    // Taken out first, so the transfer no longer counts as active while Complete runs; nothing
    // touches it afterwards.
    http_detail::RemoveTransfer(t);
    t->Complete(code);
  }
}

void Http::PumpForFrame() {
  Engine& e = E();
  int frame = Time::frameCount();
  // The pump task and several awaiting requests may all call this in one frame; only the first
  // does the work.
  if (frame == e.lastPumpFrame) return;
  e.lastPumpFrame = frame;
  Pump();
}

std::size_t Http::ActiveCount() { return E().active.size(); }

void Http::WaitForActivity(int maxMilliseconds) {
  Engine& e = E();
  if (e.active.empty() || maxMilliseconds <= 0) return;
  curl_multi_poll(e.multi, nullptr, 0, maxMilliseconds, nullptr);
}

}  // namespace engine
