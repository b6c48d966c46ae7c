/*
 * Casts a ray each frame from this object towards target, or straight ahead without one, and
 * stretches a cloned line and two end effects along it. BeamShootStart makes the clones and sets
 * isBeaming, without which Update does nothing; BeamShootEnd undoes both. Step moves currentBeam
 * and restarts the beam only if one is running.
 */
#include "skills/targeted_beam.h"

#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/physics/physics.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(TargetedBeam);

void TargetedBeam::BeamShootStart() {
  // Ends the old beam before the templates are checked, so a bad currentBeam leaves no beam
  // running.
  BeamShootEnd();
  const size_t i = static_cast<size_t>(currentBeam);
  if (currentBeam < 0 || i >= beamLineTemplates.size() || i >= beamStartTemplates.size() ||
      i >= beamEndTemplates.size() || !beamLineTemplates[i] || !beamStartTemplates[i] || !beamEndTemplates[i]) {
    log::Error("PolygonBeamCtrlScript on \"{}\": beam {} lacks its start, end or line template", object().path(),
               currentBeam);
    return;
  }
  beamStart = world().Clone(*beamStartTemplates[i], Vec3(0), Quat(1, 0, 0, 0))->handle();
  beamEnd = world().Clone(*beamEndTemplates[i], Vec3(0), Quat(1, 0, 0, 0))->handle();
  SceneObject* l = world().Clone(*beamLineTemplates[i], Vec3(0), Quat(1, 0, 0, 0));
  beam = l->handle();
  line = Handle<LineRenderer>(l->GetBehaviourInChildren<LineRenderer>(true));
  isBeaming = true;
}

void TargetedBeam::BeamShootEnd() {
  if (!world().tearingDown())
    for (ObjectRef* r : {&beamStart, &beamEnd, &beam})
      if (SceneObject* o = r->get()) world().Destroy(o);
  beamStart = beamEnd = beam = {};
  line = {};
  isBeaming = false;
}

void TargetedBeam::OnDestroy() { BeamShootEnd(); }

void TargetedBeam::Step(int by) {
  const int n = static_cast<int>(beamLineTemplates.size());
  if (n == 0) return;
  // The remainder of a negative number is not positive in C++, so n is added before the second
  // one: with 3 templates, stepping back from 0 gives -1, then 2.
  currentBeam = ((currentBeam + by) % n + n) % n;
  if (isBeaming) BeamShootStart();
}

void TargetedBeam::nextBeam() { Step(1); }
void TargetedBeam::previousBeam() { Step(-1); }

void TargetedBeam::Update() {
  if (!isBeaming) return;
  SceneObject* t = target.get();
  const Vec3 from = object().position();
  Vec3 dir = t ? t->position() - from : object().forward();
  // A target at this object's own position gives no direction, and normalizing a zero vector would
  // give NaN.
  if (glm::length(dir) < 1e-6f) dir = object().forward();
  dir = glm::normalize(dir);
  Vec3 end = from + dir * kReachWithoutHit;
  // With beamEndOffset 1, a strike 10 units away ends the beam at 9, just short of the surface.
  if (auto hit = world().Service<Physics>().RaycastIgnoring(object(), from, dir)) end = hit->point - dir * beamEndOffset;
  if (LineRenderer* l = line.get()) {
    l->SetPositionCount(2);
    l->SetPosition(0, from);
    l->SetPosition(1, end);
    scroll_ += textureScrollSpeed * world().time().deltaTime;
    if (auto m = l->material()) {
      m->SetMainTextureScale(Vec2(glm::distance(from, end) / textureLengthScale, 1));
      m->SetMainTextureOffset(Vec2(-scroll_, 0));
    }
  }
  SceneObject* s = beamStart.get();
  SceneObject* e = beamEnd.get();
  if (s) s->SetPosition(from);
  if (e) e->SetPosition(end);
  // Each effect is turned towards the other's end of the beam.
  if (s && e) {
    s->LookAt(end);
    e->LookAt(from);
  }
}

}  // namespace hc
