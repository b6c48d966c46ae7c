#include "enemies/mech_ctrl.h"

#include <algorithm>

#include "city/target_marker.h"
#include "core/hero_attackers.h"
#include "core/audio_manager.h"
#include "core/feature_tally.h"
#include "core/game_manager.h"
#include "core/pos_look_at.h"
#include "enemies/damage_effects.h"
#include "enemies/game_tags.h"
#include "enemies/mech_missile.h"
#include "enemies/gun.h"
#include "platform/anim/animator.h"
#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/world.h"
#include "ui/hud_panel.h"
#include "ui/ui_manager.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(MechCtrl);

namespace {

constexpr int kBoardButton = 14;           // the HUD's board-the-mech button
constexpr float kLaunchStep = 0.07f;       // per waypoint of the launch flight
constexpr float kLaunchPush = 200;         // × the waypoint's index
constexpr float kDriverMissilePush = 2000;
constexpr int kGunPower = 10;
const Vec3 kAimRaise{0, 1, 0};             // the hero's chest, not its feet
const Vec3 kDefaultExporePos{0, 3, 0};

void ShowBoardButton(bool on) {
  UIManager* ui = UIManager::Registered();
  SceneObject* panel = ui ? ui->GetPanel(SceneKind::GameScene, PanelType::MAIN_PANEL) : nullptr;
  HudPanel* hud = panel ? panel->GetBehaviour<HudPanel>() : nullptr;
  if (!hud) return;
  if (Button* b = hud->BtnAt(kBoardButton)) b->object().SetActive(on);
}

void Stop(SceneObject& missile) {
  if (auto* body = missile.GetBehaviour<Rigidbody>()) {
    body->SetVelocity({0, 0, 0});
    body->SetAngularVelocity({0, 0, 0});
  }
}

void Push(SceneObject& missile, float force) {
  if (auto* body = missile.GetBehaviour<Rigidbody>()) body->AddForce(missile.forward() * force);
}

// One waypoint of the launch flight: each missile turns toward waypoint i of its own launch point.
void LaunchStep(const std::vector<ObjectRef>& missiles, const std::vector<ObjectRef>& launchPoints, size_t i) {
  for (size_t m = 0; m < missiles.size(); ++m) {
    SceneObject* missile = missiles[m].get();
    SceneObject* from = m < launchPoints.size() ? launchPoints[m].get() : nullptr;
    if (!missile) continue;
    Stop(*missile);
    if (SceneObject* wp = from ? from->GetChild(i) : nullptr) missile->LookAt(wp->position());
    Push(*missile, kLaunchPush * static_cast<float>(i));
  }
}

// After the launch flight the missiles stop and can strike.
void Arm(const std::vector<ObjectRef>& missiles) {
  for (const ObjectRef& r : missiles)
    if (SceneObject* m = r.get()) {
      Stop(*m);
      for (BoxCollider* box : m->GetBehaviours<BoxCollider>()) box->SetEnabled(true);
    }
}

size_t Waypoints(const ObjectRef& launchPoint) {
  SceneObject* p = launchPoint.get();
  return p ? p->childCount() : 0;
}

}  // namespace

// --- lifecycle -------------------------------------------------------------------------------------------

void MechCtrl::Awake() {
  hasSeat_ = object().Find(kSeat) != nullptr;
  if (!hasSeat_)
    log::Error("IsCtrl: mech \"{}\" in \"{}\" has no \"{}\" child; it cannot be boarded", object().path(),
               world().activeSceneName(), kSeat);
}

void MechCtrl::OnEnable() {
  if (Gun* gun = MountedGun()) gun->isPlayer = !isEnemy;
  if (!object().Find("Expore")) EnsureDamageEffects(object(), kDefaultExporePos);
  BloodShow();
  UpdateEnemyList();
}

void MechCtrl::OnDisable() {
  isShootTrue = false;
  isShooting = false;
  if (listed_)
    if (GameManager* gm = GameManager::Registered()) gm->RemoveEnemy(&object());
  listed_ = false;
}

void MechCtrl::OnDestroy() {
  if (GameManager* gm = GameManager::Registered()) {
    gm->RemoveEnemy(&object());
    if (gm->IS.get() == &object()) gm->IS = ObjectRef();
  }
}

bool MechCtrl::IsHero(const SceneObject& o) {
  for (const SceneObject* p = &o; p; p = p->parent())
    if (p->CompareTag(Tags::Player)) return true;
  return false;
}

bool MechCtrl::driven() const {
  GameManager* gm = GameManager::Registered();
  return gm && gm->Isdrive() && gm->IS.get() == &object();
}

