#include "ui/kill_tally.h"

#include <algorithm>

#include "enemies/damageable.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc {

namespace {
int HitPoints(SceneObject& o) {
  Damageable* body = o.GetBehaviourInChildren<Damageable>();
  return body ? body->GetHP() : 0;
}
}  // namespace

std::string KillTally::KindOf(const SceneObject& o) {
  std::string n = o.name();
  for (const char* cut : {"(Clone)", " ("}) {
    if (size_t at = n.find(cut); at != std::string::npos && at > 0) n.resize(at);
  }
  while (!n.empty() && n.back() == ' ') n.pop_back();
  // A mission's own enemy ("MissionMech") is the same kind as the free-roam one: count it under that kind.
  constexpr std::string_view kMission = "Mission";
  if (n.size() > kMission.size() && n.starts_with(kMission)) n.erase(0, kMission.size());
  return n.empty() ? "unnamed" : n;
}

void KillTally::EndFrame() {
  for (const Seen& s : alive_) {
    SceneObject* o = s.enemy.get();
    // Gone or switched off (a passer-by streamed out reads no hit points): it left alive.
    if (!o || !o->activeInHierarchy() || HitPoints(*o) > 0) continue;
    ++byKind_[s.kind];
    ++kills_;
  }
  // The living, looked for each frame (the tag's list is kept, so this is cheap); the known keep their kind.
  scratch_.clear();
  for (SceneObject* o : world_.FindAllWithTag("Enemy")) {
    if (o->pendingDestroy() || !o->activeInHierarchy() || !o->GetBehaviourInChildren<Damageable>() || HitPoints(*o) <= 0)
      continue;
    auto known = std::find_if(alive_.begin(), alive_.end(), [&](const Seen& s) { return s.enemy.get() == o; });
    scratch_.push_back({o->handle(), known != alive_.end() ? std::move(known->kind) : KindOf(*o)});
  }
  std::swap(alive_, scratch_);
}

}  // namespace hc
