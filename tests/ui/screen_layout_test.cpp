// Every screen at the window shapes players have: 16:9 (two sizes), 4:3 and 21:9. Each panel of each scene
// is opened in turn, and what it can show must lie inside the screen, every text must fit its box, the
// buttons shown together must not cover each other or sit across the edge of the board they stand on, and a
// panel opened over another must hide it behind a shade.
#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"
#include "ui/base_panel.h"
#include "ui_scene_fixture.h"

namespace hc::test {
namespace {

struct ScreenSize {
  int w, h;
};
std::ostream& operator<<(std::ostream& os, const ScreenSize& s) { return os << s.w << "x" << s.h; }

struct Box {
  float x0, y0, x1, y1;
  bool Inside(const Box& o, float inset = 0) const {
    return x0 >= o.x0 + inset - 0.5f && y0 >= o.y0 + inset - 0.5f && x1 <= o.x1 - inset + 0.5f &&
           y1 <= o.y1 - inset + 0.5f;
  }
  bool Overlaps(const Box& o) const {
    return std::min(x1, o.x1) - std::max(x0, o.x0) > 0.5f && std::min(y1, o.y1) - std::max(y0, o.y0) > 0.5f;
  }
};
std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "(" << b.x0 << "," << b.y0 << ")-(" << b.x1 << "," << b.y1 << ")";
}

Box ScreenBox(const SceneObject& o) {
  auto c = RectTransformUtility::GetWorldCorners(o);
  Box b{1e30f, 1e30f, -1e30f, -1e30f};
  for (const Vec3& p : c) {
    b.x0 = std::min(b.x0, p.x), b.y0 = std::min(b.y0, p.y);
    b.x1 = std::max(b.x1, p.x), b.y1 = std::max(b.y1, p.y);
  }
  return b;
}

std::vector<uint32_t> Codepoints(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    uint32_t cp = n == 1 ? c : c & (0xFF >> (n + 1));
    for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += n;
  }
  return out;
}

// The height the text takes in its own box, breaking lines the way the drawing does: the game's font sets
// Chinese at a full em and Latin letters and digits at a little over half of one (taken generously), a
// line at 1.3 em.
float TextHeight(const Text& t, float width) {
  const float size = static_cast<float>(t.fontSize);
  int lines = 1;
  float x = 0;
  for (uint32_t cp : Codepoints(t.text)) {
    if (cp == '\n') {
      ++lines, x = 0;
      continue;
    }
    float adv = cp >= 0x2E80 ? size : 0.62f * size;
    if (x > 0 && x + adv > width + 0.5f) ++lines, x = 0;
    x += adv;
  }
  return lines * 1.3f * size;
}

bool IsBackdrop(const SceneObject& o) {
  const Image* img = o.GetBehaviour<Image>();
  return img && img->sprite.name == "Mask_Dark";
}

// Objects the game places at run time (the target signs, the tutorial's pointer) are judged where it puts
// them, not here.
bool PlacedAtRunTime(const SceneObject& o) {
  for (const SceneObject* p = &o; p; p = p->parent())
    if (p->name() == "Markers" || p->name() == "Pointer" || p->name() == "AreaImg") return true;
  return false;
}

class ScreenLayoutTest : public UiSceneTest, public ::testing::WithParamInterface<ScreenSize> {
 protected:
  Box screen() const { return {0, 0, float(GetParam().w), float(GetParam().h)}; }

