#pragma once
// Headless games that have an audio service: the silent one, its one-shots ending in the game's
// own (unscaled) frame time, so a test hears exactly what a player would in the same frames.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/services/audio.h"
#include "support/game_fixture.h"
#include "support/screen_game.h"

namespace sound_test {

// The names of the sounds started since record `from` of `audio`, in order.
inline std::vector<std::string> NamesSince(const engine::SilentAudio& audio, std::size_t from) {
    std::vector<std::string> names;
    for (std::size_t i = from; i < audio.Plays().size(); ++i) names.push_back(audio.Plays()[i].name);
    return names;
}

// The names of the clips `audio` has made, in the order it made them.
inline std::vector<std::string> MadeClips(const engine::SilentAudio& audio) {
    std::vector<std::string> names;
    for (std::uint32_t id = 1; !audio.ClipName(engine::ClipId{id}).empty(); ++id) names.push_back(audio.ClipName(engine::ClipId{id}));
    return names;
}

// A game of the tests' own (a mini-boss or boss fight, anything holding its GameFixture as
// `game`), with the silent audio service; the audio goes last, after the game's voices.
template <class Game>
struct Audible {
    Audible() { game->game.engine.GetServices().audio = &audio; }
    engine::SilentAudio audio{[this] { return game->game.engine.GetTime().UnscaledTimeSinceStart(); }};
    std::unique_ptr<Game> game = std::make_unique<Game>();
};

// A GameFixture with the silent audio service. The audio is declared first, so the game (whose
// voices are the audio's) goes before it.
struct AudibleGame {
    explicit AudibleGame(scenes::IdleContent content = scenes::IdleContent::LongLivedOnly)
        : game(std::make_unique<test_support::GameFixture>(content)) {
        game->engine.GetServices().audio = &audio;
    }
    engine::Engine& Engine() { return game->engine; }

    engine::SilentAudio audio{[this] { return game->engine.GetTime().UnscaledTimeSinceStart(); }};
    std::unique_ptr<test_support::GameFixture> game;
};

// The idle screen with its popups, pressed like a finger, with the silent audio service.
struct AudibleScreen {
    AudibleScreen() : screen(std::make_unique<test_support::ScreenGame>()) { screen->game.engine.GetServices().audio = &audio; }

    engine::SilentAudio audio{[this] { return screen->game.engine.GetTime().UnscaledTimeSinceStart(); }};
    std::unique_ptr<test_support::ScreenGame> screen;
};

}  // namespace sound_test
