#pragma once
// The skill tests' stage: the combat arena with the hero of the chosen build at its spot, pressing the HUD's
// skill buttons by number as the player does, and soldiers placed where a case needs them.
#include <memory>
#include <string>
#include <vector>

#include "enemies/base_enemy.h"
#include "enemies/ground_movement.h"
#include "hero/player_ctrl.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/scene_object.h"
#include "skills/skill_controller.h"
#include "support/scenario.h"
#include "ui/hud_panel.h"

namespace hc::test {

class SkillArena {
 public:
  explicit SkillArena(bool isHulk, uint64_t seed = 1) : s({.scene = "ArenaScene", .isHulk = isHulk, .seed = seed}) {
    if (!s.loaded()) return;
    hero = s.SpawnHero(s.world().FindByName("HeroSpawn")->position() + Vec3(0, 1.1f, 0));
    // The HUD's skill buttons, without their screen: a press is the call the button makes.
    hud = s.world().CreateObject("HUD")->AddBehaviour<HudPanel>();
    s.Step(0.2f);
  }

  // The panel refreshes its buttons when switched off, which needs the game manager: it goes first.
  ~SkillArena() {
    if (hud) s.world().DestroyImmediate(&hud->object());
  }
  SkillArena(const SkillArena&) = delete;
  SkillArena& operator=(const SkillArena&) = delete;

  SkillController* skills() const {
    SceneObject* h = hero ? s.Hero() : nullptr;
    return h ? h->GetBehaviourInChildren<SkillController>(true) : nullptr;
  }
  hc::Gun* gun() const {
    SkillController* c = skills();
    return c ? c->Gun.get() : nullptr;
  }
  void Press(int button) { hud->OnSkillBtnDown(button); }

  // A soldier standing still at `at` (it neither walks nor shoots, so the hero's numbers are the skill's).
  SceneObject* Soldier(const Vec3& at) {
    SceneObject* o = s.Spawn("Soldier", at);
    if (!o) return nullptr;
    if (auto* m = o->GetBehaviour<GroundMovement>()) m->SetEnabled(false);
    if (auto* a = o->GetBehaviour<NavMeshAgent>()) a->SetEnabled(false);
    return o;
  }
  int HP(SceneObject* enemy) const {
    auto* e = enemy ? enemy->GetBehaviour<BaseEnemy>() : nullptr;
    return e ? e->HP : -1;
  }

  // Live clones of a template anywhere in the scene.
  int Clones(std::string_view templateName) {
    const std::string name = std::string(templateName) + "(Clone)";
    int n = 0;
    auto walk = [&](auto&& self, const SceneObject& o) -> void {
      if (o.name() == name && !o.pendingDestroy()) ++n;
      for (SceneObject* c : o.children()) self(self, *c);
    };
    for (SceneObject* r : s.world().roots()) walk(walk, *r);
    return n;
  }

  Scenario s;
  SceneObject* hero = nullptr;
  HudPanel* hud = nullptr;
};

}  // namespace hc::test
