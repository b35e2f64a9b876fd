/*
 * Builds scenes and prefab templates from JSON into objects that have not woken. A scene goes
 * through Parse, BuildSome until it returns true, Finish and then TakeScene; BuildTemplate takes a
 * prefab file through the same building and the same closing passes. Build makes one object with
 * its components and children, or hands over to BuildPrefabInstance, which copies a template and
 * applies the instance's changes. References wait in _context as fixups until the objects exist
 * and are then found through _ids. Errors collect in _context while building goes on, so one run
 * reports as many as it can.
 */
#include "engine/data/scene_builder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <set>

#include "engine/core/close_names.h"
#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/object_copy.h"
#include "engine/core/transform.h"
#include "engine/data/json_file.h"

namespace engine {

namespace {
// The keys of plain objects and of prefab instances together. Build refuses "overrides" by itself,
// because that key has a meaning on an instance alone.
const char* const kObjectKeys[] = {"id",         "name",     "tag",      "layer",
                                   "active",     "position", "rotation", "scale",
                                   "components", "children", "prefab",   "overrides"};
// An object's own keys, which an override may change too.
const char* const kPropertyKeys[] = {"name",     "tag",      "layer", "active",
                                     "position", "rotation", "scale"};

template <size_t N>
bool IsOneOf(const char* const (&keys)[N], const std::string& key) {
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

// Scope "car" and id "wheel" give "car/wheel"; an empty scope gives plain "wheel". ResolveFixups
// cuts scopes at the same slash when it searches outward, so the two must agree on the separator.
std::string Scoped(const std::string& scope, const std::string& id) {
    return scope.empty() ? id : scope + "/" + id;
}

// Index in the high half, generation in the low: index 3 with generation 2 gives 0x300000002. Ids
// that share an index but differ in generation get different keys, so an object gone is not taken
// for a later one in its place.
uint64_t IdKey(ObjectId id) {
    return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

std::string Quoted(std::string_view text) {
    // Appended, not a chain of +: g++ 12 warns wrongly on the chain in release builds.
    std::string quoted = "\"";
    quoted += CutForMessage(text);
    quoted += '"';
    return quoted;
}

// Positions within 100 km of the origin, scales up to 10,000 and angles up to 100 turns:
// beyond that the float maths of physics and rendering no longer hold.
constexpr float kMaxPosition = 100000;
constexpr float kMaxScale = 10000;
constexpr float kMaxAngle = 36000;

// The limit itself passes, on either side of zero. The comparisons are written so that a NaN
// component fails them and is refused with the values out of range.
bool Within(const glm::vec3& v, float limit) {
    return std::abs(v.x) <= limit && std::abs(v.y) <= limit && std::abs(v.z) <= limit;
}

// Levels of objects from OBJECT down, OBJECT counting as one.
int Height(const GameObject& object) {
    // An object without children gives 1. BuildTemplate stores the result for the root, so an
    // instance can be checked against the depth limit before anything is copied.
    int below = 0;
    for (const auto& child : object.Children())
        below = std::max(below, Height(*child));
    return below + 1;
}

// Levels of objects above and including OBJECT in its build.
int DepthOf(const GameObject& object) {
    // A scene root gives 1 and its grandchild 3. Children added by an override need this count,
    // because the override reaches its object by path and not by walking down level by level.
    int depth = 1;
    for (const Transform* t = object.transform->Parent(); t != nullptr; t = t->Parent())
        ++depth;
    return depth;
}

void CollectTree(const GameObject& object, std::set<const GameObject*>& objects,
                 std::set<const Component*>& components) {
    objects.insert(&object);
    for (const auto& component : object.Components())
        components.insert(component.get());
    for (const auto& child : object.Children())
        CollectTree(*child, objects, components);
}

// "MeshRenderer[1]" -> "MeshRenderer" and 1; "MeshRenderer" -> itself and -1.
bool SplitIndex(const std::string& key, std::string* type, int* index) {
    *index = -1;
    // Without a bracket the whole key is the type and the index stays -1, which ApplyOverride
    // reads as "no number given".
    size_t open = key.find('[');
    if (open == std::string::npos) {
        *type = key;
        return true;
    }
    // Refuses an unclosed bracket and an empty one: in "Gear[]" the bracket is at 4 and the size
    // is 6, so 4 + 2 >= 6. "Gear[0]" has size 7 and passes, leaving one digit to cut out.
    if (key.back() != ']' || open + 2 >= key.size())
        return false;
    std::string digits = key.substr(open + 1, key.size() - open - 2);
    // Four digits at most keep std::stoi within int, and digits alone rule out "Gear[-1]", which
    // would otherwise look like a key without a number.
    if (digits.size() > 4 || !std::all_of(digits.begin(), digits.end(), ::isdigit))
        return false;
    *type = key.substr(0, open);
    *index = std::stoi(digits);
    return true;
}

// Saves what the context says about where it is loading, and puts it back.
class ContextScope {
  public:
    explicit ContextScope(LoadContext& context)
        : _context(context),
          _file(context.file),
          _idScope(context.idScope),
          _objectPath(context.objectPath),
          _typeName(context.typeName),
          _component(context.component) {}
    // Runs on each way out of Build, so a refused child leaves its parent's context as it was.
    // Errors, fixups and link checks are left alone on purpose: they must pile up across the whole
    // build.
    ~ContextScope() {
        _context.file = std::move(_file);
        _context.idScope = std::move(_idScope);
        _context.objectPath = std::move(_objectPath);
        _context.typeName = std::move(_typeName);
        _context.component = _component;
    }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

  private:
    // A reference to the builder's own context, so a ContextScope must not outlive the builder.
    // Scopes nest with the recursion of Build and are undone innermost first.
    LoadContext& _context;
    std::string _file, _idScope, _objectPath, _typeName;
    const Component* _component;
};
}  // namespace

SceneBuilder::SceneBuilder(Engine& engine, std::string sceneName)
    : _engine(engine), _name(std::move(sceneName)) {
    _file = engine.AssetsDir() + "/scenes/" + _name + ".json";
    _context.file = _file;
}

// Has work to do when the scene was not handed on: a load given up halfway, or a template with
// errors. After TakeScene, or once BuildTemplate has moved the scene to its holder, _scene is null
// and nothing is destroyed.
SceneBuilder::~SceneBuilder() {
    if (_scene) {
        // Never activated: nothing woke, so taking it down calls no component code.
        while (!_scene->Roots().empty())
            _engine.DestroyImmediate(*_scene->Roots().back());
    }
}

bool SceneBuilder::Parse() {
    std::string error;
    if (!ReadJsonFile(_file, _document, &error)) {
        _context.AddError(error);
        return false;
    }
    if (!_document.is_object() || !_document.contains("objects") ||
        !_document["objects"].is_array()) {
        _context.AddError(_file + ": a scene file is {\"objects\": [...]}");
        return false;
    }
    // Unknown keys are reported but do not stop the parse, so a misspelt key does not hide the
    // errors further down.
    for (auto it = _document.begin(); it != _document.end(); ++it) {
        if (it.key() != "objects")
            _context.AddError(_file + ": unknown top-level key " + Quoted(it.key()));
    }
    // Made even when unknown keys were reported, so the objects can still be built for their
    // errors, although the result is false. The returns above leave _scene null, which BuildSome
    // takes as finished and Finish as failed.
    _scene = std::make_unique<Scene>(_name, _engine.scenes.BuildIndexOf(_name));
    return !_context.HasErrors();
}

size_t SceneBuilder::RootEntryCount() const {
    return _document.contains("objects") ? _document["objects"].size() : 0;
}

// Builds up to MAXROOTS more root entries, each with everything below it, and returns true when
// none are left. Without a scene it returns true at once, so a caller that loops until it is done
// also ends after a failed Parse.
bool SceneBuilder::BuildSome(size_t maxRoots) {
    if (!_scene)
        return true;
    const Json& objects = _document["objects"];
    // With 10 entries, _next at 8 and a budget of 5, the end is 10, not 13.
    size_t end = std::min(objects.size(), _next + maxRoots);
    // _next moves on even when Build refuses an entry: the error is noted, and the entry is
    // neither tried again nor left holding up the rest.
    for (; _next < end; ++_next)
        Build(objects[_next], nullptr, "", _file, 1);
    return _next >= objects.size();
}

float SceneBuilder::Progress() const {
    size_t total = RootEntryCount();
    // A scene without objects counts as complete, which also avoids dividing by zero. With 3 of 4
    // entries done the result is 0.75.
    return total == 0 ? 1.0f : static_cast<float>(_next) / static_cast<float>(total);
}

bool SceneBuilder::Finish() {
    if (!_scene)
        return false;
    // The order matters. Link checks read the fields that the fixups fill in, and the last pass
    // looks at the references as they finally stand. All three run even if the first finds errors.
    // Every root must have been built by now, or ids in the entries still to come count as
    // dangling.
    ResolveFixups();
    RunLinkChecks();
    RefuseReferencesToRemoved();
    return !_context.HasErrors();
}

// Ownership passes to the caller and _scene becomes null, so the destructor leaves the objects
// alone.
std::unique_ptr<Scene> SceneBuilder::TakeScene() {
    return std::move(_scene);
}

void SceneBuilder::RegisterId(const std::string& scope, const std::string& id, GameObject* object,
                              const std::string& file) {
    // On a repeated id the first object keeps it, since emplace does not overwrite; the second
    // object stays in the scene without an id and the build counts as failed.
    std::string key = Scoped(scope, id);
    if (!_ids.emplace(key, object).second)
        _context.AddError(file + ": object id " + Quoted(key) + " is used twice");
}

GameObject* SceneBuilder::Build(const Json& entry, Transform* parent, const std::string& scope,
                                const std::string& file, int depth) {
    // Declared before the first return, so that each exit below puts the caller's file, scope and
    // object path back.
    ContextScope saved(_context);
    _context.file = file;
    _context.idScope = scope;  // references from here look inside this prefab instance first
    if (!entry.is_object()) {
        _context.AddError(file + ": an object entry must be a JSON object, got " + JsonKind(entry));
        return nullptr;
    }
    if (depth > kMaxObjectDepth) {
        // Said once for each builder. Later entries that are too deep are dropped without a
        // message, or one runaway hierarchy would fill the error list.
        if (!_tooDeepReported)
            _context.AddError(file + ": objects nest more than " + std::to_string(kMaxObjectDepth) +
                              " levels deep (children inside children); flatten the hierarchy");
        _tooDeepReported = true;
        return nullptr;
    }
    if (entry.contains("prefab"))
        return BuildPrefabInstance(entry, parent, scope, file, depth, false);
    // The object needs a name before its properties are applied, because its path appears in the
    // error messages. "name" wins over "id"; a "name" that is not text is passed over here and
    // reported by ApplyObjectProperties.
    std::string name = "GameObject";
    if (entry.contains("name") && entry["name"].is_string())
        name = entry["name"].get<std::string>();
    else if (entry.contains("id") && entry["id"].is_string())
        name = entry["id"].get<std::string>();

    GameObject* object = parent != nullptr ? _engine.CreateGameObject(name, parent)
                                           : _engine.CreateGameObject(name, *_scene);
    _context.objectPath = object->Path();
    // Cleared so that errors about the object itself do not name a component of the object built
    // before it.
    _context.typeName.clear();
    _context.component = nullptr;
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        if (!IsOneOf(kObjectKeys, it.key()) || it.key() == "overrides")
            _context.Error(CutForMessage(it.key()),
                           "unknown object key (keys: id, name, tag, layer, active, position, "
                           "rotation, scale, components, children, prefab)");
    }
    if (entry.contains("id")) {
        if (entry["id"].is_string())
            RegisterId(scope, entry["id"].get<std::string>(), object, file);
        else
            _context.Error("id", "expected text, got " + JsonKind(entry["id"]));
    }
    ApplyObjectProperties(*object, entry);
    if (entry.contains("components"))
        AddComponents(*object, entry["components"]);
    if (entry.contains("children"))
        AddChildren(*object, entry["children"], scope, file, depth);
    return object;
}

const PrefabLibrary::Template* SceneBuilder::FindPrefab(const std::string& name,
                                                        const std::string& file) {
    // A scene may hold fifty instances of one broken prefab. The name is remembered at the first
    // refusal, so its errors are listed once and the other instances are skipped.
    if (_refusedPrefabs.count(name) > 0)
        return nullptr;  // said already
    // Notes the refusal in one place for each case below. An empty message means that the reasons
    // have been added to the context already.
    auto refuse = [&](std::string message) -> const PrefabLibrary::Template* {
        if (!message.empty())
            _context.AddError(std::move(message));
        _refusedPrefabs.insert(name);
        return nullptr;
    };
    if (!PrefabLibrary::IsPrefabName(name))
        return refuse(file + ": prefab " + Quoted(name) +
                      " is not a prefab name: names are paths below assets/prefabs, without "
                      "\"..\" or a leading \"/\"");
    std::string problem;
    const PrefabLibrary::Template* prefab =
        _engine.GetOrAddModule<PrefabLibrary>().Get(name, &problem);
    if (prefab == nullptr)
        return refuse(file + ": prefab " + Quoted(name) + " " + problem);
    // Done before the refusals below, not after. A template that holds a missing or broken prefab
    // must also carry that prefab's stamps, or it would not be built again when the file appears
    // or is mended.
    _files.insert(_files.end(), prefab->files.begin(), prefab->files.end());
    if (prefab->missing)
        return refuse(file + ": missing prefab " + Quoted(name) + " (expected the file " +
                      prefab->path + ")");
    if (prefab->root == nullptr) {
        // The inner prefab's errors are passed on as they stand, so the file that holds the
        // instance fails for the reason found inside.
        for (const std::string& error : prefab->errors)
            _context.AddError(error);
        return refuse("");
    }
    return prefab;
}

GameObject* SceneBuilder::CopyTemplate(const PrefabLibrary::Template& prefab, Transform* parent,
                                       const std::string& innerScope, const std::string& file) {
    CloneContext copies;
    // Either the parent or the scene is given, not both: a copy without a parent becomes a root of
    // _scene, which must therefore exist.
    GameObject* copy = CopyObjectTree(_engine, *prefab.root, parent,
                                      parent != nullptr ? nullptr : _scene.get(), copies);
    // COPIES knows which copy belongs to which original. The template's id "wheel" under the scope
    // "car1" is registered as "car1/wheel" and leads to this instance's wheel, not to the
    // template's.
    for (const auto& [id, original] : prefab.ids)
        RegisterId(innerScope, id, static_cast<GameObject*>(copies.Resolve(original)), file);
    return copy;
}

// Copies the template, registers its ids and then lays the entry's own changes over the copy:
// properties, added components, overrides and at last children. It changes the file, path and
// scope in _context and counts on the ContextScope in Build to restore them; BuildTemplate calls
// it directly for a variant's root, on a builder that has built nothing before.
GameObject* SceneBuilder::BuildPrefabInstance(const Json& entry, Transform* parent,
                                              const std::string& scope, const std::string& file,
                                              int depth, bool variantRoot) {
    if (!entry["prefab"].is_string()) {
        _context.AddError(file + ": \"prefab\" must name a prefab, got " +
                          JsonKind(entry["prefab"]));
        return nullptr;
    }
    std::string prefabName = entry["prefab"].get<std::string>();
    const PrefabLibrary::Template* prefab = FindPrefab(prefabName, file);
    if (prefab == nullptr)
        return nullptr;
    // The prefab's root stands at DEPTH itself, hence the minus one: at depth 3, a prefab 4 levels
    // high reaches down to level 6.
    if (depth - 1 + prefab->height > kMaxObjectDepth) {
        if (!_tooDeepReported)
            _context.AddError(file + ": objects nest more than " + std::to_string(kMaxObjectDepth) +
                              " levels deep with prefab " + Quoted(prefabName) +
                              " inside; flatten the hierarchy");
        _tooDeepReported = true;
        return nullptr;
    }
    const bool namedId = entry.contains("id") && entry["id"].is_string();
    // An instance without an id gets one of its own, such as "wheel#1" and then "wheel#2". Two
    // unnamed instances of one prefab thus keep their inner ids apart.
    std::string instanceId =
        namedId ? entry["id"].get<std::string>() : prefabName + "#" + std::to_string(++_autoIds);
    // A variant's base is the variant itself: its ids are the variant's own.
    std::string innerScope = variantRoot ? scope : Scoped(scope, instanceId);
    // Checked before the copy is made, so there is nothing to take down again. A variant's root
    // skips this because its ids go straight into SCOPE.
    if (!variantRoot && _ids.count(Scoped(scope, instanceId)) > 0) {
        // Said here, where the file repeats the id, not once for every id inside the prefab.
        _context.AddError(file + ": object id " + Quoted(Scoped(scope, instanceId)) +
                          " is used twice");
        return nullptr;
    }
    GameObject* object = CopyTemplate(*prefab, parent, innerScope, file);
    // A variant without an id gets no generated one. If it names an id that its base already
    // holds, RegisterId reports it as used twice.
    if (!variantRoot || namedId)
        RegisterId(scope, instanceId, object, file);
    _context.file = file;
    _context.objectPath = object->Path();
    _context.typeName.clear();
    _context.component = nullptr;
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        if (!IsOneOf(kObjectKeys, it.key()))
            _context.Error(CutForMessage(it.key()),
                           "unknown prefab instance key (keys: prefab, id, name, tag, layer, "
                           "active, position, rotation, scale, components, children, overrides)");
    }
    if (entry.contains("id") && !namedId)
        _context.Error("id", "expected text, got " + JsonKind(entry["id"]));
    // Keys the entry leaves out keep the prefab's values. A position given here replaces the one
    // of the prefab's root and is not added to it.
    ApplyObjectProperties(*object, entry);
    // What the instance adds or changes inside itself sees the instance's ids first.
    _context.idScope = innerScope;
    // Added before the overrides, which therefore see these components too. If the prefab has one
    // Gear and the entry adds another, the plain override key "Gear" is ambiguous and must become
    // "Gear[0]" or "Gear[1]".
    if (entry.contains("components"))
        AddComponents(*object, entry["components"]);
    if (entry.contains("overrides"))
        ApplyOverrides(*object, entry["overrides"], scope, file);
    // Children listed at the instance belong to the surrounding file: their ids go into SCOPE, not
    // under the instance's id. They are built after the overrides, so an override path cannot
    // reach them.
    _context.idScope = scope;
    if (entry.contains("children"))
        AddChildren(*object, entry["children"], scope, file, depth);
    return object;
}

void SceneBuilder::ApplyObjectProperties(GameObject& object, const Json& entry) {
    if (entry.contains("name")) {
        if (entry["name"].is_string())
            object.SetName(entry["name"].get<std::string>());
        else
            _context.Error("name", "expected text, got " + JsonKind(entry["name"]));
    }
    if (entry.contains("tag"))
        FieldCodec<std::string>::Load(object.tag, entry["tag"], _context, "tag");
    if (entry.contains("layer")) {
        // Loaded into a local first, so a number outside 0-31 is reported and does not reach the
        // object.
        int layer = object.Layer();
        FieldCodec<int>::Load(layer, entry["layer"], _context, "layer");
        if (layer < 0 || layer > 31)
            _context.Error("layer", "layers are 0-31, got " + std::to_string(layer));
        else
            object.SetLayer(layer);
    }
    if (entry.contains("active")) {
        bool active = true;
        FieldCodec<bool>::Load(active, entry["active"], _context, "active");
        object.SetActive(active);
    }
    Transform& t = *object.transform;
    // Gives a value when the key is present, well formed and within LIMIT. In the other cases the
    // transform keeps what it had: the defaults of a new object, or the prefab's values on an
    // instance.
    auto load = [&](const char* key, float limit, const char* what) -> std::optional<glm::vec3> {
        if (!entry.contains(key))
            return std::nullopt;
        glm::vec3 v(0);
        // A failed load is recognised by the error list having grown, so the range check does not
        // add a second error for the same key.
        size_t errors = _context.Errors().size();
        FieldCodec<glm::vec3>::Load(v, entry[key], _context, key);
        if (_context.Errors().size() != errors)
            return std::nullopt;
        if (!Within(v, limit)) {
            _context.Error(key, Format("{0} {1} is out of range ({2} at most {3} from zero)", key,
                                       entry[key].dump(), what, limit));
            return std::nullopt;
        }
        return v;
    };
    if (auto v = load("position", kMaxPosition, "positions are"))
        t.SetLocalPosition(*v);
    if (auto v = load("rotation", kMaxAngle, "angles are"))
        t.SetLocalRotation(EulerToQuat(*v));
    if (auto v = load("scale", kMaxScale, "scales are"))
        t.SetLocalScale(*v);
}

void SceneBuilder::AddComponents(GameObject& object, const Json& components) {
    if (!components.is_array()) {
        _context.Error("components", "expected a list of components");
        return;
    }
    // A faulty entry is reported and skipped, and the ones after it are still added. That shows
    // more errors in one run; the build fails in any case.
    for (size_t i = 0; i < components.size(); ++i) {
        const Json& entry = components[i];
        // The context may still hold the type of the component before, and an error about this
        // entry must not be put down to it.
        _context.typeName.clear();
        std::string where = "components[" + std::to_string(i) + "]";
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            _context.Error(where, "a component is {\"type\": \"Name\", fields...}");
            continue;
        }
        const std::string& typeName = entry["type"].get_ref<const std::string&>();
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (type == nullptr || !type->isComponent) {
            std::string suggestion = TypeRegistry::Suggest(typeName);
            _context.Error(
                where, "unknown component type " + Quoted(typeName) +
                           (suggestion.empty() ? "" : " (did you mean \"" + suggestion + "\"?)"));
            continue;
        }
        if (type == &TypeOf<Transform>()) {
            _context.Error(where, "the Transform is set through position, rotation and scale");
            continue;
        }
        Component* component = object.AddComponent(*type);
        if (component == nullptr) {
            _context.Error(where,
                           "component type \"" + typeName + "\" cannot be created from data");
            continue;
        }
        // Set just while the fields load, so that what is put off in the meantime can be tied to
        // this component. RemoveObject and RemoveComponent later drop fixups and link checks by
        // this pointer.
        _context.component = component;
        LoadFields(*type, type->selfOf(component), entry, _context, "");
        _context.component = nullptr;
    }
    _context.typeName.clear();
}

