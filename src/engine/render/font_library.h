#pragma once
// The game's two faces, regular and bold sans serif, found through fontconfig and opened with
// SDL_ttf at the pixel sizes the drawing layer asks for.
//
// Which faces. The game's own copies first, opened by path from its data folder's fonts/ (an
// installed game carries DejaVuSans.ttf and DejaVuSans-Bold.ttf there, so it draws the same
// letters on any machine); else through fontconfig, "DejaVu Sans" first (Debian's
// fonts-dejavu-core, which setup installs), else the first scalable sans face fontconfig offers. The bold face is the bold of the same family; a
// family without one gets SDL_ttf's synthetic bold of the regular face, so both faces always
// match. docs/text-drawing.md tells the whole story.
//
// Lifetime. A library is move-only. It holds one TTF_Init reference while it lives and closes
// every font it opened in its destructor, before releasing that reference, so several libraries
// may live in one process (tests) and SDL_ttf quits only with the last one. Fonts handed out by
// Get stay valid until the library is destroyed.

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

#include <SDL_ttf.h>

namespace engine {

// Where one face of the library comes from.
struct FontFace {
    std::filesystem::path file;  // the font file
    int index = 0;               // the face inside a collection (.ttc); 0 for a plain file
    std::string family;          // the family name fontconfig reports ("DejaVu Sans")
    bool syntheticBold = false;  // drawn bold by SDL_ttf from a regular face (no bold file found)
};

class FontLibrary {
public:
    static constexpr int kMinPixelSize = 4;    // smaller text would be unreadable anyway
    static constexpr int kMaxPixelSize = 512;  // glyphs above this cost more memory than any screen shows
    static constexpr int kMaxOutline = 32;     // pixels of outline around each glyph

    // The subfolder of a game's data folder that holds the faces it carries, and their files.
    static constexpr const char* kDataFolder = "fonts";
    static constexpr const char* kRegularFile = "DejaVuSans.ttf";
    static constexpr const char* kBoldFile = "DejaVuSans-Bold.ttf";

    // The faces `dataDir`/fonts/ carries (kRegularFile and kBoldFile), opened by path; when the
    // two are not both there, or one does not open (a warning), the faces Find(error) finds.
    // Fails like Find(error), with what was looked for in both places.
    static std::optional<FontLibrary> Find(const std::filesystem::path& dataDir, std::string& error);
    // Finds both faces through fontconfig (honouring FONTCONFIG_FILE) and opens them once to be
    // sure SDL_ttf can read them. On failure (fontconfig offers no usable face, or SDL_ttf cannot
    // start) returns nullopt and sets `error` to a sentence naming what was looked for. A build
    // without fontconfig (BEAMFALL_NO_FONTCONFIG: the browser's) always fails, saying so.
    static std::optional<FontLibrary> Find(std::string& error);
    // Uses the given files instead of asking fontconfig (an empty `bold` means synthetic bold of
    // `regular`). Fails like Find when a file does not open as a font.
    static std::optional<FontLibrary> FromFiles(const std::filesystem::path& regular, const std::filesystem::path& bold,
                                                std::string& error);

    FontLibrary(FontLibrary&& other) noexcept;
    FontLibrary& operator=(FontLibrary&& other) noexcept;
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;
    ~FontLibrary();

    // The size Get really opens for `pixelSize`: clamped to [kMinPixelSize, kMaxPixelSize].
    [[nodiscard]] static int ClampSize(int pixelSize);

    // The font at `pixelSize` (clamped, see ClampSize), opened on first use and kept open. Never
    // null on a library Find or FromFiles returned: a face that fails to open at a size logs a
    // warning once and the other face (or a size already open) stands in.
    TTF_Font* Get(int pixelSize, bool bold);
    // The same font with every glyph grown by `outlinePixels` on each side (TTF_SetFontOutline),
    // for drawing outlines under the plain glyphs. Opened separately, so the plain font's glyph
    // cache is never flushed by switching the outline on and off. 0 is Get itself.
    TTF_Font* GetOutlined(int pixelSize, bool bold, int outlinePixels);

    // Where the faces come from.
    [[nodiscard]] const FontFace& Regular() const { return regular_; }
    [[nodiscard]] const FontFace& Bold() const { return bold_; }
    // Fonts open now (one per pixel size, face and outline asked for so far).
    [[nodiscard]] std::size_t OpenCount() const { return fonts_.size(); }

private:
    FontLibrary(FontFace regular, FontFace bold);
    static std::optional<FontLibrary> Open(FontFace regular, FontFace bold, std::string& error);
    TTF_Font* OpenFace(const FontFace& face, int pixelSize, int outline);
    void CloseAll();

    FontFace regular_;
    FontFace bold_;
    std::unordered_map<int, TTF_Font*> fonts_;  // by FontKey(size, bold, outline)
    bool ownsTtf_ = false;                      // this library holds a TTF_Init reference
    bool warnedRegular_ = false;
    bool warnedBold_ = false;
};

}  // namespace engine
