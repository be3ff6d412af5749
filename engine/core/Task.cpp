/*
 * Connects coroutines to the scheduler: an awaiter writes into the current task's record what it
 * waits for and which coroutine to resume, and the scheduler acts on that later. A nested Task
 * shares the record of the task awaiting it and returns control through its continuation. A
 * started task has no continuation, so reaching its end marks the record finished.
 */
#include "engine/core/Task.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/TaskScheduler.h"

namespace engine {

namespace {
TaskRecord& CurrentRecord() {
  TaskRecord* r = TaskScheduler::Current();
  if (!r) throw std::logic_error("a task awaited outside a started task");
  return *r;
}
}  // namespace

std::coroutine_handle<> Task::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  // The frame is not destroyed here: a parent's Task object or TaskScheduler::Finish does that.
  // The no-op handle returns control to the caller of resume().
  h.promise().finished = true;
  if (h.promise().continuation) return h.promise().continuation;
  if (h.promise().record) h.promise().record->finished = true;
  return std::noop_coroutine();
}

// The exception stops here, so a parent awaiting this coroutine goes on as after a normal end.
void Task::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("Task failed: ") + e.what());
  } catch (...) {
    Log::Error("Task failed");
  }
}

Task& Task::operator=(Task&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = nullptr;
  }
  return *this;
}

Task::~Task() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Task::NestedAwaiter::await_suspend(std::coroutine_handle<> parent) {
  child.promise().continuation = parent;
  // The child's own waits now land in the shared record, with the child as the coroutine to
  // resume.
  child.promise().record = TaskScheduler::Current();
  return child;
}

bool TaskHandle::Running() const { return record_ && !record_->finished && !record_->stopped; }

bool TaskHandle::Stopped() const { return record_ && record_->stopped; }

void TaskHandle::Stop() const {
  if (record_ && record_->scheduler) record_->scheduler->Stop(record_);
}

bool TaskHandle::Awaiter::await_ready() const noexcept {
  return !target || target->finished || target->stopped;
}

void TaskHandle::Awaiter::await_suspend(std::coroutine_handle<> h) {
  TaskRecord& r = CurrentRecord();
  r.current = h;
  r.wait = TaskRecord::Wait::Task;
  r.awaited = target;
  // The target resumes its waiters the moment it finishes.
  target->waiters.push_back(r.self);
}

void NextFrame::await_suspend(std::coroutine_handle<> h) {
  TaskRecord& r = CurrentRecord();
  r.current = h;
  r.wait = TaskRecord::Wait::Frame;
  r.resumeFrame = r.scheduler->frame() + 1;
}

void Seconds::await_suspend(std::coroutine_handle<> h) {
  TaskRecord& r = CurrentRecord();
  r.current = h;
  r.wait = TaskRecord::Wait::Time;
  // Keeps a wait of 0 seconds from ending in the frame that began it.
  r.suspendFrame = r.scheduler->frame();
  r.resumeTime = r.scheduler->time() + static_cast<double>(seconds);
}

void EndOfFrame::await_suspend(std::coroutine_handle<> h) {
  TaskRecord& r = CurrentRecord();
  r.current = h;
  r.wait = TaskRecord::Wait::EndOfFrame;
}

void WaitUntil::await_suspend(std::coroutine_handle<> h) {
  TaskRecord& r = CurrentRecord();
  r.current = h;
  r.wait = TaskRecord::Wait::Predicate;
  r.predicate = predicate;
}

}  // namespace engine
