// The client end to end: the real executable draws the demo scene under Xvfb (Mesa's software GL), and the
// pictures are checked for what a player would see. Without Xvfb these checks are skipped.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <array>
#include <map>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "platform/reflect.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
  int code = -1;
  std::string output;
};

Outcome Shell(const std::string& command) {
  Outcome r;
  // Mesa keeps allocations until the process ends; the leak checker would call that a failure.
  std::string full = "ASAN_OPTIONS=detect_leaks=0 " + command + " 2>&1";
  FILE* p = popen(full.c_str(), "r");
  if (!p) return r;
  std::array<char, 512> buf;
  while (fgets(buf.data(), buf.size(), p)) r.output += buf.data();
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

bool HaveXvfb() { return Shell("command -v xvfb-run").code == 0 && Shell("command -v Xvfb").code == 0; }

struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> px;
  // (x, y) with y up from the bottom, as the game's screen points are.
  std::array<int, 3> At(int x, int y) const {
    size_t i = (size_t(h - 1 - y) * w + x) * 3;
    return {px[i], px[i + 1], px[i + 2]};
  }
  static Picture Load(const std::string& path) {
    Picture p;
    int n = 0;
    unsigned char* d = stbi_load(path.c_str(), &p.w, &p.h, &n, 3);
    if (d) {
      p.px.assign(d, d + size_t(p.w) * p.h * 3);
      stbi_image_free(d);
    }
    return p;
  }
};

bool Near(std::array<int, 3> c, std::array<int, 3> want, int tolerance) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(c[i] - want[i]) > tolerance) return false;
  return true;
}

// The share of a rectangle's pixels that differ from its most common colour: a text's ink over its
// background.
double InkShare(const Picture& pic, const hc::Json& r) {
  std::map<int, int> counts;
  std::vector<std::array<int, 3>> px;
  for (int y = std::max(0, int(r[1])); y < std::min(pic.h, int(r[3])); ++y)
    for (int x = std::max(0, int(r[0])); x < std::min(pic.w, int(r[2])); ++x) {
      auto c = pic.At(x, y);
      px.push_back(c);
      ++counts[(c[0] >> 4) << 8 | (c[1] >> 4) << 4 | c[2] >> 4];
    }
  if (px.empty()) return 0;
  int key = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  std::array<int, 3> bg{((key >> 8) & 15) * 16 + 8, ((key >> 4) & 15) * 16 + 8, (key & 15) * 16 + 8};
  int ink = 0;
  for (auto& c : px) ink += Near(c, bg, 48) ? 0 : 1;
  return double(ink) / px.size();
}

const hc::Json* Element(const hc::Json& drawn, const std::string& pathEnd) {
  for (const auto& e : drawn["elements"]) {
    std::string p = e["path"];
    if (p.size() >= pathEnd.size() && p.compare(p.size() - pathEnd.size(), pathEnd.size(), pathEnd) == 0) return &e;
  }
  return nullptr;
}

// A copy of the game's content with the demo scene added to its registry, so the game's own
// configuration loads as it does for a player.
std::string DemoContent(const std::string& dir, const std::string& fontFile = "") {
  fs::remove_all(dir);
  fs::copy(HEROCITY_CONTENT_DIR, dir, fs::copy_options::recursive);
  fs::copy_file(std::string(HEROCITY_CLIENT_FIXTURES) + "/ClientDemo.json", dir + "/scenes/ClientDemo.json");
  hc::Json reg = hc::Json::parse(std::ifstream(dir + "/scenes.json"));
  reg["scenes"].push_back("ClientDemo");
  std::ofstream(dir + "/scenes.json") << reg.dump();
  if (!fontFile.empty()) {
    hc::Json fonts = {{"fonts", {{"Default", {{"file", fontFile}}}}}};
    std::ofstream(dir + "/ui/fonts.json") << fonts.dump();
  }
  return dir;
}

std::string Game(const std::string& args) {
  return std::string(HEROCITY_EXE) + " --seed 1 --width 1280 --height 720 " + args;
}
std::string UnderXvfb(const std::string& command) {
  return "xvfb-run -a -s '-screen 0 1280x720x24' " + command;
}

}  // namespace

