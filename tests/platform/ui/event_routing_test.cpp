#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/screen.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_input.h"
#include "platform/world.h"

using namespace hc;

namespace {
// Records every pointer event it receives, as "<object>:<event>".
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
 public:
  std::vector<std::string>* log = nullptr;
  HC_FIELDS(Recorder)
  void Note(const char* what) { log->push_back(object().name() + ":" + what); }
  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
  void OnPointerClick(PointerEventData&) override { Note("click"); }
  void OnBeginDrag(PointerEventData&) override { Note("begin"); }
  void OnDrag(PointerEventData&) override { Note("drag"); }
  void OnEndDrag(PointerEventData&) override { Note("end"); }
};

// Records presses and clicks only.
class PressRecorder : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  std::vector<std::string>* log = nullptr;
  HC_FIELDS(PressRecorder)
  void Note(const char* what) { log->push_back(object().name() + ":" + what); }
  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
  void OnPointerClick(PointerEventData&) override { Note("click"); }
};

struct UIFixture : ::testing::Test {
  World world;
  std::vector<std::string> clicks;
  void SetUp() override { world.Service<Screen>().SetSize(1000, 500); }

  Canvas* MakeCanvas(const char* name, int order) {
    auto* c = world.CreateObject(name)->AddBehaviour<Canvas>();
    c->sortingOrder = order;
    return c;
  }
  SceneObject* MakeElement(const char* name, SceneObject* parent, Vec2 size) {
    SceneObject* o = world.CreateObject(name, parent);
    auto* rt = o->AddBehaviour<RectTransform>();
    rt->sizeDelta = size;
    o->AddBehaviour<Image>();
    return o;
  }
  Button* MakeButton(const char* name, SceneObject* parent, Vec2 size) {
    SceneObject* o = MakeElement(name, parent, size);
    auto* b = o->AddBehaviour<Button>();
    b->onClick.AddListener([this, name] { clicks.push_back(name); });
    return b;
  }
  void Tap(Vec2 p, int id = 0) {
    auto& in = world.Service<UIInput>();
    in.PointerDown(id, p);
    in.PointerUp(id, p);
    world.Tick(0.02f);
  }
};
}  // namespace

TEST_F(UIFixture, ClicksReachTheTopmostClickableElement) {
  // The popup canvas is made first but sorts above the HUD.
  Canvas* popup = MakeCanvas("Popup", 1);
  Canvas* hud = MakeCanvas("HUD", 0);
  MakeButton("Back", &hud->object(), {1000, 500});
  Button* front = MakeButton("Front", &hud->object(), {200, 100});
  SceneObject* label = world.CreateObject("Label", &front->object());
  label->AddBehaviour<Text>();  // touching the label counts as touching its button
  Button* ok = MakeButton("Ok", &popup->object(), {50, 50});
  world.Tick(0.02f);

  Tap({500, 250});
  Tap({540, 260});
  Tap({900, 450});
  EXPECT_EQ(clicks, (std::vector<std::string>{"Ok", "Front", "Back"}));
  clicks.clear();

  // A non-interactable button still covers what is behind it but does nothing.
  front->SetInteractable(false);
  Tap({540, 260});
  EXPECT_TRUE(clicks.empty());
  front->SetInteractable(true);

  // A group that no longer blocks touches lets them through to what is behind.
  auto* group = front->object().AddBehaviour<CanvasGroup>();
  group->blocksRaycasts = false;
  Tap({540, 260});
  EXPECT_EQ(clicks, (std::vector<std::string>{"Back"}));
  clicks.clear();
  group->blocksRaycasts = true;
  group->interactable = false;  // non-interactable through the group
  Tap({540, 260});
  EXPECT_TRUE(clicks.empty());
  group->interactable = true;

  // Later siblings lie over earlier ones; an inactive one is not there at all.
  ok->object().SetActive(false);
  Tap({500, 250});
  EXPECT_EQ(clicks, (std::vector<std::string>{"Front"}));
  clicks.clear();
  front->object().SetSiblingIndex(0);
  Tap({500, 250});
  EXPECT_EQ(clicks, (std::vector<std::string>{"Back"}));
}

