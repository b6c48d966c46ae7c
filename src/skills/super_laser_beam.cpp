/*
 * Runs a beam built from three clones, a start effect, an end effect and a line, picked by
 * currentBeam from three parallel template lists. StartLazer makes the clones and sets
 * isStartLazer; while it is set, Update stretches them from this object to the aim point read from
 * GameManager. ExitLaser destroys the clones and clears the flag, and StartLazer calls it first so
 * that a restart replaces the old set.
 */
#include "skills/super_laser_beam.h"

#include "core/game_manager.h"
#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(SuperLaserBeam);

namespace {
const SceneObject* Pick(const std::vector<ObjectRef>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? list[i].get() : nullptr;
}
}  // namespace

void SuperLaserBeam::StartLazer() {
  const SceneObject* start = Pick(beamStartTemplates, currentBeam);
  const SceneObject* end = Pick(beamEndTemplates, currentBeam);
  const SceneObject* body = Pick(beamLineTemplates, currentBeam);
  // Tested before ExitLaser, so a bad currentBeam leaves a beam that is already running as it is.
  if (!start || !end || !body) {
    log::Error("MagicBeamScript on \"{}\": beam {} lacks its start, end or line template", object().path(),
               currentBeam);
    return;
  }
  ExitLaser();
  GameManager* gm = GameManager::Instance();
  SceneObject* s = world().Clone(*start, object().position(), Quat(1, 0, 0, 0), gm ? gm->Player() : nullptr);
  beamStart = s->handle();
  beamEnd = world().Clone(*end, Vec3(0), Quat(1, 0, 0, 0))->handle();
  SceneObject* l = world().Clone(*body, Vec3(0), Quat(1, 0, 0, 0));
  beam = l->handle();
  line = Handle<LineRenderer>(l->GetBehaviourInChildren<LineRenderer>(true));
  isStartLazer = true;
}

void SuperLaserBeam::ExitLaser() {
  if (!world().tearingDown())
    for (ObjectRef* r : {&beamStart, &beamEnd, &beam})
      if (SceneObject* o = r->get()) world().Destroy(o);
  beamStart = beamEnd = beam = {};
  line = {};
  isStartLazer = false;
}

void SuperLaserBeam::OnDestroy() { ExitLaser(); }

void SuperLaserBeam::Update() {
  if (!isStartLazer) return;
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  SceneObject* target = gm->outPos.get();
  hitPint = target ? target->position() + kUp : gm->outPoint;
  // A zero point counts as no aim: the clones keep their last pose for this frame.
  if (hitPint == Vec3(0)) return;
  const Vec3 from = object().position();
  const float length = glm::distance(from, hitPint);
  if (LineRenderer* l = line.get()) {
    l->SetPositionCount(2);
    l->SetPosition(0, from);
    l->SetPosition(1, hitPint);
    scroll_ += textureScrollSpeed * world().time().deltaTime;
    if (auto m = l->material()) {
      // Repeats the texture by length: a beam of 12 units with textureLengthScale 3 shows it 4
      // times.
      m->SetMainTextureScale(Vec2(length / textureLengthScale, 1));
      m->SetMainTextureOffset(Vec2(-scroll_, 0));
    }
  }
  // When both ends coincide there is no direction to take, and dividing by the zero length would
  // give NaN.
  const Vec3 along = length > 0 ? (hitPint - from) / length : object().forward();
  if (SceneObject* s = beamStart.get()) {
    s->SetPosition(from);
    s->LookAt(hitPint - along * beamEndOffset);
  }
  if (SceneObject* e = beamEnd.get()) {
    e->SetPosition(hitPint);
    if (SceneObject* hero = gm->Player()) e->LookAt(*hero);
  }
}

}  // namespace hc
