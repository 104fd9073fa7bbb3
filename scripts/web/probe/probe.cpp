// Checks that a built web library cache links and works under node: each library does one small
// real job whose answer is known, and the program prints one line per check and a closing count.
// SDL draws through a software renderer on a surface: under node SDL_Init(SDL_INIT_VIDEO) throws
// from JavaScript (there is no document), which no C++ code can catch.
#include <CLI/CLI.hpp>
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <box2d/box2d.h>
#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <gmpxx.h>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>
#include <sqlite3.h>
#include <tweeny/easing.h>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// One entry of the table in main. Any returned text means failure, and so does a thrown
// std::exception, whose what() becomes the message. std::function lets plain functions stand
// beside lambdas that capture main's locals.
struct Check {
    const char* name;
    std::function<std::string()> run;  // "" when the check holds, else what went wrong
};

// 30! is about 2.65e32, past the 1.8e19 that 64 bits can hold, so the product needs GMP's
// multi-word arithmetic and get_str its decimal conversion.
std::string gmp_factorial() {
    mpz_class f = 1;
    for (int i = 2; i <= 30; ++i) f *= i;
    if (f.get_str() != "265252859812191058636308480000000") return "30! = " + f.get_str();
    try {
        mpz_class bad("12x");  // gmpxx throws here: exceptions must cross the library
        return "a bad number was accepted";
    } catch (const std::invalid_argument&) {
    }
    return "";
}

std::string sqlite_sum() {
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) return "cannot open";
    // The recursive query starts at 1 and adds one while i is below 100, so t holds 1 to 100 and
    // the sum is 100 * 101 / 2 = 5050.
    const char* sql =
        "CREATE TABLE t(x INTEGER);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100)"
        " INSERT INTO t SELECT i FROM n;";
    std::string error;
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) error = sqlite3_errmsg(db);
    sqlite3_stmt* stmt = nullptr;
    if (error.empty() && sqlite3_prepare_v2(db, "SELECT sum(x) FROM t", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_int(stmt, 0) != 5050) {
        error = "sum " + std::to_string(sqlite3_column_int(stmt, 0));
    }
    // The statement goes before the connection, because sqlite3_close refuses to close while one
    // is still open. When the script failed, stmt is still null and finalizing it does nothing.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return error;
}

// The world has no ground, so the body falls freely. Box2D updates the speed before the position
// in each step, which takes the fall slightly past the exact 5: 10 * (1 + 2 + ... + 60) / 3600 =
// 5.083, so y ends near 4.917, inside the accepted 4.8 to 5.2.
std::string box2d_fall() {
    b2World world(b2Vec2(0.0f, -10.0f));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(0.0f, 10.0f);
    b2Body* body = world.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    body->CreateFixture(&circle, 1.0f);
    for (int i = 0; i < 60; ++i) world.Step(1.0f / 60.0f, 8, 3);
    const float y = body->GetPosition().y;  // about 10 - 5 after one second of free fall
    if (y > 5.2f || y < 4.8f) return fmt::format("fell to y = {}", y);
    return "";
}

// Draws a red square on a blue surface through SDL's renderer, then round-trips it through
// SDL_image's PNG writer and reader.
std::string sdl_draw_and_png() {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) return SDL_GetError();
    SDL_SetRenderDrawColor(renderer, 0, 0, 255, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawColor(renderer, 255, 0, 0, 255);
    const SDL_Rect square{16, 16, 32, 32};
    SDL_RenderFillRect(renderer, &square);
    // Carries out drawing the renderer may still have queued, since the save below reads the
    // surface directly.
    SDL_RenderPresent(renderer);
    std::string error;
    std::vector<unsigned char> png(64 * 1024);
    SDL_RWops* out = SDL_RWFromMem(png.data(), static_cast<int>(png.size()));
    // The 0 keeps the stream open after the save, so that its position can then be read as the
    // PNG's length; the load below passes 1 and so closes its own stream.
    if (IMG_SavePNG_RW(surface, out, 0) != 0) error = std::string("save: ") + IMG_GetError();
    const Sint64 size = SDL_RWtell(out);
    SDL_RWclose(out);
    SDL_Surface* back = error.empty()
        ? IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(size)), 1) : nullptr;
    if (error.empty() && back == nullptr) error = std::string("load: ") + IMG_GetError();
    if (back != nullptr) {
        // The reader may pick another pixel layout, while pixel() reads four bytes at a time. The
        // pitch is in bytes, so dividing by 4 gives pixels: with a pitch of 256, (32, 32) is
        // element 32 * 64 + 32 = 2080.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_RGBA32, 0);
        auto pixel = [&](int x, int y) {
            return static_cast<const Uint32*>(rgba->pixels)[y * rgba->pitch / 4 + x];
        };
        Uint8 r, g, b, a;
        SDL_GetRGBA(pixel(32, 32), rgba->format, &r, &g, &b, &a);
        const bool centre_red = r == 255 && g == 0 && b == 0;
        SDL_GetRGBA(pixel(2, 2), rgba->format, &r, &g, &b, &a);
        const bool corner_blue = r == 0 && g == 0 && b == 255;
        if (!centre_red || !corner_blue) error = "the PNG read back differs from the drawing";
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(back);
    }
    // The renderer draws into the surface, so it is destroyed first.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return error;
}