void SceneBuilder::AddChildren(GameObject& object, const Json& children, const std::string& scope,
                               const std::string& file, int depth) {
    if (!children.is_array()) {
        _context.Error("children", "expected a list of objects");
        return;
    }
    // Each child saves and restores the context by itself, and a refused one does not keep its
    // siblings from being built.
    for (const Json& child : children)
        Build(child, object.transform, scope, file, depth + 1);
}

void SceneBuilder::ApplyOverrides(GameObject& root, const Json& overrides, const std::string& scope,
                                  const std::string& file) {
    if (!overrides.is_object()) {
        _context.Error("overrides",
                       "expected {\"path/inside\": {changes}, ...} (\"\" for the root itself)");
        return;
    }
    // Taken once, before the changes: an override of "" may rename the root, and the messages go
    // on using the path it had at the start.
    const std::string rootPath = root.Path();
    for (auto entry = overrides.begin(); entry != overrides.end(); ++entry) {
        const std::string& path = entry.key();
        _context.objectPath = rootPath;
        _context.typeName.clear();
        // Looked up when the entry's turn comes, in the state the earlier entries left. A path
        // below an object that one of them removed finds nothing and is reported.
        Transform* target = path.empty() ? root.transform : root.transform->Find(path);
        if (target == nullptr) {
            // Name the deepest object the path does reach and what is under it.
            Transform* reached = root.transform;
            std::string rest = path;
            // Follows the path one name at a time. For "lights/left/bulb" with no "left" under
            // "lights", the first round reaches "lights" and leaves "left/bulb"; the second finds
            // nothing and stops, so "left" is reported as missing along with what "lights" does
            // hold.
            while (true) {
                size_t slash = rest.find('/');
                Transform* next = reached->Find(rest.substr(0, slash));
                if (next == nullptr || slash == std::string::npos)
                    break;
                reached = next;
                rest = rest.substr(slash + 1);
            }
            std::vector<std::string> names;
            for (const auto& child : reached->gameObject->Children())
                names.push_back(child->Name());
            std::string missing = rest.substr(0, rest.find('/'));
            std::string close = CloseNamesText(missing, names, 1);
            std::string under;
            for (const std::string& name : names)
                under += (under.empty() ? "" : ", ") + name;
            _context.Error("overrides " + Quoted(path),
                           "no object " + Quoted(missing) + " under '" +
                               reached->gameObject->Path() + "' (" +
                               (under.empty() ? "it has no children" : "its children: " + under) +
                               ")" + (close.empty() ? "" : "; did you mean \"" + close + "\"?"));
            continue;
        }
        GameObject& object = *target->gameObject;
        if (entry.value().is_null()) {
            // The root has to survive this call, because BuildPrefabInstance goes on to add
            // children to it and returns it.
            if (&object == &root)
                _context.Error("overrides \"\"",
                               "the instance's root cannot be removed; leave the instance out");
            else
                RemoveObject(object, file, path);
            continue;
        }
        if (!entry.value().is_object()) {
            _context.Error("overrides " + Quoted(path),
                           "expected an object of changes, or null to remove the object");
            continue;
        }
        ApplyOverride(object, entry.value(), scope, file);
    }
    _context.objectPath = rootPath;
}

