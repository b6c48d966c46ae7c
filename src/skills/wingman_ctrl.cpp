#include "skills/wingman_ctrl.h"

#include <algorithm>

#include "core/audio_manager.h"
#include "core/feature_tally.h"
#include "core/game_manager.h"
#include "core/scene_object_pool.h"
#include "enemies/enemy_spawner.h"
#include "platform/anim/animator.h"
#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(WingmanCtrl);

namespace {

constexpr const char* kMuzzleName = "Player_2017FeiDan";

SceneObject* FindDescendant(SceneObject& o, std::string_view name) {
  for (SceneObject* c : o.children()) {
    if (c->name() == name) return c;
    if (SceneObject* d = FindDescendant(*c, name)) return d;
  }
  return nullptr;
}

}  // namespace

SceneObject* WingmanCtrl::Hero() const { return player.get(); }

void WingmanCtrl::Start() {
  if (SceneObject* hero = Hero()) object().SetPosition(hero->position() + Vec3(0, 0.5f, 0));
  if (!firePoint)
    if (SceneObject* muzzle = FindDescendant(object(), kMuzzleName)) firePoint = muzzle->handle();
  if (Rigidbody* body = object().GetBehaviour<Rigidbody>()) body->useGravity = false;
  EndFire();
}

void WingmanCtrl::Update() {
  if (moveAround) return;  // falling or dismissed: it neither aims nor fires any more
  // A shot is due a period after the last was due (the frame's overshoot carries over), so the wingman
  // fires at its authored rate at any frame rate.
  if (fireTime > 0) {
    fireTime -= world().time().deltaTime;
    if (fireTime > 0) return;
  }
  if (SceneObject* target = targetObject.get()) Fire(*target);
  else Search();
}

void WingmanCtrl::Fire(SceneObject& target) {
  if (AudioManager* audio = AudioManager::Instance()) audio->AudioPlayerEffect(SoundType::RobotAttack, 2);
  Vec3 aim = target.position() + Vec3(0, 1, 0);
  object().LookAt(aim);
  SpawnShot(aim);
  fireTime = std::max(fireTime + kFirePeriod, 0.0f);
  if (glm::distance(object().position(), target.position()) > kDropRadius) targetObject = {};
}

SceneObject* WingmanCtrl::SpawnShot(const Vec3& aim) {
  const SceneObject* tpl = shotIndex >= 0 && static_cast<size_t>(shotIndex) < shotTemplates.size()
                               ? shotTemplates[shotIndex].get()
                               : nullptr;
  if (!tpl) {
    if (world().FirstReport("ComPanionPlaneBaseShotting", "shotIndex"))
      log::Error("wingman \"{}\": shotTemplates[{}] names no template ({} listed); it fires nothing", object().name(),
                 shotIndex, shotTemplates.size());
    return nullptr;
  }
  SceneObject* muzzle = firePoint.get();
  // Shots come from the pool and go back to it when they end, as the guns' bullets do.
  const Vec3 at = muzzle ? muzzle->position() : object().position();
  SceneObjectPool* pool = SceneObjectPool::Instance();
  SceneObject* shot = pool ? pool->TakeClone(*tpl, at, object().rotation()) : world().Clone(*tpl, at, object().rotation());
  SkillController::ChangeLayer(*shot, kShotLayer);
  FeatureTally::Note(world(), "wingmanShot");
  shot->LookAt(aim);
  if (Rigidbody* body = shot->GetBehaviour<Rigidbody>()) body->SetVelocity(shot->forward() * kShotSpeed);
  return shot;
}

