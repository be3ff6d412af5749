#pragma once

namespace engine {

// The frame clock, written by the scene's frame loop.
class Time {
 public:
  static float deltaTime() { return deltaTime_; }            // this frame's scaled time
  static float time() { return time_; }                      // scaled time since start
  static float realtimeSinceStartup() { return realtime_; }  // unscaled time since start
  static int frameCount() { return frameCount_; }
  static float timeScale() { return timeScale_; }
  static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

 private:
  friend class Scene;
  static void Reset();
  static void Advance(float realDt);

  static inline float deltaTime_ = 0.0f;
  static inline float time_ = 0.0f;
  static inline float realtime_ = 0.0f;
  static inline int frameCount_ = 0;
  static inline float timeScale_ = 1.0f;
};

}  // namespace engine
