/*
 * Turns raw pointer input into handler calls on scene objects. Route hands each event to Down,
 * Move or Up, which share one PointerEventData per pointer id, created on press and erased on
 * lift. Raycast finds the object under the point, HandlerObject climbs from there to the nearest
 * object that can respond, and Execute calls its handlers. Canvases enlist and dismiss themselves,
 * and Raycast re-sorts its cached order when that list or the hierarchy changes.
 */
#include "platform/ui/event_system.h"

#include <algorithm>
#include <exception>

#include "platform/guarded.h"
#include "platform/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"

namespace hc {

namespace {
// The nearest object, from `start` up its parents, with an enabled behaviour handling I.
template <class I>
SceneObject* HandlerObject(SceneObject* start) {
  for (SceneObject* o = start; o; o = o->parent())
    for (const auto& b : o->behaviours())
      if (b->isActiveAndEnabled() && dynamic_cast<I*>(b.get())) return o;
  return nullptr;
}

template <class I, class F>
void Execute(const ObjectRef& target, const char* what, F&& call) {
  SceneObject* o = target.get();
  if (!o) return;
  // Handlers may change the object's behaviours or destroy it, so handles are gathered first and
  // each is resolved again just before its call. One that an earlier handler disabled is skipped.
  std::vector<Handle<Behaviour>> receivers;
  for (const auto& b : o->behaviours())
    if (dynamic_cast<I*>(b.get())) receivers.push_back(b->handle());
  for (auto& h : receivers) {
    Behaviour* b = h.get();
    if (!b || !b->isActiveAndEnabled()) continue;
    Guarded(b, what, [&] { call(*dynamic_cast<I*>(b)); });
  }
}

ObjectRef RefOf(SceneObject* o) { return o ? o->handle() : ObjectRef(); }

void CollectHits(SceneObject& o, const Vec2& p, SceneObject*& top) {
  // An inactive object hides its whole subtree from touches, so the recursion ends here.
  if (!o.activeInHierarchy()) return;
  for (Graphic* g : o.GetBehaviours<Graphic>()) {
    if (!g->isActiveAndEnabled() || !g->raycastTarget) continue;
    if (!g->Raycast(p) || !CanvasGroup::BlocksRaycastsAt(o)) continue;
    top = &o;  // later in hierarchy order wins
    break;
  }
  // Children are visited after their parent and in sibling order, each hit overwriting `top`, so
  // the last one found is the one in front.
  for (SceneObject* c : o.children()) CollectHits(*c, p, top);
}
}  // namespace

// Where an object stands in the hierarchy: its and its ancestors' places among their siblings, root first.
static std::vector<size_t> HierarchyPlace(const SceneObject& o) {
  std::vector<size_t> place;
  for (const SceneObject* s = &o; s; s = s->parent()) place.push_back(s->siblingIndex());
  std::reverse(place.begin(), place.end());
  return place;
}

void EventSystem::Enlist(Canvas* c) {
  Handle<Canvas> h(c);
  // Enlisting twice keeps a single entry. The cached order holds plain pointers, so a change to
  // this list must also mark it stale.
  if (std::find(canvases_.begin(), canvases_.end(), h) == canvases_.end()) canvases_.push_back(h);
  canvasesChanged_ = true;
}

void EventSystem::Dismiss(Canvas* c) {
  canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), Handle<Canvas>(c)), canvases_.end());
  canvasesChanged_ = true;
}

SceneObject* EventSystem::Raycast(const Vec2& p) const {
  // The order goes stale with the hierarchy (a canvas moved under another, or among its siblings), the
  // list with a canvas switched on or off; sorting orders are read as they stand.
  if (canvasesChanged_ || topmostHierarchy_ != world_.hierarchyVersion()) {
    std::vector<std::pair<std::vector<size_t>, Canvas*>> placed;
    for (const Handle<Canvas>& h : canvases_)
      if (Canvas* c = h.get(); c && c->isActiveAndEnabled() && c->isRootCanvas())
        placed.emplace_back(HierarchyPlace(c->object()), c);
    // Places compare number by number from the root, and descending order puts later canvases
    // first: {1} comes before {0, 5}.
    std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    topmost_.clear();
    for (const auto& [place, c] : placed) topmost_.push_back(c);
    topmostHierarchy_ = world_.hierarchyVersion();
    canvasesChanged_ = false;
  }
  // Topmost first: higher sorting order, then later in the hierarchy.
  std::vector<Canvas*> canvases = topmost_;
  // The sort works on a copy and must be stable: canvases with equal sortingOrder keep the
  // hierarchy order prepared above.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder > b->sortingOrder; });
  for (Canvas* c : canvases) {
    if (c->Swallows(p)) return nullptr;
    SceneObject* top = nullptr;
    CollectHits(c->object(), p, top);
    if (top) return top;
  }
  return nullptr;
}

