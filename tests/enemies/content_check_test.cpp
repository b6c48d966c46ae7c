/*
 * Holds enemy content to its rules from three sides. The shipped templates and scenes are built
 * and handed to CheckEnemyContent and CheckTargetMarkers, which must accept them. Small broken
 * scenes written inline must be refused with a ContentError whose text matches word for word.
 * Similar faults are then built into a running world, where play must go on and the complaint must
 * be logged once. The static checks load the shared templates first and build each scene into a
 * World of its own, because they examine built objects and not the JSON.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "enemies/enemy_content_check.h"
#include "enemies/helicopter_move.h"
#include "enemies/soldier_ctrl.h"
#include "platform/log.h"
#include "enemy_fixture.h"

namespace hc::test {
namespace {

TEST(EnemyContent, TheShippedTemplatesAndScenesPass) {
  Templates::Shared().EnsureLoaded();
  std::vector<SceneObject*> templates(Templates::Shared().world().roots());
  EXPECT_NO_THROW(CheckEnemyContent(templates, "templates"));
  for (const char* scene : {"ArenaScene", "GameScene"}) {
    // A new World per scene keeps the objects of ArenaScene out of the one GameScene is built in.
    World staged(WorldOptions{1, true});
    std::string file = ContentRoot() + "/scenes/" + scene + ".json";
    // The path serves twice: the JSON is read from it, and it is handed on as the name of the
    // source, which the broken cases below expect at the front of the message.
    auto roots = BuildObjects(ReadJsonFile(file), file, staged);
    EXPECT_NO_THROW(CheckEnemyContent(roots, file)) << scene;
  }
}

// Every scene the registry lists and every template: whatever the crosshair can lock carries the marker of
// its kind (the shipped soldier, armoured car, tank and helicopter once carried none, so the gun hero's gun
// never turned toward them and rockets never left for them).
TEST(EnemyContent, EveryShippedTargetCarriesTheMarkerOfItsKind) {
  Templates::Shared().EnsureLoaded();
  std::vector<SceneObject*> templates(Templates::Shared().world().roots());
  EXPECT_NO_THROW(CheckTargetMarkers(templates, "templates"));
  // The marker check cannot complain about a template that is absent, so the kinds are also looked
  // up by name; ASSERT_NE ends the test at the first one missing.
  for (const char* name : {"Soldier", "ArmoredCar", "Tank", "Helicopter", "Mech", "EnemyMech"})
    ASSERT_NE(Templates::Shared().Find(name), nullptr) << name;
  const Json registry = ReadJsonFile(ContentRoot() + "/scenes.json");
  int scenes = 0;
  for (const auto& entry : registry.at("scenes")) {
    // A registry entry may be a bare string or an object with a name: "GameScene" and {"name":
    // "GameScene"} both lead to scenes/GameScene.json. An object without a name makes at() throw,
    // which fails the test.
    const std::string scene = entry.is_string() ? entry.get<std::string>() : entry.at("name").get<std::string>();
    const std::string file = ContentRoot() + "/scenes/" + scene + ".json";
    // A listed scene without a file is passed over and not counted, so it does not fail here; the
    // count after the loop limits how far that can go.
    if (!std::filesystem::exists(file)) continue;
    World staged(WorldOptions{1, true});
    auto roots = BuildObjects(ReadJsonFile(file), file, staged);
    EXPECT_NO_THROW(CheckTargetMarkers(roots, file)) << scene;
    ++scenes;
  }
  // Without this floor a wrong content path would skip every entry and the test would pass having
  // checked no scene.
  EXPECT_GE(scenes, 3);
}

// One broken scene. The name becomes the suffix of the test's name, so it must be unique and made
// of letters and digits; message is the complete text of the error, not a fragment.
struct MarkerCase {
  const char* name;
  const char* json;
  const char* message;
};

class BrokenTargetMarker : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(BrokenTargetMarker, IsRefusedNamingFileObjectAndKind) {
  Templates::Shared().EnsureLoaded();
  World staged(WorldOptions{1, true});
  // Building stays outside the try block: a ContentError thrown by BuildObjects would fail the
  // test instead of passing for a refusal by the marker check.
  auto roots = BuildObjects(Json::parse(GetParam().json), "broken.json", staged);
  try {
    CheckTargetMarkers(roots, "broken.json");
    // Reached just when the check returns normally, that is, when it let the broken scene through.
    ADD_FAILURE() << "accepted";
  } catch (const ContentError& e) {
    // Comparing as std::string compares the characters, not the pointers. Any change to the
    // wording, the object path or the quotes in the check has to be repeated in the case table.
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
}

// The cases cover a marker that is absent, one left at its default and one set to the wrong kind.
// In TankMarkedAsSoldier the ArticalTag has no fields, so enemyType keeps its default 普通敌人 and
// clashes with the 坦克 that TankEnemyCtrl calls for. SoldierWithoutMarker nests its object, so the
// message must give the path "Squad/S" and not just "S".
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenTargetMarker,
    ::testing::Values(
        MarkerCase{"SoldierWithoutMarker",
                   R"({"objects": [{"name": "Squad", "children": [{"name": "S", "tag": "Enemy",
                       "behaviours": [{"type": "SliodeEnemyCtrl"}]}]}]})",
                   "broken.json: object \"Squad/S\": can be aimed at and hurt but carries no ArticalTag (the "
                   "crosshair's target marker; wanted enemyType 普通敌人 or RPG敌人)"},
        MarkerCase{"TankMarkedAsSoldier",
                   R"({"objects": [{"name": "T", "tag": "Enemy", "behaviours": [{"type": "ArticalTag"},
                       {"type": "TankEnemyCtrl"}]}]})",
                   "broken.json: object \"T\": ArticalTag.enemyType is 普通敌人, wanted 坦克"},
        MarkerCase{"HelicopterMarkedAsPasserBy",
                   R"({"objects": [{"name": "H", "tag": "Enemy", "behaviours": [
                       {"type": "ArticalTag", "fields": {"enemyType": "NPC"}},
                       {"type": "AirMove", "fields": {"groundLayer": 7, "buildingLayer": 11}}]}]})",
                   "broken.json: object \"H\": ArticalTag.enemyType is NPC, wanted 武装直升机"}),
    [](const auto& info) { return std::string(info.param.name); });

// Has the same parts as MarkerCase but feeds CheckEnemyContent, which looks at guns, road points
// and spawn entries; the separate type keeps the two tables from being mixed up.
struct BrokenCase {
  const char* name;
  const char* json;
  const char* message;
};

class BrokenEnemyContent : public ::testing::TestWithParam<BrokenCase> {};

// Works as the marker test above does: build first, then expect exactly one ContentError with the
// full text. An exception of another type is not caught here and is reported by the test framework
// as a failure.
TEST_P(BrokenEnemyContent, IsRefusedNamingFileAndObject) {
  Templates::Shared().EnsureLoaded();
  World staged(WorldOptions{1, true});
  auto roots = BuildObjects(Json::parse(GetParam().json), "broken.json", staged);
  try {
    CheckEnemyContent(roots, "broken.json");
    ADD_FAILURE() << "accepted";
  } catch (const ContentError& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
}

// Each scene is complete up to the fault it is about, so that an earlier complaint does not hide
// the expected one. SpawnerKindWithoutTemplate, for instance, has a road point R1 and a picker on
// its own object. Its bornE[1] has neither template nor count and is tolerated; bornE[2] asks for
// 1 enemy without a template, so the message names index 2. Indexes in messages count from 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenEnemyContent,
    ::testing::Values(
        BrokenCase{"SoldierWithoutGun",
                   R"({"objects": [{"name": "Squad", "children": [{"name": "Unarmed",
                       "behaviours": [{"type": "SliodeEnemyCtrl"}]}]}]})",
                   "broken.json: object \"Squad/Unarmed\": SliodeEnemyCtrl has no gun: no projectileActor among its "
                   "children"},
        BrokenCase{"SpawnerWithoutRoadPoints",
                   R"({"objects": [{"name": "EnemyRoads"}, {"name": "BornEnemySystem", "behaviours": [
                       {"type": "TrafficSystem_Enemy", "fields": {"bornTraffic": "/EnemyRoads"}},
                       {"type": "BornEnemySystem", "fields": {"bornEnemyTrans": ".",
                        "enemysInfo": {"bornEnemyInfo": [{"guiltyLv": 1}]}}}]}]})",
                   "broken.json: object \"BornEnemySystem\": TrafficSystem_Enemy.bornTraffic holds no road points"},
        BrokenCase{"SpawnerWithoutPicker",
                   R"({"objects": [{"name": "BornEnemySystem", "behaviours": [{"type": "BornEnemySystem"}]}]})",
                   "broken.json: object \"BornEnemySystem\": BornEnemySystem.bornEnemyTrans names no road-point "
                   "picker"},
        BrokenCase{"SquadWithoutRoadPoints",
                   R"({"objects": [{"name": "Squad", "children": [{"name": "IsBorn"}, {"name": "Npc"}],
                       "behaviours": [{"type": "BornEnemyGroup", "fields": {
                        "bornEnemyConfig": [{"enemy": ["template:Soldier"], "enemyCount": 2}]}}]}]})",
                   "broken.json: object \"Squad\": BornEnemyGroup.roadTaskList has no road points"},
        BrokenCase{"SquadEntryWithoutTemplate",
                   R"({"objects": [{"name": "Squad", "children": [{"name": "IsBorn"},
                       {"name": "P", "behaviours": [{"type": "RoadPoint"}]}],
                       "behaviours": [{"type": "BornEnemyGroup", "fields": {"roadTaskList": ["P"],
                        "bornEnemyConfig": [{"enemyCount": 2}]}}]}]})",
                   "broken.json: object \"Squad\": BornEnemyGroup.bornEnemyConfig[0] has a count but no enemy"},
        BrokenCase{"SpawnerKindWithoutTemplate",
                   R"({"objects": [{"name": "EnemyRoads", "children": [{"name": "R0"}, {"name": "R1",
                       "behaviours": [{"type": "RoadPoint"}]}]},
                       {"name": "BornEnemySystem", "behaviours": [
                       {"type": "TrafficSystem_Enemy", "fields": {"bornTraffic": "/EnemyRoads"}},
                       {"type": "BornEnemySystem", "fields": {"bornEnemyTrans": ".", "enemysInfo": {"bornEnemyInfo": [
                        {"guiltyLv": 1, "bornE": [{"info": "普通敌人", "enemyType": "template:Soldier",
                        "enemyTypeIndex": 2},
                         {"info": "RPG敌人"}, {"info": "装甲车", "enemyTypeIndex": 1}]}]}}}]}]})",
                   "broken.json: object \"BornEnemySystem\": BornEnemySystem.enemysInfo.bornEnemyInfo[0].bornE[2] "
                   "(装甲车) keeps 1 alive but names no enemyType template"},
        BrokenCase{"HelicopterWithoutGun",
                   R"({"objects": [{"name": "Sky", "children": [{"name": "Heli",
                       "behaviours": [{"type": "AirMove", "fields": {"groundLayer": 7, "buildingLayer": 11}}]}]}]})",
                   "broken.json: object \"Sky/Heli\": AirMove has no gun: no projectileActor among its children"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hc::test

namespace hc::test {
namespace {

// Plays content with faults like those refused above. Nothing here calls the checks, so the
// behaviours themselves have to cope with a missing gun, road point or template.
class BadContentInPlay : public EnemyTest {};

TEST_F(BadContentInPlay, IsLoggedOnceAndSkipped) {
  // Created before the scene is built, so that lines logged during building and the first frames
  // are captured too.
  LogCapture log;
  SceneObject* hero = world.CreateObject("Hero");
  gm->Player(hero);
  BuildObjects(Json::parse(R"({"objects": [
      {"name": "EnemyRoads"},
      {"name": "BornEnemySystem", "behaviours": [
        {"type": "TrafficSystem_Enemy", "fields": {"bornTraffic": "/EnemyRoads"}},
        {"type": "BornEnemySystem", "fields": {"bornEnemyTrans": ".", "enemysInfo": {"bornEnemyInfo": [
          {"guiltyLv": 1, "bornE": [{"enemyType": "template:Soldier", "enemyTypeIndex": 3}]}]}}}]},
      {"name": "Unarmed", "position": [0, 0, 5], "behaviours": [
        {"type": "SliodeEnemyCtrl", "fields": {"HP": 5}}]}]})"),
               "bad.json", world);
  player().PlayerCrimeLv = 1;
  // Eight seconds are 240 frames of 1/30 s. A complaint repeated per frame or per spawn pass would
  // push the counts below past 1.
  Run(8);
  EXPECT_EQ(log.Count("BornEnemySystem: \"BornEnemySystem\" has no road points to spawn at; it spawns nothing"), 1u);
  EXPECT_EQ(log.Count("SliodeEnemyCtrl: soldier \"Unarmed\" has no projectileActor gun among its children"), 1u);
  // The content type SliodeEnemyCtrl is the C++ class SoldierCtrl; likewise the content type
  // BornEnemySystem is EnemySpawner in the next test.
  auto* unarmed = world.FindByName("Unarmed")->GetBehaviour<SoldierCtrl>();
  // Read right before the attack, so that whatever the hero lost during the eight seconds does not
  // enter the difference.
  int hp = player().HP;
  unarmed->AttackHero(0);
  Run(0.5f);
  EXPECT_EQ(player().HP, hp - 1) << "a soldier without a gun still attacks";
}

}  // namespace
}  // namespace hc::test

namespace hc::test {
namespace {

// Differs from the test above in that the road has a usable point, so the spawner does work and
// has to leave out a single kind instead of giving up altogether.
TEST_F(BadContentInPlay, AKindWithoutTemplateAndAnUnarmedHelicopterAreLoggedOnceAndPlayGoesOn) {
  LogCapture log;
  SceneObject* hero = world.CreateObject("Hero");
  gm->Player(hero);
  // Enough hit points for the hero to outlast two soldiers and the helicopter; the test needs to
  // see a loss, not a death.
  player().defcultHP = player().HP = 100000;
  // The bornE entries are a valid soldier kind with 2 wanted, an empty entry, and a count of 1
  // without a template. The log is expected to name the last of them, as bornE[2].
  BuildObjects(Json::parse(R"({"objects": [
      {"name": "EnemyRoads", "children": [{"name": "R0"}, {"name": "R1", "position": [0, 0, 20],
        "behaviours": [{"type": "RoadPoint"}]}]},
      {"name": "BornEnemySystem", "behaviours": [
        {"type": "TrafficSystem_Enemy", "fields": {"bornTraffic": "/EnemyRoads"}},
        {"type": "BornEnemySystem", "fields": {"bornEnemyTrans": ".", "enemysInfo": {"bornEnemyInfo": [
          {"guiltyLv": 1, "bornE": [{"enemyType": "template:Soldier", "enemyTypeIndex": 2}, {},
                                    {"info": "装甲车", "enemyTypeIndex": 1}]}]}}}]},
      {"name": "Heli", "position": [0, 10, 10], "behaviours": [
        {"type": "AirMove", "fields": {"HP": 5, "groundLayer": 7, "buildingLayer": 11, "plyerHeight": [5, 20]}}]}]})"),
               "bad.json", world);
  int hp = player().HP;
  Run(1);  // the spawner's start has cleared the crime level
  player().PlayerCrimeLv = 1;
  Run(8);
  // The text must match in full, the index and the info label in brackets included, and occur once
  // over the whole run.
  EXPECT_EQ(log.Count("BornEnemySystem: \"BornEnemySystem\" bornEnemyInfo[0].bornE[2] (装甲车) keeps 1 alive but "
                      "names no enemyType template; that kind is not spawned"),
            1u);
  EXPECT_EQ(log.Count("AirMove: helicopter \"Heli\" has no projectileActor gun among its children"), 1u);
  auto* system = world.FindByName("BornEnemySystem")->GetBehaviour<EnemySpawner>();
  // The 2 is the enemyTypeIndex of bornE[0]: the faulty kind after it must not keep the soldiers
  // from reaching their number.
  EXPECT_EQ(system->enemysInfo.normalEnemyList.size(), 2u) << "the kinds that have templates are spawned";
  EXPECT_LT(player().HP, hp) << "an unarmed helicopter still attacks";
}

}  // namespace
}  // namespace hc::test
