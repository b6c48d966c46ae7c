#pragma once
// The gun hero in the combat arena with its special skills running, and heavy targets made on the spot:
// a box tagged "Enemy" with the target marker of an armoured car, helicopter or tank and a receiver that
// counts the damage it takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "city/target_marker.h"
#include "enemies/enemy_spawner.h"
#include "platform/behaviour_registry.h"
#include "platform/physics/collider.h"
#include "skills/skill_controller.h"
#include "support/scenario.h"
#include "ui/targeting_overlay.h"

namespace hc::test {

// Takes "BeAttack" and keeps every amount.
class DamageTally : public Behaviour {
 public:
  int taken = 0;
  int hits = 0;
  std::vector<int> amounts;
  HC_FIELDS(DamageTally, taken, hits, amounts)
  HC_OPERATIONS(BeAttack)
  void BeAttack(int damage) {
    taken += damage;
    ++hits;
    amounts.push_back(damage);
  }
  int HitsOf(int amount) const { return static_cast<int>(std::count(amounts.begin(), amounts.end(), amount)); }
};

class SpecialSkillsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s = std::make_unique<Scenario>(ScenarioOptions{.scene = "ArenaScene", .isHulk = false, .frameSeconds = 1.0f / 30});
    ASSERT_TRUE(s->loaded()) << s->error();
    s->Frame();
    hero = s->SpawnHero({0, 1.1f, 0});  // the arena's own hero is the melee one
    ASSERT_NE(hero, nullptr);
    // The tests lock the crosshair themselves, on the targets they make.
    for (TargetingOverlay* overlay : world().FindObjectsOfType<TargetingOverlay>()) overlay->SetEnabled(false);
    s->Frame();
    skills = hero->GetBehaviourInChildren<SkillController>();
    ASSERT_NE(skills, nullptr);
  }

  // A point on the ground beside the hero.
  Vec3 Around(float x, float z) const { return Vec3(hero->position().x + x, 0, hero->position().z + z); }
  // A target standing at `at` (its origin at its feet, as the vehicles' are), locked by the crosshair.
  SceneObject* Target(ToolTypes::EnemyKind kind, const Vec3& at, bool marker = true) {
    SceneObject* t = world().CreateObject("Target");
    t->SetTag("Enemy");
    t->SetLayer(9);
    t->SetPosition(at);
    t->AddBehaviour<BoxCollider>([](BoxCollider& b) { b.size = Vec3(3, 2, 3);
      b.center = Vec3(0, 1, 0);
    });
    if (marker) t->AddBehaviour<TargetMarker>([&](TargetMarker& a) { a.enemyType = kind; });
    t->AddBehaviour<DamageTally>();
    s->gm().outPos = t->handle();
    return t;
  }
  void Select(SpecialSkillType type) { skills->specialSkillType = type; }
  World& world() { return s->world(); }
  GameManager& gm() { return s->gm(); }
  std::vector<ObjectRef>& wingmen() { return gm().wingmanList; }
  size_t FreeSlots() const {
    size_t n = 0;
    for (const WingmanSlot& slot : skills->wingmanSquadron.wingmanSlots) n += slot.isInit ? 0 : 1;
    return n;
  }

  std::unique_ptr<Scenario> s;
  SceneObject* hero = nullptr;
  SkillController* skills = nullptr;
};

}  // namespace hc::test
