/*
 * Turns JSON descriptions into scene objects and writes objects back as JSON. Builder makes a
 * batch's objects depth first in a staging world, gathers reference fields as pending paths, and
 * resolves them once the whole batch exists. The result is then cloned to where it belongs: the
 * caller's world for BuildObjects, the template world for Templates. Building a scene looks
 * templates up but does not load them, so they must be loaded first.
 */
#include "platform/content.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/behaviour_registry.h"
#include "platform/files.h"
#include "platform/log.h"

#ifndef HEROCITY_CONTENT_DIR
#define HEROCITY_CONTENT_DIR "content"
#endif

namespace hc {

namespace fs = std::filesystem;

namespace {
std::string& ContentRootValue() {
  // The environment variable is read once, on first use, and an empty value counts as unset.
  // SetContentRoot overwrites whichever value was chosen here.
  static std::string root = [] {
    if (const char* env = std::getenv("HEROCITY_CONTENT_DIR"); env && *env) return std::string(env);
    return std::string(HEROCITY_CONTENT_DIR);
  }();
  return root;
}

// Far deeper than any authored hierarchy, far shallower than what would exhaust the stack.
constexpr size_t kMaxDepth = 64;
// Templates made of templates multiply: a few lines can ask for billions of objects. Far more than a city
// needs, far fewer than would exhaust memory.
size_t& MaxObjects() {
  static size_t most = 1'000'000;
  return most;
}

// Counts the root as well, so a root with two leaf children gives 3. The list of pending objects
// takes the place of recursion.
size_t CountObjects(const SceneObject& root) {
  size_t n = 0;
  std::vector<const SceneObject*> pending{&root};
  while (!pending.empty()) {
    const SceneObject* o = pending.back();
    pending.pop_back();
    ++n;
    for (const SceneObject* c : o->children()) pending.push_back(c);
  }
  return n;
}

// One Builder serves a whole batch: roots and ctx.refs grow across its files and are resolved
// together at the end. ctx also holds the current place for error messages, so object and field
// must be set before a step that can fail.
struct Builder {
  World& world;
  std::string fileName;
  ReadContext ctx;
  std::vector<SceneObject*> roots;
  bool batchTemplates = false;  // loading templates: earlier roots of this batch are templates too

  // While a batch is being built, roots holds just the finished ones, so a template can copy an
  // earlier template of its batch but not a later one. By the time ResolveAll runs the list is
  // complete, so a "template:" reference may also point forward.
  SceneObject* FindTemplate(std::string_view name) {
    if (batchTemplates)
      for (SceneObject* r : roots)
        if (r->name() == name) return r;
    return Templates::Shared().Find(name);
  }

  void Fail(const std::string& objectPath, const std::string& what) {
    ctx.object = objectPath;
    ctx.field.clear();
    ctx.Fail(what);
  }

  static const Json* Opt(const Json& o, const char* key) {
    auto it = o.find(key);
    return it == o.end() ? nullptr : &*it;
  }

  // Checks the name, depth and keys before making anything, then lays the entry's own values over
  // the new object or clone. Keys left out keep the template's values, while "behaviours" and
  // "children" add to what the template brought. Roots have depth 1, so with a limit of 64 the
  // 65th level is refused.
  SceneObject* Build(const Json& j, SceneObject* parent, const std::string& parentPath, size_t depth = 1) {
    if (!j.is_object()) Fail(parentPath, "an object entry must be a JSON object");
    const Json* name = Opt(j, "name");
    if (!name || !name->is_string() || name->get<std::string>().empty())
      Fail(parentPath.empty() ? std::string("?") : parentPath + "/?", "missing or empty \"name\"");
    const std::string& own = name->get_ref<const std::string&>();
    // References are paths of names, so a name that reads as a path step could never be referred to
    // (and written-out objects would not build again).
    if (own.find('/') != std::string::npos || own == "." || own == "..")
      Fail(parentPath.empty() ? own : parentPath + "/" + own,
           "a name may not contain '/' or be \".\" or \"..\" (references are paths of names)");
    // The hierarchy is built, cloned and destroyed depth first; bounding the depth keeps each of those
    // walks well inside the call stack, and the paths kept for messages linear in the content.
    if (depth > kMaxDepth)
      Fail(parentPath, "children are nested deeper than " + std::to_string(kMaxDepth) + " levels");
    std::string path = parentPath.empty() ? own : parentPath + "/" + own;
    ctx.object = path;

    static const char* kKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                  "template", "set", "behaviours", "children"};
    // A misspelt key stops the build here; otherwise its value would be dropped without a word.
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool known = false;
      for (const char* k : kKeys) known = known || it.key() == k;
      if (!known) {
        ctx.field = it.key();
        ctx.Fail("unknown object key");
      }
    }

