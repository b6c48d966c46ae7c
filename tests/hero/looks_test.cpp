// Random looks at creation: civilians and soldiers show one of their model variants and wear one of their
// materials, drawn from the world's random, so the same seed gives the same street.
#include <gtest/gtest.h>

#include "hero/random_material.h"
#include "hero/random_look.h"
#include "platform/render/renderer.h"
#include "support/scenario.h"

namespace hc::test {
namespace {

const std::string kStreet = std::string(HEROCITY_TEST_SOURCE_DIR) + "/support/scenes/HeroStreet.json";

// Which of the civilian's look variants shows and which shirt it wears.
struct Look {
  std::vector<bool> shown;
  std::string shirt;
  bool operator==(const Look&) const = default;
};

Look LookOf(SceneObject& civilian) {
  Look l;
  SceneObject* looks = civilian.Find("Looks");
  for (SceneObject* part : looks->children()) l.shown.push_back(part->activeSelf());
  Material* m = civilian.Find("Torso")->GetBehaviour<MeshRenderer>()->sharedMaterial().get();
  Color c = m ? m->color() : Color{1, 1, 1, 1};
  l.shirt = std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
  return l;
}

std::vector<Look> Street(uint64_t seed) {
  Scenario s({.scene = kStreet, .seed = seed});
  std::vector<SceneObject*> people;
  for (int i = 0; i < 6; ++i) people.push_back(s.Spawn("Civilian", {float(i) * 2, 0, 10}));
  s.Frame();
  std::vector<Look> out;
  for (SceneObject* p : people) out.push_back(LookOf(*p));
  return out;
}

TEST(Looks, ACiviliansRandomLookIsReproducibleWithTheSeed) {
  const std::vector<Look> first = Street(7);
  EXPECT_EQ(Street(7), first);
  for (const Look& l : first) {
    ASSERT_EQ(l.shown.size(), 4u);
    EXPECT_EQ(std::count(l.shown.begin(), l.shown.end() - 1, true), 1) << "exactly one variant of the first three";
    EXPECT_TRUE(l.shown.back()) << "the last child is no variant and stays as it is";
  }
  bool differs = false;
  for (uint64_t seed = 8; seed < 12 && !differs; ++seed) differs = Street(seed) != first;
  EXPECT_TRUE(differs) << "other seeds dress the street otherwise";
}

TEST(Looks, SoldiersWearOneOfTheirVariants) {
  Scenario s({.scene = kStreet});
  SceneObject* soldier = s.Spawn("Soldier", {0, 0, 10});
  ASSERT_TRUE(soldier);
  s.Frame();
  SceneObject* looks = soldier->Find("Body/Looks");
  ASSERT_TRUE(looks);
  auto* skin = looks->GetBehaviour<RandomLook>();
  ASSERT_EQ(skin->skinModelChange.size(), 3u);
  int shown = 0;
  for (size_t i = 0; i < 3; ++i) shown += looks->GetChild(i)->activeSelf();
  EXPECT_EQ(shown, 1);
}

// Variants come from the children, all but the last; -1 hides them all; an index outside the list is an
// error that changes nothing; objects with nothing to choose from keep their look.
TEST(Looks, VariantEdgeCases) {
  Scenario s({.scene = kStreet});
  SceneObject* o = s.world().CreateObject("Props");
  for (int i = 0; i < 4; ++i) s.world().CreateObject("Part" + std::to_string(i), o);
  auto* skin = o->AddBehaviour<RandomLook>();
  ASSERT_EQ(skin->skinModelChange.size(), 3u);
  EXPECT_EQ(skin->skinModelChange[2].name, "3");
  EXPECT_EQ(skin->skinModelChange[2].index, 3);
  s.Frame();
  skin->ChangeSkins(1);
  EXPECT_TRUE(o->GetChild(1)->activeSelf());
  EXPECT_FALSE(o->GetChild(0)->activeSelf());
  skin->ChangeSkins(5);
  EXPECT_TRUE(s.logs().Contains(LogLevel::Error, "there is no variant 5"));
  EXPECT_TRUE(o->GetChild(1)->activeSelf()) << "a bad index leaves the look alone";
  skin->ChangeSkins(-1);
  for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(o->GetChild(i)->activeSelf());
  EXPECT_TRUE(o->GetChild(3)->activeSelf());

  // One child (no variants) and an empty material list: nothing to choose, nothing breaks.
  SceneObject* single = s.world().CreateObject("Single");
  SceneObject* only = s.world().CreateObject("Only", single);
  single->AddBehaviour<RandomLook>();
  SceneObject* plain = s.world().CreateObject("Plain");
  auto* mesh = plain->AddBehaviour<MeshRenderer>();
  plain->AddBehaviour<RandomMaterial>();
  s.logs();
  s.Step(0.1f);
  EXPECT_TRUE(only->activeSelf());
  EXPECT_EQ(mesh->sharedMaterial(), nullptr);
}

}  // namespace
}  // namespace hc::test
