/*
 * Keeps a set of slots at a fixed offset from the hero and fills them with wingmen on request.
 * Each accepted InitPlane call runs InnitPlane, which clones one plane for the first free slot,
 * hands it the slot, the shot templates and this fleet, and lists it in the game manager's
 * wingmanList.
 */
#include "skills/wingman_fleet.h"

#include "core/game_manager.h"
#include "enemies/game_tags.h"
#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/world.h"
#include "skills/fleet_wingman_ctrl.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(WingmanFleet);

void WingmanFleet::Start() {
  // Stores hero minus fleet, which LateUpdate subtracts again: hero at x 10 and fleet at 8 store
  // 2, so a hero at 15 puts the fleet at 13.
  if (GameManager* gm = GameManager::Instance())
    if (SceneObject* hero = gm->Player()) posSetr = hero->position() - object().position();
}

void WingmanFleet::LateUpdate() {
  if (GameManager* gm = GameManager::Instance())
    if (SceneObject* hero = gm->Player()) object().SetPosition(hero->position() - posSetr);
}

void WingmanFleet::InitPlane(int transPI) { StartSequence(InnitPlane(transPI)); }

Sequence WingmanFleet::InnitPlane(int transPI) {
  // Requests made while one is in progress, including its 0.1 s wait at the end, are dropped and
  // not queued.
  if (initPlane) co_return;
  initPlane = true;
  for (WingmanSlot& slot : wingmanSlots) {
    if (slot.isInit || !slot.wingmanSlot) continue;
    const SceneObject* tpl =
        transPI >= 0 && static_cast<size_t>(transPI) < planeList.size() ? planeList[transPI].get() : nullptr;
    if (!tpl) {
      if (world().FirstReport("CompanionPlaneCtrl", "planeList"))
        log::Error("wingman fleet \"{}\": planeList[{}] names no template; no wingman is made", object().path(),
                   transPI);
      break;
    }
    // Marks the slot as taken, so the next request goes on to another one.
    slot.isInit = true;
    log::Info("sdada");
    ObjectRef slotRef = slot.wingmanSlot;
    Handle<WingmanFleet> self = handle<WingmanFleet>();
    SceneObject* plane = world().Clone(
        *tpl,
        [&](SceneObject& c) {
          c.SetTag(Tags::LiaoJi);
          c.AddBehaviour<FleetWingmanCtrl>([&](FleetWingmanCtrl& w) {
            w.transClose = slotRef;
            w.shotTemplates = fireList;
            w.fleet = self;
          });
        },
        slot.wingmanSlot.get());
    plane->SetLocalEulerAngles({0, 0, 0});
    plane->SetParent(nullptr);
    if (auto* w = plane->GetBehaviour<FleetWingmanCtrl>()) w->shotIndex = world().random().Range(0, 10);
    if (GameManager* gm = GameManager::Instance()) gm->wingmanList.push_back(plane->handle());
    // Set after the plane is detached, so the slot's own scale does not multiply the 0.3.
    plane->SetLocalScale(Vec3(0.3f));
    break;
  }
  co_await WaitSeconds(0.1f);
  initPlane = false;
}

}  // namespace hc
