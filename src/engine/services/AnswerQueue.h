#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// The answers of a platform service, held until the start of a later frame.
// A service posts an answer from inside a call; the runner's Deliver() at the
// start of the next frame runs it on the main thread. Answers posted while
// delivering (a callback that makes a new call) wait for the next Deliver, so
// no answer ever arrives inside the call that asked for it.
//
// Main thread only: worker threads hand their results over by other means.
class AnswerQueue {
 public:
  void Post(std::function<void()> answer) { pending_.push_back(std::move(answer)); }

  // Runs every answer posted before this call, oldest first.
  void Deliver() {
    std::vector<std::function<void()>> due;
    due.swap(pending_);
    for (auto& answer : due) answer();
  }

  size_t Pending() const { return pending_.size(); }

 private:
  std::vector<std::function<void()>> pending_;
};

}  // namespace engine
