// Content attaches behaviours by kind name, so one name must mean one kind; a kind whose content spells it
// otherwise is found under both, and its fields, operations and enumeration members keep their content keys.
#include <gtest/gtest.h>

#include "core/game_enum.h"
#include "platform/behaviour_registry.h"
#include "platform/content.h"
#include "platform/log.h"
#include "platform/world.h"

namespace hc {
namespace {

// Two empty kinds that differ only in type, so a cast on a created behaviour tells which factory
// the registry kept.
class FirstKind : public Behaviour {
 public:
  HC_FIELDS(FirstKind)
};
class SecondKind : public Behaviour {
 public:
  HC_FIELDS(SecondKind)
};

// Registers one name three times, twice with the same factory and once with another, then creates
// by that name to see which factory answers. The capture is set up before the first call so that
// the error from the third falls within it. Register is called on no instance, so the name used
// here should stay unique to this test.
TEST(RegistryTest, ADuplicateNameKeepsTheFirstKindAndSaysSo) {
  LogCapture log;
  auto first = []() -> std::unique_ptr<Behaviour> { return std::make_unique<FirstKind>(); };
  auto second = []() -> std::unique_ptr<Behaviour> { return std::make_unique<SecondKind>(); };
  EXPECT_TRUE(BehaviourRegistry::Register("RegistryTestKind", first));
  EXPECT_TRUE(BehaviourRegistry::Register("RegistryTestKind", first)) << "the same kind again is harmless";
  EXPECT_FALSE(BehaviourRegistry::Register("RegistryTestKind", second));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"RegistryTestKind\" is registered twice"));
  auto made = BehaviourRegistry::Create("RegistryTestKind");
  // The refused call must also leave the earlier entry in place: a false result alone would not
  // show that.
  EXPECT_NE(dynamic_cast<FirstKind*>(made.get()), nullptr);
}

HC_GAME_ENUM(RegistryTestGun, Plain, (Gatling, "加特林"))

class RegistryTestSoldier : public Behaviour {
 public:
  // These defaults differ from the values the test's content gives (1 against 3, 2 against 15,
  // Plain against Gatling), so a field that was never read shows up as a failure.
  float speed = 1;
  float attackRange = 2;
  RegistryTestGun gun = RegistryTestGun::Plain;
  // Left out of the field list, so it must not appear in what WriteFields returns, which the test
  // compares whole.
  int attacks = 0;
  // A bare name is its own content key; a pair gives the member first and its key second, so
  // attackRange is read from "fitArea".
  HC_FIELDS(RegistryTestSoldier, speed, (attackRange, "fitArea"), (gun, "qiang"))
  HC_CONTENT_KEY("RegistryTestSliode")
  HC_OPERATIONS((Attack, "FitCallBack"))
  void Attack() { ++attacks; }
};
HC_REGISTER_BEHAVIOUR(RegistryTestSoldier);

// A kind derived from a keyed one is known by its own class name, not its base's key.
class RegistryTestSergeant : public RegistryTestSoldier {
 public:
  HC_FIELDS_BASE(RegistryTestSergeant, RegistryTestSoldier)
};
HC_REGISTER_BEHAVIOUR(RegistryTestSergeant);

TEST(RegistryTest, AKeyedKindReadsAndWritesItsContentKeys) {
  EXPECT_TRUE(BehaviourRegistry::Has("RegistryTestSoldier"));
  EXPECT_TRUE(BehaviourRegistry::Has("RegistryTestSliode"));
  EXPECT_STREQ(RegistryTestSergeant().TypeName(), "RegistryTestSergeant");
  World world;
  auto roots = BuildObjects(Json::parse(R"({"objects": [{"name": "S", "behaviours": [
      {"type": "RegistryTestSliode", "fields": {"speed": 3, "fitArea": 15, "qiang": "加特林"}}]}]})"),
                            "scenes/keyed.json", world);
  auto* s = roots.at(0)->GetBehaviour<RegistryTestSoldier>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->speed, 3);
  EXPECT_EQ(s->attackRange, 15);
  EXPECT_EQ(s->gun, RegistryTestGun::Gatling);
  EXPECT_STREQ(s->TypeName(), "RegistryTestSliode") << "what content wrote is what inspection writes back";
  EXPECT_EQ(s->WriteFields(), Json::parse(R"({"speed": 3.0, "fitArea": 15.0, "qiang": "加特林"})"));
  EXPECT_EQ(NameOf(RegistryTestGun::Gatling), "加特林");
  roots[0]->SendMessage("FitCallBack");
  EXPECT_EQ(s->attacks, 1) << "the operation answers to its content name";
  // The kind's code name is registered, as checked above, so what is left to refuse here is the
  // field key "attackRange".
  EXPECT_THROW(BuildObjects(Json::parse(R"({"objects": [{"name": "S", "behaviours": [
      {"type": "RegistryTestSoldier", "fields": {"attackRange": 15}}]}]})"), "scenes/code-name.json", world),
               ContentError)
      << "content spells the key, never the code name";
}

}  // namespace
}  // namespace hc
