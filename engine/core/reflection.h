// Per-type reflection: each component or data record lists its fields and callable
// methods once, in a static `Reflect` function. The same list loads scene data, clones
// objects (Instantiate), dumps state for debugging and finds methods by name for delayed
// calls and events wired in scene data.
//
//   class Crane : public engine::Behaviour {
//   public:
//       float speed = 1;
//       void Pick();
//       static void Reflect(engine::Reflector<Crane>& r) {
//           r.Field("speed", &Crane::speed).Method("Pick", &Crane::Pick);
//       }
//   };
//   CQ_REGISTER_COMPONENT(Crane)   // in crane.cpp: makes "Crane" loadable by name
//
// New field types plug in through a `FieldCodec<T>` specialisation (see the bottom).
//
// Values that load but make no sense (a zero radius, a negative duration) are caught by a
// check the type lists beside its fields; the scene loader runs it once the fields are
// loaded and reports each problem with file, object and field:
//   r.Field("radius", &Wheel::radius).Check([](const Wheel& w, engine::FieldProblems& p) {
//       if (!(w.radius > 0))
//           p.Add("radius", engine::Format("radius {0} must be above zero", w.radius));
//   });
//
// Fields that name an asset (a sprite, a font, a texture file, a sound) are checked by a
// second kind of check, run only by `cranequay --check-data`: the loader hands it the
// resolver of names (engine/data/asset_name_check.h), which the engine's lower layers
// cannot know themselves:
//   r.CheckNames([](const Badge& b, const engine::AssetNameCheck& names,
//                   engine::FieldProblems& p) { p.AddIfAny("icon", names.Sprite(b.icon)); });
#pragma once

#include <array>
#include <cmath>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "engine/core/close_names.h"
#include "engine/core/object.h"

namespace engine {

using Json = nlohmann::json;

class AssetNameCheck;
class Component;
class GameObject;

// ---------------------------------------------------------------------------------------
// Contexts handed to codecs

// Collects the errors of one load and the references to resolve once every object exists.
class LoadContext {
  public:
    std::string file;        // for messages
    std::string objectPath;  // object being loaded, for messages
    std::string typeName;    // component or record being loaded, for messages
    // The component being loaded: its pending references go with it if it is removed.
    const Component* component = nullptr;

    void Error(std::string_view field, std::string_view message);
    const std::vector<std::string>& Errors() const { return _errors; }
    bool HasErrors() const { return !_errors.empty(); }
    void AddError(std::string message) { _errors.push_back(std::move(message)); }

    // A reference field names an object by id; `apply` runs once all objects exist and
    // sets the field from the target (nullptr when the id was null). It returns an error
    // text, or an empty string when the target fits.
    using Fixup = std::function<std::string(GameObject* target)>;
    void AddFixup(std::string_view field, std::string targetId, Fixup apply);

    struct PendingFixup {
        std::string file, objectPath, typeName, field, targetId, scope;
        Fixup apply;
        const void* list = nullptr;  // the outermost list being loaded when it was added
        const Component* component = nullptr;
    };
    std::vector<PendingFixup>& Fixups() { return _fixups; }

    // A component whose type checks its references (Reflector::CheckLinks): loaded here,
    // checked by the loader once every reference of the file is resolved.
    struct PendingLinkCheck {
        std::string file, objectPath;
        const Component* component = nullptr;
    };
    std::vector<PendingLinkCheck>& LinkChecks() { return _linkChecks; }

    // Loading a list replaces it whole (an instance overriding its prefab's list with one
    // of another length): the references still pending from an earlier load of the same
    // list write into elements that are gone, so they are dropped first. Codecs of lists
    // hold one of these while they load the elements.
    class ListLoad {
      public:
        ListLoad(LoadContext& context, const void* list);
        ~ListLoad();
        ListLoad(const ListLoad&) = delete;
        ListLoad& operator=(const ListLoad&) = delete;

      private:
        LoadContext& _context;
        bool _outermost;
    };

    // Ids in a prefab instance are looked up inside that instance first.
    std::string idScope;

    // Set by --check-data: loaded values also have their asset names checked (not owned).
    const AssetNameCheck* names = nullptr;

