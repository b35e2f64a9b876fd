/*
 * Turns JSON into the fields of reflected types and back, and gathers what goes wrong as text
 * instead of stopping at the first bad field. LoadFields drives a load: it looks up each key in
 * the TypeInfo, hands the value to that field's codec, which may come back into LoadFields for a
 * nested record, then runs the type's checks. LoadContext is shared by all these calls; it holds
 * the position used in messages, the errors, and the references and link checks left for later.
 * TypeRegistry maps names to TypeInfo objects it does not own.
 */
#include "engine/core/reflection.h"

#include <algorithm>
#include <cctype>

#include "engine/core/close_names.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace engine {

void LoadContext::Error(std::string_view field, std::string_view message) {
    // With everything set, the text reads "a.json: object 'Root/Arm', Crane.speed: expected a
    // number, got null". An empty object path or type name drops out together with its
    // punctuation.
    std::string text = file.empty() ? std::string("<data>") : file;
    if (!objectPath.empty())
        text += ": object '" + objectPath + "'";
    text += ", ";
    if (!typeName.empty())
        text += typeName + ".";
    text += std::string(field) + ": " + std::string(message);
    _errors.push_back(std::move(text));
}

std::string FieldProblems::Text() const {
    std::string text;
    for (const Problem& problem : _problems)
        text += (text.empty() ? "" : "; ") + problem.message;
    return text;
}

void LoadContext::AddFixup(std::string_view field, std::string targetId, Fixup apply) {
    // The position is copied into the fixup because the context will have moved on to other
    // objects by the time the reference is resolved.
    _fixups.push_back(PendingFixup{file, objectPath, typeName, std::string(field),
                                   std::move(targetId), idScope, std::move(apply), _list,
                                   component});
    if (_list != nullptr)
        _listsWithFixups.insert(_list);
}

// Lists are recognised by address. Only the outermost list sets _list, so fixups from lists nested
// inside it carry the outer address and are dropped with it on a reload.
LoadContext::ListLoad::ListLoad(LoadContext& context, const void* list)
    : _context(context), _outermost(context._list == nullptr) {
    if (!_outermost)
        return;  // the outermost list's own reload already dropped what was inside it
    context._list = list;
    // The set spares a scan of all fixups when this list has none pending. Erasing the entry is
    // right because the fixups go too; AddFixup puts it back if the new elements hold references.
    if (context._listsWithFixups.erase(list) > 0) {
        std::erase_if(context._fixups,
                      [list](const PendingFixup& fixup) { return fixup.list == list; });
    }
}

LoadContext::ListLoad::~ListLoad() {
    if (_outermost)
        _context._list = nullptr;
}

// The first match wins, so where a type and its base list the same name, the one listed earlier is
// loaded. The pointer is into the fields vector and lasts only while that is not changed.
const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const FieldInfo& info : fields)
        if (info.name == field)
            return &info;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    for (const MethodInfo& info : methods)
        if (info.name == method)
            return &info;
    return nullptr;
}

namespace {
// A static inside a function is built on first use, so types can register during static
// initialisation, whatever the order of the source files. std::less<> lets Find search by
// string_view without building a string.
std::map<std::string, const TypeInfo*, std::less<>>& Types() {
    static std::map<std::string, const TypeInfo*, std::less<>> types;
    return types;
}

}  // namespace

bool TypeRegistry::Register(const TypeInfo& type) {
    // emplace keeps the existing entry on a clash, so the first type holds the name. Registering
    // the same TypeInfo again succeeds. The map stores its address, so it must outlive the
    // registry's use.
    auto [it, inserted] = Types().emplace(type.name, &type);
    if (!inserted && it->second != &type) {
        Debug::LogError("two types are registered under the name '" + type.name + "'; rename one");
        return false;
    }
    return true;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto it = Types().find(name);
    return it != Types().end() ? it->second : nullptr;
}

std::string TypeRegistry::Suggest(std::string_view name) {
    std::vector<std::string> names;
    names.reserve(Types().size());
    for (const auto& [candidate, type] : Types())
        names.push_back(candidate);
    std::vector<std::string> close = CloseNames(name, names, 1);
    return close.empty() ? std::string() : close.front();
}

namespace detail {
std::string ShortTypeName(std::string_view pretty) {
    // "... RawTypeName() [with T = Kite::AdsPrefs; ...]"
    size_t start = pretty.find("T = ");
    if (start == std::string_view::npos)
        return std::string(pretty);
    start += 4;
    // If no terminator is found, end is npos and substr simply runs to the end of the text.
    size_t end = pretty.find_first_of(";]", start);
    std::string_view full = pretty.substr(start, end - start);
    // Only the part before '<' is searched for "::", so qualified template arguments survive:
    // "ns::Box<ns::Item>" becomes "Box<ns::Item>", not "Item>".
    size_t template_start = full.find('<');
    std::string_view head = full.substr(0, template_start);
    size_t colon = head.rfind("::");
    if (colon != std::string_view::npos)
        full.remove_prefix(colon + 2);
    return std::string(full);
}
}  // namespace detail

std::string JsonKind(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "the number " + value.dump();
        case Json::value_t::string:
            return "the text \"" + CutForMessage(value.get_ref<const std::string&>()) + "\"";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        default:
            return "an unsupported value";
    }
}

std::string NumberTooLarge(double value) {
    return Format("the number {0} is too large (numbers here are at most about 3.4e38)", value);
}