void SceneBuilder::ApplyOverride(GameObject& object, const Json& change, const std::string& scope,
                                 const std::string& file) {
    _context.objectPath = object.Path();
    // Property keys are gathered here and applied in one call after the loop, through the same
    // checks as the keys of an ordinary object.
    Json properties = Json::object();
    std::vector<std::pair<Component*, std::string>> removals;
    for (auto item = change.begin(); item != change.end(); ++item) {
        const std::string& key = item.key();
        _context.typeName.clear();
        if (IsOneOf(kPropertyKeys, key)) {
            properties[key] = item.value();
            continue;
        }
        if (key == "components" || key == "children")
            continue;  // after the changes, below
        // What is left of the object keys at this point is "id", "prefab" and "overrides"; other
        // keys are taken as component types.
        if (IsOneOf(kObjectKeys, key)) {
            _context.Error(key, "cannot be changed by an override");
            continue;
        }
        std::string typeName;
        int index = -1;
        if (!SplitIndex(key, &typeName, &index)) {
            _context.Error(CutForMessage(key),
                           "expected a component type, or Type[N] for the N-th of its type");
            continue;
        }
        std::vector<Component*> matches;
        std::string present;
        for (const auto& component : object.Components()) {
            present += (present.empty() ? "" : ", ") + component->Type().name;
            if (component->Type().name == typeName)
                matches.push_back(component.get());
        }
        // Two different mistakes are told apart: a type that does not exist, where a close name is
        // suggested, and a real one that this object lacks, where the message lists what it has.
        if (matches.empty()) {
            const TypeInfo* type = TypeRegistry::Find(typeName);
            if (type == nullptr || !type->isComponent) {
                std::string suggestion = TypeRegistry::Suggest(typeName);
                _context.Error(
                    CutForMessage(key),
                    "unknown component type " + Quoted(typeName) +
                        (suggestion.empty() ? "" : " (did you mean \"" + suggestion + "\"?)"));
            } else {
                _context.Error(key, "the object has no " + typeName + " component (it has " +
                                        present + "); add one under \"components\"");
            }
            continue;
        }
        // A bare type name will do as long as it fits one component. With two Gears the key must
        // be "Gear[0]" or "Gear[1]".
        if (index < 0 && matches.size() > 1) {
            _context.Error(key, Format("the object has {0} {1} components: say which, {1}[0] to "
                                       "{1}[{2}]",
                                       matches.size(), typeName, matches.size() - 1));
            continue;
        }
        // An index of -1 passes this test, and a bare name then takes the single match. With two
        // Gears, "Gear[2]" is refused here.
        if (index >= static_cast<int>(matches.size())) {
            _context.Error(key, Format("the object has {0} {1} component(s), numbered from 0",
                                       matches.size(), typeName));
            continue;
        }
        Component* component = matches[index < 0 ? 0 : static_cast<size_t>(index)];
        if (item.value().is_null()) {
            if (component == object.transform)
                _context.Error(key, "the Transform cannot be removed");
            else
                removals.emplace_back(component, key);
            continue;
        }
        if (!item.value().is_object()) {
            _context.Error(key, "expected an object of fields, or null to remove the component");
            continue;
        }
        // The fields load over the values copied from the template, so fields the override does
        // not mention keep them. The component may get a second pending link check this way, which
        // RunLinkChecks skips.
        _context.component = component;
        LoadFields(component->Type(), component->Type().selfOf(component), item.value(), _context,
                   "");
        _context.component = nullptr;
    }
    // Removed last, so "Gear[0]" and "Gear[1]" both name what the prefab has.
    for (const auto& [component, removedKey] : removals)
        RemoveComponent(*component, file, removedKey);
    _context.typeName.clear();
    ApplyObjectProperties(object, properties);
    // Comes after the removals, so one override can swap a component: "Gear": null together with a
    // new Gear under "components" leaves just the new one.
    if (change.contains("components"))
        AddComponents(object, change["components"]);
    // The new children take their ids from the file that holds the instance, hence SCOPE and not
    // the instance's own. For an object on level 3 DepthOf gives 3, and AddChildren builds them on
    // level 4.
    if (change.contains("children")) {
        std::string savedScope = _context.idScope;
        AddChildren(object, change["children"], scope, file, DepthOf(object));
        _context.idScope = savedScope;
    }
}

