/*
 * Covers UI built from JSON content and the slider control. One test loads a panel as a template,
 * clones it twice and taps it, to show that names, paths and operations in the text become working
 * links inside each clone. Others look up entries in the font and sprite lists and expect bad
 * names to raise ContentError. The sprite, font and template stores are reached through global
 * accessors and outlive a World, so tests fill or clear them explicitly.
 */
#include <gtest/gtest.h>

#include "platform/behaviour_registry.h"
#include "platform/content.h"
#include "platform/render/screen.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprites.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_input.h"
#include "platform/world.h"

using namespace hc;

namespace {
class PanelProbe : public Behaviour {
 public:
  int closed = 0;
  // Starts at -1 so that a call to Open can be told from no call.
  int opened = -1;
  HC_FIELDS(PanelProbe)
  HC_OPERATIONS(OnClose, Open)
  void OnClose() { ++closed; }
  void Open(int which) { opened = which; }
};
// The panel JSON names this class by string, so it must be registered before that content is
// built.
HC_REGISTER_BEHAVIOUR(PanelProbe);

// The target ".." is a path from the Close button to its parent, Panel, where the probe sits.
// Panel stretches over the canvas, which puts the button at the centre of the screen.
const char* kPanel = R"({"objects": [{"name": "Canvas", "behaviours": [{"type": "Canvas"}], "children": [
  {"name": "Panel", "behaviours": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                                   {"type": "PanelProbe"}],
   "children": [
    {"name": "Close", "position": [0, 0, 0],
     "behaviours": [{"type": "RectTransform", "fields": {"sizeDelta": [100, 50]}},
                    {"type": "Image", "fields": {"sprite": "TestKnob", "color": [1, 0, 0]}},
                    {"type": "Button", "fields": {"onClick": [{"target": "..", "operation": "OnClose"},
                                                            {"target": "..", "operation": "Open", "argument": 4}]}}],
     "children": [{"name": "Text", "behaviours": [{"type": "Text", "fields": {"text": "关闭", "font": "TestFont",
                   "alignment": "MiddleCenter", "fontSize": 24}},
                  {"type": "TextGradient", "fields": {"topColor": [1, 1, 0], "bottomColor": [1, 0, 0]}}]}]}]}]}]})";
}  // namespace

TEST(UIContent, AuthoredPanelWorksAfterCloning) {
  World world;
  world.Service<Screen>().SetSize(1000, 500);
  // The sprite and font must be known before the panel is loaded, as unknown names are content
  // errors.
  Sprites().Add("TestKnob", SpriteInfo{{64, 64}, "", {}});
  Fonts().Add("TestFont", FontInfo{"/nowhere/test.ttf"});
  Templates::Shared().AddFromJson(Json::parse(kPanel), "panel_test.json");
  SceneObject* tpl = Templates::Shared().Find("Canvas");
  ASSERT_NE(tpl, nullptr);
  SceneObject* a = world.Clone(*tpl);
  SceneObject* b = world.Clone(*tpl);
  // Both clones cover the same pixels; the lower order makes the tap below reach only a.
  b->GetBehaviour<Canvas>()->sortingOrder = -1;  // under a
  world.Tick(0.02f);

  auto& in = world.Service<UIInput>();
  in.PointerDown(0, {500, 250});
  in.PointerUp(0, {500, 250});
  world.Tick(0.02f);
  auto* probeA = a->Find("Panel")->GetBehaviour<PanelProbe>();
  auto* probeB = b->Find("Panel")->GetBehaviour<PanelProbe>();
  EXPECT_EQ(probeA->closed, 1);  // the authored calls reach the clone's own panel
  EXPECT_EQ(probeA->opened, 4);
  EXPECT_EQ(probeB->closed, 0);

  auto* text = a->Find("Panel/Close/Text")->GetBehaviour<Text>();
  EXPECT_EQ(text->text, "关闭");
  EXPECT_EQ(text->alignment, TextAnchor::MiddleCenter);
  EXPECT_EQ(text->VertexColor(1), (Color{1, 1, 0, 1}));
  // Halfway between red at the bottom (0) and yellow at the top (1), green is 0.5.
  EXPECT_EQ(text->VertexColor(0.5f), (Color{1, 0.5f, 0, 1}));

  auto* image = a->Find("Panel/Close")->GetBehaviour<Image>();
  // Replaces the authored 100x50 with the sprite's own 64x64; the press that follows still lands
  // inside.
  EXPECT_TRUE(image->SetNativeSize());
  EXPECT_EQ(a->Find("Panel/Close")->GetBehaviour<RectTransform>()->sizeDelta, (Vec2{64, 64}));
  // Pressed colour tints the image while held.
  in.PointerDown(0, {500, 250});
  world.Tick(0.02f);
  EXPECT_LT(image->EffectiveColor().r, 1.0f);
  in.PointerUp(0, {500, 250});
  world.Tick(0.02f);
  // One tick after release the authored red is back exactly; the three-number colour gets alpha 1.
  EXPECT_EQ(image->EffectiveColor(), (Color{1, 0, 0, 1}));
  // The template store is shared, so a leftover "Canvas" would stay visible to other tests.
  Templates::Shared().Clear();
}

