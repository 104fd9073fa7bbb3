#pragma once
// The screenshots of one run: the command line's (--screenshot, --at) and the script's. This says
// which are due; the way of running draws the frame and hands its renderer to Write.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct SDL_Renderer;

namespace engine {

class Engine;
class ScriptRunner;
struct AppOptions;

// How a frame stands to the end of the run.
enum class RunEnd {
    No,       // more frames follow
    Planned,  // the run's last frame (--seconds reached)
    Early,    // the run stopped before its end (a quit signal, the window closed)
};

// One screenshot to write now.
struct ShotRequest {
    std::filesystem::path file;
    std::string who;  // "--screenshot" or the script's "FILE:LINE", for messages
};

class Screenshots {
public:
    // The shots `options` and `script` (nullptr: none; it must outlive this) ask for.
    Screenshots(const AppOptions& options, ScriptRunner* script);

    // The shots due now that a frame has run: the script's, and the command line's at the first
    // frame whose time has reached --at (the rule of script actions). Without --at a headless shot
    // falls on the run's last frame, also when the run stops early; with --at a planned end takes
    // it even when --seconds, rounded to whole frames, ends a hair before --at.
    std::vector<ShotRequest> DueAfterFrame(const Engine& engine, RunEnd end);
    // The command line's shot once, when it is of the first frame a window draws.
    std::vector<ShotRequest> DueAtDraw();

    // Writes the renderer's output as every shot of `due`; a failure is told on stderr at once.
    void Write(SDL_Renderer* renderer, const std::vector<ShotRequest>& due);
    // Every shot of `due` cannot be drawn, for `why` (told on stderr at once).
    void Fail(const std::vector<ShotRequest>& due, const std::string& why);
    // After the run: a command-line shot whose time never came is a failure too.
    void CheckTaken(const Engine& engine);

    // True once a shot could not be written.
    [[nodiscard]] bool Failed() const { return failures_ > 0; }
    // Words about the screenshots for the headless summary (empty without any).
    [[nodiscard]] std::string SummaryWords() const;

private:
    void Fail(const ShotRequest& shot, const std::string& why);

    ScriptRunner* script_;
    std::optional<std::filesystem::path> file_;
    std::optional<double> at_;
    bool atFirstDraw_ = false;
    bool taken_ = false;
    bool commandLineWritten_ = false;
    int scriptWritten_ = 0;
    int failures_ = 0;
};

}  // namespace engine
