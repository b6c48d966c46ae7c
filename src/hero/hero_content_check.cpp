/*
 * Walks the object trees under the given roots and stops at the first hero or targeting overlay
 * that lacks a needed part. Each failed check goes through Refuse, which does not return, so
 * content that passes has met every check.
 */
#include "hero/hero_content_check.h"

#include "hero/player_ctrl.h"
#include "platform/anim/animator.h"
#include "platform/physics/character_controller.h"
#include "platform/reflect.h"
#include "platform/scene_object.h"
#include "skills/skill_controller.h"
#include "ui/targeting_overlay.h"

namespace hc {

namespace {

// Being noreturn matters to the callers: the checks after a failed one use the pointer it tested.
[[noreturn]] void Refuse(const std::string& file, const SceneObject& o, const std::string& what) {
  ReadContext where;
  where.file = file;
  where.object = o.path();
  where.Fail(what);
}

// T must be named by the caller, since it appears in no parameter; roots without a T are passed
// over.
template <class T>
void ForEach(const std::vector<SceneObject*>& roots, auto&& check) {
  for (SceneObject* r : roots)
    for (T* b : r->GetBehavioursInChildren<T>(true)) check(*b);
}

}  // namespace

void CheckHeroContent(const std::vector<SceneObject*>& roots, const std::string& fileName) {
  ForEach<PlayerCtrl>(roots, [&](PlayerCtrl& ctrl) {
    SceneObject& hero = ctrl.object();
    if (!hero.GetBehaviour<CharacterController>()) Refuse(fileName, hero, "the hero has no CharacterController");
    SkillController* skills = hero.GetBehaviourInChildren<SkillController>(true);
    if (!skills) Refuse(fileName, hero, "the hero has no PlayerSkillCtrlBase among its children");
    // The gun is looked at after the controller is known to exist, and the error names the
    // controller's object, not the hero.
    if (!skills->Gun) Refuse(fileName, skills->object(), "the skill controller has no projectileActor (gun)");
    if (!hero.GetBehaviourInChildren<Animator>(true)) Refuse(fileName, hero, "the hero has no Animator among its children");
  });
  ForEach<TargetingOverlay>(roots, [&](TargetingOverlay& overlay) {
    if (!overlay.object().Find("zhunXin")) Refuse(fileName, overlay.object(), "the targeting overlay has no child \"zhunXin\"");
  });
}

}  // namespace hc
