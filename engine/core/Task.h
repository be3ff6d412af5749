#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

class Component;
class Scene;
struct TaskRecord;

// A resumable task: a C++20 coroutine advanced by the scene's frame loop, one step per frame.
//
//   engine::Task Blink() {
//     co_await engine::Seconds{0.5f};
//     co_await engine::NextFrame{};
//   }
//
// A Task is started on a component (Component::StartTask) and belongs to it, or awaited from
// inside another task (co_await SubTask()), which runs it as part of the awaiting task.
class [[nodiscard]] Task {
 public:
  struct promise_type {
    TaskRecord* record = nullptr;          // the started task this coroutine runs in
    std::coroutine_handle<> continuation;  // the awaiting coroutine of a nested task
    bool finished = false;

    Task get_return_object() {
      return Task(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Task() = default;
  explicit Task(std::coroutine_handle<promise_type> h) : handle_(h) {}
  Task(Task&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Task& operator=(Task&& o) noexcept;
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task();

  // Awaiting a Task runs it inside the awaiting task and resumes when it has finished.
  struct NestedAwaiter {
    std::coroutine_handle<promise_type> child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent);
    void await_resume() const noexcept {}
  };
  NestedAwaiter operator co_await() const& noexcept { return {handle_}; }
  NestedAwaiter operator co_await() const&& noexcept { return {handle_}; }

  std::coroutine_handle<promise_type> Release() {
    auto h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  std::coroutine_handle<promise_type> handle_;
};

// A started task: awaitable from other tasks, can be stopped, tells whether it is running.
// Holding a handle keeps nothing alive; a handle of a finished or stopped task reads done.
class TaskHandle {
 public:
  TaskHandle() = default;
  explicit TaskHandle(std::shared_ptr<TaskRecord> r) : record_(std::move(r)) {}

  bool Running() const;  // started, not yet finished or stopped
  bool Done() const { return !Running(); }
  bool Stopped() const;  // ended by StopTask / StopAllTasks / its owner going away
  void Stop() const;

  struct Awaiter {
    std::shared_ptr<TaskRecord> target;
    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() const noexcept { return {record_}; }

  const std::shared_ptr<TaskRecord>& Record() const { return record_; }

 private:
  std::shared_ptr<TaskRecord> record_;
};

// Resume in the next frame's task pass.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h);
  void await_resume() const noexcept {}
};

// Resume in the first frame whose scaled time is at least `seconds` after now.
struct Seconds {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h);
  void await_resume() const noexcept {}
};

// Resume after this frame has been rendered.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h);
  void await_resume() const noexcept {}
};

// Resume in the first task pass where the predicate is true (at once when it already is).
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return !predicate || predicate(); }
  void await_suspend(std::coroutine_handle<> h);
  void await_resume() const noexcept {}
};

}  // namespace engine
