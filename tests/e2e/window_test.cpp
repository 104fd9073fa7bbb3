// The real game in a window on SDL's offscreen video driver (what CI has): `--seconds` ends a
// windowed run with the quit step, which saves; the next windowed run goes on from that save; a
// windowed `--screenshot` writes the window's frame. Skipped when no video driver can start.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <string>

#include "run_beamfall.h"

namespace fs = std::filesystem;

namespace {

// key -> value text of every row of a save file.
std::map<std::string, std::string> ReadSave(const fs::path& file) {
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &st, nullptr);
        while (st && sqlite3_step(st) == SQLITE_ROW)
            rows[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
                reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return rows;
}

void WriteSaveText(const fs::path& file, const std::string& key, const std::string& value) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "UPDATE kv SET value = ?1 WHERE key = ?2", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, value.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, key.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

class Window : public e2e::ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        env.insert(env.end(), {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
    }
};

TEST_F(Window, SecondsQuitAndSaveAndTheNextRunGoesOnFromTheSave) {
    const fs::path save = dir / "s.db";
    const auto first = e2e::Run({"--seconds", "3", "--seed", "4", "--save", save.string()}, dir, env);
    if (first.exitCode == 1 && first.err.find("cannot open a window") != std::string::npos)
        GTEST_SKIP() << "no video driver can start here: " << first.err;
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_NE(first.err.find("[app] first frame after "), std::string::npos) << first.err;
    auto rows = ReadSave(save);
    for (const char* key : {"globalStage", "globalMaxStage", "money", "activeLaser", "time"})
        EXPECT_TRUE(rows.count(key)) << "the quit step saved " << key;
    const std::string firstTime = rows["time"];

    // Money the second run can only have if it read this save.
    WriteSaveText(save, "money", "987654321");
    const fs::path shot = dir / "window.png";
    const auto second = e2e::Run({"--seconds", "1", "--seed", "4", "--save", save.string(), "--screenshot", shot.string()}, dir, env);
    ASSERT_EQ(second.exitCode, 0) << second.err;
    rows = ReadSave(save);
    ASSERT_TRUE(rows.count("money"));
    EXPECT_GE(rows["money"].size(), 9u) << "money went on from the save: " << rows["money"];
    EXPECT_GE(std::stoll(rows["money"]), 987654321LL);
    EXPECT_GE(rows["time"], firstTime) << "saved again at the second quit";

    SDL_Surface* picture = IMG_Load(shot.c_str());
    ASSERT_NE(picture, nullptr) << "the windowed screenshot: " << IMG_GetError() << "\n" << second.err;
    EXPECT_GT(picture->w, 100);
    EXPECT_NEAR(static_cast<double>(picture->w) / picture->h, 9.0 / 16.0, 0.01) << "the portrait window's frame";
    SDL_FreeSurface(picture);
}

// The window opens where the last windowed run left it (brought onto the display), and a place no
// window can have is ignored with a warning; a headless run leaves the saved place alone.
TEST_F(Window, TheNextWindowedStartOpensAtTheSavedPlace) {
    const fs::path save = dir / "s.db";
    const auto first = e2e::Run({"--seconds", "0.5", "--save", save.string()}, dir, env);
    if (first.exitCode == 1 && first.err.find("cannot open a window") != std::string::npos)
        GTEST_SKIP() << "no video driver can start here: " << first.err;
    ASSERT_EQ(first.exitCode, 0) << first.err;
    auto rows = ReadSave(save);
    for (const char* key : {"window_x", "window_y", "window_width", "window_height"})
        ASSERT_TRUE(rows.count(key)) << "the quit step saved " << key;

    WriteSaveText(save, "window_width", "300");
    WriteSaveText(save, "window_height", "500");
    ASSERT_EQ(e2e::Run({"--headless", "--seconds", "0.5", "--save", save.string()}, dir, env).exitCode, 0);
    EXPECT_EQ(ReadSave(save)["window_width"], "300") << "headless runs leave the place alone";

    const auto placed = e2e::Run({"--seconds", "0.5", "--save", save.string()}, dir, env);
    ASSERT_EQ(placed.exitCode, 0) << placed.err;
    EXPECT_NE(placed.err.find("window open, 300x500"), std::string::npos) << placed.err;

    WriteSaveText(save, "window_height", "-5");
    const auto absurd = e2e::Run({"--seconds", "0.5", "--save", save.string()}, dir, env);
    ASSERT_EQ(absurd.exitCode, 0) << absurd.err;
    EXPECT_NE(absurd.err.find("the saved window place"), std::string::npos) << absurd.err;
    EXPECT_EQ(absurd.err.find("window open, 300x"), std::string::npos) << "opened at the usual place";
    EXPECT_NE(ReadSave(save)["window_height"], "-5") << "the window's real place replaced it";
}

}  // namespace