    SceneObject* o = nullptr;
    if (const Json* t = Opt(j, "template")) {
      ctx.field = "template";
      if (!t->is_string()) ctx.Fail("expected a template name");
      SceneObject* tpl = FindTemplate(t->get<std::string>());
      if (!tpl) ctx.Fail("no template named \"" + t->get<std::string>() + "\"");
      // Counted before cloning, so that an oversized copy is never started. With 999,990 objects
      // present and a limit of 1,000,000, a template of 20 objects is refused, as 1,000,010 is
      // over.
      if (world.objectCount() + CountObjects(*tpl) > MaxObjects())
        ctx.Fail("the content makes more than " + std::to_string(MaxObjects()) + " objects");
      o = world.Clone(*tpl, parent);
      // The clone is a copy of the template, so it needs the name this entry gives it.
      o->SetName(name->get<std::string>());
    } else {
      o = world.CreateObject(name->get<std::string>(), parent);
    }
    ctx.field.clear();
    // An entry without a template has had no count check until now. Reaching the limit exactly is
    // allowed.
    if (world.objectCount() > MaxObjects())
      ctx.Fail("the content makes more than " + std::to_string(MaxObjects()) + " objects");

    if (const Json* v = Opt(j, "tag")) { std::string s; Read(*v, s, "tag"); o->SetTag(s); }
    if (const Json* v = Opt(j, "layer")) {
      int l = 0;
      Read(*v, l, "layer");
      // Read has already cleared ctx.field, so it is set again for the message.
      if (l < 0 || l > 31) { ctx.field = "layer"; ctx.Fail("layer must be 0..31"); }
      o->SetLayer(l);
    }
    if (const Json* v = Opt(j, "position")) { Vec3 p; Read(*v, p, "position"); o->SetLocalPosition(p); }
    if (const Json* v = Opt(j, "rotation")) { Quat q; Read(*v, q, "rotation"); o->SetLocalRotation(q); }
    if (const Json* v = Opt(j, "scale")) { Vec3 s; Read(*v, s, "scale"); o->SetLocalScale(s); }

    if (const Json* set = Opt(j, "set")) {
      if (!set->is_object()) { ctx.field = "set"; ctx.Fail("expected an object of kinds"); }
      for (auto it = set->begin(); it != set->end(); ++it) {
        Behaviour* target = nullptr;
        // The first behaviour of the kind is taken, so a second one of the same kind cannot be
        // reached through "set". The entry's own "behaviours" are not added until later and cannot
        // be matched here either.
        for (const auto& b : o->behaviours())
          if (it.key() == b->TypeName()) { target = b.get(); break; }
        ctx.field = "set." + it.key();
        if (!target) ctx.Fail("the template has no behaviour of this kind");
        ReadBehaviourFields(*target, it.value(), o, it.key());
      }
    }