// Clears the builder's records of the object and everything below it, then destroys it. The
// records come first because the ids, the path and the component pointers have to be read while
// the objects still exist.
void SceneBuilder::RemoveObject(GameObject& object, const std::string& file,
                                const std::string& path) {
    std::set<const GameObject*> objects;
    std::set<const Component*> components;
    CollectTree(object, objects, components);
    const Removal removed{
        file, "'" + object.Path() + "', which the overrides remove (" + Quoted(path) + ": null)"};
    // Noted by id and not by pointer: other objects may still refer to these, and
    // RefuseReferencesToRemoved looks the ids up here to say which override took the object away.
    for (const GameObject* gone : objects)
        _removed[IdKey(gone->Id())] = removed;
    for (const Component* gone : components)
        _removed[IdKey(gone->Id())] = removed;
    // Without this a fixup could later be handed a destroyed object as its target.
    std::erase_if(_ids, [&](const auto& item) { return objects.count(item.second) > 0; });
    // Fixups that belong to the removed components go too; applying one would reach into a
    // component that no longer exists. The link checks below are dropped for the same reason.
    std::erase_if(_context.Fixups(), [&](const LoadContext::PendingFixup& fixup) {
        return components.count(fixup.component) > 0;
    });
    std::erase_if(_context.LinkChecks(), [&](const LoadContext::PendingLinkCheck& check) {
        return components.count(check.component) > 0;
    });
    _engine.DestroyImmediate(object);
}

