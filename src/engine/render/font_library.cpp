#include "engine/render/font_library.h"

#ifndef BEAMFALL_NO_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

namespace engine {
namespace {

// The size Find opens each face at to prove it readable; the font stays open for use.
constexpr int kProbeSize = 32;

int FontKey(int pixelSize, bool bold, int outline) { return (outline << 11) | (pixelSize << 1) | (bold ? 1 : 0); }

// A build without fontconfig (the browser's) opens only the faces the game carries, by path.
#ifndef BEAMFALL_NO_FONTCONFIG
// Candidates fontconfig offers that are tried before giving up on a face (a broken or exotic
// file further down the list is not worth the wait).
constexpr int kMaxCandidates = 24;
constexpr const char* kPreferredFamily = "DejaVu Sans";

struct FcConfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
struct FcPatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct FcFontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};

struct Candidate {
    FontFace face;
    int weight = FC_WEIGHT_REGULAR;
};

std::string PatternString(FcPattern* pattern, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || value == nullptr) return {};
    return reinterpret_cast<const char*>(value);
}

// The faces fontconfig ranks best for `families` at `weight`, best first, scalable ones only
// (SDL_ttf cannot scale a bitmap font to our ladder of sizes).
std::vector<Candidate> Candidates(FcConfig* config, const std::vector<std::string>& families, int weight) {
    std::unique_ptr<FcPattern, FcPatternDeleter> pattern(FcPatternCreate());
    if (!pattern) return {};
    for (const std::string& family : families) {
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    }
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, weight);
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern.get(), FC_WIDTH, FC_WIDTH_NORMAL);  // not the condensed cut
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());

    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcFontSet, FcFontSetDeleter> set(FcFontSort(config, pattern.get(), FcFalse, nullptr, &result));
    std::vector<Candidate> out;
    if (!set) return out;
    for (int i = 0; i < set->nfont && static_cast<int>(out.size()) < kMaxCandidates; ++i) {
        FcPattern* font = set->fonts[i];
        FcBool scalable = FcFalse;
        if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable) continue;
        Candidate candidate;
        candidate.face.file = PatternString(font, FC_FILE);
        if (candidate.face.file.empty()) continue;
        FcPatternGetInteger(font, FC_INDEX, 0, &candidate.face.index);
        candidate.face.family = PatternString(font, FC_FAMILY);
        FcPatternGetInteger(font, FC_WEIGHT, 0, &candidate.weight);
        out.push_back(std::move(candidate));
    }
    return out;
}

bool Readable(const FontFace& face) {
    TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), kProbeSize, face.index);
    if (font == nullptr) {
        spdlog::warn("[fonts] skipping {}: {}", face.file.string(), TTF_GetError());
        return false;
    }
    TTF_CloseFont(font);
    return true;
}

// Keeps SDL_ttf started while a probe runs outside a library.
struct TtfReference {
    bool ok = TTF_Init() == 0;
    ~TtfReference() {
        if (ok) TTF_Quit();
    }
};
#endif

}  // namespace

FontLibrary::FontLibrary(FontFace regular, FontFace bold) : regular_(std::move(regular)), bold_(std::move(bold)) {}

FontLibrary::FontLibrary(FontLibrary&& other) noexcept
    : regular_(std::move(other.regular_)),
      bold_(std::move(other.bold_)),
      fonts_(std::move(other.fonts_)),
      ownsTtf_(std::exchange(other.ownsTtf_, false)),
      warnedRegular_(other.warnedRegular_),
      warnedBold_(other.warnedBold_) {
    other.fonts_.clear();
}

FontLibrary& FontLibrary::operator=(FontLibrary&& other) noexcept {
    if (this == &other) return *this;
    CloseAll();
    regular_ = std::move(other.regular_);
    bold_ = std::move(other.bold_);
    fonts_ = std::move(other.fonts_);
    other.fonts_.clear();
    ownsTtf_ = std::exchange(other.ownsTtf_, false);
    warnedRegular_ = other.warnedRegular_;
    warnedBold_ = other.warnedBold_;
    return *this;
}

FontLibrary::~FontLibrary() { CloseAll(); }

void FontLibrary::CloseAll() {
    // Fonts must close while SDL_ttf is still initialised, so they go before our reference.
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
    if (std::exchange(ownsTtf_, false)) TTF_Quit();
}

std::optional<FontLibrary> FontLibrary::Find(std::string& error) {
#ifdef BEAMFALL_NO_FONTCONFIG
    error = "this build has no fontconfig: it draws only with the fonts its data folder carries";
    return std::nullopt;
#else
    TtfReference ttf;
    if (!ttf.ok) {
        error = std::string("SDL_ttf could not start: ") + TTF_GetError();
        return std::nullopt;
    }
    // A configuration of our own (rather than FcInit's global one) reads FONTCONFIG_FILE afresh
    // on every Find and leaves nothing behind.
    std::unique_ptr<FcConfig, FcConfigDeleter> config(FcInitLoadConfigAndFonts());
    if (!config) {
        error = "fontconfig could not load its configuration, so no font for \"DejaVu Sans\" or any other sans-serif face was found";
        return std::nullopt;
    }

    std::optional<FontFace> regular;
    for (Candidate& candidate : Candidates(config.get(), {kPreferredFamily, "sans-serif"}, FC_WEIGHT_REGULAR)) {
        if (Readable(candidate.face)) {
            regular = std::move(candidate.face);
            break;
        }
    }
    if (!regular) {
        error = "no font found: fontconfig offers no readable scalable face for \"DejaVu Sans\" or any sans-serif family "
                "(install fonts-dejavu-core)";
        return std::nullopt;
    }

    // The bold face must be the same family's, or the two faces would not match on one line; a
    // family without a bold cut is emboldened by SDL_ttf instead.
    FontFace bold = *regular;
    bold.syntheticBold = true;
    for (Candidate& candidate : Candidates(config.get(), {regular->family, kPreferredFamily, "sans-serif"}, FC_WEIGHT_BOLD)) {
        if (candidate.face.family != regular->family || candidate.weight < FC_WEIGHT_DEMIBOLD) continue;
        // A variable font reports its bold instance in the regular file, which SDL_ttf would
        // open at its default (regular) weight.
        if (candidate.face.file == regular->file && candidate.face.index == regular->index) continue;
        if (Readable(candidate.face)) {
            bold = std::move(candidate.face);
            break;
        }
    }
    if (regular->family != kPreferredFamily) {
        spdlog::info("[fonts] \"{}\" is not installed; using \"{}\" ({})", kPreferredFamily, regular->family,
                     regular->file.string());
    }
    return Open(std::move(*regular), std::move(bold), error);
#endif
}

