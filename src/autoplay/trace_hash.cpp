#include "autoplay/trace_hash.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <string_view>

#include "core/manager_vars.h"
#include "platform/scene_object.h"

namespace hc::autoplay {

namespace {

// FNV-1a's multiply taken a word at a time, with the high half folded back so every bit of a word reaches
// every bit of the hash: a whole city is hashed each second, and byte steps made that a frame's cost.
// Stable across builds and platforms of one byte order.
struct Fnv {
  uint64_t h = 1469598103934665603ull;
  void Word(uint64_t w) {
    h = (h ^ w) * 1099511628211ull;
    h ^= h >> 32;
  }
  void Text(std::string_view s) {
    size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
      uint64_t w;
      std::memcpy(&w, s.data() + i, 8);
      Word(w);
    }
    uint64_t tail = 0;
    if (i < s.size()) std::memcpy(&tail, s.data() + i, s.size() - i);
    Word(tail);
    Int(static_cast<int64_t>(s.size()));
  }
  void Int(int64_t v) { Word(static_cast<uint64_t>(v)); }
  // Places are hashed at a millimetre, so a float's last bit of noise between equal runs cannot show; equal
  // runs give equal bits anyway, this only keeps -0 and 0 together.
  void Place(float v) { Int(std::isfinite(v) ? std::llround(static_cast<double>(v) * 1000) : INT64_MIN); }
};

void Tree(Fnv& f, const SceneObject& o) {
  if (o.pendingDestroy()) return;
  f.Text(o.name());
  f.Int(o.activeSelf() ? 1 : 0);
  if (o.activeInHierarchy()) {
    const Vec3 p = o.localPosition();
    f.Place(p.x);
    f.Place(p.y);
    f.Place(p.z);
  }
  f.Int(static_cast<int64_t>(o.childCount()));
  for (const SceneObject* c : o.children()) Tree(f, *c);
}

}  // namespace

uint64_t TraceHash::StateOf(World& world) {
  Fnv f;
  f.Text(world.activeSceneName());
  f.Int(static_cast<int64_t>(world.objectCount()));
  for (const SceneObject* r : world.roots()) Tree(f, *r);
  const PlayerConfig& p = ManagerVars::GetManagerVars().playerConfig;
  for (int v : {p.coin, p.HP, p.PlayerLevel, p.PlayerExp, p.PlayerCrimeLv, p.PlayerCrimeValue}) f.Int(v);
  return f.h;
}

void TraceHash::Observe(World& world) {
  const auto second = static_cast<long long>(std::floor(world.time().time));
  if (second <= second_) return;
  second_ = second;
  Fnv f;
  f.h = hash_;
  const uint64_t state = StateOf(world);
  f.Int(static_cast<int64_t>(state));
  f.Int(second);
  hash_ = f.h;
  ++samples_;
}

}  // namespace hc::autoplay
