/*
 * Turns material content into shared Material objects and back, and keeps the library that finds
 * them by file name. A renderer's field enters through ReadContent: a string goes to the library,
 * which reads its folder on the first lookup, and an object is built on the spot by FromJson.
 * WriteContent reverses this, giving a name for what the library holds and a full object for the
 * rest. Materials are handed out as shared pointers, so a change made through one holder shows for
 * all others.
 */
#include "platform/render/material.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/content.h"

namespace hc {

namespace {
template <class M, class V>
V Lookup(const M& map, std::string_view name, V fallback) {
  // The maps order keys with std::less<>, so a string_view is looked up without building a string.
  auto it = map.find(name);
  return it == map.end() ? fallback : it->second;
}

// The content form of a material; every key optional.
struct MaterialDesc {
  std::string shader = "Standard";
  Color color{1, 1, 1, 1};
  std::string mainTexture;
  Vec2 mainTextureOffset{0, 0};
  Vec2 mainTextureScale{1, 1};
  std::map<std::string, float> floats;
  std::map<std::string, int> ints;
  std::map<std::string, Vec4> vectors;
  std::map<std::string, Color> colors;
  std::map<std::string, std::string> textures;
  std::vector<std::string> keywords;
  int renderQueue = -1;
  HC_STRUCT(MaterialDesc, shader, color, mainTexture, mainTextureOffset, mainTextureScale, floats, ints, vectors,
            colors, textures, keywords, renderQueue)
};
}  // namespace

// The copy keeps the name too, yet Holds tells it from the library's own by pointer.
MaterialPtr Material::Clone() const { return std::make_shared<Material>(*this); }

float Material::GetFloat(std::string_view name) const { return Lookup(floats_, name, 0.0f); }
int Material::GetInt(std::string_view name) const { return Lookup(ints_, name, 0); }
Vec4 Material::GetVector(std::string_view name) const { return Lookup(vectors_, name, Vec4{0, 0, 0, 0}); }
Color Material::GetColor(std::string_view name) const { return Lookup(colors_, name, Color{}); }
// Also empty for a slot that exists only because its offset or scale was set.
std::string Material::GetTexture(std::string_view name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? std::string() : it->second.texture;
}
Vec2 Material::GetTextureOffset(std::string_view name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? Vec2{0, 0} : it->second.offset;
}
Vec2 Material::GetTextureScale(std::string_view name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? Vec2{1, 1} : it->second.scale;
}

// One name may sit in several maps at once. Setting just a texture's offset or scale makes a slot,
// so that counts as well.
bool Material::HasProperty(std::string_view name) const {
  return floats_.count(name) || ints_.count(name) || vectors_.count(name) || colors_.count(name) ||
         textures_.count(name);
}

MaterialPtr Material::FromJson(const Json& j, ReadContext& ctx) {
  if (!j.is_object()) ctx.Fail("expected a material name or a material object");
  MaterialDesc d;
  ReadFieldsStrict(j, d, ctx);
  // Texture names become paths under the content folder.
  auto refuseOutside = [&](const std::string& field, const std::string& name) {
    if (StaysInContent(name)) return;
    // Set before failing so the error names the exact key, such as textures._BumpMap.
    ctx.field = field;
    ctx.Fail("texture \"" + name + "\" leads out of the content folder");
  };
  refuseOutside("mainTexture", d.mainTexture);
  for (auto& [k, v] : d.textures) refuseOutside("textures." + k, v);
  auto m = std::make_shared<Material>(d.shader);
  // Set only when the key is present; otherwise HasProperty would report a "_Color" that the
  // content never gave.
  if (j.contains("color")) m->SetColor(d.color);
  if (!d.mainTexture.empty()) m->SetMainTexture(d.mainTexture);
  if (j.contains("mainTextureOffset")) m->SetMainTextureOffset(d.mainTextureOffset);
  if (j.contains("mainTextureScale")) m->SetMainTextureScale(d.mainTextureScale);
  for (auto& [k, v] : d.floats) m->SetFloat(k, v);
  for (auto& [k, v] : d.ints) m->SetInt(k, v);
  for (auto& [k, v] : d.vectors) m->SetVector(k, v);
  // Runs after the "color" shorthand, so an entry "_Color" here wins over it. In the same way
  // "_MainTex" under textures replaces mainTexture but keeps the offset and scale set above.
  for (auto& [k, v] : d.colors) m->SetColor(k, v);
  for (auto& [k, v] : d.textures) m->SetTexture(k, v);
  for (auto& k : d.keywords) m->EnableKeyword(k);
  m->SetRenderQueue(d.renderQueue);
  return m;
}

Json Material::ToJson() const {
  Json j = Json::object();
  j["shader"] = shader_;
  // Empty groups are left out. The main colour has no key of its own here: it goes out as "_Color"
  // under colors, which FromJson reads back to the same parameter.
  if (!floats_.empty()) j["floats"] = WriteValue(std::map<std::string, float>(floats_.begin(), floats_.end()));
  if (!ints_.empty()) j["ints"] = WriteValue(std::map<std::string, int>(ints_.begin(), ints_.end()));
  if (!vectors_.empty()) j["vectors"] = WriteValue(std::map<std::string, Vec4>(vectors_.begin(), vectors_.end()));
  if (!colors_.empty()) j["colors"] = WriteValue(std::map<std::string, Color>(colors_.begin(), colors_.end()));
  if (!textures_.empty()) {
    Json t = Json::object();
    for (const auto& [k, s] : textures_) t[k] = s.texture;
    j["textures"] = t;
  }
  if (!keywords_.empty()) j["keywords"] = std::vector<std::string>(keywords_.begin(), keywords_.end());
  j["renderQueue"] = renderQueue_;
  return j;
}

// --- library ---

MaterialLibrary& MaterialLibrary::Shared() {
  static MaterialLibrary lib;
  return lib;
}

// Builds the new map aside and sets loaded_ last. If a file throws, materials_ is untouched and
// the next Find tries the folder again.
void MaterialLibrary::EnsureLoaded() {
  if (loaded_) return;
  namespace fs = std::filesystem;
  std::string folder = ContentRoot() + "/materials";
  std::map<std::string, MaterialPtr, std::less<>> loaded;
  // A missing folder counts as an empty one, and loaded_ is still set, so it is not looked for
  // again until Clear.
  if (fs::is_directory(folder)) {
    std::vector<fs::path> paths;
    for (const auto& e : fs::directory_iterator(folder))
      if (e.path().extension() == ".json") paths.push_back(e.path());
    // Directory order is unspecified; sorting makes the same broken file the first to be reported
    // on each run.
    std::sort(paths.begin(), paths.end());
    for (const auto& p : paths) {
      ReadContext ctx;
      ctx.file = p.string();
      MaterialPtr m = Material::FromJson(ReadJsonFile(p.string()), ctx);
      m->SetName(p.stem().string());
      loaded[m->name()] = m;
    }
  }
  // Materials added by hand before the first load stay (they win over files of the same name).
  for (auto& [k, v] : materials_) loaded[k] = v;
  materials_ = std::move(loaded);
  loaded_ = true;
}

MaterialPtr MaterialLibrary::Find(std::string_view name) {
  EnsureLoaded();
  auto it = materials_.find(name);
  return it == materials_.end() ? nullptr : it->second;
}

void MaterialLibrary::Add(std::string name, MaterialPtr m) {
  // The name is copied here before the next line moves it away. A null material is stored as it
  // is, and added before the first load it hides a file of that name.
  if (m) m->SetName(name);
  materials_[std::move(name)] = std::move(m);
}

// Drops materials added by hand too, and the next Find reads the folder afresh. Renderers keep the
// old objects alive, but Holds no longer knows them, so they are written out in full.
void MaterialLibrary::Clear() {
  materials_.clear();
  loaded_ = false;
}

bool MaterialLibrary::Holds(const MaterialPtr& m) const {
  auto it = materials_.find(m ? m->name() : std::string());
  // The name only finds the entry; the pointers must match. A clone of "Brick" finds "Brick" but
  // is another object, so the answer is false.
  return m && it != materials_.end() && it->second == m;
}

// --- content fields ---

void ReadContent(const Json& j, MaterialRef& out, ReadContext& ctx) {
  if (j.is_null()) {
    out.ptr.reset();
  } else if (j.is_string()) {
    std::string name = j.get<std::string>();
    MaterialPtr m = MaterialLibrary::Shared().Find(name);
    // Fail throws, so out keeps its former material when the name is unknown.
    if (!m) ctx.Fail("no material named \"" + name + "\" in content/materials");
    out.ptr = std::move(m);
  } else {
    out.ptr = Material::FromJson(j, ctx);
  }
}

Json WriteContent(const MaterialRef& m) {
  if (!m.ptr) return nullptr;
  // Holds loads nothing, so writing a field never reads the folder.
  if (MaterialLibrary::Shared().Holds(m.ptr)) return m.ptr->name();
  return m.ptr->ToJson();
}

}  // namespace hc
