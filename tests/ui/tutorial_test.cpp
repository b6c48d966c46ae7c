#include "platform/ui/button.h"
#include "core/feature_tally.h"
#include "platform/preferences.h"
#include "ui/tutorial_course.h"
#include "ui/tutorial_mask.h"
#include "ui/tutorial_step.h"
#include "ui_scene_fixture.h"

namespace hc::test {
namespace {

const char* kGuide = R"({"objects": [{"name": "Canvas", "behaviours": [{"type": "Canvas"}], "children": [
  {"name": "Control", "position": [100, 50, 0], "behaviours": [{"type": "RectTransform", "fields": {"sizeDelta": [200,
  100]}}]},
  {"name": "Mask", "behaviours": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
  "sizeDelta": [0, 0]}},
     {"type": "Image"}, {"type": "CircleGuide", "fields": {"radius": 5}}, {"type": "RectGuide", "fields": {"widths": 4,
     "heights": 2}},
     {"type": "GuideController", "fields": {"rectMat": {"shader": "UI/GuideRect"},
     "circleMat": {"shader": "UI/GuideCircle"}}}]}]}]})";

class GuideTest : public UiSceneTest {};

TEST_F(GuideTest, TheHoleFitsTheControlAndShrinksOntoIt) {
  BuildObjects(Json::parse(kGuide), "guide_test.json", world);
  world.Tick(kFrame);
  auto* guide = Get<TutorialMask>("Canvas/Mask");
  auto* canvas = Get<Canvas>("Canvas");
  auto* control = Get<RectTransform>("Canvas/Control");
  ASSERT_TRUE(guide->usable());
  Material* circle = Get<CircleGuide>("Canvas/Mask")->mat();
  EXPECT_EQ(circle, nullptr);  // nothing until the first guide call

  guide->Guide(*canvas, *control, GuideType::Circle);
  circle = Get<CircleGuide>("Canvas/Mask")->mat();
  ASSERT_NE(circle, nullptr);
  const float r = std::sqrt(100.0f * 100 + 50 * 50);  // a little under 112
  EXPECT_NEAR(circle->GetFloat("_Slider"), r + 5, 1e-3);
  EXPECT_NEAR(circle->GetVector("_Center").x, 100, 1e-3);
  EXPECT_NEAR(circle->GetVector("_Center").y, 50, 1e-3);

  guide->Guide(*canvas, *control, GuideType::Circle, 10, 0.5f);
  EXPECT_NEAR(circle->GetFloat("_Slider"), 10 * r, 1e-2);
  Seconds(0.25f);
  const float mid = circle->GetFloat("_Slider");
  EXPECT_LT(mid, 10 * r);
  EXPECT_GT(mid, r);
  Seconds(0.5f);
  EXPECT_FALSE(Get<CircleGuide>("Canvas/Mask")->scaling());
  EXPECT_NEAR(circle->GetFloat("_Slider"), r, r * 0.5f);  // the last blend before the end, without the margin

  guide->Guide(*canvas, *control, GuideType::Rect);
  Material* rect = Get<RectGuide>("Canvas/Mask")->mat();
  EXPECT_NEAR(rect->GetFloat("_SliderX"), 104, 1e-3);
  EXPECT_NEAR(rect->GetFloat("_SliderY"), 52, 1e-3);
  EXPECT_EQ(Get<Image>("Canvas/Mask")->material.get()->shader(), "UI/GuideRect");

  // A kind of hole that does not exist changes nothing.
  guide->Guide(*canvas, *control, static_cast<GuideType>(7));
  EXPECT_EQ(Get<Image>("Canvas/Mask")->material.get()->shader(), "UI/GuideRect");
}

