/*
 * Builds panels from JSON and checks how the manager scales, registers and finds them, and how a
 * button table entry turns into text, sprite, animation, sound and handler. The fixture loads the
 * shared configuration and a test sprite first, then a test builds the objects and ticks once so
 * that the panels register. Registered panels start hidden, so a test must activate one before
 * tapping its buttons. Results are read from the objects, the captured log and the silent audio
 * backend's records.
 */
#include <gtest/gtest.h>

#include "core/audio_manager.h"
#include "core/manager_vars.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/silent_audio_backend.h"
#include "platform/behaviour_registry.h"
#include "platform/content.h"
#include "platform/log.h"
#include "platform/render/screen.h"
#include "platform/tween/tweens.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_input.h"
#include "ui/base_panel.h"
#include "ui/ui_manager.h"

namespace hc::test {
namespace {

// Records the order in which its handler ran among a button's click handlers.
class ClickProbe : public Behaviour {
 public:
  // No fields are declared, but Clicked is listed as an operation so that a button entry in the
  // JSON can call it by name.
  HC_FIELDS(ClickProbe)
  HC_OPERATIONS(Clicked)
  void Clicked() { ++clicks; }
  int clicks = 0;
};
// Registration is what lets the JSON below create the probe from its type name.
HC_REGISTER_BEHAVIOUR(ClickProbe);

// Three entries cover three cases: Die has a caption, an animation, a sound and a handler on the
// panel itself ("."); the second names no button; Keep has no caption and takes its size from the
// sprite. The panel Again repeats Hud's scene and kind on purpose, to be refused.
const char* kPanels = R"({"objects": [{"name": "Canvas", "behaviours": [{"type": "Canvas"}], "children": [
  {"name": "Hud", "behaviours": [
     {"type": "RectTransform", "fields": {"sizeDelta": [1280, 720]}},
     {"type": "ClickProbe"},
     {"type": "BasePanel", "fields": {"panelInfo": {"scenceType": "GAME_Scence", "panelType": "MAIN_PANEL"},
       "btnCtrls": [
         {"button": "Die", "buttonName": "死亡", "tweenEffect": "LEFTMOVE", "soundType": "DIE",
          "action": [{"target": ".", "operation": "Clicked"}]},
         {"buttonName": "没有按钮"},
         {"button": "Keep", "sprite": "TestIcon", "isUseSpriteScale": true, "tweenEffect": "ROTATEBIG",
          "isNotPlayBrnAudio": true}]}}],
   "children": [
     {"name": "Die", "position": [-200, 0, 0], "behaviours": [{"type": "RectTransform", "fields": {"sizeDelta": [100,
     50]}},
        {"type": "Image"}, {"type": "Button"}],
      "children": [{"name": "Text", "behaviours": [{"type": "Text", "fields": {"text": "旧"}}]}]},
     {"name": "Keep", "position": [200, 0, 0], "behaviours": [{"type": "RectTransform", "fields": {"sizeDelta": [100,
     50]}},
        {"type": "Image"}, {"type": "Button"}],
      "children": [{"name": "Text", "behaviours": [{"type": "Text", "fields": {"text": "保留"}}]}]}]},
  {"name": "Again", "behaviours": [{"type": "RectTransform"},
     {"type": "BasePanel", "fields": {"panelInfo": {"scenceType": "GAME_Scence", "panelType": "MAIN_PANEL"}}}]}
]}]})";

class PanelFrameworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The content root comes first because the configuration file on the next line is read from
    // it.
    SetContentRoot(HEROCITY_CONTENT_DIR);
    ManagerVars::ReplaceShared(ManagerVars::FromJson(ReadJsonFile(ManagerVars::ResourcePath()), "Manager.json"));
    // Added before any test builds its objects, since the Keep entry refers to this sprite. Its 64
    // by 32 differs from the button's 100 by 50, so a resize can be seen.
    Sprites().Add("TestIcon", SpriteInfo{{64, 32}, "", {}});
    world.Service<Screen>().SetSize(1280, 720);
  }
  // Corners 0 and 2 lie diagonally opposite, so their average is the middle: (100, 50) and (200,
  // 100) give (150, 75). Press and release go in before a single tick.
  void Tap(SceneObject* o) {
    auto c = RectTransformUtility::GetWorldCorners(*o);
    Vec2 p{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    world.Service<UIInput>().PointerDown(0, p);
    world.Service<UIInput>().PointerUp(0, p);
    world.Tick(0.02f);
  }
  World world;
};

// The scale is the smaller of width / 1280 and height / 720, used for both axes so that nothing is
// stretched. 2560x1080 gives 2 and 1.5, so 1.5; 1440x1080 gives 1.125 and 1.5, so 1.125.
TEST_F(PanelFrameworkTest, PanelsAreScaledToTheScreen) {
  struct Case {
    int w, h;
    Vec2 scale;
  } cases[] = {{2560, 1080, {1.5f, 1.5f}}, {1440, 1080, {1.125f, 1.125f}}, {1920, 1080, {1.5f, 1.5f}},
               {1280, 720, {1, 1}}, {640, 720, {0.5f, 0.5f}}};
  for (const Case& c : cases) {
    // Every case gets its own world, and the manager is fetched after the screen size is set,
    // because its scale must match that screen.
    World w;
    w.Service<Screen>().SetSize(c.w, c.h);
    UIManager* ui = UIManager::Instance();
    EXPECT_FLOAT_EQ(ui->scale().x, c.scale.x) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(ui->scale().y, c.scale.y) << c.w << "x" << c.h;
    SceneObject* root = w.CreateObject("P");
    ui->AddPanel(SceneKind::GameScene, PanelType::GIFT_PANEL, root);
    // Adding a panel both applies the scale to its root and hides it.
    EXPECT_FLOAT_EQ(root->localScale().x, c.scale.x);
    EXPECT_FALSE(root->activeSelf());
  }
}

