#pragma once
// Field lists. A behaviour or plain record names its authored fields once; that one list drives reading
// them from content JSON, copying them when a template is cloned (handles that point into the template are
// remapped to the clone) and writing them out for inspection.
//
//   struct EffectInfo { float time = 1; ObjectRef go; HC_STRUCT(EffectInfo, time, go) };
//   class Soldier : public BaseEnemy { ... HC_FIELDS_BASE(Soldier, BaseEnemy, speed, target) };
#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/handle.h"
#include "platform/json.h"
#include "platform/macros.h"
#include "platform/math.h"

namespace hc {

// A content file that cannot be used: carries one message naming the file, the object and the field.
class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where a field is being read from, for error messages, and the references to resolve once a whole file
// has been built.
struct ReadContext {
  std::string file;
  std::string object;
  std::string field;

  struct PendingRef {
    std::string path;
    SceneObject* owner = nullptr;
    std::function<bool(SceneObject*)> assign;  // false when the object lacks the referenced kind
    std::string file, object, field;
  };
  std::vector<PendingRef> refs;

  [[noreturn]] void Fail(const std::string& what) const;
  std::string Where() const;
};

// Source-to-clone correspondence while a template is copied.
struct CloneMap {
  std::unordered_map<uint32_t, uint32_t> slots;  // source slot -> clone slot
  template <class T>
  Handle<T> Remap(const Handle<T>& h) const {
    auto it = slots.find(h.index());
    if (it == slots.end() || !h.get()) return h;
    return Handle<T>(it->second, SlotTable::Generation(it->second));
  }
};

template <class T>
concept Reflected = requires(T& t, const T& o, int& v) { t.template ReflectFields<int>(v); };

template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStdArray : std::false_type {};
template <class T, size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};
template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};

// Enumerations may name their members for content files:
//   inline std::span<const EnumName<SoundType>> EnumNames(SoundType) { ... }
template <class E>
struct EnumName {
  const char* name;
  E value;
};
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) { EnumNames(e); };

// JSON to text and back, compiled once here rather than in every file with a field list.
std::string JsonText(const Json& j);
Json ParseJsonText(const std::string& text);  // a discarded value if it is not JSON

// A resolver turning a reference path into a handle once the file is complete (see content loading).
void QueueRef(const Json& j, ReadContext& ctx, std::function<bool(SceneObject*)> assign);

// Content references to assets (clips, sprites, fonts...) are read through an ADL customisation point:
//   void ReadContent(const Json&, MyAssetRef&, ReadContext&); Json WriteContent(const MyAssetRef&);
template <class T>
concept CustomContent = requires(const Json& j, T& t, ReadContext& c) { ReadContent(j, t, c); };

bool AssignObjectHandle(Handle<SceneObject>& h, SceneObject* o);
std::string DescribeObject(SceneObject* o);
SceneObject* DescribeOwner(Behaviour* b);
Behaviour* FindBehaviourByType(SceneObject* o, const std::function<bool(Behaviour*)>& match);
template <class T>
bool AssignHandle(Handle<T>& h, SceneObject* o);
template <class T>
Json DescribeHandle(const Handle<T>& h);

template <class T>
void ReadValue(const Json& j, T& out, ReadContext& ctx);
template <class T>
Json WriteValue(const T& v);
template <class T>
void CopyValue(T& dst, const T& src, const CloneMap& map);

struct FieldReader {
  const Json& obj;
  ReadContext& ctx;
  std::vector<std::string>* seen;
  template <class T>
  void operator()(const char* name, T& field) {
    auto it = obj.find(name);
    if (it == obj.end()) return;
    std::string saved = ctx.field;
    ctx.field = saved.empty() ? name : saved + "." + name;
    ReadValue(*it, field, ctx);
    ctx.field = saved;
    if (seen) seen->push_back(name);
  }
};

