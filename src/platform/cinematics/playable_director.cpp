/*
 * Plays timelines: each director keeps its own time and state, and DirectorSystem moves the active
 * ones forward after the frame's updates. Advance settles the new time first, gathers the events
 * the step passed over, and only then sends them, so a callback may stop, pause or remove the
 * director. Directors join the system when enabled or played and are dropped from it once
 * destroyed.
 */
#include "platform/cinematics/playable_director.h"

#include <algorithm>

#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(PlayableDirector);

namespace {
// Bounds the catch-up when a long frame meets a very short looping timeline.
constexpr int kMaxLoopsPerStep = 16;
}

void PlayableDirector::OnEnable() {
  world().Service<DirectorSystem>().Register(this);
  if (playOnAwake && timeline) Play();
}

void PlayableDirector::OnDisable() { Stop(); }

void PlayableDirector::Play() {
  if (!timeline) {
    log::Warning("PlayableDirector on \"{}\": no timeline to play", object().name());
    return;
  }
  // Resuming from a pause falls through with time_ and fresh_ unchanged, so events already fired
  // are not repeated.
  if (state_ == PlayState::Playing) return;
  if (state_ == PlayState::Stopped) {
    time_ = 0;
    fresh_ = true;
  }
  state_ = PlayState::Playing;
  world().Service<DirectorSystem>().Register(this);
  // Calls a copy, so the handler may replace or clear `played` while it runs.
  if (auto f = played) f(*this);
}

void PlayableDirector::PlayTimeline(const TimelineRef& t) {
  if (t.timeline != timeline.timeline) {
    Stop();
    timeline = t;
  }
  Play();
}

void PlayableDirector::Stop() {
  bool was = state_ != PlayState::Stopped;
  // State is reset before the callback, so a handler that calls Play again is not undone.
  state_ = PlayState::Stopped;
  time_ = 0;
  fresh_ = true;
  if (was)
    if (auto f = stopped) f(*this);
}

void PlayableDirector::Pause() {
  if (state_ == PlayState::Playing) state_ = PlayState::Paused;
}

void PlayableDirector::SetTime(double t) {
  time_ = std::clamp(t, 0.0, duration());
  fresh_ = true;
}

SceneObject* PlayableDirector::Target(const std::string& track) const {
  auto it = bindings.find(track);
  if (it == bindings.end()) return &object();
  return it->second.get();
}

void PlayableDirector::Advance(float dt) {
  // Written as a negation so that NaN is rejected along with zero and negative steps.
  if (state_ != PlayState::Playing || !timeline || !(dt > 0)) return;
  std::shared_ptr<const Timeline> tl = timeline.timeline;  // kept alive while its events run
  const double d = tl->duration;
  struct Due {
    double at;
    size_t order;
    const TimelineTrack* track;
    const TimelineEvent* event;
  };
  std::vector<Due> due;
  // The start is excluded unless `closed`: with steps 0.4 to 0.5 and 0.5 to 0.6, an event at 0.5
  // fires once, in the first.
  auto collect = [&](double from, double to, bool closed, double base) {
    for (const auto& tr : tl->tracks)
      for (const auto& e : tr.events)
        if ((closed ? e.time >= from : e.time > from) && e.time <= to) due.push_back({base + e.time, due.size(), &tr, &e});
  };
  double t0 = time_, t1 = time_ + dt;
  bool closed = fresh_;
  fresh_ = false;
  bool finished = false;
  if (t1 < d) {
    collect(t0, t1, closed, 0);
    time_ = t1;
  } else if (wrapMode == DirectorWrapMode::Loop) {
    double base = 0;
    // With duration 2, time 1.5 and a step of 3, t1 is 4.5: this collects 1.5 to 2, then 0 to 2,
    // and leaves t1 at 0.5 with base 4.
    for (int loops = 0; t1 >= d && loops < kMaxLoopsPerStep; ++loops) {
      collect(t0, d, closed, base);
      t1 -= d;
      base += d;
      t0 = 0;
      closed = true;  // the new loop's start is due again
    }
    // After the loop limit t1 can still exceed the duration; the surplus time is dropped.
    t1 = std::min(t1, d);
    collect(t0, t1, closed, base);
    time_ = t1;
  } else {
    collect(t0, d, closed, 0);
    time_ = d;
    finished = wrapMode == DirectorWrapMode::None;
  }
  // Merges the tracks by time; ties keep collection order, so a loop's end events precede the next
  // loop's start events.
  std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
  Handle<PlayableDirector> self = handle<PlayableDirector>();
  for (const Due& x : due) {
    if (!self || state_ != PlayState::Playing) return;  // an event stopped, paused or removed the director
    SceneObject* target = Target(x.track->name);
    if (!target) {
      log::Warning("PlayableDirector on \"{}\": track \"{}\" is bound to an object that is gone", object().name(),
                   x.track->name);
      continue;
    }
    if (x.event->activate) target->SetActive(*x.event->activate);
    else if (x.event->intArg) target->SendMessage(x.event->message, *x.event->intArg);
    else target->SendMessage(x.event->message);
  }
  if (finished && self && state_ == PlayState::Playing) Stop();
}

void DirectorSystem::Register(PlayableDirector* d) {
  Handle<PlayableDirector> h(d);
  // Both OnEnable and Play register, and a duplicate entry would advance the director twice a
  // frame.
  if (std::find(directors_.begin(), directors_.end(), h) == directors_.end()) directors_.push_back(h);
}

void DirectorSystem::AfterUpdate() {
  directors_.erase(std::remove_if(directors_.begin(), directors_.end(), [](auto& h) { return !h.get(); }),
                   directors_.end());
  const Time& t = world_.time();
  // Iterates a copy, because an event may enable another director and grow directors_.
  std::vector<Handle<PlayableDirector>> now = directors_;
  for (auto& h : now) {
    PlayableDirector* d = h.get();
    if (!d || !d->isActiveAndEnabled()) continue;
    d->Advance(d->unscaledTime ? t.unscaledDeltaTime : t.deltaTime);
  }
}

}  // namespace hc
