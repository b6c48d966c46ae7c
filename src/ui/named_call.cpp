/*
 * Searches a scene object tree for a behaviour by operation or field name, then runs that
 * operation or writes that field. CallBelow and FindWithField give FindBelow different tests, and
 * SetFieldBelow builds on FindWithField. A null root counts as nothing found.
 */
#include "ui/named_call.h"

#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/scene_object.h"

namespace hc {

namespace {
// Depth first, an object's own behaviours before its children, so a match on a parent wins over
// one further down.
template <class F>
Behaviour* FindBelow(SceneObject* root, F&& match) {
  if (!root) return nullptr;
  for (const auto& b : root->behaviours())
    if (match(*b)) return b.get();
  for (SceneObject* c : root->children())
    if (Behaviour* b = FindBelow(c, match)) return b;
  return nullptr;
}
}  // namespace

bool CallBelow(SceneObject* root, std::string_view operation, std::optional<int> argument) {
  const NamedOperation* op = nullptr;
  Behaviour* target = FindBelow(root, [&](Behaviour& b) {
    // Overwritten at each behaviour tried; the search stops at the first non-null result, so after
    // a hit op belongs to target.
    op = b.Operations().Find(operation, argument.has_value());
    return op != nullptr;
  });
  if (!target) {
    log::Info("{}: not yet available", operation);
    return false;
  }
  if (op->intArg) op->intArg(target, argument.value_or(0));
  else op->noArg(target);
  return true;
}

Behaviour* FindWithField(SceneObject* root, std::string_view field) {
  return FindBelow(root, [&](Behaviour& b) { return b.WriteFields().contains(field); });
}

bool SetFieldBelow(SceneObject* root, std::string_view field, const Json& value) {
  Behaviour* b = FindWithField(root, field);
  if (!b) {
    log::Info("{}: not yet available", field);
    return false;
  }
  ReadContext ctx;
  ctx.file = "HUD";
  ctx.object = b->object().name();
  // The value is wrapped as a one-field object for ReadFields: field "speed" with value 3 becomes
  // {"speed": 3}.
  Json fields = Json::object();
  fields[std::string(field)] = value;
  try {
    b->ReadFields(fields, ctx);
    if (auto* collider = dynamic_cast<Collider*>(b)) collider->Edited();
  } catch (const ContentError& e) {
    log::Error("{}", e.what());
    return false;
  }
  return true;
}

}  // namespace hc
