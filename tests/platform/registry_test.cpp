// Content attaches behaviours by kind name, so one name must mean one kind.
#include <gtest/gtest.h>

#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/world.h"

namespace hc {
namespace {

// Two kinds with no members of their own: only their type tells which factory made an object.
class FirstKind : public Behaviour {
 public:
  HC_FIELDS(FirstKind)
};
class SecondKind : public Behaviour {
 public:
  HC_FIELDS(SecondKind)
};

TEST(RegistryTest, ADuplicateNameKeepsTheFirstKindAndSaysSo) {
  // Has to exist before the registrations below, so that the error logged by the refused one is
  // captured.
  LogCapture log;
  auto first = []() -> std::unique_ptr<Behaviour> { return std::make_unique<FirstKind>(); };
  auto second = []() -> std::unique_ptr<Behaviour> { return std::make_unique<SecondKind>(); };
  EXPECT_TRUE(BehaviourRegistry::Register("RegistryTestKind", first));
  EXPECT_TRUE(BehaviourRegistry::Register("RegistryTestKind", first)) << "the same kind again is harmless";
  EXPECT_FALSE(BehaviourRegistry::Register("RegistryTestKind", second));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"RegistryTestKind\" is registered twice"));
  // The refused registration must not have replaced the factory: creating by name still runs the
  // first one, which the cast to FirstKind proves.
  auto made = BehaviourRegistry::Create("RegistryTestKind");
  EXPECT_NE(dynamic_cast<FirstKind*>(made.get()), nullptr);
}

}  // namespace
}  // namespace hc
