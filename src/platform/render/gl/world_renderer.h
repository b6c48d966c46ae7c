#pragma once
// Draws a world's 3D view: for each enabled camera (lowest depth first) the sky, every renderer the camera
// sees with its material, one directional light with a shadow map, distance fog, line renderers as
// camera-facing ribbons and particle systems as camera-facing billboards. Renderers sharing a shape and a
// material look are drawn in one instanced call.
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/render/gl/country.h"
#include "platform/render/gl/gl.h"
#include "platform/render/gl/mesh_shapes.h"
#include "platform/render/gl/shader.h"
#include "platform/render/gl/texture_cache.h"

namespace hc {
class World;
class Camera;
class Renderer;
class Material;
}  // namespace hc

namespace hc::gl {

struct DrawStats {
  int drawCalls = 0;
  int instances = 0;
  int culled = 0;
};

class WorldRenderer {
 public:
  WorldRenderer();
  ~WorldRenderer();
  // Compiles the shaders and uploads the shapes; false with a message on failure.
  bool Init(std::string& error);
  // Draws every camera of the world into the current framebuffer of that size.
  void Draw(World& world, int width, int height, DrawStats& stats);
  TextureCache& textures() { return textures_; }
  // Shadows cost a second pass over the shapes; slow machines may go without.
  void SetShadows(bool on) {
    shadows_ = on;
    shadowCamera_ = nullptr;  // a map kept from before may be stale
  }

