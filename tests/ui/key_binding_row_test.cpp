/*
 * Drives a single key binding row in a bare world with clicks and key presses. The outcome is read
 * from the row, from its text and from a key map loaded afresh from the preferences store, so a
 * binding counts only once it has been stored.
 */
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/input/key_map.h"
#include "platform/preferences.h"
#include "platform/ui/text.h"
#include "platform/world.h"
#include "ui/key_binding_row.h"

using namespace hc;

namespace {
struct KeyRowFixture : ::testing::Test {
  World world;
  KeyBindingRow* row = nullptr;
  Text* shown = nullptr;
  void SetUp() override {
    SceneObject* o = world.CreateObject("Key_FlyBtn");
    // The text must exist before the row, whose setup callback takes a handle to it.
    shown = world.CreateObject("Key", o)->AddBehaviour<Text>();
    row = o->AddBehaviour<KeyBindingRow>([&](KeyBindingRow& r) {
      r.action = "FlyBtn@up";
      r.keyText = Handle<Text>(shown);
    });
    world.Tick(0.02f);
  }
  // Press and release each get a tick of their own, so the row meets them in separate frames.
  void Press(const char* key) {
    world.Service<Input>().PushKey(key, true);
    world.Tick(0.02f);
    world.Service<Input>().PushKey(key, false);
    world.Tick(0.02f);
  }
  KeyMap Stored() {
    KeyMap m;
    m.Load(world.Service<Preferences>().store());
    return m;
  }
  void Click() {
    PointerEventData e;
    row->OnPointerClick(e);
  }
};
}  // namespace

TEST_F(KeyRowFixture, ShowsTheKeyWaitsAfterAClickAndBindsTheNextKeyInsteadOfTheOld) {
  EXPECT_EQ(shown->text, "space");
  Press("k");  // not waiting: nothing changes
  // A key with no control has an empty target.
  EXPECT_EQ(Stored().Target("k"), "");

  Click();
  EXPECT_TRUE(row->listening());
  EXPECT_EQ(shown->text, "请按键…");
  Press("1");  // the skill's key moves to flight
  EXPECT_FALSE(row->listening());
  EXPECT_EQ(shown->text, "1");
  KeyMap m = Stored();
  EXPECT_EQ(m.Target("1"), "FlyBtn@up");
  EXPECT_EQ(m.Target("space"), "");           // the old key is let go
  EXPECT_EQ(m.Target("gamepad a"), "FlyBtn@up");  // the controller keeps its button
}

// Escape cancels the wait instead of becoming the new key, and it keeps its own control,
// SettingBtn.
TEST_F(KeyRowFixture, EscapeWhileWaitingKeepsTheOldKey) {
  Click();
  Press("escape");
  EXPECT_FALSE(row->listening());
  EXPECT_EQ(shown->text, "space");
  EXPECT_EQ(Stored().Target("space"), "FlyBtn@up");
  EXPECT_EQ(Stored().Target("escape"), "SettingBtn");
}
