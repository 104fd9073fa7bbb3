// Every label a player meets on the idle screen, in its panels, on its popups and in its banners,
// drawn by the game's own drawer over a table of amounts in each of the three notations: the
// pixels of each label stay inside its box, a button's caption keeps clear of the button's
// edges, and no label's pixels overlap another's (support/label_ink.h).
//
// Each screen is the real game opened as a player opens it. The amounts reach every label
// through its text: each number the game wrote ("Damage: 5", "$25", "Level: 50", "Stage 8")
// becomes the amount of the row at hand, as the game writes it in that notation ("Damage:
// 14.7K", "$1.5e308", "Level: 1jjj…"), so a label is held to every width its number can take,
// whatever writes it. No frame runs between writing the amounts and drawing them.

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/big_integer.h"
#include "base/big_integer_formatter.h"
#include "core/global.h"
#include "engine/core/engine.h"
#include "engine/ui/text.h"
#include "engine/visual/screen.h"
#include "stages/mini_boss_time_out.h"
#include "stages/mini_boss_win_popup.h"
#include "stages/scale_tween.h"
#include "support/label_ink.h"
#include "support/screen_game.h"

namespace {

using Notation = BigIntegerFormatter::Notation;

BigInteger Power(unsigned long exponent) {
    BigInteger n;
    mpz_ui_pow_ui(n.get_mpz_t(), 10, exponent);
    return n;
}

// The amounts every number of every label takes: the short ones, the first of four and five
// characters ("1K", "1.25K", "14.7K", "4.28M"), the widest of three digits, and on to 10^3000,
// whose suffix is 39 letters long.
std::vector<BigInteger> Amounts() {
    return {0,           1,
            999,         1000,
            1250,        14700,
            4280000,     999999,
            Power(6),    BigInteger(999) * Power(12),
            Power(15),   BigInteger(777) * Power(98),
            Power(100),  Power(308),
            Power(1000), BigInteger(999) * Power(2998),
            Power(3000)};
}

bool StartsANumber(const std::string& plain) {
    std::size_t i = 0;
    while (i < plain.size() && (plain[i] == '$' || plain[i] == '+' || plain[i] == '-')) ++i;
    if (i >= plain.size() || std::isdigit(static_cast<unsigned char>(plain[i])) == 0) return false;
    // A number, then letters and digits of its suffix or exponent ("12.3K", "1.5e308", "0.5h");
    // a clock ("00:29") or a share ("5%") is left as it is.
    for (; i < plain.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(plain[i]);
        if (std::isalnum(c) == 0 && c != '.' && c != ',') return false;
    }
    return true;
}

// `text` with every number word outside the tags replaced by `amount`, keeping its "$" or sign.
std::string WithAmount(const std::string& text, const std::string& amount) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const std::size_t end = text.find('>', i);
            const std::size_t stop = end == std::string::npos ? text.size() : end + 1;
            out.append(text, i, stop - i);
            i = stop;
            continue;
        }
        if (text[i] == ' ' || text[i] == '\n') {
            out.push_back(text[i++]);
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && text[end] != ' ' && text[end] != '\n' && text[end] != '<') ++end;
        const std::string word = text.substr(i, end - i);
        if (StartsANumber(word)) {
            std::size_t symbols = 0;
            while (symbols < word.size() && std::isdigit(static_cast<unsigned char>(word[symbols])) == 0) ++symbols;
            out.append(word, 0, symbols);
            out.append(amount);
        } else {
            out.append(word);
        }
        i = end;
    }
    return out;
}

TEST(WithAmount, ReplacesTheNumbersOfALabelAndNothingElse) {
    EXPECT_EQ(WithAmount("Damage: 5", "14.7K"), "Damage: 14.7K");
    EXPECT_EQ(WithAmount("$25", "1e3000"), "$1e3000");
    EXPECT_EQ(WithAmount("TIME'S UP!\n<size=60%>Back one stage</size>", "9"), "TIME'S UP!\n<size=60%>Back one stage</size>");
    EXPECT_EQ(WithAmount("Req 7 stage 00:29 5% x2", "1K"), "Req 1K stage 00:29 5% x2");
    EXPECT_EQ(WithAmount("<b>$</b>12.3K", "4.28M"), "<b>$</b>4.28M");
}

// A game planted as a player some hours in has it: "regular" at level 50 (its reset button
// shows), "blaster" owned, "charger" opened by a chest but not taken (its unlock button shows),
// "splash" still locked; both hints done.
void PlantSave(engine::MemoryStore& store) {
    store.SetInt("regular", 50);
    store.SetInt("blaster", 20);
    store.SetInt("blaster_open", 1);
    store.SetInt("charger_open", 1);
    store.SetInt("globalStage", 31);
    store.SetInt("globalMaxStage", 31);
    store.SetInt("lastMiniBossStage", 30);
    store.SetInt("SwipeLaserGuide", 1);
    store.SetInt("BoomGuide", 1);
    store.SetString("money", "123456");
}