  private:
    std::vector<std::string> _errors;
    std::vector<PendingFixup> _fixups;
    std::vector<PendingLinkCheck> _linkChecks;
    const void* _list = nullptr;                       // outermost list loading now
    std::unordered_set<const void*> _listsWithFixups;  // lists some pending fixup belongs to
};

// Maps originals to their clones while an object tree is copied.
class CloneContext {
  public:
    void Map(const Object* original, Object* clone) { _map[original] = clone; }
    // The clone of an object inside the copied tree, or the object itself when outside it.
    Object* Resolve(Object* original) const {
        auto it = _map.find(original);
        return it != _map.end() ? it->second : original;
    }
    // A reference whose object is gone, met while copying: the copy holds null there. The
    // scene loader asks, to refuse a reference to an object an instance removed.
    void NoteGone(ObjectId id) { _gone.push_back(id); }
    const std::vector<ObjectId>& Gone() const { return _gone; }

  private:
    std::unordered_map<const Object*, Object*> _map;
    std::vector<ObjectId> _gone;
};

// What a type's checks found wrong in its values: each problem names its field.
class FieldProblems {
  public:
    struct Problem {
        std::string field;
        std::string message;
    };
    void Add(std::string field, std::string message) {
        _problems.push_back({std::move(field), std::move(message)});
    }
    // Adds MESSAGE unless it is empty (checks of names return "" for a name that resolves).
    void AddIfAny(std::string field, std::string message) {
        if (!message.empty())
            Add(std::move(field), std::move(message));
    }
    bool Empty() const { return _problems.empty(); }
    const std::vector<Problem>& All() const { return _problems; }
    // The messages joined by "; ", for one log line.
    std::string Text() const;

  private:
    std::vector<Problem> _problems;
};

// ---------------------------------------------------------------------------------------
// Type information

using MethodArg = std::variant<std::monostate, int, float, bool, std::string>;
enum class MethodArgKind { None, Int, Float, Bool, String };

struct MethodInfo {
    std::string name;
    MethodArgKind argKind = MethodArgKind::None;
    std::function<void(void* self, const MethodArg& arg)> call;
};

struct FieldInfo {
    std::string name;
    std::function<void(void* self, const Json& value, LoadContext& context)> load;
    std::function<Json(const void* self)> dump;
    std::function<void(void* self, const void* source, CloneContext& context)> copy;
};

// Which per-frame and physics callbacks a behaviour type overrides; only those are called.
enum CallbackBits : uint32_t {
    kCallsUpdate = 1 << 0,
    kCallsFixedUpdate = 1 << 1,
    kCallsLateUpdate = 1 << 2,
};

using FieldCheck = std::function<void(const void* self, FieldProblems& problems)>;
using NameCheck =
    std::function<void(const void* self, const AssetNameCheck& names, FieldProblems& problems)>;

struct TypeInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::vector<FieldCheck> checks;      // run on loaded values; see Reflector::Check
    std::vector<FieldCheck> linkChecks;  // run once references resolve; Reflector::CheckLinks
    std::vector<NameCheck> nameChecks;   // run by --check-data; see Reflector::CheckNames
    bool isComponent = false;
    bool isAbstract = false;
    uint32_t callbacks = 0;
    std::unique_ptr<Component> (*create)() = nullptr;
    void* (*selfOf)(Component*) = nullptr;  // component -> most-derived this
    const void* (*constSelfOf)(const Component*) = nullptr;
    std::shared_ptr<void> (*makeRecord)() = nullptr;  // plain records: a default-made value

    const FieldInfo* FindField(std::string_view field) const;
    const MethodInfo* FindMethod(std::string_view method) const;
};

// Named component and record types, for scene data.
class TypeRegistry {
  public:
    static bool Register(const TypeInfo& type);
    static const TypeInfo* Find(std::string_view name);
    // The registered names closest to NAME, for "did you mean" messages.
    static std::string Suggest(std::string_view name);
};

namespace detail {
template <class T>
constexpr std::string_view RawTypeName() {
    return __PRETTY_FUNCTION__;
}
// "Kite::AdsPrefs" -> "AdsPrefs"
std::string ShortTypeName(std::string_view pretty);
}  // namespace detail

template <class T>
std::string TypeNameOf() {
    return detail::ShortTypeName(detail::RawTypeName<T>());
}

template <class T>
class Reflector;

template <class T>
concept Reflectable = requires(Reflector<T>& r) {
    T::Reflect(r);
};

template <class T>
const TypeInfo& TypeOf();

// ---------------------------------------------------------------------------------------
// Codecs

template <class T, class Enable = void>
struct FieldCodec;  // specialise for new field types: Load, Dump, Copy

template <class T>
concept HasCodec = requires {
    sizeof(FieldCodec<T>);
};