TEST(ClientWithoutDisplay, FallsBackToHeadlessAndRefusesScreenshots) {
  const std::string dir = std::string(HEROCITY_TEST_BIN_DIR) + "/client_nodisplay";
  fs::create_directories(dir);
  Outcome headless = Shell("env -u DISPLAY -u WAYLAND_DISPLAY " + Game("--seconds 0.1 --data-dir " + dir + "/data"));
  EXPECT_EQ(headless.code, 0) << headless.output;
  EXPECT_NE(headless.output.find("running headless"), std::string::npos) << headless.output;
  EXPECT_NE(headless.output.find("ran 6 frames"), std::string::npos) << headless.output;

  // A screenshot that cannot be taken is a failure, not a silent success.
  Outcome shot = Shell("env -u DISPLAY -u WAYLAND_DISPLAY " +
                   Game("--screenshot " + dir + "/never.png --data-dir " + dir + "/data"));
  EXPECT_EQ(shot.code, 1) << shot.output;
  EXPECT_NE(shot.output.find("no screenshot written"), std::string::npos) << shot.output;
  EXPECT_FALSE(fs::exists(dir + "/never.png"));
}

// The city's edge as the player walking out of town sees it: past the crash barrier on the last street,
// the ground goes on (fields, not the sky's haze) up to the horizon.
TEST(ClientUnderXvfb, PastTheCitysEdgeTheGroundGoesOnToTheHorizon) {
  if (!HaveXvfb()) GTEST_SKIP() << "Xvfb (xvfb-run) is not installed: the client's screenshot checks are skipped";
  const std::string dir = std::string(HEROCITY_TEST_BIN_DIR) + "/client_edge";
  fs::create_directories(dir);
  const std::string content = dir + "/content";
  fs::remove_all(content);
  fs::copy(HEROCITY_CONTENT_DIR, content, fs::copy_options::recursive);
  // The hero's spot on the last street of the north side, facing out of town.
  hc::Json scene = hc::Json::parse(std::ifstream(content + "/scenes/GameScene.json"));
  for (auto& o : scene["objects"])
    if (o["name"] == "Player") o["position"] = {40, 0, 997};
  std::ofstream(content + "/scenes/GameScene.json") << scene.dump();
  const std::string shot = dir + "/edge.png";
  fs::remove(shot);
  Outcome game = Shell(UnderXvfb(Game("--content " + content + " --data-dir " + dir + "/data --scene GameScene "
                                      "--screenshot " + shot + " --at 2")));
  ASSERT_EQ(game.code, 0) << game.output;
  Picture pic = Picture::Load(shot);
  ASSERT_EQ(pic.w, 1280) << game.output;
  // Between the barrier and the horizon, clear of the HUD and the crosshair: the ground's greens and
  // yellows (little blue in them), where the haze of an empty world would be grey-blue.
  int ground = 0, all = 0;
  for (int y = 430; y < 540; y += 3)
    for (int x : {440, 480, 520, 560, 720, 760, 800, 840}) {
      auto c = pic.At(x, y);
      ++all;
      if (c[2] + 15 < c[1]) ++ground;
    }
  EXPECT_GT(ground, all * 3 / 4) << ground << " of " << all << " samples show ground";
}

