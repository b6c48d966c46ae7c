#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace hc::test {
namespace {

using Lines = std::vector<std::string>;

// How the visitor that passes through the trigger volume moves.
enum class Carrier { KinematicBody, DynamicBodyNoGravity, ColliderMovedByCode, CharacterMover };

class TriggerSequence : public PhysicsTest, public ::testing::WithParamInterface<Carrier> {};

TEST_P(TriggerSequence, EnterStayExit) {
  SceneObject* zone = Box("Zone", {0, 1, 0}, {2, 2, 2}, 0, true);
  Listen(zone);
  SceneObject* v = world.CreateObject("Visitor");
  v->SetPosition({-5, 1, 0});
  switch (GetParam()) {
    case Carrier::KinematicBody:
      v->AddBehaviour<SphereCollider>()->radius = 0.3f;
      // Each carrier must stay where the test puts it: a kinematic body ignores gravity, and the
      // dynamic one has it switched off.
      v->AddBehaviour<Rigidbody>()->isKinematic = true;
      break;
    case Carrier::DynamicBodyNoGravity:
      v->AddBehaviour<SphereCollider>()->radius = 0.3f;
      v->AddBehaviour<Rigidbody>()->useGravity = false;
      break;
    // With no body, it is being moved that makes this collider report;
    // UntouchedStaticCollidersDoNotReport covers one that stays put.
    case Carrier::ColliderMovedByCode:
      v->AddBehaviour<SphereCollider>()->radius = 0.3f;
      break;
    case Carrier::CharacterMover: {
      // No separate collider is added: the controller by itself must set off the trigger.
      auto* cc = v->AddBehaviour<CharacterController>();
      cc->height = 1;
      cc->radius = 0.3f;
      break;
    }
  }
  Listen(v);
  // A first step apart from the zone, which spans x from -1 to 1, shows that nothing is reported
  // without overlap.
  Steps(1);
  EXPECT_EQ(Take(), Lines{});
  v->SetPosition({0, 1, 0});
  Steps(1);
  // Both sides hear of the pair, and the step that brings the enter brings no stay.
  EXPECT_EQ(Take(), (Lines{"Visitor:TriggerEnter:Zone", "Zone:TriggerEnter:Visitor"}));
  Steps(2);
  // Two steps give each side two stays.
  EXPECT_EQ(Take(), (Lines{"Visitor:TriggerStay:Zone", "Visitor:TriggerStay:Zone", "Zone:TriggerStay:Visitor",
                           "Zone:TriggerStay:Visitor"}));
  v->SetPosition({5, 1, 0});
  Steps(1);
  EXPECT_EQ(Take(), (Lines{"Visitor:TriggerExit:Zone", "Zone:TriggerExit:Visitor"}));
  Steps(1);
  EXPECT_EQ(Take(), Lines{});
}

INSTANTIATE_TEST_SUITE_P(Carriers, TriggerSequence,
                         ::testing::Values(Carrier::KinematicBody, Carrier::DynamicBodyNoGravity,
                                           Carrier::ColliderMovedByCode, Carrier::CharacterMover));

TEST_F(PhysicsTest, UntouchedStaticCollidersDoNotReport) {
  Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  // The marker reaches from y = -1 to 1 and so overlaps the ground, but neither collider has a
  // body or has moved.
  SceneObject* marker = Box("Marker", {0, 0, 0}, {2, 2, 2}, 0, true);
  Listen(marker);
  Steps(3);
  EXPECT_EQ(Take(), Lines{});
}

TEST_F(PhysicsTest, ATriggerDoesNotSeeItsOwnObjectOrBody) {
  // A soldier: a trigger box and a solid box on one object, moved by its agent.
  SceneObject* soldier = world.CreateObject("Soldier");
  soldier->AddBehaviour<BoxCollider>()->isTrigger = true;
  soldier->AddBehaviour<BoxCollider>()->size = {0.3f, 1.5f, 0.4f};
  SceneObject* arm = world.CreateObject("Arm", soldier);
  arm->AddBehaviour<SphereCollider>();
  Listen(soldier);
  Steps(1);
  // Moving makes the colliders able to report, so the silence afterwards comes from their
  // belonging together and not from standing still.
  soldier->SetPosition({1, 0, 0});
  Steps(2);
  EXPECT_EQ(Take(), Lines{});
}

TEST_F(PhysicsTest, CollisionReportsContactPointAndNormal) {
  SceneObject* floor = Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  SceneObject* ball = Ball("Ball", {1, 0.6f, 2}, 0.5f);
  ContactLog* ballLog = Listen(ball);
  ContactLog* floorLog = Listen(floor);
  // The gap of 0.1 closes in about 0.14 s, some 7 steps. Stopping at the first contact keeps stay
  // reports out of the way.
  for (int i = 0; i < 50 && ballLog->collisions.empty(); ++i) Steps(1);
  ASSERT_EQ(ballLog->collisions.size(), 1u);
  // This refers into the log's vector, so it is read before more steps run: a further entry could
  // move the storage.
  const Collision& c = ballLog->collisions[0];
  EXPECT_EQ(c.object, floor);
  // Null because the floor has no body; in the floor's own report the same field holds the ball's
  // body.
  EXPECT_EQ(c.rigidbody, nullptr);
  ASSERT_FALSE(c.contacts.empty());
  EXPECT_NEAR(c.contacts[0].point.x, 1, 0.05f);
  EXPECT_NEAR(c.contacts[0].point.y, 0, 0.05f);
  EXPECT_NEAR(c.contacts[0].point.z, 2, 0.05f);
  EXPECT_NEAR(c.contacts[0].normal.y, 1, 0.01f);  // out of the floor, towards the ball
  // The other side's velocity minus the listener's own. After a fall of 0.1 the ball moves at
  // about -1.4, so the difference is about +1.4.
  EXPECT_GT(c.relativeVelocity.y, 1);             // seen from the falling ball, the floor rushes up
  ASSERT_EQ(floorLog->collisions.size(), 1u);
  EXPECT_EQ(floorLog->collisions[0].rigidbody, ball->GetBehaviour<Rigidbody>());
  // Each listener gets the normal pointing towards itself, so the two sides see opposite signs.
  EXPECT_NEAR(floorLog->collisions[0].contacts[0].normal.y, -1, 0.01f);
  Take();
  Steps(5);  // resting: it stays in contact
  Lines rest = Take();
  // Five steps with one stay for each of the two sides.
  EXPECT_EQ(rest.size(), 10u);
  EXPECT_EQ(rest.front(), "Ball:CollisionStay:Floor");
  EXPECT_EQ(rest.back(), "Floor:CollisionStay:Ball");
  ball->SetPosition({1, 5, 2});
  Steps(1);
  EXPECT_EQ(Take(), (Lines{"Ball:CollisionExit:Floor", "Floor:CollisionExit:Ball"}));
}

TEST_F(PhysicsTest, ChildColliderReportsReachTheBodysObject) {
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  SceneObject* car = world.CreateObject("Car");
  car->SetPosition({0, 1, 0});
  car->AddBehaviour<Rigidbody>();
  SceneObject* wheel = world.CreateObject("Wheel", car);
  wheel->SetLocalPosition({0, -0.5f, 0});
  wheel->AddBehaviour<SphereCollider>()->radius = 0.25f;
  Listen(car);
  Listen(wheel);
  for (int i = 0; i < 60 && log.empty(); ++i) Steps(1);
  // The car has the body but no collider, and the wheel the reverse. One touch is reported to both
  // objects.
  EXPECT_EQ(Take(), (Lines{"Car:CollisionEnter:Floor", "Wheel:CollisionEnter:Floor"}));
}

// Ending a contact without separating: the other side hears an exit at once.
enum class Ending { DeactivateVisitor, DestroyVisitor, DisableVisitorsCollider, DeactivateZone, DisableBody };

class EndingContacts : public PhysicsTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(EndingContacts, ProduceExitReports) {
  SceneObject* zone = Box("Zone", {0, 1, 0}, {2, 2, 2}, 0, true);
  SceneObject* v = Ball("Visitor", {0, 1, 0}, 0.3f);
  v->GetBehaviour<Rigidbody>()->isKinematic = true;
  Listen(zone);
  Listen(v);
  Steps(1);
  // The contact must have begun and its two enter reports be taken, or the exits below would prove
  // nothing.
  ASSERT_EQ(Take().size(), 2u);
  Lines expected;
  switch (GetParam()) {
    case Ending::DeactivateVisitor:
      v->SetActive(false);
      // The visitor's own listener goes inactive with it, so only the zone hears the exit.
      expected = {"Zone:TriggerExit:Visitor"};
      break;
    case Ending::DestroyVisitor:
      world.DestroyImmediate(v);
      expected = {"Zone:TriggerExit:Visitor"};
      break;
    case Ending::DisableVisitorsCollider:
      v->GetBehaviour<SphereCollider>()->SetEnabled(false);
      // Only the collider is off; the visitor's listener is still active and hears the exit too.
      expected = {"Visitor:TriggerExit:Zone", "Zone:TriggerExit:Visitor"};
      break;
    case Ending::DeactivateZone:
      zone->SetActive(false);
      expected = {"Visitor:TriggerExit:Zone"};
      break;
    case Ending::DisableBody:
      // Without its body the visitor is an untouched static collider: the pair no longer reports.
      v->GetBehaviour<Rigidbody>()->SetEnabled(false);
      // The other endings report at once, but losing the body is noticed in the next step.
      Steps(1);
      expected = {"Visitor:TriggerExit:Zone", "Zone:TriggerExit:Visitor"};
      break;
  }
  EXPECT_EQ(Take(), expected);
  // The exit must not come a second time once the simulation runs on.
  Steps(2);
  EXPECT_EQ(Take(), Lines{});
}

INSTANTIATE_TEST_SUITE_P(Endings, EndingContacts,
                         ::testing::Values(Ending::DeactivateVisitor, Ending::DestroyVisitor,
                                           Ending::DisableVisitorsCollider, Ending::DeactivateZone,
                                           Ending::DisableBody));

TEST_F(PhysicsTest, DeactivatingTheFloorEndsACollision) {
  SceneObject* floor = Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  SceneObject* ball = Ball("Ball", {0, 0.5f, 0}, 0.5f);
  Listen(ball);
  Steps(3);
  Take();
  floor->SetActive(false);
  // The exit arrives without another step. The floor has no listener, so there is one line.
  EXPECT_EQ(Take(), Lines{"Ball:CollisionExit:Floor"});
}

TEST_F(PhysicsTest, ReportsComeInRegistrationOrderWhateverSlotsTheyGet) {
  // If slots were handed out in creation order, the test could not tell sorting by slot from
  // sorting by registration.
  ReuseSlotsBackwards();
  SceneObject* zone = Box("Zone", {0, 1, 0}, {4, 2, 4}, 0, true);
  Listen(zone);
  for (const char* name : {"A", "B", "C", "D"}) Ball(name, {0, 1, 0}, 0.2f)->GetBehaviour<Rigidbody>()->isKinematic = true;
  Steps(1);
  // Read in order of arrival, since a sorted list would hide a wrong order.
  EXPECT_EQ(TakeInOrder(), (Lines{"Zone:TriggerEnter:A", "Zone:TriggerEnter:B", "Zone:TriggerEnter:C",
                                  "Zone:TriggerEnter:D"}));
}

// A shot with a body that also sweeps the stretch it flew since its last fixed update: what it hears
// of, in order.
class SweepingShot : public Behaviour {
 public:
  HC_FIELDS(SweepingShot)
  std::vector<std::string>* out = nullptr;
  SceneObject* shooter = nullptr;
  Vec3 last{0, 0, 0};
  // Counts the first hit only, whether a sweep or a contact finds it, so one shot never scores
  // twice.
  int hits = 0;
  // Runs while the behaviour is being attached, so the object must be in its starting position
  // before that.
  void Awake() override { last = object().position(); }
  void FixedUpdate() override {
    Vec3 now = object().position();
    out->push_back("sweep");
    auto h = Physics::Of(world()).Linecast(last, now, {.ignore = {&object(), shooter}});
    // After a contact has counted, later sweeps still log "sweep" but no longer claim a hit.
    if (h && hits == 0) {
      ++hits;
      out->push_back("sweep hit " + h->object->name());
    }
    last = now;
  }
  void OnCollisionEnter(const Collision& c) override {
    out->push_back("contact " + c.object->name());
    if (hits == 0) ++hits;
  }
};

TEST_F(PhysicsTest, AShotHearsOfAContactBeforeItsSweepOfThatStretch) {
  Box("Hero", {0, 1, 3}, {1, 2, 1});
  SceneObject* shooter = Box("Shooter", {0, 1, -0.8f}, {1, 2, 1});
  SceneObject* shot = world.CreateObject("Shot");
  shot->SetPosition({0, 1, 0});
  shot->AddBehaviour<SphereCollider>()->radius = 0.1f;
  auto* rb = shot->AddBehaviour<Rigidbody>();
  rb->useGravity = false;
  auto* s = shot->AddBehaviour<SweepingShot>();
  // Must be set before the first step, because FixedUpdate writes through this pointer without
  // checking it.
  s->out = &log;
  s->shooter = shooter;
  rb->AddForce({0, 0, 30}, ForceMode::VelocityChange);
  // At 0.6 units a step the shot closes the 2.4 units to the hero's front in about four steps,
  // well within ten.
  Steps(10);
  Lines seen = TakeInOrder();
  // Sweeps never see the shooter the shot starts beside, nor the shot itself.
  auto contact = std::find(seen.begin(), seen.end(), "contact Hero");
  ASSERT_NE(contact, seen.end()) << ::testing::PrintToString(seen);
  // The checks below read the entries on both sides of the contact, so it must be neither first
  // nor last.
  ASSERT_NE(contact, seen.begin());
  EXPECT_EQ(*(contact - 1), "sweep");
  ASSERT_NE(contact + 1, seen.end());
  EXPECT_EQ(*(contact + 1), "sweep");
  // A "sweep hit" before the contact would mean that the sweep had found the hero first.
  EXPECT_EQ(std::count_if(seen.begin(), contact, [](const std::string& l) { return l != "sweep"; }), 0)
      << ::testing::PrintToString(seen);
  EXPECT_EQ(s->hits, 1);
}

// Which kinds take trigger reports, as the physics sees them.
class Walks : public Behaviour {
 public:
  HC_FIELDS(Walks)
  void Update() override {}
  void OnCollisionEnter(const Collision&) override {}
};
class Enters : public Behaviour {
 public:
  HC_FIELDS(Enters)
  void OnTriggerEnter(Collider&) override {}
};
// Overrides nothing itself; the handler it inherits must still count.
class EntersToo : public Enters {
 public:
  HC_FIELDS_BASE(EntersToo, Enters)
};
class LeavesPrivately : public Behaviour {
 public:
  HC_FIELDS(LeavesPrivately)

