// The visibility pass looks only at what can have changed; these check that it still reports exactly what a
// walk over every renderer would: the same visible set every frame, and the same reports in the same order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/world.h"

using namespace hc;

namespace {

std::vector<std::string>* gReports = nullptr;

class ReportLog : public Behaviour {
 public:
  HC_FIELDS(ReportLog)
  void OnBecameVisible() override {
    if (gReports) gReports->push_back("+" + object().name());
  }
  void OnBecameInvisible() override {
    if (gReports) gReports->push_back("-" + object().name());
  }
};

// What a walk over every renderer gives: seen by some enabled camera whose mask holds the layer.
bool SeenByAnyCamera(World& world, Renderer& r) {
  if (!r.isActiveAndEnabled()) return false;
  for (Camera* c : world.Service<RenderSystem>().ActiveCameras())
    if ((static_cast<uint32_t>(c->cullingMask) & (1u << r.object().layer())) && c->frustum().Intersects(r.worldBounds()))
      return true;
  return false;
}

}  // namespace

// A city of boxes of every size (the ground and avenues among them), some on moving parents, with the
// camera turning and flying, objects switched off and on, layers and masks changing, renderers made and
// destroyed: every frame, each renderer's visibility is what testing it directly gives.
TEST(VisibilityPass, MatchesTestingEveryRendererEveryFrame) {
  World world(WorldOptions{5});
  Random& rnd = world.random();
  std::vector<SceneObject*> objects;
  auto make = [&](const Vec3& at, const Vec3& scale, SceneObject* parent = nullptr) {
    SceneObject* o = world.CreateObject("box" + std::to_string(objects.size()), parent);
    o->SetLocalPosition(at);
    o->SetLocalScale(scale);
    o->AddBehaviour<MeshRenderer>();
    objects.push_back(o);
    return o;
  };
  make({0, -0.5f, 0}, {3000, 1, 3000});  // the ground: wider than any cell
  for (int i = 0; i < 6; ++i) make({rnd.Range(-400.f, 400.f), 0, 0}, {12, 0.2f, 900});  // avenues
  for (int i = 0; i < 1500; ++i)
    make({rnd.Range(-500.f, 500.f), rnd.Range(0.f, 30.f), rnd.Range(-500.f, 500.f)},
         {rnd.Range(0.5f, 40.f), rnd.Range(0.5f, 60.f), rnd.Range(0.5f, 40.f)});
  std::vector<SceneObject*> cars;
  for (int i = 0; i < 40; ++i) {
    SceneObject* car = world.CreateObject("car" + std::to_string(i));
    car->SetPosition({rnd.Range(-300.f, 300.f), 0.5f, rnd.Range(-300.f, 300.f)});
    make({0, 0, 0}, {2, 1, 4}, car);
    make({0, 1, 0}, {1.5f, 0.6f, 2}, car);
    cars.push_back(car);
  }
  SceneObject* eye = world.CreateObject("Main Camera");
  eye->SetTag("MainCamera");
  eye->SetPosition({0, 20, 0});
  Camera* cam = eye->AddBehaviour<Camera>();
  cam->farClipPlane = 300;
  SceneObject* eye2 = world.CreateObject("Map Camera");
  eye2->SetPosition({100, 200, 100});
  eye2->SetRotation(QuatFromEuler({90, 0, 0}));
  Camera* cam2 = eye2->AddBehaviour<Camera>();
  cam2->SetEnabled(false);

  for (int frame = 0; frame < 240; ++frame) {
    eye->Rotate(Vec3{0, 1, 0}, 3.0f, Space::World);
    eye->Translate({0, 0, 0.8f});
    for (SceneObject* car : cars) car->Translate({0, 0, rnd.Range(0.f, 3.f)});
    if (frame % 7 == 0) objects[rnd.Range(0, static_cast<int>(objects.size()))]->SetActive(frame % 14 != 0);
    if (frame % 11 == 0) objects[rnd.Range(0, static_cast<int>(objects.size()))]->SetLayer(frame % 22 ? 9 : 0);
    if (frame == 60) cam->cullingMask = ~(1 << 9);
    if (frame == 90) cam2->SetEnabled(true);
    if (frame == 150) cam->SetEnabled(false);
    if (frame == 160) cam->SetEnabled(true);
    if (frame % 13 == 0) make({rnd.Range(-100.f, 100.f), 2, rnd.Range(-100.f, 100.f)}, {3, 3, 3});
    if (frame % 17 == 0 && objects.size() > 10) {
      size_t k = static_cast<size_t>(rnd.Range(8, static_cast<int>(objects.size())));
      if (objects[k]->parent() == nullptr) {
        world.Destroy(objects[k]);
        objects.erase(objects.begin() + static_cast<long>(k));
      }
    }
    world.Tick(1.0f / 30);
    int wrong = 0, seen = 0;
    for (Renderer* r : world.Service<RenderSystem>().Renderers()) {
      bool want = SeenByAnyCamera(world, *r);
      seen += want;
      if (r->isVisible() != want && ++wrong <= 3) {
        ADD_FAILURE() << "frame " << frame << ": \"" << r->object().name() << "\" visible " << r->isVisible();
      }
    }
    ASSERT_EQ(wrong, 0) << "frame " << frame;
    // A client's query for one view holds everything that view sees (a margin wider still), in creation order.
    {
      const float margin = frame % 2 ? 0.0f : 5.0f;
      Frustum view = cam->frustum();
      std::vector<Renderer*> all = world.Service<RenderSystem>().Renderers(), got;
      world.Service<RenderSystem>().Candidates(view, margin, got);
      size_t at = 0;
      for (Renderer* r : all) {
        const bool listed = at < got.size() && got[at] == r;
        if (listed) ++at;
        Bounds b = r->worldBounds();
        b.size += Vec3{2 * margin};
        if (view.Intersects(b) && !listed && ++wrong <= 3)
          ADD_FAILURE() << "frame " << frame << ": \"" << r->object().name() << "\" is in view but not a candidate";
      }
      ASSERT_EQ(at, got.size()) << "frame " << frame << ": candidates out of creation order";
      ASSERT_EQ(wrong, 0) << "frame " << frame;
      EXPECT_LT(got.size(), all.size() / 2) << "frame " << frame;
    }
    if (frame == 30) {
      EXPECT_GT(seen, 20);  // the scene is not trivially empty
    }
  }
  // It did not get there by testing everything.
  EXPECT_LT(world.Service<RenderSystem>().lastPassTested(), world.Service<RenderSystem>().Renderers().size() / 2);
}

