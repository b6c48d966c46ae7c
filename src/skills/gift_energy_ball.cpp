// Energy ball: a ball grows in the hero's raised hand and is thrown at the crosshair's target, or 4 units
// ahead without one; the ball's mover and the effects it leaves on impact deal the damage.
#include "core/audio_manager.h"
#include "core/feature_tally.h"
#include "core/game_manager.h"
#include "core/pos_look_at.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene_object.h"
#include "platform/tween/tweens.h"
#include "platform/world.h"
#include "skills/skill_controller.h"
#include "skills/thrown_energy_ball.h"

namespace hc {

namespace {
constexpr float kThrowForce = 1000;
constexpr float kBallLife = 10;
constexpr float kAheadWithoutTarget = 4;
}  // namespace

void SkillController::OnGiftAirburstBomb() {
  const GiftSkillInfo* entry = GiftEntry(GiftSkillType::EnergyOrb);
  if (!entry) return;
  SceneObject* held = yuanQidan.get();
  // A new ball is made only when none is held or the held one reports pendingDestroy. Otherwise
  // the press goes straight to ThrowBall, with the existing ball and the aim point stored earlier.
  if (!held || held->pendingDestroy()) {
    GameManager* gm = GameManager::Instance();
    SceneObject& hero = Hero();
    // The overlay's enemy target when there is one, else the target the crosshair is locked on.
    SceneObject* aim = gm->outEnemy.get();
    if (!aim) aim = gm->outPos.get();
    if (aim) {
      yuanQiDanPos = aim->position();
      PosLookAt::RotationAt(hero, yuanQiDanPos);
    } else {
      yuanQiDanPos = hero.position() + hero.forward() * kAheadWithoutTarget;
    }
    StopGun();
    // Stays set until one second after ThrowBall or ThrowEnergyOrb has found the ball and begun
    // the throw.
    lockAttack = true;
    SceneObject* hand = entry->skillInitTrans.get();
    SceneObject* ball = world().Clone(*entry->skillObject, hand ? hand : &object());
    // Clears whatever offset and turn the template carries, so the ball sits exactly on the hand.
    ball->SetLocalPosition(Vec3(0));
    ball->SetLocalRotation(Quat(1, 0, 0, 0));
    yuanQidan = ball->handle();
    Own(*ball);
  }
  StartSequence(ThrowBall(0));
  FeatureTally::Note(world(), "skillCast:1");
}

Sequence SkillController::ThrowBall(float wait) {
  co_await WaitSeconds(wait);
  SceneObject* ball = yuanQidan.get();
  if (!ball) co_return;
  StartSequence(Delay(1, [this] { lockAttack = false; }));
  // ReleaseBall follows without a wait, so the ball goes on growing in flight for as long as the
  // tween lasts.
  world().Service<Tweens>().Scale(*ball, Vec3(nengliangdanIIscale), nengliangdanIIscaleTime);
  if (AudioManager* a = AudioManager::Instance()) a->AudioPlayerEffect(SoundType::EnergyOrb, 1);
  ReleaseBall(*ball);
}

// Throws the held ball at once. Unlike ThrowBall it also resets the gift skill and empties
// yuanQidan, so a repeated call finds no ball and returns, and the next press makes a new one.
void SkillController::ThrowEnergyOrb() {
  log::Info("END");
  SceneObject* ball = yuanQidan.get();
  if (!ball) return;
  StartSequence(Delay(1, [this] { lockAttack = false; }));
  world().Service<Tweens>().Scale(*ball, Vec3(nengliangdanIIscale), nengliangdanIIscaleTime);
  if (AudioManager* a = AudioManager::Instance()) a->AudioPlayerEffect(SoundType::EnergyOrb);
  SetGiftSkill(0);
  ReleaseBall(*ball);
  yuanQidan = {};
}

void SkillController::ReleaseBall(SceneObject& ball) {
  if (auto* mover = ball.GetBehaviour<ThrownEnergyBall>()) mover->SetEnabled(true);
  if (auto* sphere = ball.GetBehaviour<SphereCollider>()) sphere->SetEnabled(true);
  auto* body = ball.GetBehaviour<Rigidbody>();
  if (body) body->SetEnabled(true);
  // The order matters from here: the ball leaves the hand first so the hero's movement no longer
  // carries it, then turns to the aim point, because the force is applied along its own forward
  // axis.
  ball.SetParent(nullptr);
  ball.LookAt(yuanQiDanPos);
  if (body) body->AddForce(ball.forward() * kThrowForce);
  world().Destroy(&ball, kBallLife);
}

}  // namespace hc
