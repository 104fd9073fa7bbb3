// The automatic player in a real game: what the greedy strategy buys next on planted states, the
// report's rows and columns, a seeded run played twice, and the plot's picture.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <array>
#include <algorithm>
#include <string>
#include <vector>

#include "autoplay/auto_player.h"
#include "autoplay/install.h"
#include "autoplay/plot.h"
#include "autoplay/report.h"
#include "autoplay/strategy.h"
#include "core/game_event.h"
#include "core/global.h"
#include "economy/laser_upgrade_box.h"
#include "engine/ads/ad_network.h"
#include "engine/input/input_system.h"
#include "engine/input/world_picker.h"
#include "engine/services/network.h"
#include "income/idle_upgrade_box.h"
#include "support/ad_ticker.h"
#include "support/game_fixture.h"

namespace fs = std::filesystem;

namespace {

using test_support::AdTicker;

// A new game of the whole "Idle" scene with its ads and the input system the player presses
// through, as the app runs it.
class PlayedGame {
public:
    // `adsPlay` false: the ad network never moves, so no ad ever loads and every ad asked for fails.
    explicit PlayedGame(bool adsPlay = true) : ticker_(game.ads) {
        game.engine.GetServices().network = &network_;
        // The ticker is what moves the ad network on. Left out, loads are never answered, so a
        // test can hold the game in a state where no ad can pay.
        if (adsPlay) game.engine.AddSystem(&ticker_);
        input.SetWorldPicker(engine::CameraWorldPicker(game.engine));
        game.engine.AddSystem(&input);
    }
    ~PlayedGame() {
        // The systems are taken out here because the members declared after `game` die before it.
        // The engine would otherwise still hold pointers to a dead input system and ticker while
        // it shuts down.
        game.engine.RemoveSystem(&input);
        game.engine.RemoveSystem(&ticker_);
    }
    // Puts the player (and, with files, the recorder) in and loads "Idle".
    autoplay::Installed Start(const std::string& strategy, const fs::path& report = {}, const fs::path& plot = {}) {
        std::string error;
        // Installing comes before the scene load, so the player and recorder are already there for
        // the first frame, which StartIdle itself runs. A failed install fails the test with its
        // error text but does not stop it; the caller then gets an empty Installed.
        const auto made = autoplay::Install(game.engine, input, strategy, report, plot, error);
        EXPECT_TRUE(made) << error;
        game.StartIdle();
        return made.value_or(autoplay::Installed{});
    }
    // Runs whole frames at 60 a second. The half added before the cast rounds to the nearest
    // frame, since the cast alone would drop one whenever the product lands just under a whole
    // number: 180 s less 1/60 s gives 10799 frames.
    void Play(double seconds) { game.engine.RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }

