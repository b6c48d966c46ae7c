/*
 * Gives a renderer its material slots, its bounds and its place in the world's render system. Each
 * slot holds either a shared material or this renderer's own copy, and owned_ runs beside
 * materials to tell which: material() and GetMaterials() turn shared slots into owned ones, the
 * setters turn them back. Awake enrols the renderer with the RenderSystem and OnDestroy takes it
 * out.
 */
#include "platform/render/renderer.h"

#include "platform/behaviour_registry.h"
#include "platform/render/render_system.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc {

// The argument's value is unused; its type picks the overload. The table is static because the
// returned span points into it.
std::span<const EnumName<PrimitiveKind>> EnumNames(PrimitiveKind) {
  static const EnumName<PrimitiveKind> names[] = {
      {"Cube", PrimitiveKind::Cube},         {"Sphere", PrimitiveKind::Sphere}, {"Capsule", PrimitiveKind::Capsule},
      {"Cylinder", PrimitiveKind::Cylinder}, {"Plane", PrimitiveKind::Plane},   {"Quad", PrimitiveKind::Quad},
      {"Mesh", PrimitiveKind::Mesh}};
  return names;
}

namespace {
// This renderer's own copy of a slot's material, named after the original as engines usually show it.
MaterialPtr Instance(const MaterialPtr& m) {
  if (!m) return std::make_shared<Material>();
  MaterialPtr copy = m->Clone();
  // The search keeps the suffix from piling up: "Steel" becomes "Steel (Instance)", and a copy of
  // that keeps its name.
  if (!m->name().empty() && m->name().find(" (Instance)") == std::string::npos) copy->SetName(m->name() + " (Instance)");
  return copy;
}
}  // namespace

MaterialPtr Renderer::material() {
  if (materials.empty()) {
    materials.push_back(MaterialRef(std::make_shared<Material>()));
    owned_.assign(1, true);
    return materials[0].ptr;
  }
  // materials is public and may have changed length, so the flags are brought level first; added
  // slots count as shared.
  owned_.resize(materials.size(), false);
  if (!owned_[0] || !materials[0].ptr) {
    materials[0].ptr = Instance(materials[0].ptr);
    owned_[0] = true;
  }
  return materials[0].ptr;
}

// Unlike material(), this leaves an empty list empty.
std::vector<MaterialPtr> Renderer::GetMaterials() {
  owned_.resize(materials.size(), false);
  std::vector<MaterialPtr> out;
  for (size_t i = 0; i < materials.size(); ++i) {
    if (!owned_[i] || !materials[i].ptr) {
      materials[i].ptr = Instance(materials[i].ptr);
      owned_[i] = true;
    }
    out.push_back(materials[i].ptr);
  }
  return out;
}

std::vector<MaterialPtr> Renderer::sharedMaterials() const {
  std::vector<MaterialPtr> out;
  for (const auto& m : materials) out.push_back(m.ptr);
  return out;
}

void Renderer::SetSharedMaterial(MaterialPtr m) {
  if (materials.empty()) materials.emplace_back();
  owned_.resize(materials.size(), false);
  materials[0].ptr = std::move(m);
  owned_[0] = false;
}

void Renderer::SetSharedMaterials(std::vector<MaterialPtr> ms) {
  materials.clear();
  for (auto& m : ms) materials.emplace_back(std::move(m));
  owned_.assign(materials.size(), false);
}

Bounds Renderer::localBounds() const {
  // One non-zero component is enough for the given size to win whole: {0, 0, 3} is used as it
  // stands, flat in x and y.
  if (boundsSize != Vec3{0, 0, 0}) return {boundsCenter, boundsSize};
  switch (primitive) {
    case PrimitiveKind::Capsule:
    case PrimitiveKind::Cylinder: return {boundsCenter, {1, 2, 1}};
    case PrimitiveKind::Plane: return {boundsCenter, {10, 0, 10}};
    case PrimitiveKind::Quad: return {boundsCenter, {1, 1, 0}};
    default: return {boundsCenter, {1, 1, 1}};
  }
}

Bounds Renderer::worldBounds() const { return localBounds().Transformed(object().localToWorld()); }

void Renderer::Awake() { world().Service<RenderSystem>().Add(this); }
void Renderer::OnDestroy() {
  if (auto* s = world().FindService<RenderSystem>()) s->Remove(this);
}

HC_REGISTER_BEHAVIOUR(Renderer);
HC_REGISTER_BEHAVIOUR(MeshRenderer);

}  // namespace hc
