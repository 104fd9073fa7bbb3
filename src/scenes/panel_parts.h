#pragma once
// What the menu's panels share (the upgrade panel, the boss roster, the laser chooser, the
// statistics): one sheet over the lower field, its list area under a 100-tall band (tabs or a
// header), and one row frame. Lengths are canvas units.

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "scenes/interface_parts.h"

namespace scenes::panel {

inline constexpr float kSheetRim = 10.0f;
inline constexpr float kBandTop = 26.0f;  // the tabs' or the header's band
inline constexpr float kBandHeight = 100.0f;
inline constexpr float kListTop = kBandTop + kBandHeight + 24.0f;
inline constexpr float kListMargin = 24.0f;
inline constexpr float kRowHeight = 180.0f;
inline constexpr float kRowGap = 16.0f;
inline constexpr int kMostRows = 4;  // the laser list: one row per kind the player can own
inline constexpr float kSheetHeight = kListTop + kMostRows * kRowHeight + (kMostRows - 1) * kRowGap + kListMargin;
inline constexpr float kListHeight = kSheetHeight - kListTop - kListMargin;
inline constexpr float kIconPlate = 132.0f;
inline constexpr float kIconInset = 14.0f;
inline constexpr float kTextLeft = 20.0f + kIconPlate + 22.0f;  // a row's title and figures
inline constexpr float kButtonWidth = 268.0f;                    // a row's button, at its right end
inline constexpr float kButtonHeight = 124.0f;
inline constexpr float kButtonRight = 22.0f;

inline const Color kSheetRimBlue{0.36f, 0.47f, 0.98f, 1.0f};
inline const Color kSheetBody{0.08f, 0.10f, 0.23f, 0.97f};
inline const Color kFigures{0.78f, 0.84f, 1.0f, 1.0f};
inline const Color kMuted{0.62f, 0.66f, 0.82f, 1.0f};
inline const Color kBuyGreen{0.20f, 0.72f, 0.38f, 1.0f};
inline const Color kAdPurple{0.62f, 0.32f, 0.92f, 1.0f};
inline const Color kHeaderBlue{0.30f, 0.45f, 0.98f, 1.0f};

// A box of `parent` with its top-left corner at `topLeft`.
GameObject& Box(GameObject& parent, const char* name, Vec2 topLeft, Vec2 size);
// An empty text of `fontSize` in such a box.
engine::Text& Line(GameObject& parent, const char* name, Vec2 topLeft, Vec2 size, float fontSize, Color color,
                   engine::TextAlignment alignment = engine::TextAlignment::Left);

// The sheet named `name` under `parent`, standing `bottomSpace` above its bottom: its blue rim,
// which catches the pointer (nothing under the sheet is pressed), and its dark body.
GameObject& Sheet(GameObject& parent, const char* name, float bottomSpace);
// The sheet with a header band where the upgrade panel has its tabs: `title` over the line `sub`,
// and the look `icon` at both ends.
GameObject& HeaderSheet(GameObject& parent, const char* name, float bottomSpace, const char* title, const char* sub,
                        const char* icon);
// The list area named `name` under the sheet's band.
GameObject& List(GameObject& sheet, const char* name);

struct RowFrame {
    engine::Image* icon = nullptr;
    engine::Text* title = nullptr;
};
// Makes `root` a row, the full width of its list: its background, the icon on its round plate at
// the left and the title.
RowFrame BuildRowFrame(GameObject& root);

}  // namespace scenes::panel
