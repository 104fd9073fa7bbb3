#pragma once
// How an automatic player spends: the one small interface a designer implements to try a way of
// playing, and the strategies the game ships.
//
//   greedy  takes the cheapest offer it can pay for, a reset by ad (a kind at level 50) or an
//           unlock by ad before any level; starts the gold boost, takes chests (the laser by ad),
//           the offline offer (doubled by ad when one has loaded) and fights a ready boss
//   none    never spends and never asks for an ad: the pure idle baseline; it only answers the
//           popups that stand in its way with their plain choice
//
// A strategy sees the shop as the player reads it off the upgrade panel (Offer) and says which
// offer to press next; the player (auto_player.h) does the pressing.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/big_integer.h"

namespace autoplay {

// One pressable choice of the upgrade panel, as it stands now.
struct Offer {
    enum class Kind {
        LaserLevel,  // the next level of a laser kind, for `price`
        LaserReset,  // a kind at level 50 back to level 1 with the next reset, by ad
        LaserUnlock, // a kind a chest opened, taken at level 1 by ad
        IdleLevel,   // the next level of an idle upgrade, for `price`
    };
    Kind kind = Kind::LaserLevel;
    std::string name;         // the laser kind or the idle upgrade's key
    BigInteger price = 0;     // what a level costs (0 for the offers paid by ad)
    std::string path;         // the button's interface path, for a press
    bool onLaserTab = true;   // which tab of the panel shows the button

    friend bool operator==(const Offer&, const Offer&) = default;
};

class Strategy {
public:
    virtual ~Strategy() = default;
    // The name the command line knows it by.
    [[nodiscard]] virtual std::string_view Name() const = 0;
    // The index in `offers` (every one pressable now) of the offer to take next, or none.
    [[nodiscard]] virtual std::optional<std::size_t> Choose(const std::vector<Offer>& offers) const = 0;
    // Whether the player plays beyond the shop: ads (the boost, chests' lasers, doubled rewards),
    // boss fights and the heroes' drag. False: only the plain answer to a popup in the way.
    [[nodiscard]] virtual bool PlaysActively() const = 0;
};

// The strategy of that name, or nullptr for a name the game does not know.
std::unique_ptr<Strategy> MakeStrategy(std::string_view name);
// The names MakeStrategy knows, in the order the help lists them.
std::vector<std::string> StrategyNames();

}  // namespace autoplay
