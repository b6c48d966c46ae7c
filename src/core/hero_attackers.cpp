#include "core/hero_attackers.h"

#include <algorithm>

#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc {

namespace {
// Marks last a few seconds; an attacker silent longer is forgotten, so the list stays as short as the
// fight round the hero.
constexpr float kRemembered = 10;
}  // namespace

void HeroAttackers::Note(World& world, const SceneObject& attacker) {
  HeroAttackers& self = world.Service<HeroAttackers>();
  const float now = world.time().time;
  std::erase_if(self.hits_, [&](const Hit& h) {
    const SceneObject* o = h.who.get();
    return !o || o == &attacker || now - h.at > kRemembered;
  });
  self.hits_.push_back({attacker.handle(), now});
}

std::vector<SceneObject*> HeroAttackers::Within(float seconds) const {
  std::vector<SceneObject*> out;
  const float now = world_.time().time;
  for (auto it = hits_.rbegin(); it != hits_.rend(); ++it)
    if (SceneObject* o = it->who.get(); o && now - it->at <= seconds) out.push_back(o);
  return out;
}

bool HeroAttackers::HitWithin(const SceneObject& attacker, float seconds) const {
  const float now = world_.time().time;
  return std::any_of(hits_.begin(), hits_.end(),
                     [&](const Hit& h) { return h.who.get() == &attacker && now - h.at <= seconds; });
}

}  // namespace hc