  struct Instance {
    Mat4 model;
    Vec4 color;
    Vec4 emission;
  };

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei count = 0;
  };
  struct BatchKey {
    int mesh;
    GLuint texture;
    Vec4 uv;
    bool unlit;
    bool transparent;
    bool mirrored;  // a negative scale turns the winding inside out
    bool facade = false;  // a building's box: windows and shop fronts drawn by its shader
    bool additive = false;  // light added to what lies behind (flashes, fire, beams), never darkening it
    bool operator<(const BatchKey& o) const;
  };
  struct Batch {
    BatchKey key;
    std::vector<Instance> items;
  };
  Batch& BatchFor(const BatchKey& key);
  void Collect(World& world, Camera& cam, int width, int height, DrawStats& stats);
  void AddRenderer(Renderer& r, const Mat4& model, const Vec3& eye, float time);
  void AddInstance(int mesh, const Material* m, const Mat4& model, const Color& tint, const Vec3& eye,
                   bool facade = false, const Vec4* emission = nullptr);  // a facade's style rides in the emission
  // A building: its walls with windows, a parapet round the roof and a few things standing on it.
  void AddBuilding(Renderer& r, const Material* m, const Mat4& model, const Vec3& eye);
  // The strip between a block's sidewalk and its buildings: street trees, benches and bins, drawn only
  // (nothing stands there to walk into), and only near the view.
  void AddStreetDressing(const Mat4& model, const Vec3& eye);
  // A telegraph pole drawn as the street lamp it stands for.
  void AddLampPost(const Mat4& model, const Vec3& eye);
  // The people: a soldier's or a civilian's legs and torso drawn as limbs that move with its animator,
  // and the heroes' limbs swinging; the heroes get the marks that tell them apart from behind. False when
  // the renderer is not one of those parts.
  bool AddFigurePart(Renderer& r, const Material* m, const Mat4& model, const Vec3& eye, float time);
  // Flashes, blasts, shots, fire and smoke: drawn glowing and see-through, growing and fading over their
  // short lives (counted from the frame they were first seen). False when the renderer is none of those.
  bool AddEffect(Renderer& r, const Material* m, const Mat4& model, const Vec3& eye, float time);
  // Traffic cars, the armoured car, the tank and the helicopter: lights, windows, wheels and tracks, the
  // turning rotor, and a wreck's burnt look. False when the renderer is none of their parts.
  bool AddVehiclePart(Renderer& r, const Material* m, const Mat4& model, const Vec3& eye, float time);
  // A box of the given size at a place, turned like `frame`, as one instance.
  void AddBox(int mesh, const Mat4& frame, Vec3 centre, Vec3 size, const Color& c, const Vec3& eye,
              const Vec4& glow = {0, 0, 0, 0});
  void DrawBatches(bool shadowPass, const Mat4& viewProj, const Vec3& eye, const Mat4& lightViewProj,
                   DrawStats& stats);
  void DrawSky(const Mat4& viewProj, const Vec3& eye, const Color& top);
  void DrawRibbons(const Mat4& viewProj, DrawStats& stats);
  void DrawParticles(World& world, const Mat4& viewProj, const Vec3& camRight, const Vec3& camUp, DrawStats& stats);
  GpuMesh Upload(const MeshData& data);
  // A camera's target picture: made (or remade at a new size) on first use and bound; false when the
  // driver cannot draw into it (said once).
  struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    bool failed = false;
  };
  bool BindTarget(const Camera& cam);
  void DeleteTarget(Target& t);

  // Untextured / textured, without / with shadows; then the buildings' walls without / with shadows.
  Shader lit_[6];
  Shader depth_, sky_, flat_;
  std::vector<GpuMesh> meshes_;  // indexed by PrimitiveKind, then the shapes below
  static constexpr int kCoarseSphere = 6;
  GLuint instanceVbo_ = 0;
  GLuint skyVao_ = 0;
  GLuint ribbonVao_ = 0, ribbonVbo_ = 0;
  GLuint shadowFbo_ = 0, shadowTex_ = 0;
  static constexpr int kShadowSize = 1024;
  static constexpr float kShadowExtent = 45;       // half the side of the shadowed square, metres
  // A shape lower than this (metres) and wider than that casts no shadow: it lies on the ground.
  static constexpr float kSlabHeight = 0.75f, kSlabWidth = 8;
  static constexpr float kMinPixels = 2;          // shapes smaller than this on screen are not drawn
  static constexpr float kRoundShapeDistance = 70;  // beyond it spheres, capsules and cylinders draw as boxes
  // Compound shapes (cars, characters) are drawn up to this far (metres) beyond their renderer's bounds.
  static constexpr float kCompoundReach = 10;
  static constexpr float kDressingReach = 140;  // metres: street furniture farther off is not drawn
  std::vector<Renderer*> candidates_;
  // The shadow map is drawn every other frame and kept in between, with the light's matrix it was drawn
  // with, unless the view has moved on (another camera, or the shadowed square's centre more than the
  // slack away): still shapes cast the same shadow, moving ones trail theirs by at most a frame.
  static constexpr int kShadowEvery = 2;
  static constexpr float kShadowSlack = 2;  // metres
  const Camera* shadowCamera_ = nullptr;
  Vec3 shadowCentre_{0, 0, 0};
  Mat4 shadowLightViewProj_{1.0f};
  int shadowAge_ = 0;
  std::vector<Instance> casters_;
  std::vector<Batch> batches_;
  std::vector<float> ribbon_;  // x y z, r g b a, u v per vertex, triangles
  std::vector<float> glowRibbon_;  // the same, added to the picture (beams, sparks, fire)
  // When each effect renderer was first seen active, and the frame it was last seen (gone ones are forgotten).
  struct Seen {
    float since;
    int frame;
  };
  std::map<const Renderer*, Seen> effectsSeen_;
  int frame_ = 0;
  Vec3 viewEye_{0, 0, 0};
  // The hero's chest, when a hero is in the scene: effects there thin out so the hero stays in view.
  std::optional<Vec3> heroAt_;
  float HeroClearance(const Vec3& at) const;
  void DrawRibbonBuffer(std::vector<float>& buffer, bool additive, DrawStats& stats);
  TextureCache textures_;
  std::map<std::string, Target> targets_;  // by texture name
  static constexpr int kMaxTargetSize = 4096;
  Vec3 lightDir_;
  Vec3 viewDir_{0, 0, 1};
  Color fogColor_;
  float fogStart_ = 60, fogEnd_ = 400;
  // The fog never quite hides what stands far away: the city keeps its outline against the haze.
  static constexpr float kFogMax = 0.82f;
  bool shadows_ = true;
  // The open country round the scene's play area, when it has one.
  Country country_;
  std::vector<Country::Piece> countryPieces_;
};

}  // namespace hc::gl
