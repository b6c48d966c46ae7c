#pragma once
// A row of the settings panel: which key presses one of the HUD's buttons, and a way to choose another.
// A click on the row waits for the next key; that key then presses the button instead of the keys it had
// (a controller's buttons keep theirs), and whatever the key pressed before is let go. Escape while waiting
// keeps the old key. The map is kept in the settings store, where the client reads it again.
#include <string>

#include "platform/behaviour.h"
#include "platform/handle.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/text.h"

namespace hc {

class KeyBindingRow : public Behaviour, public IPointerClickHandler {
 public:
  std::string action;  // the name of the button the key presses ("FlyBtn")
  Handle<Text> keyText;
  HC_FIELDS(KeyBindingRow, action, keyText)

  void OnEnable() override;
  void OnPointerClick(PointerEventData& e) override;
  void Update() override;
  bool listening() const { return listening_; }

 private:
  void Show();
  bool listening_ = false;
  long long clickFrame_ = -1;
};

}  // namespace hc
