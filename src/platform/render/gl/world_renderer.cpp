/*
 * Draws the scene of each active camera from a small set of shared meshes, sent to OpenGL as
 * instances. For each camera Collect culls what is out of sight and passes the rest to
 * AddRenderer, which swaps certain plain shapes, recognised by name or tag, for groups of simple
 * parts; each part lands in a batch chosen by its BatchKey. DrawBatches draws those batches from
 * the sun into the shadow map when that is due, then for the picture, and the sky, the country and
 * the particles and lines follow. batches_, the ribbon buffers, viewEye_ and heroAt_ belong to the
 * camera being drawn, so Collect has to run before its drawing steps. Init must have succeeded
 * first.
 */
#include "platform/render/gl/world_renderer.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/anim/animator.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/world.h"

namespace hc::gl {

namespace {
// Lighting is worked out per vertex: the shapes are flat-faced primitives, so the picture is the same as
// per pixel, and a software rasteriser spends far less on each pixel. The vertex stage hands on as little as
// it can (every value passed on is interpolated at every pixel): the colour already lit by the sky (plus the
// glow), the colour the sun adds where no shadow falls, and the fog's share.
//
// Compiled once per combination of TEXTURED and SHADOWS, so the untextured and unshadowed cases pay for
// no texture fetch and no branch.
//
// Fog goes by the distance along the view axis rather than from the eye: that distance is linear across a
// triangle, so the vertex stage works it out exactly for every pixel even on a road two kilometres long.
const char* kLitVS = R"(
layout(location=0) in vec3 aPos; layout(location=1) in vec3 aNormal; layout(location=2) in vec2 aUv;
layout(location=3) in mat4 iModel; layout(location=7) in vec4 iColor; layout(location=8) in vec4 iEmission;
uniform mat4 uViewProj; uniform mat4 uLightViewProj; uniform vec4 uUvST; uniform vec3 uLightDir; uniform vec3 uEye;
uniform vec3 uViewDir; uniform vec2 uFog; uniform int uUnlit;
out vec4 vSky; out vec3 vSun; out float vFog;
#ifdef TEXTURED
out vec2 vUv; out vec3 vEmission;
#endif
#ifdef SHADOWS
out vec3 vLight;
#endif
#ifdef FACADE
// A building's box: the face's window columns across (whole numbers at its edges), metres up from the
// ground, and 1 on the roof; its style rides in the emission slot (floor height, seed, pier share, glass).
out vec3 vWall; flat out vec4 vStyle; flat out vec3 vAlbedo;
#endif
void main() {
  vec4 w = iModel * vec4(aPos, 1.0);
  vec3 n = normalize(mat3(iModel) * aNormal);
  if (dot(n, uEye - w.xyz) < 0.0) n = -n;
  vec3 ambient = vec3(1.0), sun = vec3(0.0);
  if (uUnlit == 0) {
    ambient = mix(vec3(0.36, 0.34, 0.34), vec3(0.52, 0.58, 0.70), n.y * 0.5 + 0.5);
    sun = vec3(1.0, 0.95, 0.84) * max(dot(n, -uLightDir), 0.0) * 0.82;
  }
#ifdef FACADE
  vec3 size = vec3(length(iModel[0].xyz), length(iModel[1].xyz), length(iModel[2].xyz));
  vec3 lp = aPos * size;
  float across = abs(aNormal.x) > 0.5 ? lp.z : lp.x;
  float width = abs(aNormal.x) > 0.5 ? size.z : size.x;
  float columns = max(1.0, floor(width / 3.2 + 0.5));
  vWall = vec3((across + width * 0.5) * columns / width, lp.y + size.y * 0.5, aNormal.y > 0.5 ? 1.0 : 0.0);
  vStyle = iEmission;
  vAlbedo = iColor.rgb;
  vSky = vec4(ambient, iColor.a);
  vSun = sun;
#elif defined(TEXTURED)
  vSky = vec4(iColor.rgb * ambient, iColor.a);
  vEmission = iEmission.rgb;
  vUv = aUv * uUvST.xy + uUvST.zw;
  vSun = iColor.rgb * sun;
#else
  vSky = vec4(iColor.rgb * ambient + iEmission.rgb, iColor.a);
  vSun = iColor.rgb * sun;
#endif
#ifdef SHADOWS
  vec4 l = uLightViewProj * w;
  // Beyond the light's far plane counts as lit; outside the map the border says lit.
  vLight = min(l.xyz / l.w * 0.5 + 0.5, vec3(2.0, 2.0, 1.0));
#endif
  vFog = (dot(w.xyz - uEye, uViewDir) - uFog.x) / (uFog.y - uFog.x);
  gl_Position = uViewProj * w;
})";
// Light is the sky's share plus the sun's where the shadow map lets it through, and fog is mixed
// in last, never beyond uFogMax. The 0.0015 taken off the depth keeps a surface from shadowing
// itself. On a facade, height 11.4 with floors of 3.6 gives (11.4 - 4.2) / 3.6 = 2, the start of a
// storey, and a pier share of 0.2 leaves glass between 0.2 and 0.8 of each bay. Detail fades with
// fog: at vFog 0.2 it has a weight of 0.55, and beyond about 0.57 none.
const char* kLitFS = R"(
in vec4 vSky; in vec3 vSun; in float vFog;
#ifdef TEXTURED
in vec2 vUv; in vec3 vEmission;
#endif
#ifdef SHADOWS
in vec3 vLight;
#endif
#ifdef FACADE
in vec3 vWall; flat in vec4 vStyle; flat in vec3 vAlbedo;
#endif
uniform sampler2D uTex; uniform sampler2D uShadow; uniform vec3 uFogColor; uniform float uFogMax;
out vec4 oColor;
#ifdef FACADE
float Cell(vec2 id) { return fract(sin(dot(id, vec2(12.9898, 78.233)) + vStyle.y) * 43758.5453); }
// The wall's colour at this pixel: windows in rows of floors over a ground floor of shop fronts, all of it
// drawn here rather than modelled, and faded to the wall's mean far away, where it would only shimmer.
vec3 Facade() {
  vec3 albedo = vAlbedo;
  float near = 1.0 - clamp(vFog * 1.5 + 0.15, 0.0, 1.0);
  float y = vWall.y, fx = fract(vWall.x), column = floor(vWall.x);
  if (vWall.z > 0.5) return albedo * 0.62;  // the roof: tar and gravel
  vec3 glass = mix(vec3(0.13, 0.17, 0.24), vec3(0.30, 0.42, 0.55), vStyle.w);
  if (y < 4.2) {
    // Shop fronts: a window between piers, a door in every third bay, a coloured fascia above.
    float front = step(0.07, fx) * step(fx, 0.93) * step(0.3, y) * step(y, 3.0);
    float door = step(0.36, fx) * step(fx, 0.64) * step(y, 2.5) * step(mod(column + vStyle.y, 3.0), 0.5);
    float fascia = step(3.15, y) * step(y, 3.95);
    vec3 sign = 0.52 + 0.3 * cos(6.2832 * (Cell(vec2(column, 1.0)) * 0.6 + vec3(0.0, 0.33, 0.67)));
    vec3 shop = mix(glass * 1.5 + vec3(0.10, 0.08, 0.04), vec3(0.20, 0.14, 0.10), door);
    albedo = mix(albedo, shop, front * near);
    albedo = mix(albedo, sign, fascia * near);
    albedo *= 0.8 + 0.2 * clamp(y * 2.0, 0.0, 1.0);
    return albedo;
  }
  float storey = (y - 4.2) / vStyle.x;
  float fy = fract(storey);
  float pier = vStyle.z;
  float pane = step(pier, fx) * step(fx, 1.0 - pier) * step(0.26, fy) * step(fy, 0.86);
  float h = Cell(vec2(column, floor(storey)));
  // Some panes show a lit room or drawn blinds; the glass darkens towards the sill.
  vec3 window = glass * (0.75 + 0.6 * fy) + (h > 0.93 ? vec3(0.45, 0.36, 0.18) : h < 0.12 ? vec3(0.16, 0.15, 0.12) : vec3(0.0));
  albedo = mix(albedo, window, pane * near);
  albedo *= 1.0 - 0.18 * step(fy, 0.07) * near;  // the floor slab's edge
  return albedo;
}
#endif
void main() {
#ifdef SHADOWS
  // The map's texel is read and compared by hand: a fetch skips the sampler's wrapping and filtering,
  // which a software rasteriser would otherwise work through at every pixel. Outside the map is lit.
  ivec2 at = ivec2(vLight.xy * float(SHADOW_SIZE));
  ivec2 inMap = clamp(at, ivec2(0), ivec2(SHADOW_SIZE - 1));
  float lit = at == inMap ? step(vLight.z - 0.0015, texelFetch(uShadow, inMap, 0).r) : 1.0;
  vec3 light = vSky.rgb + vSun * lit;
#else
  vec3 light = vSky.rgb + vSun;
#endif
#ifdef FACADE
  vec4 c = vec4(Facade() * light, 1.0);
#elif defined(TEXTURED)
  vec4 t = texture(uTex, vUv);
  vec4 c = vec4(t.rgb * light + vEmission, t.a * vSky.a);
#else
  vec4 c = vec4(light, vSky.a);
#endif
  oColor = vec4(mix(c.rgb, uFogColor, clamp(vFog, 0.0, uFogMax)), c.a);
})";
// Reads just the position and the instance matrix, at the same attribute locations as the lit
// shader, so the shadow pass can reuse the meshes' vertex arrays unchanged.
const char* kDepthVS = R"(#version 330 core
layout(location=0) in vec3 aPos; layout(location=3) in mat4 iModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * iModel * vec4(aPos, 1.0); })";
// There is no colour output because the shadow framebuffer has no colour attachment; the depth is
// written by the pipeline itself.
const char* kDepthFS = R"(#version 330 core
void main() {})";
// The view direction is linear across the screen before it is normalised, so the corners carry it.
const char* kSkyVS = R"(#version 330 core
uniform mat4 uInvViewProj; uniform vec3 uEye; out vec3 vDir;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
  vDir = far.xyz - uEye * far.w;
  gl_Position = vec4(p, 0.9999, 1.0);
})";
// The sky: the horizon's haze (the fog's colour) up to the zenith's blue, and the sun with its glow.
const char* kSkyFS = R"(#version 330 core
in vec3 vDir; uniform vec3 uTop; uniform vec3 uHorizon; uniform vec3 uSunDir;
out vec4 oColor;
void main() {
  vec3 d = normalize(vDir);
  float t = clamp(d.y * 2.2, 0.0, 1.0);
  vec3 sky = mix(uHorizon, uTop, sqrt(t));
  float s = max(dot(d, uSunDir), 0.0);
  sky += vec3(1.0, 0.85, 0.6) * (pow(s, 8.0) * 0.35 + pow(s, 64.0) * 0.4);
  sky = mix(sky, vec3(1.0, 0.98, 0.9), smoothstep(0.9985, 0.9992, s));
  oColor = vec4(sky, 1.0);
})";
// Shared by lines and particles. The attribute order matches the nine floats per vertex in the
// ribbon buffers: position, colour, uv.
const char* kFlatVS = R"(#version 330 core
layout(location=0) in vec3 aPos; layout(location=1) in vec4 aColor; layout(location=2) in vec2 aUv;
uniform mat4 uViewProj; out vec4 vColor; out vec2 vUv;
void main() { vColor = aColor; vUv = aUv; gl_Position = uViewProj * vec4(aPos, 1.0); })";
// Lines carry the centre uv everywhere (solid); billboards fade to a soft round edge.
const char* kFlatFS = R"(#version 330 core
in vec4 vColor; in vec2 vUv; out vec4 oColor;
void main() {
  float r = length(vUv - vec2(0.5)) * 2.0;
  oColor = vec4(vColor.rgb, vColor.a * clamp(1.0 - r * r, 0.0, 1.0));
})";

