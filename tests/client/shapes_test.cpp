#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/render/gl/font_atlas.h"
#include "platform/render/gl/mesh_shapes.h"
#include "platform/render/renderer.h"

using namespace hc;
using namespace hc::gl;

// Culling uses the bounds the renderer reports, so every drawn primitive must lie inside them (a larger
// mesh would vanish at the screen's edge while still in view) and fill them but for its facets.
TEST(Shapes, PrimitivesFillTheBoundsTheirRenderersReport) {
  for (PrimitiveKind k : {PrimitiveKind::Cube, PrimitiveKind::Sphere, PrimitiveKind::Capsule, PrimitiveKind::Cylinder,
                          PrimitiveKind::Plane, PrimitiveKind::Quad}) {
    MeshRenderer r;
    r.primitive = k;
    Bounds want = r.localBounds();
    MeshData m = BuildPrimitive(k);
    ASSERT_FALSE(m.indices.empty());
    Vec3 lo{1e9f}, hi{-1e9f};
    for (const MeshVertex& v : m.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
      EXPECT_NEAR(glm::length(v.normal), 1, 1e-4f);
    }
    for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
    for (int a = 0; a < 3; ++a) {
      EXPECT_GE(lo[a], want.min()[a] - 1e-4f) << "kind " << int(k) << " axis " << a;
      EXPECT_LE(hi[a], want.max()[a] + 1e-4f) << "kind " << int(k) << " axis " << a;
      EXPECT_GE(hi[a] - lo[a], want.size[a] * 0.97f) << "kind " << int(k) << " axis " << a;
    }
  }
}

// Closed shapes are drawn with their back faces culled, so every triangle must turn its front (counter-
// clockwise) side outwards, the way its vertices' normals point; flat ones are drawn from both sides.
TEST(Shapes, ClosedPrimitivesWindOutwards) {
  for (PrimitiveKind k : {PrimitiveKind::Cube, PrimitiveKind::Sphere, PrimitiveKind::Capsule, PrimitiveKind::Cylinder}) {
    MeshData m = BuildPrimitive(k);
    int wrong = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
      const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &c = m.vertices[m.indices[i + 2]];
      const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
      if (glm::length(face) < 1e-7f) continue;  // the poles' slivers cover nothing
      if (glm::dot(face, a.normal + b.normal + c.normal) <= 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "kind " << int(k);
  }
}

TEST(Shapes, AnimationStatesReadAsMotions) {
  struct Case {
    const char* state;
    Motion want;
  } cases[] = {{"Idle", Motion::Idle}, {"Walk", Motion::Walk}, {"Run", Motion::Run}, {"Shoot", Motion::Attack},
               {"Die", Motion::Die},   {"HulkAtk2", Motion::Attack}, {"Fly", Motion::Fly}, {"", Motion::Idle}};
  for (const Case& c : cases) EXPECT_EQ(MotionFromState(c.state), c.want) << c.state;
}

// The far-off stand-in for spheres keeps the sphere's bounds and turns its faces outwards like the rest.
TEST(Shapes, TheCoarseSphereFillsTheUnitBallAndWindsOutwards) {
  MeshData m = BuildCoarseSphere();
  ASSERT_FALSE(m.indices.empty());
  Vec3 lo{1e9f}, hi{-1e9f};
  for (const MeshVertex& v : m.vertices) lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
  for (int a = 0; a < 3; ++a) {
    EXPECT_GE(lo[a], -0.5f - 1e-4f);
    EXPECT_LE(hi[a], 0.5f + 1e-4f);
    EXPECT_GE(hi[a] - lo[a], 0.85f) << "axis " << a;
  }
  int wrong = 0;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &c = m.vertices[m.indices[i + 2]];
    const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    if (glm::length(face) > 1e-7f && glm::dot(face, a.normal + b.normal + c.normal) <= 0) ++wrong;
  }
  EXPECT_EQ(wrong, 0);
}