// Items are written as they pass, so a failure at item 2 leaves items 0 and 1 already in out.
// Callers in need of all or nothing pass a temporary array.
bool LoadFloats(const Json& j, float* out, int count, LoadContext& c, std::string_view f) {
    if (!j.is_array() || static_cast<int>(j.size()) != count) {
        c.Error(f, "expected a list of " + std::to_string(count) + " numbers, got " + JsonKind(j));
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (!j[i].is_number()) {
            c.Error(f, "item " + std::to_string(i) + " is " + JsonKind(j[i]) + ", not a number");
            return false;
        }
        double value = j[i].get<double>();
        // Tested after narrowing: 1e39 is finite as a double but becomes infinite as a float.
        if (!std::isfinite(static_cast<float>(value))) {
            c.Error(f, "item " + std::to_string(i) + ": " + NumberTooLarge(value));
            return false;
        }
        out[i] = static_cast<float>(value);
    }
    return true;
}

bool LoadColor(const Json& j, glm::vec4& out, LoadContext& c, std::string_view f) {
    if (j.is_string()) {
        std::string text = j.get<std::string>();
        // Every digit is checked up front because std::stoi throws on text it cannot parse and
        // quietly stops at a bad second digit.
        bool hex = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                   std::all_of(text.begin() + 1, text.end(), [](char ch) {
                       return std::isxdigit(static_cast<unsigned char>(ch));
                   });
        if (!hex) {
            c.Error(f, "colour text must be #RRGGBB or #RRGGBBAA, got \"" + text + "\"");
            return false;
        }
        // Channel i starts after the '#', two digits each: in "#FF8000" channel 1 reads "80", 128
        // / 255, about 0.502.
        auto channel = [&](int i) {
            return static_cast<float>(std::stoi(text.substr(1 + 2 * i, 2), nullptr, 16)) / 255.0f;
        };
        out = glm::vec4(channel(0), channel(1), channel(2), text.size() == 9 ? channel(3) : 1.0f);
        return true;
    }
    if (j.is_array() && j.size() == 3) {
        float values[3];
        if (!LoadFloats(j, values, 3, c, f))
            return false;
        out = glm::vec4(values[0], values[1], values[2], 1.0f);
        return true;
    }
    // Any other value lands here, so LoadFloats reports wrong kinds and lengths as a list of 4
    // expected. Numbers in lists are taken as they are, neither divided by 255 nor clamped.
    float values[4];
    if (!LoadFloats(j, values, 4, c, f))
        return false;
    out = glm::vec4(values[0], values[1], values[2], values[3]);
    return true;
}

void FieldCodec<glm::quat>::Load(glm::quat& v, const Json& j, LoadContext& c, std::string_view f) {
    float euler[3];
    if (LoadFloats(j, euler, 3, c, f))
        v = EulerToQuat(glm::vec3(euler[0], euler[1], euler[2]));
}

Json FieldCodec<glm::quat>::Dump(const glm::quat& v) {
    glm::vec3 euler = QuatToEuler(v);
    return Json::array({euler.x, euler.y, euler.z});
}

// Keys missing from the JSON leave their fields untouched, so a second load can override just a
// few values. A bad key or value is reported and the rest still load.
void LoadFields(const TypeInfo& type, void* self, const Json& j, LoadContext& c,
                std::string_view fieldPrefix) {
    // Errors name the field by its full path: "GameData.allClassicMissions[2].cash".
    std::string savedType = c.typeName;
    if (fieldPrefix.empty()) {
        c.typeName = type.name;
    } else {
        // For "GameData" and the prefix "allClassicMissions[2]", typeName becomes
        // "GameData.allClassicMissions[2]"; Error then appends ".cash".
        c.typeName =
            (savedType.empty() ? std::string() : savedType + ".") + std::string(fieldPrefix);
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "type" && type.isComponent)
            continue;
        const FieldInfo* field = type.FindField(it.key());
        if (field == nullptr) {
            std::string known;
            for (const FieldInfo& info : type.fields)
                known += (known.empty() ? "" : ", ") + info.name;
            c.Error(CutForMessage(it.key()), "unknown field of " + type.name + " (fields: " +
                                                 (known.empty() ? "none" : known) + ")");
            continue;
        }
        field->load(self, it.value(), c);
    }
    // References are still unresolved here, so the check is only queued. Nested records are not
    // components and queue nothing.
    if (type.isComponent && c.component != nullptr && !type.linkChecks.empty())
        c.LinkChecks().push_back({c.file, c.objectPath, c.component});
    // Checks see the object as it now stands, including old values where a field failed to load.
    // Their problems are reported before typeName is restored, so they carry the full path.
    FieldProblems problems;
    CheckFields(type, self, problems);
    if (c.names != nullptr)
        CheckNames(type, self, *c.names, problems);
    for (const FieldProblems::Problem& problem : problems.All())
        c.Error(problem.field, problem.message);
    // An enclosing LoadFields may still be in its loop and needs its own path back for the next
    // field.
    c.typeName = savedType;
}

// The checks cast self without testing it, so it must point to an object of exactly the type
// described, not to a base subobject at another address.
void CheckFields(const TypeInfo& type, const void* self, FieldProblems& problems) {
    for (const FieldCheck& check : type.checks)
        check(self, problems);
}

void CheckNames(const TypeInfo& type, const void* self, const AssetNameCheck& names,
                FieldProblems& problems) {
    for (const NameCheck& check : type.nameChecks)
        check(self, names, problems);
}

Json DumpFields(const TypeInfo& type, const void* self) {
    Json out = Json::object();
    for (const FieldInfo& field : type.fields)
        out[field.name] = field.dump(self);
    return out;
}

}  // namespace engine