TEST_F(PanelFrameworkTest, RegistrationLookupAndBadEntries) {
  // The capture starts before the build, or the messages logged while the panels register would be
  // missed.
  LogCapture logs;
  BuildObjects(Json::parse(kPanels), "panels_test.json", world);
  world.Tick(0.02f);
  UIManager* ui = UIManager::Instance();
  SceneObject* hud = ui->GetPanel(SceneKind::GameScene, PanelType::MAIN_PANEL);
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(hud->name(), "Hud");
  EXPECT_FALSE(hud->activeSelf());  // registered panels start hidden
  // The second panel of the same kind is refused and keeps its visibility.
  EXPECT_TRUE(logs.Contains(LogLevel::Warning, "All Panel IS FINISH LOAD"));
  EXPECT_TRUE(world.FindByName("Canvas/Again")->activeSelf());
  // An entry without its button is reported once and the others are still wired.
  EXPECT_TRUE(logs.Contains(LogLevel::Error, "Hud: button table entry 1 has no button"));
  EXPECT_EQ(hud->Find("Die/Text")->GetBehaviour<Text>()->text, "死亡");
  EXPECT_EQ(hud->Find("Keep/Text")->GetBehaviour<Text>()->text, "保留");
  EXPECT_EQ(hud->Find("Keep")->GetBehaviour<Image>()->sprite.name, "TestIcon");
  // isUseSpriteScale replaces the size from the JSON, 100 by 50, with the sprite's own.
  EXPECT_EQ(hud->Find("Keep")->GetBehaviour<RectTransform>()->sizeDelta, (Vec2{64, 32}));

  // Cleared so that the warnings below can only come from the lookups. The two misses differ: the
  // menu scene has no panels at all, while the game scene lacks just this kind.
  logs.Clear();
  EXPECT_EQ(ui->GetPanel(SceneKind::MenuScene, PanelType::MAIN_PANEL), nullptr);
  EXPECT_TRUE(logs.Contains(LogLevel::Warning, "This scence is not BeReading"));
  EXPECT_EQ(ui->GetPanel(SceneKind::GameScene, PanelType::GIFT_PANEL), nullptr);
  EXPECT_TRUE(logs.Contains(LogLevel::Warning, "In[GAME_Scence] Scence [GIFT_PANEL]Not Be Load"));

  // Opening a kind that is not registered still applies the opener's own visibility.
  hud->SetActive(true);
  auto* base = hud->GetBehaviour<BasePanel>();
  EXPECT_EQ(base->GetPanel(PanelType::SET_PANEL, true), nullptr);
  EXPECT_TRUE(hud->activeSelf());
  EXPECT_EQ(base->GetPanel(PanelType::SET_PANEL, false), nullptr);
  EXPECT_FALSE(hud->activeSelf());
}

TEST_F(PanelFrameworkTest, AClickRunsTheHandlerTheAnimationTheSoundAndTheClick) {
  AudioManager::Instance();
  // A running scene has its tweens before the first press (one made mid-frame would step from the next).
  world.Service<Tweens>();
  BuildObjects(Json::parse(kPanels), "panels_test.json", world);
  world.Tick(0.02f);
  SceneObject* hud = UIManager::Instance()->GetPanel(SceneKind::GameScene, PanelType::MAIN_PANEL);
  hud->SetActive(true);
  world.Tick(0.02f);
  auto& audio = *world.Service<AudioSystem>().silent();
  // Drops whatever was played so far, so the list below holds only the sounds of this tap.
  audio.ClearRecords();
  SceneObject* die = hud->Find("Die");
  const Vec3 start = die->localPosition();
  Tap(die);
  EXPECT_EQ(hud->GetBehaviour<ClickProbe>()->clicks, 1);
  std::vector<std::string> clips;
  for (const PlayRecord& r : audio.played()) clips.emplace_back(r.clip);
  // The order matters too: the entry's own sound comes before the common click sound.
  EXPECT_EQ(clips, (std::vector<std::string>{"DIE", "BTN01"}));
  EXPECT_LT(die->localPosition().x, start.x);  // nudged left...
  // Twenty ticks of 0.02 are 0.4 seconds, enough for the nudge to run out and back.
  for (int i = 0; i < 20; ++i) world.Tick(0.02f);
  EXPECT_EQ(die->localPosition(), start);  // ...and back exactly where it was

  audio.ClearRecords();
  SceneObject* keep = hud->Find("Keep");
  Tap(keep);
  // isNotPlayBrnAudio drops the common click, and this entry names no soundType, so nothing is
  // played.
  EXPECT_TRUE(audio.played().empty());  // no click sound for this one
  EXPECT_GT(keep->localEulerAngles().z, 1);
  for (int i = 0; i < 30; ++i) world.Tick(0.02f);
  // After another 0.6 seconds the turn has run back. The angle is compared with a tolerance,
  // unlike the position above, which must match exactly.
  EXPECT_NEAR(keep->localEulerAngles().z, 0, 1e-3);
}

}  // namespace
}  // namespace hc::test