Animator* MechCtrl::Anim() const { return object().GetBehaviour<Animator>(); }

void MechCtrl::UpdateEnemyList() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  const bool want = isEnemy && alive() && !driven();
  if (want == listed_) return;
  if (want) gm->AddEnemy(&object());
  else gm->RemoveEnemy(&object());
  listed_ = want;
}

void MechCtrl::Update() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  if (!gm->Isdrive())
    if (Animator* a = Anim()) a->SetInteger("Speed", 0);
  SceneObject* hero = gm->Player();
  if (canAttack && alive() && hero) PosLookAt::RotationAt(object(), hero->position() + kAimRaise);
  if (isEnemy) {
    if (alive() && hero && Distance(object().position(), hero->position()) < kAttackRange) {
      canAttack = true;
      ShootPlayer();
    } else {
      canAttack = false;
      ShootEnd();
      // A hero out of reach is not shot at any longer (the HUD's ShootEnd only stops the driver's gun).
      StopEnemyAttack();
    }
  }
  UpdateEnemyList();
  if (const bool d = driven(); d != wasDriven_) {
    wasDriven_ = d;
    // Set down beside the hero, who still stands in its volume: it can be boarded again at once.
    if (!d && gm->IS.get() == &object() && alive()) ShowBoardButton(true);
  }
}

// --- boarding --------------------------------------------------------------------------------------------

void MechCtrl::OnTriggerEnter(Collider& other) {
  if (!other.object().CompareTag(Tags::Player)) return;
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->Isdrive() || gm->IsFly() || !object().CompareTag(Tags::IS)) return;
  if (!hasSeat_ || !alive()) return;
  ShowBoardButton(true);
  gm->IS = object().handle();
}

void MechCtrl::OnTriggerExit(Collider& other) {
  if (!other.object().CompareTag(Tags::Player)) return;
  GameManager* gm = GameManager::Instance();
  // Another mech the hero now stands by keeps its claim and its button.
  if (!gm || gm->Isdrive() || gm->IS.get() != &object()) return;
  ShowBoardButton(false);
  gm->IS = ObjectRef();
}

// --- damage ----------------------------------------------------------------------------------------------

void MechCtrl::BeAttack(int damage) {
  if (HP <= 0) {
    canAttack = false;
    ShootEnd();
    SetDie();
    return;
  }
  HP = std::max(HP - damage, 0);
  BloodShow();
  EffectBroken();
  if (HP == 0) SetDie();
}

void MechCtrl::SetDie() {
  if (Animator* a = Anim()) a->SetBool("Die", true);
  StopEnemyAttack();
  UpdateEnemyList();
}

void MechCtrl::BloodShow() {
  SceneObject* bar = hpCube.get();
  if (!bar) return;
  SceneObject* fill = bar->Find("Bar");
  if (!fill) fill = bar->GetChild(0);
  if (!fill) return;
  float x = HP <= 0 || defcultBlood <= 0 ? 0.0f : static_cast<float>(HP) / static_cast<float>(defcultBlood) * 100.0f;
  Vec3 s = fill->localScale();
  fill->SetLocalScale({x, s.y, s.z});
}

void MechCtrl::EffectBroken() { ShowDamageEffects(object(), HP, defcultBlood); }

Sequence MechCtrl::HideHP() { co_return; }

// --- the gun ---------------------------------------------------------------------------------------------

Gun* MechCtrl::MountedGun() const {
  SceneObject* at = leftShootTrans.get();
  SceneObject* gun = at ? at->GetChild(0) : nullptr;
  return gun ? gun->GetBehaviour<Gun>() : nullptr;
}

void MechCtrl::SetGunActive(bool on) {
  if (Gun* gun = MountedGun()) gun->object().SetActive(on);
}

void MechCtrl::ShootStart() {
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->IS.get() != &object() || isShootTrue) return;
  log::Info("IS SHOOT Start");
  isShootTrue = true;
  SetGunActive(true);
  gunSeq_ = StartSequence(DriverGun());
}

void MechCtrl::ShootEnd() {
  GameManager* gm = GameManager::Registered();
  if (!gm || gm->IS.get() != &object()) return;
  StopSequence(gunSeq_);
  isShootTrue = false;
  SetGunActive(false);
  if (Gun* gun = MountedGun()) gun->FireEnd();
  log::Info("IS SHOOT End");
}