void SceneBuilder::RemoveComponent(Component& component, const std::string& file,
                                   const std::string& key) {
    // The message needs the component's type name and its object's path, so it is put together
    // before the component is destroyed. _ids stays as it is, because ids name objects and the
    // object remains.
    _removed[IdKey(component.Id())] =
        Removal{file, "the " + component.Type().name + " of '" + component.gameObject->Path() +
                          "', which the overrides remove (" + Quoted(key) + ": null)"};
    std::erase_if(_context.Fixups(), [&](const LoadContext::PendingFixup& fixup) {
        return fixup.component == &component;
    });
    std::erase_if(_context.LinkChecks(), [&](const LoadContext::PendingLinkCheck& check) {
        return check.component == &component;
    });
    _engine.DestroyComponentImmediate(component);
}

void SceneBuilder::RefuseReferencesToRemoved() {
    // Most builds remove nothing and leave here, without paying for a scratch copy of each
    // component.
    if (_removed.empty() || _scene == nullptr)
        return;
    // A reference reads its object through the copy of its field: copied into a scratch
    // component that never wakes, the references to objects gone are noted.
    Scene scratchHolder("removed-check");
    // A lambda cannot call itself by name, so it is handed itself as SELF to walk down the
    // children.
    auto check = [&](auto& self, const GameObject& object) -> void {
        for (const auto& component : object.Components()) {
            const TypeInfo& type = component->Type();
            // Types without a create function cannot be given a scratch copy, so their fields are
            // not examined; the Transform is passed over as well.
            if (component.get() == object.transform || type.create == nullptr)
                continue;
            GameObject* scratch = _engine.CreateGameObject("scratch", scratchHolder);
            Component* copy = scratch->AddComponent(type);
            for (size_t i = 0; copy != nullptr && i < type.fields.size(); ++i) {
                // A new probe for each field, so that an id found gone can be put down to the
                // field that holds it.
                CloneContext probe;
                type.fields[i].copy(type.selfOf(copy), type.constSelfOf(component.get()), probe);
                for (ObjectId gone : probe.Gone()) {
                    // An id that is gone but was not removed by an override of this build is no
                    // concern of this pass and raises no error.
                    auto removed = _removed.find(IdKey(gone));
                    if (removed == _removed.end())
                        continue;
                    _context.AddError(removed->second.file + ": object '" + object.Path() + "', " +
                                      type.name + "." + type.fields[i].name + " refers to " +
                                      removed->second.what +
                                      "; point it at another object in the same overrides, or "
                                      "set it to null");
                }
            }
            // Taken down at once, so the scratch scene holds one object at a time.
            _engine.DestroyImmediate(*scratch);
        }
        for (const auto& child : object.Children())
            self(self, *child);
    };
    for (const auto& root : _scene->Roots())
        check(check, *root);
    // Emptied so that another call does not report the same references again.
    _removed.clear();
}

