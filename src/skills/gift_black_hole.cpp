// Black hole: a hole opens 10 units in front of the camera, a second later pulls in every enemy, pedestrian
// and car within 50 units of the hero over 3 to 5 s, and after 3 s more swallows what it caught (1000 each)
// and closes.
#include "city/car_hull.h"
#include "city/civilian_ctrl.h"
#include "city/traffic_car.h"
#include "core/audio_manager.h"
#include "core/feature_tally.h"
#include "core/game_manager.h"
#include "enemies/base_enemy.h"
#include "enemies/soldier_ctrl.h"
#include "platform/anim/animator.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/pedestrian_crowd.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/camera.h"
#include "platform/scene_object.h"
#include "platform/tween/tweens.h"
#include "platform/world.h"
#include "skills/skill_controller.h"

namespace hc {

namespace {
constexpr float kOpening = 1, kHolding = 3, kClosing = 1;
// The upper end is longer than kHolding: a target that draws 5 s is still on its way when the
// damage comes, 3 s after the pull starts.
constexpr float kPullMin = 3, kPullMax = 5;
constexpr float kAhead = 10, kHeight = 6;

// An enabled agent would go on steering the object while the tween moves it. Objects without one
// are left alone.
void Stop(SceneObject& o) {
  if (auto* agent = o.GetBehaviour<NavMeshAgent>()) agent->SetEnabled(false);
}
}  // namespace

void SkillController::InitDarkHole() {
  const GiftSkillInfo* entry = GiftEntry(GiftSkillType::BlackHole);
  if (!entry) return;
  if (AudioManager* a = AudioManager::Instance()) a->AudioPlayerEffect(SoundType::BlackHole);
  Camera* cam = Camera::main(world());
  const SceneObject& eye = cam ? cam->object() : object();
  const Vec3 c = eye.position(), f = eye.forward();
  // The forward vector is flattened but not rescaled, so a camera tilted 60 degrees down puts the
  // hole 5 units ahead, not 10. The height is added to world y = 0, not to the height of the
  // camera or the hero.
  const Vec3 at = Vec3(c.x + f.x * kAhead, 0, c.z + f.z * kAhead) + object().up() * kHeight;
  SceneObject* hole = world().Clone(*entry->skillObject, at, Quat(1, 0, 0, 0));
  Own(*hole);
  // The sequence gets a handle rather than the pointer because it resumes after waits, and the
  // hole may be gone by then.
  StartSequence(DarkHole(hole->handle()));
  FeatureTally::Note(world(), "skillCast:4");
}

Sequence SkillController::DarkHole(ObjectRef hole) {
  co_await WaitSeconds(kOpening);
  if (!hole) co_return;
  const Vec3 here = object().position();
  const Vec3 centre = hole->position();
  auto inReach = [&](const SceneObject& o) { return glm::distance(o.position(), here) <= kSkillReach; };
  struct Caught {
    ObjectRef object;
    ObjectRef receiver;  // where the hit goes: a car's damage sits on its hull
  };
  std::vector<Caught> caught;
  Tweens& tweens = world().Service<Tweens>();
  auto pull = [&](SceneObject& o, SceneObject& receiver) {
    caught.push_back({o.handle(), receiver.handle()});
    tweens.Move(o, centre, world().random().Range(kPullMin, kPullMax));
  };
  for (SceneObject* o : world().FindAllWithTag("Enemy")) {
    if (!inReach(*o)) continue;
    BaseEnemy* enemy = o->GetBehaviour<BaseEnemy>();
    if (!enemy) continue;
    // Soldiers and civilians are tested before the plain agent case: one with a NavMeshAgent would
    // match that too, and its DieType or its walker would then be left untouched.
    if (dynamic_cast<SoldierCtrl*>(enemy)) {
      Stop(*o);
      if (auto* anim = o->GetBehaviourInChildren<Animator>()) anim->SetInteger("DieType", 4);
    } else if (dynamic_cast<CivilianCtrl*>(enemy)) {
      Stop(*o);
      if (auto* walker = o->GetBehaviour<PedestrianWalker>()) walker->SetEnabled(false);
    } else if (auto* agent = o->GetBehaviour<NavMeshAgent>()) {
      agent->SetEnabled(false);  // the armoured kinds drive on the navigation mesh
    } else {
      enemy->SetEnabled(false);  // a flying kind: its controller would keep it in the air
    }
    pull(*o, *o);
  }
  for (const ObjectRef& r : GameManager::Instance()->carList) {
    SceneObject* car = r.get();
    if (!car || !inReach(*car)) continue;
    // Driver, rigid body and wheels would each work against the tween that moves the car, so all
    // three are taken out before the pull.
    if (auto* driver = car->GetBehaviour<OLDTRAFFIC::TrafficCar>()) driver->SetEnabled(false);
    if (auto* body = car->GetBehaviour<Rigidbody>()) world().Destroy(body);
    for (WheelCollider* w : car->GetBehavioursInChildren<WheelCollider>(true)) w->SetEnabled(false);
    CarHull* damage = car->GetBehaviourInChildren<CarHull>(true);
    pull(*car, damage ? damage->object() : *car);
  }

  co_await WaitSeconds(kHolding);
  SceneObject* h = hole.get();
  if (!h) co_return;
  // The closing runs alongside the loop below, so the damage lands as the hole starts to shrink,
  // not when it is gone.
  tweens.Scale(*h, 0.0f, kClosing).OnComplete([hole] {
    if (SceneObject* o = hole.get()) o->world().Destroy(o);
  });
  for (const Caught& c : caught) {
    SceneObject* o = c.object.get();
    if (!o) continue;
    // As a child of the hole it shrinks with it during the closing second.
    o->SetParent(h);
    if (SceneObject* receiver = c.receiver.get()) receiver->SendMessage("BeAttack", kBlackHoleDamage);
  }
}

}  // namespace hc
