#include "platform/render/gl/country.h"

#include <algorithm>
#include <cmath>

#include "platform/play_area.h"
#include "platform/render/camera.h"
#include "platform/world.h"

namespace hc::gl {

namespace {
constexpr float kPi = 3.14159265358979f;

// The ground's plane runs this far past the square on every side: past the view's far end from anywhere
// the hero can fly (the rest is drawn along each pixel's ray).
constexpr float kGroundReach = 3000;

// The colour of the ground at a place, lit by the sky and the sun and lost in the haze with distance: fields
// are cells of a grid (rows shifted against each other so the hedges do not form a chequerboard), each
// with its own crop, hedges between them, a mown verge beside the last street. Detail fades where a pixel
// covers metres of ground (`w`), so nothing shimmers toward the horizon. Under the city: its grey mass.
const char* kGroundColour = R"(
uniform vec3 uEye; uniform vec3 uViewDir; uniform vec2 uFog; uniform float uFogMax; uniform float uFar;
uniform vec3 uHaze; uniform vec3 uLight; uniform vec2 uCentre; uniform float uHalf; uniform float uSeed;
float H(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7)) + uSeed) * 43758.5453); }
vec3 Ground(vec3 at, float w) {
  vec2 q = at.xz - uCentre;
  float edge = max(abs(q.x), abs(q.y)) - uHalf;  // metres out from the city's edge
  vec3 albedo;
  if (edge < 0.0) {
    albedo = vec3(0.38, 0.38, 0.40);
  } else {
    vec2 cell = vec2(150.0, 105.0);
    vec2 g = q / cell;
    g.x += floor(g.y) * 0.37;
    vec2 id = floor(g), f = fract(g);
    float h = H(id);
    vec3 crop = h < 0.30 ? vec3(0.34, 0.49, 0.21)
              : h < 0.50 ? vec3(0.47, 0.57, 0.26)
              : h < 0.66 ? vec3(0.71, 0.64, 0.35)
              : h < 0.82 ? vec3(0.47, 0.38, 0.26)
                         : vec3(0.28, 0.41, 0.19);
    float near = 1.0 - smoothstep(0.5, 3.0, w);
    float rows = 0.5 + 0.5 * sin((H(id + 7.0) > 0.5 ? f.x * cell.x : f.y * cell.y) * 2.4);
    crop *= mix(1.0, 0.88 + 0.12 * rows, near * step(0.5, h));
    vec2 toEdge = min(f, 1.0 - f) * cell;
    float hedge = 1.0 - smoothstep(0.8, 2.0, min(toEdge.x, toEdge.y));
    crop = mix(crop, vec3(0.22, 0.34, 0.16), hedge * near);
    float fields = 1.0 - smoothstep(20.0, 80.0, w);
    albedo = mix(vec3(0.42, 0.49, 0.26), crop, fields);
    albedo = mix(vec3(0.37, 0.53, 0.25), albedo, smoothstep(12.0, 20.0, edge));
    albedo = mix(vec3(0.46, 0.44, 0.39), albedo, smoothstep(0.9, 1.5, edge));
  }
  float dist = length(at - uEye);
  float fog = clamp((dot(at - uEye, uViewDir) - uFog.x) / (uFog.y - uFog.x), 0.0, uFogMax);
  // Past the city's view the ground goes on to the horizon and melts into its haze.
  fog = mix(fog, 1.0, smoothstep(uFar * 0.6, uFar * 5.0, dist));
  return mix(albedo * uLight, uHaze, fog);
})";

const char* kGroundVS = R"(#version 330 core
layout(location=0) in vec3 aPos;
uniform mat4 uViewProj; out vec3 vWorld;
void main() { vWorld = aPos; gl_Position = uViewProj * vec4(aPos, 1.0); })";
const char* kGroundFS = R"(
in vec3 vWorld; out vec4 oColor;
void main() { oColor = vec4(Ground(vWorld, max(fwidth(vWorld.x), fwidth(vWorld.z))), 1.0); })";

