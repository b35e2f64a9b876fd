// Scene data for AnimationCurve fields: a list of keyframes, each
// {"time": t, "value": v, "inTangent": a, "outTangent": b} (tangents optional, 0) or the
// short form [t, v] / [t, v, inTangent, outTangent]. Include this where a component
// lists an AnimationCurve field in its Reflect.
#pragma once

#include "engine/core/reflection.h"
#include "engine/tween/animation_curve.h"

namespace engine {

template <>
struct FieldCodec<AnimationCurve> {
    static void Load(AnimationCurve& v, const Json& j, LoadContext& c, std::string_view f);
    static Json Dump(const AnimationCurve& v);
    static void Copy(AnimationCurve& d, const AnimationCurve& s, CloneContext&) { d = s; }
};

}  // namespace engine