    if (const Json* list = Opt(j, "behaviours")) {
      ctx.field = "behaviours";
      if (!list->is_array()) ctx.Fail("expected an array");
      for (size_t i = 0; i < list->size(); ++i) {
        const Json& bj = (*list)[i];
        // Set afresh for each entry, because the round before leaves its own index in ctx.field.
        ctx.object = path;
        ctx.field = "behaviours[" + std::to_string(i) + "]";
        if (!bj.is_object()) ctx.Fail("expected an object with \"type\"");
        for (auto it = bj.begin(); it != bj.end(); ++it)
          if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields") {
            ctx.field += "." + it.key();
            ctx.Fail("unknown behaviour key (fields go under \"fields\")");
          }
        const Json* type = Opt(bj, "type");
        if (!type || !type->is_string()) ctx.Fail("missing \"type\"");
        std::string kind = type->get<std::string>();
        if (!BehaviourRegistry::Has(kind)) ctx.Fail("unknown behaviour kind \"" + kind + "\"");
        // Read the fields into a detached instance first, so a bad field leaves nothing half-made.
        std::unique_ptr<Behaviour> b = BehaviourRegistry::Create(kind);
        if (const Json* e = Opt(bj, "enabled")) {
          ctx.field += ".enabled";
          if (!e->is_boolean()) ctx.Fail("expected true or false");
          // Set while the instance is still detached, so the object never holds it with the wrong
          // flag.
          b->SetEnabled(e->get<bool>());
          ctx.field = "behaviours[" + std::to_string(i) + "]";
        }
        if (const Json* f = Opt(bj, "fields")) ReadBehaviourFields(*b, *f, o, kind);
        o->AddBehaviour(std::move(b));
      }
    }
    if (const Json* v = Opt(j, "active")) {
      bool a = true;
      Read(*v, a, "active");
      o->SetActive(a);
    }
    if (const Json* kids = Opt(j, "children")) {
      ctx.field = "children";
      if (!kids->is_array()) ctx.Fail("expected an array");
      for (const Json& c : *kids) Build(c, o, path, depth + 1);
    }
    // Building the children moved ctx.object to their paths, so it is brought back to this object.
    ctx.object = path;
    ctx.field.clear();
    return o;
  }

  template <class T>
  void Read(const Json& v, T& out, const char* field) {
    // If ReadValue throws, the clearing below is skipped and the field name stays for BuildDormant
    // to report.
    ctx.field = field;
    ReadValue(v, out, ctx);
    ctx.field.clear();
  }

  void ReadBehaviourFields(Behaviour& b, const Json& fields, SceneObject* owner, const std::string& kind) {
    // Marks where this behaviour's references begin in ctx.refs. With 5 before and 7 after the
    // read, entries 5 and 6 get this owner, from which Resolve starts relative paths.
    size_t before = ctx.refs.size();
    std::string saved = ctx.field;
    ctx.field = kind;
    b.ReadFields(fields, ctx);
    ctx.field = saved;
    for (size_t i = before; i < ctx.refs.size(); ++i) ctx.refs[i].owner = owner;
  }

  // Gives null when a step finds nothing or ".." climbs above a root. "/City/Gate/Door" picks the
  // root City and then walks Gate and Door, while "../Door" starts at the owner and goes through
  // its parent. An empty path is the owner itself.
  SceneObject* Resolve(const ReadContext::PendingRef& r) {
    const std::string& p = r.path;
    // 9 is the length of "template:".
    if (p.rfind("template:", 0) == 0) return FindTemplate(std::string_view(p).substr(9));
    SceneObject* cur = nullptr;
    std::string_view rest = p;
    if (!rest.empty() && rest[0] == '/') {
      rest.remove_prefix(1);
      size_t slash = rest.find('/');
      std::string_view rootName = rest.substr(0, slash);
      for (SceneObject* root : roots)
        if (root->name() == rootName) { cur = root; break; }
      if (!cur) return nullptr;
      rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    } else {
      cur = r.owner;
    }
    while (cur && !rest.empty()) {
      size_t slash = rest.find('/');
      std::string_view part = rest.substr(0, slash);
      rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
      // Doubled and trailing slashes give empty parts, so "Gate//Door" means the same as
      // "Gate/Door".
      if (part.empty() || part == ".") continue;
      if (part == "..") { cur = cur->parent(); continue; }
      cur = cur->Find(part);
    }
    return cur;
  }

  void ResolveAll() {
    // ctx now stands at the last thing read, so each message takes its place from what was stored
    // with the reference.
    for (auto& r : ctx.refs) {
      ReadContext where;
      where.file = r.file;
      where.object = r.object;
      where.field = r.field;
      SceneObject* target = Resolve(r);
      if (!target) where.Fail("no object at \"" + r.path + "\"");
      if (!r.assign(target)) where.Fail("\"" + r.path + "\" has no behaviour of the referenced kind");
    }
  }
};
}  // namespace