Sequence MechCtrl::DriverGun() {
  // Bursts on and off on fixed deadlines, so the gun keeps its rate at any frame rate.
  Periodic half(kDriverBurst);
  while (isShootTrue) {
    GameManager* gm = GameManager::Instance();
    Gun* gun = MountedGun();
    if (gm && gun) {
      SceneObject* target = gm->outPos.get();
      if (!target) gun->object().LookAt(gm->outPoint);
      else if (auto* tag = target->GetBehaviour<TargetMarker>()) gun->object().LookAt(target->position() + tag->PosUIOff);
      gun->attackPower = kGunPower;
      gun->FireStart();
    }
    co_await half;
    if (Gun* g = MountedGun()) g->FireEnd();
    co_await half;
  }
}

// --- the enemy role --------------------------------------------------------------------------------------

void MechCtrl::ShootPlayer() {
  if (isShootTrue || !alive()) return;
  enemySeqs_.erase(std::remove_if(enemySeqs_.begin(), enemySeqs_.end(), [](SequenceHandle h) { return !h; }),
                   enemySeqs_.end());
  enemySeqs_.push_back(StartSequence(EnemyAttack()));
  SetGunActive(true);
}

void MechCtrl::StopEnemyAttack() {
  bool any = false;
  for (SequenceHandle h : enemySeqs_)
    if (h) {
      StopSequence(h);
      any = true;
    }
  enemySeqs_.clear();
  if (!any) return;
  isShootTrue = false;
  SetGunActive(false);
  if (Gun* gun = MountedGun()) gun->FireEnd();
  // Missiles already homing lose their target: nothing the mech launched chases the hero any more.
  if (!alive())
    for (const ObjectRef& r : launched_)
      if (SceneObject* m = r.get())
        if (auto* b = m->GetBehaviour<MechMissile>()) b->homingTarget = ObjectRef();
  launched_.clear();
}

bool MechCtrl::ReachesHero(const SceneObject& hero) const {
  Gun* gun = MountedGun();
  SceneObject* muzzle = gun ? gun->spawnLocator.get() : nullptr;
  Vec3 from = muzzle ? muzzle->position() : object().position() + kAimRaise * 3.0f;
  QueryOptions q;
  q.layerMask = AllLayersExcept(Layers::Enemy);  // the hero's foes do not shield it
  q.triggers = QueryTriggers::Ignore;
  q.ignore = {&object(), &hero};
  return !Physics::Of(world()).Linecast(from, hero.position() + kAimRaise, q);
}

Sequence MechCtrl::EnemyAttack() {
  isShootTrue = true;
  Periodic gap(kBurstGap);  // the bursts keep their rate at any frame rate
  for (int i = 0; i < kBursts; ++i) {
    GameManager* gm = GameManager::Instance();
    SceneObject* hero = gm ? gm->Player() : nullptr;
    if (Gun* gun = MountedGun(); gun && hero) {
      gun->object().LookAt(hero->position() + kAimRaise);
      gun->attackPower = kGunPower;
      gun->FireStart();
    }
    // A burst stopped by a wall does not hurt the hero behind it, nor does one while the game is paused
    // (a cut-in), when the gun holds its fire too.
    if (hero && !gm->GamePause() && ReachesHero(*hero)) {
      gm->HPChange(kBurstDamage);
      HeroAttackers::Note(world(), object());
    }
    co_await gap;
  }
  co_await WaitSeconds(1);
  isShootTrue = false;
  SetGunActive(false);
  if (Gun* gun = MountedGun()) gun->FireEnd();

  std::vector<ObjectRef> missiles = SpawnMissilePair();
  const std::vector<ObjectRef> points{leftMissileMount, rightMissileMount};
  for (size_t i = 0; i < Waypoints(leftMissileMount); ++i) {
    LaunchStep(missiles, points, i);
    co_await WaitSeconds(kLaunchStep);
  }
  Arm(missiles);
  GameManager* gm = GameManager::Instance();
  if (SceneObject* hero = gm ? gm->Player() : nullptr) {
    for (const ObjectRef& r : missiles)
      if (SceneObject* m = r.get()) {
        m->LookAt(hero->position());
        if (auto* b = m->GetBehaviour<MechMissile>()) {
          b->homingTarget = hero->handle();
          b->isPlayer = false;
        }
      }
    log::Info("侦测到目标:");
  }
  launched_.insert(launched_.end(), missiles.begin(), missiles.end());
  co_await WaitSeconds(1);
}

// --- missiles --------------------------------------------------------------------------------------------

std::vector<ObjectRef> MechCtrl::SpawnMissilePair() {
  std::vector<ObjectRef> missiles;
  for (const ObjectRef& at : {leftMissileMount, rightMissileMount})
    if (SceneObject* p = at.get())
      if (SceneObject* m = SpawnMissile(*p)) missiles.push_back(m->handle());
  return missiles;
}

