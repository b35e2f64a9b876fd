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

void WorldUiPainter::SortSections(const UiDrawList& world, const Camera& camera,
                                  const glm::mat4& view) {
    const std::vector<UiWorldSection>& sections = world.Sections();
    _order.clear();
    _depths.resize(sections.size());
    for (uint32_t i = 0; i < sections.size(); ++i) {
        const UiWorldSection& s = sections[i];
        if (s.endCommand <= s.firstCommand || !camera.DrawsLayer(s.layer))
            continue;
        _depths[i] = (view * glm::vec4(s.center, 1)).z;
        _order.push_back(i);
    }
    // As the renderer orders transparent surfaces: depth-tested ones back to front, then
    // those always on top by sort order and back to front. Insertion sort: few canvases,
    // stable, no allocation.
    auto before = [&](uint32_t a, uint32_t b) {
        const UiWorldSection& sa = sections[a];
        const UiWorldSection& sb = sections[b];
        if (sa.alwaysOnTop != sb.alwaysOnTop)
            return sb.alwaysOnTop;
        if (sa.alwaysOnTop && sa.sortOrder != sb.sortOrder)
            return sa.sortOrder < sb.sortOrder;
        return _depths[a] > _depths[b];
    };
    for (size_t i = 1; i < _order.size(); ++i)
        for (size_t j = i; j > 0 && before(_order[j], _order[j - 1]); --j)
            std::swap(_order[j], _order[j - 1]);
}

void WorldUiPainter::Append(const UiDrawList& world, const Camera& camera, const glm::mat4& view,
                            DrawList& out) {
    SortSections(world, camera, view);
    for (uint32_t index : _order) {
        const UiWorldSection& section = world.Sections()[index];
        _painter.Begin(glm::vec2(1));
        _commands.Paint(_painter, world, section.firstCommand, section.endCommand);
        AppendSection(section, out);
    }
}

void WorldUiPainter::AppendSection(const UiWorldSection& section, DrawList& out) {
    const std::vector<DrawCommand2D>& commands = _painter.Commands();
    // The canvas's first glyph page, if it has text: its flat colour joins the text.
    Texture* white = Texture::White().get();
    Texture* page = nullptr;
    glm::vec2 spot;
    for (const DrawCommand2D& c : commands) {
        if (c.texture != nullptr && c.texture->SolidSpot(&spot)) {
            page = c.texture;
            break;
        }
    }
    auto textureOf = [&](const DrawCommand2D& c) {
        return page != nullptr && (c.texture == white || c.texture == nullptr) ? page : c.texture;
    };
    for (size_t i = 0; i < commands.size();) {
        const DrawCommand2D& c = commands[i];
        if (c.indexCount == 0) {
            ++i;
        } else if (c.clip >= 0) {
            AppendClipped(c, textureOf(c), section, out);
            ++i;
        } else {
            Texture* texture = textureOf(c);
            size_t end = i + 1;
            while (end < commands.size() && commands[end].clip < 0 &&
                   (commands[end].indexCount == 0 || textureOf(commands[end]) == texture))
                ++end;
            AppendRun(i, end, texture, section, out);
            i = end;
        }
    }
}

namespace {

// Where a vertex of the plane goes in the world.
void Place(DynamicVertex& to, const Vertex2D& from, const glm::mat4& toWorld, glm::vec3 normal,
           glm::vec2 uv) {
    to.position = glm::vec3(toWorld * glm::vec4(from.position, 0, 1));
    to.normal = normal;
    to.uv = {uv.x, 1 - uv.y};  // the world shader takes v up, as meshes have it
    to.color = from.color;
}

// Towards the side the canvas is read from (unlit, so only for completeness).
glm::vec3 NormalOf(const glm::mat4& toWorld) {
    glm::vec3 axis = glm::vec3(toWorld[2]);
    return glm::length(axis) > 0 ? -glm::normalize(axis) : glm::vec3(0, 0, -1);
}

// Flat colour drawn with TEXTURE samples its solid spot.
bool SpotFor(const DrawCommand2D& command, const Texture* texture, glm::vec2* spot) {
    return command.texture != texture && texture->SolidSpot(spot);
}

}  // namespace

