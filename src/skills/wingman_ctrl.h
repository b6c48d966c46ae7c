#pragma once
// A wingman (tag "LiaoJi"): a small escort craft of the gun hero. It follows its slot beside the hero,
// picks a soldier, armoured car or tank of the crime-level spawner, flies up to it and fires a shot every
// 0.5 s. While it lives it shields the hero (the game manager hands it the hero's hits). After 30 points of
// damage it falls, bursts and frees its slot; it is gone 1 s later.
#include <vector>

#include "platform/behaviour.h"
#include "platform/handle.h"
#include "skills/skill_controller.h"

namespace hc {

class WingmanCtrl : public Behaviour {
 public:
  std::vector<ObjectRef> shotTemplates;
  int shotIndex = 0;          // the shot template this wingman fires
  bool isFire = false;        // in firing pose
  float fireTime = 0.5f;      // seconds until the next shot
  float floowTime = 0.1f;     // fraction of the way to its slot covered per frame
  ObjectRef transClose;       // its slot
  Handle<SkillController> companionPlaneCtrl;  // the controller owning the slot
  ObjectRef gameShow;         // a display object of its own, destroyed at death
  int blood = 30;
  ObjectRef firePoint;        // muzzle, the child named "Player_2017FeiDan"
  ObjectRef player;           // the skill controller's object, at the hero model's root
  ObjectRef targetObject;
  bool moveAround = false;    // leaving: dead or dismissed
  HC_FIELDS(WingmanCtrl, shotTemplates, shotIndex, isFire, fireTime, floowTime, transClose,
            companionPlaneCtrl, gameShow, blood, firePoint, player, targetObject, moveAround)
  HC_CONTENT_KEY("ComPanionPlaneBaseShotting")
  HC_OPERATIONS(BeAttack, StartFire, EndFire, Hide)

  static constexpr float kFirePeriod = 0.5f;
  static constexpr float kSearchRadius = 15;  // a drawn candidate nearer than this becomes the target
  static constexpr float kDropRadius = 20;    // a target farther than this is let go after a shot
  static constexpr float kFireRadius = 5;     // close enough to stop and fire
  static constexpr float kChaseStep = 0.2f;   // units per frame towards the target
  static constexpr float kShotSpeed = 40;     // units per second given to a shot's body
  static constexpr int kShotLayer = 10;

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  void BeAttack(int damage);
  void StartFire();
  virtual void EndFire();
  void Hide();

 protected:
  // Clones the wingman's shot at the muzzle, on the shot layer, flying at `aim`; null if it has none.
  SceneObject* SpawnShot(const Vec3& aim);
  // Frees the slot this wingman held on its owner.
  virtual void ReleaseSlot();
  SceneObject* Hero() const;

 private:
  void Fire(SceneObject& target);
  void Search();
  // The spawner found by its name, kept while it stays what the name finds: the search runs every frame.
  ObjectRef spawner_;
};

}  // namespace hc
