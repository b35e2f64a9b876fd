// Light component: registration and checks of its numbers.
#include "engine/render/light.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/render/render_module.h"

namespace engine {

// Makes a light known to the render module for as long as it is enabled, and checks its numbers.
// Awake fetches the module, adding it if needed, and OnEnable and OnDisable then register and
// unregister the light through that pointer, so Awake has to run first. The same Validate serves
// the reflected fields and lights set up in code.
CQ_REGISTER_COMPONENT(Light)

void Light::Reflect(Reflector<Light>& r) {
    r.Field("lightType", &Light::lightType)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength)
        .Check(&Light::Validate);
}

void Light::Validate(const Light& light, FieldProblems& problems) {
    // Written as a negated comparison so that NaN, which fails every ordered comparison, is
    // reported too.
    if (!(light.intensity >= 0))
        problems.Add("intensity", Format("intensity {0} must be 0 or more", light.intensity));
    // A directional light skips the range check, and only a spot has its angle checked, so unused
    // values never raise a problem.
    if (light.lightType != LightType::Directional && !(light.range > 0))
        problems.Add("range", Format("range {0} must be above 0", light.range));
    if (light.lightType == LightType::Spot && !(light.spotAngle > 0 && light.spotAngle < 180)) {
        problems.Add("spotAngle", Format("spot angle {0} must be above 0 and below 180 degrees",
                                         light.spotAngle));
    }
    if (!(light.shadowStrength >= 0 && light.shadowStrength <= 1)) {
        problems.Add("shadowStrength",
                     Format("shadow strength {0} must be from 0 to 1", light.shadowStrength));
    }
}

void Light::Awake() {
    _module = &GetEngine().GetOrAddModule<RenderModule>();
    // Scene data was checked by the loader; this catches lights set up in code.
    FieldProblems problems;
    // Problems are only logged: the light keeps its values and still registers when enabled.
    Validate(*this, problems);
    if (!problems.Empty())
        Debug::LogError(Format("Light on '{0}': {1}", gameObject->Path(), problems.Text()));
}

void Light::OnEnable() {
    _module->Register(*this);
}
void Light::OnDisable() {
    _module->Unregister(*this);
}

}  // namespace engine
