/*
 * Generates vertex and index lists for the basic solids by arithmetic, and holds tables that
 * assemble vehicles and people out of those solids. A caller looks up a table by name, takes a
 * motion from the animator's state name, then asks for one matrix per part; the matrix puts the
 * solid in the shape's own space. Round solids go through one routine that turns a profile about
 * the Y axis, flat ones through one that adds a quad. The tables depend on the solids' sizes: a
 * cylinder or capsule is two units tall, so its y scale is half its final length, while a cube's
 * scale is its full size. Nothing here changes after start-up, so the results depend on the
 * arguments alone.
 */
#include "platform/render/gl/mesh_shapes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

namespace hc::gl {

namespace {
constexpr float kPi = 3.14159265358979f;

// Adds a rectangle with centre c, where u and v are half-edges, so the sides are twice their
// length. The triangles run counter-clockwise seen from the side that u × v points to. The normal
// n is stored as given and has no part in the winding.
void AddQuad(MeshData& m, Vec3 c, Vec3 u, Vec3 v, Vec3 n) {
  uint32_t base = static_cast<uint32_t>(m.vertices.size());
  m.vertices.push_back({c - u - v, n, {0, 0}});
  m.vertices.push_back({c + u - v, n, {1, 0}});
  m.vertices.push_back({c + u + v, n, {1, 1}});
  m.vertices.push_back({c - u + v, n, {0, 1}});
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// Faces share no corners, giving 24 vertices, because each corner needs a different normal for
// each of its three faces.
MeshData Cube() {
  MeshData m;
  const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int a = 0; a < 3; ++a)
    for (float s : {1.0f, -1.0f}) {
      Vec3 n = axes[a] * s;
      // Taking the next two axes in turn makes u × v point along +axis. Multiplying u by s turns
      // the winding for the opposite face: for a = 0 and s = -1, u is -y and v is +z, whose cross
      // product is -x, again outwards.
      Vec3 u = axes[(a + 1) % 3] * 0.5f, v = axes[(a + 2) % 3] * 0.5f;
      AddQuad(m, n * 0.5f, u * s, v, n);
    }
  return m;
}

// A surface of revolution about Y: rings of (radius, height, normal-y) from bottom to top.
MeshData Lathe(const std::vector<std::array<float, 3>>& rings, int segments) {
  MeshData m;
  // Each ring has segments + 1 vertices: the last lies on the first but carries u = 1 instead of
  // 0, so a texture does not run backwards across the seam. At least two rings are needed, as v is
  // divided by the ring count less one.
  for (size_t r = 0; r < rings.size(); ++r)
    for (int s = 0; s <= segments; ++s) {
      float a = 2 * kPi * s / segments;
      auto [radius, y, ny] = rings[r];
      Vec3 dir{std::cos(a), 0, std::sin(a)};
      // The outward share of a unit normal whose height is ny. The max keeps rounding at a pole
      // from putting a negative number under the root.
      float nxz = std::sqrt(std::max(0.0f, 1 - ny * ny));
      m.vertices.push_back({dir * radius + Vec3{0, y, 0}, glm::normalize(dir * nxz + Vec3{0, ny, 0}),
                            {float(s) / segments, float(r) / (rings.size() - 1)}});
    }
  for (size_t r = 0; r + 1 < rings.size(); ++r)
    for (int s = 0; s < segments; ++s) {
      // a is on the lower ring and b straight above it. Rings given from bottom to top make a, b,
      // a + 1 face outwards; the reverse order would turn the surface inside out.
      uint32_t a = r * (segments + 1) + s, b = a + segments + 1;
      for (uint32_t i : {a, b, a + 1, a + 1, b, b + 1}) m.indices.push_back(i);
    }
  return m;
}

// Cuts the sphere into rings from the south pole to the north. A stretch above zero makes a
// capsule, which needs an even number of stacks so that one ring falls on the equator.
MeshData Sphere(float radius, float stretch, int stacks, int segments) {
  std::vector<std::array<float, 3>> rings;
  for (int i = 0; i <= stacks; ++i) {
    float t = -kPi / 2 + kPi * i / stacks;
    float y = std::sin(t) * radius;
    // Capsules split the sphere at its equator and move the halves apart.
    if (stretch > 0) y += (i * 2 < stacks ? -stretch : (i * 2 > stacks ? stretch : 0));
    rings.push_back({std::cos(t) * radius, y, std::sin(t)});
    // The equator ring becomes two, at -stretch and +stretch, and the band between them is the
    // straight side. With radius 0.5, stretch 0.5 and 8 stacks, ring 4 is split at heights -0.5
    // and 0.5, and the poles lie at -1 and 1.
    if (stretch > 0 && i * 2 == stacks) rings.back()[1] = -stretch, rings.push_back({radius, stretch, 0});
  }
  return Lathe(rings, segments);
}

MeshData Cylinder() {
  const int segs = 12;
  // The lathe gives only the open tube. The caps below add rim vertices of their own, since theirs
  // need vertical normals and the tube's are horizontal.
  MeshData m = Lathe({{0.5f, -1, 0}, {0.5f, 1, 0}}, segs);
  for (float y : {-1.0f, 1.0f}) {
    // Taken before the cap's vertices are added, so the rim starts at centre + 1. With 12 segments
    // the rim has 13 vertices, and the last triangle reaches centre + 13.
    uint32_t centre = static_cast<uint32_t>(m.vertices.size());
    Vec3 n{0, y, 0};
    m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
    for (int s = 0; s <= segs; ++s) {
      float a = 2 * kPi * s / segs;
      m.vertices.push_back({{0.5f * std::cos(a), y, 0.5f * std::sin(a)}, n, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
    }
    // Each cap turns its front side outwards: the ring runs the other way round seen from above.
    for (uint32_t s = 0; s < uint32_t(segs); ++s)
      if (y < 0)
        for (uint32_t i : {centre, centre + 1 + s, centre + 2 + s}) m.indices.push_back(i);
      else
        for (uint32_t i : {centre, centre + 2 + s, centre + 1 + s}) m.indices.push_back(i);
  }
  return m;
}
}  // namespace

// Has the same radius as the full sphere, so either fits the same transform: 48 triangles here
// against 192 there.
MeshData BuildCoarseSphere() { return Sphere(0.5f, 0, 4, 6); }

// A kind without a case of its own gets the cube.
MeshData BuildPrimitive(PrimitiveKind kind) {
  switch (kind) {
    case PrimitiveKind::Sphere: return Sphere(0.5f, 0, 8, 12);
    case PrimitiveKind::Capsule: return Sphere(0.5f, 0.5f, 8, 12);
    case PrimitiveKind::Cylinder: return Cylinder();
    case PrimitiveKind::Plane: {
      MeshData m;
      AddQuad(m, {0, 0, 0}, {5, 0, 0}, {0, 0, 5}, {0, 1, 0});
      return m;
    }
    case PrimitiveKind::Quad: {
      MeshData m;
      AddQuad(m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
      return m;
    }
    default: return Cube();
  }
}

namespace {
using P = PrimitiveKind;
const Color kDark{0.15f, 0.15f, 0.17f, 1}, kGlass{0.35f, 0.5f, 0.65f, 1}, kSkin{1.0f, 0.85f, 0.7f, 1},
    kLight{1, 1, 0.8f, 1};

// Forward is +z and the ground is y = 0. A wheel is a cylinder laid along x by the turn of 90
// about z: scale 0.7 gives a radius of 0.35, equal to its centre's height, so it just touches the
// ground, and 0.12 gives a width of 0.24. A change of wheel size must move the centre too.
const ShapePart kCar[] = {
    {P::Cube, {0, 0.55f, 0}, {1.8f, 0.6f, 4.0f}},
    {P::Cube, {0, 1.1f, -0.2f}, {1.6f, 0.55f, 2.0f}, {0, 0, 0}, kGlass},
    {P::Cylinder, {-0.9f, 0.35f, 1.3f}, {0.7f, 0.12f, 0.7f}, {0, 0, 90}, kDark},
    {P::Cylinder, {0.9f, 0.35f, 1.3f}, {0.7f, 0.12f, 0.7f}, {0, 0, 90}, kDark},
    {P::Cylinder, {-0.9f, 0.35f, -1.3f}, {0.7f, 0.12f, 0.7f}, {0, 0, 90}, kDark},
    {P::Cylinder, {0.9f, 0.35f, -1.3f}, {0.7f, 0.12f, 0.7f}, {0, 0, 90}, kDark},
    {P::Cube, {-0.6f, 0.6f, 2.0f}, {0.35f, 0.15f, 0.05f}, {0, 0, 0}, kLight},
    {P::Cube, {0.6f, 0.6f, 2.0f}, {0.35f, 0.15f, 0.05f}, {0, 0, 0}, kLight},
};
const ShapePart kTruck[] = {
    {P::Cube, {0, 1.2f, -0.8f}, {2.3f, 1.8f, 4.4f}},
    {P::Cube, {0, 1.0f, 2.2f}, {2.2f, 1.4f, 1.6f}, {0, 0, 0}, {0.8f, 0.8f, 0.8f, 1}},
    {P::Cube, {0, 1.4f, 3.0f}, {1.9f, 0.5f, 0.05f}, {0, 0, 0}, kGlass},
    {P::Cylinder, {-1.1f, 0.45f, 2.0f}, {0.9f, 0.15f, 0.9f}, {0, 0, 90}, kDark},
    {P::Cylinder, {1.1f, 0.45f, 2.0f}, {0.9f, 0.15f, 0.9f}, {0, 0, 90}, kDark},
    {P::Cylinder, {-1.1f, 0.45f, -2.0f}, {0.9f, 0.15f, 0.9f}, {0, 0, 90}, kDark},
    {P::Cylinder, {1.1f, 0.45f, -2.0f}, {0.9f, 0.15f, 0.9f}, {0, 0, 90}, kDark},
};
// The barrel is a cylinder turned to lie along z; its y scale of 1.3 makes it 2.6 long, from z =
// 0.3 inside the turret to 2.9.
const ShapePart kTank[] = {
    {P::Cube, {0, 0.7f, 0}, {3.0f, 1.0f, 5.0f}},
    {P::Cube, {-1.4f, 0.45f, 0}, {0.6f, 0.9f, 5.2f}, {0, 0, 0}, kDark},
    {P::Cube, {1.4f, 0.45f, 0}, {0.6f, 0.9f, 5.2f}, {0, 0, 0}, kDark},
    {P::Cylinder, {0, 1.5f, -0.3f}, {2.0f, 0.35f, 2.0f}, {0, 0, 0}, {0.85f, 0.85f, 0.85f, 1}},
    {P::Cylinder, {0, 1.55f, 1.6f}, {0.25f, 1.3f, 0.25f}, {90, 0, 0}, kDark},
};
// The origin is the middle of the hull, not the ground. Both blades are centred on x = z = 0
// because PartTransform spins rotor parts about the shape's Y axis and ignores their pivot.
const ShapePart kHelicopter[] = {
    {P::Capsule, {0, 0, 0}, {1.6f, 1.4f, 1.8f}, {90, 0, 0}},
    {P::Cube, {0, 0.2f, 1.2f}, {1.2f, 0.8f, 0.8f}, {0, 0, 0}, kGlass},
    {P::Cylinder, {0, 0.3f, -3.0f}, {0.35f, 1.6f, 0.35f}, {90, 0, 0}},
    {P::Cube, {0, 0.8f, -4.4f}, {0.08f, 1.0f, 0.6f}},
    {P::Cube, {0, 1.25f, 0}, {8.0f, 0.05f, 0.3f}, {0, 0, 0}, kDark, Limb::Rotor},
    {P::Cube, {0, 1.25f, 0}, {0.3f, 0.05f, 8.0f}, {0, 0, 0}, kDark, Limb::Rotor},
    {P::Cube, {-0.7f, -1.1f, 0}, {0.1f, 0.1f, 2.6f}, {0, 0, 0}, kDark},
    {P::Cube, {0.7f, -1.1f, 0}, {0.1f, 0.1f, 2.6f}, {0, 0, 0}, kDark},
};
const Color kGold{0.95f, 0.76f, 0.22f, 1}, kVisor{0.55f, 0.9f, 1.0f, 1}, kGunMetal{0.22f, 0.23f, 0.26f, 1};
// The parts of one limb repeat the same pivot, so shoulder plate, arm and barrel turn as one
// piece; a part with another pivot would come away from its limb. Thin plates stand slightly proud
// of the surface behind: the head's front is at z = 0.7 and the visor reaches 0.73.
const ShapePart kMech[] = {
    {P::Cube, {0, 3.6f, 0}, {2.4f, 1.8f, 1.6f}, {0, 0, 0}, {1, 1, 1, 1}, Limb::Body},
    {P::Cube, {0, 3.0f, 0}, {1.6f, 0.5f, 1.2f}, {0, 0, 0}, {0.6f, 0.6f, 0.6f, 1}, Limb::Body},
    {P::Cube, {0, 4.8f, 0.2f}, {1.0f, 0.7f, 1.0f}, {0, 0, 0}, {0.85f, 0.85f, 0.85f, 1}, Limb::Body},
    {P::Cube, {0, 4.85f, 0.71f}, {0.8f, 0.22f, 0.04f}, {0, 0, 0}, kVisor, Limb::Body, {0, 0, 0}, true},
    {P::Cube, {0, 3.9f, 0.81f}, {0.9f, 0.5f, 0.04f}, {0, 0, 0}, kGold, Limb::Body, {0, 0, 0}, true},
    {P::Cube, {0, 3.7f, -1.0f}, {1.6f, 1.3f, 0.5f}, {0, 0, 0}, {0.55f, 0.55f, 0.55f, 1}, Limb::Body},
    {P::Cylinder, {-0.45f, 4.3f, -1.05f}, {0.3f, 0.35f, 0.3f}, {0, 0, 0}, kGunMetal, Limb::Body, {0, 0, 0}, true},
    {P::Cylinder, {0.45f, 4.3f, -1.05f}, {0.3f, 0.35f, 0.3f}, {0, 0, 0}, kGunMetal, Limb::Body, {0, 0, 0}, true},
    {P::Cube, {-1.6f, 4.45f, 0}, {0.95f, 0.5f, 1.0f}, {0, 0, 0}, {0.75f, 0.75f, 0.75f, 1}, Limb::LeftArm, {-1.6f, 4.2f, 0}},
    {P::Cube, {1.6f, 4.45f, 0}, {0.95f, 0.5f, 1.0f}, {0, 0, 0}, {0.75f, 0.75f, 0.75f, 1}, Limb::RightArm, {1.6f, 4.2f, 0}},
    {P::Cube, {-1.6f, 3.2f, 0}, {0.7f, 2.0f, 0.7f}, {0, 0, 0}, {0.8f, 0.8f, 0.8f, 1}, Limb::LeftArm, {-1.6f, 4.2f, 0}},
    {P::Cube, {1.6f, 3.2f, 0}, {0.7f, 2.0f, 0.7f}, {0, 0, 0}, {0.8f, 0.8f, 0.8f, 1}, Limb::RightArm, {1.6f, 4.2f, 0}},
    {P::Cylinder, {-1.6f, 2.1f, 0.5f}, {0.3f, 0.6f, 0.3f}, {90, 0, 0}, kGunMetal, Limb::LeftArm, {-1.6f, 4.2f, 0}, true},
    {P::Cylinder, {1.6f, 2.1f, 0.5f}, {0.3f, 0.6f, 0.3f}, {90, 0, 0}, kGunMetal, Limb::RightArm, {1.6f, 4.2f, 0}, true},
    {P::Cube, {-0.7f, 1.35f, 0}, {0.8f, 2.7f, 0.9f}, {0, 0, 0}, {0.7f, 0.7f, 0.7f, 1}, Limb::LeftLeg, {-0.7f, 2.7f, 0}},
    {P::Cube, {0.7f, 1.35f, 0}, {0.8f, 2.7f, 0.9f}, {0, 0, 0}, {0.7f, 0.7f, 0.7f, 1}, Limb::RightLeg, {0.7f, 2.7f, 0}},
    {P::Cube, {-0.7f, 1.5f, 0.5f}, {0.6f, 0.7f, 0.2f}, {0, 0, 0}, {0.9f, 0.9f, 0.9f, 1}, Limb::LeftLeg, {-0.7f, 2.7f, 0}},
    {P::Cube, {0.7f, 1.5f, 0.5f}, {0.6f, 0.7f, 0.2f}, {0, 0, 0}, {0.9f, 0.9f, 0.9f, 1}, Limb::RightLeg, {0.7f, 2.7f, 0}},
    {P::Cube, {-0.7f, 0.15f, 0.25f}, {1.0f, 0.3f, 1.6f}, {0, 0, 0}, kGunMetal, Limb::LeftLeg, {-0.7f, 2.7f, 0}, true},
    {P::Cube, {0.7f, 0.15f, 0.25f}, {1.0f, 0.3f, 1.6f}, {0, 0, 0}, kGunMetal, Limb::RightLeg, {0.7f, 2.7f, 0}, true},
};
// A hero for the menu's stand: gloves, boots, belt and chest badge, a visor, and a cape down the back.
const ShapePart kHumanoid[] = {
    {P::Capsule, {0, 1.15f, 0}, {0.45f, 0.35f, 0.3f}, {0, 0, 0}, {1, 1, 1, 1}, Limb::Body},
    {P::Sphere, {0, 1.72f, 0}, {0.3f, 0.32f, 0.3f}, {0, 0, 0}, {1, 1, 1, 1}, Limb::Body},
    {P::Cube, {0, 1.74f, 0.13f}, {0.22f, 0.07f, 0.06f}, {0, 0, 0}, kVisor, Limb::Body, {0, 0, 0}, true},
    {P::Cube, {0, 1.3f, 0.15f}, {0.16f, 0.14f, 0.03f}, {0, 0, 0}, kGold, Limb::Body, {0, 0, 0}, true},
    {P::Cylinder, {0, 0.86f, 0}, {0.42f, 0.05f, 0.3f}, {0, 0, 0}, kGold, Limb::Body, {0, 0, 0}, true},
    {P::Cube, {0, 1.0f, -0.19f}, {0.5f, 0.9f, 0.03f}, {8, 0, 0}, {0.55f, 0.55f, 0.6f, 1}, Limb::Body},
    {P::Capsule, {-0.32f, 1.15f, 0}, {0.13f, 0.3f, 0.13f}, {0, 0, 0}, {0.9f, 0.9f, 0.9f, 1}, Limb::LeftArm, {-0.32f, 1.42f, 0}},
    {P::Capsule, {0.32f, 1.15f, 0}, {0.13f, 0.3f, 0.13f}, {0, 0, 0}, {0.9f, 0.9f, 0.9f, 1}, Limb::RightArm, {0.32f, 1.42f, 0}},
    {P::Sphere, {-0.32f, 0.84f, 0}, {0.13f, 0.13f, 0.13f}, {0, 0, 0}, {0.45f, 0.45f, 0.5f, 1}, Limb::LeftArm, {-0.32f, 1.42f, 0}},
    {P::Sphere, {0.32f, 0.84f, 0}, {0.13f, 0.13f, 0.13f}, {0, 0, 0}, {0.45f, 0.45f, 0.5f, 1}, Limb::RightArm, {0.32f, 1.42f, 0}},
    {P::Capsule, {-0.12f, 0.42f, 0}, {0.16f, 0.42f, 0.16f}, {0, 0, 0}, {0.6f, 0.6f, 0.65f, 1}, Limb::LeftLeg, {-0.12f, 0.82f, 0}},
    {P::Capsule, {0.12f, 0.42f, 0}, {0.16f, 0.42f, 0.16f}, {0, 0, 0}, {0.6f, 0.6f, 0.65f, 1}, Limb::RightLeg, {0.12f, 0.82f, 0}},
    {P::Cube, {-0.12f, 0.09f, 0.04f}, {0.17f, 0.18f, 0.26f}, {0, 0, 0}, {0.4f, 0.4f, 0.45f, 1}, Limb::LeftLeg, {-0.12f, 0.82f, 0}},
    {P::Cube, {0.12f, 0.09f, 0.04f}, {0.17f, 0.18f, 0.26f}, {0, 0, 0}, {0.4f, 0.4f, 0.45f, 1}, Limb::RightLeg, {0.12f, 0.82f, 0}},
};

const Color kShoe{0.12f, 0.1f, 0.09f, 1}, kRifle{0.1f, 0.1f, 0.11f, 1};
// Shoes share the hip pivot of their leg so they stay at its end. White tints are written out only
// because the limb comes after the tint in the initialiser.
const ShapePart kFigureLegs[] = {
    {P::Cube, {0, 0.93f, 0}, {0.38f, 0.2f, 0.23f}, {0, 0, 0}, {1, 1, 1, 1}, Limb::Body},
    {P::Capsule, {-0.1f, 0.5f, 0}, {0.16f, 0.43f, 0.17f}, {0, 0, 0}, {1, 1, 1, 1}, Limb::LeftLeg, {-0.1f, 0.9f, 0}},
    {P::Capsule, {0.1f, 0.5f, 0}, {0.16f, 0.43f, 0.17f}, {0, 0, 0}, {1, 1, 1, 1}, Limb::RightLeg, {0.1f, 0.9f, 0}},
    {P::Cube, {-0.1f, 0.06f, 0.05f}, {0.15f, 0.12f, 0.28f}, {0, 0, 0}, kShoe, Limb::LeftLeg, {-0.1f, 0.9f, 0}, true},
    {P::Cube, {0.1f, 0.06f, 0.05f}, {0.15f, 0.12f, 0.28f}, {0, 0, 0}, kShoe, Limb::RightLeg, {0.1f, 0.9f, 0}, true},
};
// One list for both torsos, so the armed and unarmed bodies cannot drift apart. It has no comma at
// the end, so more parts can follow it. The chest's lower edge, at 0.93, lies below the hips' top
// at 1.03, which leaves no gap at the waist.
#define HC_UPPER_BODY                                                                                              \
  {P::Cube, {0, 1.21f, 0}, {0.44f, 0.56f, 0.25f}, {0, 0, 0}, {1, 1, 1, 1}, Limb::Body},                            \
      {P::Sphere, {-0.2f, 1.44f, 0}, {0.17f, 0.15f, 0.22f}, {0, 0, 0}, {1, 1, 1, 1}, Limb::Body},                  \
      {P::Sphere, {0.2f, 1.44f, 0}, {0.17f, 0.15f, 0.22f}, {0, 0, 0}, {1, 1, 1, 1}, Limb::Body},                   \
      {P::Cylinder, {0, 1.52f, 0}, {0.11f, 0.05f, 0.11f}, {0, 0, 0}, kSkin, Limb::Body, {0, 0, 0}, true},           \
      {P::Capsule, {-0.29f, 1.17f, 0}, {0.12f, 0.3f, 0.12f}, {0, 0, 0}, {0.95f, 0.95f, 0.95f, 1}, Limb::LeftArm,   \
       {-0.29f, 1.44f, 0}},                                                                                        \
      {P::Capsule, {0.29f, 1.17f, 0}, {0.12f, 0.3f, 0.12f}, {0, 0, 0}, {0.95f, 0.95f, 0.95f, 1}, Limb::RightArm,   \
       {0.29f, 1.44f, 0}},                                                                                         \
      {P::Sphere, {-0.29f, 0.86f, 0}, {0.1f, 0.11f, 0.1f}, {0, 0, 0}, kSkin, Limb::LeftArm, {-0.29f, 1.44f, 0}, true}, \
      {P::Sphere, {0.29f, 0.86f, 0}, {0.1f, 0.11f, 0.1f}, {0, 0, 0}, kSkin, Limb::RightArm, {0.29f, 1.44f, 0}, true}
const ShapePart kFigureUpper[] = {HC_UPPER_BODY};
// The soldier's rifle lies across the chest, muzzle forward, held by both hands.
const ShapePart kFigureUpperArmed[] = {
    HC_UPPER_BODY,
    {P::Cube, {0.06f, 1.18f, 0.38f}, {0.07f, 0.11f, 0.8f}, {0, 0, 0}, kRifle, Limb::Rotor, {0, 1.18f, 0.1f}, true},
    {P::Cube, {0.06f, 1.08f, 0.3f}, {0.05f, 0.16f, 0.07f}, {0, 0, 0}, kRifle, Limb::Rotor, {0, 1.18f, 0.1f}, true},
};
#undef HC_UPPER_BODY

// Matches anywhere in the text and minds case, so callers lower the text first and the needles
// must be lower case.
bool Contains(std::string_view hay, std::initializer_list<const char*> needles) {
  for (const char* n : needles)
    if (hay.find(n) != std::string_view::npos) return true;
  return false;
}
}  // namespace

// The span points into a static table, so the caller has nothing to free and may keep it.
std::span<const ShapePart> CompoundShape(std::string_view name) {
  std::string n(name);
  // The unsigned char parameter matters: tolower is undefined for the negative values a plain char
  // can hold.
  std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
  if (n == "car") return kCar;
  if (n == "truck") return kTruck;
  if (n == "tank") return kTank;
  if (n == "helicopter") return kHelicopter;
  if (n == "mech") return kMech;
  if (n == "humanoid") return kHumanoid;
  return {};
}

// Unlike CompoundShape, this compares names with their case.
std::span<const ShapePart> FigureParts(std::string_view rendererName, bool armed) {
  if (rendererName == "Legs") return kFigureLegs;
  // The two tables differ in length and so in type; making one a span by hand gives the
  // conditional a common type.
  if (rendererName == "Torso") return armed ? std::span<const ShapePart>(kFigureUpperArmed) : kFigureUpper;
  return {};
}

// Matrices multiplied on the left act later: the part is scaled, turned and placed, then swung
// about its pivot, and only then is the whole figure's movement applied.
Mat4 FigurePartTransform(const ShapePart& part, Motion motion, float phase, float progress, bool armed) {
  Mat4 local = glm::translate(Mat4(1.0f), part.position) * glm::mat4_cast(QuatFromEuler(part.euler)) *
               glm::scale(Mat4(1.0f), part.scale);
  // Radians per second of phase, so a full stride takes about 0.57 s running and 0.84 s walking.
  const float speed = motion == Motion::Run ? 11.0f : 7.5f;
  // Motions other than running and walking get zero here, which stills the legs and the bob.
  const float amp = motion == Motion::Run ? 45.0f : motion == Motion::Walk ? 28.0f : 0.0f;
  const float s = std::sin(phase * speed) * amp;
  // The rifle ("Rotor" here: it turns with the aim) and the arms holding it are raised to the shoulder to fire.
  const float aim = motion == Motion::Attack ? -22.0f : 0.0f;
  // Degrees about x. A negative angle brings a hanging limb forward and lifts the muzzle of
  // something pointing along +z.
  float swing = 0;
  Vec3 axis{1, 0, 0};
  switch (part.limb) {
    // An arm moves with the opposite leg, at 0.8 of its angle. An unarmed blow follows a half
    // sine: nothing at the start, the full 40 degrees at progress 0.5, back at 1.
    case Limb::LeftArm: swing = armed ? -62 + aim : motion == Motion::Attack ? -40 * std::sin(progress * kPi) : s * 0.8f; break;
    case Limb::RightArm: swing = armed ? -48 + aim : motion == Motion::Attack ? -95 * std::sin(progress * kPi) : -s * 0.8f; break;
    case Limb::LeftLeg: swing = -s; break;
    case Limb::RightLeg: swing = s; break;
    case Limb::Rotor: swing = aim * 0.5f; break;
    default: break;
  }
  Mat4 m = local;
  // Moving the pivot to the origin, rotating and moving back leaves the shoulder or hip where it
  // was.
  if (swing != 0)
    m = glm::translate(Mat4(1.0f), part.pivot) * glm::rotate(Mat4(1.0f), glm::radians(swing), axis) *
        glm::translate(Mat4(1.0f), -part.pivot) * local;
  // Arms held out for the rifle come in towards it.
  if (armed && (part.limb == Limb::LeftArm || part.limb == Limb::RightArm)) {
    // This turn about y must follow the swing, as it only moves the hand sideways once the arm
    // points forward. The left hand hangs 0.58 below its shoulder; raised by 62 degrees it is
    // about 0.51 ahead, and 28 degrees then carry it from x = -0.29 to about -0.05, near the rifle
    // at 0.06.
    const float in = part.limb == Limb::LeftArm ? 28.0f : -12.0f;
    m = glm::translate(Mat4(1.0f), part.pivot) * glm::rotate(Mat4(1.0f), glm::radians(in), Vec3{0, 1, 0}) *
        glm::translate(Mat4(1.0f), -part.pivot) * m;
  }
  // A walker bobs a little with each step.
  if (amp > 0) m = glm::translate(Mat4(1.0f), Vec3{0, std::abs(std::cos(phase * speed)) * 0.03f, 0}) * m;
  if (motion == Motion::Die) {
    // The fall is complete at progress 0.4, and the min keeps the body flat after that. It turns
    // about the origin, where the feet are.
    float fall = glm::radians(-90.0f * std::min(progress * 2.5f, 1.0f));
    m = glm::rotate(Mat4(1.0f), fall, Vec3{1, 0, 0}) * m;
  }
  return m;
}

// The first match wins, so the order of the tests is a priority: "RunAttack" is an attack, not a
// run. A name that matches nothing, or an empty one, is idle.
Motion MotionFromState(std::string_view stateName) {
  std::string n(stateName);
  std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
  if (Contains(n, {"die", "dead", "death"})) return Motion::Die;
  if (Contains(n, {"atk", "attack", "fit", "punch", "shoot", "fire"})) return Motion::Attack;
  if (Contains(n, {"fly"})) return Motion::Fly;
  if (Contains(n, {"run"})) return Motion::Run;
  if (Contains(n, {"walk", "move"})) return Motion::Walk;
  return Motion::Idle;
}

// Poses the parts of the compound shapes. Rotor means spinning blades here but the rifle in
// FigurePartTransform, so each table must go to its own function.
Mat4 PartTransform(const ShapePart& part, Motion motion, float phase, float progress) {
  Mat4 local = glm::translate(Mat4(1.0f), part.position) * glm::mat4_cast(QuatFromEuler(part.euler)) *
               glm::scale(Mat4(1.0f), part.scale);
  if (part.limb == Limb::Rotor) {
    // The angle is in radians: 25 a second is about four turns. The early return keeps the blades
    // out of the limb swings and the fall below.
    Mat4 spin = glm::rotate(Mat4(1.0f), phase * 25.0f, Vec3{0, 1, 0});
    return spin * local;
  }
  float swing = 0;  // degrees about the x axis at the pivot
  float speed = motion == Motion::Run ? 11.0f : 7.0f;
  float amp = motion == Motion::Run ? 50.0f : motion == Motion::Walk ? 30.0f : 0.0f;
  float s = std::sin(phase * speed) * amp;
  switch (part.limb) {
    // At -170 degrees a hanging arm points almost straight up and a little forward.
    case Limb::LeftArm: swing = motion == Motion::Fly ? -170 : s; break;
    case Limb::RightArm:
      // The clamp leaves the arm at rest once progress passes 1; without it the sine would turn
      // negative and swing the arm backwards.
      swing = motion == Motion::Attack ? -90 * std::sin(std::min(progress, 1.0f) * kPi)
              : motion == Motion::Fly ? -170 : -s;
      break;
    case Limb::LeftLeg: swing = -s; break;
    case Limb::RightLeg: swing = s; break;
    default: break;
  }
  Mat4 m = local;
  if (swing != 0)
    m = glm::translate(Mat4(1.0f), part.pivot) * glm::rotate(Mat4(1.0f), glm::radians(swing), Vec3{1, 0, 0}) *
        glm::translate(Mat4(1.0f), -part.pivot) * local;
  if (motion == Motion::Die) {
    // The whole figure topples backwards about its feet over the first part of the state.
    float fall = glm::radians(-90.0f * std::min(progress * 2.0f, 1.0f));
    m = glm::rotate(Mat4(1.0f), fall, Vec3{1, 0, 0}) * m;
  }
  return m;
}

}  // namespace hc::gl
