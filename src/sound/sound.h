#pragma once
// One named sound of the game, and reading the list from data/sounds.json.
//
// The file is a JSON array of records (docs/sound.md has the fields and their ranges):
//   {"name": "coin", "volume": 0.14, "pitch": 1, "voices": 2,
//    "clip": [{"wave": "triangle", "from": 1976, "seconds": 0.05, "decay": 0.03}, ...]}
// "name", "volume" and "clip" are required; "pitch" and "voices" default to 1; "group" (the
// sounds that share their voices, none by default) and "interval" (the least time between two
// starts, 0 by default) are optional; each tone of the clip needs "wave", "from" and "seconds". A
// record that does not fit (a field missing, of the wrong kind or out of range, a name already
// taken) is skipped with a warning naming the file, the record and the field; the others load.

#include <cstdint>
#include <filesystem>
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
    int voices = 1;       // at most this many of it (of its group) sound at once
    std::string group;    // sounds never heard together share one set of voices; empty: its own
    float interval = 0.0f;  // seconds: a start sooner than this after its last start is dropped

    // ---- made by the AudioManager at the sound's first start (never without an audio service) ----
    engine::ClipId clipId;
    bool clipMade = false;                  // clipId holds what the service made of the clip
    std::int64_t lastStartTicks = -1;       // the engine's unscaled ticks at the last start
};

inline constexpr int kMaxVoices = 8;
inline constexpr float kMaxClipSeconds = 2.0f;
inline constexpr float kMaxInterval = 2.0f;

// Sounds that share voices: each group holds the sounds of one "group" name, or one sound
// without a group, and has as many voices as the most any of its sounds asks for.
struct VoiceGroup {
    std::string name;                // the "group" (empty for one sound of its own)
    int voices = 1;
    std::vector<std::size_t> sounds;  // indices into the list, in its order
};
// The groups of `sounds`, in the order their first sound comes in the list.
[[nodiscard]] std::vector<VoiceGroup> GroupVoices(const std::vector<Sound>& sounds);

// The records in JSON `text`; `source` names it in warnings.
[[nodiscard]] std::vector<Sound> ParseSounds(std::string_view text, const std::string& source);
// The records of the file at `path` (none, with a warning, when it cannot be read).
[[nodiscard]] std::vector<Sound> LoadSounds(const std::filesystem::path& path);
