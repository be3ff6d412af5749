#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Task.h"

namespace engine {

class Component;

// The state of one started task.
struct TaskRecord {
  enum class Wait { None, Frame, Time, EndOfFrame, Predicate, Task };

  std::coroutine_handle<Task::promise_type> root;
  std::coroutine_handle<> current;  // innermost suspended coroutine of the task
  Component* owner = nullptr;
  class TaskScheduler* scheduler = nullptr;
  std::weak_ptr<TaskRecord> self;
  bool isDelayedCall = false;

  Wait wait = Wait::None;
  int suspendFrame = 0;
  int resumeFrame = 0;
  double resumeTime = 0.0;
  std::function<bool()> predicate;
  std::shared_ptr<TaskRecord> awaited;
  std::vector<std::weak_ptr<TaskRecord>> waiters;

  bool running = false;   // inside a resume right now
  bool finished = false;  // ran to its end
  bool stopped = false;   // ended from outside
};

// Runs the started tasks of one scene: a pass after Update and one at the end of the frame.
class TaskScheduler {
 public:
  TaskScheduler() = default;
  ~TaskScheduler();
  TaskScheduler(const TaskScheduler&) = delete;
  TaskScheduler& operator=(const TaskScheduler&) = delete;

  // Runs `task` at once up to its first wait; it belongs to `owner` (may be null).
  TaskHandle Start(Task task, Component* owner, bool isDelayedCall = false);
  void Stop(const std::shared_ptr<TaskRecord>& record);
  // Stops the owner's tasks; delayed calls only when `includeDelayedCalls`.
  void StopOwned(Component* owner, bool tasks, bool delayedCalls);
  int CountOwned(Component* owner, bool delayedCalls) const;

  // Called at the start of each frame, before any component runs.
  void BeginFrame(int frame, double time) {
    frame_ = frame;
    time_ = time;
  }
  void RunUpdatePass();
  void RunEndOfFramePass();
  void StopAll();

  int frame() const { return frame_; }
  double time() const { return time_; }

  // The task whose coroutine is executing now; awaiters record their wait on it.
  static TaskRecord* Current() { return current_; }

 private:
  void Resume(const std::shared_ptr<TaskRecord>& r);
  void Finish(const std::shared_ptr<TaskRecord>& r);
  void DestroyFrame(TaskRecord& r);
  void Compact();

  std::vector<std::shared_ptr<TaskRecord>> records_;
  int frame_ = 0;
  double time_ = 0.0;
  static inline TaskRecord* current_ = nullptr;
};

}  // namespace engine