// One screen as a player reaches it from a fresh start of the planted game.
struct Screen {
    const char* name;
    std::function<void(test_support::ScreenGame&)> open;
};

// Shows a banner's own object as it stands once grown in.
void GrownIn(test_support::ScreenGame& game, const char* path) {
    game.RunSeconds(0.9f);
    game.Find(path).SetLocalScale(1.0f);
}

// Opens the mini-boss chest as the player does, once its button shows, and waits for what it holds.
void OpenTheChest(test_support::ScreenGame& game) {
    game.Show(MiniBossWinPopup::kPopupName);
    game.RunSeconds(2.5f);
    game.game.engine.FindObjectOfType<MiniBossWinPopup>()->OnShowChestClick();
    game.RunSeconds(1.5f);
}

const std::vector<Screen>& Screens() {
    using test_support::ScreenGame;
    static const std::vector<Screen> screens = {
        {"the laser tab", [](ScreenGame& g) { g.Press("Canvas/SafeArea/Menu/upgrades"); }},
        {"the idle tab",
         [](ScreenGame& g) {
             g.Press("Canvas/SafeArea/Menu/upgrades");
             g.Press("Canvas/SafeArea/UpgradePanel/IdleTab");
         }},
        {"the statistics", [](ScreenGame& g) { g.Press("Canvas/SafeArea/Menu/stats"); }},
        {"the laser chooser", [](ScreenGame& g) { g.Press("Canvas/SafeArea/Menu/lasers"); }},
        {"the boss roster", [](ScreenGame& g) { g.Press("Canvas/SafeArea/Menu/bosses"); }},
        {"the new-stage banner of a mini-boss stage",
         [](ScreenGame& g) {
             g.game.engine.FindObjectOfType<ScaleTween>()->Show(35);
             GrownIn(g, "Canvas/SafeArea/NewStageBanner");
         }},
        {"the time-out banner",
         [](ScreenGame& g) {
             g.game.engine.FindObjectOfType<MiniBossTimeOut>()->Show();
             GrownIn(g, "Canvas/SafeArea/TimeOutBanner");
         }},
        {"the settings", [](ScreenGame& g) { g.Show("settings"); }},
        {"the pause menu", [](ScreenGame& g) { g.Show("menu"); }},
        {"the offline earnings", [](ScreenGame& g) { g.Show("offline"); }},
        {"the victory", [](ScreenGame& g) { g.Show("win"); }},
        {"the first defeat", [](ScreenGame& g) { g.Show("loose"); }},
        {"the second defeat", [](ScreenGame& g) { g.Show("loose_again"); }},
        {"the mini-boss chest",
         [](ScreenGame& g) {
             g.Show(MiniBossWinPopup::kPopupName);
             g.RunSeconds(2.5f);
         }},
        {"the chest's new laser",
         [](ScreenGame& g) {
             Global::instance->globalMaxStage = 26;  // stage 25 just beaten: its chest holds "splash"
             OpenTheChest(g);
         }},
        {"the chest's gold", OpenTheChest},
    };
    return screens;
}

TEST(LabelFit, EveryLabelOfEveryScreenStaysInsideItsBoxOverEveryAmountInEveryNotation) {
    test_support::LabelInker inker;
    const std::vector<BigInteger> amounts = Amounts();
    for (const Screen& screen : Screens()) {
        SCOPED_TRACE(screen.name);
        test_support::ScreenGame game;
        engine::Screen& shape = game.game.engine.Extension<engine::Screen>();
        shape.SetSize(1080, 1920);
        shape.SetSafeArea({0, 0, 1080, 1920});
        PlantSave(game.game.store);
        game.Start();
        screen.open(game);

        std::map<engine::Text*, std::string> written;
        for (engine::Text* text : game.game.engine.FindObjectsOfType<engine::Text>()) written[text] = text->text;
        // Each label at fault once, with the first amount that shows it and how many show it.
        std::map<std::string, std::pair<std::string, int>> faults;
        auto check = [&](const std::string& row) {
            for (const test_support::LabelInker::Fault& fault : test_support::LabelInker::Faults(inker.Ink(game.game.engine))) {
                auto [at, first] = faults.try_emplace(fault.label, row + ": " + fault.what, 0);
                ++at->second.second;
            }
        };
        check("as the game wrote them");
        for (const Notation notation : {Notation::kSuffix, Notation::kScientific, Notation::kEngineering}) {
            for (const BigInteger& amount : amounts) {
                const std::string shown = BigIntegerFormatter::Format(amount, notation);
                for (auto& [text, original] : written) text->text = WithAmount(original, shown);
                check(std::string(BigIntegerFormatter::NotationName(notation)) + " " + shown);
            }
        }
        for (auto& [text, original] : written) text->text = original;
        EXPECT_GT(inker.Ink(game.game.engine).size(), 3u) << "the screen's labels are drawn";
        for (const auto& [label, fault] : faults)
            ADD_FAILURE() << fault.first << " (and " << fault.second - 1 << " more amounts)";
    }
}

}  // namespace
