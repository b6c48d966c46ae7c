#pragma once
// Content: scenes and templates authored as JSON under content/, read through each behaviour's field list.
//
// A file holds {"objects": [ <object>, ... ]}; an object is
//   { "name": "Soldier", "tag": "Enemy", "layer": 9, "active": true,
//     "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],   (all local)
//     "template": "HPCube",                      (optional: start as a copy of that template)
//     "set": { "<Kind>": { <fields> } },          (optional: change fields of the template's behaviours)
//     "behaviours": [ { "type": "<Kind>", "enabled": true, "fields": { <fields> } } ],
//     "children": [ <object>, ... ] }
// A reference field holds a path: "/Root/Child" from this file's roots, "Child/Leaf" or "." or "../Sibling"
// from the object that holds the field, or "template:Name" for a template.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/reflect.h"
#include "platform/world.h"

namespace hc {

// Folder holding the game's content (overridable for tools and tests).
std::string ContentRoot();
void SetContentRoot(std::string path);
// The most objects one build (a scene file, a batch of template files) may make; templates made of
// templates multiply, so a few lines could otherwise ask for billions. A million by default.
void SetMaxContentObjects(size_t most);
size_t MaxContentObjects();

// Whether a name that becomes a path under the content folder (a texture, a sprite's picture) stays in
// it: relative, with no ".." part and no backslash, so content can never make the game read a file
// outside the content folder.
bool StaysInContent(std::string_view name);

// Reads and parses a content file; throws ContentError naming the file on failure.
Json ReadJsonFile(const std::string& path);
// Parses content text as the file `fileName` holds it; throws ContentError naming the file on failure.
Json ParseJson(std::string_view text, const std::string& fileName);

// Templates: authored objects that are cloned into the scene. They live in a world of their own that
// never runs, so their behaviours wake only in their clones.
class Templates {
 public:
  static Templates& Shared();
  // Loads every file of content/templates once; throws ContentError on a bad file.
  void EnsureLoaded();
  void LoadFolder(const std::string& folder);
  // Adds one file's roots as templates (tests use this with inline JSON).
  void AddFromJson(const Json& file, const std::string& fileName);
  SceneObject* Find(std::string_view name) const;
  World& world() { return world_; }
  void Clear();

 private:
  void AddBatch(const std::vector<std::pair<const Json*, std::string>>& files);
  Templates();
  World world_;
  bool loaded_ = false;
};

// Builds a file's objects into `into` (roots under `parent`, or at the top level). References are resolved
// once the whole file is built; "template:" references resolve through Templates::Shared(). Throws
// ContentError naming the file, the object and the field.
std::vector<SceneObject*> BuildObjects(const Json& file, const std::string& fileName, World& into,
                                       SceneObject* parent = nullptr);

// Objects written in the content format above (for inspection and tools); building the result again gives
// the same objects, fields and references.
Json WriteObjects(const std::vector<const SceneObject*>& roots);

}  // namespace hc
