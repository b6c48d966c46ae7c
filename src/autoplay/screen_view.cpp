/*
 * Answers questions about controls named by path, each check building on the one before: At()
 * finds the object, Pressable() adds its state and button, and Reachable() adds a raycast at its
 * centre. The path is looked up anew on each call, so no pointer is held from one question to the
 * next.
 */
#include "autoplay/screen_view.h"

#include "platform/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"

namespace hc::autoplay {

SceneObject* ScreenView::At(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view root = path.substr(0, slash);
  for (SceneObject* r : world_.roots()) {
    if (r->name() != root || r->pendingDestroy()) continue;
    if (slash == std::string_view::npos) return r;
    // A miss moves on to the next root, since several roots may share a name.
    if (SceneObject* o = r->Find(path.substr(slash + 1))) return o;
  }
  return nullptr;
}

bool ScreenView::Shown(std::string_view path) const {
  SceneObject* o = At(path);
  return o && o->activeInHierarchy() && !o->pendingDestroy();
}

bool ScreenView::Pressable(std::string_view path) const {
  SceneObject* o = At(path);
  if (!o || !o->activeInHierarchy() || o->pendingDestroy()) return false;
  Button* b = o->GetBehaviour<Button>();
  return b && b->IsInteractable();
}

bool ScreenView::Reachable(std::string_view path) const {
  if (!Pressable(path)) return false;
  SceneObject* o = At(path);
  SceneObject* hit = world_.Service<EventSystem>().Raycast(CentreOf(*o));
  // The ray may land on a child of the button, such as its label, and that counts too.
  return hit && (hit == o || hit->IsChildOf(o));
}

Vec2 ScreenView::CentreOf(const SceneObject& control) {
  auto c = RectTransformUtility::GetWorldCorners(control);
  return Vec2((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2);
}

}  // namespace hc::autoplay