void SceneBuilder::RunLinkChecks() {
    std::set<const Component*> done;
    for (const LoadContext::PendingLinkCheck& pending : _context.LinkChecks()) {
        // The checks read the component as it stands now, with overrides and references in place,
        // so one run covers all its entries. The message carries the file and path of the first
        // entry.
        if (!done.insert(pending.component).second)
            continue;  // loaded twice in this file (a prefab's value, then an override)
        const TypeInfo& type = pending.component->Type();
        FieldProblems problems;
        for (const FieldCheck& check : type.linkChecks)
            check(type.constSelfOf(pending.component), problems);
        for (const FieldProblems::Problem& problem : problems.All())
            _context.AddError(pending.file + ": object '" + pending.objectPath + "', " + type.name +
                              "." + problem.field + ": " + problem.message);
    }
    _context.LinkChecks().clear();
}

bool SceneBuilder::ResolveFixups() {
    bool ok = true;
    // What waits here was loaded by this builder. References inside a copied prefab were resolved
    // when its template was built, and the copy brings no fixups with it.
    for (auto& fixup : _context.Fixups()) {
        GameObject* target = nullptr;
        bool found = false;
        std::string scope = fixup.scope;
        // Searches from the innermost scope outward. Id "wheel" in scope "car/axle" is tried as
        // "car/axle/wheel", then "car/wheel", then "wheel". An instance's own ids thus hide equal
        // ones outside it, and the loop ends after the empty scope has been tried.
        while (true) {
            auto it = _ids.find(Scoped(scope, fixup.targetId));
            if (it != _ids.end()) {
                target = it->second;
                found = true;
                break;
            }
            if (scope.empty())
                break;
            size_t slash = scope.rfind('/');
            scope = slash == std::string::npos ? std::string() : scope.substr(0, slash);
        }
        std::string where = fixup.file + ": object '" + fixup.objectPath + "', " +
                            (fixup.typeName.empty() ? "" : fixup.typeName + ".") + fixup.field;
        if (!found) {
            _context.AddError(where + ": dangling reference: no object with id " +
                              Quoted(fixup.targetId));
            ok = false;
            continue;
        }
        // An empty text means that the target was accepted. Otherwise it holds the reason for the
        // refusal, and the loop goes on to the next reference.
        std::string problem = fixup.apply(target);
        if (!problem.empty()) {
            _context.AddError(where + ": reference " + Quoted(fixup.targetId) + ": " + problem);
            ok = false;
        }
    }
    _context.Fixups().clear();
    return ok;
}

