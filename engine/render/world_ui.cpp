// World-space canvases: painted in their plane, placed in the world, clipped by masks.
#include "engine/render/world_ui.h"

#include <algorithm>
#include <array>
#include <glm/geometric.hpp>

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {
namespace {

struct PlaneVertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
};

PlaneVertex Lerp(const PlaneVertex& a, const PlaneVertex& b, float t) {
    return {a.position + (b.position - a.position) * t, a.uv + (b.uv - a.uv) * t,
            a.color + (b.color - a.color) * t};
}

// Cuts a convex polygon by one edge of the clip rectangle (Sutherland-Hodgman): keeps the
// side where the vertex's coordinate AXIS is at least (or, with BELOW, at most) LIMIT.
template <size_t N>
int ClipEdge(const std::array<PlaneVertex, N>& in, int count, std::array<PlaneVertex, N>& out,
             int axis, float limit, bool below) {
    auto inside = [&](const PlaneVertex& v) {
        return below ? v.position[axis] <= limit : v.position[axis] >= limit;
    };
    int written = 0;
    for (int i = 0; i < count; ++i) {
        const PlaneVertex& a = in[i];
        const PlaneVertex& b = in[(i + 1) % count];
        bool aIn = inside(a), bIn = inside(b);
        if (aIn)
            out[written++] = a;
        if (aIn != bIn) {
            float t = (limit - a.position[axis]) / (b.position[axis] - a.position[axis]);
            out[written++] = Lerp(a, b, t);
        }
    }
    return written;
}

glm::vec4 Unpack(glm::u8vec4 c) {
    return glm::vec4(c) / 255.0f;
}

}  // namespace

WorldUiPainter::WorldUiPainter() = default;
WorldUiPainter::~WorldUiPainter() = default;

Material& WorldUiPainter::MaterialFor(Texture* texture, bool alwaysOnTop) {
    auto& cache = _materials[alwaysOnTop ? 1 : 0];
    auto it = cache.find(texture);
    if (it != cache.end())
        return *it->second;
    bool plain = texture == nullptr || texture == Texture::White().get();
    auto material = Material::Make(std::string("world ui ") + (plain ? "white" : texture->Name()),
                                   {1, 1, 1, 1}, Shading::Unlit);
    // The texture lives in the asset caches (sprites) or the font (glyph pages); the
    // material only points at it, as sprite materials do.
    if (!plain)
        material->texture =
            TextureRef(std::shared_ptr<Texture>(std::shared_ptr<Texture>{}, texture));
    material->transparent = true;
    material->doubleSided = true;  // seen from behind, as a sign is
    material->receiveShadows = false;
    material->depthTest = !alwaysOnTop;
    return *cache.emplace(texture, std::move(material)).first->second;
}

void WorldUiPainter::Append(const UiDrawList& world, const Camera& camera, DrawList& out) {
    for (const UiWorldSection& section : world.Sections()) {
        if (section.endCommand <= section.firstCommand || !camera.DrawsLayer(section.layer))
            continue;
        _painter.Begin(glm::vec2(1));
        _commands.Paint(_painter, world, section.firstCommand, section.endCommand);
        for (const DrawCommand2D& command : _painter.Commands())
            if (command.indexCount > 0)
                AppendCommand(command, section, out);
    }
}

void WorldUiPainter::AppendCommand(const DrawCommand2D& command, const UiWorldSection& section,
                                   DrawList& out) {
    const std::vector<Vertex2D>& vertices = _painter.Vertices();
    const std::vector<uint32_t>& indices = _painter.Indices();
    const glm::mat4& toWorld = section.planeToWorld;
    // Towards the side the canvas is read from (unlit, so only for completeness).
    glm::vec3 axis = glm::vec3(toWorld[2]);
    const glm::vec3 normal = glm::length(axis) > 0 ? -glm::normalize(axis) : glm::vec3(0, 0, -1);
    Material& material = MaterialFor(command.texture, section.alwaysOnTop);
    auto place = [&](DynamicVertex& to, glm::vec2 position, glm::vec2 uv, glm::u8vec4 color) {
        to.position = glm::vec3(toWorld * glm::vec4(position, 0, 1));
        to.normal = normal;
        to.uv = {uv.x, 1 - uv.y};  // the world shader takes v up, as meshes have it
        to.color = color;
    };
    uint32_t* outIndices = nullptr;
    uint32_t base = 0;
    const uint32_t first = command.firstIndex, count = command.indexCount;

    if (command.clip < 0) {
        // The painter writes each batch's vertices in one run: copy it whole.
        uint32_t lo = indices[first], hi = indices[first];
        for (uint32_t k = first; k < first + count; ++k) {
            lo = std::min(lo, indices[k]);
            hi = std::max(hi, indices[k]);
        }
        int vertexCount = static_cast<int>(hi - lo + 1);
        DynamicVertex* to = out.AddDynamic(material, vertexCount, static_cast<int>(count),
                                           &outIndices, &base, section.center, section.sortOrder);
        for (int i = 0; i < vertexCount; ++i) {
            const Vertex2D& v = vertices[lo + static_cast<uint32_t>(i)];
            place(to[i], v.position, v.uv, v.color);
        }
        for (uint32_t k = 0; k < count; ++k)
            outIndices[k] = base + indices[first + k] - lo;
        return;
    }

    // A mask's rectangle in plane units: each triangle cut to it, as a fan.
    const Rect2D& clip = _painter.Clips()[static_cast<size_t>(command.clip)];
    _clipped.clear();
    for (uint32_t k = first; k + 2 < first + count; k += 3) {
        std::array<PlaneVertex, 9> a, b;
        for (int i = 0; i < 3; ++i) {
            const Vertex2D& v = vertices[indices[k + static_cast<uint32_t>(i)]];
            a[i] = {v.position, v.uv, Unpack(v.color)};
        }
        int n = ClipEdge(a, 3, b, 0, clip.x, false);
        n = ClipEdge(b, n, a, 0, clip.XMax(), true);
        n = ClipEdge(a, n, b, 1, clip.y, false);
        n = ClipEdge(b, n, a, 1, clip.YMax(), true);
        for (int i = 1; i + 1 < n; ++i) {
            for (const PlaneVertex* p : {&a[0], &a[i], &a[i + 1]})
                _clipped.push_back({p->position, p->uv, PackColor(p->color)});
        }
    }
    if (_clipped.empty())
        return;
    int vertexCount = static_cast<int>(_clipped.size());
    DynamicVertex* to = out.AddDynamic(material, vertexCount, vertexCount, &outIndices, &base,
                                       section.center, section.sortOrder);
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex2D& v = _clipped[static_cast<size_t>(i)];
        place(to[i], v.position, v.uv, v.color);
        outIndices[i] = base + static_cast<uint32_t>(i);
    }
}

}  // namespace engine
