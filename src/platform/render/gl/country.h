#pragma once
// The open country round a scene's play area (platform/play_area.h), drawn by the client only: nothing of
// it is in the game, so it costs the game nothing and changes nothing in play.
//
// - The ground: fields in a farmland grid with hedges between them, a mown verge beside the city's last
//   street, out to the horizon, where it melts into the haze. Under the city the same plane lies below the
//   streets as a grey mass, so the city does not end in a hole of sky where the view's far end cuts it off.
//   Past the view's far end it is drawn along each pixel's ray, so it reaches the horizon from the air as
//   well, with ridges of far hills on the horizon all round above it.
// - Woods, farms and low hills scattered over the fields within the view's reach, and a crash barrier
//   along the edge of the square, where the hero's way stops: shapes handed to the world renderer.
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/render/bounds.h"
#include "platform/render/gl/gl.h"
#include "platform/render/gl/mesh_shapes.h"
#include "platform/render/gl/shader.h"

namespace hc {
class World;
struct Frustum;
}  // namespace hc

namespace hc::gl {

class Country {
 public:
  // One shape of the scenery: a mesh of the world renderer's list, its place and colour.
  struct Piece {
    int mesh;
    Mat4 model;
    Color color;
  };
  // The world renderer's mesh index of the hill (a low dome), which it uploads from HillMesh().
  static constexpr int kHillMesh = 7;
  static MeshData HillMesh();

  Country() = default;
  Country(const Country&) = delete;
  Country& operator=(const Country&) = delete;
  ~Country();
  bool Init(std::string& error);

  // Follows the scene's play area, laying the country out again when it changed; false when the scene
  // has none (nothing is drawn then).
  bool Prepare(World& world);
  // The scenery in view and nearer than `reach`, and the barrier's posts and rails near the eye.
  void Visible(const Frustum& view, const Vec3& eye, float reach, std::vector<Piece>& out) const;
  struct View {
    Mat4 viewProj;
    Vec3 eye, viewDir, lightDir;
    Color haze;
    float fogStart, fogEnd, fogMax, farPlane;
  };
  // The ground and the ridges, after the sky: only where no shape has been drawn.
  void Draw(const View& v);

  // The ground's height outside the square and under the city.
  static constexpr float kFieldHeight = -0.15f, kUnderCityHeight = -0.6f;

 private:
  struct Clump {
    Bounds bounds;
    std::vector<Piece> pieces;
  };
  void Layout();
  void AddRail(const Frustum& view, const Vec3& eye, std::vector<Piece>& out) const;

  bool ready_ = false;
  bool hasArea_ = false;
  Vec2 centre_{0, 0};
  float half_ = 0;
  int seed_ = 0;
  std::vector<Clump> clumps_;
  Shader ground_, far_;
  GLuint groundVao_ = 0, groundVbo_ = 0, farVao_ = 0;
  int groundVertices_ = 0;
};

}  // namespace hc::gl
