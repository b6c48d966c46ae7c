#pragma once
// The base of every screen. When a panel starts it registers with the scene's UIManager under its scene and
// panel kind (which scales and hides it) and wires its buttons from its table; panels then open each other
// by kind. A panel that stops the game holds the time scale at 0 while it is shown.
#include <vector>

#include "platform/behaviour.h"
#include "ui/panel_records.h"

namespace hc {

class BasePanel : public Behaviour {
 public:
  PanelInfo panelInfo;
  std::vector<BtnCtrl> btnCtrls;
  HC_FIELDS(BasePanel, panelInfo, btnCtrls)

  void Start() override { InitPanelType(); }
  void OnEnable() override;
  void OnDisable() override;

  // Registers this panel, then wires its buttons. Subclasses add their own start work after this.
  virtual void InitPanelType();
  void InitBtnInfo();
  // Sets this panel's own visibility to `gameFalse`, then shows the panel of that kind in this panel's
  // scene and returns it (null when it is not registered).
  SceneObject* GetPanel(PanelType kind, bool gameFalse);
  // The panel of that kind in this panel's scene, visibility untouched.
  SceneObject* GetPanel(PanelType kind);
  void ButtonDownAnimating(Button* button, TweenEffectTypeButton effect);

  // The button of table entry `index`, or null with an error naming the panel and the entry.
  Button* BtnAt(size_t index) const;
  bool registered() const { return registered_; }
  void Show() { object().SetActive(true); }
  void Hide() { object().SetActive(false); }
  bool shown() const { return object().activeSelf(); }

 protected:
  // Each time the panel is shown or hidden after it registered.
  virtual void OnShow() {}
  virtual void OnHide() {}
  // Settings and game over stand the game still while they are shown.
  virtual bool StopsGame() const { return false; }
  // A child's behaviour by path, or null with one error naming the panel and the path.
  template <class T>
  T* Part(std::string_view path) const;
  SceneObject* Node(std::string_view path) const;

 private:
  bool registered_ = false;
};

template <class T>
T* BasePanel::Part(std::string_view path) const {
  SceneObject* o = Node(path);
  if (!o) return nullptr;
  T* t = o->GetBehaviour<T>();
  if (!t) log::Error("{}: \"{}\" has no {}", object().name(), path, ::hc::ContentKeyOf<T>());
  return t;
}

}  // namespace hc
