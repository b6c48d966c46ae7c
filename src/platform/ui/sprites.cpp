/*
 * Looks up sprites and fonts by name in lists read from JSON under the content root. The first
 * Find on a library loads its file; later ones use the map in memory until Clear. The ReadContent
 * overloads check names through the same two shared libraries, so reading a field can trigger that
 * load and report its errors.
 */
#include "platform/ui/sprites.h"

#include <filesystem>

#include "platform/content.h"

namespace hc {

template <class Info>
void NamedLibrary<Info>::EnsureLoaded() {
  if (loaded_) return;
  std::string path = ContentRoot() + "/ui/" + file_;
  std::map<std::string, Info, std::less<>> loaded;
  // A missing file is no error: the library then holds just the entries added by hand, and the
  // file is not looked for again until Clear.
  if (std::filesystem::exists(path)) {
    Json doc = ReadJsonFile(path);
    ReadContext ctx;
    ctx.file = path;
    if (!doc.is_object() || !doc.contains(key_) || !doc[key_].is_object())
      ctx.Fail(std::string("expected {\"") + key_ + "\": { <name>: {...} }}");
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != key_) {
        ctx.field = it.key();
        ctx.Fail("unknown key");
      }
    ctx.field = key_;
    std::map<std::string, Info> entries;
    ReadValue(doc[key_], entries, ctx);
    // A sprite's picture is a texture of its own name, or the one it names: either becomes a path under
    // the content folder.
    if constexpr (requires(Info i) { i.texture; }) {
      // Compiled only for entry types with a texture member, so fonts skip it. The name is checked
      // even when a texture is given.
      for (const auto& [name, info] : entries)
        if (!StaysInContent(name) || !StaysInContent(info.texture)) {
          ctx.field = key_ + std::string(".") + name;
          ctx.Fail("the sprite's texture leads out of the content folder");
        }
    }
    loaded.insert(entries.begin(), entries.end());
  }
  // Entries added by hand before the first load stay (they win over the file's).
  for (auto& [k, v] : entries_) loaded[k] = v;
  // Replaced only once everything has been read and checked: a load that throws leaves the
  // hand-added entries in place, and the next Find tries again.
  entries_ = std::move(loaded);
  loaded_ = true;
}

template <class Info>
const Info* NamedLibrary<Info>::Find(std::string_view name) {
  EnsureLoaded();
  auto it = entries_.find(name);
  // The pointer aims into the map: adding other names leaves it valid, Clear does not.
  return it == entries_.end() ? nullptr : &it->second;
}

// The member templates are defined in this source file, so each entry type used elsewhere needs
// its instantiation here to link.
template class NamedLibrary<SpriteInfo>;
template class NamedLibrary<FontInfo>;

SpriteLibrary& Sprites() {
  static SpriteLibrary lib("sprites.json", "sprites");
  return lib;
}

FontLibrary& Fonts() {
  static FontLibrary lib("fonts.json", "fonts");
  return lib;
}

void ReadContent(const Json& j, SpriteRef& out, ReadContext& ctx) {
  if (j.is_null()) {
    out.name.clear();
    return;
  }
  if (!j.is_string()) ctx.Fail("expected a sprite name");
  std::string name = j.get<std::string>();
  // An empty name means no sprite, like null, and skips the lookup.
  if (!name.empty() && !Sprites().Find(name)) ctx.Fail("no sprite named \"" + name + "\" in content/ui/sprites.json");
  out.name = std::move(name);
}

void ReadContent(const Json& j, FontRef& out, ReadContext& ctx) {
  if (!j.is_string()) ctx.Fail("expected a font name");
  std::string name = j.get<std::string>();
  // Unlike a sprite, a font has no empty form: null fails above, and an empty name is looked up
  // like any other.
  if (!Fonts().Find(name)) ctx.Fail("no font named \"" + name + "\" in content/ui/fonts.json");
  out.name = std::move(name);
}

}  // namespace hc
