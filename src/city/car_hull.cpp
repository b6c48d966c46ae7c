/*
 * Carries a traffic car from its first hit to its removal. Damage() lowers HP, has ShowDamage()
 * switch on the effects for the share that is left, and at zero hands over to Wreck(), which stops
 * the driving, throws the body, pays the rewards and schedules the removal. HP is the state that
 * ties these together: OnEnable() fills it, and once it is spent both further hits and the delayed
 * registration are turned away.
 */
#include "city/car_hull.h"

#include "city/traffic_car.h"
#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "enemies/game_tags.h"
#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene_object.h"
#include "platform/tween/tweens.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(CarHull);

const OperationTable& CarHull::Operations() const {
  static const OperationTable table =
      MergeOperations(Behaviour::Operations(), {MakeOperation<CarHull, &CarHull::Damage>(kBeAttack)});
  return table;
}

Sequence CarHull::HideHP() { co_return; }

namespace {
// Positions of the effects under the "Expore" child; reordering those children means changing
// these numbers.
enum ExporeChild { kSmoke = 0, kFire = 1, kExplosion = 2 };
void Show(SceneObject& car, int index) {
  if (SceneObject* fx = car.Find("Expore"))
    if (SceneObject* c = fx->GetChild(size_t(index))) c->SetActive(true);
}
}  // namespace

SceneObject& CarHull::Body() const { return object().parent() ? *object().parent() : object(); }

void CarHull::Awake() {
  ObjectRef self = object().handle();
  // Registered as a target once it has settled in, unless it was wrecked (or put away) meanwhile.
  Invoke(
      [this, self] {
        // The handle is tested first because the car may be gone when the delay ends, and reading
        // HP through a dead this would be invalid.
        if (self.get() && HP > 0 && object().activeInHierarchy())
          if (GameManager* gm = GameManager::Instance()) gm->AddCar(&Body());
      },
      kRegisterDelay);
}

void CarHull::OnEnable() {
  HP = defcultHP;
  if (defcultHP <= 0)
    log::Error("{}: car \"{}\": CarCtrl.defcultHP is {}; the car can take no damage", world().activeSceneName(),
               object().path(), defcultHP);
}

void CarHull::OnDisable() {
  if (GameManager* gm = GameManager::Registered()) gm->RemoveCar(&Body());
  if (EnemySquad* group = bornEnemyGroup.get()) group->Leave(Body());
}

void CarHull::Damage(int idamage) {
  // Keeps a wreck from being wrecked and paid for again. It also guards the division below: with
  // defcultHP at 0, OnEnable() leaves HP at 0 and the hit stops here.
  if (HP <= 0) return;
  if (isShakeBeattack) world().Service<Tweens>().ShakePosition(object(), 0.1f, 0.5f, 10, 90, true);
  HP -= idamage;
  ShowDamage(float(HP) / float(defcultHP));
  if (HP > 0) return;
  Wreck();
}

void CarHull::ShowDamage(float r) {
  if (r <= 0) {
    Show(object(), kExplosion);
    if (AudioManager* audio = AudioManager::Instance()) audio->AudioPlayerEffectAt(SoundType::MissileBlast, 1, object().position());
  }
  if (r <= 0.4f) Show(object(), kFire);
  if (r <= 0.6f) Show(object(), kSmoke);
}

void CarHull::Wreck() {
  SceneObject& body = Body();
  if (auto* drive = body.GetBehaviour<OLDTRAFFIC::TrafficCar>()) drive->SetEnabled(false);
  // The agent would keep carrying the body along its lane and hold it to the ground.
  if (auto* agent = body.GetBehaviour<NavMeshAgent>()) agent->SetEnabled(false);
  if (auto* rb = body.GetBehaviour<Rigidbody>()) {
    // The body has to be freed before the push, as a kinematic body does not respond to forces.
    rb->SetConstraints(RigidbodyConstraints::None);
    rb->isKinematic = false;
    Random& rnd = world().random();
    // Separate declarations fix the order of the draws, which operands of a single expression
    // would not. The upward part a is at least 1, so the car is always pushed up, while the offset
    // point of attack makes it spin.
    float a = rnd.Range(1.0f, 20.0f), b = rnd.Range(-20.0f, 20.0f), c = rnd.Range(1.0f, 20.0f);
    float d = rnd.Range(-20.0f, 20.0f), e = rnd.Range(-20.0f, 20.0f), f = rnd.Range(-20.0f, 20.0f);
    Vec3 up = kUp, left = -kRight, forward = kForward;
    Vec3 at = body.position() + up * c + left * e + forward * f;
    rb->AddForceAtPosition((up * a + left * b + forward * d) * 10000.0f, at);
  }
  if (GameManager* gm = GameManager::Instance()) {
    gm->RemoveCar(&body);
    gm->ExpChange(expValue);
    gm->CirValeChange(cirmeValue);
    DropCoin(gm->Vars().res.money.get(), body.position());
  }
  // Destroys the parent body, not just the hull, so the whole car goes.
  world().Destroy(&body, kWreckLife);
}

// The wreck spills the configuration's coin on the ground beneath it (a car pulled up into the air is
// over the street all the same), where the hero can reach it before it goes.
void CarHull::DropCoin(const SceneObject* coin, const Vec3& at) {
  if (!coin) return;
  Vec3 spot = at;
  // The ray starts 2 above the wreck and reaches 58 below it. For a wreck at height 10 over a road
  // at 0, the coin lands at 1; with no ground found it stays near the wreck, at 11.
  if (auto hit = Physics::Of(world()).Raycast(at + kUp * kCoinSearchAbove, -kUp, kCoinSearchDepth,
                                              LayerBit(Layers::FlyFloor)))
    spot = hit->point;
  world().Clone(*coin, spot + kUp * kCoinHeight, Quat{1, 0, 0, 0});
}

}  // namespace hc
