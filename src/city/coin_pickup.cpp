/*
 * Gives a dropped pickup a random tilt and a limited life, then turns a close touch by the hero
 * into a flight that ends in a payout. The trigger only starts the two tweens; the money, the
 * tally and the removal wait in Pay, which the move's completion calls.
 */
#include "city/coin_pickup.h"

#include "core/feature_tally.h"
#include "core/game_manager.h"
#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene_object.h"
#include "platform/tween/tweens.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(CoinPickup);

void CoinPickup::Awake() {
  Random& r = world().random();
  object().SetEulerAngles({r.Range(0.0f, 160.0f), r.Range(0.0f, 160.0f), r.Range(0.0f, 160.0f)});
  world().Destroy(&object(), kLifetime);
}

void CoinPickup::OnTriggerEnter(Collider& other) {
  SceneObject& hero = other.object();
  if (!hero.CompareTag("Player")) return;
  log::Info(hero.name());
  // Already on its way: a second touch must not pay twice.
  if (flying_ || glm::distance(hero.position(), object().position()) >= pickDis) return;
  flying_ = true;
  Tweens& tweens = world().Service<Tweens>();
  // The target is where the hero stood at the touch, so the flight does not follow him. The
  // callback holds a handle because the lifetime set in Awake keeps running: touched at 9.8 s, the
  // pickup is removed at 10 s, before the 0.4 s flight ends, and then nothing is paid.
  tweens.Move(object(), hero.position(), 0.4f).OnComplete([h = handle<CoinPickup>()] {
    if (CoinPickup* self = h.get()) self->Pay();
  });
  tweens.Scale(object(), 0.0f, 0.3f);
}

void CoinPickup::Pay() {
  if (auto* body = object().GetBehaviour<Rigidbody>()) body->SetConstraints(RigidbodyConstraints::FreezeAll);
  if (auto* collider = object().GetBehaviour<Collider>()) collider->SetEnabled(false);
  GameManager::Instance()->GetCoin(world().random().RoundedRange(coinMoney.x, coinMoney.y));
  FeatureTally::Note(world(), "coinPickedUp");
  world().Destroy(&object());
}

}  // namespace hc