void SetMaxContentObjects(size_t most) { MaxObjects() = most; }
size_t MaxContentObjects() { return MaxObjects(); }

std::string ContentRoot() { return ContentRootValue(); }
void SetContentRoot(std::string path) { ContentRootValue() = std::move(path); }

// Works on the text alone and compares whole parts: "a/../b" is refused, "a/..b" is accepted. A
// zero character is refused because C file functions would end the path there. An empty name
// passes.
bool StaysInContent(std::string_view name) {
  if (name.empty()) return true;
  if (name.front() == '/' || name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos)
    return false;
  for (size_t start = 0;;) {
    const size_t slash = name.find('/', start);
    if (name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start) == "..")
      return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

Json ReadJsonFile(const std::string& path) {
  std::string text, error;
  if (!ReadWholeFile(path, text, error)) throw ContentError(error);
  return ParseJson(text, path);
}

Json ParseJson(std::string_view text, const std::string& fileName) {
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    throw ContentError(fileName + ": not valid JSON (" + e.what() + ")");
  } catch (const std::exception& e) {
    // The reader also refuses what it can parse but not hold, such as a number beyond a double.
    throw ContentError(fileName + ": cannot be read as JSON (" + e.what() + ")");
  }
}

namespace {
void CheckFileShape(const Json& file, ReadContext& ctx) {
  if (!file.is_object() || !file.contains("objects") || !file["objects"].is_array())
    ctx.Fail("expected {\"objects\": [ ... ]}");
  for (auto it = file.begin(); it != file.end(); ++it)
    if (it.key() != "objects") {
      ctx.field = it.key();
      ctx.Fail("unknown key");
    }
}

// Builds files into a dormant world; on failure the world is emptied and the error passed on.
std::vector<SceneObject*> BuildDormant(const std::vector<std::pair<const Json*, std::string>>& files, World& into,
                                       bool batchTemplates) {
  Builder b{into, ""};
  b.batchTemplates = batchTemplates;
  try {
    for (const auto& [file, name] : files) {
      b.ctx.file = name;
      b.fileName = name;
      b.ctx.object.clear();
      b.ctx.field.clear();
      CheckFileShape(*file, b.ctx);
      for (const Json& o : (*file)["objects"]) {
        SceneObject* root = b.Build(o, nullptr, "");
        // The new root is not in roots yet, so a match is an earlier template of this batch or one
        // already shared. Adding it first would make every root match itself.
        if (batchTemplates && b.FindTemplate(root->name())) {
          b.ctx.object = root->name();
          b.ctx.field.clear();
          b.ctx.Fail("a template of this name is already defined");
        }
        b.roots.push_back(root);
      }
    }
    b.ResolveAll();
  } catch (...) {
    // A copy is walked, so that destroying roots cannot disturb the loop.
    std::vector<SceneObject*> all = into.roots();
    for (SceneObject* r : all) into.DestroyImmediate(r);
    try {
      // Throws the caught exception again so that the handlers below can sort it by type: a
      // ContentError passes unchanged, and other standard exceptions gain the place held in ctx.
      throw;
    } catch (const ContentError&) {
      throw;
    } catch (const std::exception& e) {
      // Whatever else goes wrong while reading (a value the JSON library cannot convert, memory) is
      // still a fault of this file at this place.
      throw ContentError(b.ctx.Where() + ": " + e.what());
    }
  }
  return b.roots;
}
}  // namespace

std::vector<SceneObject*> BuildObjects(const Json& file, const std::string& fileName, World& into,
                                       SceneObject* parent) {
  // Everything is built in a world that never runs and then copied over, so behaviours wake only once
  // the whole file exists with its references in place, and a bad file leaves nothing behind.
  World staging(WorldOptions{1, true});
  // These pointers belong to staging and end with it; the caller receives the copies made below.
  std::vector<SceneObject*> built = BuildDormant({{&file, fileName}}, staging, false);
  std::vector<const SceneObject*> originals(built.begin(), built.end());
  return into.CloneAll(originals, parent);
}