SceneObject* MechCtrl::SpawnMissile(SceneObject& launchPoint) {
  SceneObject* tpl = MissileData.size() > 1 ? MissileData[1].get() : nullptr;
  if (!tpl) {
    if (world().FirstReport("IsCtrl", "no missile template"))
      log::Error("IsCtrl: mech \"{}\" has no missile template in BullectData[1]", object().path());
    return nullptr;
  }
  SceneObject* m = world().Clone(*tpl, launchPoint.position(), Quat{1, 0, 0, 0}, [&](SceneObject& c) {
    if (auto* b = c.GetBehaviour<MechMissile>()) {
      b->owner = object().handle();
      b->isPlayer = !isEnemy;
    }
    for (BoxCollider* box : c.GetBehaviours<BoxCollider>()) box->SetEnabled(false);
  });
  m->SetActive(true);
  return m;
}

void MechCtrl::OnMissileBtnClick() {
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->IS.get() != &object() || isShooting) return;
  missileSeq_ = StartSequence(DriverMissiles());
}

Sequence MechCtrl::DriverMissiles() {
  isShooting = true;
  if (AudioManager* audio = AudioManager::Instance()) audio->AudioPlayerEffectAt(SoundType::Missile, object().position());
  std::vector<ObjectRef> missiles = SpawnMissilePair();
  if (!missiles.empty()) FeatureTally::Note(world(), "mechMissile");
  FireSalvo();
  const std::vector<ObjectRef> points{leftMissileMount, rightMissileMount};
  for (size_t i = 0; i < Waypoints(leftMissileMount); ++i) {
    LaunchStep(missiles, points, i);
    co_await WaitSeconds(kLaunchStep);
  }
  Arm(missiles);
  GameManager* gm = GameManager::Instance();
  SceneObject* target = gm ? gm->outPos.get() : nullptr;
  if (target) {
    for (const ObjectRef& r : missiles)
      if (SceneObject* m = r.get()) {
        m->LookAt(target->position());
        if (auto* b = m->GetBehaviour<MechMissile>()) b->homingTarget = target->handle();
      }
    log::Info("侦测到目标:");
  } else if (Camera* cam = Camera::main(world())) {
    Ray ray = cam->ViewportPointToRay(Vec2{0.5f, 0.5f});
    if (auto hit = Physics::Of(world()).Raycast(ray.origin, ray.direction, kInfinity, LayerBit(Layers::MechLaser))) {
      log::Info("被激光攻击:{}", hit->object ? hit->object->name() : std::string());
      for (const ObjectRef& r : missiles)
        if (SceneObject* m = r.get()) m->LookAt(hit->point);
    }
  }
  for (const ObjectRef& r : missiles)
    if (SceneObject* m = r.get()) Push(*m, kDriverMissilePush);
  isShooting = false;
}

// The gun's salvo leaves with the driver's missiles: its missiles fan out over the mech and dive on the
// target, or on the aim point. The gun is switched on for the salvo's flight and off again after it unless
// the driver is firing it meanwhile.
void MechCtrl::FireSalvo() {
  Gun* gun = MountedGun();
  GameManager* gm = GameManager::Instance();
  if (!gun || !gm || kSalvoKind >= static_cast<int>(gun->bombList.size())) return;
  SetGunActive(true);
  gun->attackPower = kGunPower;
  const int kind = gun->bombType;
  gun->SetAttackType(kSalvoKind);
  if (SceneObject* target = gm->outPos.get()) gun->FireMissileSalvoStart(target, nullptr);
  else gun->FireMissileSalvoStart(gm->outPoint, nullptr);
  // The salvo's missiles are all out: the gun's own kind is back for the driver's fire button.
  gun->SetAttackType(kind);
  if (salvoOff_) CancelInvoke(salvoOff_);
  salvoOff_ = Invoke([this] {
    salvoOff_ = {};
    if (!isShootTrue) SetGunActive(false);
  }, kSalvoFlight);
}

// --- walking ---------------------------------------------------------------------------------------------

void MechCtrl::OnMoveEffect(int isLeft) {
  // The walk's events name the foot whose effect is stamped; the pairing is the animation's own.
  SceneObject* fx = (isLeft != 0 ? rightFootFx : leftFootFx).get();
  if (!fx) return;
  SceneObject* print = world().Clone(*fx, fx->position(), Quat{1, 0, 0, 0});
  print->SetActive(true);
}

void MechCtrl::OnMoveAudioEffect() {
  if (AudioManager* audio = AudioManager::Instance()) audio->AudioPlayerEffectAt(SoundType::MechSteps, object().position());
  log::Info("~~~~~~~~");
}

}  // namespace hc
