#pragma once
// Where a sound is heard from: its distance from the listener (the main camera) softens it, and its side
// pans it. Voices placed in the world keep their place; the pans follow the listener as it moves.
#include <cstdint>
#include <unordered_map>

#include "platform/math.h"

namespace hc {

struct Listener {
  Vec3 position{0, 0, 0};
  Vec3 right{1, 0, 0};  // the listener's right hand, in the world
  bool operator==(const Listener&) const = default;
};

struct StereoGains {
  float left = 1;
  float right = 1;
};

// Full loudness within kNearDistance, then falling as the distance grows (half at twice that), silent
// beyond kFarDistance. Near sounds stay centred; farther ones pan toward their side (equal power).
inline constexpr float kNearDistance = 12.0f;
inline constexpr float kFarDistance = 220.0f;
StereoGains SpatialGains(const Listener& listener, const Vec3& where);

// The placed voices of one mixer, by voice id: tells the mixer each voice's gains when it starts and
// again whenever the listener moves.
class VoicePlaces {
 public:
  // `apply(voice, gains)` sets a voice's gains in the mixer.
  template <typename Apply>
  void Place(uint64_t voice, const Vec3& where, Apply&& apply) {
    places_[voice] = where;
    apply(voice, SpatialGains(listener_, where));
  }
  template <typename Apply>
  void Move(uint64_t voice, const Vec3& where, Apply&& apply) {
    auto it = places_.find(voice);
    if (it == places_.end()) return;
    it->second = where;
    apply(voice, SpatialGains(listener_, where));
  }
  void Forget(uint64_t voice) { places_.erase(voice); }
  template <typename Apply, typename Alive>
  void Listen(const Listener& l, Apply&& apply, Alive&& alive) {
    if (l == listener_) return;
    listener_ = l;
    for (auto it = places_.begin(); it != places_.end();) {
      if (!alive(it->first)) {
        it = places_.erase(it);
        continue;
      }
      apply(it->first, SpatialGains(listener_, it->second));
      ++it;
    }
  }
  const Listener& listener() const { return listener_; }
  size_t size() const { return places_.size(); }

 private:
  Listener listener_;
  std::unordered_map<uint64_t, Vec3> places_;
};

}  // namespace hc
