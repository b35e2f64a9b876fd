/*
 * Turns the state of a run into JSON from the top down: DumpState goes through the loaded scenes,
 * has DumpObject describe each object, then adds the clock and the preferences. Objects land in
 * one flat list per scene, so nesting shows only in their paths. Component fields come from the
 * type's reflection record.
 */
#include "engine/data/dump.h"

#include "engine/core/engine.h"
#include "engine/prefs/player_prefs.h"

namespace engine {

Json DumpObject(const GameObject& object) {
    Json out;
    out["path"] = object.Path();
    out["activeSelf"] = object.ActiveSelf();
    out["active"] = object.ActiveInHierarchy();
    out["tag"] = object.tag;
    out["layer"] = object.Layer();
    const Transform& t = *object.transform;
    // "position" is in world space, while "rotation" and "scale" below are relative to the parent,
    // like "localPosition".
    out["position"] = FieldCodec<glm::vec3>::Dump(t.Position());
    out["localPosition"] = FieldCodec<glm::vec3>::Dump(t.LocalPosition());
    out["rotation"] = FieldCodec<glm::quat>::Dump(t.LocalRotation());
    out["scale"] = FieldCodec<glm::vec3>::Dump(t.LocalScale());
    Json components = Json::array();
    for (const auto& component : object.Components()) {
        // The transform is a component too, but its pose is already written above.
        if (component.get() == object.transform)
            continue;
        const TypeInfo& type = component->Type();
        // A type without constSelfOf starts from an empty object, so its entry still carries the
        // name and the running state.
        Json entry = type.constSelfOf != nullptr
                         ? DumpFields(type, type.constSelfOf(component.get()))
                         : Json::object();
        // Written after the fields, so a reflected field called "type" would be replaced by the
        // type's name.
        entry["type"] = type.name;
        // Behaviours dump their own switch as "enabled"; this says whether it runs now.
        entry["activeAndEnabled"] = component->IsActiveAndEnabled();
        components.push_back(std::move(entry));
    }
    out["components"] = std::move(components);
    return out;
}

Json DumpState(const Engine& engine) {
    Json scenes = Json::array();
    for (Scene* scene : engine.scenes.LoadedScenes()) {
        Json objects = Json::array();
        // A lambda cannot name itself, so it gets itself as an argument; a parent is listed before
        // its children.
        auto walk = [&](auto& self, const GameObject& object) -> void {
            objects.push_back(DumpObject(object));
            for (const auto& child : object.Children())
                self(self, *child);
        };
        for (const auto& root : scene->Roots())
            walk(walk, *root);
        Json entry;
        entry["name"] = scene->Name();
        entry["active"] = scene == engine.scenes.GetActiveScene();
        entry["objects"] = std::move(objects);
        scenes.push_back(std::move(entry));
    }
    Json out;
    out["frame"] = engine.time.frameCount;
    out["time"] = engine.time.time;
    out["scenes"] = std::move(scenes);
    // Stays an empty object when there is no open store, so readers find the key either way.
    Json prefs = Json::object();
    if (engine.prefs != nullptr && engine.prefs->IsOpen()) {
        for (const PrefEntry& entry : engine.prefs->Entries()) {
            Json value = std::visit([](const auto& v) { return Json(v); }, entry.value);
            prefs[entry.key] = {{"type", PrefTypeName(entry.Type())}, {"value", value}};
        }
    }
    out["prefs"] = std::move(prefs);
    return out;
}

}  // namespace engine
