// The screenshots of scripts and of --screenshot are written beside their file and moved over
// it: only a regular file (or no file) is ever replaced. What stands at the name when the shot is
// due is checked again, so a link or a pipe put there during the run is kept, and the partial
// file is made new, never written through a link of its name.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/render/png.h"

namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A small software renderer with one drawn colour, and a folder of its own.
class ScreenshotTarget : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("beamfall-shot-target-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        SDL_SetRenderDrawColor(renderer, 200, 40, 10, 255);
        SDL_RenderClear(renderer);
        std::ofstream(dir / "victim.txt") << "not to be touched";
    }
    void TearDown() override {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        fs::remove_all(dir);
    }
    bool Shoot(const fs::path& file) {
        error.clear();
        return engine::SaveScreenshot(renderer, file, error);
    }
    static bool IsPicture(const fs::path& file) {
        SDL_Surface* loaded = IMG_Load(file.c_str());
        const bool ok = loaded != nullptr && loaded->w == 8 && loaded->h == 8;
        SDL_FreeSurface(loaded);
        return ok;
    }

    fs::path dir;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::string error;
};

TEST_F(ScreenshotTarget, ANewFileOrAnEarlierShotIsWritten) {
    ASSERT_TRUE(Shoot(dir / "shot.png")) << error;
    EXPECT_TRUE(IsPicture(dir / "shot.png"));
    std::ofstream(dir / "shot.png") << "an older shot";
    std::ofstream(dir / "shot.png.part") << "left by a run that was killed";
    ASSERT_TRUE(Shoot(dir / "shot.png")) << error;
    EXPECT_TRUE(IsPicture(dir / "shot.png"));
    EXPECT_FALSE(fs::exists(dir / "shot.png.part"));
    struct stat seen {};
    ASSERT_EQ(::stat((dir / "shot.png").c_str(), &seen), 0);
    EXPECT_NE(seen.st_mode & S_IRGRP, 0u) << "made with the usual permissions, as a plain file would be";
}

TEST_F(ScreenshotTarget, ALinkAPipeOrADeviceIsNeverReplaced) {
    fs::create_symlink(dir / "victim.txt", dir / "link.png");
    ASSERT_EQ(::mkfifo((dir / "pipe.png").c_str(), 0600), 0);
    struct Case {
        const char* what;
        fs::path file;
        const char* says;
    };
    const Case cases[] = {
        {"a link to a file", dir / "link.png", "is a symbolic link"},
        {"a dangling link", dir / "dangling.png", "is a symbolic link"},
        {"a pipe", dir / "pipe.png", "is not a regular file"},
        {"a device", "/dev/null", "is not a regular file"},
    };
    fs::create_symlink(dir / "nowhere", dir / "dangling.png");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Shoot(c.file));
        EXPECT_NE(error.find("cannot write the screenshot " + c.file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_FALSE(fs::exists(fs::path(c.file.string() + ".part"))) << "nothing left beside it";
    }
    EXPECT_TRUE(fs::is_symlink(dir / "link.png"));
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.png"));
    EXPECT_FALSE(fs::exists(dir / "nowhere")) << "not created through the link";
    EXPECT_TRUE(fs::is_fifo(dir / "pipe.png"));
    EXPECT_EQ(Contents(dir / "victim.txt"), "not to be touched");
}

// The partial file's name taken by a link must not write the picture through it.
TEST_F(ScreenshotTarget, APartialNameTakenByALinkIsRefused) {
    fs::create_symlink(dir / "victim.txt", dir / "shot.png.part");
    EXPECT_FALSE(Shoot(dir / "shot.png"));
    EXPECT_NE(error.find("is in the way"), std::string::npos) << error;
    EXPECT_EQ(Contents(dir / "victim.txt"), "not to be touched");
    EXPECT_TRUE(fs::is_symlink(dir / "shot.png.part"));
    EXPECT_FALSE(fs::exists(dir / "shot.png"));
}

}  // namespace
