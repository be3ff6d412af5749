/*
 * Gathers log lines in memory under a mutex and lets one background thread write them to a stream
 * or a rotated file. Write appends to the pending text; Run swaps that text out, releases the lock
 * and passes it to WriteOut. Flush and the destructor wake the same thread and wait for it, so
 * output keeps a single path to the file.
 */
#include "server/RequestLog.h"

#include <pthread.h>
#include <sys/stat.h>

#include <csignal>

#include <chrono>
#include <cstdio>

namespace scooter::server {

namespace {
constexpr auto kFlushEvery = std::chrono::milliseconds(200);
constexpr size_t kWriteAt = size_t{64} << 10;  // write early once this much has gathered
}  // namespace

RequestLog::RequestLog(std::FILE* out) : RequestLog(out, "", Limits{}) {}

// The file is opened for appending, so its present size is where the count towards rotation has to
// start. The thread starts last, once the members it uses are set; with a null stream there is no
// thread at all.
RequestLog::RequestLog(std::FILE* out, std::string path, Limits limits)
    : out_(out), path_(std::move(path)), limits_(limits) {
  if (!path_.empty()) {
    struct stat st {};
    if (::stat(path_.c_str(), &st) == 0) fileBytes_ = static_cast<size_t>(st.st_size);
  }
  if (out_) writer_ = std::thread([this] { Run(); });
}

std::unique_ptr<RequestLog> RequestLog::Open(const std::string& path, Limits limits,
                                             std::string* error) {
  std::FILE* f = std::fopen(path.c_str(), "a");
  if (!f) {
    if (error) *error = "cannot write the log " + path;
    return nullptr;
  }
  return std::unique_ptr<RequestLog>(new RequestLog(f, path, limits));
}

RequestLog::~RequestLog() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (writer_.joinable()) writer_.join();
  if (!path_.empty() && out_) std::fclose(out_);
}

void RequestLog::SetSink(Sink sink) {
  std::lock_guard<std::mutex> lock(mutex_);
  sink_ = std::move(sink);
}

// The sink runs with the mutex held, so it must not call back into this log. It also sees lines
// that are then dropped or have no stream to go to.
void RequestLog::Write(const std::string& line) {
  bool early = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (sink_) sink_(line);
    if (!out_) return;
    if (pending_.size() + line.size() + 1 > limits_.maxPendingBytes) {
      ++dropped_;
      return;
    }
    pending_ += line;
    pending_ += '\n';
    early = pending_.size() >= kWriteAt;
  }
  if (early) wake_.notify_one();
}

// The ticket ties the wait to a batch taken after this call. If requested_ goes from 4 to 5 while
// a batch is being written, that batch sets done_ to 4 and the wait goes on until the next one
// sets it to 5.
void RequestLog::Flush() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!out_) return;
  unsigned long long ticket = ++requested_;
  wake_.notify_one();
  flushed_.wait(lock, [&] { return done_ >= ticket || stop_; });
}

void RequestLog::Run() {
  // Signals are the program's to wait for, never this thread's to take.
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait_for(lock, kFlushEvery,
                   [&] { return stop_ || requested_ > done_ || pending_.size() >= kWriteAt; });
    std::string text;
    text.swap(pending_);
    if (dropped_ > 0) {
      text += "(" + std::to_string(dropped_) + " request log lines dropped: the log fell behind)\n";
      dropped_ = 0;
    }
    // Read under the same lock as the swap, so a ticket covers exactly the lines already taken.
    const unsigned long long ticket = requested_;
    const bool last = stop_;
    lock.unlock();
    if (!text.empty()) WriteOut(text);
    lock.lock();
    done_ = ticket;
    flushed_.notify_all();
    // Lines that came in during the last write get another round before the thread ends.
    if (last && pending_.empty()) return;
  }
}

void RequestLog::WriteOut(const std::string& text) {
  // Rotation happens between batches, so no line is split across two files. An empty file is not
  // rotated: a batch larger than the limit is written to it whole.
  if (!path_.empty() && fileBytes_ > 0 && fileBytes_ + text.size() > limits_.maxFileBytes) {
    // Rotate: the full file becomes FILE.1, a new one begins.
    std::fclose(out_);
    std::rename(path_.c_str(), (path_ + ".1").c_str());
    out_ = std::fopen(path_.c_str(), "a");
    fileBytes_ = 0;
    // Output is discarded when the new file cannot be opened. The bytes are still counted, so the
    // next rotation tries the path again.
    if (!out_) out_ = std::fopen("/dev/null", "a");
  }
  std::fwrite(text.data(), 1, text.size(), out_);
  std::fflush(out_);
  fileBytes_ += text.size();
}

}  // namespace scooter::server