struct FieldWriter {
  Json& out;
  template <class T>
  void operator()(const char* name, const T& field) { out[name] = WriteValue(field); }
};

struct FieldCopier {
  const CloneMap& map;
  template <class T>
  void operator()(const char*, T& dst, const T& src) { CopyValue(dst, src, map); }
};

// Reads every listed field present in `obj`; a key that names no field is an error.
template <class T>
void ReadFieldsStrict(const Json& obj, T& target, ReadContext& ctx) {
  if (!obj.is_object()) ctx.Fail("expected an object of fields");
  std::vector<std::string> seen;
  FieldReader r{obj, ctx, &seen};
  target.ReflectFields(r);
  if (seen.size() != obj.size()) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
      if (std::find(seen.begin(), seen.end(), it.key()) == seen.end()) {
        std::string saved = ctx.field;
        ctx.field = saved.empty() ? it.key() : saved + "." + it.key();
        ctx.Fail("unknown field");
      }
    }
  }
}

template <class T>
void ReadValue(const Json& j, T& out, ReadContext& ctx) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) ctx.Fail("expected true or false");
    out = j.get<bool>();
  } else if constexpr (std::is_integral_v<T>) {
    if (!j.is_number_integer()) ctx.Fail("expected a whole number");
    // Compare as the widest type first so a value that does not fit is refused, not silently cut.
    bool fits = j.is_number_unsigned()
                    ? j.get<unsigned long long>() <= static_cast<unsigned long long>(std::numeric_limits<T>::max())
                    : j.get<long long>() >= static_cast<long long>(std::numeric_limits<T>::min()) &&
                          (j.get<long long>() < 0 ||
                           static_cast<unsigned long long>(j.get<long long>()) <=
                               static_cast<unsigned long long>(std::numeric_limits<T>::max()));
    if (!fits) ctx.Fail("the number " + JsonText(j) + " is out of range");
    out = j.get<T>();
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!j.is_number()) ctx.Fail("expected a number");
    // A double beyond the field's range has no value to convert to: refuse it rather than make infinity.
    if (j.is_number_float()) {
      double d = j.get<double>();
      if (!(d >= -static_cast<double>(std::numeric_limits<T>::max()) &&
            d <= static_cast<double>(std::numeric_limits<T>::max())))
        ctx.Fail("the number " + JsonText(j) + " is out of range");
    }
    out = j.get<T>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) ctx.Fail("expected a string");
    out = j.get<std::string>();
  } else if constexpr (std::is_enum_v<T>) {
    if (j.is_number_integer()) {
      std::underlying_type_t<T> raw{};
      ReadValue(j, raw, ctx);
      if constexpr (NamedEnum<T>) {
        bool known = false;
        for (const auto& e : EnumNames(T{})) known = known || static_cast<std::underlying_type_t<T>>(e.value) == raw;
        if (!known) ctx.Fail("no enumeration value is " + JsonText(j));
      }
      out = static_cast<T>(raw);
    } else if constexpr (NamedEnum<T>) {
      if (!j.is_string()) ctx.Fail("expected an enumeration name or number");
      std::string s = j.get<std::string>();
      for (const auto& e : EnumNames(T{})) {
        if (s == e.name) { out = e.value; return; }
      }
      ctx.Fail("unknown enumeration value \"" + s + "\"");
    } else {
      ctx.Fail("expected an enumeration number");
    }
  } else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4>) {
    constexpr int n = T::length();
    if (!j.is_array() || j.size() != n) ctx.Fail("expected an array of " + std::to_string(n) + " numbers");
    for (int i = 0; i < n; ++i) {
      if (!j[i].is_number()) ctx.Fail("expected an array of " + std::to_string(n) + " numbers");
      float v = 0;
      ReadValue(j[i], v, ctx);
      out[i] = v;
    }
  } else if constexpr (std::is_same_v<T, Quat>) {
    Vec3 e;
    ReadValue(j, e, ctx);
    out = QuatFromEuler(e);
  } else if constexpr (std::is_same_v<T, Color>) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) ctx.Fail("expected a colour [r, g, b] or [r, g, b, a]");
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) ctx.Fail("expected a colour [r, g, b] or [r, g, b, a]");
      ReadValue(j[i], c[i], ctx);
    }
    out = {c[0], c[1], c[2], c[3]};
  } else if constexpr (IsHandle<T>::value) {
    QueueRef(j, ctx, [&out](SceneObject* o) { return AssignHandle(out, o); });
  } else if constexpr (IsVector<T>::value) {
    if (!j.is_array()) ctx.Fail("expected an array");
    out.clear();
    out.resize(j.size());
    std::string saved = ctx.field;
    for (size_t i = 0; i < j.size(); ++i) {
      ctx.field = saved + "[" + std::to_string(i) + "]";
      ReadValue(j[i], out[i], ctx);
    }
    ctx.field = saved;
  } else if constexpr (IsStdArray<T>::value) {
    if (!j.is_array() || j.size() != out.size()) ctx.Fail("expected an array of " + std::to_string(out.size()));
    std::string saved = ctx.field;
    for (size_t i = 0; i < j.size(); ++i) {
      ctx.field = saved + "[" + std::to_string(i) + "]";
      ReadValue(j[i], out[i], ctx);
    }
    ctx.field = saved;
  } else if constexpr (IsMap<T>::value) {
    if (!j.is_object()) ctx.Fail("expected an object");
    out.clear();
    std::string saved = ctx.field;
    for (auto it = j.begin(); it != j.end(); ++it) {
      ctx.field = saved + "." + it.key();
      typename T::key_type key;
      if constexpr (std::is_same_v<typename T::key_type, std::string>) {
        key = it.key();
      } else {
        ReadValue(ParseJsonText(it.key()), key, ctx);
      }
      ReadValue(it.value(), out[key], ctx);
    }
    ctx.field = saved;
  } else if constexpr (CustomContent<T>) {
    ReadContent(j, out, ctx);
  } else if constexpr (Reflected<T>) {
    ReadFieldsStrict(j, out, ctx);
  } else {
    static_assert(sizeof(T) == 0, "field type has no content form");
  }
}

