#include "skills/thrown_energy_ball.h"

#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_types.h"
#include "platform/render/particle_system.h"
#include "platform/scene_object.h"
#include "platform/world.h"
#include "skills/rotation_between.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(ThrownEnergyBall);

namespace {
// Effects go when their particles have played out; one without particles goes after this long.
constexpr float kEffectWithoutParticles = 2;

float ParticleLife(const SceneObject& o) {
  const ParticleSystem* p = o.GetBehaviourInChildren<ParticleSystem>(true);
  return p ? p->duration : kEffectWithoutParticles;
}

void SetSolid(SceneObject& o, bool solid) {
  if (auto* sphere = o.GetBehaviour<SphereCollider>()) {
    sphere->isTrigger = !solid;
    sphere->Edited();
  }
}
}  // namespace

void ThrownEnergyBall::Start() {
  if (!rb) rb = Handle<Rigidbody>(object().GetBehaviour<Rigidbody>());
  if (SceneObject* f = flash.get()) {
    SceneObject* fx = world().Clone(*f, object().position(), LookRotation(object().forward()));
    world().Destroy(fx, ParticleLife(*fx));
  }
}

void ThrownEnergyBall::OnCollisionEnter(const Collision& c) {
  if (!c.object || object().pendingDestroy()) return;
  if (c.object->layer() == kPassThroughLayer) {
    SetSolid(object(), false);
    // The step that reported the touch has already stopped the ball against it: it goes on as it came.
    if (Rigidbody* body = rb.get()) body->SetVelocity((c.rigidbody ? c.rigidbody->velocity() : Vec3(0)) - c.relativeVelocity);
    return;
  }
  if (c.object->CompareTag("Enemy")) log::Info("Attack");
  const Vec3 here = object().position();
  if (isLisght) {
    if (SceneObject* storm = leightStorm.get())
      world().Destroy(world().Clone(*storm, here, Quat(1, 0, 0, 0)), kStormLife);
    isLisght = false;
  }
  if (SceneObject* h = hit.get()) {
    const ContactPoint contact = c.contacts.empty() ? ContactPoint{here, kUp} : c.contacts.front();
    const Vec3 at = contact.point + contact.normal * hitOffset;
    SceneObject* fx = world().Clone(*h, at, RotationBetween(kUp, contact.normal));
    if (UseFirePointRotation) fx->SetRotation(object().rotation() * QuatFromEuler(Vec3(0, 180, 0)));
    else if (rotationOffset != Vec3(0, 0, 0)) fx->SetRotation(QuatFromEuler(rotationOffset));
    else fx->LookAt(contact.point + contact.normal);
    world().Destroy(fx, ParticleLife(*fx));
  }
  for (const ObjectRef& d : Detached)
    if (SceneObject* o = d.get()) o->SetParent(nullptr);
  world().Destroy(&object());
}

void ThrownEnergyBall::OnCollisionExit(const Collision& c) {
  if (c.object && c.object->layer() == kPassThroughLayer) SetSolid(object(), true);
}

// While the ball passes through, its collider is a trigger: leaving the layer-8 object is reported as a
// trigger exit, and makes it solid again just the same.
void ThrownEnergyBall::OnTriggerExit(Collider& other) {
  if (other.object().layer() == kPassThroughLayer) SetSolid(object(), true);
}

void ThrownEnergyBall::ColisClose() { Invoke([this] { CloseCole(); }, 0.2f); }

void ThrownEnergyBall::CloseCole() { SetSolid(object(), true); }

}  // namespace hc
