#pragma once
// Plays a timeline: its events fire on the frame the director's time reaches them. Each track drives the
// object bound to its name in `bindings`, or the director's own object. Advanced after the frame's updates
// by the DirectorSystem, with game time unless `unscaledTime` is set.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/cinematics/timeline.h"
#include "platform/handle.h"
#include "platform/world_system.h"

namespace hc {

enum class DirectorWrapMode { Hold, Loop, None };
inline std::span<const EnumName<DirectorWrapMode>> EnumNames(DirectorWrapMode) {
  static const EnumName<DirectorWrapMode> names[] = {
      {"Hold", DirectorWrapMode::Hold}, {"Loop", DirectorWrapMode::Loop}, {"None", DirectorWrapMode::None}};
  return names;
}

enum class PlayState { Stopped, Playing, Paused };

class PlayableDirector : public Behaviour {
 public:
  TimelineRef timeline;
  bool playOnAwake = true;
  DirectorWrapMode wrapMode = DirectorWrapMode::None;  // None: stop at the end; Hold: stay on the last frame
  bool unscaledTime = false;
  std::map<std::string, ObjectRef> bindings;  // track name -> object
  HC_FIELDS(PlayableDirector, timeline, playOnAwake, wrapMode, unscaledTime, bindings)
  HC_OPERATIONS(Play, Stop, Pause)

  // From the start when stopped, from where it was when paused.
  void Play();
  void PlayTimeline(const TimelineRef& t);  // switches timeline (stopping the old one) and plays
  // Back to time 0; `stopped` is called if it was playing or paused.
  void Stop();
  void Pause();
  double time() const { return time_; }
  // Jumps without firing the events passed over; an event exactly at `t` is still due.
  void SetTime(double t);
  double duration() const { return timeline ? timeline->duration : 0; }
  PlayState state() const { return state_; }

  std::function<void(PlayableDirector&)> played;
  std::function<void(PlayableDirector&)> stopped;

  void Advance(float dt);
  void OnEnable() override;
  void OnDisable() override;

 private:
  SceneObject* Target(const std::string& track) const;
  double time_ = 0;
  bool fresh_ = true;  // nothing played since time_ was set: an event at time_ is due
  PlayState state_ = PlayState::Stopped;
};

class DirectorSystem : public WorldSystem {
 public:
  explicit DirectorSystem(World& world) : world_(world) {}
  void Register(PlayableDirector* d);
  void AfterUpdate() override;
  int Order() const override { return 10; }  // after the animators

 private:
  World& world_;
  std::vector<Handle<PlayableDirector>> directors_;
};

}  // namespace hc