Vec4 V(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// The comparison minds upper and lower case and accepts the part anywhere in the string.
bool Has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// Decided by the shader's name: "Particles/Additive" contains "Particle" and so takes its full
// colour without sun or sky shading.
bool IsUnlit(const Material& m) {
  const std::string& s = m.shader();
  return Has(s, "Unlit") || Has(s, "Particle") || Has(s, "Sprite") || Has(s, "UI");
}
// One sign is enough. A material with an alpha of 0.5 on an otherwise opaque shader is therefore
// blended, sorted back to front and left out of the shadow map.
bool IsTransparent(const Material& m) {
  const std::string& s = m.shader();
  return m.renderQueue() >= 2500 || Has(s, "Transparent") || Has(s, "Particle") || Has(s, "Fade") ||
         m.color().a < 0.999f;
}

// A cheap, stable hash for the particles' scatter.
float Hash(uint32_t a, uint32_t b) {
  // Unsigned arithmetic wraps, so the same pair gives the same value on each run. The result lies
  // between 0 and 1 with 1 itself possible, which matters where it is scaled to an index.
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return (h & 0xFFFFFF) / float(0xFFFFFF);
}
}  // namespace

// BatchFor takes two keys as equal when neither is less. A new field in the key must be compared
// here too, or shapes needing different GL state would share a batch and be drawn with the state
// of the first.
bool WorldRenderer::BatchKey::operator<(const BatchKey& o) const {
  if (mesh != o.mesh) return mesh < o.mesh;
  if (texture != o.texture) return texture < o.texture;
  if (unlit != o.unlit) return unlit < o.unlit;
  if (transparent != o.transparent) return transparent < o.transparent;
  if (mirrored != o.mirrored) return mirrored < o.mirrored;
  if (facade != o.facade) return facade < o.facade;
  if (additive != o.additive) return additive < o.additive;
  for (int i = 0; i < 4; ++i)
    if (uv[i] != o.uv[i]) return uv[i] < o.uv[i];
  return false;
}

// The direction in which sunlight travels, downwards here. Whoever needs the direction to the sun,
// such as the sky, negates it.
WorldRenderer::WorldRenderer() : lightDir_(glm::normalize(Vec3{-0.45f, -0.62f, 0.64f})) {}

// Needs the GL context to be current. Colour textures of camera targets are freed here because the
// texture cache knows them by name without owning them.
WorldRenderer::~WorldRenderer() {
  for (auto& m : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
  }
  glDeleteBuffers(1, &instanceVbo_);
  glDeleteVertexArrays(1, &skyVao_);
  glDeleteVertexArrays(1, &ribbonVao_);
  glDeleteBuffers(1, &ribbonVbo_);
  glDeleteFramebuffers(1, &shadowFbo_);
  glDeleteTextures(1, &shadowTex_);
  for (auto& [name, t] : targets_) DeleteTarget(t);
}

// Builds a vertex array that reads two buffers: the mesh's own for attributes 0 to 2 and the
// shared instance buffer for 3 to 8. That buffer must exist already, because the attribute
// pointers record whichever buffer is bound when they are set.
WorldRenderer::GpuMesh WorldRenderer::Upload(const MeshData& data) {
  GpuMesh g;
  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glGenBuffers(1, &g.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, data.vertices.size() * sizeof(MeshVertex), data.vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, position));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, normal));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, uv));
  glGenBuffers(1, &g.ebo);
  // The index buffer's binding is part of the vertex array, so it is bound while the array is and
  // stays attached after the array is unbound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, data.indices.size() * 4, data.indices.data(), GL_STATIC_DRAW);
  g.count = static_cast<GLsizei>(data.indices.size());
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // An Instance is read as six Vec4 in a row: four matrix columns, the colour and the emission. A
  // divisor of 1 moves these on once per instance rather than once per vertex.
  for (int i = 0; i < 6; ++i) {
    glEnableVertexAttribArray(3 + i);
    glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), (void*)(sizeof(Vec4) * i));
    glVertexAttribDivisor(3 + i, 1);
  }
  glBindVertexArray(0);
  return g;
}

bool WorldRenderer::Init(std::string& error) {
  // The number's bits choose the variant: 1 for shadows, 2 for textures, 4 for facades, so 5 is a
  // facade with shadows. Facades take no texture, which is why 6 and 7 are not built. DrawBatches
  // computes the same number and must stay in step.
  for (int v = 0; v < 6; ++v) {
    std::string head = "#version 330 core\n";
    if (v & 4) head += "#define FACADE\n";
    else if (v & 2) head += "#define TEXTURED\n";
    if (v & 1) head += "#define SHADOWS\n#define SHADOW_SIZE " + std::to_string(kShadowSize) + "\n";
    // The version line has to come first in a GLSL source, so the shared texts carry none and the
    // head with its defines goes in front.
    const std::string vs = head + kLitVS, fs = head + kLitFS;
    if (!lit_[v].Build("lit", vs.c_str(), fs.c_str(), error)) return false;
  }
  if (!depth_.Build("depth", kDepthVS, kDepthFS, error) ||
      !sky_.Build("sky", kSkyVS, kSkyFS, error) || !flat_.Build("flat", kFlatVS, kFlatFS, error))
    return false;
  // Comes before the uploads below, which tie the meshes to this buffer.
  glGenBuffers(1, &instanceVbo_);
  // A batch's mesh number is used directly as the index into meshes_, so this order has to match
  // the values of PrimitiveKind, and the two special meshes follow after them.
  for (PrimitiveKind k : {PrimitiveKind::Cube, PrimitiveKind::Sphere, PrimitiveKind::Capsule, PrimitiveKind::Cylinder,
                          PrimitiveKind::Plane, PrimitiveKind::Quad})
    meshes_.push_back(Upload(BuildPrimitive(k)));
  meshes_.push_back(Upload(BuildCoarseSphere()));  // kCoarseSphere
  meshes_.push_back(Upload(Country::HillMesh()));  // Country::kHillMesh
  if (!country_.Init(error)) return false;
  // The sky's triangle is made from vertex numbers alone, but a core profile still wants a vertex
  // array bound for a draw, hence this empty one.
  glGenVertexArrays(1, &skyVao_);
  glGenVertexArrays(1, &ribbonVao_);
  glBindVertexArray(ribbonVao_);
  glGenBuffers(1, &ribbonVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, ribbonVbo_);
  glEnableVertexAttribArray(0);
  // Nine floats per vertex: position at 0, colour at 3, uv at 7. Collect and DrawParticles write
  // this layout by hand, and DrawRibbonBuffer divides by nine to count vertices.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 9 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 9 * sizeof(float), (void*)(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 9 * sizeof(float), (void*)(7 * sizeof(float)));
  glBindVertexArray(0);

  glGenTextures(1, &shadowTex_);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
  // One texel per pixel, fetched and compared by the shader (filtering would take four).
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // With comparison off, a fetch returns the stored depth itself, which the lit shader then
  // compares.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  // Nothing but depth is attached, and a draw or read buffer naming a missing colour attachment
  // would make the framebuffer incomplete.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    error = "the shadow map framebuffer is incomplete";
    return false;
  }
  return true;
}

// The usual way into a batch; the glows in AddEffect call BatchFor themselves. The material's
// colour is multiplied by the tint, and a null material means the tint alone on the white texture.
void WorldRenderer::AddInstance(int mesh, const Material* m, const Mat4& model, const Color& tint, const Vec3& eye,
                                bool facade, const Vec4* style) {
  // Far away, round shapes are drawn as boxes: at that size the difference is a pixel or two, and every
  // vertex costs a software rasteriser dearly.
  if ((mesh == int(PrimitiveKind::Sphere) || mesh == int(PrimitiveKind::Capsule) || mesh == int(PrimitiveKind::Cylinder)) &&
      glm::length(Vec3(model[3]) - eye) > kRoundShapeDistance)
    // A sphere keeps a rounded outline (a tree's crown as a box reads as a box), from a handful of faces.
    mesh = mesh == int(PrimitiveKind::Sphere) ? kCoarseSphere : int(PrimitiveKind::Cube);
  // A negative determinant marks a mirrored shape, for instance one scaled by -1 along a single
  // axis. It goes into the key because its triangles wind the other way and need the opposite
  // front face.
  BatchKey key{mesh, textures_.White(), {1, 1, 0, 0}, false, false, glm::determinant(glm::mat3(model)) < 0};
  Color c = tint;
  Vec4 emission{0, 0, 0, 0};
  if (m) {
    Color mc = m->color();
    c = {mc.r * tint.r, mc.g * tint.g, mc.b * tint.b, mc.a * tint.a};
    // A material without a picture gets the white texture back, and that later selects the shader
    // variant that does no texture fetch.
    key.texture = textures_.Find(m->mainTexture());
    Vec2 s = m->mainTextureScale(), o = m->mainTextureOffset();
    key.uv = {s.x, s.y, o.x, o.y};
    key.unlit = IsUnlit(*m);
    key.transparent = IsTransparent(*m);
    if (m->IsKeywordEnabled("_EMISSION") && m->HasProperty("_EmissionColor")) emission = V(m->GetColor("_EmissionColor"));
  }
  // A facade paints its own windows and is written as opaque, so whatever the material said about
  // texture and transparency is overruled.
  if (facade) {
    key.facade = true;
    key.texture = textures_.White();
    key.transparent = false;
  }
  // The emission slot serves two purposes: for a facade it carries the four style numbers, for
  // other shapes the glow. A style given by the caller replaces the material's own emission.
  if (style) emission = *style;
  BatchFor(key).items.push_back({model, V(c), emission});
}

// Finds the batch by linear search or adds one. Batches are kept from frame to frame with their
// items cleared, so the list grows with the number of distinct keys and not with the number of
// shapes.
WorldRenderer::Batch& WorldRenderer::BatchFor(const BatchKey& key) {
  auto it = std::find_if(batches_.begin(), batches_.end(), [&](const Batch& b) {
    return !(b.key < key) && !(key < b.key);
  });
  if (it == batches_.end()) {
    batches_.push_back({key, {}});
    it = batches_.end() - 1;
  }
  return *it;
}

namespace {
// Wall colours by the city's quarters (a few hundred metres each), picked per building within its quarter.
const Color kPlasterWalls[] = {{0.93f, 0.86f, 0.72f, 1}, {0.86f, 0.62f, 0.50f, 1}, {0.95f, 0.80f, 0.62f, 1},
                               {0.72f, 0.78f, 0.82f, 1}, {0.90f, 0.72f, 0.70f, 1}, {0.80f, 0.84f, 0.68f, 1}};
// AddBuilding takes its index modulo 6 for this table and the plaster one, so their lengths and
// that number have to change together.
const Color kConcreteWalls[] = {{0.72f, 0.70f, 0.66f, 1}, {0.62f, 0.40f, 0.32f, 1}, {0.78f, 0.74f, 0.64f, 1},
                                {0.55f, 0.56f, 0.58f, 1}, {0.70f, 0.52f, 0.40f, 1}, {0.82f, 0.80f, 0.76f, 1}};
// Four entries, matching the modulo 4 used for glass in AddBuilding.
const Color kGlassWalls[] = {{0.45f, 0.58f, 0.70f, 1}, {0.40f, 0.62f, 0.62f, 1}, {0.62f, 0.66f, 0.72f, 1},
                             {0.35f, 0.45f, 0.60f, 1}};
}  // namespace

