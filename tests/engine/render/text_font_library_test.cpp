/*
 * Exercises FontLibrary against the fonts of the machine it runs on, with SDL_ttf measuring text
 * to show that a returned font works. Several cases start from FindOrFail, then compare faces,
 * font pointers and word widths. The search cases write a fontconfig file that lists no fonts and
 * point FONTCONFIG_FILE at it through ScopedEnv, so the variable has to be set before Find runs
 * and is put back when the scope ends.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/render/font_library.h"

namespace {

using engine::FontLibrary;

FontLibrary FindOrFail() {
    std::string error;
    std::optional<FontLibrary> library = FontLibrary::Find(error);
    if (!library) ADD_FAILURE() << "no font: " << error;
    return std::move(*library);
}

// Measures in pixels without drawing. A failed call is recorded as a test failure but does not end
// the test.
int TextWidth(TTF_Font* font, const char* text) {
    int w = 0, h = 0;
    EXPECT_EQ(TTF_SizeUTF8(font, text, &w, &h), 0) << TTF_GetError();
    return w;
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // Copies the old value before setenv runs, because the pointer from getenv may not survive
        // the change.
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        // An old value that was empty is set to empty again; only a variable that did not exist is
        // removed.
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(FontLibraryTest, FindsTwoReadableSansFacesPreferringDejaVu) {
    FontLibrary fonts = FindOrFail();
    EXPECT_TRUE(std::filesystem::exists(fonts.Regular().file));
    EXPECT_TRUE(std::filesystem::exists(fonts.Bold().file));
    if (std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")) {
        EXPECT_EQ(fonts.Regular().family, "DejaVu Sans");
        EXPECT_EQ(fonts.Regular().file.filename(), "DejaVuSans.ttf");  // not the condensed or light cut
        EXPECT_EQ(fonts.Bold().file.filename(), "DejaVuSans-Bold.ttf");
        EXPECT_FALSE(fonts.Bold().syntheticBold);
    }
    // The bold face really is heavier: the same word is wider.
    EXPECT_GT(TextWidth(fonts.Get(32, true), "Stage 12"), TextWidth(fonts.Get(32, false), "Stage 12"));
}

TEST(FontLibraryTest, KeepsOneFontPerSizeFaceAndOutlineAndClampsSizes) {
    FontLibrary fonts = FindOrFail();
    TTF_Font* regular24 = fonts.Get(24, false);
    ASSERT_NE(regular24, nullptr);
    // The same pointer means the font came from the cache; another face, or a size one pixel off,
    // must give another font.
    EXPECT_EQ(fonts.Get(24, false), regular24);
    EXPECT_NE(fonts.Get(24, true), regular24);
    EXPECT_NE(fonts.Get(25, false), regular24);
    TTF_Font* outlined = fonts.GetOutlined(24, false, 2);
    EXPECT_NE(outlined, regular24);
    EXPECT_EQ(TTF_GetFontOutline(outlined), 2);
    EXPECT_EQ(TTF_GetFontOutline(regular24), 0);  // the plain font is never switched to outline
    // An outline of 0 is the plain font, so it must share the cached one.
    EXPECT_EQ(fonts.GetOutlined(24, false, 0), regular24);

    struct Case {
        int asked;
        int opened;
    };
    // Equal pointers show that sizes are clamped before the lookup: 0 and -40 land on the minimum,
    // 1 << 20 (1048576) on the maximum, and the maximum itself stays as it is.
    for (const Case c : {Case{0, FontLibrary::kMinPixelSize}, Case{-40, FontLibrary::kMinPixelSize},
                         Case{1 << 20, FontLibrary::kMaxPixelSize}, Case{FontLibrary::kMaxPixelSize, FontLibrary::kMaxPixelSize}}) {
        EXPECT_EQ(fonts.Get(c.asked, false), fonts.Get(c.opened, false)) << c.asked;
    }
}

TEST(FontLibraryTest, SeveralLibrariesAndMovesShareSdlTtfSafely) {
    std::optional<FontLibrary> first;
    {
        FontLibrary second = FindOrFail();
        // Both libraries are alive here, and second goes at the closing brace, so first has to
        // survive the other's cleanup.
        first.emplace(FindOrFail());
        TextWidth(second.Get(20, false), "x");
    }  // the second library quits its reference; SDL_ttf stays up for the first
    EXPECT_GT(TTF_WasInit(), 0);
    EXPECT_GT(TextWidth(first->Get(20, false), "still here"), 0);

    FontLibrary moved = std::move(*first);
    first.reset();  // the moved-from shell closes nothing and releases nothing
    EXPECT_GT(TextWidth(moved.Get(20, true), "after the move"), 0);
    moved = FindOrFail();  // assignment closes the old fonts and keeps one reference
    EXPECT_GT(TextWidth(moved.Get(22, false), "reassigned"), 0);
}

TEST(FontLibraryTest, FindNamesWhatItLookedForWhenFontconfigHasNoFonts) {
    const std::filesystem::path config = std::filesystem::temp_directory_path() / "beamfall-no-fonts.conf";
    // The temporary stream closes at the end of this statement, so the whole file is written
    // before fontconfig reads it. The configuration names no font folder.
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig></fontconfig>\n";
    std::string error;
    std::optional<FontLibrary> fonts;
    {
        ScopedEnv env("FONTCONFIG_FILE", config.string());
        fonts = FontLibrary::Find(error);
    }
    std::filesystem::remove(config);
    EXPECT_FALSE(fonts.has_value());
    EXPECT_NE(error.find("DejaVu Sans"), std::string::npos) << error;
    EXPECT_NE(error.find("fonts-dejavu-core"), std::string::npos) << error;
}

// The game's own faces in its data folder's fonts/ are opened by path before fontconfig is
// asked, so an installed game draws even where fontconfig offers nothing; a missing or broken
// copy falls back to fontconfig, and with neither the error tells both.
TEST(FontLibraryTest, FindWithADataFolderOpensItsOwnFacesFirstAndFallsBackToFontconfig) {
    // Found before FONTCONFIG_FILE is changed: its files are the source of the copies below and
    // the expected result of the fallback.
    const FontLibrary system = FindOrFail();
    const std::filesystem::path data = std::filesystem::temp_directory_path() / ("beamfall-font-data-" + std::to_string(::getpid()));
    const std::filesystem::path fonts = data / FontLibrary::kDataFolder;
    const std::filesystem::path config = data / "no-fonts.conf";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(fonts);
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig></fontconfig>\n";
    std::string error;
    {
        ScopedEnv env("FONTCONFIG_FILE", config.string());
        // No copies, no fontconfig fonts: both places are told.
        EXPECT_FALSE(FontLibrary::Find(data, error).has_value());
        EXPECT_NE(error.find("fonts-dejavu-core"), std::string::npos) << error;
        EXPECT_NE(error.find(fonts.string() + ")"), std::string::npos) << error;

        std::filesystem::copy_file(system.Regular().file, fonts / FontLibrary::kRegularFile);
        // With a synthetic bold there may be no separate bold file to copy, so the regular one is
        // copied under the bold name.
        std::filesystem::copy_file(system.Bold().syntheticBold ? system.Regular().file : system.Bold().file,
                                   fonts / FontLibrary::kBoldFile);
        // The empty configuration still holds here, so success can come only from the two copies.
        std::optional<FontLibrary> own = FontLibrary::Find(data, error);
        ASSERT_TRUE(own.has_value()) << error;
        EXPECT_EQ(own->Regular().file, fonts / FontLibrary::kRegularFile);
        EXPECT_EQ(own->Bold().file, fonts / FontLibrary::kBoldFile);
        EXPECT_GT(TextWidth(own->Get(24, true), "Stage 7"), 0);
    }
    // A damaged copy is passed over for fontconfig's faces, which are there again.
    std::ofstream(fonts / FontLibrary::kBoldFile, std::ios::trunc) << "not a font";
    std::optional<FontLibrary> fallback = FontLibrary::Find(data, error);
    ASSERT_TRUE(fallback.has_value()) << error;
    // The regular copy is still intact, yet the system's is expected: one broken face gives up the
    // folder's pair.
    EXPECT_EQ(fallback->Regular().file, system.Regular().file);
    std::filesystem::remove_all(data);
}

TEST(FontLibraryTest, FromFilesRejectsWhatIsNotAFontWithTheFileName) {
    const std::filesystem::path bogus = std::filesystem::temp_directory_path() / "beamfall-not-a-font.ttf";
    std::ofstream(bogus) << "this is not a font";
    std::string error;
    // The empty second path means no bold file, so the error can only be about the first one.
    EXPECT_FALSE(FontLibrary::FromFiles(bogus, {}, error).has_value());
    EXPECT_NE(error.find(bogus.string()), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(FontLibrary::FromFiles("/nonexistent/face.ttf", {}, error).has_value());
    EXPECT_NE(error.find("/nonexistent/face.ttf"), std::string::npos) << error;
    std::filesystem::remove(bogus);
}

TEST(FontLibraryTest, FromFilesWithoutBoldEmboldensTheRegularFace) {
    FontLibrary found = FindOrFail();
    std::string error;
    std::optional<FontLibrary> fonts = FontLibrary::FromFiles(found.Regular().file, {}, error);
    ASSERT_TRUE(fonts.has_value()) << error;
    EXPECT_TRUE(fonts->Bold().syntheticBold);
    // Both widths come from one font file, so the extra width can only come from the emboldening.
    EXPECT_GT(TextWidth(fonts->Get(32, true), "Boss"), TextWidth(fonts->Get(32, false), "Boss"));
}

}  // namespace
