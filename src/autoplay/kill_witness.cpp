#include "autoplay/kill_witness.h"

#include "enemies/i_be_damage.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc::autoplay {

namespace {

// The newcomers are looked for this often (the search of the city is the costly part); the known living
// are looked at every frame.
constexpr double kScanSeconds = 0.25;

int HitPoints(SceneObject& o) {
  IBeDamage* body = o.GetBehaviourInChildren<IBeDamage>();
  return body ? body->GetHP() : 0;
}

}  // namespace

std::string KillWitness::KindOf(const SceneObject& o) {
  std::string n = o.name();
  for (const char* cut : {"(Clone)", " ("}) {
    if (size_t at = n.find(cut); at != std::string::npos && at > 0) n.resize(at);
  }
  while (!n.empty() && n.back() == ' ') n.pop_back();
  return n.empty() ? "unnamed" : n;
}

void KillWitness::EndFrame() {
  scratch_.clear();
  for (const Seen& s : alive_) {
    SceneObject* o = s.enemy.get();
    if (!o || !o->activeInHierarchy()) continue;  // gone or switched off: it left alive
    if (HitPoints(*o) <= 0) ++byKind_[s.kind];
    else if (!o->pendingDestroy()) scratch_.push_back(s);
  }
  if (world_.time().realtimeSinceStartup >= nextScan_) {
    nextScan_ = world_.time().realtimeSinceStartup + kScanSeconds;
    scratch_.clear();
    for (SceneObject* o : world_.FindAllWithTag("Enemy"))
      if (!o->pendingDestroy() && o->activeInHierarchy() && o->GetBehaviourInChildren<IBeDamage>() && HitPoints(*o) > 0)
        scratch_.push_back({o->handle(), KindOf(*o)});
  }
  std::swap(alive_, scratch_);
}

}  // namespace hc::autoplay