template <class T>
Json WriteValue(const T& v) {
  if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
    return v;
  } else if constexpr (std::is_enum_v<T>) {
    if constexpr (NamedEnum<T>) {
      for (const auto& e : EnumNames(T{}))
        if (e.value == v) return e.name;
    }
    return static_cast<long long>(v);
  } else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4>) {
    Json a = Json::array();
    for (int i = 0; i < T::length(); ++i) a.push_back(v[i]);
    return a;
  } else if constexpr (std::is_same_v<T, Quat>) {
    return WriteValue(EulerFromQuat(v));
  } else if constexpr (std::is_same_v<T, Color>) {
    return Json::array({v.r, v.g, v.b, v.a});
  } else if constexpr (IsHandle<T>::value) {
    return DescribeHandle(v);
  } else if constexpr (IsVector<T>::value || IsStdArray<T>::value) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(WriteValue(e));
    return a;
  } else if constexpr (IsMap<T>::value) {
    Json o = Json::object();
    for (const auto& [k, e] : v) {
      if constexpr (std::is_same_v<typename T::key_type, std::string>) o[k] = WriteValue(e);
      else o[JsonText(WriteValue(k))] = WriteValue(e);
    }
    return o;
  } else if constexpr (requires { WriteContent(v); }) {
    return WriteContent(v);
  } else if constexpr (Reflected<T>) {
    Json o = Json::object();
    FieldWriter w{o};
    const_cast<T&>(v).ReflectFields(w);
    return o;
  } else {
    static_assert(sizeof(T) == 0, "field type has no written form");
  }
}

