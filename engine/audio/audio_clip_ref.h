// AudioClipRef: the clip field of sources and sound lists. Scene data names the clip (a
// recipe name or a WAV file under the assets folder); code may hand over a clip directly.
// The name is turned into a clip on first use, through the engine's clip library.
#pragma once

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/reflection.h"

namespace engine {

struct AudioClipRef {
    std::string name;
    AudioClipPtr clip;

    AudioClipRef() = default;
    AudioClipRef(std::string clipName) : name(std::move(clipName)) {}
    AudioClipRef(const char* clipName) : name(clipName) {}
    AudioClipRef(AudioClipPtr direct) : name(direct ? direct->name : ""), clip(std::move(direct)) {}

    bool IsEmpty() const { return name.empty() && clip == nullptr; }
};

template <>
struct FieldCodec<AudioClipRef> {
    static void Load(AudioClipRef& v, const Json& j, LoadContext& c, std::string_view f) {
        if (j.is_null()) {
            v = AudioClipRef{};
            return;
        }
        if (!j.is_string() || j.get<std::string>().empty())
            return c.Error(f,
                           "expected a sound name (a recipe such as \"button_click\" or a "
                           "file such as \"sounds/horn.wav\") or null, got " +
                               JsonKind(j));
        v = AudioClipRef(j.get<std::string>());
    }
    static Json Dump(const AudioClipRef& v) {
        if (v.IsEmpty())
            return nullptr;
        return v.name;
    }
    static void Copy(AudioClipRef& d, const AudioClipRef& s, CloneContext&) { d = s; }
};

}  // namespace engine
