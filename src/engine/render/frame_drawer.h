#pragma once
// The frame drawer: draws everything the engine holds as visible state (the world through the
// main camera, the interface canvases, the overlay) with SDL2's 2D renderer, into the renderer's
// current target. It works the same on the accelerated renderer of a window and on the software
// renderer of an offscreen surface (screenshots, tests).
//
// One frame, in this order:
//   background  a night-blue vertical gradient with faint field lines, over the whole output;
//   world       only with a main camera (Camera::Main): every visible Renderer (SpriteRenderer,
//               LineRenderer, ParticleSystem, TextMesh) sorted by sortingOrder, equal orders in
//               tree order (roots in creation order, children in the order they were added);
//               lights (Light::IsLit) as additive glows just above the background;
//   interface   Canvas::InDrawOrder, each canvas's shown elements in tree order;
//   overlay     CollectOverlay's boxes over everything, measured with the real font.
//
// Pictures. A sprite name is a file data/sprites/<name>.png when there is one, else the look the
// registry holds for it (looks.h: the engine's own and the game's), painted once, when a frame
// first draws it or ahead of that (PaintAhead); either way drawn in the registry's style of that
// name. An unknown name draws a tinted rounded square and logs once.
//
// Cost. One walk of the object tree per frame collects what to draw into buffers that are kept
// between frames (they grow to the busiest frame and stay); textures are made once. Texts go
// through the text cache, so an unchanged text is not rendered again.

#include <SDL.h>

#include <filesystem>
#include <memory>

#include "engine/render/frame_fill.h"

namespace engine {

class Engine;
class FontLibrary;
class GameObject;
class LookRegistry;
class TextCache;

class FrameDrawer {
public:
    // `renderer` and `fonts` must outlive the drawer. `dataDir`: the game's data folder; a
    // picture data/sprites/<name>.png, when present, is the sprite <name>. `looks`: every look by
    // name, copied (it need not outlive the drawer). Loads the pictures of data/sprites/; the
    // looks are painted later (see Pictures above).
    FrameDrawer(SDL_Renderer* renderer, FontLibrary& fonts, std::filesystem::path dataDir, const LookRegistry& looks);
    ~FrameDrawer();
    FrameDrawer(const FrameDrawer&) = delete;
    FrameDrawer& operator=(const FrameDrawer&) = delete;

    // Draws the engine's current state into the renderer's current target at its output size
    // (see the top of this file). Does not present. Ends the text cache's frame once at its end.
    // Call it between frames (not inside Engine::RunFrame's walks): it changes nothing.
    void Draw(Engine& engine);

    // Draws only the texts of the interface element `element` as Draw draws them in a frame (its
    // rectangle, its canvas's scale, its own scale, its button's tint), nothing under or over them,
    // into the renderer's current target; nothing when it is not shown. For looking at one label's
    // own pixels (tests). Does not end the text cache's frame: call Texts().EndFrame() after a batch.
    void DrawTextsOf(Engine& engine, const GameObject& element);

    // What the last Draw covered, by layer (frame_fill.h: its overdraw); all zero before the first.
    [[nodiscard]] const FrameFill& LastFill() const;

    // The text cache all of this drawer's texts go through (its stats, caching on or off).
    TextCache& Texts();

    // Paints the looks no frame has drawn yet, ahead of their first use (a frame paints a look it
    // needs itself): call it after each frame a window shows. Headless screenshots never call it,
    // so they paint only what they show.
    void PaintAhead();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
