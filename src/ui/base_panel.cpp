/*
 * Gives every screen its registration, button wiring, time stop and click effects. InitPanelType
 * adds the panel to the UIManager and then wires the buttons from the table; until that has
 * happened, showing and hiding have no side effects. After it, OnEnable and OnDisable drive the
 * time scale and the OnShow and OnHide hooks. Panels reach each other by kind through GetPanel.
 */
#include "ui/base_panel.h"

#include "core/audio_manager.h"
#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/tween/tweens.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/world.h"
#include "ui/ui_manager.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(BasePanel);

void BasePanel::OnEnable() {
  // The first enable comes before Start has registered the panel, so it neither stops the game nor
  // calls OnShow.
  if (!registered_) return;
  if (StopsGame()) world().SetTimeScale(0);
  OnShow();
}

void BasePanel::OnDisable() {
  if (!registered_) return;
  // Also when the panel goes with its scene: a scene left with the game stopped must not stay frozen.
  if (StopsGame()) world().SetTimeScale(1);
  OnHide();
}

void BasePanel::InitPanelType() {
  UIManager* ui = UIManager::Instance();
  // Without a UIManager the panel stays unregistered and its buttons are not wired from the table.
  if (!ui) return;
  ui->AddPanel(panelInfo.scenceType, panelInfo.panelType, &object());
  // Set after AddPanel, so the hiding done during registration passes through OnDisable without
  // calling OnHide or touching the time scale.
  registered_ = true;
  InitBtnInfo();
}

Button* BasePanel::BtnAt(size_t index) const {
  if (index >= btnCtrls.size()) {
    log::Error("{}: the button table has no entry {}", object().name(), index);
    return nullptr;
  }
  Button* b = btnCtrls[index].button.get();
  if (!b) log::Error("{}: button table entry {} has no button", object().name(), index);
  return b;
}

SceneObject* BasePanel::Node(std::string_view path) const {
  SceneObject* o = object().Find(path);
  if (!o) log::Error("{}: no object at \"{}\"", object().name(), path);
  return o;
}

void BasePanel::InitBtnInfo() {
  for (size_t i = 0; i < btnCtrls.size(); ++i) {
    BtnCtrl& c = btnCtrls[i];
    Button* button = c.button.get();
    if (!button) {
      log::Error("{}: button table entry {} has no button; it is skipped", object().name(), i);
      // One bad entry does not keep the entries after it from being wired.
      continue;
    }
    if (!c.buttonName.empty()) {
      if (SceneObject* t = button->object().Find("Text"))
        if (Text* text = t->GetBehaviour<Text>()) text->SetText(c.buttonName);
    }
    if (!c.sprite.empty()) {
      if (Image* image = button->object().GetBehaviour<Image>()) {
        image->SetSprite(c.sprite);
        if (c.isUseSpriteScale) image->SetNativeSize();
      }
    }
    // The table's calls replace the button's own list, so this must come before the listeners for
    // the effect and sounds are added.
    button->onClick.calls = c.action.calls;
    Handle<BasePanel> self = handle<BasePanel>();
    Handle<Button> target = button;
    if (c.tweenEffect != TweenEffectTypeButton::NONE) {
      TweenEffectTypeButton effect = c.tweenEffect;
      button->onClick.AddListener([self, target, effect] {
        if (self && target) self->ButtonDownAnimating(target.get(), effect);
      });
    }
    if (c.soundType != SoundType::None) {
      SoundType sound = c.soundType;
      button->onClick.AddListener([sound] {
        if (AudioManager* audio = AudioManager::Instance()) audio->AudioPlayerEffect(sound);
      });
    }
    // The flag is negative: the common click sound plays unless it is set, also on top of the
    // entry's own `soundType`.
    if (!c.isNotPlayBrnAudio) {
      button->onClick.AddListener([] {
        if (AudioManager* audio = AudioManager::Instance()) audio->PlayBtnAudio(SoundType::BTN01);
      });
    }
  }
}

SceneObject* BasePanel::GetPanel(PanelType kind, bool gameFalse) {
  // This panel changes first. If both panels stop the game, hiding this one sets the time scale to
  // 1 and showing the other sets it back to 0; the opposite order would leave the game running.
  object().SetActive(gameFalse);
  SceneObject* target = GetPanel(kind);
  if (target) target->SetActive(true);
  return target;
}

SceneObject* BasePanel::GetPanel(PanelType kind) {
  UIManager* ui = UIManager::Instance();
  return ui ? ui->GetPanel(panelInfo.scenceType, kind) : nullptr;
}

void BasePanel::ButtonDownAnimating(Button* button, TweenEffectTypeButton effect) {
  if (!button) return;
  SceneObject& o = button->object();
  Tweens& tw = world().Service<Tweens>();
  // LEFTMOVE returns to this stored position, while SHAKE uses relative steps that cancel out: -10
  // + 20 - 10 = 0.
  const Vec3 start = o.localPosition();
  auto move = [&](float dx, float t) { return tw.LocalMove(o, {dx, 0, 0}, t).SetRelative(); };
  auto turn = [&](float deg, float t) { return tw.LocalRotate(o, Vec3{0, 0, deg}, t); };
  switch (effect) {
    case TweenEffectTypeButton::BIG:
      // Scales are absolute and end at 1, so a button with another resting scale would not get it
      // back.
      tw.Sequence(o.handle()).Append(tw.Scale(o, 1.1f, 0.1f)).Append(tw.Scale(o, 1.0f, 0.15f));
      break;
    case TweenEffectTypeButton::SMALL:
      tw.Sequence(o.handle()).Append(tw.Scale(o, 0.8f, 0.1f)).Append(tw.Scale(o, 1.0f, 0.15f));
      break;
    case TweenEffectTypeButton::SHAKE:
      tw.Sequence(o.handle()).Append(move(-10, 0.1f)).Append(move(20, 0.2f)).Append(move(-10, 0.1f));
      break;
    case TweenEffectTypeButton::LEFTMOVE:
      tw.Sequence(o.handle()).Append(move(-10, 0.2f)).Append(tw.LocalMove(o, start, 0.1f));
      break;
    case TweenEffectTypeButton::ROTATEBIG:
      tw.Sequence(o.handle()).Append(turn(60, 0.3f)).Append(turn(0, 0.15f));
      break;
    case TweenEffectTypeButton::ROTATESMALL:
      tw.Sequence(o.handle()).Append(turn(7.5f, 0.1f)).Append(turn(-7.5f, 0.2f)).Append(turn(0, 0.1f));
      break;
    case TweenEffectTypeButton::ROTATEAROUNDONCE:
      // Two sequences run side by side, a full turn and a swell, each lasting 0.4 s in total.
      tw.Sequence(o.handle()).Append(turn(180, 0.2f)).Append(turn(360, 0.2f));
      tw.Sequence(o.handle()).Append(tw.Scale(o, 1.1f, 0.3f)).Append(tw.Scale(o, 1.0f, 0.1f));
      break;
    default:
      break;
  }
}

}  // namespace hc
