// Scene data for particle ranges and bursts.
#include "engine/render/particle_settings.h"

namespace engine {

// Converts particle ranges and bursts from and to scene data; a range value that is neither a
// number nor a pair of numbers is reported and leaves the old range in place.
void FieldCodec<ParticleRange>::Load(ParticleRange& v, const Json& j, LoadContext& c,
                                     std::string_view f) {
    if (j.is_number()) {
        v = ParticleRange(j.get<float>());
        return;
    }
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
        v = ParticleRange(j[0].get<float>(), j[1].get<float>());
        return;
    }
    c.Error(f, "expected a number or [min, max], got " + JsonKind(j));
}

Json FieldCodec<ParticleRange>::Dump(const ParticleRange& v) {
    // Equal ends go back to the short form, so 1.5 is not saved as [1.5, 1.5].
    if (v.min == v.max)
        return v.min;
    return Json::array({v.min, v.max});
}

void ParticleBurst::Reflect(Reflector<ParticleBurst>& r) {
    r.Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count);
}

}  // namespace engine