namespace {
// A cube whose visibility reports are logged.
SceneObject* AddReporting(World& world, const char* name, const Vec3& at) {
  SceneObject* o = world.CreateObject(name);
  o->SetPosition(at);
  o->AddBehaviour<MeshRenderer>();
  o->AddBehaviour<ReportLog>();
  return o;
}

// Moves another object into view from its own report, as a spawner answering "I can see you" might.
class PullsIntoView : public Behaviour {
 public:
  SceneObject* other = nullptr;
  HC_FIELDS(PullsIntoView)
  void OnBecameVisible() override {
    if (other) other->SetPosition({0, 0, 12});
  }
};
}  // namespace

// Reports come in creation order; what a report moves is seen in the same pass when its turn is still to
// come, and in the next pass when it has passed; a shape set after the renderer was added counts.
TEST(VisibilityPass, ReportsInCreationOrderAndSeesWhatReportsMove) {
  std::vector<std::string> reports;
  gReports = &reports;
  World world;
  SceneObject* eye = world.CreateObject("Cam");
  eye->AddBehaviour<Camera>();
  auto add = [&](const char* name, const Vec3& at) { return AddReporting(world, name, at); };
  SceneObject* before = add("before", {0, 0, -50});
  SceneObject* a = add("a", {0, 0, 10});
  SceneObject* later = add("later", {0, 0, -50});
  SceneObject* c = add("c", {3, 0, 10});
  a->AddBehaviour<PullsIntoView>()->other = later;
  c->AddBehaviour<PullsIntoView>()->other = before;
  world.Tick(0.02f);
  EXPECT_EQ(reports, (std::vector<std::string>{"+a", "+later", "+c"}));
  reports.clear();
  world.Tick(0.02f);
  EXPECT_EQ(reports, (std::vector<std::string>{"+before"}));

  // A plane made flat after it was added is boxed as a plane: seen from above though far to the side.
  reports.clear();
  SceneObject* flat = world.CreateObject("flat");
  flat->SetPosition({120, -30, 40});
  flat->SetLocalScale({20, 1, 20});
  flat->AddBehaviour<ReportLog>();
  flat->AddBehaviour<MeshRenderer>()->primitive = PrimitiveKind::Plane;
  world.Tick(0.02f);
  EXPECT_EQ(reports, (std::vector<std::string>{"+flat"}));
  gReports = nullptr;
}

