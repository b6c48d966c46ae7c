#pragma once
// The targeting overlay on the game scene's second canvas ("Canvas_Secound"): the crosshair "zhunXin" snaps
// onto the nearest valid target inside a central screen box, screen markers point at the mission group's
// enemies (and an optional mission target) with their distances, and each frame the locked target and the
// aim point under the crosshair are published in the game manager for the hero's weapons and the mech.
// The lock is recomputed from scratch every frame.
#include <vector>

#include "enemies/enemy_squad.h"
#include "platform/behaviour.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/tween/tween.h"
#include "platform/ui/sprites.h"

namespace hc {

class Screen;
class Text;

class TargetingOverlay : public Behaviour {
 public:
  ObjectRef areaImg;  // the lock box picture: children 0 and 1 its horizontal edges, 2 and 3 its vertical ones
  float crosshairsVerPos = 0;
  float crosshairsHorPos = 0;
  float crosshairsFollowDis = 50;  // farthest lockable target from the hero
  ObjectRef kuangTrans;            // parent of the screen markers
  Handle<EnemySquad> bornEnemyGroup;
  std::vector<SpriteRef> localSgin;  // 0: a target at the edge or behind the camera, 1: on screen
  Vec3 posOF{0, 0, 0};
  ObjectRef tartgetPos;  // an extra marked target (free-mode missions)
  HC_FIELDS(TargetingOverlay, areaImg, crosshairsVerPos, crosshairsHorPos, crosshairsFollowDis, kuangTrans, bornEnemyGroup,
            localSgin, posOF, tartgetPos)
  HC_CONTENT_KEY("SecoundUi")

  // The crosshair ray leaves out this layer (the wingmen's shots).
  static constexpr int kIgnoredLayer = 10;
  static constexpr float kCrosshairMove = 0.2f;

  // An enemy whose attack landed on the hero this lately is marked as an attacker, in this colour.
  static constexpr float kAttackerMarked = 3;
  static constexpr Color kAttackerTint{1.0f, 0.3f, 0.22f, 1};

  void Update() override;

  void SetArea(Vec2 area);
  void ShowUIOutLine();
  void HiedUIOutLine();

  Vec2 area() const { return Arear; }
  // The enemies that get markers: the very list of live enemies of the linked group (none without one).
  std::vector<ObjectRef>* _enemptyListC();

 private:
  void HitPointScreen();
  void ChangeCrosshair();
  void EnemptyUIPos(SceneObject* target);
  void TouShiDiRen();
  void MoveCrosshair(const Vec3& to);
  void KeepOnScreen(SceneObject& marker, const Text* distance, const Screen& screen);
  // The overlay gives way to a panel that stops play (game over, mission complete, settings, level-up):
  // its crosshair and signs would sit on top of the panel's board.
  void HideUnderModalPanel();

  Vec2 Arear{0.8f, 0.8f};
  Vec3 outPoint{0, 0, 0};
  ObjectRef oldDis;
  Tween crosshairTween_;
  Vec3 crosshairGoal_{0, 0, 0};
  void FadeUIOutLine(float to);  // the target markers' outline towards `to` opacity
  Tween outlineTween_;
  ScheduledCallId hideOutline_;
};

}  // namespace hc
