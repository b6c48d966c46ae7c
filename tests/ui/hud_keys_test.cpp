// The keyboard and the controller reach every control of the HUD, for both hero kinds, and the settings
// panel lists the controls the key map knows.
#include <set>
#include <sstream>
#include <string>

#include "platform/audio/audio_system.h"
#include "platform/audio/silent_audio_backend.h"
#include "platform/input/key_map.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/key_binding_row.h"
#include "ui_scene_fixture.h"

namespace hc::test {
namespace {

// Turns one control string into the names it reaches. The suffix comes off the end of the whole
// string before the split at '|', so "A|B@up" gives A and B, and "FlyBtn@up" gives FlyBtn.
std::set<std::string> NamesOf(const std::string& control) {
  std::string names = control;
  for (const char* suffix : {"@up", "@down"}) {
    const std::string s = suffix;
    // The strict size test keeps the start position passed to compare from wrapping below zero on
    // a short string, and leaves a string that is nothing but a suffix as it is.
    if (names.size() > s.size() && names.compare(names.size() - s.size(), s.size(), s) == 0) names.resize(names.size() - s.size());
  }
  std::set<std::string> out;
  std::stringstream in(names);
  for (std::string n; std::getline(in, n, '|');) out.insert(n);
  return out;
}

class HudKeysTest : public UiSceneTest {
 protected:
  // Collects the names reached from one device. The rfind from position 0 can match only at the
  // start, so it is a prefix test: "gamepad a" counts for the controller and "space" for the
  // keyboard.
  std::set<std::string> KeyedNames(bool gamepad) {
    std::set<std::string> names;
    for (const auto& [key, control] : KeyMap::Defaults())
      if ((key.rfind("gamepad ", 0) == 0) == gamepad)
        for (const std::string& n : NamesOf(control)) names.insert(n);
    return names;
  }
};

TEST_F(HudKeysTest, EveryHudButtonHasAKeyAndAControllerButton) {
  OpenGame();
  SceneObject* hud = At("GameUI/Canvas/MainPanel");
  ASSERT_NE(hud, nullptr);
  const std::set<std::string> keys = KeyedNames(false), pads = KeyedNames(true);
  std::vector<SceneObject*> stack{hud};
  int buttons = 0;
  // Walks the tree with an explicit stack. Children are pushed before the Button check, so the
  // continue skips only the checks and objects below a plain holder are still visited.
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    for (size_t i = 0; i < o->childCount(); ++i) stack.push_back(o->GetChild(i));
    if (!o->GetBehaviour<Button>()) continue;
    ++buttons;
    // A button inside a named holder (the melee attack) is reached through its holder.
    const std::string name = o->name(), holder = o->parent() ? o->parent()->name() : "";
    EXPECT_TRUE(keys.count(name) || keys.count(holder)) << o->path() << " has no key";
    // These names are excused from the controller only; the check above still demands a key for
    // each of them.
    if (name != "SettingBtn" && name != "OkBtn" && name != "HealVideo" && name != "ClearCrimeBtn" &&
        name != "GiftEnergy" && name != "GiftPower" && name != "Heal" && name != "NormalSwitch" &&
        name != "SpecialSwitch")
      EXPECT_TRUE(pads.count(name) || pads.count(holder)) << o->path() << " has no controller button";
  }
  // A floor on the count, so the loop cannot pass by finding hardly any buttons under the panel.
  EXPECT_GE(buttons, 20);
  // The fly area (a stick, not a button) climbs, sinks and lands by keys.
  EXPECT_EQ(KeyMap().Target("space"), "FlyBtn@up");
}

TEST_F(HudKeysTest, TheNumberKeysHoldTheSkillsOfEitherHeroKind) {
  for (bool hulk : {true, false}) {
    SCOPED_TRACE(hulk ? "melee hero" : "flying hero");
    // Set before the game opens, because the skills expected below depend on the hero kind.
    vars().gameDefaultConfig.isHulk = hulk;
    OpenGame();
    const int count = hulk ? 4 : 5;
    KeyMap map;
    // All five number keys are tried for both kinds. The melee hero has four skills, so for it key
    // "5" must lead to no active object.
    for (int i = 0; i < 5; ++i) {
      const std::string key = std::to_string(i + 1);
      SceneObject* o = FindActiveNamed(world, map.Target(key));
      if (i >= count) {
        EXPECT_EQ(o, nullptr) << key;
        continue;
      }
      ASSERT_NE(o, nullptr) << key;
      // Keys count from 1 and skills from 0: key "3" is i = 2 and must find HulkSkill2 or
      // IronSkill2.
      EXPECT_EQ(o->name(), (hulk ? "HulkSkill" : "IronSkill") + std::to_string(i)) << key;
    }
    EXPECT_EQ(FindActiveNamed(world, "FlyBtn") != nullptr, !hulk);
  }
}

TEST_F(HudKeysTest, TheSettingsListTheKeyMapsControls) {
  OpenGame();
  // The loop runs over the key map's own list, so a control added there fails here until the panel
  // has a Key_ row with the same action and label.
  for (const KeyMap::Control& c : KeyMap::Controls()) {
    const std::string row = std::string("GameUI/Canvas/SettingPanel/Key_") + c.control;
    KeyBindingRow* r = Get<KeyBindingRow>(row);
    ASSERT_NE(r, nullptr) << row;
    EXPECT_EQ(r->action, c.control);
    EXPECT_EQ(Get<Text>(row + "/Label")->text, c.label);
  }
}

TEST_F(HudKeysTest, APanelThatStopsPlayHidesTheCrosshairAndTheLockAreaIsNeverDrawn) {
  OpenGame();
  CanvasGroup* overlay = Get<CanvasGroup>("Canvas_Secound");
  ASSERT_NE(overlay, nullptr);
  // The overlay's alpha is read after a frame has run, here and after each change of a panel
  // below.
  Frames(1);
  EXPECT_FLOAT_EQ(overlay->alpha, 1);
  for (PanelType kind : {PanelType::SET_PANEL, PanelType::GAMEOVER_PANEL, PanelType::MISSION_PANEL}) {
    SceneObject* panel = ui().GetPanel(SceneKind::GameScene, kind);
    ASSERT_NE(panel, nullptr);
    panel->SetActive(true);
    Frames(1);
    EXPECT_FLOAT_EQ(overlay->alpha, 0) << panel->path();
    // Each panel is closed again before the next one opens, so every kind is shown to hide the
    // overlay by itself.
    panel->SetActive(false);
    Frames(1);
    EXPECT_FLOAT_EQ(overlay->alpha, 1) << panel->path();
  }
  SceneObject* area = At("Canvas_Secound/AreaImg");
  ASSERT_NE(area, nullptr);
  // The check is on the area's children, not on the area object itself.
  for (SceneObject* edge : area->children()) EXPECT_FALSE(edge->activeInHierarchy()) << edge->path();
}

TEST_F(HudKeysTest, AHitFlashesTheEdgesThenFadesAndLowHealthWarns) {
  OpenGame();
  Image* flash = Get<Image>("GameUI/Canvas/MainPanel/HitFlash");
  ASSERT_NE(flash, nullptr);
  EXPECT_FLOAT_EQ(flash->color.a, 0);
  PlayerConfig& p = vars().playerConfig;
  // Starts from full health, so the small hits below stay far from the low health warning.
  p.HP = p.defcultHP;
  Frames(2);
  // Counts over all records since the start and never clears them, so the expected numbers are
  // running totals: 0, 1, 1, then 2.
  auto heardHits = [&] {
    int n = 0;
    for (const PlayRecord& r : world.Service<AudioSystem>().silent()->played()) n += r.clip == "HeroHit";
    return n;
  };
  EXPECT_EQ(heardHits(), 0);
  // A positive amount is damage and a negative one heals, as the last call in this test does.
  GameManager::Instance()->HPChange(p.defcultHP / 10);
  Frames(1);
  EXPECT_GT(flash->color.a, 0.5f);
  EXPECT_EQ(heardHits(), 1) << "a hit is heard";
  // Hits landing together are one blow to the ear; the next one after a moment is heard again.
  GameManager::Instance()->HPChange(1);
  Frames(1);
  GameManager::Instance()->HPChange(1);
  Frames(1);
  EXPECT_EQ(heardHits(), 1);
  Seconds(0.2f);
  GameManager::Instance()->HPChange(1);
  Frames(1);
  EXPECT_EQ(heardHits(), 2);
  EXPECT_FALSE(Shown("GameUI/Canvas/MainPanel/LowHealth"));
  Seconds(1);
  EXPECT_FLOAT_EQ(flash->color.a, 0);  // it fades by itself, so the hero stays in view
  // The amount is worked back from the current health so that a quarter is left: with defcultHP
  // 100 and HP 87 it is 87 - 25 = 62, which leaves 25.
  GameManager::Instance()->HPChange(p.HP - p.defcultHP / 4);
  Frames(1);
  EXPECT_TRUE(Shown("GameUI/Canvas/MainPanel/LowHealth"));
  GameManager::Instance()->HPChange(-p.defcultHP);  // healed
  Frames(1);
  EXPECT_FALSE(Shown("GameUI/Canvas/MainPanel/LowHealth"));
}

}  // namespace
}  // namespace hc::test
