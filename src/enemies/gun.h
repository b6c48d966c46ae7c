#pragma once
// The game's gun: fires physical bullets from a spawn locator with a muzzle flash, ejected shells, a recoil
// trigger and optional rapid fire, shotgun pellets and a salvo of steered missiles. Enemy guns are switched
// on and off by their kinds while they attack; the mech and the hero's gatling call FireStart/FireEnd.
// While the game is paused (a race cut-in) the enemies' guns hold fire; the hero's side keeps firing.
#include <functional>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/behaviour.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace hc {

// One ammunition kind.
struct Ammunition {
  std::string name;
  ObjectRef bombTemplate;  // the bullet, a rigid body
  ObjectRef muzzleflare;
  float min = 0;           // range of the launch force
  float max = 0;
  bool rapidFire = false;
  float rapidFireCooldown = 0;
  bool shotgunBehavior = false;
  int shotgunPellets = 0;
  ObjectRef shellTemplate;
  bool hasShells = false;
  HC_STRUCT(Ammunition, name, bombTemplate, muzzleflare, min, max, rapidFire, rapidFireCooldown, shotgunBehavior,
            shotgunPellets, shellTemplate, hasShells)
};

class Gun : public Behaviour {
 public:
  ObjectRef spawnLocator;  // where bullets start and which way they fly
  ObjectRef spawnLocatorMuzzleFlare;
  ObjectRef shellLocator;
  Handle<Animator> recoilAnimator;  // gets "recoil_trigger" per shot
  std::vector<ObjectRef> shotgunLocator;
  std::vector<Ammunition> bombList;
  std::string FauxName;
  bool UImaster = true;
  bool CameraShake = true;  // shake the camera per missile of a salvo
  float rapidFireDelay = 0;
  ObjectRef CameraShakeCaller;
  float firingTimer = 0;
  bool firing = false;
  int bombType = 0;
  bool swarmMissileLauncher = false;
  bool Torque = false;
  float torqueMin = 0;
  float torqueMax = 0;
  bool MinorRotate = false;
  bool MajorRotate = false;
  bool isPlayer = false;  // bullets belong to the hero's side
  int attackPower = 0;       // damage base handed to every bullet
  int MissileCount = 10;   // missiles per salvo
  HC_FIELDS(Gun, spawnLocator, spawnLocatorMuzzleFlare, shellLocator, recoilAnimator, shotgunLocator,
            bombList, FauxName, UImaster, CameraShake, rapidFireDelay, CameraShakeCaller, firingTimer, firing, bombType,
            swarmMissileLauncher, Torque, (torqueMin, "Tor_min"), (torqueMax, "Tor_max"), MinorRotate, MajorRotate,
            isPlayer,
            (attackPower, "fitPower"), (MissileCount, "FeiDanCount"))
  HC_CONTENT_KEY("projectileActor")
  HC_OPERATIONS(FireStart, FireEnd, Fire, (SetAttackType, "SetFitType"), Switch, RandomizeRotation,
                Major_RandomizeRotation)

  void FireStart();
  void FireEnd();
  // One shot of the selected kind; nothing (and one log line) when the gun has no such kind.
  void Fire();
  void SetAttackType(int value) { bombType = value; }
  // Steps the selected kind, wrapping at both ends.
  void Switch(int value);
  void FireMissileSalvoStart(SceneObject* target, std::function<void()> action);
  void FireMissileSalvoStart(const Vec3& point, std::function<void()> action);
  void RandomizeRotation();
  void Major_RandomizeRotation();

  void Update() override;

  // The sideways slot of missile i (2..n+1) of a salvo of n.
  static int SalvoSlot(int i, int n);
  // Whether the gun holds fire now (an enemy gun while the game is paused).
  bool HoldingFire() const;

 private:
  Sequence Salvo(ObjectRef target, Vec3 point, std::function<void()> action);
  Sequence SteerMissile(ObjectRef missile, ObjectRef target, Vec3 point);
  const Ammunition* Kind() const;
  SceneObject* Spawn(const ObjectRef& tmpl, const SceneObject& at, bool attach);
  SceneObject* Spawn(const SceneObject& tmpl, const Vec3& position, const Quat& rotation, bool attach);
  void Pellets(const Ammunition& k);
  SceneObject& Shooter();
  int rotationStep_ = 0;
  bool reportedNoKind_ = false;
};

}  // namespace hc