namespace {
// Lifts another object high above where it stands, as a report might send something flying.
class LiftsOther : public Behaviour {
 public:
  SceneObject* other = nullptr;
  HC_FIELDS(LiftsOther)
  void OnBecameVisible() override {
    if (other) other->SetPosition(other->position() + Vec3{0, 400, 0});
  }
};
}  // namespace

// A cell wholly in view lets its members pass without their own test, but only with the boxes it enclosed
// when the pass began: one moved out of view by an earlier report, though it stays in that cell, is unseen.
TEST(VisibilityPass, ACellWhollyInViewStillTestsWhatReportsMoved) {
  std::vector<std::string> reports;
  gReports = &reports;
  World world;
  SceneObject* eye = world.CreateObject("Cam");
  eye->AddBehaviour<Camera>();
  auto add = [&](const char* name, const Vec3& at) { return AddReporting(world, name, at); };
  SceneObject* a = add("a", {2, 0, 40});
  SceneObject* b = add("b", {6, 0, 44});
  world.Tick(0.02f);  // both boxed and filed in one cell, well inside the view
  a->SetActive(false);
  b->SetActive(false);
  world.Tick(0.02f);
  reports.clear();
  a->AddBehaviour<LiftsOther>()->other = b;
  a->SetActive(true);
  b->SetActive(true);
  world.Tick(0.02f);
  EXPECT_EQ(reports, (std::vector<std::string>{"+a"}));
  EXPECT_FALSE(b->GetBehaviour<MeshRenderer>()->isVisible());
  gReports = nullptr;
}

// Views past the 64th have no bit of their own in the pass's bookkeeping; what only they see is still seen.
TEST(VisibilityPass, ManyCamerasEachCount) {
  World world;
  for (int i = 0; i < 70; ++i) {
    SceneObject* eye = world.CreateObject("Cam" + std::to_string(i));
    eye->SetRotation(QuatFromEuler({0, 180, 0}));  // looking down -z
    eye->AddBehaviour<Camera>();
  }
  SceneObject* last = world.CreateObject("Last Cam");
  last->SetPosition({5000, 0, 0});
  last->AddBehaviour<Camera>();
  SceneObject* behind = world.CreateObject("behind");  // seen by the first seventy
  behind->SetPosition({0, 0, -30});
  Renderer* r0 = behind->AddBehaviour<MeshRenderer>();
  SceneObject* far = world.CreateObject("far");  // seen by the last only
  far->SetPosition({5000, 0, 30});
  Renderer* r1 = far->AddBehaviour<MeshRenderer>();
  SceneObject* none = world.CreateObject("none");  // seen by none
  none->SetPosition({0, 0, 30});
  Renderer* r2 = none->AddBehaviour<MeshRenderer>();
  world.Tick(0.02f);
  world.Tick(0.02f);
  EXPECT_TRUE(r0->isVisible());
  EXPECT_TRUE(r1->isVisible());
  EXPECT_FALSE(r2->isVisible());
  far->SetPosition({5000, 0, -30});
  world.Tick(0.02f);
  EXPECT_FALSE(r1->isVisible());
}

namespace {
// Narrows a camera's mask from its report, as a mode switching its view might.
class NarrowsMask : public Behaviour {
 public:
  Camera* camera = nullptr;
  HC_FIELDS(NarrowsMask)
  void OnBecameVisible() override {
    if (camera) camera->cullingMask = ~(1 << 9);
  }
};
}  // namespace

// A camera's mask as a report leaves it counts for the renderers whose turn comes after.
TEST(VisibilityPass, AMaskChangedByAReportCountsForTheRest) {
  World world;
  SceneObject* eye = world.CreateObject("Cam");
  Camera* cam = eye->AddBehaviour<Camera>();
  SceneObject* first = world.CreateObject("first");
  first->SetPosition({0, 0, 10});
  first->AddBehaviour<MeshRenderer>();
  first->AddBehaviour<NarrowsMask>()->camera = cam;
  SceneObject* second = world.CreateObject("second");
  second->SetPosition({1, 0, 10});
  second->SetLayer(9);
  Renderer* r = second->AddBehaviour<MeshRenderer>();
  world.Tick(0.02f);
  EXPECT_FALSE(r->isVisible());
}