// Draws a box tagged as a building: the body as a facade, whose windows the shader paints, and
// nearby a parapet and roof equipment as extra boxes. Nothing is stored per building; the
// variation is computed again in each frame from its position, so a building that moved would
// change its looks.
void WorldRenderer::AddBuilding(Renderer& r, const Material* m, const Mat4& model, const Vec3& eye) {
  const Vec3 pos(model[3]);
  const Vec3 ax(model[0]), ay(model[1]), az(model[2]);
  const float sx = glm::length(ax), sy = glm::length(ay), sz = glm::length(az);
  // The building's own numbers, stable from frame to frame: from where it stands.
  const uint32_t px = static_cast<uint32_t>(std::lround(pos.x * 4)), pz = static_cast<uint32_t>(std::lround(pos.z * 4));
  const float h0 = Hash(px, pz), h1 = Hash(pz, px + 11), h2 = Hash(px + 5, pz + 3);
  // The kind of wall is read from the material's colour: clearly more blue than red means glass,
  // otherwise a red below 0.7 means concrete. The rest, and buildings without a material, are
  // plaster.
  const bool glass = m && m->color().b > m->color().r + 0.1f;
  const bool concrete = m && !glass && m->color().r < 0.7f;
  // At x = 650 and z = -100 the cells are 2 and -1, giving 14 - 13 + 1000 = 1001. For plaster that
  // is entry 5 of the table, moved on by a few places per building, so neighbours share a small
  // range of colours. The 1000 keeps ordinary negative cells from making the sum negative.
  const uint32_t quarter = static_cast<uint32_t>(int(std::floor(pos.x / 300)) * 7 + int(std::floor(pos.z / 300)) * 13 + 1000);
  Color wall;
  if (glass) wall = kGlassWalls[(quarter + int(h0 * 2)) % 4];
  else if (concrete) wall = kConcreteWalls[(quarter + int(h0 * 3)) % 6];
  else wall = kPlasterWalls[(quarter + int(h0 * 3)) % 6];
  // Brightness varies between 0.9 and 1.1, so buildings with the same table entry still differ.
  const float shade = 0.9f + 0.2f * h1;
  wall = {wall.r * shade, wall.g * shade, wall.b * shade, 1};
  // Floor height, the windows' seed, the share of each bay that is wall, how much the glass shows the sky.
  const Vec4 style{glass ? 3.6f : 3.2f + h2 * 0.5f, h1 * 97, glass ? 0.04f : 0.18f + h0 * 0.12f, glass ? 1.0f : 0.2f};
  // The material is left out on purpose of the call, as it has already served to choose the wall
  // colour and would otherwise tint it a second time.
  AddInstance(int(PrimitiveKind::Cube), nullptr, model, wall, eye, true, &style);
  // A parapet round the roof, a little darker than the walls, and a plant room or a water tank on top;
  // not worth drawing from far away.
  if (glm::length(pos - eye) > 260 || sy < 6 || sx < 5 || sz < 5) return;  // crates and kiosks keep a plain top
  // The size test above has already sent off thin boxes, so none of these divisions meets a zero.
  const Vec3 ux = ax / sx, uy = ay / sy, uz = az / sz;
  // The box's origin is its middle, so half the up axis leads to the roof. The parts below are
  // placed from this point along the building's own axes and turn with it.
  const Vec3 top = pos + ay * 0.5f;
  const Color rim{wall.r * 0.75f, wall.g * 0.75f, wall.b * 0.75f, 1};
  auto box = [&](Vec3 centre, float wx, float wy, float wz, const Color& c, int kind = int(PrimitiveKind::Cube)) {
    Mat4 b(1.0f);
    b[0] = Vec4(ux * wx, 0);
    b[1] = Vec4(uy * wy, 0);
    b[2] = Vec4(uz * wz, 0);
    b[3] = Vec4(centre, 1);
    AddInstance(kind, nullptr, b, c, eye);
  };
  const float t = 0.35f, ph = 0.9f;
  // Two sides run the full width and the other two are shortened by both thicknesses, so the
  // corners are not covered twice. On a roof of 20 by 10 the pieces are 20 and 9.3 long.
  box(top + uy * (ph / 2) + uz * (sz / 2 - t / 2), sx, ph, t, rim);
  box(top + uy * (ph / 2) - uz * (sz / 2 - t / 2), sx, ph, t, rim);
  box(top + uy * (ph / 2) + ux * (sx / 2 - t / 2), t, ph, sz - 2 * t, rim);
  box(top + uy * (ph / 2) - ux * (sx / 2 - t / 2), t, ph, sz - 2 * t, rim);
  // The offset is at most a fifth of the roof's size from the middle in each direction, which
  // keeps the equipment clear of the parapet.
  const Vec3 spot = top + ux * (sx * (h2 - 0.5f) * 0.4f) + uz * (sz * (h1 - 0.5f) * 0.4f);
  // Box heights are full heights: 2.8 centred at 1.4 stands on the roof. The cylinder mesh is two
  // units tall, so the tank's 1.2 is half its height and it spans 1.0 to 3.4 above the roof.
  if (h0 < 0.5f) box(spot + uy * 1.4f, std::min(5.0f, sx * 0.3f), 2.8f, std::min(4.0f, sz * 0.3f), {0.62f, 0.62f, 0.6f, 1});
  else
    box(spot + uy * 2.2f, 2.4f, 1.2f, 2.4f, {0.45f, 0.35f, 0.28f, 1}, int(PrimitiveKind::Cylinder));
  if (sy > 30 && h1 > 0.5f) box(top + uy * 3.0f - ux * (sx * 0.25f), 0.15f, 6, 0.15f, {0.3f, 0.3f, 0.32f, 1});
  (void)r;
}

// Takes just the directions of the frame's axes. Centre is in world space and size in world units,
// so the scale of the frame has no effect, but none of its axes may have zero length.
void WorldRenderer::AddBox(int mesh, const Mat4& frame, Vec3 centre, Vec3 size, const Color& c, const Vec3& eye,
                           const Vec4& glow) {
  const Vec3 ux = glm::normalize(Vec3(frame[0])), uy = glm::normalize(Vec3(frame[1])), uz = glm::normalize(Vec3(frame[2]));
  Mat4 b(1.0f);
  b[0] = Vec4(ux * size.x, 0);
  b[1] = Vec4(uy * size.y, 0);
  b[2] = Vec4(uz * size.z, 0);
  b[3] = Vec4(centre, 1);
  // A glow of all zeros stands for no glow and is passed on as null.
  AddInstance(mesh, nullptr, b, c, eye, false, glow == Vec4{0, 0, 0, 0} ? nullptr : &glow);
}

// Adds trees, benches and bins to a block of ground without any scene objects behind them. All
// choices come from hashes of the block's position and the tree's number, so they stay the same
// from frame to frame.
void WorldRenderer::AddStreetDressing(const Mat4& model, const Vec3& eye) {
  const Vec3 pos(model[3]);
  const Vec3 ax(model[0]), az(model[2]);
  const float sx = glm::length(ax), sz = glm::length(az);
  const Vec3 ux = ax / sx, uz = az / sz;
  // The reach is widened by half the longer side, because the distance is measured to the block's
  // middle while its edge may be much nearer.
  const float reach = kDressingReach + std::max(sx, sz) * 0.5f;
  if (glm::length(Vec3(pos.x - eye.x, 0, pos.z - eye.z)) > reach) return;
  // Half the up axis from the middle is the block's upper face, on which the items stand.
  const Vec3 ground = pos + Vec3(model[1]) * 0.5f;
  const int cyl = int(PrimitiveKind::Cylinder), cube = int(PrimitiveKind::Cube), ball = int(PrimitiveKind::Sphere);
  const uint32_t seed = static_cast<uint32_t>(std::lround(pos.x * 3 + pos.z * 7));
  // Along each side, a metre in from the block's edge: trees every 12 m, a bench or a bin between some.
  for (int side = 0; side < 4; ++side) {
    const bool alongX = side < 2;
    const float len = alongX ? sx : sz;
    const Vec3 along = alongX ? ux : uz;
    // Sides 0 and 1 run along x and sides 2 and 3 along z; the odd one of each pair is the
    // opposite edge.
    const Vec3 out = (alongX ? uz * (sz * 0.5f - 1.0f) : ux * (sx * 0.5f - 1.0f)) * (side % 2 ? -1.0f : 1.0f);
    // A side of 50 gets 4 trees at a spacing of 12.5, the first at -18.75 from the middle. A short
    // side still gets one tree, which also keeps the division below from meeting a zero.
    const int trees = std::max(1, int(len / 12));
    const float step = len / trees;
    for (int k = 0; k < trees; ++k) {
      const float at = -len * 0.5f + step * (k + 0.5f);
      const Vec3 p = ground + out + along * at;
      if (glm::length(p - eye) > kDressingReach) continue;
      const float h = Hash(seed + side * 131, k);
      const float size = 0.85f + 0.35f * h;
      const Color leaf{0.20f + 0.12f * h, 0.40f + 0.12f * Hash(k, seed), 0.14f, 1};
      // The trunk's size gives half its height, so centred at 1.6 it stands on the ground and ends
      // at 3.2 before scaling. Both crowns start below that and overlap it.
      AddBox(cyl, model, p + Vec3{0, 1.6f * size, 0}, {0.28f, 1.6f * size, 0.28f}, {0.36f, 0.26f, 0.18f, 1}, eye);
      AddBox(ball, model, p + Vec3{0, 4.0f * size, 0}, Vec3{3.0f, 2.7f, 3.0f} * size, leaf, eye);
      AddBox(ball, model, p + Vec3{0.4f, 5.0f * size, -0.3f}, Vec3{2.0f, 1.8f, 2.0f} * size,
             {leaf.r * 1.15f, leaf.g * 1.15f, leaf.b, 1}, eye);
      // Benches and bins stand halfway to the next tree, and the last tree of a side has none.
      if (k + 1 == trees) continue;
      const Vec3 mid = p + along * (step * 0.5f);
      const float roll = Hash(seed + side * 17, k + 50);
      // Out of all gaps roughly 35 percent get a bench, 20 percent a bin and the rest stay empty.
      if (roll < 0.35f) {
        // A bench facing the street: seat, back and two legs.
        const Vec3 toStreet = glm::normalize(out);
        AddBox(cube, model, mid + Vec3{0, 0.45f, 0}, alongX ? Vec3{1.8f, 0.08f, 0.5f} : Vec3{0.5f, 0.08f, 1.8f},
               {0.50f, 0.34f, 0.20f, 1}, eye);
        AddBox(cube, model, mid - toStreet * 0.25f + Vec3{0, 0.75f, 0}, alongX ? Vec3{1.8f, 0.4f, 0.08f} : Vec3{0.08f, 0.4f, 1.8f},
               {0.50f, 0.34f, 0.20f, 1}, eye);
        for (float e : {-0.75f, 0.75f})
          AddBox(cube, model, mid + along * e + Vec3{0, 0.22f, 0}, alongX ? Vec3{0.08f, 0.44f, 0.45f} : Vec3{0.45f, 0.44f, 0.08f},
                 {0.18f, 0.18f, 0.2f, 1}, eye);
      } else if (roll < 0.55f) {
        // A litter bin.
        AddBox(cyl, model, mid + Vec3{0, 0.45f, 0}, {0.5f, 0.45f, 0.5f}, {0.16f, 0.32f, 0.22f, 1}, eye);
      }
    }
  }
}

void WorldRenderer::AddLampPost(const Mat4& model, const Vec3& eye) {
  // The pole stands 8 m tall about its centre: an arm reaches out from the top with a lamp under its end.
  const Vec3 pos(model[3]), up = glm::normalize(Vec3(model[1]));
  // The cylinder mesh reaches one unit up and one down, so the length of the up axis is half the
  // pole's height.
  const float half = glm::length(Vec3(model[1]));
  const Vec3 top = pos + up * half;
  // The arm's direction comes from a fixed vector and not from the pole's own rotation: an upright
  // pole gives (1, 0, -0.3) before normalising, so upright poles point the same way.
  Vec3 side = glm::normalize(glm::cross(up, Vec3{0.3f, 0, 1}));
  const int cyl = int(PrimitiveKind::Cylinder), cube = int(PrimitiveKind::Cube);
  Mat4 pole = model;
  AddInstance(cyl, nullptr, pole, {0.30f, 0.32f, 0.34f, 1}, eye);
  AddBox(cyl, model, pos - up * (half - 0.4f), {0.55f, 0.4f, 0.55f}, {0.22f, 0.23f, 0.25f, 1}, eye);
  // A frame without scale whose x axis follows the arm; the arm, the housing and the lamp are
  // boxes aligned to it.
  Mat4 frame(1.0f);
  frame[0] = Vec4(side, 0);
  frame[1] = Vec4(up, 0);
  frame[2] = Vec4(glm::cross(side, up), 0);
  // Centred 0.9 out and 1.9 long, the arm runs from just inside the pole to 1.85, and the lamp
  // hangs under that end.
  AddBox(cube, frame, top + side * 0.9f - up * 0.1f, {1.9f, 0.12f, 0.12f}, {0.30f, 0.32f, 0.34f, 1}, eye);
  AddBox(cube, frame, top + side * 1.7f - up * 0.3f, {0.7f, 0.22f, 0.4f}, {0.25f, 0.26f, 0.28f, 1}, eye);
  AddBox(cube, frame, top + side * 1.7f - up * 0.44f, {0.55f, 0.06f, 0.3f}, {1.0f, 0.95f, 0.8f, 1}, eye, {0.6f, 0.55f, 0.4f, 0});
}

