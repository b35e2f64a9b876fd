// Light component: registration and checks of its numbers.
#include "engine/render/light.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/render/render_module.h"

namespace engine {

CQ_REGISTER_COMPONENT(Light)

void Light::Reflect(Reflector<Light>& r) {
    r.Field("lightType", &Light::lightType)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength);
}

void Light::Awake() {
    _module = &GetEngine().GetOrAddModule<RenderModule>();
    if (!(intensity >= 0)) {
        Debug::LogError(Format("Light on '{0}': intensity {1} must be 0 or more",
                               gameObject->Path(), intensity));
    }
    if (lightType != LightType::Directional && !(range > 0)) {
        Debug::LogError(
            Format("Light on '{0}': range {1} must be above 0", gameObject->Path(), range));
    }
    if (lightType == LightType::Spot && !(spotAngle > 0 && spotAngle < 180)) {
        Debug::LogError(Format("Light on '{0}': spot angle {1} must be between 0 and 180 degrees",
                               gameObject->Path(), spotAngle));
    }
}

void Light::OnEnable() {
    _module->Register(*this);
}
void Light::OnDisable() {
    _module->Unregister(*this);
}

}  // namespace engine