TEST(UIContent, ShippedListsLoad) {
  SetContentRoot(HEROCITY_CONTENT_DIR);
  // Drops entries added by other tests. No load is requested here, so Find itself has to bring in
  // the list from the content root.
  Fonts().Clear();
  Sprites().Clear();
  const FontInfo* font = Fonts().Find("Default");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->file, "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
  EXPECT_EQ(Sprites().Find("NoSuchSprite"), nullptr);  // the sprite list parses
}

TEST(UIContent, UnknownNamesAreErrorsNamingFileAndField) {
  struct Case {
    const char* behaviour;
    const char* message;
  } cases[] = {
      {R"({"type": "Image", "fields": {"sprite": "NoSuchSprite"}})", "no sprite named \"NoSuchSprite\""},
      {R"({"type": "Text", "fields": {"font": "Comic"}})", "no font named \"Comic\""},
      {R"({"type": "Image", "fields": {"fillMethod": "Radial90"}})", "Radial90"},
      {R"({"type": "Button", "fields": {"onClick": [{"target": "Nowhere", "operation": "X"}]}})", "Nowhere"},
  };
  for (const Case& c : cases) {
    // A fresh world per case keeps objects from a failed build out of the next one.
    World world;
    Json file = Json::parse(std::string(R"({"objects": [{"name": "W", "behaviours": [)") + c.behaviour + "]}]}");
    try {
      BuildObjects(file, "hud.json", world);
      // Reached only if no exception was thrown; it records the failure and lets the remaining
      // cases run.
      ADD_FAILURE() << "accepted " << c.behaviour;
    } catch (const ContentError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find("hud.json"), std::string::npos) << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << what;
    }
  }
}

TEST(UIControls, SliderFollowsThePointerAndNotifies) {
  World world;
  world.Service<Screen>().SetSize(1000, 500);
  SceneObject* canvas = world.CreateObject("Canvas");
  canvas->AddBehaviour<Canvas>();
  SceneObject* o = world.CreateObject("Volume", canvas);
  o->AddBehaviour<RectTransform>()->sizeDelta = {400, 40};  // x from 300 to 700 on screen
  o->AddBehaviour<Image>();
  SceneObject* fill = world.CreateObject("Fill", o);
  fill->AddBehaviour<RectTransform>();
  auto* slider = o->AddBehaviour<Slider>();
  slider->minValue = 0;
  slider->maxValue = 10;
  // The slider shows its value by moving this rectangle's right anchor: 0 is empty, 1 is full.
  slider->fillRect = fill->handle();
  std::vector<float> heard;
  slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
  world.Tick(0.02f);

  auto& in = world.Service<UIInput>();
  in.PointerDown(0, {400, 250});
  in.PointerMove(0, {600, 250});
  in.PointerMove(0, {900, 250});  // past the end: held at the maximum
  in.PointerUp(0, {900, 250});
  world.Tick(0.02f);
  // Value is (x - 300) / 400 * 10, so x = 400 gives 2.5 and 600 gives 7.5. The press itself sets a
  // value, while the lift at 900 changes nothing and stays silent.
  EXPECT_EQ(heard, (std::vector<float>{2.5f, 7.5f, 10}));
  EXPECT_FLOAT_EQ(fill->GetBehaviour<RectTransform>()->anchorMax.x, 1);

  slider->wholeNumbers = true;
  slider->SetValue(3.4f);
  slider->SetValue(3.2f);  // rounds to the same value: no news
  slider->SetValueWithoutNotify(8);
  // Only 3.4, rounded to 3, was added; the silent set to 8 changed the value but not this list.
  EXPECT_EQ(heard, (std::vector<float>{2.5f, 7.5f, 10, 3}));
  EXPECT_FLOAT_EQ(slider->value, 8);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.8f);
}