TEST_F(GuideTest, ABrokenMaskIsReportedAndLeftUnusable) {
  struct Case {
    const char* behaviours;
    const char* message;
  } cases[] = {
      {R"([{"type": "GuideController", "fields": {"rectMat": {}, "circleMat": {}}}])", "mask初始化失败"},
      {R"([{"type": "Image"}, {"type": "GuideController", "fields": {"rectMat": {}}}])", "材质未赋值"},
  };
  for (const Case& c : cases) {
    World w;
    LogCapture logs;
    BuildObjects(Json::parse(std::string(R"({"objects": [{"name": "M", "behaviours": )") + c.behaviours + "}]}"),
                 "guide_test.json", w);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, c.message)) << c.message;
    EXPECT_FALSE(w.FindByName("M")->GetBehaviour<TutorialMask>()->usable());
  }
}

TEST_F(GuideTest, TheTutorialPassesATouchInsideItsHoleAndBlocksOneOutside) {
  world.Service<Preferences>().store().DeleteKey(TutorialCourse::kDoneKey);  // a new player
  OpenGame();
  ASSERT_TRUE(Shown("GameUI/Guide"));
  auto* mask = Get<TutorialMask>("GameUI/Guide/Mask");
  SceneObject* stick = At("GameUI/Canvas/MainPanel/MoveJoystick");
  EXPECT_EQ(mask->targetRect(), stick->GetBehaviour<RectTransform>());

  // Outside the hole: the settings button does not hear it.
  Tap("GameUI/Canvas/MainPanel/SettingBtn");
  EXPECT_FALSE(Shown("GameUI/Canvas/SettingPanel"));
  // Inside: the stick does; held over, it moves the course on to the attack button.
  auto& in = world.Service<UIInput>();
  in.PointerDown(5, Middle(*stick));
  in.PointerMove(5, Middle(*stick) + Vec2(0, 70));
  SceneObject* attack = At("GameUI/Canvas/MainPanel/HulkFitBtn/FitBtn");
  for (int i = 0; i < 60 && mask->targetRect() != attack->GetBehaviour<RectTransform>(); ++i) Frames(1);
  in.PointerUp(5, Middle(*stick) + Vec2(0, 70));
  ASSERT_EQ(mask->targetRect(), attack->GetBehaviour<RectTransform>());

  // The pointer comes to rest beside the control and bobs there.
  Seconds(1.02f);
  SceneObject* pointer = At("GameUI/Guide/Pointer");
  const Vec3 target = attack->position() - attack->up() * 50.0f + attack->right() * 50.0f;
  EXPECT_NEAR(pointer->position().x, target.x, 5);
  EXPECT_NEAR(pointer->position().y, target.y, 5);
  Seconds(0.5f);
  EXPECT_GT(pointer->position().y, target.y + 1);

  // The guide's own button skips a step wherever it lies; the last step done, the guide goes for good.
  Tap("GameUI/Guide/YinDaoTask");
  SceneObject* gift = At("GameUI/Canvas/MainPanel/GiftGroup/GiftEnergy");
  EXPECT_EQ(mask->targetRect(), gift->GetBehaviour<RectTransform>());
  Tap("GameUI/Canvas/MainPanel/GiftGroup/GiftEnergy");
  EXPECT_FALSE(Shown("GameUI/Guide"));
  EXPECT_EQ(world.Service<Preferences>().store().GetString(TutorialCourse::kDoneKey), "1");
  EXPECT_EQ(world.Service<FeatureTally>().count("tutorialStep"), 3);
  Tap("GameUI/Canvas/MainPanel/SettingBtn");
  EXPECT_TRUE(Shown("GameUI/Canvas/SettingPanel"));

  // The game scene loaded again brings its own UI in place of this one (the guide once shown holds
  // nothing of its scene past the load), and the guide stays away.
  Open("GameScene");
  int uis = 0;
  for (SceneObject* r : world.roots()) uis += r->name() == "GameUI" && !r->pendingDestroy();
  EXPECT_EQ(uis, 1);
  EXPECT_FALSE(Shown("GameUI/Guide"));
}

}  // namespace
}  // namespace hc::test
