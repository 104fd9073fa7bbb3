#pragma once
// Screenshots drawn offscreen, for a run without a window. Nothing is drawn until a shot is due,
// so runs without screenshots cost no drawing at all; the offscreen frames are made then and kept
// for the run.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/screenshot_offscreen.h"

namespace engine {

class Engine;
class LookRegistry;
class Screenshots;
struct ShotRequest;

class OffscreenShots {
public:
    // Draws `engine`'s frames with `dataDir`'s pictures and `looks`; all must outlive this.
    OffscreenShots(Engine& engine, const std::filesystem::path& dataDir, const LookRegistry& looks);

    // Draws the frame and writes it as every shot of `due` (none: nothing is drawn); when no
    // frame can be drawn, `shots` fails them with the reason.
    void Take(Screenshots& shots, const std::vector<ShotRequest>& due);

private:
    Engine& engine_;
    const std::filesystem::path& dataDir_;
    const LookRegistry& looks_;
    std::unique_ptr<OffscreenFrames> offscreen_;
    std::string error_;  // why the frames could not be made (they are not tried again)
};

}  // namespace engine
