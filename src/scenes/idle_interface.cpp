#include "scenes/idle_interface.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/visual/particle_system.h"
#include "stages/mini_boss_opacity_tween.h"
#include "stages/mini_boss_time_out.h"
#include "stages/opacity_tween.h"
#include "stages/scale_tween.h"
#include "stages/scale_tween_regular.h"
#include "stages/stage_box.h"
#include "stages/stage_manager.h"
#include "ui/safe_area.h"
#include "ui/show_fps.h"

namespace scenes {

namespace {

using engine::Color;
using engine::CreateElement;
using engine::GameObject;
using engine::RectDef;
using engine::Vec2;
using engine::Vec3;

// ---- the interface's palette ----
const Color kPanel{0.07f, 0.09f, 0.20f, 0.96f};
const Color kPanelInner{0.13f, 0.16f, 0.33f, 1.0f};
const Color kStageLook{0.22f, 0.47f, 0.98f, 0.72f};  // the frame shows through: white when open, grey when locked
const Color kBossLook{0.86f, 0.22f, 0.32f, 0.78f};
const Color kGold{1.0f, 0.84f, 0.30f, 1.0f};
const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Color kBannerGold{1.0f, 0.88f, 0.35f, 1.0f};
const Color kBannerRed{1.0f, 0.42f, 0.36f, 1.0f};

// ---- the strip's measures (canvas units: the 1080-wide reference screen) ----
constexpr float kStripHeight = 190.0f;
constexpr float kStripMargin = 12.0f;
constexpr float kBoxSize = 144.0f;
constexpr float kCurrentBoxSize = 166.0f;

engine::Image& AddImage(GameObject& object, const char* sprite, Color color, bool catchesPointer = true) {
    engine::Image& image = object.AddComponent<engine::Image>();
    image.sprite = engine::Sprite{sprite};
    image.color = color;
    image.raycastTarget = catchesPointer;
    return image;
}

engine::Text& AddText(GameObject& object, std::string text, float size, Color color,
                      engine::TextAlignment alignment = engine::TextAlignment::Center) {
    engine::Text& label = object.AddComponent<engine::Text>(std::move(text));
    label.fontSize = size;
    label.bold = true;
    label.color = color;
    label.alignment = alignment;
    return label;
}

// One stage button: a rounded frame (the image the box greys when locked) around the plain or
// the mini-boss look, and the stage number over both.
StageBox& BuildStageBox(GameObject& strip, const char* name, float centreX, float size) {
    GameObject& box = CreateElement(strip, name, RectDef{{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {centreX, 0}, {size, size}});
    AddImage(box, "rounded", kWhite);
    box.AddComponent<engine::Button>();
    box.AddComponent<ScaleTweenRegular>();
    GameObject& plain = CreateElement(box, "Stage", RectDef::Fill());
    plain.GetComponent<engine::RectTransform>()->sizeDelta = Vec2{-14, -14};
    AddImage(plain, "rounded", kStageLook, false);
    GameObject& boss = CreateElement(box, "Boss", RectDef::Fill());
    boss.GetComponent<engine::RectTransform>()->sizeDelta = Vec2{-14, -14};
    AddImage(boss, "rounded", kBossLook, false);
    GameObject& skull = CreateElement(boss, "Skull", RectDef{{0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 6}, {54, 54}});
    AddImage(skull, "skull", kWhite, false);
    boss.SetActive(false);
    GameObject& number = CreateElement(box, "Number", RectDef::Fill());
    engine::Text& text = AddText(number, "1", size * 0.42f, kWhite);
    StageBox& stageBox = box.AddComponent<StageBox>();
    stageBox.text = engine::RefTo(text);
    stageBox.stageObj = plain.Handle();
    stageBox.bossObj = boss.Handle();
    return stageBox;
}

void BuildStrip(GameObject& safeArea) {
    GameObject& strip = CreateElement(safeArea, "Strip",
                                      RectDef{{0, 0}, {1, 0}, {0.5f, 0}, {0, kStripMargin}, {-2 * kStripMargin, kStripHeight}});
    AddImage(strip, "rounded", kPanel);

    // The money counter on the left: a coin and the short big-number form of the money.
    GameObject& money = CreateElement(strip, "Money", RectDef{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {20, 0}, {360, 116}});
    AddImage(money, "pill", kPanelInner, false);
    GameObject& coin = CreateElement(money, "Coin", RectDef{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {14, 0}, {84, 84}});
    AddImage(coin, "coin", kWhite, false);
    GameObject& amount = CreateElement(money, "Amount", RectDef{{0, 0}, {1, 1}, {0, 0.5f}, {112, 0}, {-128, 0}});
    engine::Text& amountText = AddText(amount, "0", 60, kGold, engine::TextAlignment::Left);

    // The three stage buttons on the right: previous, current (larger), next.
    StageManager& manager = strip.AddComponent<StageManager>();
    manager.moneyText = engine::RefTo(amountText);
    manager.prevStage = engine::RefTo(BuildStageBox(strip, "Prev", 560, kBoxSize));
    manager.currentStage = engine::RefTo(BuildStageBox(strip, "Current", 735, kCurrentBoxSize));
    manager.nextStage = engine::RefTo(BuildStageBox(strip, "Next", 910, kBoxSize));
}

// A full-screen dark layer behind a banner; it never catches the pointer, so the heroes can be
// dragged while a banner shows.
GameObject& Backdrop(GameObject& canvas, const char* name) {
    GameObject& backdrop = CreateElement(canvas, name, RectDef::Fill());
    AddImage(backdrop, "", Color{0, 0, 0, 0}, false);
    return backdrop;
}

// Confetti bursting from one top corner of the field toward its middle, in three colours.
GameObject& Confetti(engine::Engine& e, const char* name, float x, float tiltDegrees) {
    GameObject& root = e.CreateObject(name);
    root.SetPosition(Vec3{x, 6.6f, -0.5f});
    root.SetLocalRotation(engine::EulerDegrees(Vec3{0.0f, 0.0f, tiltDegrees}));
    const Color colours[] = {{1.0f, 0.35f, 0.45f, 1}, {0.35f, 0.8f, 1.0f, 1}, {1.0f, 0.86f, 0.3f, 1}};
    int i = 0;
    for (const Color& colour : colours) {
        GameObject& burst = e.CreateObject(std::string(name) + "Burst" + std::to_string(i++), &root);
        engine::ParticleSettings settings;
        settings.duration = 1.2f;
        settings.looping = false;
        settings.emissionRate = 14.0f;
        settings.burstCount = 16;
        settings.startLifetime = 2.2f;
        settings.startSpeed = 7.0f;
        settings.startSize = 0.26f;
        settings.startColor = colour;
        settings.sizeAtDeath = 0.6f;
        settings.colorOverLifetime = engine::Gradient::Between(Color{1, 1, 1, 1}, Color{1, 1, 1, 0});
        settings.gravityModifier = 0.45f;
        settings.shapeRadius = 0.3f;
        settings.spreadDegrees = 50.0f;
        settings.maxParticles = 80;
        settings.sprite = engine::Sprite{"confetti"};
        burst.AddComponent<engine::ParticleSystem>(settings).sortingOrder = 30;
    }
    root.SetActive(false);
    return root;
}

void BuildBanners(engine::Engine& e, GameObject& safeArea) {
    GameObject& newStage = CreateElement(safeArea, "NewStageBanner",
                                         RectDef{{0.5f, 0.36f}, {0.5f, 0.36f}, {0.5f, 0.5f}, {0, 0}, {960, 190}});
    AddText(newStage, "Stage 1", 130, kBannerGold).raycastTarget = false;
    GameObject& miniBoss = CreateElement(newStage, "MiniBoss", RectDef{{0.5f, 1}, {0.5f, 1}, {0.5f, 0}, {0, 6}, {960, 100}});
    AddText(miniBoss, "MINI-BOSS AHEAD!", 66, kBannerRed);
    miniBoss.SetActive(false);
    ScaleTween& banner = newStage.AddComponent<ScaleTween>();
    banner.leftConfetti = Confetti(e, "LeftConfetti", -4.1f, -35.0f).Handle();
    banner.rightConfetti = Confetti(e, "RightConfetti", 4.1f, 35.0f).Handle();
    banner.miniBossText = miniBoss.Handle();

    GameObject& timeOut = CreateElement(safeArea, "TimeOutBanner",
                                        RectDef{{0.5f, 0.36f}, {0.5f, 0.36f}, {0.5f, 0.5f}, {0, 0}, {960, 300}});
    AddText(timeOut, "TIME'S UP!\n<size=60%><color=#FFFFFF>Back one stage</color></size>", 120, kBannerRed).raycastTarget =
        false;
    timeOut.AddComponent<MiniBossTimeOut>();
}

}  // namespace

void BuildIdleInterface(engine::Engine& e) {
    GameObject& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    // The backdrops first, so everything else of the interface draws over them.
    Backdrop(canvas, "NewStageBackdrop").AddComponent<OpacityTween>();
    Backdrop(canvas, "TimeOutBackdrop").AddComponent<MiniBossOpacityTween>();
    GameObject& safeArea = CreateElement(canvas, "SafeArea", RectDef::Fill());
    safeArea.AddComponent<SafeArea>();
    BuildStrip(safeArea);
    BuildBanners(e, safeArea);
#ifndef NDEBUG
    e.CreateObject("FrameRate").AddComponent<ShowFPS>();
#endif
}

}  // namespace scenes