std::unique_ptr<PrefabLibrary::Template> SceneBuilder::BuildTemplate(Engine& engine,
                                                                     std::string_view name,
                                                                     const AssetNameCheck* names) {
    auto prefab = std::make_unique<PrefabLibrary::Template>();
    prefab->engine = &engine;
    prefab->path = engine.AssetsDir() + "/prefabs/" + std::string(name) + ".json";
    SceneBuilder builder(engine, "prefab:" + std::string(name));
    builder._file = prefab->path;
    builder._context.file = prefab->path;
    builder._context.names = names;
    // Stamped before the file is read. If the file is saved between the two steps, the older stamp
    // no longer matches and the prefab is built again; in the other order, old contents could be
    // kept under the new stamp.
    builder._files.push_back(PrefabLibrary::Stamp(prefab->path));
    // Each way out goes through here, so a refused template also carries its errors and the stamps
    // of the files it came from. It moves PREFAB out and may be called once.
    auto finish = [&]() {
        prefab->errors = builder.Errors();
        prefab->files = PrefabLibrary::EachFileOnce(std::move(builder._files));
        return std::move(prefab);
    };
    if (builder._files.back().size < 0) {
        prefab->missing = true;
        return finish();
    }
    std::string error;
    if (!ReadJsonFile(prefab->path, builder._document, &error)) {
        builder._context.AddError(error);
        return finish();
    }
    const Json& document = builder._document;
    if (!document.is_object() || !document.contains("root") || !document["root"].is_object()) {
        builder._context.AddError(prefab->path + ": a prefab file is {\"root\": {...}}");
        return finish();
    }
    for (auto it = document.begin(); it != document.end(); ++it) {
        if (it.key() != "root")
            builder._context.AddError(prefab->path + ": unknown top-level key " + Quoted(it.key()));
    }
    builder._scene = std::make_unique<Scene>("prefab:" + std::string(name));
    const Json& rootEntry = document["root"];
    // A root that names a prefab makes this file a variant of it. The base's ids are then
    // registered without a prefix, so users of the variant see them as its own.
    GameObject* root =
        rootEntry.contains("prefab")
            ? builder.BuildPrefabInstance(rootEntry, nullptr, "", prefab->path, 1, true)
            : builder.Build(rootEntry, nullptr, "", prefab->path, 1);
    // The same three passes as in Finish, in the same order and for the same reasons. Copies of
    // the template therefore start with their inner references already resolved.
    builder.ResolveFixups();
    builder.RunLinkChecks();
    builder.RefuseReferencesToRemoved();
    // The template's root stays null, which is how FindPrefab and others recognise a refused
    // prefab.
    if (root == nullptr || builder._context.HasErrors())
        return finish();  // the builder takes the objects down with it
    // Objects that overrides removed have left _ids by now, so each pointer stored here leads to
    // an object in the template's holder.
    for (const auto& [id, object] : builder._ids)
        prefab->ids.emplace_back(id, object);
    // Measured on the finished tree, with the prefabs inside it and the children that overrides
    // added.
    prefab->height = Height(*root);
    prefab->root = root;
    // With the scene moved out, the builder's destructor finds nothing to destroy and the template
    // owns the objects from here on.
    prefab->holder = std::move(builder._scene);
    return finish();
}

