#pragma once
// Input scripts (`beamfall --script FILE`): pointer actions at given moments of game time, played
// through the input system exactly as a finger would, and screenshots (see docs/scripts.md).
//
//   # a comment; blank lines are fine; "  # ..." after an action is a comment too
//   1.5 press Canvas/Upgrades/regular/Upgrade   down and up at the centre of the element
//   2   touch 540 1500                          down and up at a screen point (pixels)
//   3   drag 540 1700 800 1700 0.5              down, a move every frame along the line for
//                                               0.5 s, up at the end point
//   4   screenshot shots/field.png              a PNG of the frame drawn at that time
//   5   key escape                              a press of the key (input.h's KeyNamed)
//
// Each action runs at the first frame whose game time has reached its time (actions of one
// moment in the order written). A press finds its element when it runs; if the path matches
// nothing, a warning names the line and the path and the script goes on. A screenshot is only
// noted by the runner: the app draws and writes it once the frame has run (TakeDueScreenshots).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/printable.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"

namespace engine {

enum class ScriptVerb : std::uint8_t { Press, Touch, Drag, Screenshot, Key };

// The latest time a script may name and the longest drag, in seconds: the longest run
// (--seconds), and well within the ticks the engine counts time in.
inline constexpr double kLongestScriptSeconds = 1e9;
// How far from the screen's origin a scripted point may lie, in pixels either way.
inline constexpr double kFarthestScriptPoint = 1e6;
// The most a script file may hold, and the longest line. Far beyond what a person or a tool
// writes (a day of one action a second is some 2 MB; 64 MiB holds over two million touches), and
// the bound on what a source that never ends (a pipe that keeps writing) costs before it is refused.
inline constexpr std::uint64_t kLargestScriptBytes = std::uint64_t{64} << 20;
inline constexpr std::size_t kLongestScriptLine = std::size_t{64} << 10;

struct ScriptAction {
    double time = 0.0;     // game seconds, 0 to kLongestScriptSeconds
    double seconds = 0.0;  // drag: how long the move lasts (0 to kLongestScriptSeconds)
    std::string path;      // press: the element's path; screenshot: the file to write; key: its name
    Vec2 from{0, 0};       // touch: the point; drag: the start (screen pixels)
    Vec2 to{0, 0};         // drag: the end
    int line = 0;          // 1-based line in the script file
    ScriptVerb verb = ScriptVerb::Touch;
};

struct Script {
    std::string file;  // as named on the command line, for messages
    std::vector<ScriptAction> actions;  // by time; equal times in file order
};

// A script that cannot be played: "FILE:LINE: message" (or "FILE: message" for an unreadable file).
struct ScriptError {
    std::string file;
    int line = 0;  // 0: the file as a whole
    std::string message;
    [[nodiscard]] std::string Text() const;
};

// Parses a script's text; `file` names it in messages. The first bad line is the error (a line
// longer than kLongestScriptLine is one). Time and memory grow in proportion to the text (a
// script not written in time order is sorted, in n log n).
std::variant<Script, ScriptError> ParseScript(std::string_view text, const std::string& file);
// Reads and parses the script at `path`, and checks that every screenshot's file could be
// written (its folder exists; an existing file is a regular file, not a folder, a link or a
// device; relative names count from the working directory), so a shot that could never be
// written stops the run before it starts.
//
// `path` is a regular file or a pipe (a named one, or what /dev/stdin, /dev/fd/N and a shell's
// <(...) name when they are pipes), read once as it comes. It is read in pieces, never whole:
// the memory a script takes is its actions (72 bytes each; a pipe's list grows as it is read)
// and their names. Refused with a ScriptError of the whole file: what cannot be opened or read, a
// folder, a device (/dev/zero, a terminal), more than kLargestScriptBytes (a regular file before
// a byte is read), and a pipe's read that `stop` breaks off: it is asked before every piece of a
// pipe and whenever a signal interrupts the wait for one, so SIGTERM ends a run that a silent
// writer keeps waiting. A regular file is read to its end without asking.
std::variant<Script, ScriptError> LoadScript(const std::filesystem::path& path,
                                             const std::function<bool()>& stop = {});


// A screenshot the script asks for, due in the frame that has just run.
struct ScriptScreenshot {
    std::filesystem::path file;
    std::string where;  // "FILE:LINE" of the script, for messages
};

// Something in front of the input system that may take a scripted pointer's events instead of
// the game (the ad card while an ad is on screen). Returns true when it took the event.
using ScriptPointerGate = std::function<bool(PointerAction action, int pointerId, Vec2 position)>;

// Plays a script. Add it to the engine BEFORE the input system it feeds, so that the events of
// an action are routed in the frame the action runs.
class ScriptRunner final : public EngineSystem {
public:
    // Scripted pointers use ids from kFirstPointerId up, one per action.
    static constexpr int kFirstPointerId = 1000;

    ScriptRunner(Script script, InputSystem& input) : script_(std::move(script)), input_(input) {}

    // True once every action has run to its end (screenshots included once they were taken).
    [[nodiscard]] bool Finished() const {
        return next_ >= script_.actions.size() && drags_.empty() && dueShots_.empty();
    }
    // True when the script holds a screenshot action at all.
    [[nodiscard]] bool HasScreenshots() const;

    // Sets the gate every scripted pointer event passes first (empty: straight to the input).
    void SetPointerGate(ScriptPointerGate gate) { gate_ = std::move(gate); }

    // The screenshots due in the frames run since the last call, in script order; the caller
    // draws the frame and writes them. Call after Engine::RunFrame.
    std::vector<ScriptScreenshot> TakeDueScreenshots() { return std::exchange(dueShots_, {}); }

    void OnFrameBegin(Engine& engine) override;

private:
    struct Drag {
        std::size_t action = 0;
        Ticks start = 0;
    };
    void Start(Engine& engine, std::size_t index);
    void Press(Engine& engine, const ScriptAction& action, int pointerId);
    // Moves a drag to where it is now; true once it has lifted.
    bool Advance(const Drag& drag, Ticks now);
    // One pointer event, through the gate to the input system.
    void Send(PointerAction action, int pointerId, Vec2 position);

    Script script_;
    InputSystem& input_;
    ScriptPointerGate gate_;
    std::size_t next_ = 0;
    std::vector<Drag> drags_;
    std::vector<ScriptScreenshot> dueShots_;
};

}  // namespace engine