namespace {
// What the body parts need of an animation: phase is a running clock in seconds for repeated
// swings, progress the share of the current cycle for one-off moves.
struct MotionNow {
  Motion motion = Motion::Idle;
  float phase = 0, progress = 0;
};
// Without a usable animator or state the figure idles, with the world's time as its clock.
MotionNow ReadMotion(const Animator* anim, float time) {
  MotionNow n;
  n.phase = time;
  if (!anim || !anim->isActiveAndEnabled()) return n;
  AnimatorStateInfo info = anim->GetCurrentAnimatorStateInfo(0);
  if (!info.valid) return n;
  n.motion = MotionFromState(info.name);
  // A state of zero length would freeze the phase, so at least a tenth of a second per cycle is
  // assumed.
  n.phase = info.normalizedTime * std::max(info.length, 0.1f);
  // At a normalised time of 2.3 a walk is 0.3 into its cycle. Dying is not wrapped, as a body that
  // had fallen would otherwise get up and fall again.
  n.progress = n.motion == Motion::Die ? info.normalizedTime : info.normalizedTime - std::floor(info.normalizedTime);
  return n;
}
bool OneOf(const std::string& s, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (s == n) return true;
  return false;
}
}  // namespace

// Returns true when it has drawn the part itself and false to let AddRenderer go on. Each renderer
// of a figure comes through here on its own, so the parts keep together by reading the same
// animator.
bool WorldRenderer::AddFigurePart(Renderer& r, const Material* m, const Mat4& model, const Vec3& eye, float time) {
  SceneObject& o = r.object();
  const std::string& name = o.name();
  SceneObject* parent = o.parent();
  if (!parent) return false;
  // "Torso" occurs in both lists, so the hero test goes first: under a parent called "Model" it is
  // a hero's, elsewhere a person's.
  const bool heroPart = parent->name() == "Model" && OneOf(name, {"Torso", "Head", "Leg_L", "Leg_R", "Arm_L", "Arm_R"});
  const bool personPart = !heroPart && OneOf(name, {"Legs", "Torso"});
  const bool worn = !heroPart && !personPart &&
                    OneOf(name, {"Head", "Helmet", "Beret", "Cap", "Vest", "Hat", "Hair", "Backpack"});
  if (!heroPart && !personPart && !worn) return false;
  Animator* anim = o.GetBehaviourInParent<Animator>();
  if (!anim) return false;
  const MotionNow now = ReadMotion(anim, time);
  const Color base = m ? m->color() : Color{1, 1, 1, 1};
  // A part with its own colour is drawn without the material, since the material's colour and
  // picture would be applied on top of it.
  auto put = [&](int mesh, const Mat4& at, const ShapePart& p) {
    const Color c = p.ownColour ? p.tint : Color{base.r * p.tint.r, base.g * p.tint.g, base.b * p.tint.b, base.a};
    AddInstance(mesh, p.ownColour ? nullptr : m, at, c, eye);
  };
  if (worn) {
    // Hats, hair and heads go down with the body.
    if (now.motion != Motion::Die) return false;
    const Mat4 root = anim->object().localToWorld();
    // The turn is finished after 40 percent of the animation: progress 0.2 gives 45 degrees, and
    // from 0.4 on it stays at 90.
    const float fall = glm::radians(-90.0f * std::min(now.progress * 2.5f, 1.0f));
    // Going into the root's space, turning there and coming back makes the item swing about the
    // figure's origin, not about itself.
    AddInstance(int(r.primitive), m, root * glm::rotate(Mat4(1.0f), fall, Vec3{1, 0, 0}) * glm::inverse(root) * model,
                {1, 1, 1, 1}, eye);
    return true;
  }
  if (personPart) {
    const bool armed = anim->object().tag() == "Enemy";
    const Mat4 frame = parent->localToWorld();
    // The renderer's own box is replaced entirely by the listed parts, placed in the parent's
    // frame, so the box's own position and scale play no role for these two names.
    for (const ShapePart& p : FigureParts(name, armed))
      put(int(p.kind), frame * FigurePartTransform(p, now.motion, now.phase, now.progress, armed), p);
    return true;
  }
  // A hero's limb swings about its top end in the model's frame.
  const Mat4 frame = parent->localToWorld();
  const Vec3 lp = o.localPosition(), ls = o.localScale();
  // Rebuilt from position, rotation and scale, because the swing has to go between the parent's
  // frame and the limb's own transform.
  const Mat4 local = glm::translate(Mat4(1.0f), lp) * glm::mat4_cast(o.localRotation()) * glm::scale(Mat4(1.0f), ls);
  // The pivot sits 0.8 of the limb's y scale above its middle, near the shoulder or hip.
  const Vec3 pivot = lp + Vec3{0, ls.y * 0.8f, 0};
  const bool run = now.motion == Motion::Run || now.motion == Motion::Walk;
  // Steps swing up to 40 degrees each way. The signs below make the legs oppose each other and
  // each arm oppose the leg on its side.
  const float s = run ? std::sin(now.phase * 10.0f) * 40.0f : 0.0f;
  // A blow rises to 100 degrees halfway through the attack and is back at zero by its end. The
  // right arm carries all of it, the left 0.3 of it.
  const float punch = now.motion == Motion::Attack ? -100 * std::sin(std::min(now.progress, 1.0f) * 3.14159265f) : 0.0f;
  float swing = 0;
  if (name == "Leg_L") swing = now.motion == Motion::Fly ? 8 : -s;
  else if (name == "Leg_R") swing = now.motion == Motion::Fly ? 14 : s;
  else if (name == "Arm_L") swing = now.motion == Motion::Fly ? 25 : s * 0.8f + punch * 0.3f;
  else if (name == "Arm_R") swing = now.motion == Motion::Fly ? 25 : -s * 0.8f + punch;
  Mat4 at = local;
  // Read from right to left: the limb is moved so that the pivot lies at the origin, turned, and
  // moved back.
  if (swing != 0)
    at = glm::translate(Mat4(1.0f), pivot) * glm::rotate(Mat4(1.0f), glm::radians(swing), Vec3{1, 0, 0}) *
         glm::translate(Mat4(1.0f), -pivot) * local;
  AddInstance(int(r.primitive), m, frame * at, {1, 1, 1, 1}, eye);
  // The plain part is already drawn at this point. Limbs are finished, while the head and torso
  // may get extra pieces below.
  if (name != "Torso" && name != "Head") return true;
  // What tells the heroes apart from behind and at a distance.
  SceneObject* root = &anim->object();
  while (root->parent()) root = root->parent();
  const bool hulk = root->name().find("Hulk") != std::string::npos;
  const bool iron = root->name().find("Iron") != std::string::npos;
  const int cube = int(PrimitiveKind::Cube), ball = int(PrimitiveKind::Sphere), cyl = int(PrimitiveKind::Cylinder);
  // Places an extra piece in the model's frame, with sizes built from the part's own scale so that
  // a larger figure gets larger trimmings.
  auto piece = [&](int mesh, Vec3 centre, Vec3 size, Color c, Vec4 glow = {0, 0, 0, 0}) {
    const Mat4 pm = frame * glm::translate(Mat4(1.0f), centre) * glm::scale(Mat4(1.0f), size);
    AddInstance(mesh, nullptr, pm, c, eye, false, glow == Vec4{0, 0, 0, 0} ? nullptr : &glow);
  };
  const Vec3 c = lp;
  if (name == "Head") {
    if (hulk) piece(ball, c + Vec3{0, ls.y * 0.22f, -ls.z * 0.08f}, ls * Vec3{1.04f, 0.7f, 1.04f}, {0.08f, 0.07f, 0.07f, 1});
    if (iron) {
      piece(cube, c + Vec3{0, 0, ls.z * 0.42f}, ls * Vec3{0.62f, 0.5f, 0.2f}, {0.95f, 0.75f, 0.2f, 1});
      piece(cube, c + Vec3{0, ls.y * 0.08f, ls.z * 0.5f}, ls * Vec3{0.5f, 0.1f, 0.06f}, {0.7f, 0.95f, 1.0f, 1},
            {0.5f, 0.8f, 1.0f, 0});
    }
    return true;
  }
  // The torso: ls is its box.
  if (hulk) {
    // Huge green shoulders and torn purple shorts.
    for (float side : {-1.0f, 1.0f})
      piece(ball, c + Vec3{side * ls.x * 0.45f, ls.y * 0.38f, 0}, Vec3{ls.x * 0.5f, ls.y * 0.45f, ls.z * 1.1f}, base);
    piece(cube, c + Vec3{0, -ls.y * 0.62f, 0}, Vec3{ls.x * 0.95f, ls.y * 0.4f, ls.z * 1.06f}, {0.38f, 0.16f, 0.5f, 1});
  }
  if (iron) {
    // Gold shoulder plates, the chest light, and the flight pack on the back.
    for (float side : {-1.0f, 1.0f})
      piece(cube, c + Vec3{side * ls.x * 0.42f, ls.y * 0.46f, 0}, Vec3{ls.x * 0.34f, ls.y * 0.16f, ls.z * 1.1f},
            {0.95f, 0.75f, 0.2f, 1});
    piece(cyl, c + Vec3{0, ls.y * 0.18f, ls.z * 0.5f}, Vec3{ls.x * 0.22f, 0.02f, ls.x * 0.22f} , {0.7f, 0.95f, 1.0f, 1},
          {0.6f, 0.9f, 1.0f, 0});
    piece(cube, c + Vec3{0, ls.y * 0.05f, -ls.z * 0.72f}, Vec3{ls.x * 0.7f, ls.y * 0.75f, ls.z * 0.45f}, {0.3f, 0.31f, 0.34f, 1});
    for (float side : {-1.0f, 1.0f})
      piece(cyl, c + Vec3{side * ls.x * 0.22f, -ls.y * 0.3f, -ls.z * 0.8f}, Vec3{ls.x * 0.2f, ls.y * 0.18f, ls.x * 0.2f},
            {0.2f, 0.2f, 0.22f, 1});
  }
  return true;
}

namespace {
// How a named effect looks over its short life; AddEffect computes the current size and opacity
// from these numbers and the effect's age.
struct EffectLook {
  float life;      // seconds it shows for once switched on (0: as long as it is on)
  float grow;      // how much larger it ends than it starts
  float alpha;     // its opacity at the start
  bool additive;
  bool halo;       // a larger faint shell around it
};
// By the effect objects' names in the content.
const EffectLook* LookOf(const std::string& name) {
  // Names must match exactly. An effect that is not listed makes AddEffect return false and is
  // drawn as an ordinary shape.
  static const std::map<std::string, EffectLook, std::less<>> looks = {
      {"MuzzleFlash", {0.09f, 0.6f, 1.0f, true, true}},   {"RocketBlast", {0.55f, 0.8f, 0.85f, true, true}},
      {"Explosion", {0.7f, 0.7f, 0.9f, true, true}},      {"Flash", {0.35f, 0.8f, 0.8f, true, false}},
      {"Fire", {0, 0, 0.75f, true, false}},               {"Smoke", {0, 0, 0.45f, false, false}},
      {"HeroBullet", {0, 0, 1.0f, true, true}},           {"EnemyBullet", {0, 0, 1.0f, true, true}},
      {"HeroBulletBig", {0, 0, 1.0f, true, true}},        {"HeroLaser", {0, 0, 1.0f, true, true}},
      {"HeroLaserBig", {0, 0, 1.0f, true, true}},         {"Core", {0, 0, 0.95f, true, true}},
      {"Bolt", {0, 0, 0.95f, true, true}},                {"SuperLaserStart", {0, 0, 0.9f, true, true}},
      {"Glow", {0, 0, 0.8f, true, true}},                 {"onGiftSuperPower", {0, 0, 0.3f, true, false}},
      {"beamSpawn", {0, 0, 0.55f, true, true}},           {"FlyFX_L", {0, 0, 0.8f, true, false}},
      {"FlyFX_R", {0, 0, 0.8f, true, false}},             {"WingmanShot", {0, 0, 1.0f, true, true}},
      {"WingmanShotBlue", {0, 0, 1.0f, true, true}},
  };
  auto it = looks.find(name);
  return it == looks.end() ? nullptr : &it->second;
}
}  // namespace

// Shots landing on the hero, the flashes and puffs of those hits: within a couple of metres of the hero's
// chest they are a faint sparkle, never a ball of light over the one being played.
float WorldRenderer::HeroClearance(const Vec3& at) const {
  // Full strength from 2.2 away, a quarter close by, and a straight line between: at 1.3 it is
  // (1.3 - 0.4) / 1.8 = 0.5. With no active hero nothing is reduced.
  if (!heroAt_) return 1;
  return std::clamp((glm::length(at - *heroAt_) - 0.4f) / 1.8f, 0.25f, 1.0f);
}

