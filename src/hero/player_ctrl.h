#pragma once
// The hero's movement: the movement joystick's value becomes motion relative to the camera; the hero
// falls when it is off the ground, flies up and down and glides, and drives its animation controller
// ("Speed", "MoveDir"). Both hero kinds use it. It also owns the in-play interstitial advert timer.
#include <functional>
#include <string>
#include <string_view>

#include "platform/anim/animator.h"
#include "platform/behaviour.h"
#include "platform/clock.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/joystick.h"

namespace hc {

class SkillController;

class PlayerCtrl : public Behaviour {
 public:
  Handle<CharacterController> controller;
  float speedDefault = 5;
  float speed = 5;
  Handle<Joystick> joystick;
  ObjectRef m_Camera;
  Vec3 _cameraForward{0, 0, 0};
  Vec3 _cameraRight{0, 0, 0};
  Vec3 m_CamForward{0, 0, 0};
  Vec3 m_Move{0, 0, 0};
  Handle<Rigidbody> m_rigidbody;
  Handle<Animator> playerAnim;
  bool isFly = false;
  bool isGloding = false;
  float glodingSpeed = 1;
  float flayY = 0;
  bool lockMove = false;
  bool isShiPin = true;
  // The fixed moment from which the advert timer counts days: 2024-03-01 19:50:10.
  LocalDateTime dateTime{2024, 3, 1, 19, 50, 10, 5};
  HC_FIELDS(PlayerCtrl, controller, (speedDefault, "speedDefcult"), speed, joystick, m_Camera, _cameraForward,
            _cameraRight, m_CamForward,
            m_Move, m_rigidbody, playerAnim, isFly, isGloding, glodingSpeed, flayY, lockMove, isShiPin)
  HC_OPERATIONS((OnAirAttackClick, "OnFitFlyClick"), IsFire, OffFire, FallDown)

  // The HUD's movement stick, which steers a hero whose template names none (the hero comes into a scene
  // apart from the HUD it is steered with).
  static constexpr const char* kMoveStick = "MoveJoystick";
  static Joystick* SceneMoveStick(World& world);

  // The collision layer of the surfaces under the flying hero.
  static constexpr int kFloorLayer = 7;
  // The flight climb was tuned at this frame time; the climb rate stays what it was there at any frame rate.
  static constexpr float kClimbTuningFrame = 1.0f / 60;
  // Aboard the mech, how far past the hero's own reach the machine stands out (it is set down 2 ahead).
  static constexpr float kMechReach = 2.5f;

  // Where the advert timer's interstitial requests go (placement label) instead of the ads manager, when
  // set: tools and tests that must not reach the advert network.
  static std::function<void(std::string_view placement)>& InterstitialRequest();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;
  // The mover alone moves the hero: whatever a contact pushed into its body is taken out each step.
  void FixedUpdate() override;

  // The movement step, called by the joystick every frame with (x, y, 0).
  void Move(Vec3 v);
  // Vertical flight input; the hero may not descend while the floor is less than 2 units below.
  void MoveFly(float h);
  void OnAirAttackClick();
  // Animation events.
  void IsFire();
  void OffFire() {}
  void FallDown() {}

  // Whole days from dateTime to the given moment, truncated towards zero.
  static long DaysSince(const LocalDateTime& from, const LocalDateTime& to);

 private:
  Sequence LookAudio();
  // Every move of the hero goes through here: the mover when it has one, and the play area's bounds.
  void Displace(const Vec3& step);
  void SetAnimFloat(std::string_view name, float v);
  SkillController* SkillCtrl() const;

  ListenerId moveListener_;
  Handle<Joystick> listenedStick_;
};

}  // namespace hc
