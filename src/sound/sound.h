#pragma once
// One named sound of the game, and reading the list from data/sounds.json.
//
// The file is a JSON array of records (docs/sound.md has the fields and their ranges):
//   {"name": "coin", "volume": 0.14, "pitch": 1, "voices": 2,
//    "clip": [{"wave": "triangle", "from": 1976, "seconds": 0.05, "decay": 0.03}, ...]}
// "name", "volume" and "clip" are required; "pitch" and "voices" default to 1; each tone of the
// clip needs "wave", "from" and "seconds". A record that does not fit (a field missing, of the
// wrong kind or out of range, a name already taken) is skipped with a warning naming the file,
// the record and the field; the others load.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/audio.h"
#include "sound/sound_synth.h"

struct Sound {
    // ---- authored ----
    std::string name;     // what the game asks for ("coin")
    SynthClip clip;       // how its clip is made
    float volume = 1.0f;  // 0 to 1, for every voice
    float pitch = 1.0f;   // playback rate of the clip (1 as made)
    int voices = 1;       // at most this many of it sound at once

    // ---- made by the AudioManager when it is created (empty without an audio service) ----
    engine::ClipId clipId;
    std::vector<std::unique_ptr<engine::AudioSource>> sources;  // one per voice
    std::vector<std::uint64_t> startOrder;  // per voice: when it last started (the manager's count)
    std::int64_t lastStartFrame = -1;       // the engine frame of the last start
};

inline constexpr int kMaxVoices = 8;
inline constexpr float kMaxClipSeconds = 2.0f;

// The records in JSON `text`; `source` names it in warnings.
[[nodiscard]] std::vector<Sound> ParseSounds(std::string_view text, const std::string& source);
// The records of the file at `path` (none, with a warning, when it cannot be read).
[[nodiscard]] std::vector<Sound> LoadSounds(const std::filesystem::path& path);