TEST_F(UIFixture, TouchFilterSwallowsTouchesThatReachItsCanvas) {
  Canvas* hud = MakeCanvas("HUD", 0);
  MakeButton("Fire", &hud->object(), {100, 100});
  Canvas* popup = MakeCanvas("Popup", 1);
  MakeButton("Corner", &popup->object(), {50, 50})->object().SetLocalPosition({-400, -200, 0});  // bottom-left
  world.Tick(0.02f);

  // A mask on the HUD that only lets touches through inside the fire button's rectangle.
  SceneObject* fire = hud->object().GetChild(0);
  hud->SetTouchFilter([fire](const Vec2& p) { return !RectTransformUtility::RectangleContainsScreenPoint(*fire, p); });
  Tap({500, 250});   // inside the hole
  Tap({549, 250});
  Tap({551, 250});   // just outside: taken by the mask
  Tap({100, 50});    // the popup above the mask is not affected
  EXPECT_EQ(clicks, (std::vector<std::string>{"Fire", "Fire", "Corner"}));
  clicks.clear();

  // A filter on the canvas above also covers the canvases below it.
  popup->SetTouchFilter([](const Vec2&) { return true; });
  Tap({500, 250});
  Tap({100, 50});
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(world.Service<EventSystem>().Raycast({500, 250}), nullptr);
}

TEST_F(UIFixture, PressDragAndClickSequence) {
  std::vector<std::string> log;
  Canvas* hud = MakeCanvas("HUD", 0);
  SceneObject* area = MakeElement("Area", &hud->object(), {400, 400});
  area->AddBehaviour<Recorder>()->log = &log;
  SceneObject* pad = MakeElement("Pad", &hud->object(), {1000, 500});
  pad->SetSiblingIndex(0);  // behind the area
  auto* padDrag = pad->AddBehaviour<Recorder>();
  padDrag->log = &log;
  world.Tick(0.02f);
  auto& in = world.Service<UIInput>();

  // A drag of the object that was pressed ends in a click too (it handles both).
  in.PointerDown(3, {500, 250});
  in.PointerMove(3, {505, 250});  // under the threshold: no drag yet
  in.PointerMove(3, {530, 250});
  in.PointerMove(3, {540, 250});
  in.PointerUp(3, {540, 250});
  world.Tick(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"Area:down", "Area:begin", "Area:drag", "Area:drag", "Area:up",
                                           "Area:click", "Area:end"}));
  log.clear();

  // Lifting elsewhere: up but no click.
  in.PointerDown(3, {500, 250});
  in.PointerUp(3, {950, 450});
  world.Tick(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"Area:down", "Area:begin", "Area:drag", "Area:up", "Area:end"}));
  log.clear();

  // Two fingers at once keep their own presses.
  in.PointerDown(1, {500, 250});
  in.PointerDown(2, {900, 450});
  in.PointerUp(2, {900, 450});
  in.PointerUp(1, {500, 250});
  world.Tick(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"Area:down", "Pad:down", "Pad:up", "Pad:click", "Area:up", "Area:click"}));
}

namespace {
class DragOnly : public Behaviour, public IDragHandler {
 public:
  std::vector<std::string>* log = nullptr;
  HC_FIELDS(DragOnly)
  void OnDrag(PointerEventData& e) override { log->push_back("View:drag " + std::to_string(int(e.delta.x))); }
};
}  // namespace

TEST_F(UIFixture, ADragTakenByAnotherObjectCancelsThePress) {
  std::vector<std::string> log;
  Canvas* hud = MakeCanvas("HUD", 0);
  SceneObject* view = MakeElement("View", &hud->object(), {1000, 500});
  view->AddBehaviour<DragOnly>()->log = &log;
  Button* skill = MakeButton("Skill", view, {100, 100});  // drags over the button turn the view
  skill->object().AddBehaviour<PressRecorder>()->log = &log;
  world.Tick(0.02f);
  auto& in = world.Service<UIInput>();

  // A tap on the button is a click.
  Tap({500, 250});
  EXPECT_EQ(log, (std::vector<std::string>{"Skill:down", "Skill:up", "Skill:click"}));
  EXPECT_EQ(clicks, (std::vector<std::string>{"Skill"}));
  log.clear();
  clicks.clear();

  // A drag that starts on the button goes to the view: the button is released at once, without a click.
  in.PointerDown(0, {500, 250});
  in.PointerMove(0, {520, 250});
  in.PointerMove(0, {525, 250});
  in.PointerUp(0, {500, 250});
  world.Tick(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"Skill:down", "Skill:up", "View:drag 20", "View:drag 5", "View:drag -25"}));
  EXPECT_TRUE(clicks.empty());
  EXPECT_FALSE(skill->isPressed());
}
