/*
 * Counts real seconds since its own construction on a monotonic clock, so changes to the system
 * time cannot turn Tick backwards.
 */
#pragma once
#include <chrono>

#include "engine/core/Clock.h"

namespace engine {

class RealClock final : public Clock {
 public:
  RealClock() : start_(std::chrono::steady_clock::now()) {}
  double Tick() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

}  // namespace engine