  // Whatever the subtree can show, inactive parts included (each comes up at some point of play).
  void CheckInside(SceneObject& root) {
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
      SceneObject* o = stack.back();
      stack.pop_back();
      for (size_t i = 0; i < o->childCount(); ++i) stack.push_back(o->GetChild(i));
      if (PlacedAtRunTime(*o)) continue;
      const Image* img = o->GetBehaviour<Image>();
      const Text* text = o->GetBehaviour<Text>();
      const RawImage* raw = o->GetBehaviour<RawImage>();
      const bool visible = (img && img->color.a > 0.01f) || text || raw;
      if (!visible) continue;
      const Box b = ScreenBox(*o);
      if (IsBackdrop(*o)) {
        EXPECT_TRUE(screen().Inside(b)) << o->path() << " " << b << " leaves part of the screen uncovered";
        continue;
      }
      EXPECT_TRUE(b.Inside(screen())) << o->path() << " " << b << " is not inside the screen " << GetParam();
      if (text && !text->text.empty()) {
        const Rect r = ComputeLayout(*o).rect;
        EXPECT_LE(TextHeight(*text, r.width), r.height + 0.5f)
            << o->path() << " \"" << text->text << "\" does not fit its box " << r.width << "x" << r.height;
      }
    }
  }

  std::vector<SceneObject*> ShownButtons(SceneObject& root) {
    std::vector<SceneObject*> out;
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
      SceneObject* o = stack.back();
      stack.pop_back();
      if (!o->activeInHierarchy()) continue;
      for (size_t i = 0; i < o->childCount(); ++i) stack.push_back(o->GetChild(i));
      if (o->GetBehaviour<Button>() && CanvasGroup::AlphaAt(*o) > 0.01f) out.push_back(o);
    }
    return out;
  }

  // The buttons shown together keep apart, and none lies across the frame of a board it touches.
  void CheckButtons(SceneObject& panel) {
    std::vector<SceneObject*> buttons = ShownButtons(panel);
    for (size_t i = 0; i < buttons.size(); ++i)
      for (size_t k = i + 1; k < buttons.size(); ++k) {
        if (buttons[k]->IsChildOf(buttons[i]) || buttons[i]->IsChildOf(buttons[k])) continue;
        EXPECT_FALSE(ScreenBox(*buttons[i]).Overlaps(ScreenBox(*buttons[k])))
            << buttons[i]->path() << " " << ScreenBox(*buttons[i]) << " covers " << buttons[k]->path() << " "
            << ScreenBox(*buttons[k]);
      }
    std::vector<SceneObject*> boards;
    std::vector<SceneObject*> stack{&panel};
    while (!stack.empty()) {
      SceneObject* o = stack.back();
      stack.pop_back();
      if (!o->activeInHierarchy()) continue;
      for (size_t i = 0; i < o->childCount(); ++i) stack.push_back(o->GetChild(i));
      if (const Image* img = o->GetBehaviour<Image>(); img && img->sprite.name == "Panel_Bg") boards.push_back(o);
    }
    const float frame = 8 * panel.localScale().x;
    for (SceneObject* b : buttons)
      for (SceneObject* board : boards) {
        const Box bb = ScreenBox(*b), fb = ScreenBox(*board);
        if (bb.Overlaps(fb))
          EXPECT_TRUE(bb.Inside(fb, frame)) << b->path() << " " << bb << " lies across the frame of " << board->path()
                                            << " " << fb;
      }
  }

  bool HasShade(SceneObject& panel) {
    for (size_t i = 0; i < panel.childCount(); ++i) {
      SceneObject* c = panel.GetChild(i);
      if (c->activeSelf() && IsBackdrop(*c) && screen().Inside(ScreenBox(*c))) return true;
    }
    return false;
  }

  // Opens each of the scene's panels in turn over its first screen and checks it.
  void CheckPanels(SceneKind kind) {
    auto it = ui().panelDic.find(kind);
    ASSERT_NE(it, ui().panelDic.end());
    ASSERT_GE(it->second.size(), 1u);
    for (auto& [type, ref] : it->second) {
      SceneObject* panel = ref.get();
      ASSERT_NE(panel, nullptr);
      SCOPED_TRACE(panel->path());
      const bool wasShown = panel->activeSelf();
      panel->SetActive(true);
      Seconds(1);
      CheckInside(*panel);
      CheckButtons(*panel);
      const bool base = type == PanelType::MENU_PANEL || type == PanelType::MAIN_PANEL ||
                        type == PanelType::LOADING_PANEL;
      if (!base) EXPECT_TRUE(HasShade(*panel)) << panel->path() << " opens over another screen without a shade";
      if (!wasShown && !base) panel->SetActive(false);
      Frames(2);
    }
  }
  void CheckRoot(const std::string& name) {
    SceneObject* root = At(name);
    ASSERT_NE(root, nullptr) << name;
    SCOPED_TRACE(name);
    CheckInside(*root);
  }
  void SetUpScreen() { world.Service<Screen>().SetSize(GetParam().w, GetParam().h); }
};

TEST_P(ScreenLayoutTest, TheSplashFitsTheScreen) {
  SetUpScreen();
  Open("LodingScene");
  CheckPanels(SceneKind::MenuScene);
  CheckRoot("OrvelLoadScene");
}

TEST_P(ScreenLayoutTest, EveryMenuPanelFitsTheScreen) {
  SetUpScreen();
  OpenMenu();
  CheckPanels(SceneKind::MenuScene);
}

TEST_P(ScreenLayoutTest, EveryGamePanelAndOverlayFitsTheScreen) {
  SetUpScreen();
  OpenGame();
  CheckPanels(SceneKind::GameScene);
  CheckRoot("Canvas_Secound");
  CheckRoot("OrvelLoadScene");
  SceneObject* guide = At("GameUI/Guide");
  ASSERT_NE(guide, nullptr);
  guide->SetActive(true);
  Frames(1);
  CheckInside(*guide);
}

// The HUD's gauges (the mech's too, shown aboard) keep clear of every button shown with them.
TEST_P(ScreenLayoutTest, TheHudsGaugesKeepClearOfItsButtons) {
  SetUpScreen();
  OpenGame();
  SceneObject* hud = At("GameUI/Canvas/MainPanel");
  ASSERT_NE(hud, nullptr);
  SceneObject* mech = At("GameUI/Canvas/MainPanel/MechBloodBack");
  ASSERT_NE(mech, nullptr);
  mech->SetActive(true);
  Frames(1);
  const std::vector<SceneObject*> buttons = ShownButtons(*hud);
  for (const char* name : {"BloodBack", "ExpBack", "CrimeBack", "MechBloodBack"}) {
    SceneObject* gauge = hud->Find(name);
    ASSERT_NE(gauge, nullptr) << name;
    for (SceneObject* b : buttons)
      EXPECT_FALSE(ScreenBox(*gauge).Overlaps(ScreenBox(*b)))
          << name << " " << ScreenBox(*gauge) << " covers " << b->path() << " " << ScreenBox(*b);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayoutTest,
                         ::testing::Values(ScreenSize{1280, 720}, ScreenSize{1920, 1080}, ScreenSize{1024, 768},
                                           ScreenSize{2560, 1080}),
                         [](const ::testing::TestParamInfo<ScreenSize>& i) {
                           return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace
}  // namespace hc::test
