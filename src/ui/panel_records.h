#pragma once
// What a panel says about itself (its identity in the registry) and the table entry of one of its buttons:
// label, picture, press animation, sounds and the click handlers authored for it.
#include <string>

#include "core/panel_types.h"
#include "core/tool_types.h"
#include "platform/handle.h"
#include "platform/reflect.h"
#include "platform/ui/button.h"
#include "platform/ui/sprites.h"
#include "platform/ui/ui_event.h"

namespace hc {

struct PanelInfo {
  std::string name;  // descriptive only
  SceneKind scenceType = SceneKind::MenuScene;
  PanelType panelType = PanelType::MAIN_PANEL;
  HC_STRUCT(PanelInfo, name, scenceType, panelType)
};

struct BtnCtrl {
  Handle<Button> button;
  std::string buttonName;  // when not empty, replaces the text of the button's child "Text"
  bool isUseButtonNameToNode = false;
  std::string btnNodeInfo;
  std::string btnNodeBehind;
  SpriteRef sprite;  // when set, replaces the button's picture
  bool isUseSpriteScale = false;
  TweenEffectTypeButton tweenEffect = TweenEffectTypeButton::NONE;
  SoundType soundType = SoundType::None;
  UIEvent<> action;  // the panel's own handlers for this button
  bool isNotPlayBrnAudio = false;
  HC_STRUCT(BtnCtrl, button, buttonName, isUseButtonNameToNode, btnNodeInfo, btnNodeBehind, sprite, isUseSpriteScale,
            tweenEffect, soundType, action, isNotPlayBrnAudio)
};

}  // namespace hc
