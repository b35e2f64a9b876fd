// Building the road's surface, kerbs and marking from its pieces.
#include "game/level/road_path.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include <glm/trigonometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/type_of.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/material_ref.h"
#include "engine/render/mesh_renderer.h"
#include "game/level/road_layout.h"
#include "game/level/road_mesh.h"

namespace game {

// Checks a road's settings when it wakes and, if nothing is wrong, builds the road as child
// objects. The pieces become centre-line frames in the road's own space, and those same frames
// feed the surface, the kerbs and the marking, so the three line up. A world-space copy of the
// points is kept as the centre line for callers. One problem is enough to stop the build, which
// leaves no children and an empty centre line.
CQ_REGISTER_COMPONENT(RoadPath)

namespace {

// How far the slab's sides reach below the lowest point of the surface: deep enough to
// sink into the ground under a flat road, so no gap shows at its edge.
constexpr float kSkirtDepth = 0.3f;

// Takes 0xRRGGBB and gives an opaque colour: 0x45484D is 69, 72, 77, so about 0.27, 0.28, 0.30.
glm::vec4 Rgb(int hex) {
    return {((hex >> 16) & 0xFF) / 255.0f, ((hex >> 8) & 0xFF) / 255.0f, (hex & 0xFF) / 255.0f, 1};
}

engine::MaterialRef OrDefault(const engine::MaterialRef& given, const char* name, int hex) {
    return given.IsEmpty() ? engine::MaterialRef(engine::Material::Make(name, Rgb(hex))) : given;
}

// Ground is collided with and gets the ground tag and layer; Solid is collided with and casts
// shadows; Drawn has no collider.
enum class Part { Ground, Solid, Drawn };

// A child holding MESH drawn with MATERIAL, and collided with unless only DRAWN. Filled
// while inactive, so its components wake with their data in place.
void AddPart(engine::GameObject& road, const char* name, engine::MeshData mesh,
             const engine::MaterialRef& material, Part part) {
    engine::GameObject* object = road.GetEngine().CreateGameObject(name, road.transform);
    object->SetActive(false);
    if (part == Part::Ground) {
        object->tag = "Ground";
        object->SetLayer(RoadPath::kGroundLayer);
    }
    if (part != Part::Drawn) {
        // The collider takes its copy of the vertices and indices here, before the mesh is moved
        // into the renderer below; after that move the mesh must not be read.
        auto* collider = object->AddComponent<engine::MeshCollider>();
        collider->vertices.reserve(mesh.vertices.size());
        for (const engine::MeshVertex& vertex : mesh.vertices)
            collider->vertices.push_back(vertex.position);
        collider->triangles = mesh.indices;
    }
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->material = material;
    renderer->castShadows = part == Part::Solid;  // the flat parts would only shade themselves
    renderer->SetMesh(std::move(mesh));
    object->SetActive(true);
}

}  // namespace

// The strings are the keys scene data uses, so renaming one breaks the data that sets it.
void RoadPath::Reflect(engine::Reflector<RoadPath>& r) {
    r.Field("pieces", &RoadPath::pieces)
        .Field("width", &RoadPath::width)
        .Field("kerbHeight", &RoadPath::kerbHeight)
        .Field("kerbWidth", &RoadPath::kerbWidth)
        .Field("kerbStart", &RoadPath::kerbStart)
        .Field("centreMarking", &RoadPath::centreMarking)
        .Field("surfaceMaterial", &RoadPath::surfaceMaterial)
        .Field("kerbMaterial", &RoadPath::kerbMaterial)
        .Field("markingMaterial", &RoadPath::markingMaterial)
        .Check(&RoadPath::Validate);
}

void RoadPath::Validate(const RoadPath& road, engine::FieldProblems& problems) {
    // Written as "not above zero" so that NaN fails too; a plain "<= 0" would let it through.
    // Problems are collected rather than stopping at the first, so one load reports them together.
    if (!(road.width > 0) || !std::isfinite(road.width))
        problems.Add("width", engine::Format("width {0} m must be above zero", road.width));
    if (road.pieces.empty())
        problems.Add("pieces", "a road needs at least one piece; add a Straight");
    if (!(road.kerbHeight >= 0) || !std::isfinite(road.kerbHeight)) {
        problems.Add("kerbHeight", engine::Format("kerb height {0} m is negative; 0 builds no "
                                                  "kerbs",
                                                  road.kerbHeight));
    }
    // The kerb width matters only when kerbs are built, so a road without kerbs may leave it at
    // any value.
    if (road.kerbHeight > 0 && !(road.kerbWidth > 0)) {
        problems.Add("kerbWidth", engine::Format("kerb width {0} m must be above zero for kerbs "
                                                 "{1} m high",
                                                 road.kerbWidth, road.kerbHeight));
    }
    // A 20 m straight, a 90 degree curve of radius 15 and a 12 m ramp give 20 + 23.56 + 12 = 55.56
    // m.
    float planLength = 0;  // along the ground; ramps are a little longer on their surface
    for (const RoadPiece& piece : road.pieces) {
        planLength += piece.kind == RoadPiece::Kind::Curve
                          ? piece.radius * glm::radians(piece.angle)
                          : piece.length;
    }
    if (!(road.kerbStart >= 0) || !std::isfinite(road.kerbStart)) {
        problems.Add("kerbStart",
                     engine::Format("kerb start {0} m is negative; 0 starts the kerbs with the "
                                    "road",
                                    road.kerbStart));
    } else if (road.kerbHeight > 0 && road.kerbStart >= planLength) {
        problems.Add("kerbStart", engine::Format("kerb start {0} m is past the road's end at {1} "
                                                 "m; the road would have no kerbs",
                                                 road.kerbStart, planLength));
    }
    for (size_t i = 0; i < road.pieces.size(); ++i) {
        const RoadPiece& piece = road.pieces[i];
        // The inner edge runs at radius minus half the width. On a 9 m road a radius of 4.5
        // shrinks it to a point, and 4 would put it on the far side of the circle's centre. A
        // radius or width that is not positive is reported elsewhere, so it is not reported again
        // here.
        if (piece.kind == RoadPiece::Kind::Curve && piece.radius > 0 && road.width > 0 &&
            piece.radius <= road.HalfWidth()) {
            problems.Add(engine::Format("pieces[{0}].radius", i),
                         engine::Format("a Curve of radius {0} m is tighter than half the road's "
                                        "width ({1} m): its inner edge would fold; widen the "
                                        "radius or narrow the road",
                                        piece.radius, road.HalfWidth()));
        }
    }
}

void RoadPath::Awake() {
    // Scene data was checked by the loader; this catches roads set up in code.
    engine::FieldProblems problems;
    for (size_t i = 0; i < pieces.size(); ++i) {
        // A piece names just its own field, so its problems go to a separate list first and are
        // then copied with the index in front: "radius" of the second piece becomes
        // "pieces[1].radius".
        engine::FieldProblems own;
        RoadPiece::Validate(pieces[i], own);
        for (const engine::FieldProblems::Problem& problem : own.All())
            problems.Add(engine::Format("pieces[{0}].{1}", i, problem.field), problem.message);
    }
    Validate(*this, problems);
    if (!problems.Empty()) {
        std::string text;
        for (const engine::FieldProblems::Problem& problem : problems.All())
            text += (text.empty() ? "" : "; ") + problem.field + ": " + problem.message;
        Debug::LogError(engine::Format("RoadPath on '{0}': {1}; the road is not built",
                                       gameObject->Path(), text));
        return;
    }
    // Build relies on the checks above: with at least one piece there are at least two frames, and
    // no length it divides by is zero.
    Build();
}

void RoadPath::Build() {
    const std::vector<RoadFrame> frames = LayOutRoad(pieces, kCenterlineStep);
    // Starts at 0, the height of the road's first point, so a road that only climbs keeps its base
    // just under its start. One that drops 1.5 m gets a base at -1.8.
    float lowest = 0;
    _centerline.clear();
    _centerline.reserve(frames.size());
    for (const RoadFrame& frame : frames) {
        lowest = std::min(lowest, frame.position.y);
        // The meshes stay in the road's own space because their objects are its children; the
        // centre line alone is converted to world space, as the road stands at this moment.
        _centerline.push_back(transform->TransformPoint(frame.position));
    }
    const float baseY = lowest - kSkirtDepth;

    AddPart(*gameObject, "Surface", BuildRoadSurface(frames, HalfWidth(), baseY),
            OrDefault(surfaceMaterial, "Road", 0x45484D), Part::Ground);
    if (kerbHeight > 0) {
        size_t first = 0;
        // Skips to the first frame at or past kerbStart: with frames 1 m apart, 12.5 starts the
        // kerbs at 13 m. The bound keeps two frames, the fewest that make a kerb. It matters when
        // kerbStart lies just short of the end, since the check measures true arcs while frame
        // distances sum the shorter chords.
        while (first + 2 < frames.size() && frames[first].distance < kerbStart)
            ++first;
        // A view into frames, not a copy, so frames must stay unchanged while the kerbs are built.
        // The kerbs share the surface's baseY, so both reach equally deep.
        const std::span<const RoadFrame> kerbed(frames.data() + first, frames.size() - first);
        AddPart(*gameObject, "Kerbs",
                BuildRoadKerbs(kerbed, HalfWidth(), kerbWidth, kerbHeight, baseY),
                OrDefault(kerbMaterial, "Kerb", 0xC8C2B4), Part::Solid);
    }
    if (centreMarking) {
        AddPart(*gameObject, "Marking", BuildRoadMarking(frames),
                OrDefault(markingMaterial, "RoadMarking", 0xE8E4D8), Part::Drawn);
    }
}

}  // namespace game
