#include "engine/data/scene_builder.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/json_file.h"

namespace engine {

namespace {
constexpr int kMaxPrefabDepth = 16;  // a prefab that contains itself stops here

const char* const kObjectKeys[] = {"id",         "name",     "tag",      "layer",
                                   "active",     "position", "rotation", "scale",
                                   "components", "children", "prefab",   "overrides"};

bool IsObjectKey(const std::string& key) {
    return std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key) != std::end(kObjectKeys);
}

std::string Scoped(const std::string& scope, const std::string& id) {
    return scope.empty() ? id : scope + "/" + id;
}
}  // namespace

SceneBuilder::SceneBuilder(Engine& engine, std::string sceneName)
    : _engine(engine), _name(std::move(sceneName)) {
    _file = engine.AssetsDir() + "/scenes/" + _name + ".json";
    _context.file = _file;
}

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
    for (auto it = _document.begin(); it != _document.end(); ++it) {
        if (it.key() != "objects")
            _context.AddError(_file + ": unknown top-level key \"" + it.key() + "\"");
    }
    _scene = std::make_unique<Scene>(_name, _engine.scenes.BuildIndexOf(_name));
    return !_context.HasErrors();
}

size_t SceneBuilder::RootEntryCount() const {
    return _document.contains("objects") ? _document["objects"].size() : 0;
}

bool SceneBuilder::BuildSome(size_t maxRoots) {
    if (!_scene)
        return true;
    const Json& objects = _document["objects"];
    size_t end = std::min(objects.size(), _next + maxRoots);
    for (; _next < end; ++_next)
        Build(objects[_next], nullptr, "", _file, 0);
    return _next >= objects.size();
}

float SceneBuilder::Progress() const {
    size_t total = RootEntryCount();
    return total == 0 ? 1.0f : static_cast<float>(_next) / static_cast<float>(total);
}

bool SceneBuilder::Finish() {
    if (!_scene)
        return false;
    ResolveFixups();
    return !_context.HasErrors();
}

std::unique_ptr<Scene> SceneBuilder::TakeScene() {
    return std::move(_scene);
}

void SceneBuilder::RegisterId(const std::string& scope, const std::string& id, GameObject* object,
                              const std::string& file) {
    std::string key = Scoped(scope, id);
    if (!_ids.emplace(key, object).second) {
        _context.AddError(file + ": object id \"" + id + "\" is used twice");
    }
}

GameObject* SceneBuilder::Build(const Json& entry, Transform* parent, const std::string& scope,
                                const std::string& file, int depth) {
    std::string savedFile = _context.file;
    std::string savedScope = _context.idScope;
    _context.file = file;
    _context.idScope = scope;  // references from here look inside this prefab instance first
    if (!entry.is_object()) {
        _context.AddError(file + ": an object entry must be a JSON object, got " + JsonKind(entry));
        _context.file = savedFile;
        return nullptr;
    }
    if (entry.contains("prefab")) {
        GameObject* instance = BuildPrefabInstance(entry, parent, scope, file, depth);
        _context.file = savedFile;
        _context.idScope = savedScope;
        return instance;
    }
    std::string name = "GameObject";
    if (entry.contains("name") && entry["name"].is_string())
        name = entry["name"].get<std::string>();
    else if (entry.contains("id") && entry["id"].is_string())
        name = entry["id"].get<std::string>();

    GameObject* object = parent != nullptr ? _engine.CreateGameObject(name, parent)
                                           : _engine.CreateGameObject(name, *_scene);
    _context.objectPath = object->Path();
    _context.typeName.clear();
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        if (!IsObjectKey(it.key()) || it.key() == "overrides")
            _context.Error(it.key(),
                           "unknown object key (keys: id, name, tag, layer, active, position, "
                           "rotation, scale, components, children, prefab)");
    }
    if (entry.contains("id")) {
        if (entry["id"].is_string())
            RegisterId(scope, entry["id"].get<std::string>(), object, file);
        else
            _context.Error("id", "expected text, got " + JsonKind(entry["id"]));
    }
    ApplyObjectProperties(*object, entry, false);
    if (entry.contains("components"))
        AddComponents(*object, entry["components"]);
    if (entry.contains("children")) {
        if (!entry["children"].is_array()) {
            _context.Error("children", "expected a list of objects");
        } else {
            for (const Json& child : entry["children"])
                Build(child, object->transform, scope, file, depth);
        }
    }
    _context.file = savedFile;
    return object;
}