    // Declared first because `ticker_` is built from `game.ads`; being first also makes it the
    // last member destroyed.
    test_support::GameFixture game{scenes::IdleContent::Full};
    engine::InputSystem input;

private:
    engine::FakeNetworkReachability network_;
    AdTicker ticker_;
};

// Every row of the upgrade panel reads the planted state again.
void RefreshPanel(engine::Engine& engine) {
    // The tests write levels and money straight into Global, so nothing has told the panel of the
    // change. The rows are updated by hand, then the money event is raised for whatever listens to
    // it.
    for (LaserUpgradeBox* row : engine.FindObjectsOfType<LaserUpgradeBox>()) row->UpdateData();
    for (IdleUpgradeBox* row : engine.FindObjectsOfType<IdleUpgradeBox>()) row->UpdateData();
    GameEvent::current->MoneyIncrease();
}

// The process id keeps test processes running side by side out of each other's files. Within one
// process the same name gives the same path, so each test removes its file at the end.
fs::path TempFile(const std::string& name) {
    return fs::temp_directory_path() / ("beamfall-autoplay-" + std::to_string(::getpid()) + "-" + name);
}

TEST(GreedyStrategy, TakesTheCheapestOfferItCanPayForAndAdOffersFirst) {
    using Kind = autoplay::Offer::Kind;
    // The first two cases bracket a price: 25 buys the second regular level and 24 does not, so
    // money equal to the price is enough. The idle cases hold the regular laser at 49, where its
    // next level is dear but the reset of level 50 is not yet on offer.
    struct Case {
        const char* what;
        int money;
        int regular;             // the regular laser's level
        int crystal;             // the diamond chance's level
        bool waitForAds;         // play a few seconds first: an ad loads, a reset button wakes up
        std::optional<Kind> kind;  // none: nothing to buy
        const char* name;
    };
    const Case cases[] = {
        {"a new game buys its second regular level", 25, 1, 0, false, Kind::LaserLevel, "regular"},
        {"too little money buys nothing", 24, 1, 0, false, std::nullopt, ""},
        {"an idle level cheaper than every laser level", 310, 49, 0, false, Kind::IdleLevel, "crystal_drop_chance"},
        {"the cheaper of two idle levels", 450, 49, 2, false, Kind::IdleLevel, "offline_productivity"},
        {"a kind at 50 is reset by ad before any level is bought", 1'000'000, 50, 0, true, Kind::LaserReset, "regular"},
    };
    for (const Case& c : cases) {
        PlayedGame played;
        played.game.StartIdle();
        // This wait comes before the state is planted, so whatever the game earns meanwhile is
        // overwritten by the case's money.
        if (c.waitForAds) played.Play(3.0);
        Global& global = *Global::instance;
        global.laserData["regular"] = c.regular;
        // The level was written directly into the map, so the damage that follows from it has to
        // be worked out again.
        global.RecalcLaserDamage("regular");
        global.upgradeData["crystal_drop_chance"] = c.crystal;
        global.money = c.money;
        RefreshPanel(played.game.engine);
        // A reset button takes presses a second after it shows.
        if (c.waitForAds) played.Play(1.5);
        // The player comes in now, so that it has pressed nothing of the planted state.
        auto& player = played.game.engine.CreateObject("AutoPlayer").AddComponent<autoplay::AutoPlayer>();
        player.Setup(played.input, autoplay::MakeStrategy("greedy"));
        // No frame runs between adding the player and this question, so the answer is the
        // strategy's choice on exactly the planted state.
        const std::optional<autoplay::Offer> next = player.NextPurchase();
        if (!c.kind) {
            // The streamed text is evaluated only when the expectation fails, that is when an
            // offer exists, so an empty optional is not read here.
            EXPECT_FALSE(next) << c.what << ": would buy " << next->name;
            continue;
        }
        ASSERT_TRUE(next) << c.what;
        EXPECT_EQ(next->kind, *c.kind) << c.what;
        EXPECT_EQ(next->name, c.name) << c.what;
        // The player buys by pressing objects in the scene, so an offer is of use only if its path
        // leads to one that exists.
        EXPECT_NE(played.game.engine.Find(next->path), nullptr) << c.what << ": " << next->path;
    }
}

TEST(GreedyStrategy, AnOfferNoAdCanPayDoesNotHoldUpThePurchases) {
    PlayedGame played(false);
    played.Start("greedy");
    Global::instance->SetLaserOpened("blaster");  // a chest's laser declined: its unlock is always pressable
    Global::instance->money = 5'000;
    RefreshPanel(played.game.engine);
    played.Play(20.0);
    EXPECT_EQ(Global::instance->GetLaserLevel("blaster"), 0) << "no ad, no unlock";
    // The unlock stays on offer for the whole 20 s and keeps failing. A player that stuck to its
    // first choice would leave the regular laser near level 1.
    EXPECT_GT(Global::instance->GetLaserLevel("regular"), 5) << "the money went to levels meanwhile";
}

TEST(NoneStrategy, NeverSpendsWhateverItHas) {
    PlayedGame played;
    const autoplay::Installed made = played.Start("none");
    Global::instance->money = 1'000'000;
    RefreshPanel(played.game.engine);
    EXPECT_FALSE(made.player->NextPurchase());
    played.Play(60.0);
    EXPECT_EQ(made.player->Purchases(), 0);
    EXPECT_EQ(Global::instance->GetLaserLevel("regular"), 1);
    // At least, not equal: the game goes on earning during the minute, and only spending could
    // bring the money below the planted sum.
    EXPECT_GE(Global::instance->money, 1'000'000);
}

TEST(GreedyStrategy, PlayedByThePlayerBuysThroughTheInterface) {
    PlayedGame played;
    const autoplay::Installed made = played.Start("greedy");
    played.Play(120.0);
    EXPECT_GT(made.player->Purchases(), 0);
    // The level is read from the game itself, because the player's own count of purchases would
    // not show that a press had any effect.
    EXPECT_GT(Global::instance->GetLaserLevel("regular"), 1) << "the presses reached the upgrade button";
}

TEST(Report, OneRowPerMinuteWithEveryColumnAndTheQuitStepsStateLast) {
    const fs::path report = TempFile("report.csv");
    fs::remove(report);
    PlayedGame played;
    const autoplay::Installed made = played.Start("greedy", report);
    ASSERT_NE(made.recorder, nullptr);
    // 10799 frames here and the one from the start make 10800, exactly 180 s, so the quit below
    // falls on a whole minute and adds no fourth row.
    played.Play(180.0 - 1.0 / 60.0);  // the start ran the first frame
    EXPECT_EQ(made.recorder->RowsTaken(), 3);
    std::string error;
    const auto sofar = autoplay::ReadReport(report, error);
    ASSERT_TRUE(sofar) << error;
    EXPECT_EQ(sofar->size(), 2u) << "each row is written once the next is taken";
    played.game.engine.AppQuit();
    const auto read = autoplay::ReadReport(report, error);
    ASSERT_TRUE(read) << error;
    ASSERT_EQ(read->size(), 3u) << "the quit step at a whole minute takes that minute's row";
    for (std::size_t i = 0; i < read->size(); ++i) {
        EXPECT_EQ((*read)[i].minute, static_cast<int>(i) + 1);
        EXPECT_NEAR((*read)[i].seconds, 60.0 * static_cast<double>(i + 1), 1.0 / 60.0);
    }
    const autoplay::ReportRow& last = read->back();
    // Money is compared as text, which keeps every digit however large the number grows.
    EXPECT_EQ(last.money, Global::instance->money.get_str());
    EXPECT_EQ(last.highestStage, Global::instance->globalMaxStage);
    EXPECT_EQ(last.laserLevels.at(0), Global::instance->GetLaserLevel("regular"));
    // A row that went through the file and back must print the same as one sampled now, so neither
    // writing nor reading loses anything.
    EXPECT_EQ(autoplay::ReportLine(last), autoplay::ReportLine(made.recorder->Sample(3)));
    const std::string header = autoplay::ReportHeader();
    const std::string line = autoplay::ReportLine(last);
    EXPECT_EQ(std::count(header.begin(), header.end(), ','), std::count(line.begin(), line.end(), ','));
    for (const char* column : {"minute", "highest_stage", "log10_money", "laser_damage", "splash_resets",
                               "offline_productivity", "coins_lost", "minibosses_timed_out", "bosses_beaten", "ads_watched"})
        EXPECT_NE(header.find(column), std::string::npos) << column;
    fs::remove(report);
}

TEST(Report, AReportThatIsNotOneIsRefusedWithItsLine) {
    const fs::path file = TempFile("bad.csv");
    {
        std::ofstream out(file);
        out << autoplay::ReportHeader() << "\n1,60,1\n";
    }
    std::string error;
    EXPECT_FALSE(autoplay::ReadReport(file, error));
    EXPECT_NE(error.find(":2: not a row of the report"), std::string::npos) << error;
    fs::remove(file);
}

TEST(Autoplay, ASeededRunPlaysTheSameTwice) {
    std::vector<std::string> lines[2];
    for (auto& run : lines) {
        // The game is destroyed at the end of each pass, so the second run starts from a new one
        // and shares only the report's path, which is removed in between.
        PlayedGame played;
        const fs::path report = TempFile("same.csv");
        played.Start("greedy", report);
        played.Play(300.0);
        played.game.engine.AppQuit();
        std::string error;
        const auto read = autoplay::ReadReport(report, error);
        ASSERT_TRUE(read) << error;
        for (const autoplay::ReportRow& row : *read) run.push_back(autoplay::ReportLine(row));
        fs::remove(report);
    }
    // The start's frame and 18000 more end one frame past 300 s. The quit therefore falls outside
    // the fifth minute's row and adds a sixth.
    ASSERT_EQ(lines[0].size(), 6u) << "five whole minutes and the quit step's row";
    EXPECT_EQ(lines[0], lines[1]);
    // Two runs in which nothing happened would also be equal; this rules that out.
    EXPECT_NE(lines[0].front(), lines[0].back()) << "the game moved on";
}

TEST(Plot, IsAPictureOfItsSizeWithAxesAndBothCurves) {
    std::vector<autoplay::ReportRow> rows;
    for (int minute = 1; minute <= 120; ++minute) {
        autoplay::ReportRow row;
        row.minute = minute;
        row.seconds = minute * 60.0;
        // Integer division raises the stage every second minute, from 1 at minute 1 to 61 at
        // minute 120, while the money's logarithm climbs from 0.1 to 12.
        row.highestStage = 1 + minute / 2;
        row.log10Money = minute / 10.0;
        rows.push_back(row);
    }
    const fs::path file = TempFile("plot.png");
    std::string error;
    ASSERT_TRUE(autoplay::WritePlot(file, rows, "test plot", error)) << error;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The conversion fixes three bytes a pixel in the order red, green, blue, whatever format the
    // PNG was loaded in; the pixel reader below depends on that.
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->w, autoplay::kPlotWidth);
    EXPECT_EQ(picture->h, autoplay::kPlotHeight);
    const auto pixel = [picture](int x, int y) {
        // Rows are stepped by pitch, not by width times three, because SDL may pad the end of each
        // row.
        const auto* p = static_cast<const unsigned char*>(picture->pixels) + y * picture->pitch + x * 3;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    const auto dark = [&](int x, int y) {
        const auto c = pixel(x, y);
        return c[0] < 90 && c[1] < 90 && c[2] < 90;
    };
    // The frame of the plot: a dark column in the left fifth and a dark row in the lowest quarter
    // running most of the picture's height and width.
    int longestColumn = 0, longestRow = 0;
    for (int x = 0; x < picture->w / 5; ++x) {
        int run = 0;
        // This counts all dark pixels of the column, not an unbroken stretch, so a curve or grid
        // line crossing the axis does not spoil the measure.
        for (int y = 0; y < picture->h; ++y) run += dark(x, y) ? 1 : 0;
        longestColumn = std::max(longestColumn, run);
    }
    for (int y = picture->h * 3 / 4; y < picture->h; ++y) {
        int run = 0;
        for (int x = 0; x < picture->w; ++x) run += dark(x, y) ? 1 : 0;
        longestRow = std::max(longestRow, run);
    }
    EXPECT_GT(longestColumn, picture->h / 2) << "the stage axis";
    EXPECT_GT(longestRow, picture->w / 2) << "the hours axis";
    int blue = 0, orange = 0;
    for (int y = 0; y < picture->h; ++y)
        for (int x = 0; x < picture->w; ++x) {
            const auto c = pixel(x, y);
            // White, grey and black have equal channels and so count for neither colour; a pixel
            // must be strong in one of blue and red and weak in the other.
            blue += c[2] > 150 && c[0] < 80 ? 1 : 0;
            orange += c[0] > 150 && c[2] < 80 ? 1 : 0;
        }
    EXPECT_GT(blue, 300) << "the stage curve";
    EXPECT_GT(orange, 300) << "the money curve";
    // Left of the frame is the labels' margin, white but for the tick numbers and the label.
    EXPECT_EQ(pixel(2, 2), (std::array<int, 3>{255, 255, 255}));
    SDL_FreeSurface(picture);
    fs::remove(file);
}

}  // namespace
