#pragma once
// The shapes the client draws: the engine's primitives at their usual sizes (unit cube and sphere,
// capsule and cylinder two units tall, a 10 x 10 plane facing up, a unit quad), and compound shapes
// for the game's vehicles and characters built from primitives.
//
// Compound shapes are named by a renderer's `mesh` field (case ignored): "car", "truck", "tank",
// "helicopter", "mech", "humanoid". Parts marked as limbs swing with the character's animation state.
#include <span>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/render/renderer.h"

namespace hc::gl {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
};

MeshData BuildPrimitive(PrimitiveKind kind);
// A unit sphere of few faces, for round shapes seen from far away.
MeshData BuildCoarseSphere();

enum class Limb { None, LeftArm, RightArm, LeftLeg, RightLeg, Body, Rotor };

struct ShapePart {
  PrimitiveKind kind;
  Vec3 position;      // in the shape's space
  Vec3 scale;
  Vec3 euler{0, 0, 0};
  Color tint{1, 1, 1, 1};  // multiplies the material colour
  Limb limb = Limb::None;
  Vec3 pivot{0, 0, 0};     // limbs swing about this point (the shoulder or hip)
  bool ownColour = false;  // the tint is the part's colour, whatever the material (skin, shoes, a rifle)
};

// The parts of a named compound shape, or an empty list when the name is unknown.
std::span<const ShapePart> CompoundShape(std::string_view name);

// The people of the city are authored as a few boxes (legs, torso, head); the client draws them as figures
// with limbs. A figure's part list for a character's renderer of that name ("Legs": hips, legs and shoes in
// the trousers' colour; "Torso": chest, arms and hands in the shirt's), in the character's own space (feet
// at the origin, facing +z); `armed` adds the soldier's rifle. Empty for other names.
std::span<const ShapePart> FigureParts(std::string_view rendererName, bool armed);

// How a character is moving, read from its animator's current state name.
enum class Motion { Idle, Walk, Run, Attack, Die, Fly };
Motion MotionFromState(std::string_view stateName);

// A part's transform within its shape at a time of the motion (`phase` in seconds of the state, `progress`
// its normalised time for one-shot motions).
Mat4 PartTransform(const ShapePart& part, Motion motion, float phase, float progress);
// The same for a figure's part; an armed figure holds its rifle before it instead of swinging its arms.
Mat4 FigurePartTransform(const ShapePart& part, Motion motion, float phase, float progress, bool armed);

}  // namespace hc::gl