// Draws shapes that stand for light, smoke or coins. True means the renderer is dealt with, which
// includes the cases where nothing is to be seen, since the plain shape must not show up in its
// place.
bool WorldRenderer::AddEffect(Renderer& r, const Material* m, const Mat4& model, const Vec3& eye, float time) {
  const std::string& name = r.object().name();
  const int mesh = int(r.primitive);
  if (name == "BlackHole") {
    // A dark core in a violet glow, with a bright ring turning round it.
    AddInstance(mesh, m, model, {1, 1, 1, 1}, eye);
    const Vec4 glow{0.5f, 0.2f, 0.9f, 0};
    // The key says unlit, transparent and additive, so the glow brightens what is behind it and
    // writes no depth.
    BatchKey halo{mesh, textures_.White(), {1, 1, 0, 0}, true, true, false, false, true};
    auto& shell = BatchFor(halo);
    shell.items.push_back({model * glm::scale(Mat4(1.0f), Vec3{1.5f}), {0.55f, 0.25f, 1.0f, 0.35f}, {0, 0, 0, 0}});
    shell.items.push_back({model * glm::rotate(Mat4(1.0f), time * 3.0f, Vec3{0, 1, 0}) *
                               glm::scale(Mat4(1.0f), Vec3{2.2f, 0.04f, 2.2f}),
                           {0.9f, 0.6f, 1.0f, 0.6f}, {0, 0, 0, 0}});
    (void)glow;
    return true;
  }
  if (name == "Coin" && r.object().parent() && r.object().parent()->name() == "Money") {
    // Coins spin and glint.
    const Vec3 c(model[3]);
    // The shape is turned about its own middle in world space, so a spinning coin does not wander
    // round the origin.
    Mat4 spun = glm::translate(Mat4(1.0f), c) * glm::rotate(Mat4(1.0f), time * 4.0f, Vec3{0, 1, 0}) *
                glm::translate(Mat4(1.0f), -c) * model;
    const Vec4 glint{0.25f + 0.25f * std::max(0.0f, std::sin(time * 8.0f)), 0.2f, 0.0f, 0};
    AddInstance(mesh, m, spun, {1, 1, 1, 1}, eye, false, &glint);
    return true;
  }
  const EffectLook* look = LookOf(name);
  if (!look) return false;
  // The scene has no start time for an effect, so it is taken from the first frame in which this
  // renderer is drawn. The frame number kept beside it shows whether it was there the last time
  // round.
  auto [it, fresh] = effectsSeen_.try_emplace(&r, Seen{time, frame_});
  // Last drawn in frame 10 and again in frame 11 the effect carries on; drawn next in frame 13 it
  // starts anew, because 10 is less than 12.
  if (!fresh && it->second.frame < frame_ - 1) it->second.since = time;  // switched on again
  it->second.frame = frame_;
  const float age = time - it->second.since;
  // The share of its life that has passed. Effects with a life of 0 stay at k = 0, so they neither
  // grow nor fade with age.
  float k = look->life > 0 ? age / look->life : 0;
  if (k >= 1) return true;  // its moment is over though the game keeps it on
  Color c = m ? m->color() : Color{1, 0.7f, 0.3f, 1};
  // The fade starts slowly and ends fast: at half its life an effect still has three quarters of
  // its opacity. A growth of 0.8 makes it 1.4 times as large by then.
  float alpha = look->alpha * (1 - k * k);
  float scale = 1 + look->grow * k;
  if (look->life == 0 && (name == "Fire" || name == "FlyFX_L" || name == "FlyFX_R")) {
    // Flames flicker.
    const float f = Hash(uint32_t(time * 30), uint32_t(std::uintptr_t(&r) >> 4));
    alpha *= 0.75f + 0.25f * f;
    scale *= 0.9f + 0.2f * f;
  }
  if (name == "Smoke") {
    c = {0.32f, 0.32f, 0.34f, 1};
    scale *= 1 + 0.08f * std::sin(time * 2.0f);
  }
  // Nothing glowing may stand between the eye and the hero for long: close to the eye it thins out.
  const float d = glm::length(Vec3(model[3]) - eye);
  // Invisible within 1.5 of the eye and at full strength from 5.5 on.
  alpha *= std::clamp((d - 1.5f) / 4.0f, 0.0f, 1.0f);
  // Nor over the hero: shots and blasts arriving there shrink and thin (the hero's own beams do not).
  const bool hitsHero = name == "EnemyBullet" || name == "MuzzleFlash" || name == "Explosion" || name == "RocketBlast" ||
                        name == "Flash";
  if (hitsHero) {
    const float clear = HeroClearance(Vec3(model[3]));
    alpha *= clear;
    // Shrinks less than it thins: at the lowest clearance of 0.25 the opacity is quartered and the
    // size is still 0.625.
    scale *= 0.5f + 0.5f * clear;
  }
  if (alpha <= 0.01f) return true;
  const Vec3 centre(model[3]);
  // The growth is applied about the shape's middle in world space, so the effect swells where it
  // is.
  const Mat4 grown = glm::translate(Mat4(1.0f), centre) * glm::scale(Mat4(1.0f), Vec3{scale}) *
                     glm::translate(Mat4(1.0f), -centre) * model;
  BatchKey key{mesh, textures_.White(), {1, 1, 0, 0}, true, true, glm::determinant(glm::mat3(model)) < 0, false,
               look->additive};
  // Hot light runs to white at its core.
  const Vec4 hot = look->additive ? Vec4{std::min(1.0f, c.r * 1.3f + 0.15f), std::min(1.0f, c.g * 1.3f + 0.15f),
                                         std::min(1.0f, c.b * 1.3f + 0.1f), alpha}
                                  : Vec4{c.r, c.g, c.b, alpha};
  BatchFor(key).items.push_back({grown, hot, {0, 0, 0, 0}});
  // The halo uses the same key, so core and halo go out in one draw call: 1.9 times the size at 30
  // percent of the opacity.
  if (look->halo) {
    const Mat4 shell = glm::translate(Mat4(1.0f), centre) * glm::scale(Mat4(1.0f), Vec3{scale * 1.9f}) *
                       glm::translate(Mat4(1.0f), -centre) * model;
    BatchFor(key).items.push_back({shell, {c.r, c.g * 0.8f, c.b * 0.6f, alpha * 0.3f}, {0, 0, 0, 0}});
  }
  return true;
}

