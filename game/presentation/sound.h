// One entry of the designer's sound list: the name callers play it by (also the name of
// the scene object that carries its source) and how its source is set up.
#pragma once

#include <string>

#include "engine/audio/audio_clip_ref.h"
#include "engine/core/reflection.h"
#include "engine/data/asset_name_check.h"

namespace game {

struct Sound {
    std::string name;
    engine::AudioClipRef clip;  // a sound recipe or a WAV file under assets/
    float volume = 0.75f;
    int priority = 128;
    bool loop = false;

    static void Reflect(engine::Reflector<Sound>& r) {
        r.Field("name", &Sound::name)
            .Field("clip", &Sound::clip)
            .Field("volume", &Sound::volume)
            .Field("priority", &Sound::priority)
            .Field("loop", &Sound::loop)
            .CheckNames(
                [](const Sound& s, const engine::AssetNameCheck& names, engine::FieldProblems& p) {
                    p.AddIfAny("clip", names.AudioClip(s.clip.name));
                });
    }
};

}  // namespace game
