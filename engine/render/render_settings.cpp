// RenderSettings component and the settings in force.
#include "engine/render/render_settings.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/render/render_module.h"

namespace engine {

CQ_REGISTER_COMPONENT(RenderSettings)

void RenderSettings::Reflect(Reflector<RenderSettings>& r) {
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

void RenderSettings::Awake() {
    _module = &GetEngine().GetOrAddModule<RenderModule>();
    if (!skybox.IsEmpty()) {
        _module->Assets().Resolve(skybox, GetEngine().GetResources(), nullptr,
                                  "RenderSettings on '" + gameObject->Path() + "'");
    }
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

}  // namespace engine