// Past the view's far end, where nothing is drawn: the ground seen along each pixel's ray out to the
// horizon, and above it two rows of ridges by the direction round the horizon (whole waves round the
// circle, so no seam), a far blue one and a nearer green one, their feet lost in the haze. The view
// direction is linear across the screen before it is normalised, so the corners carry it; drawn just
// nearer than the sky.
const char* kFarVS = R"(#version 330 core
uniform mat4 uInvViewProj; uniform vec3 uEye; out vec3 vDir;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
  vDir = far.xyz - uEye * far.w;
  gl_Position = vec4(p, 0.99985, 1.0);
})";
const char* kFarFS = R"(
in vec3 vDir; uniform float uGround; out vec4 oColor;
void main() {
  vec3 d = normalize(vDir);
  float a = atan(d.z, d.x);
  float s = uSeed;
  float farRidge = 0.020 + 0.011 * sin(3.0 * a + s) + 0.007 * sin(7.0 * a + 2.1 * s) + 0.003 * sin(17.0 * a + 0.7 * s)
                 + 0.0015 * sin(41.0 * a + 1.3 * s);
  float nearRidge = 0.009 + 0.006 * sin(5.0 * a + 0.4 * s) + 0.003 * sin(11.0 * a + 1.9 * s) + 0.0015 * sin(29.0 * a + s)
                  + 0.0008 * sin(67.0 * a + 0.3 * s);
  if (d.y > max(farRidge, nearRidge)) discard;
  vec3 c = d.y < nearRidge ? mix(uHaze, vec3(0.30, 0.40, 0.33), 0.42) : mix(uHaze, vec3(0.45, 0.53, 0.64), 0.30);
  c = mix(uHaze, c, smoothstep(-0.015, 0.006, d.y));
  if (d.y < 0.0 && uEye.y > uGround) {
    vec3 at = uEye + d * ((uGround - uEye.y) / d.y);
    vec3 ground = Ground(at, max(fwidth(at.x), fwidth(at.z)));
    // Toward the horizon the ground hands over to the ridges' feet.
    c = mix(ground, c, smoothstep(-0.02, 0.0, d.y));
  }
  oColor = vec4(c, 1.0);
})";

// splitmix64: the same country for the same seed on every machine.
class Dice {
 public:
  explicit Dice(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {}
  float Unit() {
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return float(z >> 40) / float(1 << 24);
  }
  float Range(float lo, float hi) { return lo + Unit() * (hi - lo); }

 private:
  uint64_t s_;
};

Mat4 Box(const Vec3& centre, const Vec3& size, float yawDegrees = 0, float rollDegrees = 0) {
  Mat4 m = glm::translate(Mat4(1.0f), centre);
  if (yawDegrees != 0) m = glm::rotate(m, glm::radians(yawDegrees), Vec3{0, 1, 0});
  if (rollDegrees != 0) m = glm::rotate(m, glm::radians(rollDegrees), Vec3{0, 0, 1});
  return glm::scale(m, size);
}

constexpr int kCube = int(PrimitiveKind::Cube), kSphere = int(PrimitiveKind::Sphere),
              kCylinder = int(PrimitiveKind::Cylinder);
}  // namespace

MeshData Country::HillMesh() {
  // A cosine bell of unit width and height, its normals leaning outward only a little: it is drawn flat and
  // wide, and the renderer's normals follow its scale, which would otherwise tilt them toward the sides.
  MeshData m;
  constexpr int rings = 8, segments = 20;
  for (int r = 0; r <= rings; ++r) {
    const float t = float(r) / rings;  // 0 at the foot, 1 at the top
    const float radius = 0.5f * (1 - t);
    const float y = 0.5f * (1 - std::cos(kPi * t));
    const float lean = 0.18f * std::sin(kPi * t) + 0.05f;
    for (int s = 0; s <= segments; ++s) {
      const float a = 2 * kPi * s / segments;
      const Vec3 dir{std::cos(a), 0, std::sin(a)};
      m.vertices.push_back({dir * radius + Vec3{0, y, 0}, glm::normalize(dir * lean + Vec3{0, 1, 0}),
                            {float(s) / segments, t}});
    }
  }
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const uint32_t a = r * (segments + 1) + s, b = a + segments + 1;
      for (uint32_t i : {a, b, a + 1, a + 1, b, b + 1}) m.indices.push_back(i);
    }
  return m;
}

Country::~Country() {
  glDeleteVertexArrays(1, &groundVao_);
  glDeleteBuffers(1, &groundVbo_);
  glDeleteVertexArrays(1, &farVao_);
}

