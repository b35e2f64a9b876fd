// Loading and dumping authored curves.
#include "engine/tween/curve_field.h"

#include <string>
#include <vector>

namespace engine {
namespace {

// Converts between scene JSON and AnimationCurve. Load hands each list entry to LoadKey, which
// accepts the array or object form and stops at the first problem, then has the assembled curve
// validate itself before assigning it. A failure at any step therefore leaves the destination
// curve as it was. Dump writes the four number form, which Load can read back.
bool LoadKey(const Json& j, Keyframe& key, LoadContext& c, const std::string& f) {
    if (j.is_array()) {
        if (j.size() != 2 && j.size() != 4) {
            c.Error(f,
                    "a keyframe list is [time, value] or [time, value, inTangent, "
                    "outTangent]");
            return false;
        }
        float values[4] = {0, 0, 0, 0};
        if (!LoadFloats(j, values, static_cast<int>(j.size()), c, f)) {
            return false;
        }
        // The list order must match the field order of Keyframe. A two number key leaves both
        // tangents at 0.
        key = {values[0], values[1], values[2], values[3]};
        return true;
    }
    if (!j.is_object()) {
        c.Error(f, "expected a keyframe {\"time\": t, \"value\": v}, got " + JsonKind(j));
        return false;
    }
    for (const auto& [name, value] : j.items()) {
        float* target = name == "time"         ? &key.time
                        : name == "value"      ? &key.value
                        : name == "inTangent"  ? &key.inTangent
                        : name == "outTangent" ? &key.outTangent
                                               : nullptr;
        // An unknown name stops the load, so a misspelt tangent is reported and not silently left
        // at 0.
        if (target == nullptr) {
            c.Error(f,
                    "unknown keyframe entry \"" + name + "\" (time, value, inTangent, outTangent)");
            return false;
        }
        if (!value.is_number()) {
            c.Error(f + "." + name, "expected a number, got " + JsonKind(value));
            return false;
        }
        *target = value.get<float>();
    }
    // Presence is tested by name because 0 is a valid time and value, so the numbers alone cannot
    // show a missing entry.
    if (!j.contains("time") || !j.contains("value")) {
        c.Error(f, "a keyframe needs both \"time\" and \"value\"");
        return false;
    }
    return true;
}

}  // namespace

void FieldCodec<AnimationCurve>::Load(AnimationCurve& v, const Json& j, LoadContext& c,
                                      std::string_view f) {
    if (!j.is_array()) {
        return c.Error(f, "expected a list of keyframes, got " + JsonKind(j));
    }
    std::vector<Keyframe> keys(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        // The index goes into the error path: a bad time in the third key of field "curve" is
        // reported at "curve[2].time".
        if (!LoadKey(j[i], keys[i], c, std::string(f) + "[" + std::to_string(i) + "]")) {
            return;
        }
    }
    // An empty list skips the loop and is refused here by Validate.
    AnimationCurve curve(std::move(keys));
    const std::string problem = curve.Validate();
    if (!problem.empty()) {
        return c.Error(f, problem);
    }
    v = std::move(curve);
}

Json FieldCodec<AnimationCurve>::Dump(const AnimationCurve& v) {
    Json out = Json::array();
    for (const Keyframe& k : v.Keys()) {
        out.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
    }
    return out;
}

}  // namespace engine
