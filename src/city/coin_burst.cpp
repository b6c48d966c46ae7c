/*
 * Turns the first touch by an object tagged "Player" into one payout. paid_ is set before any
 * other step, so a further trigger event stops at the first test even if it arrives while the
 * collider is still on.
 */
#include "city/coin_burst.h"

#include "core/audio_manager.h"
#include "core/feature_tally.h"
#include "core/game_manager.h"
#include "platform/behaviour_registry.h"
#include "platform/physics/collider.h"
#include "platform/render/particle_system.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(CoinBurst);

void CoinBurst::OnTriggerEnter(Collider& other) {
  if (paid_ || !other.object().CompareTag("Player")) return;
  paid_ = true;
  FeatureTally::Note(world(), "coinPickedUp");
  if (auto* collider = object().GetBehaviour<Collider>()) collider->SetEnabled(false);
  GameManager::Instance()->GetCoin(world().random().RoundedRange(coinMoney.x, coinMoney.y));
  // The particle component goes at once, while the object it sat on is given a delay of 2.
  if (auto* particles = object().GetBehaviour<ParticleSystem>()) world().Destroy(particles);
  world().Destroy(&object(), 2);
  AudioManager::Instance()->AudioPlayerEffect(SoundType::CoinPickedUp);
}

}  // namespace hc