std::optional<FontLibrary> FontLibrary::Find(const std::filesystem::path& dataDir, std::string& error) {
    const std::filesystem::path folder = dataDir / kDataFolder;
    const std::filesystem::path regular = folder / kRegularFile;
    const std::filesystem::path bold = folder / kBoldFile;
    std::error_code ec;
    const bool carried = std::filesystem::is_regular_file(regular, ec) && std::filesystem::is_regular_file(bold, ec);
    if (carried) {
        std::string why;
        if (std::optional<FontLibrary> own = FromFiles(regular, bold, why)) return own;
        spdlog::warn("[fonts] the game's own fonts in {} do not open ({}); asking fontconfig", folder.string(), why);
    }
    if (std::optional<FontLibrary> found = Find(error)) return found;
    error += carried ? "; the game's own fonts in " + folder.string() + " do not open either"
                     : "; nor does the game carry its own (" + std::string(kRegularFile) + " and " + kBoldFile + " in " +
                           folder.string() + ")";
    return std::nullopt;
}

std::optional<FontLibrary> FontLibrary::FromFiles(const std::filesystem::path& regular, const std::filesystem::path& bold,
                                                  std::string& error) {
    FontFace regularFace{regular, 0, regular.stem().string(), false};
    FontFace boldFace = bold.empty() ? FontFace{regular, 0, regularFace.family, true} : FontFace{bold, 0, bold.stem().string(), false};
    return Open(std::move(regularFace), std::move(boldFace), error);
}

std::optional<FontLibrary> FontLibrary::Open(FontFace regular, FontFace bold, std::string& error) {
    if (TTF_Init() != 0) {
        error = std::string("SDL_ttf could not start: ") + TTF_GetError();
        return std::nullopt;
    }
    FontLibrary library(std::move(regular), std::move(bold));
    library.ownsTtf_ = true;  // from here the library's destructor balances the TTF_Init above
    // Opening both faces now proves them readable and guarantees Get a font to fall back to.
    for (const bool isBold : {false, true}) {
        const FontFace& face = isBold ? library.bold_ : library.regular_;
        TTF_Font* font = library.OpenFace(face, kProbeSize, 0);
        if (font == nullptr) {
            error = "cannot open the font " + face.file.string() + ": " + TTF_GetError();
            return std::nullopt;
        }
        library.fonts_.emplace(FontKey(kProbeSize, isBold, 0), font);
    }
    spdlog::debug("[fonts] regular {} ({}), bold {}{}", library.regular_.file.string(), library.regular_.family,
                  library.bold_.file.string(), library.bold_.syntheticBold ? " (synthetic)" : "");
    return library;
}

int FontLibrary::ClampSize(int pixelSize) { return std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize); }

TTF_Font* FontLibrary::OpenFace(const FontFace& face, int pixelSize, int outline) {
    TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), pixelSize, face.index);
    if (font == nullptr) return nullptr;
    if (face.syntheticBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    // Light hinting keeps the glyph shapes round (the game's look) while snapping them to the
    // pixel grid vertically, which is what keeps small digits crisp on a phone.
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(font, outline);
    return font;
}

TTF_Font* FontLibrary::Get(int pixelSize, bool bold) { return GetOutlined(pixelSize, bold, 0); }

TTF_Font* FontLibrary::GetOutlined(int pixelSize, bool bold, int outlinePixels) {
    const int size = ClampSize(pixelSize);
    const int outline = std::clamp(outlinePixels, 0, kMaxOutline);
    const int key = FontKey(size, bold, outline);
    if (const auto it = fonts_.find(key); it != fonts_.end()) return it->second;

    TTF_Font* font = OpenFace(bold ? bold_ : regular_, size, outline);
    if (font == nullptr) {
        bool& warned = bold ? warnedBold_ : warnedRegular_;
        if (!warned) {
            warned = true;
            spdlog::warn("[fonts] cannot open {} at {} px: {}; using another face or size", (bold ? bold_ : regular_).file.string(),
                         size, TTF_GetError());
        }
        font = OpenFace(bold ? regular_ : bold_, size, outline);
    }
    if (font == nullptr) {
        // Both files failed at this size (they opened at the probe size in Open): the probe font
        // of the face stands in, drawn at its own size.
        const auto probe = fonts_.find(FontKey(kProbeSize, bold, 0));
        return probe != fonts_.end() ? probe->second : fonts_.begin()->second;
    }
    fonts_.emplace(key, font);
    return font;
}

}  // namespace engine
