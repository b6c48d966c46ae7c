/*
 * Keeps the fleet's anchor at a fixed offset from the hero and fills one free slot per request
 * with a cloned wingman. InitPlane starts a sequence that marks the slot, builds the craft and
 * lists it with the game manager. The wingman keeps a handle back to this controller and clears
 * the slot's mark when it leaves.
 */
#include "skills/companion_plane_ctrl.h"

#include "core/game_manager.h"
#include "enemies/game_tags.h"
#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/world.h"
#include "skills/com_panion_plane_shotting.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(CompanionPlaneCtrl);

void CompanionPlaneCtrl::Start() {
  if (GameManager* gm = GameManager::Instance())
    if (SceneObject* hero = gm->Player()) posSetr = hero->position() - object().position();
}

void CompanionPlaneCtrl::LateUpdate() {
  // Undoes the subtraction made in Start: with the hero at x = 5 and the anchor at 3 the offset is
  // 2, so a hero at 9 puts the anchor at 7.
  if (GameManager* gm = GameManager::Instance())
    if (SceneObject* hero = gm->Player()) object().SetPosition(hero->position() - posSetr);
}

void CompanionPlaneCtrl::InitPlane(int transPI) { StartSequence(InnitPlane(transPI)); }

Sequence CompanionPlaneCtrl::InnitPlane(int transPI) {
  // A request made while another is still running is dropped, not queued.
  if (initPlane) co_return;
  initPlane = true;
  for (LiaoJiTrans& slot : liaoJiTrans) {
    if (slot.isInit || !slot.liaoJiTran) continue;
    const SceneObject* tpl =
        transPI >= 0 && static_cast<size_t>(transPI) < planeList.size() ? planeList[transPI].get() : nullptr;
    if (!tpl) {
      if (world().FirstReport("CompanionPlaneCtrl", "planeList"))
        log::Error("wingman fleet \"{}\": planeList[{}] names no template; no wingman is made", object().path(),
                   transPI);
      break;
    }
    slot.isInit = true;
    log::Info("sdada");
    ObjectRef slotRef = slot.liaoJiTran;
    Handle<CompanionPlaneCtrl> self = handle<CompanionPlaneCtrl>();
    SceneObject* plane = world().Clone(
        *tpl,
        [&](SceneObject& c) {
          c.SetTag(Tags::LiaoJi);
          c.AddBehaviour<ComPanionPlaneShotting>([&](ComPanionPlaneShotting& w) {
            // ReleaseSlot later compares this reference with the fleet's slots, so it must name
            // the same object as the slot's entry.
            w.transClose = slotRef;
            w.shotTemplates = fireList;
            w.fleet = self;
          });
        },
        slot.liaoJiTran.get());
    plane->SetLocalEulerAngles({0, 0, 0});
    // Detached from the slot, since the wingman moves itself towards it in its own LateUpdate.
    plane->SetParent(nullptr);
    if (auto* w = plane->GetBehaviour<ComPanionPlaneShotting>()) w->shotIndex = world().random().Range(0, 10);
    if (GameManager* gm = GameManager::Instance()) gm->liaoJiList.push_back(plane->handle());
    plane->SetLocalScale(Vec3(0.3f));
    break;
  }
  // Also reached when no slot was free or the template was missing, so the gate reopens in those
  // cases too.
  co_await WaitSeconds(0.1f);
  initPlane = false;
}

}  // namespace hc