bool Country::Init(std::string& error) {
  const std::string head = std::string("#version 330 core\n") + kGroundColour;
  const std::string groundFS = head + kGroundFS, farFS = head + kFarFS;
  if (!ground_.Build("country ground", kGroundVS, groundFS.c_str(), error) ||
      !far_.Build("country far", kFarVS, farFS.c_str(), error))
    return false;
  glGenVertexArrays(1, &groundVao_);
  glGenBuffers(1, &groundVbo_);
  glBindVertexArray(groundVao_);
  glBindBuffer(GL_ARRAY_BUFFER, groundVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
  glBindVertexArray(0);
  glGenVertexArrays(1, &farVao_);
  return true;
}

bool Country::Prepare(World& world) {
  const PlayArea* area = PlayArea::Of(world);
  if (!area) return hasArea_ = false;
  hasArea_ = true;
  if (ready_ && area->center == centre_ && area->halfSize == half_ && area->countrySeed == seed_) return true;
  centre_ = area->center;
  half_ = area->halfSize;
  seed_ = area->countrySeed;
  ready_ = true;
  Layout();
  // The ground: four fields round the square out to the horizon, and the plane under the city.
  const float h = half_, o = half_ + kGroundReach, y = kFieldHeight, u = kUnderCityHeight;
  const Vec2 c = centre_;
  auto at = [&](float x, float z, float height) { return Vec3{c.x + x, height, c.y + z}; };
  std::vector<Vec3> v;
  auto quad = [&](Vec3 a, Vec3 b, Vec3 d, Vec3 e) {  // a b d e round the quad
    for (const Vec3& p : {a, b, d, a, d, e}) v.push_back(p);
  };
  quad(at(-o, h, y), at(o, h, y), at(o, o, y), at(-o, o, y));
  quad(at(-o, -o, y), at(o, -o, y), at(o, -h, y), at(-o, -h, y));
  quad(at(h, -h, y), at(o, -h, y), at(o, h, y), at(h, h, y));
  quad(at(-o, -h, y), at(-h, -h, y), at(-h, h, y), at(-o, h, y));
  quad(at(-h, -h, u), at(h, -h, u), at(h, h, u), at(-h, h, u));
  glBindBuffer(GL_ARRAY_BUFFER, groundVbo_);
  glBufferData(GL_ARRAY_BUFFER, v.size() * sizeof(Vec3), v.data(), GL_STATIC_DRAW);
  groundVertices_ = static_cast<int>(v.size());
  return true;
}

void Country::Layout() {
  clumps_.clear();
  Dice dice(static_cast<uint64_t>(seed_) + 77);
  const float h = half_;
  // A point `out` metres past the edge on side `side` (0 +z, 1 +x, 2 -z, 3 -x), `along` it.
  auto place = [&](int side, float along, float out) {
    const float d = h + out;
    switch (side & 3) {
      case 0: return Vec3{centre_.x + along, kFieldHeight, centre_.y + d};
      case 1: return Vec3{centre_.x + d, kFieldHeight, centre_.y - along};
      case 2: return Vec3{centre_.x - along, kFieldHeight, centre_.y - d};
      default: return Vec3{centre_.x - d, kFieldHeight, centre_.y + along};
    }
  };
  auto finish = [&](Clump& c) {
    Vec3 lo{1e9f}, hi{-1e9f};
    for (const Piece& p : c.pieces) {
      // The hill's dome stands on its origin; the other shapes are centred on theirs.
      const Vec3 middle = p.mesh == kHillMesh ? Vec3{0, 0.5f, 0} : Vec3{0, 0, 0};
      const Bounds b = Bounds{middle, {1, 1, 1}}.Transformed(p.model);
      lo = glm::min(lo, b.min());
      hi = glm::max(hi, b.max());
    }
    c.bounds = Bounds::FromMinMax(lo, hi);
    clumps_.push_back(std::move(c));
  };
  // Low hills first, so woods and farms keep off them.
  struct Hill { Vec3 at; float radius; };
  std::vector<Hill> hills;
  for (int i = 0; i < 28; ++i) {
    const Vec3 at = place(i, dice.Range(-h - 500, h + 500), dice.Range(320, 880));
    const float width = dice.Range(160, 380), height = dice.Range(14, 42);
    const float g = dice.Range(0.85f, 1.1f);
    Clump c;
    c.pieces.push_back({kHillMesh, Box(at + Vec3{0, -0.5f, 0}, {width, height, width * dice.Range(0.6f, 1.0f)},
                                       dice.Range(0, 180)),
                        {0.36f * g, 0.50f * g, 0.24f * g, 1}});
    hills.push_back({at, width * 0.55f});
    finish(c);
  }
  auto onHill = [&](const Vec3& p, float keep) {
    for (const Hill& hl : hills)
      if (glm::length(Vec2(p.x - hl.at.x, p.z - hl.at.z)) < hl.radius + keep) return true;
    return false;
  };
  auto tree = [&](Clump& c, const Vec3& at, float size) {
    const float g = dice.Range(0.75f, 1.15f);
    c.pieces.push_back({kCylinder, Box(at + Vec3{0, 1.6f * size, 0}, {0.45f * size, 1.6f * size, 0.45f * size}),
                        {0.36f, 0.27f, 0.18f, 1}});
    c.pieces.push_back({kSphere, Box(at + Vec3{0, 4.6f * size, 0}, Vec3{4.6f, 4.2f, 4.6f} * size),
                        {0.20f * g, 0.36f * g, 0.15f * g, 1}});
  };
  // Woods: a few dozen clumps of trees out in the fields, more of them near the town.
  for (int i = 0; i < 64; ++i) {
    const Vec3 at = place(i, dice.Range(-h - 450, h + 450), 30 + 820 * std::pow(dice.Unit(), 1.4f));
    const float radius = dice.Range(14, 48);
    if (onHill(at, radius)) continue;
    Clump c;
    const int trees = std::clamp(int(radius * radius / 70), 4, 36);
    for (int t = 0; t < trees; ++t) {
      const float a = dice.Range(0, 2 * kPi), r = radius * std::sqrt(dice.Unit());
      Vec3 p = at + Vec3{std::cos(a) * r, 0, std::sin(a) * r};
      if (std::max(std::fabs(p.x - centre_.x), std::fabs(p.z - centre_.y)) < h + 12) continue;
      tree(c, p, dice.Range(0.8f, 1.3f));
    }
    if (!c.pieces.empty()) finish(c);
  }
  // Farms: a house, a barn and a silo in their yard, a few trees beside them.
  for (int i = 0; i < 20; ++i) {
    const Vec3 at = place(i, dice.Range(-h - 300, h + 300), dice.Range(70, 760));
    if (onHill(at, 30)) continue;
    const float yaw = dice.Range(0, 90);
    const Mat4 frame = glm::rotate(glm::translate(Mat4(1.0f), at), glm::radians(yaw), Vec3{0, 1, 0});
    auto local = [&](float x, float y, float z) { return Vec3(frame * Vec4(x, y, z, 1)); };
    Clump c;
    const Color wall = dice.Unit() < 0.5f ? Color{0.90f, 0.86f, 0.76f, 1} : Color{0.84f, 0.74f, 0.60f, 1};
    const Color roof{0.52f, 0.22f, 0.16f, 1}, barn{0.62f, 0.18f, 0.14f, 1}, slate{0.30f, 0.30f, 0.33f, 1};
    c.pieces.push_back({kCube, Box(local(0, 2.6f, 0), {8, 5.2f, 11}, yaw), wall});
    c.pieces.push_back({kCube, Box(local(0, 5.2f, 0), {6.2f, 6.2f, 11.6f}, yaw, 45), roof});
    c.pieces.push_back({kCube, Box(local(16, 3.5f, 4), {11, 7, 18}, yaw), barn});
    c.pieces.push_back({kCube, Box(local(16, 7.0f, 4), {8.4f, 8.4f, 18.6f}, yaw, 45), slate});
    c.pieces.push_back({kCylinder, Box(local(25, 7, -6), {5, 7, 5}, yaw), {0.70f, 0.71f, 0.72f, 1}});
    c.pieces.push_back({kSphere, Box(local(25, 14, -6), {5, 2.4f, 5}, yaw), {0.55f, 0.56f, 0.58f, 1}});
    for (int t = 0; t < 4; ++t) tree(c, local(dice.Range(-12, -5), 0, dice.Range(-14, 14)), dice.Range(0.9f, 1.3f));
    finish(c);
  }
}

void Country::Visible(const Frustum& view, const Vec3& eye, float reach, std::vector<Piece>& out) const {
  if (!hasArea_) return;
  for (const Clump& c : clumps_) {
    const float gap = glm::length(c.bounds.center - eye) - glm::length(c.bounds.extents());
    if (gap > reach || !view.Intersects(c.bounds)) continue;
    out.insert(out.end(), c.pieces.begin(), c.pieces.end());
  }
  AddRail(view, eye, out);
}

void Country::AddRail(const Frustum& view, const Vec3& eye, std::vector<Piece>& out) const {
  // A crash barrier on posts just past the last street's edge, all round: the line the hero stops at.
  // Only its stretch near the eye is drawn (it is thin; farther off it would be a pixel or less).
  constexpr float kPostGap = 2.5f, kPostReach = 120, kRailReach = 420, kSegment = 20;
  const Color post{0.42f, 0.43f, 0.45f, 1}, rail{0.70f, 0.72f, 0.74f, 1};
  const float h = half_;
  for (int side = 0; side < 4; ++side) {
    // The side as a line: its own axis `u` along it, `n` out of the square.
    const Vec3 n = side == 0 ? Vec3{0, 0, 1} : side == 1 ? Vec3{1, 0, 0} : side == 2 ? Vec3{0, 0, -1} : Vec3{-1, 0, 0};
    const Vec3 u{n.z, 0, -n.x};
    const Vec3 mid{centre_.x + n.x * (h + 0.15f), 0, centre_.y + n.z * (h + 0.15f)};
    const float off = glm::dot(eye - mid, n);
    if (std::fabs(off) > kRailReach) continue;
    const float s = glm::dot(eye - mid, u);
    const float yaw = glm::degrees(std::atan2(u.x, u.z));
    const float from = std::max(-h, s - kRailReach), to = std::min(h, s + kRailReach);
    for (float a = std::floor(from / kSegment) * kSegment; a < to; a += kSegment) {
      const float b = std::min(a + kSegment, h), a0 = std::max(a, -h);
      if (b <= a0) continue;
      const Vec3 centre = mid + u * ((a0 + b) / 2) - n * 0.07f + Vec3{0, 0.62f, 0};
      const Bounds bounds{centre, {kSegment, 1, kSegment}};
      if (!view.Intersects(bounds)) continue;
      out.push_back({kCube, Box(centre, {0.05f, 0.32f, b - a0}, yaw), rail});
      out.push_back({kCube, Box(centre + Vec3{0, 0.2f, 0}, {0.08f, 0.05f, b - a0}, yaw), post});
      if (std::fabs(glm::dot(centre - eye, u)) > kPostReach + kSegment || std::fabs(off) > kPostReach) continue;
      for (float p = std::ceil(a0 / kPostGap) * kPostGap; p < b; p += kPostGap)
        out.push_back({kCube, Box(mid + u * p + Vec3{0, 0.35f + kFieldHeight / 2, 0}, {0.12f, 1.0f - kFieldHeight, 0.1f}, yaw),
                       post});
    }
  }
}

void Country::Draw(const View& v) {
  if (!hasArea_) return;
  const Vec3 up{0, 1, 0};
  const Vec3 light = Vec3{0.52f, 0.58f, 0.70f} + Vec3{1.0f, 0.95f, 0.84f} * std::max(glm::dot(up, -v.lightDir), 0.0f) * 0.82f;
  auto common = [&](Shader& sh) {
    sh.Use();
    sh.Set("uEye", v.eye);
    sh.Set("uViewDir", v.viewDir);
    sh.Set("uFog", Vec2{v.fogStart, v.fogEnd});
    sh.Set("uFogMax", v.fogMax);
    sh.Set("uFar", v.farPlane);
    sh.Set("uHaze", Vec3{v.haze.r, v.haze.g, v.haze.b});
    sh.Set("uLight", light);
    sh.Set("uCentre", centre_);
    sh.Set("uHalf", half_);
    sh.Set("uSeed", float(seed_ % 89) * 0.73f);
  };
  glDepthFunc(GL_LEQUAL);
  // Past the view's far end: the rest of the ground to the horizon, and the ridges over it.
  common(far_);
  far_.Set("uInvViewProj", glm::inverse(v.viewProj));
  far_.Set("uGround", kFieldHeight);
  glBindVertexArray(farVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  // The ground within the view, in front of that.
  common(ground_);
  ground_.Set("uViewProj", v.viewProj);
  glBindVertexArray(groundVao_);
  glDrawArrays(GL_TRIANGLES, 0, groundVertices_);
  glBindVertexArray(0);
}

}  // namespace hc::gl