// People are drawn as figures: their legs part as they walk and stand together at rest, a soldier holds
// his arms forward to his rifle whatever he does, a civilian's hang down at rest, and a dying figure ends
// lying down. Names other than the legs and the torso give nothing.
TEST(Shapes, FiguresWalkOnTheirLegsAndSoldiersHoldTheirRifles) {
  EXPECT_TRUE(FigureParts("Head", false).empty());
  auto legs = FigureParts("Legs", false);
  const ShapePart* left = nullptr;
  const ShapePart* right = nullptr;
  for (const ShapePart& p : legs) {
    if (p.limb == Limb::LeftLeg && !left) left = &p;
    if (p.limb == Limb::RightLeg && !right) right = &p;
  }
  ASSERT_TRUE(left && right);
  const float quarter = 3.14159265f / 2 / 7.5f;
  const auto footZ = [&](const ShapePart& p, Motion m, float progress = 0) {
    return Vec3(FigurePartTransform(p, m, quarter, progress, false) * Vec4(0, -1, 0, 1)).z;
  };
  EXPECT_LT(footZ(*left, Motion::Walk) * footZ(*right, Motion::Walk), 0);
  EXPECT_NEAR(footZ(*left, Motion::Idle), footZ(*right, Motion::Idle), 1e-4f);
  // Lying down: the feet stay near the ground and the hips come down to it.
  const Vec3 hip = Vec3(FigurePartTransform(*left, Motion::Die, 0, 1, false) * Vec4(0, 1, 0, 1));
  EXPECT_LT(hip.y, 0.35f);

  auto armed = FigureParts("Torso", true), unarmed = FigureParts("Torso", false);
  EXPECT_GT(armed.size(), unarmed.size());  // the rifle
  for (const ShapePart& p : armed) {
    if (p.limb != Limb::LeftArm && p.limb != Limb::RightArm) continue;
    for (Motion m : {Motion::Idle, Motion::Walk, Motion::Attack}) {
      const Vec3 hand = Vec3(FigurePartTransform(p, m, quarter, 0.5f, true) * Vec4(0, -1, 0, 1));
      EXPECT_GT(hand.z, 0.15f) << "the soldier's hands are before him, motion " << int(m);
    }
  }
  for (const ShapePart& p : unarmed)
    if (p.limb == Limb::LeftArm || p.limb == Limb::RightArm) {
      const Vec3 hand = Vec3(FigurePartTransform(p, Motion::Idle, quarter, 0, false) * Vec4(0, -1, 0, 1));
      EXPECT_NEAR(hand.z, p.position.z, 1e-3f);
      EXPECT_LT(hand.y, 1.0f);
    }
}

TEST(Shapes, WalkingSwingsTheLegsApartAndDyingLaysTheBodyDown) {
  auto parts = CompoundShape("Humanoid");
  ASSERT_FALSE(parts.empty());
  const ShapePart* left = nullptr;
  const ShapePart* right = nullptr;
  const ShapePart* body = nullptr;
  for (const ShapePart& p : parts) {
    if (p.limb == Limb::LeftLeg) left = &p;
    if (p.limb == Limb::RightLeg) right = &p;
    if (p.limb == Limb::Body && !body) body = &p;
  }
  ASSERT_TRUE(left && right && body);
  // A quarter of a stride in: the feet are on opposite sides of the hips.
  float phase = 3.14159265f / 2 / 7;
  float lz = Vec3(PartTransform(*left, Motion::Walk, phase, 0)[3]).z;
  float rz = Vec3(PartTransform(*right, Motion::Walk, phase, 0)[3]).z;
  EXPECT_LT(lz * rz, 0);
  EXPECT_EQ(Vec3(PartTransform(*left, Motion::Idle, phase, 0)[3]), left->position);
  // Dead: the torso's up axis lies flat.
  Vec3 up = glm::normalize(Vec3(PartTransform(*body, Motion::Die, 0, 1) * Vec4(0, 1, 0, 0)));
  EXPECT_NEAR(up.y, 0, 1e-3f);
  EXPECT_TRUE(CompoundShape("no such shape").empty());
}

TEST(Text, Utf8DecodesAndMarksDamagedBytes) {
  struct Case {
    std::string in;
    std::vector<uint32_t> want;
  } cases[] = {
      {"a1", {'a', '1'}},
      {"金币", {0x91D1, 0x5E01}},
      {"\xF0\x9F\x98\x80", {0x1F600}},
      {"\xE9\x87", {0xFFFD, 0xFFFD}},    // cut short at the end
      {"\xFFx", {0xFFFD, 'x'}},          // never a lead byte
      {"\xE9x\x91", {0xFFFD, 'x', 0xFFFD}},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.in), c.want) << c.in;
}

TEST(Text, ContentCharactersComeFromEveryStringOfEveryFile) {
  namespace fs = std::filesystem;
  const std::string dir = std::string(HEROCITY_TEST_BIN_DIR) + "/content_chars";
  fs::remove_all(dir);
  fs::create_directories(dir + "/ui");
  std::ofstream(dir + "/ui/panel.json") << R"({"objects": [{"name": "A", "fields": {"text": ["飞", {"t": "行"}]}}]})";
  std::ofstream(dir + "/broken.json") << "{ not json";  // reported by the content loader, not here
  auto chars = ContentCharacters(dir);
  EXPECT_TRUE(chars.count(0x98DE));  // 飞
  EXPECT_TRUE(chars.count(0x884C));  // 行
  EXPECT_TRUE(chars.count('A'));
  EXPECT_FALSE(chars.count(0x91D1));
}
