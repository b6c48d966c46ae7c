#pragma once
// Materials: what a renderer draws with. A material names its shader and carries named parameters
// (floats, ints, vectors, colours, textures with offset and scale), shader keywords and a render queue.
//
// Materials are content, shared by every renderer that names them: content/materials/<Name>.json, or
// written inline in a renderer's field. A file holds
//   { "shader": "Standard", "color": [r, g, b, a], "mainTexture": "brick", "mainTextureOffset": [0, 0],
//     "mainTextureScale": [1, 1], "floats": {"_Glossiness": 0.5}, "ints": {"_ZWrite": 1},
//     "vectors": {"_Center": [0, 0, 0, 0]}, "colors": {"_EmissionColor": [0, 0, 0]},
//     "textures": {"_BumpMap": "brick_n"}, "keywords": ["_EMISSION"], "renderQueue": -1 }
// (every key optional). A renderer's field names a material by file name ("Brick") or holds such an object.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/math.h"
#include "platform/reflect.h"

namespace hc {

class Material;
using MaterialPtr = std::shared_ptr<Material>;

class Material {
 public:
  static constexpr const char* kColor = "_Color";
  static constexpr const char* kMainTex = "_MainTex";

  Material() = default;
  explicit Material(std::string shader) : shader_(std::move(shader)) {}
  // A copy with the same parameters, for a renderer that wants its own.
  MaterialPtr Clone() const;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& shader() const { return shader_; }
  void SetShader(std::string s) { shader_ = std::move(s); }

  // The main colour ("_Color"); white until set.
  Color color() const { return GetColor(kColor); }
  void SetColor(const Color& c) { SetColor(kColor, c); }
  // The main texture ("_MainTex") and its placement.
  std::string mainTexture() const { return GetTexture(kMainTex); }
  void SetMainTexture(std::string t) { SetTexture(kMainTex, std::move(t)); }
  Vec2 mainTextureOffset() const { return GetTextureOffset(kMainTex); }
  void SetMainTextureOffset(const Vec2& v) { SetTextureOffset(kMainTex, v); }
  Vec2 mainTextureScale() const { return GetTextureScale(kMainTex); }
  void SetMainTextureScale(const Vec2& v) { SetTextureScale(kMainTex, v); }

  // Named parameters; a parameter never set reads 0 (colours read white, texture scales read 1).
  void SetFloat(std::string_view name, float v) { floats_[std::string(name)] = v; }
  float GetFloat(std::string_view name) const;
  void SetInt(std::string_view name, int v) { ints_[std::string(name)] = v; }
  int GetInt(std::string_view name) const;
  void SetVector(std::string_view name, const Vec4& v) { vectors_[std::string(name)] = v; }
  Vec4 GetVector(std::string_view name) const;
  void SetColor(std::string_view name, const Color& c) { colors_[std::string(name)] = c; }
  Color GetColor(std::string_view name) const;
  void SetTexture(std::string_view name, std::string texture) { textures_[std::string(name)].texture = std::move(texture); }
  std::string GetTexture(std::string_view name) const;
  void SetTextureOffset(std::string_view name, const Vec2& v) { textures_[std::string(name)].offset = v; }
  Vec2 GetTextureOffset(std::string_view name) const;
  void SetTextureScale(std::string_view name, const Vec2& v) { textures_[std::string(name)].scale = v; }
  Vec2 GetTextureScale(std::string_view name) const;
  // Whether any parameter of that name was set.
  bool HasProperty(std::string_view name) const;

  void EnableKeyword(std::string_view k) { keywords_.insert(std::string(k)); }
  void DisableKeyword(std::string_view k) { keywords_.erase(std::string(k)); }
  bool IsKeywordEnabled(std::string_view k) const { return keywords_.count(std::string(k)) != 0; }
  const std::set<std::string, std::less<>>& keywords() const { return keywords_; }

  // -1 means the shader's own queue.
  int renderQueue() const { return renderQueue_; }
  void SetRenderQueue(int q) { renderQueue_ = q; }

  struct TextureSlot {
    std::string texture;
    Vec2 offset{0, 0};
    Vec2 scale{1, 1};
  };
  const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
  const std::map<std::string, int, std::less<>>& ints() const { return ints_; }
  const std::map<std::string, Vec4, std::less<>>& vectors() const { return vectors_; }
  const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
  const std::map<std::string, TextureSlot, std::less<>>& textures() const { return textures_; }

  // Reads the content form described above; throws ContentError naming ctx's file and field.
  static MaterialPtr FromJson(const Json& j, ReadContext& ctx);
  Json ToJson() const;

 private:
  std::string name_;
  std::string shader_ = "Standard";
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, int, std::less<>> ints_;
  std::map<std::string, Vec4, std::less<>> vectors_;
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, TextureSlot, std::less<>> textures_;
  std::set<std::string, std::less<>> keywords_;
  int renderQueue_ = -1;
};

// The materials of content/materials, loaded on first use and shared by name.
class MaterialLibrary {
 public:
  static MaterialLibrary& Shared();
  // The material of that name, or null. Loads the folder first; a broken file throws ContentError.
  MaterialPtr Find(std::string_view name);
  // Adds or replaces a named material (tests and tools).
  void Add(std::string name, MaterialPtr m);
  void Clear();
  // Whether this very material is the library's (without loading anything).
  bool Holds(const MaterialPtr& m) const;

 private:
  void EnsureLoaded();
  std::map<std::string, MaterialPtr, std::less<>> materials_;
  bool loaded_ = false;
};

// A material field of a behaviour: a name from the library or an inline material in content, shared by
// the clones of a template (as the same asset would be).
struct MaterialRef {
  MaterialPtr ptr;
  MaterialRef() = default;
  MaterialRef(MaterialPtr p) : ptr(std::move(p)) {}
  Material* get() const { return ptr.get(); }
  Material* operator->() const { return ptr.get(); }
  explicit operator bool() const { return ptr != nullptr; }
  operator MaterialPtr() const { return ptr; }
};

void ReadContent(const Json& j, MaterialRef& out, ReadContext& ctx);
Json WriteContent(const MaterialRef& m);

}  // namespace hc
