#pragma once
// Frame timing as the game reads it.
namespace hc {

// Frame times are floats summed into doubles, so "after 1 s" at 50 steps of 0.02 f lands a hair short of 1.
// Timed waits and delays treat anything this close as arrived.
inline constexpr double kTimeEpsilon = 1e-5;

struct Time {
  float deltaTime = 0;           // game seconds this frame (the fixed step inside fixed updates)
  // Inside fixed updates `time` is the fixed step's own time (fixedTime), outside it the frame's.
  float unscaledDeltaTime = 0;   // real seconds this frame
  double time = 0;               // game seconds since the world began (frozen at time scale 0)
  double unscaledTime = 0;       // real seconds, capped per frame like game time
  double realtimeSinceStartup = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  double fixedTime = 0;
  float maximumDeltaTime = 1.0f / 3.0f;  // a long stall is stepped as at most this much game time
  long long frameCount = 0;
  bool inFixedStep = false;
  // How far the frame stands between the last fixed step and the next, 0..1: the client draws bodies moved by
  // the fixed step at lerp(previous, current, fixedInterpolation).
  float fixedInterpolation = 0;
};

}  // namespace hc
