/*
 * Exercises content from JSON text to live objects: building, writing back, refusing bad input and
 * loading whole scenes. The content tests start from a small template batch put into the shared
 * template registry, which outlives a single test and so is cleared before and after. Objects are
 * built into a World and then inspected through names, behaviours and references. Refusals are
 * judged both by the error text and by what is left in the World or registry. The scene tests
 * redirect the global content root to a temporary folder and must put it back afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/behaviour_registry.h"
#include "platform/content.h"
#include "platform/log.h"
#include "platform/scene_manager.h"

namespace hc {
namespace {

// Content may give either the name or the number, so "Tank" and 2 mean the same. With only 1 and 2
// defined, 7 is a whole number that must still be refused.
enum class Kind { Soldier = 1, Tank = 2 };
struct KindName {
  const char* name;
  Kind value;
};
// The unnamed parameter only selects the overload for this enumeration. The array is static
// because the returned span merely points at it and would dangle if the array were local to the
// call.
inline std::span<const EnumName<Kind>> EnumNames(Kind) {
  static const EnumName<Kind> names[] = {{"Soldier", Kind::Soldier}, {"Tank", Kind::Tank}};
  return names;
}

// The member defaults count: an entry of {"count": 5} leaves delay at 0.
struct Wave {
  int count = 0;
  float delay = 0;
  HC_STRUCT(Wave, count, delay)
};

// Has one field of each sort the reader handles: whole number, enumeration, text, vector, two
// object references and a list of structs. The defaults differ from the values used in the
// content, so a field that was not read shows up, as with hp 100 against the template's 30.
class Spawner : public Behaviour {
 public:
  int hp = 100;
  Kind kind = Kind::Soldier;
  std::string label;
  Vec3 offset{0, 0, 0};
  ObjectRef bar;
  ObjectRef prefab;
  std::vector<Wave> waves;
  // Left out of HC_FIELDS, so content can neither set nor write it; only Awake does. It records
  // whether the reference was already resolved at that moment.
  bool awakeSawBar = false;
  HC_FIELDS(Spawner, hp, kind, label, offset, bar, prefab, waves)
  void Awake() override { awakeSawBar = static_cast<bool>(bar); }
};
// Ties the class to the "type" text used in content; an unregistered name is refused, as the
// "Nope" case below shows.
HC_REGISTER_BEHAVIOUR(Spawner);

class Counter : public Behaviour {
 public:
  // Static, so wakes are counted over all instances, including any inside a template. A test has
  // to zero it before counting.
  static inline int awakes = 0;
  HC_FIELDS(Counter)
  void Awake() override { ++awakes; }
};
HC_REGISTER_BEHAVIOUR(Counter);

Json Parse(const char* text) { return Json::parse(text); }

struct ContentTest : ::testing::Test {
  void SetUp() override {
    // The registry is shared by the whole process, and a name defined twice is an error, so
    // leftovers from another test would make this batch fail.
    Templates::Shared().Clear();
    // Soldier uses HPCube in two ways: its child Bar is built from it, while the prefab field
    // merely refers to it with the "template:" prefix.
    Templates::Shared().AddFromJson(Parse(R"({"objects": [
      {"name": "HPCube", "children": [{"name": "Fill", "scale": [100, 1, 1]}]},
      {"name": "Soldier", "tag": "Enemy", "layer": 9,
       "behaviours": [{"type": "Spawner", "fields": {"hp": 30, "bar": "Bar", "prefab": "template:HPCube"}}],
       "children": [{"name": "Bar", "template": "HPCube"}]}
    ]})"), "templates/test.json");
  }
  void TearDown() override { Templates::Shared().Clear(); }
  World world;
};

// Guard comes from a template with overrides, while Boss is spelled out in place, so both routes
// to a Spawner are compared in one scene.
TEST_F(ContentTest, BuildsObjectsFieldsAndReferences) {
  // A reference starting with "/" is looked up from the scene's roots, while a plain one such as
  // "Bar" starts at the object that holds the behaviour. "set" changes the named fields of the
  // template's Spawner and leaves the others, so Guard keeps hp 30.
  auto roots = BuildObjects(Parse(R"({"objects": [
    {"name": "Level", "position": [1, 2, 3], "rotation": [0, 90, 0],
     "children": [
       {"name": "Guard", "template": "Soldier", "set": {"Spawner": {"label": "north", "kind": "Tank"}}},
       {"name": "Boss",
        "behaviours": [{"type": "Spawner", "fields": {
          "hp": 500, "kind": 2, "offset": [0, 1, 0], "bar": "/Level/Guard/Bar", "prefab": "template:Soldier",
          "waves": [{"count": 3, "delay": 1.5}, {"count": 5}]}}]}]}
  ]})"), "scenes/test.json", world);
  ASSERT_EQ(roots.size(), 1u);
  SceneObject* level = roots[0];
  EXPECT_EQ(level->name(), "Level") << "scene objects keep their names";
  SceneObject* guard = level->Find("Guard");
  // ASSERT rather than EXPECT, because the following lines dereference the pointer.
  ASSERT_NE(guard, nullptr);
  auto* g = guard->GetBehaviour<Spawner>();
  EXPECT_EQ(g->hp, 30);
  EXPECT_EQ(g->label, "north");
  EXPECT_EQ(g->kind, Kind::Tank);
  EXPECT_EQ(g->bar.get(), guard->Find("Bar")) << "a reference inside the template points into this copy";
  EXPECT_TRUE(g->awakeSawBar) << "behaviours wake once references are in place";
  // A "template:" reference leads to the registered template itself, not to a copy in the world.
  EXPECT_EQ(g->prefab.get(), Templates::Shared().Find("HPCube"));
  EXPECT_EQ(guard->tag(), "Enemy");
  EXPECT_EQ(guard->layer(), 9);
  // Fill is two templates deep: Soldier's Bar is made from HPCube, which brings its own child and
  // scale.
  EXPECT_EQ(guard->Find("Bar/Fill")->localScale(), Vec3(100, 1, 1));

  auto* boss = level->Find("Boss")->GetBehaviour<Spawner>();
  EXPECT_EQ(boss->hp, 500);
  // Boss reaches into its sibling's template copy, so paths must be resolved after the whole scene
  // has been built from its templates.
  EXPECT_EQ(boss->bar.get(), guard->Find("Bar"));
  ASSERT_EQ(boss->waves.size(), 2u);
  EXPECT_EQ(boss->waves[0].count, 3);
  EXPECT_FLOAT_EQ(boss->waves[0].delay, 1.5f);
  EXPECT_EQ(boss->waves[1].count, 5);
  EXPECT_EQ(boss->waves[1].delay, 0.0f);
  EXPECT_NEAR(glm::distance(level->position(), Vec3(1, 2, 3)), 0, 1e-5);

  // Cloning a template wakes only the clone: templates never run.
  Counter::awakes = 0;
  // The batch is added to the two templates from SetUp; adding it creates a Counter but must not
  // wake it.
  Templates::Shared().AddFromJson(Parse(R"({"objects": [{"name": "Counted", "behaviours": [{"type": "Counter"}]}]})"),
                                  "templates/counted.json");
  EXPECT_EQ(Counter::awakes, 0);
  world.Clone(*Templates::Shared().Find("Counted"));
  EXPECT_EQ(Counter::awakes, 1);
}

// Tank comes first in the batch and is fine by itself. Only the second entry clashes, so finding
// no Tank afterwards proves the batch is taken whole or not at all.
TEST_F(ContentTest, ATemplateNameMayBeDefinedOnce) {
  try {
    Templates::Shared().AddFromJson(Parse(R"({"objects": [{"name": "Tank"}, {"name": "HPCube"}]})"), "templates/more.json");
    ADD_FAILURE() << "a second HPCube was accepted";
  } catch (const ContentError& e) {
    // The full text is compared, so rewording the message means changing this line too.
    EXPECT_EQ(std::string(e.what()), "templates/more.json: object \"HPCube\": a template of this name is already defined");
  }
  EXPECT_EQ(Templates::Shared().Find("Tank"), nullptr) << "a failed batch adds nothing";
}

// The fields are written from a live clone and read into a second Spawner, so writer and reader
// must agree on names and formats.
TEST_F(ContentTest, InspectionWritesWhatContentReads) {
  SceneObject* tpl = Templates::Shared().Find("Soldier");
  SceneObject* guard = world.Clone(*tpl);
  auto* s = guard->GetBehaviour<Spawner>();
  s->waves = {{2, 0.5f}};
  s->kind = Kind::Tank;
  Json fields = s->WriteFields();
  EXPECT_EQ(fields["kind"], "Tank");
  // Written references are full paths from the root, and the clone's root carries the "(Clone)"
  // suffix.
  EXPECT_EQ(fields["bar"], "/Soldier(Clone)/Bar");
  EXPECT_EQ(fields["prefab"], "template:HPCube");
  // 0.5 is exact in both float and double, so plain equality holds; a value such as 0.1f would not
  // match its double.
  EXPECT_EQ(fields["waves"][0]["delay"], 0.5);
  // The copy below is not attached to an object, so the two references are dropped and only plain
  // values are read.
  fields.erase("bar");
  fields.erase("prefab");
  Spawner copy;
  ReadContext ctx;
  copy.ReadFields(fields, ctx);
  EXPECT_EQ(copy.kind, Kind::Tank);
  // 30 came from the template through the written JSON; an unread field would show the class
  // default of 100.
  EXPECT_EQ(copy.hp, 30);
  ASSERT_EQ(copy.waves.size(), 1u);
  EXPECT_EQ(copy.waves[0].count, 2);
}

// Builds, writes, builds again in another world and writes again; the two written forms must be
// equal.
TEST_F(ContentTest, WrittenObjectsBuildBackTheSame) {
  auto first = BuildObjects(Parse(R"({"objects": [
    {"name": "Level", "position": [1, 2, 3], "rotation": [0, 90, 0], "children": [
      {"name": "Guard", "template": "Soldier", "tag": "Enemy", "set": {"Spawner": {"label": "north"}}},
      {"name": "Boss", "active": false, "behaviours": [{"type": "Spawner", "enabled": false,
        "fields": {"bar": "/Level/Guard/Bar", "waves": [{"count": 3, "delay": 1.5}]}}]}]}]})"),
                             "a.json", world);
  Json written = WriteObjects({first[0]});
  World other;
  auto again = BuildObjects(written, "written.json", other);
  // Equal output alone would also result if the writer dropped something both times, which is why
  // the inactive object, disabled behaviour, reference and list are checked one by one below.
  EXPECT_EQ(WriteObjects({again[0]}), written);
  SceneObject* boss = again[0]->Find("Boss");
  EXPECT_FALSE(boss->activeSelf());
  auto* s = boss->GetBehaviour<Spawner>();
  EXPECT_FALSE(s->enabled());
  // The reference must lead to the Bar in the second world, not the one in the first.
  EXPECT_EQ(s->bar.get(), again[0]->Find("Guard/Bar"));
  EXPECT_EQ(s->waves[0].count, 3);
}

TEST_F(ContentTest, BadFilesNameTheFileObjectAndField) {
  // Each case has one fault and the exact message for it. The object is named by its path, such as
  // "A/B", or "?" when it has no name, and list entries by index, counted from 0. The hp value
  // 4294967297 is 2^32 + 1, which would become 1 if it were cut down to 32 bits; 1e300 and -1e39
  // fit a double but exceed a float's range of about 3.4e38.
  struct Case {
    const char* json;
    const char* message;
  } cases[] = {
      {R"({"objects": [{"name": "A", "behaviours": [{"type": "Spawner", "fields": {"hp": "lots"}}]}]})",
       "level.json: object \"A\": field \"Spawner.hp\": expected a whole number"},
      {R"({"objects": [{"name": "A", "children": [{"name": "B", "behaviours": [{"type": "Spawner", "fields": {"hq": 1}}]}]}]})",
       "level.json: object \"A/B\": field \"Spawner.hq\": unknown field"},
      {R"({"objects": [{"name": "A", "behaviours": [{"type": "Spawner", "fields": {"waves": [{"count": 1.5}]}}]}]})",
       "level.json: object \"A\": field \"Spawner.waves[0].count\": expected a whole number"},
      {R"({"objects": [{"name": "A", "behaviours": [{"type": "Spawner", "fields": {"bar": "Missing"}}]}]})",
       "level.json: object \"A\": field \"Spawner.bar\": no object at \"Missing\""},
      {R"({"objects": [{"name": "A", "behaviours": [{"type": "Spawner", "fields": {"kind": "Plane"}}]}]})",
       "level.json: object \"A\": field \"Spawner.kind\": unknown enumeration value \"Plane\""},
      {R"({"objects": [{"name": "A", "behaviours": [{"type": "Spawner", "fields": {"kind": 7}}]}]})",
       "level.json: object \"A\": field \"Spawner.kind\": no enumeration value is 7"},
      {R"({"objects": [{"name": "A", "behaviours": [{"type": "Spawner", "fields": {"hp": 4294967297}}]}]})",
       "level.json: object \"A\": field \"Spawner.hp\": the number 4294967297 is out of range"},
      {R"({"objects": [{"name": "A", "behaviours": [{"type": "Nope"}]}]})",
       "level.json: object \"A\": field \"behaviours[0]\": unknown behaviour kind \"Nope\""},
      {R"({"objects": [{"name": "A", "template": "Ghost"}]})",
       "level.json: object \"A\": field \"template\": no template named \"Ghost\""},
      {R"({"objects": [{"name": "A", "layer": 40}]})", "level.json: object \"A\": field \"layer\": layer must be 0..31"},
      {R"({"objects": [{"tag": "x"}]})", "level.json: object \"?\": missing or empty \"name\""},
      {R"({"things": []})", "level.json: expected {\"objects\": [ ... ]}"},
      // Numbers a JSON reader holds but the field cannot.
      {R"({"objects": [{"name": "A", "position": [1e300, 0, 0]}]})",
       "level.json: object \"A\": field \"position\": the number 1e+300 is out of range"},
      {R"({"objects": [{"name": "A", "behaviours": [{"type": "Spawner", "fields": {"waves": [{"delay": -1e39}]}}]}]})",
       "level.json: object \"A\": field \"Spawner.waves[0].delay\": the number -1e+39 is out of range"},
      // A name that reads as a path step could not be referred to, nor written out and built again.
      {R"({"objects": [{"name": "A", "children": [{"name": "B/C"}]}]})",
       "level.json: object \"A/B/C\": a name may not contain '/' or be \".\" or \"..\" (references are paths of "
       "names)"},
      {R"({"objects": [{"name": ".."}]})",
       "level.json: object \"..\": a name may not contain '/' or be \".\" or \"..\" (references are paths of names)"},
  };
  // A new world per case, so that objects left by one failed build cannot be blamed on the next.
  for (const Case& c : cases) {
    World w;
    try {
      BuildObjects(Parse(c.json), "level.json", w);
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const ContentError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    EXPECT_TRUE(w.roots().empty()) << "a bad file leaves nothing behind: " << c.json;
  }
}

// Objects nested `depth` levels through "children", built as text so no recursion makes the test input.
std::string Nested(size_t depth) {
  // For depth 2 the result is {"objects": [{"name": "n", "children": [{"name": "n"}]}]}.
  std::string text = R"({"objects": [)";
  for (size_t i = 0; i < depth; ++i) text += (i ? R"(, "children": [{"name": "n")" : R"({"name": "n")");
  // The innermost object closes with a brace and each outer one also closes its children list. The
  // objects are all alike, so only the number of closers matters here, apart from the last, which
  // ends the root and has no children list around it.
  for (size_t i = 0; i < depth; ++i) text += (i + 1 < depth ? "}]" : "}");
  return text + "]}";
}

// 64 levels is the last accepted depth and 65 the first refused. 100000 shows that the limit acts
// before recursion could exhaust the stack.
TEST_F(ContentTest, DeepNestingIsRefusedByNameNotByTheStack) {
  World w;
  EXPECT_EQ(BuildObjects(Parse(Nested(64).c_str()), "deep.json", w).size(), 1u);
  for (size_t depth : {65, 100000}) {
    World fresh;
    try {
      BuildObjects(Parse(Nested(depth).c_str()), "deep.json", fresh);
      ADD_FAILURE() << "accepted " << depth << " levels";
    } catch (const ContentError& e) {
      // Only the start of the path is searched for, because the full path of a deep object is
      // long.
      EXPECT_NE(std::string(e.what()).find("deep.json: object \"n/n/n"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("children are nested deeper than 64 levels"), std::string::npos);
    }
    EXPECT_TRUE(fresh.roots().empty());
  }
}

TEST_F(ContentTest, TemplatesMadeOfTemplatesCannotMultiplyWithoutBound) {
  // Each template holds two of the one before: twenty lines ask for a million objects.
  std::string text = R"({"objects": [{"name": "T0"})";
  // T0 is one object and each later template is a root plus two copies of the one before: 1, 3, 7,
  // 15 and so on. T11 has 4095 objects and T12 has 8191.
  for (int i = 1; i <= 20; ++i)
    text += ", {\"name\": \"T" + std::to_string(i) + "\", \"children\": [{\"name\": \"a\", \"template\": \"T" +
            std::to_string(i - 1) + "\"}, {\"name\": \"b\", \"template\": \"T" + std::to_string(i - 1) + "\"}]}";
  text += "]}";
  // The limit is global, so the old value is kept and restored for the tests that follow.
  const size_t saved = MaxContentObjects();
  SetMaxContentObjects(5000);
  try {
    Templates::Shared().AddFromJson(Parse(text.c_str()), "templates/doubling.json");
    ADD_FAILURE() << "accepted";
  } catch (const ContentError& e) {
    // The quoted name is left open on purpose: it matches T1 as well as T10 to T19, so the test
    // does not depend on exactly where the count passes 5000.
    EXPECT_NE(std::string(e.what()).find("templates/doubling.json: object \"T1"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("the content makes more than 5000 objects"), std::string::npos);
  }
  SetMaxContentObjects(saved);
  EXPECT_EQ(Templates::Shared().Find("T1"), nullptr) << "a refused batch adds no template";
}

// Covers failures of the JSON reader itself, before any object is built: a number too large even
// for a double, and text that ends too early.
TEST(ContentFiles, WhatTheJsonReaderRefusesIsAContentErrorNamingTheFile) {
  std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "content-files";
  std::filesystem::create_directories(dir);
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {R"({"objects": [{"name": "A", "position": [1e999, 0, 0]}]})", "cannot be read as JSON"},
      {R"({"objects": [)", "not valid JSON"},
  };
  for (const Case& c : cases) {
    std::string path = (dir / "bad.json").string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read.
    std::ofstream(path) << c.text;
    try {
      ReadJsonFile(path);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const ContentError& e) {
      // rfind with position 0 tests for a prefix, so whatever detail follows the message is free
      // to vary.
      EXPECT_EQ(std::string(e.what()).rfind(path + ": " + c.message, 0), 0u) << e.what();
    }
  }
  std::filesystem::remove_all(dir);
}

// Gives each test its own content folder with a scene list, two good scenes and one that is listed
// but cannot be built.
class SceneLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder name, so tests of this fixture do not overwrite each
    // other's files.
    dir = std::filesystem::path(::testing::TempDir()) /
          ("scenes-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir / "scenes");
    Write("scenes.json", R"({"scenes": ["Splash", "ManueScene", "Broken"]})");
    Write("scenes/Splash.json", R"({"objects": [{"name": "SplashRoot"}]})");
    Write("scenes/ManueScene.json", R"({"objects": [{"name": "MenuRoot", "children": [{"name": "Button"}]}]})");
    Write("scenes/Broken.json", R"({"objects": [{"name": "X", "layer": "high"}]})");
    // Read before the root is replaced, since TearDown restores this value.
    saved = ContentRoot();
    SetContentRoot(dir.string());
  }
  void TearDown() override {
    SetContentRoot(saved);
    std::filesystem::remove_all(dir);
  }
  void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
  std::filesystem::path dir;
  std::string saved;
};

// Follows an asynchronous load held at the door: the new scene may be prepared but must not
// replace the old one until it is allowed to.
TEST_F(SceneLoadTest, HeldActivationKeepsKeptObjects) {
  World world;
  auto& scenes = world.Service<SceneManager>();
  ASSERT_TRUE(scenes.LoadScene("Splash"));
  SceneObject* kept = world.CreateObject("AudioManager");
  world.KeepAcrossLoads(kept);
  // Handles are used instead of pointers because they turn false once the object is gone, which is
  // what the later checks ask.
  ObjectRef keptRef = kept->handle();
  ObjectRef splash = world.FindByName("SplashRoot")->handle();

  auto op = scenes.LoadSceneAsync("ManueScene");
  // Cleared before the first Tick, so that the load has no chance to activate by itself.
  op->allowSceneActivation = false;
  for (int i = 0; i < 10; ++i) {
    world.Tick(0.02f);
    EXPECT_LE(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
  }
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_TRUE(splash) << "the old scene stays until activation";
  op->allowSceneActivation = true;
  world.Tick(0.02f);
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_FALSE(splash);
  EXPECT_TRUE(keptRef);
  EXPECT_NE(world.FindByName("MenuRoot/Button"), nullptr);
  EXPECT_EQ(world.activeSceneName(), "ManueScene");

  // An empty name reloads the active scene.
  ObjectRef menu = world.FindByName("MenuRoot")->handle();
  // The scene name stays the same, so the old handle turning false while MenuRoot is found again
  // is the proof of a real reload. The wait also ends on failure, so a broken load cannot loop
  // forever.
  auto again = scenes.LoadSceneAsync("");
  while (!again->isDone && !again->failed) world.Tick(0.02f);
  EXPECT_FALSE(menu);
  EXPECT_NE(world.FindByName("MenuRoot"), nullptr);
}

// Two ways to fail: a name that is not in the scene list, and a listed scene whose content is
// faulty. In both the loaded scene and its name must stay.
TEST_F(SceneLoadTest, UnknownOrBrokenSceneKeepsTheOldOne) {
  World world;
  auto& scenes = world.Service<SceneManager>();
  ASSERT_TRUE(scenes.LoadScene("Splash"));
  LogCapture log;
  EXPECT_FALSE(scenes.LoadScene("../etc/passwd"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no scene named \"../etc/passwd\""));
  EXPECT_FALSE(scenes.LoadScene("Broken"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Broken.json: object \"X\": field \"layer\": expected a whole number"));
  EXPECT_NE(world.FindByName("SplashRoot"), nullptr);
  EXPECT_EQ(world.activeSceneName(), "Splash");
}

TEST(ShippedContent, EverySceneOfTheRegistryLoads) {
  World world;
  // Templates left by another test could clash by name with the shipped ones.
  Templates::Shared().Clear();
  Templates::Shared().EnsureLoaded();
  auto& scenes = world.Service<SceneManager>();
  // Without this list an empty registry would pass, since the loop at the end would have nothing
  // to load.
  const std::vector<std::string> expected = {"ManueScene", "GameScene", "SurvivalScene3"};
  for (const std::string& name : expected)
    EXPECT_TRUE(scenes.HasScene(name)) << name;
  for (const std::string& name : scenes.scenes()) EXPECT_TRUE(scenes.LoadScene(name)) << name;
}

}  // namespace
}  // namespace hc