GameObject* SceneBuilder::BuildPrefabInstance(const Json& entry, Transform* parent,
                                              const std::string& scope, const std::string& file,
                                              int depth) {
    if (!entry["prefab"].is_string()) {
        _context.AddError(file + ": \"prefab\" must name a prefab, got " +
                          JsonKind(entry["prefab"]));
        return nullptr;
    }
    std::string prefabName = entry["prefab"].get<std::string>();
    if (depth >= kMaxPrefabDepth) {
        _context.AddError(file + ": prefab \"" + prefabName + "\" nests more than " +
                          std::to_string(kMaxPrefabDepth) + " deep (does it contain itself?)");
        return nullptr;
    }
    std::string prefabPath;
    const Json* prefab = LoadPrefab(prefabName, &prefabPath);
    if (prefab == nullptr) {
        _context.AddError(file + ": missing prefab \"" + prefabName + "\" (expected the file " +
                          prefabPath + ")");
        return nullptr;
    }
    std::string instanceId = entry.contains("id") && entry["id"].is_string()
                                 ? entry["id"].get<std::string>()
                                 : prefabName + "#" + std::to_string(++_autoIds);
    GameObject* object =
        Build((*prefab)["root"], parent, Scoped(scope, instanceId), prefabPath, depth + 1);
    if (object == nullptr)
        return nullptr;
    _context.file = file;
    _context.objectPath = object->Path();
    _context.typeName.clear();
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        if (!IsObjectKey(it.key()) || it.key() == "components")
            _context.Error(it.key(),
                           "unknown prefab instance key (keys: prefab, id, name, tag, layer, "
                           "active, position, rotation, scale, overrides, children)");
    }
    RegisterId(scope, instanceId, object, file);
    ApplyObjectProperties(*object, entry, true);
    if (entry.contains("overrides"))
        ApplyOverrides(*object, entry["overrides"]);
    if (entry.contains("children") && entry["children"].is_array()) {
        for (const Json& child : entry["children"])
            Build(child, object->transform, scope, file, depth);
    }
    return object;
}

