#include "engine/app/browser_run.h"

// The web build's only; the native build compiles this file to nothing.
#ifdef __EMSCRIPTEN__

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <SDL2/SDL.h>
#include <emscripten.h>

#include "engine/app/exit_codes.h"
#include "engine/app/interface_dump.h"
#include "engine/app/quit_request.h"
#include "engine/app/run_session.h"
#include "engine/core/game_object.h"
#include "engine/store/key_value_store.h"
#include "engine/store/save_request.h"
#include "engine/store/save_text.h"
#include "engine/visual/camera.h"

// The page's glue (web/glue.js) answers these; a page without it plays on unsaved past a reload.
EM_JS(void, beamfall_tell_page_started, (), { if (Module.beamfallStarted) Module.beamfallStarted(); });
EM_JS(void, beamfall_tell_page_save_flushed, (), { if (Module.beamfallSaveFlushed) Module.beamfallSaveFlushed(); });
EM_JS(void, beamfall_tell_page_ended, (int code), { if (Module.beamfallEnded) Module.beamfallEnded(code); });
// Gives the page back to the browser until its next animation frame, or until the page is
// hidden or shown (no animation frame runs while it is hidden, and the pass must see that the
// player left, to pause and save). The wasm's stack is kept meanwhile (ASYNCIFY).
EM_ASYNC_JS(void, beamfall_next_animation_frame, (), {
    await new Promise(function(done) {
        var frame = requestAnimationFrame(finish);
        function finish() {
            cancelAnimationFrame(frame);
            document.removeEventListener('visibilitychange', finish);
            done();
        }
        document.addEventListener('visibilitychange', finish);
    });
});

namespace engine {

namespace {

RunSession* playing = nullptr;  // the page's one run, once its loop is the browser's
BrowserRun* running = nullptr;  // and its way of running

}  // namespace

// The page's buttons for moving the save (web/glue.js): they reach the run through these.
extern "C" {

// Asks for a save after the next frame, as the game asks for one; the page hears of it when the
// save step's flush is copied out. 0, or 1 before the game plays.
EMSCRIPTEN_KEEPALIVE int beamfall_ask_save() {
    if (playing == nullptr) return 1;
    playing->GetEngine().Extension<SaveRequest>().Ask("the page's export");
    return 0;
}

// Writes the save's text (the rows as the last save step flushed them) to /tmp/beamfall-save.txt
// in the page's file system, as EXPORT SAVE writes it. 0, or 1 when there is no save or the file
// cannot be written.
EMSCRIPTEN_KEEPALIVE int beamfall_write_save_text() {
    KeyValueStore* store = playing != nullptr ? playing->GetEngine().GetServices().store : nullptr;
    if (store == nullptr) return 1;
    std::ofstream out("/tmp/beamfall-save.txt", std::ios::binary | std::ios::trunc);
    out << EncodeSaveText(store->Rows()) << '\n';
    out.close();
    return out ? 0 : 1;
}

// Puts the text of /tmp/beamfall-import.txt on the game's clipboard, where IMPORT SAVE reads it
// (it checks the text and asks before it replaces anything). 0, or 1 when the file cannot be read.
EMSCRIPTEN_KEEPALIVE int beamfall_clipboard_from_file() {
    std::ifstream in("/tmp/beamfall-import.txt", std::ios::binary);
    if (!in) return 1;
    std::ostringstream text;
    text << in.rdbuf();
    return SDL_SetClipboardText(text.str().c_str()) == 0 ? 0 : 1;
}

// Writes what the page's tests and tools look at to /tmp/beamfall-probe.jsonl: every interface
// element as --dump-interface writes it, then one line per hero on the field, {"hero":[x,y]}, its place in
// screen pixels through the main camera. 0, or 1 before the game plays or when it cannot be written.
EMSCRIPTEN_KEEPALIVE int beamfall_write_probe() {
    if (playing == nullptr) return 1;
    Engine& engine = playing->GetEngine();
    std::ofstream out("/tmp/beamfall-probe.jsonl", std::ios::binary | std::ios::trunc);
    for (const InterfaceElement& element : ListInterface(engine)) out << InterfaceElementJson(element) << '\n';
    if (Camera* camera = Camera::Main(engine))
        for (GameObject* hero : engine.FindObjectsWithTag("Player")) {
            if (!hero->ActiveInHierarchy()) continue;  // a kind not owned yet stands hidden
            const Vec2 at = camera->WorldToScreenPoint(hero->Position());
            out << "{\"hero\":[" << at.x << ',' << at.y << "]}\n";
        }
    out.close();
    return out ? 0 : 1;
}

// The frames' drawing cost since the last reset (draw_costs.h): the mean in milliseconds, or -1
// before the game plays. `reset` non-zero starts counting again.
EMSCRIPTEN_KEEPALIVE double beamfall_draw_ms(int reset) {
    if (running == nullptr) return -1.0;
    const double mean = running->Costs().MeanMs();
    if (reset != 0) running->Costs().Reset();
    return mean;
}

}  // extern "C"

BrowserRun::~BrowserRun() {
    if (!filtering_) return;
    SDL_SetEventFilter(nullptr, nullptr);
    playing = nullptr;
    running = nullptr;
}

int BrowserRun::Run(RunSession& session) {
    if (QuitRequested()) return session.Finish();
    if (!Open(session)) return kExitFailed;
    // SDL would give the browser a turn inside every present (emscripten_sleep): the loop gives
    // it one at each animation frame already, and only the loop's own functions keep their stack
    // across a wait (ASYNCIFY_ONLY, CMakeLists.txt). Set once the renderer is made: before, SDL
    // would try to time a main loop there is none of.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
    SDL_SetEventFilter(&BrowserRun::DropFocus, this);
    filtering_ = true;
    playing = &session;
    running = this;
    beamfall_tell_page_started();
    while (Pass()) beamfall_next_animation_frame();
    SDL_SetEventFilter(nullptr, nullptr);
    filtering_ = false;
    playing = nullptr;
    running = nullptr;
    LogCosts();
    const int code = session.Finish();
    beamfall_tell_page_ended(code);
    return code;
}

void BrowserRun::SaveFlushed() {
    beamfall_tell_page_save_flushed();
}

// The browser's window focus means nothing for the game (a tap on the address bar is not the
// player leaving); the page's visibility (SDL's hidden and shown) does, in the next pass.
int BrowserRun::DropFocus(void* /*self*/, SDL_Event* event) {
    return event->type == SDL_WINDOWEVENT &&
                   (event->window.event == SDL_WINDOWEVENT_FOCUS_LOST || event->window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
               ? 0
               : 1;
}

}  // namespace engine

#endif  // __EMSCRIPTEN__