 private:
  // A private override must be detected as well, both here and through the derived Below.
  void OnTriggerExit(Collider&) override {}
};
class Below : public LeavesPrivately {
 public:
  HC_FIELDS_BASE(Below, LeavesPrivately)
};
// Checked while compiling: handling Update and collisions alone does not make a kind a taker of
// trigger reports.
static_assert(!DeclaresTriggerReports<Walks>());
static_assert(DeclaresTriggerReports<Enters>());
static_assert(DeclaresTriggerReports<EntersToo>());
static_assert(DeclaresTriggerReports<LeavesPrivately>());
static_assert(DeclaresTriggerReports<Below>());

// Soldiers crowding each other carry hit volumes but no behaviour that hears trigger reports: their pairs
// cost nothing and report nothing. A side that does take them hears of the pair, and so does the other.
TEST_F(PhysicsTest, TriggerPairsCountOnlyWhenOneSideTakesThem) {
  // Radius 0.6 at a distance of 1 makes the two spheres overlap by 0.2, and being kinematic keeps
  // them there.
  auto soldier = [&](const char* name, float x) {
    SceneObject* o = Ball(name, {x, 1, 0}, 0.6f);
    o->GetBehaviour<SphereCollider>()->isTrigger = true;
    o->GetBehaviour<Rigidbody>()->isKinematic = true;
    o->AddBehaviour<Walks>();
    return o;
  };
  SceneObject* a = soldier("A", 0);
  SceneObject* b = soldier("B", 1);
  Steps(2);
  EXPECT_EQ(Take(), Lines{});
  // A listener joins while they overlap: for it the pair begins now.
  Listen(a);
  Steps(1);
  // B has no listener yet, so only A's line appears.
  EXPECT_EQ(Take(), (Lines{"A:TriggerEnter:B"}));
  Steps(1);
  EXPECT_EQ(Take(), (Lines{"A:TriggerStay:B"}));
  Listen(b);
  b->SetPosition({5, 1, 0});
  Steps(1);
  // B began listening after the overlap had started, so it hears the exit without ever having
  // heard an enter.
  EXPECT_EQ(Take(), (Lines{"A:TriggerExit:B", "B:TriggerExit:A"}));
}

// Who takes a pair's reports is followed as behaviours come and go, wherever the taker sits: on the
// trigger's own object, on the object of the body that carries it, or on a solid collider that meets a
// trigger nobody listens to (the pair is then looked for from the listening side only).
enum class Taker { TriggersObject, CarryingBodysObject, SolidVisitor, OtherTrigger };

class TriggerTakers : public PhysicsTest, public ::testing::WithParamInterface<Taker> {};

TEST_P(TriggerTakers, ReportsFollowTheTakersArrivalAndDeparture) {
  // A hit volume on a soldier's child, carried by the soldier's kinematic body, with a behaviour that
  // takes no reports.
  SceneObject* soldier = world.CreateObject("Soldier");
  soldier->SetPosition({0, 1, 0});
  soldier->AddBehaviour<Rigidbody>()->isKinematic = true;
  soldier->AddBehaviour<Walks>();
  SceneObject* volume = world.CreateObject("Volume");
  volume->SetParent(soldier, false);
  auto* box = volume->AddBehaviour<BoxCollider>();
  box->isTrigger = true;
  box->size = {1, 2, 1};
  SceneObject* visitor = world.CreateObject("Visitor");
  visitor->SetPosition({0.5f, 1, 0});
  auto* ball = visitor->AddBehaviour<SphereCollider>();
  ball->radius = 0.4f;
  ball->isTrigger = GetParam() == Taker::OtherTrigger;
  Steps(2);
  EXPECT_EQ(Take(), Lines{});

  SceneObject* host = GetParam() == Taker::TriggersObject        ? volume
                      : GetParam() == Taker::CarryingBodysObject ? soldier
                                                                 : visitor;
  const std::string heard = host->name() + ":";
  ContactLog* taker = Listen(host);
  Steps(1);
  EXPECT_EQ(Take(), (Lines{heard + "TriggerEnter:" + (host == visitor ? "Volume" : "Visitor")}));
  // The crowd moves on together; the pair stays.
  soldier->SetPosition({0.2f, 1, 0});
  visitor->SetPosition({0.7f, 1, 0});
  Steps(1);
  EXPECT_EQ(Take(), (Lines{heard + "TriggerStay:" + (host == visitor ? "Volume" : "Visitor")}));
  // Its taker gone (at the end of the frame), the pair goes quiet; back again, it begins anew.
  world.Destroy(taker);
  Steps(1);
  EXPECT_EQ(Take(), (Lines{heard + "TriggerStay:" + (host == visitor ? "Volume" : "Visitor")}));
  Steps(2);
  EXPECT_EQ(Take(), Lines{});
  Listen(host);
  Steps(1);
  EXPECT_EQ(Take(), (Lines{heard + "TriggerEnter:" + (host == visitor ? "Volume" : "Visitor")}));
  visitor->SetPosition({5, 1, 0});
  Steps(1);
  EXPECT_EQ(Take(), (Lines{heard + "TriggerExit:" + (host == visitor ? "Volume" : "Visitor")}));
}

INSTANTIATE_TEST_SUITE_P(Takers, TriggerTakers,
                         ::testing::Values(Taker::TriggersObject, Taker::CarryingBodysObject, Taker::SolidVisitor,
                                           Taker::OtherTrigger));

// A prop that cannot move and takes trigger reports (a pole by the road) hears every trigger that can move,
// however it moves and wherever the broadphase keeps it: one moved by code before its first sync rests,
// and after a few steps still Bullet keeps it among its fixed proxies, with the city.
enum class Passer { CarriedByBody, MovedBeforeFirstSync, NeverMoved };
class StillTaker : public PhysicsTest, public ::testing::WithParamInterface<Passer> {};

TEST_P(StillTaker, HearsTriggersThatCanMove) {
  Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
  SceneObject* pole = Box("Pole", {0, 1, 0}, {0.5f, 2, 0.5f});
  Listen(pole);
  SceneObject* v = world.CreateObject("Volume");
  v->SetPosition(GetParam() == Passer::NeverMoved ? Vec3{0.5f, 1, 0} : Vec3{-5, 1, 0});
  auto* box = v->AddBehaviour<BoxCollider>();
  box->isTrigger = true;
  box->size = {1, 1, 1};
  if (GetParam() == Passer::CarriedByBody) v->AddBehaviour<Rigidbody>()->isKinematic = true;
  if (GetParam() == Passer::MovedBeforeFirstSync) v->SetPosition({0.5f, 1, 0});
  Steps(1);
  if (GetParam() == Passer::CarriedByBody) {
    EXPECT_EQ(Take(), Lines{});
    v->SetPosition({0.5f, 1, 0});
    Steps(1);
  }
  if (GetParam() == Passer::NeverMoved) {
    Steps(6);
    EXPECT_EQ(Take(), Lines{});  // two colliders that cannot move never report
    return;
  }
  EXPECT_EQ(Take(), Lines{"Pole:TriggerEnter:Volume"});
  Steps(6);
  EXPECT_EQ(Take(), Lines(6, "Pole:TriggerStay:Volume"));
  v->SetPosition({5, 1, 0});
  Steps(1);
  EXPECT_EQ(Take(), Lines{"Pole:TriggerExit:Volume"});
}

INSTANTIATE_TEST_SUITE_P(Passers, StillTaker,
                         ::testing::Values(Passer::CarriedByBody, Passer::MovedBeforeFirstSync, Passer::NeverMoved));

TEST_F(PhysicsTest, LayerMatrixSilencesPairs) {
  physics().IgnoreLayerCollision(3, 4);
  SceneObject* zone = Box("Zone", {0, 1, 0}, {2, 2, 2}, 3, true);
  Listen(zone);
  SceneObject* v = Ball("Visitor", {0, 1, 0}, 0.3f, true, 4);
  v->GetBehaviour<Rigidbody>()->isKinematic = true;
  Steps(2);
  EXPECT_EQ(Take(), Lines{});
  // Set as (3, 4) and read as (4, 3): the order of the layers does not matter.
  EXPECT_TRUE(physics().GetIgnoreLayerCollision(4, 3));
}

}  // namespace
}  // namespace hc::test
