/*
 * Holds the parts of field reading and writing that need not be templates: error messages built
 * from the read context, references queued until their objects exist, and the lookups that turn an
 * object into a handle or a path.
 */
#include "platform/reflect.h"

#include "platform/behaviour.h"
#include "platform/content.h"
#include "platform/scene_object.h"

namespace hc {

std::string ReadContext::Where() const {
  std::string w = file.empty() ? std::string("content") : file;
  if (!object.empty()) w += ": object \"" + object + "\"";
  if (!field.empty()) w += ": field \"" + field + "\"";
  return w;
}

void ReadContext::Fail(const std::string& what) const { throw ContentError(Where() + ": " + what); }

std::string JsonText(const Json& j) { return j.dump(); }
// With exceptions off, a map key that is not JSON fails ReadValue's own type check and is reported
// with its file and field.
Json ParseJsonText(const std::string& text) { return Json::parse(text, nullptr, false); }

void QueueRef(const Json& j, ReadContext& ctx, std::function<bool(SceneObject*)> assign) {
  if (j.is_null()) {
    assign(nullptr);
    return;
  }
  if (!j.is_string()) ctx.Fail("expected an object path (a string) or null");
  // File, object and field are copied because the context moves on before the reference is
  // resolved. ReadValue's assign refers to the field itself, so that field must not move until
  // then.
  ctx.refs.push_back({j.get<std::string>(), nullptr, std::move(assign), ctx.file, ctx.object, ctx.field});
}

bool AssignObjectHandle(Handle<SceneObject>& h, SceneObject* o) {
  h = o ? o->handle() : ObjectRef();
  return true;
}

// Written the way content refers to objects: "template:Name" for a template, "/Root/Child" otherwise.
std::string DescribeObject(SceneObject* o) {
  if (!o) return {};
  // A child inside a template fails the parent test and is written as a path.
  if (&o->world() == &Templates::Shared().world() && !o->parent()) return "template:" + o->name();
  return "/" + o->path();
}

#define HC_PP_INSTANTIATE_FIELD_TYPE(T)                       \
  template void ReadValue<T>(const Json&, T&, ReadContext&); \
  template Json WriteValue<T>(const T&);
HC_PP_COMMON_FIELD_TYPES(HC_PP_INSTANTIATE_FIELD_TYPE)
#undef HC_PP_INSTANTIATE_FIELD_TYPE

SceneObject* DescribeOwner(Behaviour* b) { return b ? &b->object() : nullptr; }

Behaviour* FindBehaviourByType(SceneObject* o, const std::function<bool(Behaviour*)>& match) {
  // The first match in the object's own order wins; the object must not be null, which
  // AssignHandle checks beforehand.
  for (const auto& b : o->behaviours())
    if (match(b.get())) return b.get();
  return nullptr;
}

}  // namespace hc