const PointerEventData* EventSystem::pointer(int id) const {
  auto it = pointers_.find(id);
  return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::Route(const PointerInput& in) {
  switch (in.action) {
    case PointerAction::Down: Down(in.pointerId, in.position); break;
    case PointerAction::Move: Move(in.pointerId, in.position); break;
    case PointerAction::Up: Up(in.pointerId, in.position); break;
  }
}

void EventSystem::Down(int id, const Vec2& p) {
  if (pointers_.count(id)) Up(id, pointers_[id].position);  // a lost lift: end the old press cleanly
  PointerEventData& e = pointers_[id];
  e = PointerEventData{};
  e.pointerId = id;
  e.position = e.pressPosition = p;
  SceneObject* hit = Raycast(p);
  e.pointerCurrentRaycast = RefOf(hit);
  e.eligibleForClick = true;
  SceneObject* press = HandlerObject<IPointerDownHandler>(hit);
  // The handle is taken before the handlers run, because they may destroy the object. For the same
  // reason the drag search below starts from the stored raycast handle and not from `hit`.
  ObjectRef pressRef = RefOf(press);
  if (press) Execute<IPointerDownHandler>(pressRef, "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
  else pressRef = RefOf(HandlerObject<IPointerClickHandler>(hit));
  e.pointerPress = pressRef;
  e.pointerDrag = RefOf(HandlerObject<IDragHandler>(e.pointerCurrentRaycast.get()));
  if (SceneObject* d = e.pointerDrag.get())
    for (const auto& b : d->behaviours())
      if (auto* h = dynamic_cast<IDragHandler*>(b.get()); h && b->isActiveAndEnabled() && !h->UsesDragThreshold())
        e.useDragThreshold = false;
}

void EventSystem::Move(int id, const Vec2& p) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;  // hovering is not tracked
  PointerEventData& e = it->second;
  e.delta = p - e.position;
  e.position = p;
  // A pointer that reports the same position sends no drag and keeps its last raycast result.
  if (e.delta == Vec2{0, 0}) return;
  e.pointerCurrentRaycast = RefOf(Raycast(p));
  if (!e.pointerDrag) return;
  float threshold = e.useDragThreshold ? dragThreshold : 0.0f;
  // Distance is measured from the press point, not the last position: with a threshold of 10, two
  // moves of 6 in one direction reach 12 and begin the drag on the second.
  if (!e.dragging && glm::length(p - e.pressPosition) >= threshold) {
    Execute<IBeginDragHandler>(e.pointerDrag, "OnBeginDrag", [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
    e.dragging = true;
    // When one object handles both press and drag, the press stays, so a click can still follow
    // the drag.
    if (!(e.pointerPress == e.pointerDrag)) {
      ObjectRef press = e.pointerPress;
      Execute<IPointerUpHandler>(press, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
      e.eligibleForClick = false;
      // With the press cleared, the later lift sends no second pointer-up.
      e.pointerPress.Reset();
    }
  }
  if (e.dragging) Execute<IDragHandler>(e.pointerDrag, "OnDrag", [&](IDragHandler& h) { h.OnDrag(e); });
}

void EventSystem::Up(int id, const Vec2& p) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  // A lift at a new position counts as a move first. A press at (0, 0) lifted at (30, 0) with no
  // move between still gets begin-drag and drag before its end-drag.
  if (it->second.position != p) Move(id, p);
  PointerEventData& e = it->second;
  e.delta = {0, 0};
  SceneObject* hit = Raycast(p);
  e.pointerCurrentRaycast = RefOf(hit);
  ObjectRef press = e.pointerPress;
  Execute<IPointerUpHandler>(press, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
  SceneObject* clickHandler = HandlerObject<IPointerClickHandler>(hit);
  // The click needs the nearest click handler under the lift to be the pressed object itself.
  // Sliding onto another child of the same button still clicks; sliding off it doesn't.
  if (press && e.eligibleForClick && press.get() == clickHandler) {
    e.clickTime = world_.time().time;
    Execute<IPointerClickHandler>(press, "OnPointerClick", [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
  }
  if (e.dragging) {
    ObjectRef drag = e.pointerDrag;
    Execute<IEndDragHandler>(drag, "OnEndDrag", [&](IEndDragHandler& h) { h.OnEndDrag(e); });
  }
  // Erased last, so pointer(id) still returns this state during the up, click and end-drag
  // handlers.
  pointers_.erase(id);
}

}  // namespace hc