// Dresses the parts of vehicles, told apart by the parent's name for ordinary cars and by the
// topmost object's name for the others. Returning false leaves a part to the plain drawing in
// AddRenderer.
bool WorldRenderer::AddVehiclePart(Renderer& r, const Material* m, const Mat4& model, const Vec3& eye, float time) {
  SceneObject& o = r.object();
  SceneObject* parent = o.parent();
  if (!parent) return false;
  const std::string& name = o.name();
  const std::string& up = parent->name();
  const int cube = int(PrimitiveKind::Cube), cyl = int(PrimitiveKind::Cylinder), ball = int(PrimitiveKind::Sphere);
  const Mat4 frame = parent->localToWorld();
  const Color paint = m ? m->color() : Color{1, 1, 1, 1};
  // Position and size are in the parent's frame, so the pieces follow the vehicle. The extra
  // rotation is there mainly to lay cylinders on their side.
  auto piece = [&](int mesh, Vec3 at, Vec3 size, Color c, Vec4 glow = {0, 0, 0, 0}, Vec3 euler = {0, 0, 0}) {
    const Mat4 pm = frame * glm::translate(Mat4(1.0f), at) * glm::mat4_cast(QuatFromEuler(euler)) * glm::scale(Mat4(1.0f), size);
    AddInstance(mesh, nullptr, pm, c, eye, false, glow == Vec4{0, 0, 0, 0} ? nullptr : &glow);
  };
  const Color headlight{1, 0.97f, 0.85f, 1}, taillight{0.9f, 0.1f, 0.08f, 1}, dark{0.1f, 0.1f, 0.11f, 1},
      glass{0.16f, 0.22f, 0.3f, 1}, chrome{0.7f, 0.72f, 0.75f, 1};
  const Vec3 p = o.localPosition(), s = o.localScale();
  if (up == "CarBody") {
    // The state of the car is read from the scene: it counts as wrecked while its explosion object
    // is switched on. A car without that object is never a wreck here.
    SceneObject* blast = parent->Find("Expore/Explosion");
    const bool wrecked = blast && blast->activeSelf();
    // A wreck sits burnt black and askew, its glass gone dark and its roof pressed in.
    const Mat4 tilt = wrecked ? glm::rotate(Mat4(1.0f), glm::radians(4.0f), Vec3{0, 0, 1}) : Mat4(1.0f);
    const Color burnt{0.13f, 0.12f, 0.11f, 1};
    if (name == "Body") {
      const Color body = wrecked ? burnt : paint;
      // Rebuilt from the local position and scale so that the wreck's tilt can go in between; a
      // rotation of the part itself is not taken over.
      AddInstance(cube, nullptr, frame * tilt * glm::translate(Mat4(1.0f), p) * glm::scale(Mat4(1.0f), s), body, eye);
      // The front and rear faces of the body along z. Bumpers and lamps stick out slightly from
      // them, as surfaces in the same plane would flicker.
      const float fz = p.z + s.z / 2, rz = p.z - s.z / 2;
      piece(cube, {0, p.y - s.y * 0.25f, fz + 0.05f}, {s.x * 0.98f, s.y * 0.3f, 0.12f}, wrecked ? burnt : dark);
      piece(cube, {0, p.y - s.y * 0.25f, rz - 0.05f}, {s.x * 0.98f, s.y * 0.3f, 0.12f}, wrecked ? burnt : dark);
      piece(cube, {0, p.y + s.y * 0.1f, fz + 0.02f}, {s.x * 0.3f, s.y * 0.18f, 0.06f}, wrecked ? burnt : chrome);
      if (!wrecked)
        for (float side : {-1.0f, 1.0f}) {
          piece(cube, {side * s.x * 0.36f, p.y + s.y * 0.12f, fz + 0.02f}, {s.x * 0.2f, s.y * 0.2f, 0.06f}, headlight,
                {0.7f, 0.68f, 0.55f, 0});
          piece(cube, {side * s.x * 0.38f, p.y + s.y * 0.15f, rz - 0.02f}, {s.x * 0.18f, s.y * 0.16f, 0.06f}, taillight,
                {0.5f, 0.05f, 0.03f, 0});
        }
      return true;
    }
    if (name == "Cabin") {
      // Glass all round under a roof in the car's own paint.
      SceneObject* bodyObject = parent->Find("Body");
      // The roof takes its colour from the sibling "Body", and each link of that chain may be
      // missing; the cabin's own paint is used then.
      Renderer* bodyRenderer = bodyObject ? bodyObject->GetBehaviour<Renderer>() : nullptr;
      const Material* bm = bodyRenderer && !bodyRenderer->materials.empty() ? bodyRenderer->materials[0].get() : nullptr;
      const Color roof = wrecked ? burnt : bm ? bm->color() : paint;
      const float sink = wrecked ? 0.12f : 0;
      AddInstance(cube, nullptr, frame * tilt * glm::translate(Mat4(1.0f), p - Vec3{0, sink * 0.5f, 0}) *
                                     glm::scale(Mat4(1.0f), s * Vec3{0.96f, 0.9f, 0.98f}), wrecked ? Color{0.05f, 0.05f, 0.05f, 1} : glass, eye);
      // In a wreck the roof comes down by 0.12 and the cabin's middle by half of that, so the roof
      // looks pressed into the glass.
      piece(cube, {p.x, p.y + s.y * 0.45f - sink, p.z}, {s.x, s.y * 0.16f, s.z * 0.92f}, roof);
      for (float side : {-1.0f, 1.0f})  // the pillar between the doors
        piece(cube, {side * s.x * 0.485f, p.y - sink * 0.5f, p.z}, {0.05f, s.y * 0.9f, 0.14f}, roof);
      return true;
    }
    if (name == "Wheel") {
      AddInstance(cyl, m, model, {1, 1, 1, 1}, eye);
      // The hub cap is narrower than the wheel but a tenth thicker, so it shows on both sides
      // without sharing a surface with it.
      AddInstance(cyl, nullptr, model * glm::scale(Mat4(1.0f), Vec3{0.55f, 1.1f, 0.55f}), chrome, eye);
      return true;
    }
    return false;
  }
  // From here on the parent's name is not enough, so the topmost object decides which vehicle this
  // is.
  SceneObject* root = parent;
  while (root->parent()) root = root->parent();
  const std::string& kind = root->name();
  const auto isKind = [&](const char* k) { return kind.find(k) != std::string::npos; };
  if (isKind("ArmoredCar")) {
    if (name.starts_with("Wheel_")) {
      // A wheel on its side: as wide as its x scale, as tall as its y.
      piece(cyl, p, {s.y, s.x * 0.5f, s.z}, paint, {0, 0, 0, 0}, {0, 0, 90});
      // The hub is shifted outwards, the direction taken from the side on which the wheel sits.
      piece(cyl, p + Vec3{p.x > 0 ? 0.02f : -0.02f, 0, 0}, {s.y * 0.5f, s.x * 0.52f, s.z * 0.5f}, {0.35f, 0.37f, 0.3f, 1},
            {0, 0, 0, 0}, {0, 0, 90});
      return true;
    }
    if (name == "Hull") {
      AddInstance(cube, m, model, {1, 1, 1, 1}, eye);
      const float fz = p.z + s.z / 2;
      for (float side : {-1.0f, 1.0f})
        piece(cube, {side * s.x * 0.35f, p.y + s.y * 0.2f, fz + 0.03f}, {0.35f, 0.2f, 0.08f}, headlight, {0.7f, 0.68f, 0.55f, 0});
      piece(cube, {0, p.y - s.y * 0.3f, fz + 0.06f}, {s.x * 1.02f, 0.18f, 0.14f}, dark);
      return true;
    }
    if (name == "Cabin") {
      AddInstance(cube, m, model, {1, 1, 1, 1}, eye);
      piece(cube, {0, p.y + s.y * 0.1f, p.z + s.z / 2 + 0.02f}, {s.x * 0.8f, s.y * 0.28f, 0.05f}, glass);
      for (float side : {-1.0f, 1.0f})
        piece(cube, {side * (s.x / 2 + 0.02f), p.y + s.y * 0.1f, p.z}, {0.05f, s.y * 0.25f, s.z * 0.6f}, glass);
      return true;
    }
    return false;
  }
  if (isKind("Tank")) {
    if (name == "TrackLeft" || name == "TrackRight") {
      AddInstance(cube, m, model, {1, 1, 1, 1}, eye);
      // Road wheels along the outer side, and the track's teeth along its top.
      const float out = (name == "TrackLeft" ? -1.0f : 1.0f) * (s.x / 2 + 0.03f);
      for (int k = 0; k < 6; ++k) {
        // Six wheels spread evenly from -0.4 to 0.4 of the track's length: k = 0 gives the first,
        // k = 5 the last.
        const float z = -s.z * 0.4f + s.z * 0.8f * k / 5;
        piece(cyl, {p.x + out, p.y - s.y * 0.1f, z}, {s.y * 0.62f, 0.08f, s.y * 0.62f}, {0.24f, 0.26f, 0.2f, 1},
              {0, 0, 0, 0}, {0, 0, 90});
      }
      // Thirteen teeth with twelve gaps, from -0.46 to 0.46 of the length. They do not move with
      // the tank.
      for (int k = 0; k < 13; ++k)
        piece(cube, {p.x, p.y + s.y / 2 + 0.02f, -s.z * 0.46f + s.z * 0.92f * k / 12}, {s.x * 1.02f, 0.06f, 0.18f}, dark);
      return true;
    }
    if (name == "Hull") {
      AddInstance(cube, m, model, {1, 1, 1, 1}, eye);
      const float fz = p.z + s.z / 2;
      for (float side : {-1.0f, 1.0f})
        piece(cube, {side * s.x * 0.38f, p.y + s.y * 0.3f, fz + 0.03f}, {0.3f, 0.18f, 0.08f}, headlight, {0.6f, 0.58f, 0.45f, 0});
      piece(cube, {0, p.y + s.y / 2 + 0.05f, -s.z * 0.38f}, {s.x * 0.7f, 0.12f, s.z * 0.15f}, {0.2f, 0.22f, 0.18f, 1});
      return true;
    }
    if (name == "Dome") {
      AddInstance(cube, m, model, {1, 1, 1, 1}, eye);
      piece(cyl, {s.x * 0.22f, s.y * 0.5f + 0.12f, -s.z * 0.15f}, {0.7f, 0.12f, 0.7f}, {paint.r * 0.8f, paint.g * 0.8f, paint.b * 0.8f, 1});
      return true;
    }
    return false;
  }
  if (isKind("Helicopter")) {
    if (name == "Rotor") {
      // The blades turn fast about the mast; a hub caps them. The tail rotor spins beside the tail's end.
      const Mat4 spin = glm::translate(Mat4(1.0f), p) * glm::rotate(Mat4(1.0f), time * 22.0f, Vec3{0, 1, 0});
      // The one blade shape is drawn twice at right angles, which makes a cross of it.
      for (float a : {0.0f, 90.0f})
        AddInstance(cube, m, frame * spin * glm::rotate(Mat4(1.0f), glm::radians(a), Vec3{0, 1, 0}) * glm::scale(Mat4(1.0f), s),
                    {1, 1, 1, 1}, eye);
      piece(cyl, p - Vec3{0, 0.15f, 0}, {0.5f, 0.2f, 0.5f}, dark);
      // The tail rotor has no object of its own. It is placed at a fixed spot in the parent's
      // frame and turns about the x axis, unlike the main one, which turns about y.
      const Mat4 tail = glm::translate(Mat4(1.0f), Vec3{0.35f, 1.9f, -6.6f}) * glm::rotate(Mat4(1.0f), time * 30.0f, Vec3{1, 0, 0});
      AddInstance(cube, m, frame * tail * glm::scale(Mat4(1.0f), Vec3{0.06f, 1.8f, 0.2f}), {1, 1, 1, 1}, eye);
      return true;
    }
    if (name == "Cabin") {
      AddInstance(ball, m, model, {1, 1, 1, 1}, eye);
      piece(ball, p + Vec3{0, s.y * 0.12f, s.z * 0.2f}, s * Vec3{0.82f, 0.62f, 0.68f}, glass);
      return true;
    }
    return false;
  }
  return false;
}

// Decides who draws a renderer. The order matters, as the first handler that returns true ends the
// search: buildings by tag, then figures, effects and vehicles by name, then the special ground
// shapes, and last the plain primitive. Only the first material is looked at.
void WorldRenderer::AddRenderer(Renderer& r, const Mat4& model, const Vec3& eye, float time) {
  const Material* m = r.materials.empty() ? nullptr : r.materials[0].get();
  if (r.primitive == PrimitiveKind::Cube && r.object().tag().starts_with("Building")) {
    AddBuilding(r, m, model, eye);
    return;
  }
  if (r.primitive != PrimitiveKind::Mesh) {
    const std::string& name = r.object().name();
    if (AddFigurePart(r, m, model, eye, time)) return;
    if (AddEffect(r, m, model, eye, time)) return;
    if (AddVehiclePart(r, m, model, eye, time)) return;
    if (name == "TelegraphPole" && r.primitive == PrimitiveKind::Cylinder) {
      AddLampPost(model, eye);
      return;
    }
    if (r.primitive == PrimitiveKind::Cube && (name == "Sidewalk" || name == "Crossing")) {
      // Sidewalks and crossings share their top with the ground under them: lifted a centimetre or two they
      // win the depth test everywhere instead of flickering with it in stripes.
      Mat4 lifted = model;
      // Crossings are lifted higher than sidewalks, so that the two do not share a plane either.
      lifted[3].y += name == "Crossing" ? 0.02f : 0.008f;
      AddInstance(static_cast<int>(r.primitive), m, lifted, {1, 1, 1, 1}, eye);
      return;
    }
    AddInstance(static_cast<int>(r.primitive), m, model, {1, 1, 1, 1}, eye);
    // The block itself is drawn as usual and the dressing comes on top of it.
    if (name == "BlockGround") AddStreetDressing(model, eye);
    return;
  }
  auto parts = CompoundShape(r.mesh);
  // A mesh with no known compound shape is shown as a cube, so the object stays visible.
  if (parts.empty()) {
    AddInstance(static_cast<int>(PrimitiveKind::Cube), m, model, {1, 1, 1, 1}, eye);
    return;
  }
  Motion motion = Motion::Idle;
  float phase = time, progress = 0;
  if (auto* anim = r.object().GetBehaviourInParent<Animator>(); anim && anim->isActiveAndEnabled()) {
    AnimatorStateInfo info = anim->GetCurrentAnimatorStateInfo(0);
    if (info.valid) {
      motion = MotionFromState(info.name);
      phase = info.normalizedTime * std::max(info.length, 0.1f);
      progress = motion == Motion::Die ? info.normalizedTime : info.normalizedTime - std::floor(info.normalizedTime);
    }
  }
  for (const ShapePart& p : parts)
    AddInstance(static_cast<int>(p.kind), p.ownColour ? nullptr : m, model * PartTransform(p, motion, phase, progress),
                p.tint, eye);
}

// Fills the batches and line buffers for one camera. Whatever the previous camera left is cleared
// first, and the shadow pass uses the same batches, so nothing may be collected for another camera
// in between.
void WorldRenderer::Collect(World& world, Camera& cam, int width, int height, DrawStats& stats) {
  // Just the items go; the keys and their memory stay for the next use.
  for (auto& b : batches_) b.items.clear();
  ribbon_.clear();
  glowRibbon_.clear();
  viewEye_ = cam.object().position();
  heroAt_.reset();
  // The point one unit above the player's position, about the chest, which HeroClearance measures
  // from. It stays unset when there is no active player.
  if (SceneObject* hero = world.FindWithTag("Player"); hero && hero->activeInHierarchy())
    heroAt_ = hero->position() + Vec3{0, 1, 0};
  Frustum fr = cam.frustum();
  const Vec3 eye = cam.object().position();
  const Vec3 camRight = cam.object().right(), camUp = cam.object().up();
  const float time = world.time().time;
  // Turns an angle into screen pixels: with a height of 720 and a field of view of 60 degrees it
  // is 360 / tan(30) = 623. The clamp keeps the tangent away from zero and from infinity.
  const float pixelsPerRadian = float(height) * 0.5f / std::tan(glm::radians(std::clamp(cam.fieldOfView, 1.0f, 179.0f)) * 0.5f);
  // Only what the render system's grid places near the view is looked at: most of the city is not.
  auto& renderSystem = world.Service<RenderSystem>();
  renderSystem.Candidates(fr, kCompoundReach, candidates_);
  // Both counts are unsigned, so the smaller one is subtracted; a candidate list longer than the
  // count would otherwise wrap round to a huge number.
  stats.culled += static_cast<int>(renderSystem.rendererCount() - std::min(renderSystem.rendererCount(), candidates_.size()));
  for (Renderer* r : candidates_) {
    if (!r->isActiveAndEnabled()) continue;
    // The layer is masked to 0 to 31 because shifting an int by more than its width is undefined.
    if (!(cam.cullingMask & (1 << (r->object().layer() & 31)))) continue;
    Bounds b = r->worldBounds();
    // Compound shapes reach beyond the unit box their renderer reports.
    if (r->primitive == PrimitiveKind::Mesh && r->boundsSize == Vec3{0, 0, 0}) b.size = glm::max(b.size * 6.0f, Vec3{6});
    if (!fr.Intersects(b)) {
      ++stats.culled;
      continue;
    }
    // Shapes that would cover less than a pixel or two are left out: at a city's size there are
    // thousands of them, and every vertex costs a software rasteriser dearly.
    {
      const float radius = glm::length(b.extents());
      const float dist = glm::length(b.center - eye) - radius;
      // A sphere of radius 1 at a distance of 500 covers 623 / 500 = 1.25 pixels. The comparison
      // is multiplied out to avoid the division, and a distance of zero or less means the eye is
      // inside the sphere, so the shape is kept.
      if (dist > 0 && radius * pixelsPerRadian < kMinPixels * dist) {
        ++stats.culled;
        continue;
      }
    }
    if (auto* line = dynamic_cast<LineRenderer*>(r)) {
      int n = line->positionCount();
      const std::string& lineName = line->object().name();
      // The name of the object decides whether its line glows additively or is blended like paint.
      std::vector<float>& lineOut =
          Has(lineName, "Laser") || Has(lineName, "Beam") || Has(lineName, "Lighting") || Has(lineName, "Lightning")
              ? glowRibbon_ : ribbon_;
      // Fewer than two points draw nothing, and that also keeps n - 1 below from being zero.
      for (int i = 0; i + 1 < n; ++i) {
        Vec3 a = line->WorldPosition(i), c = line->WorldPosition(i + 1);
        // Colour and width go by the number of the point, not by the length covered, so unevenly
        // spaced points stretch the gradient.
        float ta = float(i) / (n - 1), tc = float(i + 1) / (n - 1);
        auto lerpC = [&](float t) {
          const Color &s = line->startColor, &e = line->endColor;
          Color mc = line->materials.empty() || !line->materials[0] ? Color{} : line->materials[0]->color();
          return Vec4{(s.r + (e.r - s.r) * t) * mc.r, (s.g + (e.g - s.g) * t) * mc.g, (s.b + (e.b - s.b) * t) * mc.b,
                      (s.a + (e.a - s.a) * t) * mc.a};
        };
        float wa = line->startWidth + (line->endWidth - line->startWidth) * ta;
        float wc = line->startWidth + (line->endWidth - line->startWidth) * tc;
        Vec3 dir = c - a;
        // At right angles both to the segment and to the line of sight, so the flat strip turns
        // its face to the eye.
        Vec3 side = glm::cross(dir, eye - (a + c) * 0.5f);
        // A segment seen end on has no such direction, and normalising zero would give invalid
        // numbers.
        if (glm::length(side) < 1e-6f) side = camRight;
        side = glm::normalize(side);
        Vec3 q[4] = {a - side * wa * 0.5f, a + side * wa * 0.5f, c + side * wc * 0.5f, c - side * wc * 0.5f};
        Vec4 col[4] = {lerpC(ta), lerpC(ta), lerpC(tc), lerpC(tc)};
        // Across the line its edges fade, so a beam glows instead of standing like a plank.
        const float across[4] = {0, 1, 1, 0};
        for (int k : {0, 1, 2, 0, 2, 3}) {
          // u stays at the centre value and v runs from 0 to 1 across the strip, so the flat
          // shader's round fade becomes a fade towards both long edges.
          lineOut.insert(lineOut.end(), {q[k].x, q[k].y, q[k].z, col[k].x, col[k].y, col[k].z, col[k].w, 0.5f, across[k]});
        }
      }
      continue;
    }
    AddRenderer(*r, r->object().localToWorld(), eye, time);
  }
  // The country's pieces go through AddInstance as well and are then batched, sorted and shadowed
  // like other shapes.
  if (country_.Prepare(world)) {
    countryPieces_.clear();
    country_.Visible(fr, eye, cam.farClipPlane, countryPieces_);
    for (const Country::Piece& p : countryPieces_) AddInstance(p.mesh, nullptr, p.model, p.color, eye);
  }
  (void)width;
  (void)camUp;
}

