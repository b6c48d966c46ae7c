#include <algorithm>

#include "platform/physics/physics_internal.h"

// Stepping the bodies and sending the step's contact and trigger reports.
namespace hc {

namespace {
// A new solid contact needs the shapes this close; an existing one lasts while they stay within the
// second distance, so resting bodies do not flicker between exit and enter.
constexpr float kTouchEnter = 0.001f;
constexpr float kTouchStay = 0.02f;
constexpr float kTriggerStay = 0.01f;

// Pairs are keyed by registration order, which the scene fixes (slots are reused across worlds).
uint64_t PairKey(const Collider* a, const Collider* b) {
  uint64_t x = PhysicsImpl::SerialOf(a), y = PhysicsImpl::SerialOf(b);
  if (x > y) std::swap(x, y);
  return (x << 32) | y;
}
}  // namespace

// --- stepping ---

Vec3 PhysicsImpl::VelocityOf(const Collider* c) const {
  Rigidbody* rb = AttachedBody(c);
  return rb && rb->record_ ? rb->record_->preStepVelocity : Vec3(0);
}

void PhysicsImpl::Step(float dt) {
  SyncAll();
  for (auto& b : bodies) b->preStepVelocity = FromBt(b->body->getLinearVelocity());
  dyn.stepSimulation(dt, 0, dt);
  WriteBack();
  // Only what the bodies carry moved in the step: their triggers (their solid colliders' poses were
  // taken by WriteBack). The rest was synced just before it; what WriteBack moved stays queued for the
  // next sync. In registry order, as Bullet sees the updates.
  TakeMoved();
  std::vector<PhysicsProxy*>& carried = movedScratchProxies;
  carried.clear();
  for (const Handle<Collider>& h : moved)
    if (Collider* c = h.get(); c && c->proxy_ && c->proxy_->attached && !c->proxy_->member)
      carried.push_back(c->proxy_);
  std::sort(carried.begin(), carried.end(), [](const PhysicsProxy* a, const PhysicsProxy* b) { return a->index < b->index; });
  carried.erase(std::unique(carried.begin(), carried.end()), carried.end());
  for (PhysicsProxy* p : carried) SyncProxy(*p);
  carried.clear();
  Flush();
  Report();
  syncNeeded = true;
}

void PhysicsImpl::WriteBack() {
  for (auto& b : bodies) {
    if (b->isKinematic || !b->body->isActive()) continue;
    const btTransform& t = b->body->getWorldTransform();
    SceneObject& o = b->rb->object();
    o.SetPositionAndRotation(FromBt(t.getOrigin()), glm::normalize(FromBt(t.getRotation())));
    b->version = o.transformVersion();
    btVector3 mn, mx;
    b->body->getAabb(mn, mx);
    boundsMin.setMin(mn);
    boundsMax.setMax(mx);
    for (PhysicsProxy* m : b->members) m->version = m->collider->object().transformVersion();
  }
}

bool PhysicsImpl::ReportablePair(const Collider& a, const Collider& b) const {
  const PhysicsProxy* pa = a.proxy_;
  const PhysicsProxy* pb = b.proxy_;
  if (!pa || !pb || &a == &b) return false;
  if (pa->attached && pa->attached == pb->attached) return false;
  const SceneObject& oa = a.object();
  const SceneObject& ob = b.object();
  if (oa.IsChildOf(&ob) || ob.IsChildOf(&oa)) return false;
  if (!CanMove(*pa) && !CanMove(*pb)) return false;
  return LayersCollide(oa.layer(), ob.layer());
}

const PairState* PhysicsImpl::FindPair(uint64_t key) const {
  auto it = std::lower_bound(pairs.begin(), pairs.end(), key,
                             [](const std::pair<uint64_t, PairState>& e, uint64_t k) { return e.first < k; });
  return it != pairs.end() && it->first == key ? &it->second : nullptr;
}

bool PhysicsImpl::ObjectTakesTriggers(const SceneObject& o) {
  for (const auto& b : o.behaviours())
    if (b->TakesTriggerReports()) return true;
  return false;
}

void PhysicsImpl::NoteInterest(PhysicsProxy& p, bool own) {
  const SceneObject* body = p.attached ? &p.attached->object() : nullptr;
  const bool takes = own || (body && body != &p.collider->object() && ObjectTakesTriggers(*body));
  p.takesTriggers = takes;
  if (takes && p.interestIndex < 0) {
    p.interestIndex = int(interested.size());
    interested.push_back(&p);
  } else if (!takes) {
    DropInterest(p);
  }
}

void PhysicsImpl::DropInterest(PhysicsProxy& p) {
  if (p.interestIndex < 0) return;
  PhysicsProxy* last = interested.back();
  interested[size_t(p.interestIndex)] = last;
  last->interestIndex = p.interestIndex;
  interested.pop_back();
  p.interestIndex = -1;
}

bool PhysicsImpl::TriggerBoxMeets(const PhysicsProxy& self, const btCollisionObject& other) const {
  const btBroadphaseProxy* h = other.getBroadphaseHandle();
  if (!h) return false;
  btVector3 mn, mx;
  self.shape->getAabb(self.object->getWorldTransform(), mn, mx);
  const btVector3 pad(kTriggerStay, kTriggerStay, kTriggerStay);
  return TestAabbAgainstAabb2(mn - pad, mx + pad, h->m_aabbMin, h->m_aabbMax);
}

template <class Add>
void PhysicsImpl::TriggerMeets(PhysicsProxy& p, const btCollisionObject& other, std::vector<Overlap>& found, Add& add) {
  QueryFilter f;
  f.reportsWith = &p;
  f.impl = this;
  if (!f.Broad(other.getBroadphaseHandle())) return;
  found.clear();
  TouchingOne(*static_cast<const btConvexShape*>(p.shape.get()), p.object->getWorldTransform(), kTriggerStay, f,
              other, found);
  for (const Overlap& o : found) {
    if (!WantsTriggerPair(p, *o.collider->proxy_) || !ReportablePair(*p.collider, *o.collider)) continue;
    uint64_t key = PairKey(p.collider, o.collider);
    float limit = FindPair(key) ? kTriggerStay : 0.0f;
    if (o.separation > limit) continue;
    bool selfFirst = p.serial < SerialOf(o.collider);
    add(key, selfFirst ? p.collider : o.collider, selfFirst ? o.collider : p.collider, true);
  }
}

void PhysicsImpl::Report() {
  ++reportPass;
  using Current = ReportEntry;
  // The step's lists keep their room from step to step (entries are reused with their point lists, never
  // freed); they are taken out of the service while the reports go out, so a receiver that steps or
  // queries the world finds its own.
  std::vector<Current> cur;
  cur.swap(reportEntries);
  size_t used = 0;
  auto add = [&](uint64_t key, Collider* a, Collider* b, bool trigger) -> Current& {
    if (used == cur.size()) cur.emplace_back();
    Current& e = cur[used];
    e.key = key;
    e.order = uint32_t(used);
    e.a = a;
    e.b = b;
    e.trigger = trigger;
    e.points.clear();
    ++used;
    return e;
  };
  // Solid contacts.
  int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    Current* entry = nullptr;
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      Collider* c0 = ColliderAt(m->getBody0(), pt.m_index0);
      Collider* c1 = ColliderAt(m->getBody1(), pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      uint64_t key = PairKey(c0, c1);
      float limit = FindPair(key) ? kTouchStay : kTouchEnter;
      if (pt.getDistance() > limit) continue;
      bool c0First = SerialOf(c0) < SerialOf(c1);
      if (!entry || entry->key != key) entry = &add(key, c0First ? c0 : c1, c0First ? c1 : c0, false);
      Vec3 nB = FromBt(pt.m_normalWorldOnB);  // from body1 towards body0
      Vec3 point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
      entry->points.push_back({point, c0First ? nB : -nB, float(pt.getDistance()), entry->a, entry->b});
    }
  }
  // Trigger overlaps. A pair reports only when a behaviour of one side takes trigger reports, so pairs are
  // looked for from the colliders that take them (few: pickups, skill volumes, rockets, the mech), each
  // judged as the trigger's own search of the broadphase would judge it: a taking trigger searches round
  // itself, and for each passive trigger it meets, the passive one's view of it is judged too (a pair of
  // triggers is found from both sides, as each measures from itself); a taking collider that is no trigger
  // searches for the passive triggers round it. The boxes searched are a little larger than the triggers'
  // own, so nothing a trigger's own search would meet is missed.
  std::vector<Overlap> found;
  found.swap(reportFound);
  std::vector<const btCollisionObject*> near;
  near.swap(triggerCandidates);
  constexpr btScalar kSearchPad = btScalar(2 * kTriggerStay);
  const btVector3 pad(kSearchPad, kSearchPad, kSearchPad);
  // By index: the list does not change during the pass (no game code runs in it).
  for (size_t i = 0; i < interested.size(); ++i) {
    PhysicsProxy& x = *interested[i];
    const btCollisionObject* self = x.object.get();
    btVector3 mn, mx;
    if (x.trigger) {
      if (!self || !x.shape->isConvex()) continue;
      x.shape->getAabb(self->getWorldTransform(), mn, mx);
    } else {
      if (x.member) {
        if (x.member->triggerPass == reportPass) continue;  // a body is searched round once
        x.member->triggerPass = reportPass;
        self = x.member->inWorld ? x.member->body.get() : nullptr;
      }
      const btBroadphaseProxy* h = self ? self->getBroadphaseHandle() : nullptr;
      if (!h) continue;
      mn = h->m_aabbMin;
      mx = h->m_aabbMax;
    }
    near.clear();
    // A solid collider that cannot move reports only with passive triggers that can: while none of those
    // rests, they are all among the broadphase's moving proxies.
    if (!x.trigger && !x.member && !CanMove(x) && sleepingMovers == 0) MovingMeeting(mn - pad, mx + pad, near);
    else BroadphaseMeeting(mn - pad, mx + pad, near);
    for (const btCollisionObject* o : near) {
      if (x.trigger && TriggerBoxMeets(x, *o)) TriggerMeets(x, *o, found, add);
      if (o == self || o->getUserIndex() != kStandalone) continue;
      auto* q = static_cast<PhysicsProxy*>(o->getUserPointer());
      if (PassiveTrigger(*q) && TriggerBoxMeets(*q, *self)) TriggerMeets(*q, *self, found, add);
    }
  }
  near.clear();
  triggerCandidates.swap(near);
  // One entry per pair (a pair of triggers is found from both sides; compound pairs come in pieces).
  // Entries of one pair keep the order they were found in; std::sort, unlike a stable sort, needs no
  // buffer.
  std::sort(cur.begin(), cur.begin() + used, [](const Current& x, const Current& y) {
    return x.key != y.key ? x.key < y.key : x.order < y.order;
  });
  size_t w = 0;
  for (size_t r = 0; r < used; ++r) {
    if (w > 0 && cur[w - 1].key == cur[r].key) {
      Current& into = cur[w - 1];
      into.trigger = into.trigger || cur[r].trigger;
      into.points.insert(into.points.end(), cur[r].points.begin(), cur[r].points.end());
      continue;
    }
    if (w != r) std::swap(cur[w], cur[r]);
    ++w;
  }