void SceneBuilder::ApplyObjectProperties(GameObject& object, const Json& entry, bool isInstance) {
    if (entry.contains("name")) {
        if (entry["name"].is_string())
            object.SetName(entry["name"].get<std::string>());
        else
            _context.Error("name", "expected text, got " + JsonKind(entry["name"]));
    }
    (void)isInstance;
    if (entry.contains("tag"))
        FieldCodec<std::string>::Load(object.tag, entry["tag"], _context, "tag");
    if (entry.contains("layer")) {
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
    if (entry.contains("position")) {
        glm::vec3 v = t.LocalPosition();
        FieldCodec<glm::vec3>::Load(v, entry["position"], _context, "position");
        t.SetLocalPosition(v);
    }
    if (entry.contains("rotation")) {
        glm::quat q = t.LocalRotation();
        FieldCodec<glm::quat>::Load(q, entry["rotation"], _context, "rotation");
        t.SetLocalRotation(q);
    }
    if (entry.contains("scale")) {
        glm::vec3 v = t.LocalScale();
        FieldCodec<glm::vec3>::Load(v, entry["scale"], _context, "scale");
        t.SetLocalScale(v);
    }
}

void SceneBuilder::AddComponents(GameObject& object, const Json& components) {
    if (!components.is_array()) {
        _context.Error("components", "expected a list of components");
        return;
    }
    for (size_t i = 0; i < components.size(); ++i) {
        const Json& entry = components[i];
        _context.typeName.clear();
        std::string where = "components[" + std::to_string(i) + "]";
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            _context.Error(where, "a component is {\"type\": \"Name\", fields...}");
            continue;
        }
        std::string typeName = entry["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (type == nullptr || !type->isComponent) {
            std::string suggestion = TypeRegistry::Suggest(typeName);
            _context.Error(
                where, "unknown component type \"" + typeName + "\"" +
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
        LoadFields(*type, type->selfOf(component), entry, _context, "");
    }
    _context.typeName.clear();
}

void SceneBuilder::ApplyOverrides(GameObject& root, const Json& overrides) {
    if (!overrides.is_object()) {
        _context.Error("overrides", "expected {\"child/path\": {\"ComponentType\": {fields}}}");
        return;
    }
    for (auto entry = overrides.begin(); entry != overrides.end(); ++entry) {
        const std::string& path = entry.key();
        Transform* target = path.empty() ? root.transform : root.transform->Find(path);
        if (target == nullptr) {
            _context.Error("overrides", "the prefab has no child \"" + path + "\"");
            continue;
        }
        if (!entry.value().is_object()) {
            _context.Error("overrides." + path, "expected an object");
            continue;
        }
        GameObject& object = *target->gameObject;
        std::string savedPath = _context.objectPath;
        _context.objectPath = object.Path();
        Json properties = Json::object();
        for (auto item = entry.value().begin(); item != entry.value().end(); ++item) {
            if (IsObjectKey(item.key())) {
                properties[item.key()] = item.value();
                continue;
            }
            const Component* match = nullptr;
            for (const auto& component : object.Components())
                if (component->Type().name == item.key())
                    match = component.get();
            if (match == nullptr) {
                _context.Error("overrides", "no " + item.key() + " component to override");
                continue;
            }
            Component* component = const_cast<Component*>(match);
            if (!item.value().is_object()) {
                _context.Error("overrides." + item.key(), "expected an object of fields");
                continue;
            }
            LoadFields(component->Type(), component->Type().selfOf(component), item.value(),
                       _context, "");
        }
        ApplyObjectProperties(object, properties, true);
        _context.objectPath = savedPath;
    }
}

const Json* SceneBuilder::LoadPrefab(const std::string& name, std::string* path) {
    *path = _engine.AssetsDir() + "/prefabs/" + name + ".json";
    auto cached = _prefabs.find(name);
    if (cached != _prefabs.end())
        return &cached->second;
    if (!FileExists(*path))
        return nullptr;
    Json document;
    std::string error;
    if (!ReadJsonFile(*path, document, &error)) {
        _context.AddError(error);
        return nullptr;
    }
    if (!document.is_object() || !document.contains("root") || !document["root"].is_object()) {
        _context.AddError(*path + ": a prefab file is {\"root\": {...}}");
        return nullptr;
    }
    return &_prefabs.emplace(name, std::move(document)).first->second;
}

bool SceneBuilder::ResolveFixups() {
    bool ok = true;
    for (auto& fixup : _context.Fixups()) {
        GameObject* target = nullptr;
        bool found = false;
        std::string scope = fixup.scope;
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
            _context.AddError(where + ": dangling reference: no object with id \"" +
                              fixup.targetId + "\"");
            ok = false;
            continue;
        }
        std::string problem = fixup.apply(target);
        if (!problem.empty()) {
            _context.AddError(where + ": reference \"" + fixup.targetId + "\": " + problem);
            ok = false;
        }
    }
    _context.Fixups().clear();
    return ok;
}

GameObject* SceneBuilder::InstantiatePrefab(Engine& engine, std::string_view name,
                                            Transform* parent) {
    SceneBuilder builder(engine, "prefab:" + std::string(name));
    builder._scene = std::make_unique<Scene>("prefab:" + std::string(name));
    Json entry = {{"prefab", std::string(name)}, {"id", "root"}};
    GameObject* root = builder.Build(entry, nullptr, "", "(instantiate)", 0);
    builder.ResolveFixups();
    if (root == nullptr || builder._context.HasErrors()) {
        for (const std::string& problem : builder.Errors())
            Debug::LogError(problem);
        return nullptr;
    }
    engine.Adopt(*root, parent);
    return root;
}

std::vector<std::string> SceneBuilder::CheckPrefab(Engine& engine, std::string_view name,
                                                   const AssetNameCheck* names) {
    SceneBuilder builder(engine, "prefab:" + std::string(name));
    builder.CheckNamesWith(names);
    builder._scene = std::make_unique<Scene>("prefab:" + std::string(name));
    Json entry = {{"prefab", std::string(name)}, {"id", "root"}};
    builder.Build(entry, nullptr, "", "(check)", 0);
    builder.ResolveFixups();
    return builder.Errors();
}

}  // namespace engine
