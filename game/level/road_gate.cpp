// Building the gate's posts and beam.
#include "game/level/road_gate.h"

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/type_of.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/material_ref.h"
#include "engine/render/mesh_renderer.h"

namespace game {

// Checks the gate's measurements and then builds its boxes as child objects. Awake runs Validate
// first, so a gate with bad values gets no children at all rather than some of them. AddBox does
// the building for posts and beam alike, and OrDefault supplies a coloured material where none was
// set. The sizes are read only at that moment, so code that sets up a gate must fill the fields
// before it wakes, and later changes do not move the boxes.
CQ_REGISTER_COMPONENT(RoadGate)

namespace {

constexpr float kBeamDepth = 0.5f;

// A material that was given is used as it is; the name and colour matter only when a new one has
// to be made.
engine::MaterialRef OrDefault(const engine::MaterialRef& given, const char* name, glm::vec4 color) {
    return given.IsEmpty() ? engine::MaterialRef(engine::Material::Make(name, color)) : given;
}

// A box of SIZE centred at AT under the gate, solid when SOLID. Filled while inactive, so
// its components wake with their data in place.
void AddBox(engine::GameObject& gate, const char* name, glm::vec3 at, glm::vec3 size,
            const engine::MaterialRef& material, bool solid) {
    engine::GameObject* object = gate.GetEngine().CreateGameObject(name, gate.transform);
    object->SetActive(false);
    object->transform->SetLocalPosition(at);
    // The collider gets the same size as the drawn box, so what is seen is what is hit. Without
    // SOLID there is no collider and things pass through the box.
    if (solid)
        object->AddComponent<engine::BoxCollider>()->size = size;
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->shape = engine::MeshShape::Box;
    renderer->size = size;
    renderer->material = material;
    object->SetActive(true);
}

}  // namespace

void RoadGate::Reflect(engine::Reflector<RoadGate>& r) {
    r.Field("opening", &RoadGate::opening)
        .Field("postWidth", &RoadGate::postWidth)
        .Field("height", &RoadGate::height)
        .Field("postMaterial", &RoadGate::postMaterial)
        .Field("beamMaterial", &RoadGate::beamMaterial)
        .Check(&RoadGate::Validate);
}

void RoadGate::Validate(const RoadGate& gate, engine::FieldProblems& problems) {
    // The negated comparison catches NaN, and isfinite catches infinity, which is above zero but
    // gives no usable box.
    if (!(gate.opening > 0) || !std::isfinite(gate.opening))
        problems.Add("opening", engine::Format("opening {0} m must be above zero", gate.opening));
    if (!(gate.postWidth > 0) || !std::isfinite(gate.postWidth)) {
        problems.Add("postWidth",
                     engine::Format("post width {0} m must be above zero", gate.postWidth));
    }
    // The beam hangs down from the top by kBeamDepth, so a height no greater than that would put
    // its underside at or below the road.
    if (!(gate.height > kBeamDepth) || !std::isfinite(gate.height)) {
        problems.Add("height", engine::Format("height {0} m must be above the beam's {1} m",
                                              gate.height, kBeamDepth));
    }
}

void RoadGate::Awake() {
    // Scene data was checked by the loader; this catches gates set up in code.
    engine::FieldProblems problems;
    Validate(*this, problems);
    // Gathers every problem into one message, as in "opening: ...; height: ...", so all the fields
    // can be put right in one go.
    if (!problems.Empty()) {
        std::string text;
        for (const engine::FieldProblems::Problem& problem : problems.All())
            text += (text.empty() ? "" : "; ") + problem.field + ": " + problem.message;
        Debug::LogError(engine::Format("RoadGate on '{0}': {1}; the gate is not built",
                                       gameObject->Path(), text));
        return;
    }
    const engine::MaterialRef posts = OrDefault(postMaterial, "GatePost", {0.84f, 0.27f, 0.27f, 1});
    // Half the opening plus half a post, so that the clear width is measured between inner faces:
    // with 4 and 0.6 the centres are at 2.3 and each post covers 2.0 to 2.6 m from the middle.
    const float postX = (opening + postWidth) / 2;
    const glm::vec3 post(postWidth, height, postWidth);
    // Boxes are placed by their centres, so half the height puts the foot of each post level with
    // the gate's origin.
    AddBox(*gameObject, "PostLeft", {-postX, height / 2, 0}, post, posts, true);
    AddBox(*gameObject, "PostRight", {postX, height / 2, 0}, post, posts, true);
    // Spans the opening and both posts, 5.2 m with the defaults. Its centre is then at 3.95 m,
    // which puts its top level with the posts at 4.2 and its underside at 3.7.
    AddBox(*gameObject, "Beam", {0, height - kBeamDepth / 2, 0},
           {opening + 2 * postWidth, kBeamDepth, kBeamDepth},
           OrDefault(beamMaterial, "GateBeam", {0.91f, 0.73f, 0.14f, 1}), false);
}

}  // namespace game
