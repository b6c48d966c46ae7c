#include "hero/player_ctrl.h"

#include <cmath>

#include "ads/ads_manager.h"
#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "core/pos_look_at.h"
#include "platform/behaviour_registry.h"
#include "platform/physics/physics.h"
#include "platform/play_area.h"
#include "platform/render/camera.h"
#include "platform/scene_object.h"
#include "platform/tween/tweens.h"
#include "platform/world.h"
#include "skills/skill_controller.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(PlayerCtrl);

namespace {

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long DaysFromCivil(int y, int m, int d) {
  // The year is counted from March, which puts the leap day at its end; January and February
  // belong to the year before.
  y -= m <= 2;
  // Shifts negative years so that the division rounds down: year -1 falls in era -1, not 0.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  // Days since 1 March: 1 March gives 0 and 1 January gives (153 * 10 + 2) / 5 = 306.
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // Moves day zero from 1 March of year 0 to 1970-01-01. That date has era 4 and doe 135080, so 4
  // * 146097 + 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

// Plain wall-clock seconds without time zone or daylight saving. The cast comes before the
// multiplication so that it cannot overflow where long has 32 bits.
long long SecondsOf(const LocalDateTime& t) {
  return static_cast<long long>(DaysFromCivil(t.year, t.month, t.day)) * 86400 + t.hour * 3600 + t.minute * 60 +
         t.second;
}

}  // namespace

// One hook shared by all heroes, returned by reference so callers can install it. While it is
// empty, LookAudio goes to AdsManager.
std::function<void(std::string_view)>& PlayerCtrl::InterstitialRequest() {
  static std::function<void(std::string_view)> request;
  return request;
}

// Counts full 24-hour spans, not calendar dates: 4 days and 23 hours give 4, and a target 12 hours
// earlier gives 0.
long PlayerCtrl::DaysSince(const LocalDateTime& from, const LocalDateTime& to) {
  return static_cast<long>((SecondsOf(to) - SecondsOf(from)) / 86400);  // truncates towards zero
}

// InitGame runs before Vars is read. The first achievement counts as finished as soon as a hero
// wakes.
void PlayerCtrl::Awake() {
  GameManager* gm = GameManager::Instance();
  gm->InitGame();
  auto& achievements = gm->Vars().achievementInfos;
  if (!achievements.empty()) achievements[0].isFinish = true;
}

Joystick* PlayerCtrl::SceneMoveStick(World& world) {
  SceneObject* o = world.FindByName(kMoveStick);
  return o ? o->GetBehaviour<Joystick>() : nullptr;
}

void PlayerCtrl::Start() {
  // Looked up afresh even if one was assigned, unlike the stick, mover and body below, which keep
  // an assigned value.
  playerAnim = Handle<Animator>(object().GetBehaviourInChildren<Animator>());
  if (!joystick) joystick = Handle<Joystick>(SceneMoveStick(world()));
  AudioManager::Instance()->PlayBgAudio(SoundType::BG);
  GameManager::Instance()->Player(&object());
  if (!controller) controller = Handle<CharacterController>(object().GetBehaviour<CharacterController>());
  if (!m_rigidbody) m_rigidbody = Handle<Rigidbody>(object().GetBehaviour<Rigidbody>());
  if (Camera* cam = Camera::main(world())) m_Camera = cam->object().handle();
  if (Joystick* stick = joystick.get()) {
    moveListener_ = stick->AddListener([this](Vec2 v) { Move(Vec3(v.x, v.y, 0)); });
    listenedStick_ = joystick;
  }
  if (Rigidbody* rb = m_rigidbody.get()) {
    // Move applies the fall itself, so gravity from the body would be added on top. Y is the one
    // axis left unfrozen.
    rb->useGravity = false;
    rb->SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ |
                       RigidbodyConstraints::FreezeRotation);
  }
  StartSequence(LookAudio());
}

// Makes a hero that is enabled again the current player, which Start, running once, would not do.
void PlayerCtrl::OnEnable() { GameManager::Instance()->Player(&object()); }

// The body is left free to move up so contacts can lift the hero out of what overlaps it, but without
// gravity or drag nothing ever took back the speed such a push gave it: a blast beside the hero sent it
// rising into the sky for good.
void PlayerCtrl::FixedUpdate() {
  Rigidbody* rb = m_rigidbody.get();
  if (rb && !rb->isKinematic && rb->velocity() != Vec3(0, 0, 0)) rb->SetVelocity(Vec3(0, 0, 0));
}

void PlayerCtrl::OnDestroy() {
  if (Joystick* stick = listenedStick_.get()) stick->RemoveListener(moveListener_);
}

SkillController* PlayerCtrl::SkillCtrl() const { return object().GetBehaviourInChildren<SkillController>(true); }

void PlayerCtrl::SetAnimFloat(std::string_view name, float v) {
  if (Animator* a = playerAnim.get()) a->SetFloat(name, v);
}

void PlayerCtrl::Displace(const Vec3& step) {
  CharacterController* c = controller.get();
  const bool mover = c && c->enabled();
  Vec3 delta = step;
  // The play area's sides and ceiling stop the hero the way a wall would, without a wall in the physics:
  // along a side and back in the stick keeps full control. Aboard the mech the hero keeps the machine's
  // reach from the edge, so the mech, and where it is set down on leaving, stay on the street.
  if (const PlayArea* area = PlayArea::Of(world())) {
    const float margin = (mover ? c->radius : 0) + (GameManager::Instance()->Isdrive() ? kMechReach : 0);
    delta = area->Limit(object().position(), delta, margin);
  }
  if (mover) c->Move(delta);
  else object().Translate(delta, Space::World);
}

