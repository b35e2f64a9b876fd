// RenderSettings component and the settings in force, scene by scene.
#include "engine/render/render_settings.h"

#include <algorithm>
#include <climits>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/render/light.h"
#include "engine/render/render_module.h"

namespace engine {

// Provides the settings component and decides whose settings and sun are in force. A component
// finds the render module in Awake, then joins that module's SceneEnvironments while enabled.
// Lookups walk the loaded scenes from the top down, then the persistent scene, and end at the
// defaults, so there is always an answer. A scene without a component can get settings of its own,
// copied from those beneath it.
CQ_REGISTER_COMPONENT(RenderSettings)

void RenderSettings::Reflect(Reflector<RenderSettings>& r) {
    // These strings are the keys in scene data; renaming one cuts it off from existing scenes.
    r.Field("skybox", &Environment::skybox)
        .Field("skyColor", &Environment::skyColor)
        .Field("ambientSkyColor", &Environment::ambientSkyColor)
        .Field("ambientGroundColor", &Environment::ambientGroundColor)
        .Field("ambientIntensity", &Environment::ambientIntensity)
        .Field("fog", &Environment::fog)
        .Field("fogMode", &Environment::fogMode)
        .Field("fogColor", &Environment::fogColor)
        .Field("fogDensity", &Environment::fogDensity)
        .Field("fogStartDistance", &Environment::fogStartDistance)
        .Field("fogEndDistance", &Environment::fogEndDistance)
        .Field("shadowDistance", &Environment::shadowDistance);
}

Environment& RenderSettings::Current(Engine& engine) {
    return engine.GetOrAddModule<RenderModule>().Settings();
}

Environment& RenderSettings::ForScene(Engine& engine, Scene& scene) {
    return engine.GetOrAddModule<RenderModule>().SettingsOf(scene);
}

// Must run before OnEnable and OnDisable, which use `_module` unchecked.
void RenderSettings::Awake() {
    _module = &GetEngine().GetOrAddModule<RenderModule>();
    if (!skybox.IsEmpty()) {
        _module->Assets().Resolve(skybox, GetEngine().GetResources(), nullptr,
                                  "RenderSettings on '" + gameObject->Path() + "'");
    }
    // Written as a negation so that equal distances and NaN are reported too. The values are kept
    // as they are.
    if (fog && fogMode == FogMode::Linear && !(fogEndDistance > fogStartDistance)) {
        Debug::LogError(
            Format("RenderSettings on '{0}': fog ends at {1}, not beyond where it "
                   "starts ({2})",
                   gameObject->Path(), fogEndDistance, fogStartDistance));
    }
}

void RenderSettings::OnEnable() {
    _module->Register(*this);
}
void RenderSettings::OnDisable() {
    _module->Unregister(*this);
}

// ---------------------------------------------------------------------------------------

void SceneEnvironments::Add(RenderSettings& component) {
    // Taking it out first moves a re-enabled component to the end, where Own looks first.
    Remove(component);
    _components.push_back(&component);
}

void SceneEnvironments::Remove(RenderSettings& component) {
    _components.erase(std::remove(_components.begin(), _components.end(), &component),
                      _components.end());
}

// With two scenes loaded, the later one gives 1, the first 0 and the persistent scene -1. A scene
// that is not loaded, or null, gives INT_MIN.
int SceneEnvironments::Height(SceneManager& scenes, const Scene* scene) {
    for (int i = scenes.SceneCount() - 1; i >= 0; --i) {
        if (scenes.GetSceneAt(i) == scene)
            return i;
    }
    return scene == &scenes.PersistentScene() ? -1 : INT_MIN;
}

Environment* SceneEnvironments::Own(const Scene& scene) {
    for (auto it = _components.rbegin(); it != _components.rend(); ++it) {
        if ((*it)->gameObject->GetScene() == &scene)
            return *it;
    }
    // Reached only when the scene has no enabled component; settings made by code wait here and
    // count again once the component is disabled.
    for (auto& [owner, environment] : _made) {
        if (owner == &scene)
            return environment.get();
    }
    return nullptr;
}

// Looks strictly below `height`: 1 tries scene 0, the persistent scene, then the defaults; 0
// starts at the persistent scene; -1 goes straight to the defaults. INT_MAX is cut to the scene
// count and so covers all of them.
Environment& SceneEnvironments::Below(SceneManager& scenes, int height) {
    for (int i = std::min(height, scenes.SceneCount()) - 1; i >= 0; --i) {
        if (Environment* own = Own(*scenes.GetSceneAt(i)))
            return *own;
    }
    if (height >= 0) {
        if (Environment* own = Own(scenes.PersistentScene()))
            return *own;
    }
    return _defaults;
}

Environment& SceneEnvironments::InForce(SceneManager& scenes) {
    return Below(scenes, INT_MAX);
}

Environment& SceneEnvironments::Of(SceneManager& scenes, const Scene& scene) {
    if (Environment* own = Own(scene))
        return *own;
    // A copy, so later changes to the settings beneath do not reach this scene.
    auto made = std::make_unique<Environment>(Below(scenes, Height(scenes, &scene)));
    // Held by pointer, so references handed out earlier survive the vector's growth.
    _made.emplace_back(&scene, std::move(made));
    return *_made.back().second;
}

void SceneEnvironments::Forget(const Scene& scene) {
    _made.erase(std::remove_if(_made.begin(), _made.end(),
                               [&](const auto& entry) { return entry.first == &scene; }),
                _made.end());
}

const Light* SceneEnvironments::Sun(SceneManager& scenes, const std::vector<Light*>& lights) {
    const Light* sun = nullptr;
    int sunHeight = INT_MIN;
    for (const Light* light : lights) {
        if (light->lightType != LightType::Directional)
            continue;
        const int height = Height(scenes, light->gameObject->GetScene());
        // Height outranks brightness: a sun of 0.2 in the top scene beats one of 5 below it. On a
        // full tie the light registered first stays.
        if (sun == nullptr || height > sunHeight ||
            (height == sunHeight && light->intensity > sun->intensity)) {
            sun = light;
            sunHeight = height;
        }
    }
    return sun;
}

}  // namespace engine
