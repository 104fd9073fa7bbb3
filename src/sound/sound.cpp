#include "sound/sound.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

namespace {

using nlohmann::json;

constexpr int kMaxTones = 8;
constexpr float kMinHz = 20.0f;
constexpr float kMaxHz = 20000.0f;
constexpr float kMinPitch = 0.25f;
constexpr float kMaxPitch = 4.0f;
constexpr float kMaxDecaySeconds = 10.0f;

// Reads the number `record[field]` into `out` when it is in [min, max]; a missing optional field
// keeps `out`. False (warned) otherwise.
bool ReadNumber(const json& record, const char* field, bool required, float min, float max, float& out,
                const std::string& where) {
    const auto it = record.find(field);
    if (it == record.end() && !required) return true;
    if (it == record.end() || !it->is_number() || !(it->get<double>() >= min) || !(it->get<double>() <= max)) {
        spdlog::warn("[data] {}: \"{}\" must be a number from {} to {}; record skipped", where, field, min, max);
        return false;
    }
    out = static_cast<float>(it->get<double>());
    return true;
}

bool ReadWhole(const json& record, const char* field, int min, int max, int& out, const std::string& where) {
    const auto it = record.find(field);
    if (it == record.end()) return true;
    if (!it->is_number_integer() || it->get<std::int64_t>() < min || it->get<std::int64_t>() > max) {
        spdlog::warn("[data] {}: \"{}\" must be a whole number from {} to {}; record skipped", where, field, min, max);
        return false;
    }
    out = static_cast<int>(it->get<std::int64_t>());
    return true;
}

std::optional<Wave> WaveNamed(const json& value) {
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
    tone.toHz = tone.fromHz;
    if (!ReadNumber(item, "to", false, kMinHz, kMaxHz, tone.toHz, where) ||
        !ReadNumber(item, "seconds", true, 0.001f, kMaxClipSeconds, tone.seconds, where) ||
        !ReadNumber(item, "start", false, 0.0f, kMaxClipSeconds, tone.start, where) ||
        !ReadNumber(item, "gain", false, 0.0f, 1.0f, tone.gain, where) ||
        !ReadNumber(item, "attack", false, 0.0f, tone.seconds, tone.attack, where) ||
        !ReadNumber(item, "decay", false, 0.0f, kMaxDecaySeconds, tone.decay, where)) {
        return false;
    }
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
        if (!ReadTone((*it)[i], tone, where + ", tone " + std::to_string(i + 1))) return false;
        clip.tones.push_back(tone);
    }
    return true;
}

}  // namespace

std::vector<Sound> ParseSounds(std::string_view text, const std::string& source) {
    const json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded() || !root.is_array()) {
        spdlog::warn("[data] {}: not a JSON array of sound records; the game plays no sounds", source);
        return {};
    }
    std::vector<Sound> sounds;
    for (std::size_t i = 0; i < root.size(); ++i) {
        const std::string where = source + ": record " + std::to_string(i + 1);
        const json& item = root[i];
        if (!item.is_object()) {
            spdlog::warn("[data] {}: not an object; record skipped", where);
            continue;
        }
        Sound sound;
        const auto name = item.find("name");
        if (name == item.end() || !name->is_string() || name->get<std::string>().empty()) {
            spdlog::warn("[data] {}: \"name\" must be a non-empty text; record skipped", where);
            continue;
        }
        sound.name = name->get<std::string>();
        if (std::any_of(sounds.begin(), sounds.end(), [&](const Sound& s) { return s.name == sound.name; })) {
            spdlog::warn("[data] {}: \"name\" \"{}\" is taken by an earlier record; record skipped", where, sound.name);
            continue;
        }
        if (ReadNumber(item, "volume", true, 0.0f, 1.0f, sound.volume, where) &&
            ReadNumber(item, "pitch", false, kMinPitch, kMaxPitch, sound.pitch, where) &&
            ReadWhole(item, "voices", 1, kMaxVoices, sound.voices, where) && ReadClip(item, sound.clip, where)) {
            sounds.push_back(std::move(sound));
        }
    }
    return sounds;
}

std::vector<Sound> LoadSounds(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        spdlog::warn("[data] cannot read {}; the game plays no sounds", path.string());
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    return ParseSounds(text.str(), path.string());
}
