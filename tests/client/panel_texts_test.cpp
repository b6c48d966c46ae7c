// Every text of every panel, in English: it has its entry in content/ui/strings.json, and it fits the box it
// is drawn in (measured with the game's own font, wrapped the way the client wraps it).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "core/play_options.h"
#include "platform/preferences.h"
#include "platform/render/gl/font_atlas.h"
#include "platform/ui/strings.h"
#include "platform/ui/sprites.h"
#include "platform/ui/text.h"
#include "ui/ui_scene_fixture.h"

namespace hc::test {
namespace {

// The lines a text takes in a box of `width`, broken as the client breaks them: at newlines and wherever
// the next character would pass the right edge.
int LinesIn(gl::FontAtlas& font, const std::string& text, float width, float scale) {
  int lines = 1;
  float x = 0;
  bool empty = true;
  for (uint32_t cp : gl::DecodeUtf8(text)) {
    if (cp == '\n') {
      ++lines, x = 0, empty = true;
      continue;
    }
    const float adv = font.Get(cp).advance * scale;
    if (!empty && x + adv > width + 0.5f) ++lines, x = 0;
    x += adv;
    empty = false;
  }
  return lines;
}

class PanelTexts : public UiSceneTest {
 protected:
  void SetUp() override {
    UiSceneTest::SetUp();
    std::string error;
    const FontInfo* info = Fonts().Find("Default");
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(font.Load(info->file, error)) << error;
  }

  // A text's problem in English, or nothing: its entry, and its lines against its box's height.
  std::string Check(const SceneObject& o, const Text& t, const std::string& text) {
    const StringTable& table = StringTable::Shared();
    if (!table.Covers(text)) return o.path() + ": \"" + text + "\" has no English in content/ui/strings.json";
    const std::string english = table.Translate(text, Language::English);
    const UILayout lay = ComputeLayout(o);
    const float scale = t.fontSize / gl::FontAtlas::kBaseSize;
    const float lineHeight = (font.ascent() - font.descent() + font.lineGap()) * scale * t.lineSpacing;
    const int lines = LinesIn(font, english, lay.rect.width, scale);
    // Glyphs hang a little above and below their line; a quarter line of slack keeps what reads as fitting.
    if (lines * lineHeight > lay.rect.height + lineHeight * 0.25f)
      return o.path() + ": \"" + english + "\" takes " + std::to_string(lines) + " lines of " +
             std::to_string(lineHeight) + " in a box " + std::to_string(lay.rect.width) + " x " +
             std::to_string(lay.rect.height);
    return {};
  }

  // Every text under the scene's roots, shown or not.
  void CheckAll(std::vector<std::string>& problems, size_t& checked) {
    for (SceneObject* root : world.roots())
      for (Text* t : root->GetBehavioursInChildren<Text>(true)) {
        if (t->text.empty()) continue;
        ++checked;
        if (std::string p = Check(t->object(), *t, t->text); !p.empty()) problems.push_back(p);
      }
  }

  // The texts the code puts into a box from the configuration, each tried in that box.
  void CheckFilled(const std::string& path, const std::vector<std::string>& texts, std::vector<std::string>& problems) {
    Text* t = Get<Text>(path);
    ASSERT_NE(t, nullptr) << path;
    for (const std::string& s : texts)
      if (std::string p = Check(t->object(), *t, s); !p.empty()) problems.push_back(p);
  }

  gl::FontAtlas font;
};

TEST_F(PanelTexts, EveryTextOfTheMenuHasItsEnglishAndFits) {
  Open("ManueScene");
  std::vector<std::string> problems;
  size_t checked = 0;
  CheckAll(problems, checked);
  EXPECT_GT(checked, 40u);
  std::vector<std::string> levels, infos;
  for (const auto& l : vars().missionLevelConfigs) levels.push_back(l.levelShow), infos.push_back(l.levelInfoShow);
  SceneObject* list = nullptr;
  for (SceneObject* root : world.roots())
    for (Text* t : root->GetBehavioursInChildren<Text>(true))
      if (t->object().name() == "LevelShow") list = t->object().parent();
  ASSERT_NE(list, nullptr);
  const std::string at = list->path();
  CheckFilled(at + "/LevelShow", levels, problems);
  CheckFilled(at + "/LevelInfoShow", infos, problems);
  for (const std::string& p : problems) ADD_FAILURE() << p;
}

TEST_F(PanelTexts, EveryTextOfTheHudAndTheGamePanelsHasItsEnglishAndFits) {
  OpenGame();
  std::vector<std::string> problems;
  size_t checked = 0;
  CheckAll(problems, checked);
  EXPECT_GT(checked, 30u);
  std::vector<std::string> board;
  for (const auto& task : vars().missionCode) board.push_back(task.missionInfo);
  CheckFilled("GameUI/Canvas/MainPanel/MessionBord/Info", board, problems);
  for (const std::string& p : problems) ADD_FAILURE() << p;
}

TEST_F(PanelTexts, TheSettingsPanelSwitchesTheLanguageAtOnceAndKeepsIt) {
  OpenMenu();
  PlayOptions& options = world.Service<PlayOptions>();
  ASSERT_EQ(options.language(), Language::Chinese);
  SceneObject* panel = At("Canvas/SettingPanel");
  ASSERT_NE(panel, nullptr);
  panel->SetActive(true);
  Frames(1);
  Tap("Canvas/SettingPanel/LanguageBtn");
  EXPECT_EQ(world.Service<TextLanguage>().current, Language::English);
  EXPECT_EQ(world.Service<Preferences>().store().GetString(PlayOptions::kLanguageKey), "en");
  EXPECT_EQ(Get<Text>("Canvas/SettingPanel/LanguageBtn/Value")->text, "English");
  // What is drawn changes; what the game holds stays the authored text.
  Text* title = Get<Text>("Canvas/SettingPanel/Title");
  EXPECT_EQ(title->text, "设置");
  EXPECT_EQ(ShownText(world, title->text), "Settings");
  Tap("Canvas/SettingPanel/DifficultyBtn");
  EXPECT_EQ(options.difficulty(), Difficulty::Hard);
  EXPECT_EQ(world.Service<Preferences>().store().GetString(PlayOptions::kDifficultyKey), "hard");
  EXPECT_EQ(Get<Text>("Canvas/SettingPanel/DifficultyBtn/Value")->text, "困难");
  EXPECT_EQ(ShownText(world, "困难"), "Hard");
  EXPECT_FALSE(world.Service<Preferences>().store().HasKey("keyMap"));
}

}  // namespace
}  // namespace hc::test
