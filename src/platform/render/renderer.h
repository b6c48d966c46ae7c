#pragma once
// Renderers: something drawn in the world with a list of materials. The shape is a primitive or a mesh
// named for the client; its local bounds decide, every frame, whether any enabled camera sees it
// (isVisible), and the object's behaviours hear OnBecameVisible / OnBecameInvisible when that changes.
//
// Materials follow the usual sharing rule: sharedMaterial() is the material as assigned (possibly used by
// many renderers, changing it changes them all); material() gives this renderer its own copy the first time
// it is asked and from then on returns that copy, so changing it changes only this renderer.
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/render/bounds.h"
#include "platform/render/material.h"

namespace hc {

enum class PrimitiveKind { Cube, Sphere, Capsule, Cylinder, Plane, Quad, Mesh };
std::span<const EnumName<PrimitiveKind>> EnumNames(PrimitiveKind);

class Renderer : public Behaviour {
 public:
  std::vector<MaterialRef> materials;
  PrimitiveKind primitive = PrimitiveKind::Cube;
  std::string mesh;            // the mesh's name when primitive is Mesh
  // Bounds in the object's own space; a zero size means "the primitive's own" (a unit box for meshes).
  Vec3 boundsCenter{0, 0, 0};
  Vec3 boundsSize{0, 0, 0};
  HC_FIELDS(Renderer, materials, primitive, mesh, boundsCenter, boundsSize)

  // This renderer's own copy of the first material (made on first use; made from a plain material when
  // the list is empty).
  MaterialPtr material();
  MaterialPtr sharedMaterial() const { return materials.empty() ? nullptr : materials[0].ptr; }
  // Own copies of every material (made on first use).
  std::vector<MaterialPtr> GetMaterials();
  std::vector<MaterialPtr> sharedMaterials() const;
  // Assigning a material replaces the first slot (as shared: material() will copy it again).
  void SetSharedMaterial(MaterialPtr m);
  void SetMaterial(MaterialPtr m) { SetSharedMaterial(std::move(m)); }
  void SetSharedMaterials(std::vector<MaterialPtr> ms);

  virtual Bounds localBounds() const;
  virtual Bounds worldBounds() const;
  // Whether worldBounds() changes only with the object's pose and localBounds(): the visibility pass then
  // keeps the world box from the last move instead of working it out again every frame. A renderer whose
  // extent follows something else (a line's points) says no and is measured every pass.
  virtual bool boundsFollowPose() const { return true; }
  // Seen by an enabled camera at the last visibility pass (the end of the last frame).
  bool isVisible() const { return visible_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  friend class RenderSystem;
  bool visible_ = false;
  std::vector<bool> owned_;  // slot i holds this renderer's own copy
  // The render system's bookkeeping: the place in its list, the world box kept since the last move (and the
  // local box it was made from), and the cell of its grid holding it (-1: none; -2: the list of the huge).
  static constexpr uint32_t kUnlisted = 0xffffffffu;
  uint32_t listIndex_ = kUnlisted;
  Bounds keptWorld_;
  Bounds keptLocal_;
  int32_t cell_ = -1;
  uint32_t cellSlot_ = 0;
  uint64_t cellKey_ = 0;      // the key of cell_, so a move within the cell needs no look-up
  uint64_t boxStamp_ = 0;     // the pass during which keptWorld_ was last taken (see RenderSystem)
  Renderer* nextOnObject_ = nullptr;  // the next renderer of the same object known to the render system
};

}  // namespace hc

namespace hc {

// The renderer of a mesh (or primitive) object, as opposed to lines and other special renderers.
class MeshRenderer : public Renderer {
  HC_FIELDS_BASE(MeshRenderer, Renderer)
};

}  // namespace hc