// Without a target: one candidate of the spawner's soldiers, armoured cars and tanks is drawn each frame,
// and one nearer than the search radius is taken. Nothing plays while it searches: the attack sound belongs
// to a shot.
void WingmanCtrl::Search() {
  SceneObject* spawnerObject = spawner_.get();
  if (!spawnerObject || !spawnerObject->activeInHierarchy() || spawnerObject->name() != "BornEnemySystem") {
    spawnerObject = world().FindByName("BornEnemySystem");
    spawner_ = spawnerObject ? spawnerObject->handle() : ObjectRef();
  }
  EnemySpawner* spawner = spawnerObject ? spawnerObject->GetBehaviour<EnemySpawner>() : nullptr;
  const std::vector<ObjectRef>* lists[3] = {};
  size_t total = 0;
  if (spawner) {
    lists[0] = &spawner->enemysInfo.normalEnemyList;
    lists[1] = &spawner->enemysInfo.armoredCarList;
    lists[2] = &spawner->enemysInfo.tankList;
    for (auto* l : lists) total += l->size();
  }
  if (total == 0) {
    if (SceneObject* hero = Hero()) object().LookAt(hero->forward() * 100.0f);
    return;
  }
  size_t pick = static_cast<size_t>(world().random().Range(0, static_cast<int>(total)));
  for (auto* l : lists) {
    if (pick < l->size()) {
      SceneObject* candidate = (*l)[pick].get();
      if (candidate && candidate->activeInHierarchy() &&
          glm::distance(candidate->position(), object().position()) < kSearchRadius)
        targetObject = candidate->handle();
      return;
    }
    pick -= l->size();
  }
}

void WingmanCtrl::LateUpdate() {
  if (SceneObject* target = targetObject.get()) {
    Vec3 pos = object().position();
    Vec3 to = target->position() - pos;
    float d = glm::length(to);
    if (d <= kFireRadius) {
      StartFire();
      return;
    }
    object().SetPosition(pos + to * (std::min(kChaseStep, d) / d));
  } else if (SceneObject* slot = transClose.get()) {
    Vec3 pos = object().position();
    object().SetPosition(pos + (slot->position() - pos) * std::clamp(floowTime, 0.0f, 1.0f));
  }
  EndFire();
}

void WingmanCtrl::StartFire() {
  isFire = true;
  if (Animator* a = object().GetBehaviour<Animator>()) a->SetBool("Fit", true);
}

void WingmanCtrl::EndFire() {
  isFire = false;
  if (Animator* a = object().GetBehaviour<Animator>()) a->SetBool("Fit", false);
  if (!moveAround)
    if (SceneObject* hero = Hero()) object().LookAt(hero->position());
}

void WingmanCtrl::BeAttack(int damage) {
  // A wingman already falling takes no more hits: its death and its slot's release happen once.
  if (moveAround) return;
  blood -= damage;
  if (blood > 0) return;
  if (BoxCollider* box = object().GetBehaviour<BoxCollider>()) box->SetEnabled(true);
  if (Rigidbody* body = object().GetBehaviour<Rigidbody>()) body->useGravity = true;
  EndFire();
  if (SceneObject* burst = object().Find("Explosion")) {
    burst->SetActive(true);
    world().Destroy(burst, 1);
  }
  if (GameManager* gm = GameManager::Instance())
    std::erase_if(gm->wingmanList, [this](const ObjectRef& w) { return w.get() == &object(); });
  if (SceneObject* show = gameShow.get()) world().Destroy(show);
  Hide();
}

void WingmanCtrl::Hide() {
  moveAround = true;
  ReleaseSlot();
  world().Destroy(&object(), 1);
}

void WingmanCtrl::ReleaseSlot() {
  if (SkillController* ctrl = companionPlaneCtrl.get())
    for (WingmanSlot& slot : ctrl->wingmanSquadron.wingmanSlots)
      if (slot.wingmanSlot == transClose) slot.isInit = false;
}

// Gone by any other way (a scene change, a script): it leaves the registry and its slot as a death would.
void WingmanCtrl::OnDestroy() {
  if (!moveAround) ReleaseSlot();
  if (GameManager* gm = GameManager::Instance())
    std::erase_if(gm->wingmanList, [this](const ObjectRef& w) { return !w || w.get() == &object(); });
}

}  // namespace hc