TEST(ClientUnderXvfb, DrawsTheGameSceneAndTheScreens) {
  if (!HaveXvfb()) GTEST_SKIP() << "Xvfb (xvfb-run) is not installed: the client's screenshot checks are skipped";
  const std::string dir = std::string(HEROCITY_TEST_BIN_DIR) + "/client_shots";
  fs::create_directories(dir);
  const std::string content = DemoContent(dir + "/content");
  const std::string shot = dir + "/game.png";
  fs::remove(shot);
  Outcome game = Shell(UnderXvfb(Game("--content " + content + " --data-dir " + dir + "/data --scene ClientDemo "
                                  "--screenshot " + shot + " --at 0.5")));
  ASSERT_EQ(game.code, 0) << game.output;
  Picture pic = Picture::Load(shot);
  ASSERT_EQ(pic.w, 1280) << game.output;
  ASSERT_EQ(pic.h, 720);
  hc::Json drawn = hc::Json::parse(std::ifstream(shot + ".json"));

  // Drawn at all: a real scene has many colours, a blank or cleared window a handful.
  std::set<int> colours;
  for (size_t i = 0; i + 2 < pic.px.size(); i += 3) colours.insert((pic.px[i] >> 3) << 10 | (pic.px[i + 1] >> 3) << 5 | pic.px[i + 2] >> 3);
  EXPECT_GT(colours.size(), 200u);

  // The coin text (Chinese glyphs and digits in gold) is ink inside its own rectangle.
  const hc::Json* coin = Element(drawn, "/coin");
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ((*coin)["text"], "金币 1200");
  auto r = (*coin)["rect"];
  int ink = 0, area = 0;
  for (int y = int(r[1]); y < int(r[3]); ++y)
    for (int x = int(r[0]); x < int(r[2]); ++x, ++area)
      if (Near(pic.At(x, y), {255, 217, 51}, 60)) ++ink;
  EXPECT_GT(area, 0);
  EXPECT_GT(ink, area / 20) << "coin text ink pixels: " << ink << " of " << area;
  // The two Chinese glyphs are the left part of the text: they have ink of their own.
  int cjkInk = 0;
  for (int y = int(r[1]); y < int(r[3]); ++y)
    for (int x = int(r[0]); x < int(r[0]) + int((float(r[2]) - float(r[0])) * 0.35f); ++x)
      if (Near(pic.At(x, y), {255, 217, 51}, 60)) ++cjkInk;
  EXPECT_GT(cjkInk, 40);

  // The crosshair is where the overlay's layout put it: the screen centre, in its green.
  const hc::Json* cross = Element(drawn, "zhunXin/H");
  ASSERT_NE(cross, nullptr);
  auto c = (*cross)["rect"];
  int cx = int((float(c[0]) + float(c[2])) / 2), cy = int((float(c[1]) + float(c[3])) / 2);
  EXPECT_NEAR(cx, 640, 2);
  EXPECT_NEAR(cy, 360, 2);
  EXPECT_TRUE(Near(pic.At(cx, cy), {51, 255, 51}, 40));

  // The health bar is filled to 70 %: red before that point, the dark backing after it.
  const hc::Json* blood = Element(drawn, "/bloodImg");
  ASSERT_NE(blood, nullptr);
  auto b = (*blood)["rect"];
  int by = int((float(b[1]) + float(b[3])) / 2);
  auto at = [&](float t) { return pic.At(int(float(b[0]) + (float(b[2]) - float(b[0])) * t), by); };
  EXPECT_TRUE(Near(at(0.6f), {230, 38, 26}, 40));
  EXPECT_FALSE(Near(at(0.8f), {230, 38, 26}, 80));

  // The sky above the buildings is the camera's sky blue, brighter towards the horizon than at the top.
  auto top = pic.At(640, 715);
  EXPECT_GT(top[2], top[0]);

  // The preview image shows what its camera films on a layer the main camera leaves out: the magenta
  // box in the middle of the picture, the camera's black background at its corners.
  const hc::Json* preview = Element(drawn, "/Preview");
  ASSERT_NE(preview, nullptr);
  auto p = (*preview)["rect"];
  const int px = int((float(p[0]) + float(p[2])) / 2), py = int((float(p[1]) + float(p[3])) / 2);
  EXPECT_TRUE(Near(pic.At(px, py), {255, 0, 255}, 40));
  EXPECT_TRUE(Near(pic.At(int(p[0]) + 4, int(p[1]) + 4), {0, 0, 0}, 30));
  EXPECT_TRUE(Near(pic.At(int(p[2]) - 4, int(p[3]) - 4), {0, 0, 0}, 30));

  // The game's own menu and game scene: drawn, and the Chinese text on top has ink in its rectangle.
  for (const char* scene : {"ManueScene", "GameScene"}) {
    const std::string file = dir + "/" + scene + ".png";
    fs::remove(file);
    Outcome m = Shell(UnderXvfb(Game("--content " + content + " --data-dir " + dir + "/data --scene " + scene +
                                     " --screenshot " + file + " --at 0.1")));
    ASSERT_EQ(m.code, 0) << m.output;
    Picture shot = Picture::Load(file);
    ASSERT_EQ(shot.w, 1280) << scene;
    hc::Json list = hc::Json::parse(std::ifstream(file + ".json"));
    // The last text drawn with Chinese characters lies over whatever was drawn before it. Chinese
    // characters start with a lead byte of 0xE3 or more in UTF-8; signs such as the close button's
    // multiplication sign do not count.
    const hc::Json* top = nullptr;
    for (const auto& e : list["elements"]) {
      std::string t = e["text"];
      auto chinese = [](char c) { return static_cast<unsigned char>(c) >= 0xE3; };
      if (e["kind"] == "Text" && std::any_of(t.begin(), t.end(), chinese)) top = &e;
    }
    ASSERT_NE(top, nullptr) << scene;
    EXPECT_GT(InkShare(shot, (*top)["rect"]), 0.04) << scene << ": " << (*top)["text"];
  }

  // Clicks on the menu (closing the daily sign-in a new player sees, then the settings button) open the
  // settings panel, which stops the game: each key row shows its button's name and the key that presses
  // it, both inked, side by side inside the row, and no row covers another or the panel's buttons.
  {
    const std::string data = dir + "/data_settings", first = dir + "/menu_fresh.png", file = dir + "/settings.png";
    fs::remove_all(data);
    fs::remove(file);
    const std::string menuRun = Game("--content " + content + " --data-dir " + data + " --scene ManueScene ");
    Outcome m = Shell(UnderXvfb(menuRun + "--screenshot " + first + " --at 0.1"));
    ASSERT_EQ(m.code, 0) << m.output;
    const hc::Json menu = hc::Json::parse(std::ifstream(first + ".json"));
    // A click on an element's centre, in window pixels from the top left.
    auto click = [&](const char* pathEnd, float at) {
      const hc::Json* e = Element(menu, pathEnd);
      if (!e) return std::string();
      const int x = int((float((*e)["rect"][0]) + float((*e)["rect"][2])) / 2);
      const int y = 720 - int((float((*e)["rect"][1]) + float((*e)["rect"][3])) / 2);
      return " --click " + std::to_string(x) + "," + std::to_string(y) + "@" + std::to_string(at);
    };
    const std::string closeSign = click("SignPanel/CloseBtn", 0.1f), settings = click("MainPanel/SetBtn/Text", 0.4f);
    ASSERT_FALSE(closeSign.empty() || settings.empty()) << m.output;
    // A frame limit: should the picture never be taken, the run still ends.
    Outcome s = Shell(UnderXvfb(menuRun + closeSign + settings + " --frames 240 --screenshot " + file + " --at 1"));
    ASSERT_EQ(s.code, 0) << s.output;
    ASSERT_TRUE(fs::exists(file)) << s.output;
    Picture shot = Picture::Load(file);
    hc::Json list = hc::Json::parse(std::ifstream(file + ".json"));
    struct Row {
      const hc::Json *box = nullptr, *label = nullptr, *key = nullptr;
    };
    std::map<std::string, Row> rows;
    std::vector<const hc::Json*> buttons;
    for (const auto& e : list["elements"]) {
      const std::string path = e["path"];
      if (path.find("SettingPanel") == std::string::npos) continue;
      const size_t at = path.find("/Key_");
      if (at == std::string::npos) {
        if (e["kind"] == "Image" && path.size() > 3 && path.compare(path.size() - 3, 3, "Btn") == 0) {
          buttons.push_back(&e);
        }
        continue;
      }
      const size_t end = path.find('/', at + 1);
      Row& row = rows[path.substr(at + 5, end == std::string::npos ? std::string::npos : end - at - 5)];
      const std::string rest = end == std::string::npos ? "" : path.substr(end);
      if (rest.empty() && e["kind"] == "Image") row.box = &e;
      if (rest == "/Label") row.label = &e;
      if (rest == "/Key") row.key = &e;
    }
    auto rect = [](const hc::Json* e) { return std::array<float, 4>{(*e)["rect"][0], (*e)["rect"][1], (*e)["rect"][2], (*e)["rect"][3]}; };
    auto inside = [](std::array<float, 4> in, std::array<float, 4> out) {
      return in[0] >= out[0] - 1 && in[1] >= out[1] - 1 && in[2] <= out[2] + 1 && in[3] <= out[3] + 1;
    };
    auto apart = [](std::array<float, 4> a, std::array<float, 4> b) {
      return a[2] <= b[0] + 1 || b[2] <= a[0] + 1 || a[3] <= b[1] + 1 || b[3] <= a[1] + 1;
    };
    const std::map<std::string, std::string> keys = {
        {"FlyBtn@up", "space"},  {"FlyBtn@down", "left shift"}, {"FlyBtn", "x"},
        {"GlidingBtn", "g"},     {"HulkFitBtn", "j"},           {"NormalSwitch", "q"},
        {"SpecialSwitch", "t"},  {"HulkSkill0|IronSkill0", "1"}, {"HulkSkill1|IronSkill1", "2"},
        {"HulkSkill2|IronSkill2", "3"}, {"HulkSkill3|IronSkill3", "4"}, {"IronSkill4", "5"},
        {"GiftEnergy", "6"},     {"GiftPower", "7"},            {"Heal", "8"},
        {"HealVideo", "h"},      {"UpISBtn|DownISBtn", "e"},    {"IsFireBtn", "f"},
        {"IsRocketBtn", "r"},    {"ClearCrimeBtn", "c"},        {"GetThingBtn|ThrowThingBtn", "l"}};
    ASSERT_EQ(rows.size(), keys.size()) << s.output;
    for (const auto& [action, row] : rows) {
      ASSERT_TRUE(row.box && row.label && row.key) << action;
      EXPECT_EQ((*row.key)["text"], keys.at(action)) << action;
      EXPECT_TRUE(inside(rect(row.label), rect(row.box))) << action << ": the name leaves its row";
      EXPECT_TRUE(inside(rect(row.key), rect(row.box))) << action << ": the key leaves its row";
      EXPECT_TRUE(apart(rect(row.label), rect(row.key))) << action << ": the name and the key overlap";
      EXPECT_GT(InkShare(shot, (*row.label)["rect"]), 0.04) << action << ": " << (*row.label)["text"];
      EXPECT_GT(InkShare(shot, (*row.key)["rect"]), 0.04) << action << ": " << (*row.key)["text"];
      for (const auto& [other, o] : rows) {
        if (other == action) continue;
        EXPECT_TRUE(apart(rect(row.box), rect(o.box))) << action << " covers " << other;
      }
      for (const hc::Json* b : buttons)
        EXPECT_TRUE(apart(rect(row.box), rect(b))) << action << " covers " << std::string((*b)["path"]);
    }
  }

  // A display whose GL is older than 3.3: said plainly, and the game goes on headless.
  Outcome old = Shell(UnderXvfb("env MESA_GL_VERSION_OVERRIDE=3.0 " +
                                Game("--content " + content + " --data-dir " + dir + "/data --seconds 0.1")));
  EXPECT_EQ(old.code, 0) << old.output;
  EXPECT_NE(old.output.find("no OpenGL 3.3 core context"), std::string::npos) << old.output;
  EXPECT_NE(old.output.find("ran 6 frames"), std::string::npos) << old.output;

  // A missing font file: one clear error naming it, the rest of the screen still drawn.
  const std::string noFont = DemoContent(dir + "/content_nofont", "/nowhere/missing.ttf");
  const std::string shot2 = dir + "/nofont.png";
  Outcome nf = Shell(UnderXvfb(Game("--content " + noFont + " --data-dir " + dir + "/data --scene ClientDemo "
                                "--screenshot " + shot2 + " --at 0.1")));
  EXPECT_EQ(nf.code, 0) << nf.output;
  EXPECT_NE(nf.output.find("/nowhere/missing.ttf cannot be read"), std::string::npos) << nf.output;
  EXPECT_TRUE(fs::exists(shot2));
}
