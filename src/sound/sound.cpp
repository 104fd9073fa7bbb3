/*
 * Turns JSON sound records into checked Sound values and sorts the finished list into groups that
 * share voices. ParseSounds and LoadSounds hand ReadSound to the shared record reader; ReadSound
 * checks one record and passes its clip to ReadClip, which reads it tone by tone through ReadTone.
 * The first false at any level ends the reading of that record. GroupVoices needs only the
 * resulting list and refers to its sounds by index.
 */
#include "sound/sound.h"

#include <algorithm>
#include <optional>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "core/authored_records.h"
#include "core/record_fields.h"

namespace {

using nlohmann::json;

constexpr int kMaxTones = 8;
// These limits hold for both ends of a glide and for the cutoff of noise. Being above zero, they
// keep the ratio to/from that the glide is built on defined.
constexpr float kMinHz = 20.0f;
constexpr float kMaxHz = 20000.0f;
constexpr float kMinPitch = 0.25f;
constexpr float kMaxPitch = 4.0f;
constexpr float kMaxDecaySeconds = 10.0f;

constexpr records::RecordKind kSounds{"sound records", "the game plays no sounds"};

using records::ReadNumber;

std::optional<Wave> WaveNamed(const json& value) {
    // The type is checked first because get<std::string>() throws on a value that is not a string.
    // The names match exactly, so "Sine" gives no wave.
    if (!value.is_string()) return std::nullopt;
    const std::string name = value.get<std::string>();
    if (name == "sine") return Wave::Sine;
    if (name == "triangle") return Wave::Triangle;
    if (name == "square") return Wave::Square;
    if (name == "noise") return Wave::Noise;
    return std::nullopt;
}

bool ReadTone(const json& item, Tone& tone, const std::string& where) {
    if (!item.is_object()) {
        spdlog::warn("[data] {}: not an object; record skipped", where);
        return false;
    }
    const auto wave = item.contains("wave") ? WaveNamed(item["wave"]) : std::nullopt;
    if (!wave) {
        spdlog::warn("[data] {}: \"wave\" must be one of \"sine\", \"triangle\", \"square\", \"noise\"; record skipped", where);
        return false;
    }
    tone.wave = *wave;
    if (!ReadNumber(item, "from", true, kMinHz, kMaxHz, tone.fromHz, where)) return false;
    // Without a "to" the pitch holds: a tone from 1976 Hz would otherwise glide to Tone's default
    // of 440 Hz.
    tone.toHz = tone.fromHz;
    // "seconds" must be read before "attack", whose upper limit is the tone's own length.
    if (!ReadNumber(item, "to", false, kMinHz, kMaxHz, tone.toHz, where) ||
        !ReadNumber(item, "seconds", true, 0.001f, kMaxClipSeconds, tone.seconds, where) ||
        !ReadNumber(item, "start", false, 0.0f, kMaxClipSeconds, tone.start, where) ||
        !ReadNumber(item, "gain", false, 0.0f, 1.0f, tone.gain, where) ||
        !ReadNumber(item, "attack", false, 0.0f, tone.seconds, tone.attack, where) ||
        !ReadNumber(item, "decay", false, 0.0f, kMaxDecaySeconds, tone.decay, where)) {
        return false;
    }
    // Each value can fit alone while the sum does not: start 1.5 and seconds 0.8 end at 2.3, past
    // the limit of 2.
    if (tone.start + tone.seconds > kMaxClipSeconds) {
        spdlog::warn("[data] {}: \"start\" + \"seconds\" must end within {} s of the clip; record skipped", where,
                     kMaxClipSeconds);
        return false;
    }
    return true;
}

bool ReadClip(const json& record, SynthClip& clip, const std::string& where) {
    const auto it = record.find("clip");
    if (it == record.end() || !it->is_array() || it->empty() || it->size() > static_cast<std::size_t>(kMaxTones)) {
        spdlog::warn("[data] {}: \"clip\" must be an array of 1 to {} tones; record skipped", where, kMaxTones);
        return false;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        Tone tone;
        // One bad tone rejects the whole clip. Warnings count tones from 1.
        if (!ReadTone((*it)[i], tone, where + ", tone " + std::to_string(i + 1))) return false;
        clip.tones.push_back(tone);
    }
    return true;
}

// A group, when there is one, names it: an empty one would be no group at all.
bool ReadGroup(const json& item, std::string& group, const std::string& where) {
    if (!item.contains("group")) return true;
    return records::ReadText(item, "group", true, group, where);
}

// A sound's name comes first, and must be new, before its other fields are read.
bool ReadSound(const json& item, const std::string& where, const std::vector<Sound>& kept, Sound& sound) {
    return records::ReadText(item, "name", true, sound.name, where) && records::NameIsFree(kept, sound.name, where) &&
           ReadNumber(item, "volume", true, 0.0f, 1.0f, sound.volume, where) &&
           ReadNumber(item, "pitch", false, kMinPitch, kMaxPitch, sound.pitch, where) &&
           records::ReadWhole(item, "voices", false, 1, kMaxVoices, sound.voices, where) &&
           ReadGroup(item, sound.group, where) && ReadNumber(item, "interval", false, 0.0f, kMaxInterval, sound.interval, where) &&
           ReadClip(item, sound.clip, where);
}

}  // namespace

std::vector<Sound> ParseSounds(std::string_view text, const std::string& source) {
    return records::ParseRecords<Sound>(text, source, kSounds, ReadSound);
}

std::vector<VoiceGroup> GroupVoices(const std::vector<Sound>& sounds) {
    std::vector<VoiceGroup> groups;
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        const Sound& sound = sounds[i];
        // A sound without a group skips the search, or it would match an earlier ungrouped sound,
        // whose group name is empty too, and share its voices.
        auto it = sound.group.empty() ? groups.end()
                                      : std::find_if(groups.begin(), groups.end(),
                                                     [&](const VoiceGroup& g) { return g.name == sound.group; });
        // Inserting may move the groups in memory, so the iterator is taken anew from insert.
        if (it == groups.end()) it = groups.insert(groups.end(), VoiceGroup{sound.group, sound.voices, {}});
        // The largest request wins: sounds asking for 2, 3 and 1 voices share 3.
        it->voices = std::max(it->voices, sound.voices);
        // Indices stay right only while the list keeps its order.
        it->sounds.push_back(i);
    }
    return groups;
}

std::vector<Sound> LoadSounds(const std::filesystem::path& path) { return records::LoadRecords<Sound>(path, kSounds, ReadSound); }