void PlayerCtrl::Move(Vec3 v) {
  GameManager* gm = GameManager::Instance();
  const float dt = world().time().deltaTime;
  if (lockMove) v = Vec3(0, 0, 0);
  CharacterController* mover = controller.get();
  const bool grounded = mover && mover->isGrounded();
  if (!grounded && !isFly) v.z = -1;  // falling

  if (v.y < -0.2f) SetAnimFloat("MoveDir", -180);
  else if (v.y > 0.8f && std::fabs(v.x) < 0.6f) SetAnimFloat("MoveDir", 0);
  else SetAnimFloat("MoveDir", v.x * 90);

  // Any push of the stick moves the hero, also one straight along a single axis.
  const bool moving = v.x != 0 || v.y != 0 || isGloding || isFly;
  SceneObject* mech = gm->IS.get();
  Animator* mechAnim = mech ? mech->GetBehaviourInChildren<Animator>() : nullptr;
  if (moving) {
    if (gm->IsLayzer())
      if (SkillController* skills = SkillCtrl()) skills->layzerTime = 0;
    SceneObject* cam = m_Camera.get();
    if (cam) {
      _cameraForward = cam->forward();
      _cameraRight = cam->right();
      Vec3 flat(_cameraForward.x, 0, _cameraForward.z);
      m_CamForward = glm::length(flat) > 0 ? glm::normalize(flat) : Vec3(0, 0, 0);
      m_Move = m_CamForward * v.y + _cameraRight * v.x + kUp * v.z;
      Vec3 facing(m_Move.x, 0, m_Move.z);
      if (glm::length(facing) > 1e-6f) object().SetRotation(LookRotation(glm::normalize(facing), kUp));
    } else {
      m_Move = kRight * v.x + kForward * v.y * 0.4f + kUp * v.z;
    }
    if (isFly) {
      m_Move += kUp * flayY * 5.0f * speed * kClimbTuningFrame;
      SetAnimFloat("Speed", 2);
      SetAnimFloat("MoveDir", 0);
    } else {
      SetAnimFloat("Speed", 1);
    }
    if (isGloding) {
      m_Move = (m_CamForward + _cameraRight * v.x + object().up() * v.y) * glodingSpeed;
      Displace(m_Move * speed * speedDefault * dt);
      if (cam) PosLookAt::RotationAt(object(), object().position() + cam->forward() * 100.0f);
    } else {
      Displace(m_Move * speed * speedDefault * dt);
    }
    if (gm->Isdrive() && mechAnim) mechAnim->SetInteger("Speed", 1);
  } else {
    m_Move = kRight * v.x + kForward * v.y + kUp * v.z;
    // A hero off a ledge falls even while the stick rests.
    if (v.z != 0) Displace(kUp * v.z * speed * speedDefault * dt);
    if (gm->IsLayzer()) {
      Vec3 e = object().localEulerAngles();
      object().SetLocalEulerAngles(Vec3(0, e.y, e.z));
    }
    SetAnimFloat("Speed", -2);
    if (isFly) {
      SetAnimFloat("Speed", 2);
      SetAnimFloat("MoveDir", 0);
    }
    if (gm->Isdrive() && mechAnim) mechAnim->SetInteger("Speed", 0);
  }
}

// Sinking is refused within 2 units of the floor: at height 1.5 an input of -3 becomes 0, while 3
// passes. With no floor layer below, the input is stored as given.
void PlayerCtrl::MoveFly(float h) {
  const Vec3 from = object().position();
  auto hit = world().Service<Physics>().Raycast(from, -kUp, kInfinity, LayerBit(kFloorLayer));
  if (hit && from.y - hit->point.y < 2 && h < 0) h = 0;
  flayY = h;
}

void PlayerCtrl::OnAirAttackClick() {
  GameManager* gm = GameManager::Instance();
  gm->IsFly(!gm->IsFly());
  if (gm->IsFly())
    world().Service<Tweens>().LocalMoveY(object(), object().localPosition().y + 1, 0.2f);
}

void PlayerCtrl::IsFire() {
  // Switched off and on so that an effect already active starts again.
  if (SceneObject* crack = object().Find("FX_GroundCrack")) {
    crack->SetActive(false);
    crack->SetActive(true);
  }
}

Sequence PlayerCtrl::LookAudio() {
  for (;;) {
    // Read before the wait, and a value below 5 ends the checks for good: a hero started at 4 days
    // stays without adverts even if play runs into the fifth. From 5 on, a request follows every
    // 60 seconds.
    const long days = DaysSince(dateTime, world().clock().Now());
    co_await WaitSeconds(60);
    if (days < 5) {
      // Before the fifth day this timer never shows an advert in this hero's life.
      for (;;) co_await WaitSeconds(60);
    }
    if (isShiPin) {
      isShiPin = false;
      auto& achievements = GameManager::Instance()->Vars().achievementInfos;
      if (achievements.size() > 1) achievements[1].isFinish = true;
    }
    // An installed hook takes the place of the AdsManager call; the two never both run for one
    // tick.
    if (auto& request = InterstitialRequest()) request("无");
    else AdsManager::Instance()->ADSInterstitialShow("无");
  }
}

}  // namespace hc
