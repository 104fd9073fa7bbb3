#include "engine/visual/screen.h"

#include <spdlog/spdlog.h>

namespace engine {

void Screen::SetSize(int width, int height) {
    // A minimised window reports 0 x 0; the aspect and the camera's rays must stay finite.
    if (width < 1 || height < 1) {
        spdlog::warn("[screen] size {} x {} is empty; using at least 1 x 1", width, height);
        width = width < 1 ? 1 : width;
        height = height < 1 ? 1 : height;
    }
    width_ = width;
    height_ = height;
    safeArea_ = Rect{0, 0, static_cast<float>(width_), static_cast<float>(height_)};
}

}  // namespace engine
