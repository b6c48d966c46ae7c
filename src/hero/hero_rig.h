#pragma once
// The hero rig: the authoring step that turns a hero model into a playable hero. It adds the capsule
// mover and the physics body, the melee combo controller for the melee build, and places the hero's
// resource templates (gun, rocket and wingman slots, skill effects, camera anchor) under the hero, wiring
// them into the skill controller. It runs when a hero template is authored (tools/hero_rig), never
// during play; the game loads its checked-in result.
#include <optional>
#include <string>

#include "core/config_records.h"
#include "platform/reflect.h"

namespace hc {

class SceneObject;

struct HeroRig {
  // The error written when the model lacks its skill controller; the rig then changes nothing.
  static constexpr const char* kNoSkillCtrl = "请确定T-Pose节点上是否拥有<PlayerSkillCtrlBase>脚本";

  // Rigs `hero` (a model whose children carry SkillController). False, with one error line naming what
  // is missing, when the model or the configuration lacks a part the rig needs.
  static bool Apply(SceneObject& hero, const Res& res, bool isHulk);
  // Builds the model file's first object, rigs it and returns it in the content format of a template;
  // nothing when the file cannot be read or the rig refuses (the error is logged).
  static std::optional<Json> RigModelFile(const std::string& modelPath, const Res& res, bool isHulk);
};

}  // namespace hc