std::string ttf_render(const char* font_path) {
    if (TTF_Init() != 0) return TTF_GetError();
    TTF_Font* font = TTF_OpenFont(font_path, 24);
    if (font == nullptr) return TTF_GetError();
    std::string error;
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Beamfall 1.5e12", SDL_Color{255, 255, 255, 255});
    if (text == nullptr) {
        error = TTF_GetError();
    } else {
        // Blended text is a 32-bit surface with a transparent background, so a pixel with any
        // alpha belongs to a glyph, soft edges included. A blank image of the right size would
        // still fail on this count.
        int inked = 0;
        SDL_LockSurface(text);
        for (int y = 0; y < text->h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(text->pixels) + y * text->pitch);
            for (int x = 0; x < text->w; ++x) inked += (row[x] & text->format->Amask) != 0;
        }
        SDL_UnlockSurface(text);
        if (text->w < 100 || text->h < 20 || inked < 200) {
            error = fmt::format("{}x{} with {} inked pixels", text->w, text->h, inked);
        }
        SDL_FreeSurface(text);
    }
    TTF_CloseFont(font);
    TTF_Quit();
    return error;
}

// Calls into the library for its version instead of reading the header's macros, so SDL_mixer must
// really be linked; no audio device is opened.
std::string mixer_linked() {
    const SDL_version* v = Mix_Linked_Version();
    if (v->major != 2) return fmt::format("version {}.{}.{}", v->major, v->minor, v->patch);
    return "";
}

// Takes the program's own arguments, so an unknown option fails this check rather than stopping
// the probe, and so does --help, which CLI11 also reports by throwing a ParseError.
std::string headers(int argc, char** argv) {
    CLI::App app("probe");
    int seed = 0;
    app.add_option("--seed", seed);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return std::string("CLI11: ") + e.what();
    }
    const auto json = nlohmann::json::parse(R"({"beams": [1, 2, 3]})");
    if (json["beams"].size() != 3) return "nlohmann_json";
    if (glm::length(glm::vec2(3.0f, 4.0f)) != 5.0f) return "glm";
    const float eased = tweeny::easing::quadraticIn.run(0.5f, 0.0f, 1.0f);
    if (eased < 0.24f || eased > 0.26f) return fmt::format("tweeny gives {}", eased);
    spdlog::info("spdlog in header-only mode, seed {}", seed);
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    const char* font = "/fonts/DejaVuSans.ttf";
    const std::vector<Check> checks = {
        {"gmp", gmp_factorial},
        {"sqlite", sqlite_sum},
        {"box2d", box2d_fall},
        {"sdl-render-png", sdl_draw_and_png},
        {"sdl-ttf", [&] { return ttf_render(font); }},
        {"sdl-mixer", mixer_linked},
        {"headers", [&] { return headers(argc, argv); }},
    };
    int passed = 0, failed = 0;
    // Each check is caught separately, so one that throws a std::exception does not keep the later
    // ones from running.
    for (const Check& check : checks) {
        std::string error;
        try {
            error = check.run();
        } catch (const std::exception& e) {
            error = std::string("threw ") + e.what();
        }
        std::printf("%s %s%s%s\n", error.empty() ? "ok  " : "FAIL", check.name, error.empty() ? "" : ": ", error.c_str());
        (error.empty() ? passed : failed) += 1;
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
