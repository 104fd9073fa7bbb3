// beamfall_icon_png: writes the game's icon (packaging/beamfall.svg) as a square PNG of a given
// size, for the desktops and launchers that want pixels rather than the SVG. The build runs it
// for each size it installs (CMakeLists.txt, the install section); SDL_image draws the SVG.
//
//   beamfall_icon_png SVG SIZE PNG

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: beamfall_icon_png SVG SIZE PNG\n");
        return 2;
    }
    const int size = std::atoi(argv[2]);
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "beamfall_icon_png: SIZE %s is not from 16 to 1024 pixels\n", argv[2]);
        return 2;
    }
    SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
    SDL_Surface* picture = in != nullptr ? IMG_LoadSizedSVG_RW(in, size, size) : nullptr;
    if (in != nullptr) SDL_RWclose(in);
    if (picture == nullptr) {
        std::fprintf(stderr, "beamfall_icon_png: cannot read %s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    const int written = IMG_SavePNG(picture, argv[3]);
    SDL_FreeSurface(picture);
    if (written != 0) {
        std::fprintf(stderr, "beamfall_icon_png: cannot write %s: %s\n", argv[3], IMG_GetError());
        return 1;
    }
    return 0;
}