std::string JsonKind(const Json& value);
// The message for a number that does not fit a field of floats.
std::string NumberTooLarge(double value);

template <>
struct FieldCodec<bool> {
    static void Load(bool& v, const Json& j, LoadContext& c, std::string_view f) {
        if (!j.is_boolean())
            return c.Error(f, "expected true or false, got " + JsonKind(j));
        v = j.get<bool>();
    }
    static Json Dump(const bool& v) { return v; }
    static void Copy(bool& d, const bool& s, CloneContext&) { d = s; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Load(T& v, const Json& j, LoadContext& c, std::string_view f) {
        if (!j.is_number_integer())
            return c.Error(f, "expected a whole number, got " + JsonKind(j));
        auto value = j.get<long long>();
        if (value < static_cast<long long>(std::numeric_limits<T>::min()) ||
            value > static_cast<long long>(std::numeric_limits<T>::max()))
            return c.Error(f, "number " + std::to_string(value) + " is out of range");
        v = static_cast<T>(value);
    }
    static Json Dump(const T& v) { return v; }
    static void Copy(T& d, const T& s, CloneContext&) { d = s; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Load(T& v, const Json& j, LoadContext& c, std::string_view f) {
        if (!j.is_number())
            return c.Error(f, "expected a number, got " + JsonKind(j));
        double value = j.get<double>();
        if (!std::isfinite(static_cast<T>(value)))
            return c.Error(f, NumberTooLarge(value));
        v = static_cast<T>(value);
    }
    static Json Dump(const T& v) { return v; }
    static void Copy(T& d, const T& s, CloneContext&) { d = s; }
};

template <>
struct FieldCodec<std::string> {
    static void Load(std::string& v, const Json& j, LoadContext& c, std::string_view f) {
        if (!j.is_string())
            return c.Error(f, "expected text, got " + JsonKind(j));
        v = j.get<std::string>();
    }
    static Json Dump(const std::string& v) { return v; }
    static void Copy(std::string& d, const std::string& s, CloneContext&) { d = s; }
};

// Vectors are arrays of N numbers; four-component vectors (colours) also take "#RRGGBB"
// or "#RRGGBBAA".
bool LoadFloats(const Json& j, float* out, int count, LoadContext& c, std::string_view f);
bool LoadColor(const Json& j, glm::vec4& out, LoadContext& c, std::string_view f);

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static void Load(V& v, const Json& j, LoadContext& c, std::string_view f) {
        if constexpr (N == 4) {
            LoadColor(j, v, c, f);
        } else {
            float values[N];
            if (LoadFloats(j, values, N, c, f))
                for (int i = 0; i < N; ++i)
                    v[i] = values[i];
        }
    }
    static Json Dump(const V& v) {
        Json out = Json::array();
        for (int i = 0; i < N; ++i)
            out.push_back(v[i]);
        return out;
    }
    static void Copy(V& d, const V& s, CloneContext&) { d = s; }
};

// Rotations are authored as Euler angles in degrees.
template <>
struct FieldCodec<glm::quat> {
    static void Load(glm::quat& v, const Json& j, LoadContext& c, std::string_view f);
    static Json Dump(const glm::quat& v);
    static void Copy(glm::quat& d, const glm::quat& s, CloneContext&) { d = s; }
};

// Enumerations read their names (or a number); specialise EnumNames to list them:
//   template <> struct engine::EnumNames<TruckType> {
//       static constexpr std::pair<TruckType, const char*> values[] = {{TruckType::Truck1,
//       "Truck1"}, ...};
//   };
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::values;
};