  found.clear();
  reportFound.swap(found);
  using Event = ReportEvent;
  std::vector<Event> events;
  events.swap(reportEvents);
  events.clear();
  std::vector<std::pair<uint64_t, PairState>> next;
  next.swap(sparePairs);
  next.clear();
  size_t old = 0;
  for (size_t i = 0; i < w; ++i) {
    Current& c = cur[i];
    while (old < pairs.size() && pairs[old].first < c.key) {
      events.push_back({2, pairs[old].first, pairs[old].second, -1});
      ++old;
    }
    PairState st{c.a->handle<Collider>(), c.b->handle<Collider>(), c.trigger};
    if (old < pairs.size() && pairs[old].first == c.key) {
      if (pairs[old].second.trigger == c.trigger) {
        events.push_back({1, c.key, st, int(i)});
      } else {
        events.push_back({2, c.key, pairs[old].second, -1});
        events.push_back({0, c.key, st, int(i)});
      }
      ++old;
    } else {
      events.push_back({0, c.key, st, int(i)});
    }
    next.push_back({c.key, st});
  }
  for (; old < pairs.size(); ++old) events.push_back({2, pairs[old].first, pairs[old].second, -1});
  pairs.swap(next);
  next.clear();
  sparePairs.swap(next);

  // The two sides' views of a contact are filled into lists that keep their room.
  Collision forA, forB;
  forA.contacts.swap(collisionScratch[0]);
  forB.contacts.swap(collisionScratch[1]);
  for (Event& e : events) {
    Collider* a = e.state.a.get();
    Collider* b = e.state.b.get();
    if (!a || !b) continue;
    if (e.phase != 2) {
      // A receiver may have ended this contact already (it disabled or destroyed one side).
      const PairState* now = FindPair(e.key);
      if (!now || now->trigger != e.state.trigger) continue;
    }
    if (e.state.trigger) {
      SendTrigger(*a, *b, e.phase);
      if (e.state.a && e.state.b) SendTrigger(*b, *a, e.phase);
    } else {
      Vec3 rel = VelocityOf(b) - VelocityOf(a);
      forA.collider = b;
      forA.object = &b->object();
      forA.rigidbody = AttachedBody(b);
      forA.relativeVelocity = rel;
      forA.contacts.clear();
      if (e.entry >= 0) forA.contacts.assign(cur[e.entry].points.begin(), cur[e.entry].points.end());
      SendCollision(*a, forA, e.phase);
      if (!e.state.a || !e.state.b) continue;
      forB.collider = a;
      forB.object = &a->object();
      forB.rigidbody = AttachedBody(a);
      forB.relativeVelocity = -rel;
      forB.contacts.clear();
      if (e.entry >= 0)
        for (const ContactPoint& cp : cur[e.entry].points) forB.contacts.push_back({cp.point, -cp.normal, cp.separation, b, a});
      SendCollision(*b, forB, e.phase);
    }
  }
  forA.contacts.swap(collisionScratch[0]);
  forB.contacts.swap(collisionScratch[1]);
  events.clear();
  reportEvents.swap(events);
  reportEntries.swap(cur);
}

void PhysicsImpl::SendTrigger(Collider& self, Collider& other, int phase) {
  Handle<Collider> otherHandle = other.handle<Collider>();
  static const char* names[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
  ForEachReceiver(self, AttachedBody(&self), names[phase], [&](Behaviour& b) {
    if (!otherHandle) return;
    if (phase == 0) b.OnTriggerEnter(other);
    else if (phase == 1) b.OnTriggerStay(other);
    else b.OnTriggerExit(other);
  });
}

void PhysicsImpl::SendCollision(Collider& self, const Collision& c, int phase) {
  static const char* names[] = {"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"};
  Handle<Collider> otherHandle = c.collider ? c.collider->handle<Collider>() : Handle<Collider>();
  ForEachReceiver(self, AttachedBody(&self), names[phase], [&](Behaviour& b) {
    if (!otherHandle) return;
    if (phase == 0) b.OnCollisionEnter(c);
    else if (phase == 1) b.OnCollisionStay(c);
    else b.OnCollisionExit(c);
  });
}

}  // namespace hc