// Used for both passes with the same batches. The shadow pass writes just depth, keeps the batches
// unsorted and filters the instances; the picture pass sorts, blends and chooses a shader per
// batch. It starts with culling and blending off and leaves them off.
void WorldRenderer::DrawBatches(bool shadowPass, const Mat4& viewProj, const Vec3& eye, const Mat4& lightViewProj,
                                DrawStats& stats) {
  // The lit variants share their uniforms' values; each is set up once per pass.
  if (shadowPass) {
    depth_.Use();
    depth_.Set("uViewProj", viewProj);
  } else {
    for (Shader& s : lit_) {
      s.Use();
      s.Set("uFogMax", kFogMax);
      s.Set("uViewProj", viewProj);
      s.Set("uLightViewProj", lightViewProj);
      s.Set("uLightDir", lightDir_);
      s.Set("uEye", eye);
      s.Set("uViewDir", viewDir_);
      s.Set("uFogColor", Vec3{fogColor_.r, fogColor_.g, fogColor_.b});
      s.Set("uFog", Vec2{fogStart_, fogEnd_});
      s.Set("uTex", 0);
      s.Set("uShadow", 1);
    }
    // The shadow map stays on unit 1 for the whole pass, and unit 0 is made active again for the
    // texture of each batch.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glActiveTexture(GL_TEXTURE0);
  }
  const Shader* current = nullptr;
  // Binding a vertex array does not change this binding, so one bind serves all the instance
  // uploads in the loop.
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // Opaque first; then the transparent batches farthest first, each sorted back to front.
  std::vector<Batch*> order;
  for (auto& b : batches_)
    // Flat planes and quads cast no shadow worth drawing (the ground would fill the whole map), nor do
    // see-through shapes.
    if (!b.items.empty() && (!shadowPass || (!b.key.transparent && b.key.mesh != int(PrimitiveKind::Plane) &&
                                              b.key.mesh != int(PrimitiveKind::Quad))))
      order.push_back(&b);
  // Measured to the middle of the shape, which is coarse for large ones but sufficient for an
  // order.
  auto dist = [&](const Instance& i) { return glm::length(Vec3(i.model[3]) - eye); };
  // Opaque shapes nearest first so hidden surfaces fail the depth test before they are shaded.
  if (!shadowPass)
    for (Batch* b : order)
      std::sort(b->items.begin(), b->items.end(), [&](const Instance& x, const Instance& y) {
        return b->key.transparent ? dist(x) > dist(y) : dist(x) < dist(y);
      });
  // Opaque batches by their nearest shape (so the ground, far from its own centre, comes after the
  // buildings standing on it); transparent ones farthest first.
  std::stable_sort(order.begin(), order.end(), [&](Batch* x, Batch* y) {
    // Opaque before transparent is a rule the loop below depends on, since it switches blending on
    // once and never back. The front item represents its batch, so the items must have been sorted
    // already.
    if (x->key.transparent != y->key.transparent) return !x->key.transparent;
    if (x->key.transparent) return dist(x->items.front()) > dist(y->items.front());
    return !shadowPass && dist(x->items.front()) < dist(y->items.front());
  });
  bool blending = false, adding = false;
  // Closed shapes show only their outer side: their back faces are never seen, and each would cost the
  // rasteriser as much as the front.
  // The shapes turn counter-clockwise faces outwards; a view that mirrors (the game's cameras flip z for
  // GL) sees them clockwise, and so does a mirrored shape.
  const bool viewMirrored = glm::determinant(glm::mat3(viewProj)) > 0;
  // Both remember the current GL state, so that it is changed between batches only when needed.
  // They assume culling off and counter-clockwise front faces at the start.
  bool culling = false, clockwise = false;
  for (Batch* b : order) {
    const bool closed = b->key.mesh != int(PrimitiveKind::Plane) && b->key.mesh != int(PrimitiveKind::Quad);
    if (closed != culling) {
      if (closed) glEnable(GL_CULL_FACE);
      else glDisable(GL_CULL_FACE);
      culling = closed;
    }
    // Two mirrorings cancel out: a mirrored shape in a mirrored view winds as usual, and just one
    // of them calls for clockwise front faces.
    if (closed && (b->key.mirrored != viewMirrored) != clockwise) {
      clockwise = !clockwise;
      glFrontFace(clockwise ? GL_CW : GL_CCW);
    }
    if (!shadowPass) {
      if (b->key.transparent && !blending) {
        glEnable(GL_BLEND);
        // See-through shapes still test against the depth of the opaque ones but write none, so
        // that they do not cut holes into each other.
        glDepthMask(GL_FALSE);
        blending = true;
      }
      if (b->key.transparent && b->key.additive != adding) {
        adding = b->key.additive;
      }
      if (b->key.transparent) glBlendFunc(GL_SRC_ALPHA, adding ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
      // The same numbering as in Init: a textured batch with shadows on is 2 + 1 = 3, an
      // untextured one without shadows 0.
      Shader& s = lit_[(b->key.facade ? 4 : b->key.texture != textures_.White() ? 2 : 0) + (shadows_ ? 1 : 0)];
      if (&s != current) s.Use(), current = &s;
      glBindTexture(GL_TEXTURE_2D, b->key.texture);
      s.Set("uUvST", b->key.uv);
      s.Set("uUnlit", b->key.unlit ? 1 : 0);
    }
    const std::vector<Instance>* items = &b->items;
    if (shadowPass) {
      // Only what stands inside the shadow map's box can cast into it. Slabs (roads, pavements, the
      // ground: wide and low) cast nothing worth seeing, yet each would fill the whole map.
      casters_.clear();
      for (const Instance& i : b->items) {
        // The shape's extent along the world's y axis, and below the sum of those along x and z,
        // with rotation taken into account. A slab standing on its edge is therefore not mistaken
        // for a road.
        const float height = std::abs(i.model[0].y) + std::abs(i.model[1].y) + std::abs(i.model[2].y);
        const float width = std::abs(i.model[0].x) + std::abs(i.model[1].x) + std::abs(i.model[2].x) +
                            std::abs(i.model[0].z) + std::abs(i.model[1].z) + std::abs(i.model[2].z);
        if (height < kSlabHeight && width > kSlabWidth) continue;
        // The light's projection is orthographic, so w is 1 and the map covers -1 to 1 in x and y.
        // The margin widens that by the shape's reach: with a reach of 6 and an extent of 60,
        // middles up to 1.1 are kept.
        Vec4 c = viewProj * i.model[3];
        float reach = glm::length(Vec3(i.model[0])) + glm::length(Vec3(i.model[1])) + glm::length(Vec3(i.model[2]));
        float margin = 1 + reach / kShadowExtent;
        if (std::abs(c.x) <= margin && std::abs(c.y) <= margin) casters_.push_back(i);
      }
      if (casters_.empty()) continue;
      items = &casters_;
    }
    // The buffer is filled afresh for each batch; the vertex arrays refer to it by name and so see
    // the new contents.
    glBufferData(GL_ARRAY_BUFFER, items->size() * sizeof(Instance), items->data(), GL_STREAM_DRAW);
    // A mesh number that is too large falls back to the last mesh instead of reading past the end.
    const GpuMesh& m = meshes_[std::min<size_t>(b->key.mesh, meshes_.size() - 1)];
    glBindVertexArray(m.vao);
    glDrawElementsInstanced(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(items->size()));
    ++stats.drawCalls;
    if (!shadowPass) stats.instances += static_cast<int>(b->items.size());
  }
  // Depth writing has to be restored because clearing the depth buffer obeys the same mask, and
  // the next camera's clear would otherwise do nothing.
  if (blending) {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glBindVertexArray(0);
}

// One triangle with corners (-1, -1), (3, -1) and (-1, 3) covers the whole screen. It lies just
// before the far plane, so drawn after the shapes it fills the pixels they left open. The horizon
// has the fog's colour, which lets distant shapes melt into it.
void WorldRenderer::DrawSky(const Mat4& viewProj, const Vec3& eye, const Color& top) {
  sky_.Use();
  sky_.Set("uInvViewProj", glm::inverse(viewProj));
  sky_.Set("uEye", eye);
  sky_.Set("uTop", Vec3{top.r, top.g, top.b});
  sky_.Set("uHorizon", Vec3{fogColor_.r, fogColor_.g, fogColor_.b});
  sky_.Set("uSunDir", -lightDir_);
  glDepthMask(GL_FALSE);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

void WorldRenderer::DrawParticles(World& world, const Mat4& viewProj, const Vec3& camRight, const Vec3& camUp,
                                  DrawStats& stats) {
  // Particles are drawn from each playing system's clock: a steady stream of puffs rising and spreading
  // from the object, fading as they age, so the same time always shows the same picture.
  for (ParticleSystem* ps : world.Service<RenderSystem>().ParticleSystems()) {
    if (!ps->isActiveAndEnabled() || !ps->isPlaying()) continue;
    SceneObject* o = &ps->object();
    // The systems carry no colour of their own: their names say what they are.
    const std::string& name = o->name();
    const bool smoke = Has(name, "Smoke") || Has(name, "Crack");
    Color tint = smoke ? Color{0.35f, 0.34f, 0.33f, 0.55f}
                 : Has(name, "Lightning") ? Color{0.7f, 0.8f, 1.0f, 1}
                 : Has(name, "Energy") ? Color{0.4f, 0.85f, 1.0f, 1}
                 : Color{1.0f, 0.62f, 0.22f, 1};
    // A material's colour wins over the one guessed from the name, but whether it counts as smoke
    // still goes by the name.
    if (auto* r = o->GetBehaviour<Renderer>(); r && !r->materials.empty() && r->materials[0]) tint = r->materials[0]->color();
    // Smoke is blended so that it can darken what is behind it; the rest adds light. Both go into
    // the buffers that already hold this camera's lines.
    std::vector<float>& out = smoke ? ribbon_ : glowRibbon_;
    // The sparks of a hit (a shot's impact, a shell bursting on the hero) are small and quick: a spray
    // that says where the hit landed without covering what was hit.
    const bool hit = Has(name, "Impact") || Has(name, "Explosion");
    const float life = std::max(ps->startLifetime, 0.05f);
    const float rate = 24;
    // Enough for all particles that can be alive at once: a life of 2 gives 24 * 2 + 1 = 49.
    // Beyond 160 the oldest are left out.
    const int count = std::min(160, static_cast<int>(rate * life) + 1);
    const float t = ps->time();
    const Vec3 origin = o->position();
    const float scale = std::max(0.2f, o->lossyScale().x);
    const uint32_t seed = o->slotIndex();
    for (int i = 0; i < count; ++i) {
      // Births lie on a fixed grid of 24 per second. At t = 1 the particle with i = 3 is
      // floor(0.875 * 24) / 24 = 0.875, so it is 0.125 old. No particle has to be stored from one
      // frame to the next.
      float birth = std::floor((t - i / rate) * rate) / rate;  // the i-th most recent emission
      float age = t - birth;
      // A birth before zero lies before the system started and is skipped.
      if (age < 0 || age >= life || birth < 0) continue;
      // A system that does not loop stops giving birth after its duration, while those already
      // born live on to their end.
      if (!ps->loop && birth > ps->duration) continue;
      // The number of the birth stays with a particle while i changes from frame to frame, so its
      // hashed direction stays the same as long as it lives.
      uint32_t id = static_cast<uint32_t>(std::lround(birth * rate));
      Vec3 v{Hash(seed, id) - 0.5f, 0.6f + Hash(seed, id + 7) * 0.8f, Hash(seed, id + 13) - 0.5f};
      float k = age / life;
      // A straight path at constant speed, mostly upwards, with no gravity. It is scaled with the
      // object, as is the size.
      Vec3 p = origin + v * age * 2.0f * scale;
      // Sparks and flames shrink and cool from yellow-white to red as they go; smoke spreads and thins.
      float size = (smoke ? 0.35f + k * 1.3f : hit ? 0.16f * (1 - k * 0.7f) : 0.45f * (1 - k * 0.6f)) * scale;
      // The sparks of a hit fade with the cube of the time left: halfway they are at 0.7 / 8,
      // about 0.09, against 0.25 for the others.
      float fade = hit ? 0.7f * (1 - k) * (1 - k) * (1 - k) : (1 - k) * (1 - k);
      if (!smoke) {
        const float clear = HeroClearance(p);
        fade *= clear;
        size *= 0.5f + 0.5f * clear;
      }
      // Puffs right before the eye would hide the hero: they thin out there.
      fade *= std::clamp((glm::length(p - viewEye_) - 1.5f) / 4.0f, 0.0f, 1.0f);
      if (fade <= 0.01f) continue;
      Vec4 col = smoke ? Vec4{tint.r, tint.g, tint.b, tint.a * fade}
                       : Vec4{std::min(1.0f, tint.r + 0.3f * (1 - k)), tint.g * (1.1f - 0.6f * k) + 0.2f * (1 - k),
                              tint.b * (1 - k) + 0.1f * (1 - k), tint.a * fade};
      // Spanned by the camera's right and up directions, so the square always faces the viewer.
      Vec3 r = camRight * size, u = camUp * size;
      Vec3 q[4] = {p - r - u, p + r - u, p + r + u, p - r + u};
      const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      for (int j : {0, 1, 2, 0, 2, 3})
        out.insert(out.end(), {q[j].x, q[j].y, q[j].z, col.x, col.y, col.z, col.w, uv[j][0], uv[j][1]});
    }
  }
  // Called even when there were no particles, because this is also where the lines gathered by
  // Collect are drawn.
  DrawRibbons(viewProj, stats);
}

// Runs after the shapes and the sky: the depth test still hides what is behind walls, but nothing
// is written, so puffs do not cut each other off. Blended pieces come first and glowing ones are
// added over them.
void WorldRenderer::DrawRibbons(const Mat4& viewProj, DrawStats& stats) {
  if (ribbon_.empty() && glowRibbon_.empty()) return;
  flat_.Use();
  flat_.Set("uViewProj", viewProj);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glBindVertexArray(ribbonVao_);
  glBindBuffer(GL_ARRAY_BUFFER, ribbonVbo_);
  DrawRibbonBuffer(ribbon_, false, stats);
  DrawRibbonBuffer(glowRibbon_, true, stats);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

// Relies on the buffer and vertex array that DrawRibbons has bound. The data is left in place, and
// Collect clears it for the next camera.
void WorldRenderer::DrawRibbonBuffer(std::vector<float>& buffer, bool additive, DrawStats& stats) {
  if (buffer.empty()) return;
  glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
  glBufferData(GL_ARRAY_BUFFER, buffer.size() * sizeof(float), buffer.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(buffer.size() / 9));
  ++stats.drawCalls;
}

// Makes the camera's own picture the current framebuffer, creating it on first use and again when
// its size changes. False means the camera cannot draw, and Draw then skips it.
bool WorldRenderer::BindTarget(const Camera& cam) {
  const int w = std::clamp(cam.pixelWidth(), 1, kMaxTargetSize), h = std::clamp(cam.pixelHeight(), 1, kMaxTargetSize);
  // Targets are kept by texture name, so cameras naming the same texture share one picture.
  Target& t = targets_[cam.targetTexture];
  if (t.fbo && (t.width != w || t.height != h)) {
    DeleteTarget(t);
    t = {};
  }
  if (!t.fbo) {
    // A failed target is remembered, so the error is logged once and not in each frame.
    if (t.failed) return false;
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    t.width = w;
    t.height = h;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      log::Error("camera \"{}\": its target texture \"{}\" ({}x{}) cannot be drawn into; the camera draws nothing",
                 cam.object().path(), cam.targetTexture, w, h);
      // The screen is made current again before the broken target is deleted, and the emptied
      // entry keeps nothing but the failure mark.
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      DeleteTarget(t);
      t = {};
      t.failed = true;
      return false;
    }
    // Has to happen after each creation, as a new size brings a new texture and the cache would
    // otherwise hand the UI the deleted one.
    textures_.SetDrawn(cam.targetTexture, t.color);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  return true;
}

// The names in t are not reset, so the caller must clear or drop the entry. Zero names are ignored
// by GL.
void WorldRenderer::DeleteTarget(Target& t) {
  glDeleteFramebuffers(1, &t.fbo);
  glDeleteRenderbuffers(1, &t.depth);
  glDeleteTextures(1, &t.color);
}

// Draws the cameras by rising depth, each one in the order collect, shadow map, shapes, sky and
// country, particles and lines. The screen's colour is cleared once, at the start, and each camera
// clears just the depth after that.
void WorldRenderer::Draw(World& world, int width, int height, DrawStats& stats) {
  // Counts calls of Draw, not cameras. AddEffect compares these numbers to tell whether an effect
  // was there in the frame before.
  ++frame_;
  // Entries are keyed by renderer address, so those not drawn lately are dropped: the map stays
  // small and an old address does not linger.
  for (auto it = effectsSeen_.begin(); it != effectsSeen_.end();)
    it = it->second.frame < frame_ - 2 ? effectsSeen_.erase(it) : std::next(it);
  std::vector<Camera*> cams = world.Service<RenderSystem>().ActiveCameras();
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  glViewport(0, 0, width, height);
  glClearColor(0.08f, 0.09f, 0.12f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_CULL_FACE);
  for (Camera* cam : cams) {
    // A camera with a target draws into its own picture (cleared to its background), the rest onto the screen.
    const bool toTexture = !cam->targetTexture.empty();
    if (toTexture && !BindTarget(*cam)) continue;
    const int w = toTexture ? targets_[cam->targetTexture].width : width;
    const int h = toTexture ? targets_[cam->targetTexture].height : height;
    const Color bg = cam->backgroundColor;
    if (toTexture) {
      glViewport(0, 0, w, h);
      glClearColor(bg.r, bg.g, bg.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    const GLuint framebuffer = toTexture ? targets_[cam->targetTexture].fbo : 0;
    // The fog is a lightened form of the background: a red of 0.2 becomes 0.2 * 0.5 + 0.45 = 0.55.
    fogColor_ = {std::min(1.0f, bg.r * 0.5f + 0.45f), std::min(1.0f, bg.g * 0.5f + 0.45f),
                 std::min(1.0f, bg.b * 0.5f + 0.42f), 1};
    // With a far plane at 1000 the fog starts at 104 and reaches its end at 520; a nearer far
    // plane pulls both in.
    fogEnd_ = std::min(cam->farClipPlane, 520.0f);
    fogStart_ = fogEnd_ * 0.2f;
    const Vec3 eye = cam->object().position();
    viewDir_ = cam->object().forward();
    const Mat4 viewProj = cam->projectionMatrix() * cam->viewMatrix();
    Collect(world, *cam, w, h, stats);

    // The shadow map covers the ground ahead of the camera, where the player is looking.
    Vec3 centre = eye + cam->object().forward() * 25.0f;
    // The map is kept for several frames and drawn again when the camera changes, its age runs out
    // or its centre has moved too far. The age is counted just when the camera is the same, since
    // the first test ends the expression.
    const bool redraw = shadowCamera_ != cam || ++shadowAge_ >= kShadowEvery ||
                        glm::length(centre - shadowCentre_) > kShadowSlack;
    if (redraw) {
      const float extent = kShadowExtent;
      // The light stands 150 back from the centre, in the middle of the depth range from 1 to 300.
      // A light shining straight down would be parallel to the usual up vector, for which no view
      // can be built, hence the other one.
      Mat4 lightView = glm::lookAt(centre - lightDir_ * 150.0f, centre, std::abs(lightDir_.y) > 0.99f ? Vec3{0, 0, 1} : kUp);
      shadowLightViewProj_ = glm::ortho(-extent, extent, -extent, extent, 1.0f, 300.0f) * lightView;
      shadowCamera_ = cam;
      shadowCentre_ = centre;
      shadowAge_ = 0;
    }
    // Between redraws this is still the matrix the map was drawn with. Using one for the current
    // centre would shift the shadows against the map.
    const Mat4 lightViewProj = shadowLightViewProj_;
    if (shadows_ && redraw) {
      glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
      glViewport(0, 0, kShadowSize, kShadowSize);
      glClear(GL_DEPTH_BUFFER_BIT);
      glEnable(GL_DEPTH_TEST);
      glEnable(GL_POLYGON_OFFSET_FILL);
      // Pushes the stored depths slightly away from the light, so that lit surfaces do not shadow
      // themselves in patches.
      glPolygonOffset(2.0f, 4.0f);
      DrawBatches(true, lightViewProj, eye, lightViewProj, stats);
      glDisable(GL_POLYGON_OFFSET_FILL);
      // The shadow pass changed framebuffer and viewport, and both have to go back to this
      // camera's picture before its shapes are drawn.
      glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
      glViewport(0, 0, w, h);
    }

    // Depth only: what earlier cameras drew on the screen stays visible, and this one draws over
    // it.
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    DrawBatches(false, viewProj, eye, lightViewProj, stats);
    // The sky last, at the far plane, so only the pixels nothing covers are shaded for it. A picture for
    // the screens (a preview) keeps its plain background.
    if (!toTexture) DrawSky(viewProj, eye, bg);
    if (!toTexture)
      country_.Draw({viewProj, eye, viewDir_, lightDir_, fogColor_, fogStart_, fogEnd_, kFogMax, cam->farClipPlane});
    DrawParticles(world, viewProj, cam->object().right(), cam->object().up(), stats);
    if (toTexture) {
      // Leaves the screen and its full viewport current for the next camera or for whatever is
      // drawn after the world.
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glViewport(0, 0, width, height);
    }
  }
  glDisable(GL_DEPTH_TEST);
}

}  // namespace hc::gl