template <NamedEnum E>
const char* EnumName(E value) {
    for (const auto& [v, name] : EnumNames<E>::values)
        if (v == value)
            return name;
    return "";
}

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Load(E& v, const Json& j, LoadContext& c, std::string_view f) {
        if constexpr (NamedEnum<E>) {
            if (j.is_string()) {
                for (const auto& [value, name] : EnumNames<E>::values) {
                    if (j.get<std::string>() == name) {
                        v = value;
                        return;
                    }
                }
                std::string names;
                for (const auto& [value, name] : EnumNames<E>::values)
                    names += (names.empty() ? "" : ", ") + std::string(name);
                return c.Error(f, "unknown value \"" + CutForMessage(j.get<std::string>()) +
                                      "\" (one of: " + names + ")");
            }
        }
        if (!j.is_number_integer())
            return c.Error(f, "expected a name or a whole number, got " + JsonKind(j));
        v = static_cast<E>(j.get<long long>());
    }
    static Json Dump(const E& v) {
        if constexpr (NamedEnum<E>) {
            const char* name = EnumName(v);
            if (name[0] != '\0')
                return name;
        }
        return static_cast<long long>(v);
    }
    static void Copy(E& d, const E& s, CloneContext&) { d = s; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Load(std::vector<T>& v, const Json& j, LoadContext& c, std::string_view f) {
        if (!j.is_array())
            return c.Error(f, "expected a list, got " + JsonKind(j));
        // Sized once, so reference fixups can keep addresses of the elements.
        LoadContext::ListLoad list(c, &v);
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            std::string element = std::string(f) + "[" + std::to_string(i) + "]";
            FieldCodec<T>::Load(v[i], j[i], c, element);
        }
    }
    static Json Dump(const std::vector<T>& v) {
        Json out = Json::array();
        for (const T& item : v)
            out.push_back(FieldCodec<T>::Dump(item));
        return out;
    }
    static void Copy(std::vector<T>& d, const std::vector<T>& s, CloneContext& c) {
        d.clear();
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i)
            FieldCodec<T>::Copy(d[i], s[i], c);
    }
};

template <class T, size_t N>
struct FieldCodec<std::array<T, N>> {
    static void Load(std::array<T, N>& v, const Json& j, LoadContext& c, std::string_view f) {
        if (!j.is_array() || j.size() > N)
            return c.Error(f, "expected a list of at most " + std::to_string(N) + " items, got " +
                                  JsonKind(j));
        for (size_t i = 0; i < j.size(); ++i)
            FieldCodec<T>::Load(v[i], j[i], c, std::string(f) + "[" + std::to_string(i) + "]");
    }
    static Json Dump(const std::array<T, N>& v) {
        Json out = Json::array();
        for (const T& item : v)
            out.push_back(FieldCodec<T>::Dump(item));
        return out;
    }
    static void Copy(std::array<T, N>& d, const std::array<T, N>& s, CloneContext& c) {
        for (size_t i = 0; i < N; ++i)
            FieldCodec<T>::Copy(d[i], s[i], c);
    }
};

// Runs every check of TYPE on SELF.
void CheckFields(const TypeInfo& type, const void* self, FieldProblems& problems);
// Runs every check of asset names of TYPE on SELF.
void CheckNames(const TypeInfo& type, const void* self, const AssetNameCheck& names,
                FieldProblems& problems);

// Load every listed field of a reflected record from a JSON object; unknown keys are errors.
// The type's checks then run on the result and report as load errors (and, when the
// context has a resolver of names, the type's checks of asset names).
void LoadFields(const TypeInfo& type, void* self, const Json& j, LoadContext& c,
                std::string_view fieldPrefix);
Json DumpFields(const TypeInfo& type, const void* self);

// Plain records (missions, inventory entries...) nest as JSON objects.
template <class T>
requires(Reflectable<T> && !std::is_base_of_v<Component, T>) struct FieldCodec<T> {
    static void Load(T& v, const Json& j, LoadContext& c, std::string_view f) {
        if (!j.is_object())
            return c.Error(f, "expected an object, got " + JsonKind(j));
        LoadFields(TypeOf<T>(), &v, j, c, f);
    }
    static Json Dump(const T& v) { return DumpFields(TypeOf<T>(), &v); }
    static void Copy(T& d, const T& s, CloneContext& c) {
        for (const FieldInfo& field : TypeOf<T>().fields)
            field.copy(&d, &s, c);
    }
};

// ---------------------------------------------------------------------------------------
// Reflector

template <class T>
class Reflector {
  public:
    explicit Reflector(TypeInfo& info) : _info(info) {}