GameObject* SceneBuilder::InstantiatePrefab(Engine& engine, std::string_view name,
                                            Transform* parent) {
    // Used for FindPrefab and its error list alone. It has no scene, so the copy is made into the
    // local holder below and not through CopyTemplate.
    SceneBuilder builder(engine, "prefab:" + std::string(name));
    const PrefabLibrary::Template* prefab =
        builder.FindPrefab(std::string(name), "InstantiatePrefab");
    if (prefab == nullptr) {
        for (const std::string& problem : builder.Errors())
            Debug::LogError(problem);
        return nullptr;
    }
    Scene holder("instantiate");  // never activated: nothing wakes until the copy is complete
    CloneContext copies;
    GameObject* root = CopyObjectTree(engine, *prefab->root, nullptr, &holder, copies);
    // Has to come before the return: HOLDER is local and goes away at the end of this function,
    // while the copy must live on.
    engine.Adopt(*root, parent);
    return root;
}

std::vector<std::string> SceneBuilder::CheckPrefab(Engine& engine, std::string_view name,
                                                   const AssetNameCheck* names) {
    if (!PrefabLibrary::IsPrefabName(name))
        return {"CheckPrefab: " + Quoted(name) + " is not a prefab name"};
    std::string problem;
    auto prefab = engine.GetOrAddModule<PrefabLibrary>().BuildUncached(name, names, &problem);
    // Null means that the prefab contains itself or nests too deep; PROBLEM finishes the sentence
    // begun here. Errors in the file's contents come back in the template instead.
    if (prefab == nullptr)
        return {"prefab " + Quoted(name) + " " + problem};
    if (prefab->missing)
        return {"missing prefab " + Quoted(name) + " (expected the file " + prefab->path + ")"};
    return prefab->errors;
}

}  // namespace engine