namespace {
// Writes just what differs from a plain object's defaults. An object cloned from a template is
// written out in full, with no "template" or "set" key.
Json WriteObject(const SceneObject& o) {
  Json j = Json::object();
  j["name"] = o.name();
  if (o.tag() != "Untagged") j["tag"] = o.tag();
  if (o.layer() != 0) j["layer"] = o.layer();
  if (!o.activeSelf()) j["active"] = false;
  if (o.localPosition() != Vec3(0)) j["position"] = WriteValue(o.localPosition());
  // Compared by angle with a small tolerance, so that rounding noise is not written as a rotation.
  if (AngleBetween(o.localRotation(), kIdentityQuat) > 1e-4f) j["rotation"] = WriteValue(o.localRotation());
  if (o.localScale() != Vec3(1)) j["scale"] = WriteValue(o.localScale());
  Json behaviours = Json::array();
  for (const auto& b : o.behaviours()) {
    Json bj = {{"type", b->TypeName()}};
    if (!b->enabled()) bj["enabled"] = false;
    Json fields = b->WriteFields();
    if (!fields.empty()) bj["fields"] = std::move(fields);
    behaviours.push_back(std::move(bj));
  }
  if (!behaviours.empty()) j["behaviours"] = std::move(behaviours);
  Json children = Json::array();
  for (const SceneObject* c : o.children()) children.push_back(WriteObject(*c));
  if (!children.empty()) j["children"] = std::move(children);
  return j;
}
}  // namespace

Json WriteObjects(const std::vector<const SceneObject*>& roots) {
  Json list = Json::array();
  for (const SceneObject* r : roots) list.push_back(WriteObject(*r));
  return Json{{"objects", std::move(list)}};
}

// --- templates ---

Templates::Templates() : world_(WorldOptions{1, true}) {}

Templates& Templates::Shared() {
  static Templates t;
  return t;
}

void Templates::Clear() {
  std::vector<SceneObject*> roots = world_.roots();
  for (SceneObject* r : roots) world_.DestroyImmediate(r);
  // Makes the next EnsureLoaded read the folder again. Templates added through AddFromJson are
  // gone too, and pointers from Find no longer hold.
  loaded_ = false;
}

void Templates::EnsureLoaded() {
  if (loaded_) return;
  LoadFolder(ContentRoot() + "/templates");
  // Set after loading, so if a bad file throws, the next call tries again. A missing folder counts
  // as loaded.
  loaded_ = true;
}

void Templates::LoadFolder(const std::string& folder) {
  if (!fs::is_directory(folder)) return;
  std::vector<fs::path> paths;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().extension() == ".json") paths.push_back(e.path());
  // Directory order is unspecified, and a template can copy only those built before it. Sorting
  // fixes that order: b.json may build on a.json, not the reverse.
  std::sort(paths.begin(), paths.end());
  std::vector<Json> docs;
  docs.reserve(paths.size());
  std::vector<std::pair<const Json*, std::string>> files;
  for (const auto& p : paths) docs.push_back(ReadJsonFile(p.string()));
  // Addresses into docs are taken only once it is full, so no later growth can move the documents.
  for (size_t i = 0; i < paths.size(); ++i) files.emplace_back(&docs[i], paths[i].string());
  AddBatch(files);
}

void Templates::AddFromJson(const Json& file, const std::string& fileName) { AddBatch({{&file, fileName}}); }

// The whole batch is built and resolved in staging first, so a fault in one file throws before
// world_ gains any of its templates.
void Templates::AddBatch(const std::vector<std::pair<const Json*, std::string>>& files) {
  World staging(WorldOptions{1, true});
  auto built = BuildDormant(files, staging, true);
  std::vector<const SceneObject*> originals(built.begin(), built.end());
  world_.CloneAll(originals);
}

// Looks at roots alone, so a child inside a template cannot be found by name.
SceneObject* Templates::Find(std::string_view name) const {
  for (SceneObject* r : world_.roots())
    if (r->name() == name) return r;
  return nullptr;
}

}  // namespace hc