void WorldUiPainter::AppendRun(size_t first, size_t end, Texture* texture,
                               const UiWorldSection& section, DrawList& out) {
    const std::vector<DrawCommand2D>& commands = _painter.Commands();
    const std::vector<Vertex2D>& vertices = _painter.Vertices();
    const std::vector<uint32_t>& indices = _painter.Indices();
    // The painter writes each command's vertices in one run, commands one after another:
    // the run's vertices are one range.
    uint32_t lo = UINT32_MAX, hi = 0, indexCount = 0;
    for (size_t k = first; k < end; ++k) {
        const DrawCommand2D& c = commands[k];
        for (uint32_t n = c.firstIndex; n < c.firstIndex + c.indexCount; ++n) {
            lo = std::min(lo, indices[n]);
            hi = std::max(hi, indices[n]);
        }
        indexCount += c.indexCount;
    }
    if (indexCount == 0)
        return;
    const glm::mat4& toWorld = section.planeToWorld;
    const glm::vec3 normal = NormalOf(toWorld);
    uint32_t* outIndices = nullptr;
    uint32_t base = 0;
    DynamicVertex* to = out.AddDynamic(MaterialFor(texture, section.alwaysOnTop),
                                       static_cast<int>(hi - lo + 1), static_cast<int>(indexCount),
                                       &outIndices, &base, section.center, section.sortOrder);
    for (size_t k = first; k < end; ++k) {
        const DrawCommand2D& c = commands[k];
        glm::vec2 spot;
        const bool flat = SpotFor(c, texture, &spot);
        for (uint32_t n = c.firstIndex; n < c.firstIndex + c.indexCount; ++n) {
            uint32_t v = indices[n];
            // Vertices shared by several triangles are written again with the same values.
            Place(to[v - lo], vertices[v], toWorld, normal, flat ? spot : vertices[v].uv);
            *outIndices++ = base + v - lo;
        }
    }
}

void WorldUiPainter::AppendClipped(const DrawCommand2D& command, Texture* texture,
                                   const UiWorldSection& section, DrawList& out) {
    const std::vector<Vertex2D>& vertices = _painter.Vertices();
    const std::vector<uint32_t>& indices = _painter.Indices();
    glm::vec2 spot;
    const bool flat = SpotFor(command, texture, &spot);
    // A mask's rectangle in plane units: each triangle cut to it, as a fan.
    const Rect2D& clip = _painter.Clips()[static_cast<size_t>(command.clip)];
    const uint32_t first = command.firstIndex, count = command.indexCount;
    _clipped.clear();
    for (uint32_t k = first; k + 2 < first + count; k += 3) {
        std::array<PlaneVertex, 9> a, b;
        for (int i = 0; i < 3; ++i) {
            const Vertex2D& v = vertices[indices[k + static_cast<uint32_t>(i)]];
            a[i] = {v.position, flat ? spot : v.uv, Unpack(v.color)};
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
    const glm::mat4& toWorld = section.planeToWorld;
    const glm::vec3 normal = NormalOf(toWorld);
    int vertexCount = static_cast<int>(_clipped.size());
    uint32_t* outIndices = nullptr;
    uint32_t base = 0;
    DynamicVertex* to =
        out.AddDynamic(MaterialFor(texture, section.alwaysOnTop), vertexCount, vertexCount,
                       &outIndices, &base, section.center, section.sortOrder);
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex2D& v = _clipped[static_cast<size_t>(i)];
        Place(to[i], v, toWorld, normal, v.uv);
        outIndices[i] = base + static_cast<uint32_t>(i);
    }
}

}  // namespace engine