    template <class C, class M>
    Reflector& Field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "field of another type");
        static_assert(HasCodec<M>, "no FieldCodec for this field type");
        M T::*m = member;
        std::string fieldName = name;
        _info.fields.push_back(FieldInfo{
            fieldName,
            [m, fieldName](void* self, const Json& j, LoadContext& c) {
                FieldCodec<M>::Load(static_cast<T*>(self)->*m, j, c, fieldName);
            },
            [m](const void* self) { return FieldCodec<M>::Dump(static_cast<const T*>(self)->*m); },
            [m](void* self, const void* source, CloneContext& c) {
                FieldCodec<M>::Copy(static_cast<T*>(self)->*m, static_cast<const T*>(source)->*m,
                                    c);
            }});
        return *this;
    }

    template <class C>
    Reflector& Method(const char* name, void (C::*method)()) {
        _info.methods.push_back(MethodInfo{
            name, MethodArgKind::None,
            [method](void* self, const MethodArg&) { (static_cast<T*>(self)->*method)(); }});
        return *this;
    }

    template <class C, class A>
    Reflector& Method(const char* name, void (C::*method)(A)) {
        using Arg = std::remove_cvref_t<A>;
        MethodArgKind kind;
        if constexpr (std::is_same_v<Arg, int>)
            kind = MethodArgKind::Int;
        else if constexpr (std::is_same_v<Arg, float>)
            kind = MethodArgKind::Float;
        else if constexpr (std::is_same_v<Arg, bool>)
            kind = MethodArgKind::Bool;
        else {
            static_assert(std::is_same_v<Arg, std::string>,
                          "methods take int, float, bool or string");
            kind = MethodArgKind::String;
        }
        _info.methods.push_back(MethodInfo{name, kind, [method](void* self, const MethodArg& arg) {
                                               const Arg* value = std::get_if<Arg>(&arg);
                                               (static_cast<T*>(self)->*method)(
                                                   value != nullptr ? *value : Arg{});
                                           }});
        return *this;
    }

    // A check of values that load but cannot work (ranges, fields that depend on each
    // other). CHECK adds a problem per bad field; it also runs for the type's subclasses.
    Reflector& Check(void (*check)(const T& self, FieldProblems& problems)) {
        _info.checks.push_back([check](const void* self, FieldProblems& problems) {
            check(*static_cast<const T*>(self), problems);
        });
        return *this;
    }

    // A check of reference fields (a list entry that names nothing, a camera that must be
    // set). References resolve only after the whole file is built, so the loader runs it
    // then, on each component whose fields the file loaded; it also runs for subclasses.
    Reflector& CheckLinks(void (*check)(const T& self, FieldProblems& problems)) {
        _info.linkChecks.push_back([check](const void* self, FieldProblems& problems) {
            check(*static_cast<const T*>(self), problems);
        });
        return *this;
    }

    // A check of fields that name assets (a sprite, a font, a sound). Loading never runs
    // it: names resolve against what the run has, so only --check-data asks, through NAMES.
    // It also runs for the type's subclasses.
    Reflector& CheckNames(void (*check)(const T& self, const AssetNameCheck& names,
                                        FieldProblems& problems)) {
        _info.nameChecks.push_back(
            [check](const void* self, const AssetNameCheck& names, FieldProblems& problems) {
                check(*static_cast<const T*>(self), names, problems);
            });
        return *this;
    }

    // Takes over the fields, methods and checks of a reflected base type.
    template <class Base>
    Reflector& Inherit() {
        static_assert(std::is_base_of_v<Base, T>);
        const TypeInfo& base = TypeOf<Base>();
        for (const FieldInfo& field : base.fields) {
            _info.fields.push_back(
                FieldInfo{field.name,
                          [load = field.load](void* self, const Json& j, LoadContext& c) {
                              load(static_cast<Base*>(static_cast<T*>(self)), j, c);
                          },
                          [dump = field.dump](const void* self) {
                              return dump(static_cast<const Base*>(static_cast<const T*>(self)));
                          },
                          [copy = field.copy](void* self, const void* source, CloneContext& c) {
                              copy(static_cast<Base*>(static_cast<T*>(self)),
                                   static_cast<const Base*>(static_cast<const T*>(source)), c);
                          }});
        }
        for (const MethodInfo& method : base.methods) {
            _info.methods.push_back(
                MethodInfo{method.name, method.argKind,
                           [call = method.call](void* self, const MethodArg& arg) {
                               call(static_cast<Base*>(static_cast<T*>(self)), arg);
                           }});
        }
        for (const FieldCheck& check : base.checks) {
            _info.checks.push_back([check](const void* self, FieldProblems& problems) {
                check(static_cast<const Base*>(static_cast<const T*>(self)), problems);
            });
        }
        for (const FieldCheck& check : base.linkChecks) {
            _info.linkChecks.push_back([check](const void* self, FieldProblems& problems) {
                check(static_cast<const Base*>(static_cast<const T*>(self)), problems);
            });
        }
        for (const NameCheck& check : base.nameChecks) {
            _info.nameChecks.push_back(
                [check](const void* self, const AssetNameCheck& names, FieldProblems& problems) {
                    check(static_cast<const Base*>(static_cast<const T*>(self)), names, problems);
                });
        }
        return *this;
    }

  private:
    TypeInfo& _info;
};

}  // namespace engine
