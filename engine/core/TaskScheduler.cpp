/*
 * Resumes the innermost coroutine of each started task once its wait is over. BeginFrame sets
 * frame and time first; RunUpdatePass then serves frame, time and predicate waits, and
 * RunEndOfFramePass the end-of-frame ones. Waits on another task are ended by Finish or Stop
 * instead. The passes walk a copy of records_, because a step may start tasks and so change the
 * list.
 */
#include "engine/core/TaskScheduler.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

TaskScheduler::~TaskScheduler() { StopAll(); }

TaskHandle TaskScheduler::Start(Task task, Component* owner, bool isDelayedCall) {
  auto r = std::make_shared<TaskRecord>();
  r->root = task.Release();
  if (!r->root) {
    r->finished = true;
    return TaskHandle(r);
  }
  r->root.promise().record = r.get();
  r->current = r->root;
  r->owner = owner;
  r->scheduler = this;
  r->self = r;
  r->isDelayedCall = isDelayedCall;
  // Listed before its first step, so that StopOwned can find the task even from inside that step.
  records_.push_back(r);
  Resume(r);
  return TaskHandle(r);
}

void TaskScheduler::Resume(const std::shared_ptr<TaskRecord>& r) {
  if (r->finished || r->stopped || r->running) return;
  // Resume nests when a step starts or finishes another task, so the outer record is put back
  // afterwards.
  TaskRecord* outer = current_;
  current_ = r.get();
  // The old wait is cleared before resuming, since the step writes its next one into the same
  // fields.
  r->wait = TaskRecord::Wait::None;
  r->predicate = nullptr;
  r->awaited.reset();
  r->running = true;
  r->current.resume();
  r->running = false;
  current_ = outer;
  if (r->finished) {
    Finish(r);
  } else if (r->stopped) {
    // Stopped from inside its own step: the frame is released now that it has suspended.
    DestroyFrame(*r);
  }
}

void TaskScheduler::Finish(const std::shared_ptr<TaskRecord>& r) {
  DestroyFrame(*r);
  auto waiters = std::move(r->waiters);
  r->waiters.clear();
  // A task awaiting this one continues in the same frame.
  for (auto& w : waiters) {
    auto wr = w.lock();
    if (wr && wr->wait == TaskRecord::Wait::Task && wr->awaited == r) Resume(wr);
  }
}

void TaskScheduler::DestroyFrame(TaskRecord& r) {
  if (r.root) {
    // The handles are cleared before destroy(), so a second call does nothing. Nested coroutines
    // go too, as their Task objects live in the parent's frame.
    auto h = r.root;
    r.root = nullptr;
    r.current = nullptr;
    h.destroy();
  }
}

void TaskScheduler::Stop(const std::shared_ptr<TaskRecord>& r) {
  if (!r || r->finished || r->stopped) return;
  r->stopped = true;
  if (!r->running) DestroyFrame(*r);
  // Whoever awaited it goes on at the next pass.
  for (auto& w : r->waiters) {
    auto wr = w.lock();
    if (wr && wr->wait == TaskRecord::Wait::Task && wr->awaited == r) {
      wr->wait = TaskRecord::Wait::Frame;
      // This frame number is already reached, so the waiter is ready at its next check.
      wr->resumeFrame = frame_;
      wr->awaited.reset();
    }
  }
  r->waiters.clear();
}

void TaskScheduler::StopOwned(Component* owner, bool tasks, bool delayedCalls) {
  auto copy = records_;
  for (auto& r : copy) {
    if (r->owner != owner) continue;
    if ((r->isDelayedCall && delayedCalls) || (!r->isDelayedCall && tasks)) Stop(r);
  }
}

int TaskScheduler::CountOwned(Component* owner, bool delayedCalls) const {
  int n = 0;
  for (auto& r : records_)
    if (r->owner == owner && r->isDelayedCall == delayedCalls && !r->finished && !r->stopped) ++n;
  return n;
}

void TaskScheduler::RunUpdatePass() {
  auto copy = records_;
  for (auto& r : copy) {
    if (r->finished || r->stopped) continue;
    bool ready = false;
    switch (r->wait) {
      case TaskRecord::Wait::None:
        ready = true;
        break;
      case TaskRecord::Wait::Frame:
        ready = frame_ >= r->resumeFrame;
        break;
      case TaskRecord::Wait::Time:
        // The margin absorbs rounding in summed frame times: for a wait due at 0.6, a clock at
        // 0.599995 is enough.
        ready = frame_ > r->suspendFrame && time_ + 1e-5 >= r->resumeTime;
        break;
      case TaskRecord::Wait::Predicate:
        ready = !r->predicate || r->predicate();
        break;
      case TaskRecord::Wait::EndOfFrame:
      case TaskRecord::Wait::Task:
        break;
    }
    if (ready) Resume(r);
  }
  Compact();
}

void TaskScheduler::RunEndOfFramePass() {
  auto copy = records_;
  for (auto& r : copy)
    if (!r->finished && !r->stopped && r->wait == TaskRecord::Wait::EndOfFrame) Resume(r);
  Compact();
}

void TaskScheduler::StopAll() {
  auto copy = records_;
  for (auto& r : copy) Stop(r);
  records_.clear();
}

void TaskScheduler::Compact() {
  records_.erase(std::remove_if(records_.begin(), records_.end(),
                                [](const std::shared_ptr<TaskRecord>& r) {
                                  // A task stopped inside its own step stays listed until Resume
                                  // has released its frame.
                                  return r->finished || (r->stopped && !r->running);
                                }),
                 records_.end());
}

}  // namespace engine