template <class T>
void CopyValue(T& dst, const T& src, const CloneMap& map) {
  if constexpr (IsHandle<T>::value) {
    dst = map.Remap(src);
  } else if constexpr (IsVector<T>::value) {
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) CopyValue(dst[i], src[i], map);
  } else if constexpr (IsStdArray<T>::value) {
    for (size_t i = 0; i < src.size(); ++i) CopyValue(dst[i], src[i], map);
  } else if constexpr (IsMap<T>::value) {
    dst.clear();
    for (const auto& [k, v] : src) CopyValue(dst[k], v, map);
  } else if constexpr (Reflected<T>) {
    FieldCopier c{map};
    dst.ReflectPairs(src, c);
  } else {
    dst = src;
  }
}

template <class T>
bool AssignHandle(Handle<T>& h, SceneObject* o) {
  if constexpr (std::is_same_v<T, SceneObject>) {
    return AssignObjectHandle(h, o);
  } else {
    if (!o) { h.Reset(); return true; }
    Behaviour* b = FindBehaviourByType(o, [](Behaviour* c) { return dynamic_cast<T*>(c) != nullptr; });
    if (!b) return false;
    h = Handle<T>(Handle<Behaviour>(b).index(), Handle<Behaviour>(b).generation());
    return true;
  }
}

template <class T>
Json DescribeHandle(const Handle<T>& h) {
  if (h.IsNull()) return nullptr;
  if constexpr (std::is_same_v<T, SceneObject>) {
    return DescribeObject(h.get());
  } else {
    Handle<Behaviour> b(h.index(), h.generation());
    return b.get() ? Json(DescribeObject(DescribeOwner(b.get()))) : Json(nullptr);
  }
}
// The field types nearly every behaviour uses are read and written by code compiled once, in reflect.cpp,
// rather than in every file that holds a field list (most of a game file's compile time went there).
#define HC_PP_COMMON_FIELD_TYPES(X)                                                                    \
  X(bool) X(int) X(unsigned) X(long long) X(float) X(double) X(std::string) X(Vec2) X(Vec3) X(Vec4)   \
  X(Quat) X(Color) X(ObjectRef) X(std::vector<int>) X(std::vector<float>) X(std::vector<std::string>) \
  X(std::vector<Vec3>) X(std::vector<ObjectRef>)
#define HC_PP_EXTERN_FIELD_TYPE(T)                                   \
  extern template void ReadValue<T>(const Json&, T&, ReadContext&); \
  extern template Json WriteValue<T>(const T&);
HC_PP_COMMON_FIELD_TYPES(HC_PP_EXTERN_FIELD_TYPE)
#undef HC_PP_EXTERN_FIELD_TYPE

}  // namespace hc

#define HC_PP_FIELD_VISIT_PLAIN(f) v(#f, f);
#define HC_PP_FIELD_VISIT_KEYED(f, key) v(key, f);
#define HC_PP_FIELD_VISIT(item) HC_PP_KEYED(item, HC_PP_FIELD_VISIT_PLAIN, HC_PP_FIELD_VISIT_KEYED)
#define HC_PP_FIELD_PAIR_PLAIN(f) v(#f, f, other.f);
#define HC_PP_FIELD_PAIR_KEYED(f, key) v(key, f, other.f);
#define HC_PP_FIELD_PAIR(item) HC_PP_KEYED(item, HC_PP_FIELD_PAIR_PLAIN, HC_PP_FIELD_PAIR_KEYED)

// For plain records: fields are read, copied and written in the order given.
#define HC_STRUCT(Type, ...)                                         \
 public:                                                             \
  template <class V>                                                 \
  void ReflectFields(V& v) {                                         \
    HC_FOR_EACH(HC_PP_FIELD_VISIT, __VA_ARGS__)                      \
  }                                                                  \
  template <class V>                                                 \
  void ReflectPairs(const Type& other, V& v) {                       \
    (void)other;                                                     \
    HC_FOR_EACH(HC_PP_FIELD_PAIR, __VA_ARGS__)                       \
  }
