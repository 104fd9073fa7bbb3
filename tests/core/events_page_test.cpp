// docs/events.md is true: its table of events is what the code raises and subscribes today.
//
// The table is built from the bus's own list of events (names, payload) and a scan of src/ for
//   raises          GameEvent::current->X(...), bus->X(...), bus.X(...)   (X a raise operation)
//   subscriptions   onX.Subscribe(this, &Class::method)
//   rewarded ads    OfferRewardedAd(*this, placement, &Class::method)     (raises showRewardedAd,
//                   AwaitRewardedAd(*this, &Class::method)                 waits on the reward and
//                                                                          error lists)
// and compared with the page. A raise or a subscription written any other way fails the scan, so
// nothing can join the bus unseen. To write the page again after a change:
//   BEAMFALL_WRITE_EVENTS_PAGE=1 build/beamfall_core_tests --gtest_filter='EventsPage.*'

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/game_event.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = fs::path(BEAMFALL_SOURCE_DIR) / "src";
const fs::path kPage = fs::path(BEAMFALL_SOURCE_DIR) / "docs" / "events.md";
constexpr const char* kBegin = "<!-- events table: written by tests/core/events_page_test.cpp -->";
constexpr const char* kEnd = "<!-- end of events table -->";

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Who raises and who listens, per event (by raise name), as "Class::Method (folder)".
struct Flows {
    std::map<std::string, std::set<std::string>> raisedBy;
    std::map<std::string, std::set<std::string>> listenedBy;
    std::vector<std::string> problems;  // forms the scan cannot read, with their place
};

// The folder under src/ a file belongs to (its first part: moves inside a folder change nothing).
std::string FolderOf(const fs::path& file) { return fs::relative(file, kSource).begin()->string(); }

// The function a column-0 line of a .cpp file defines, or "" when it defines none.
std::string DefinedFunction(const std::string& line) {
    if (line.empty() || std::isspace(static_cast<unsigned char>(line[0])) || line[0] == '#' || line[0] == '}' ||
        line.starts_with("//") || line.starts_with("namespace") || line.find('(') == std::string::npos)
        return "";
    if (line.find(';') != std::string::npos && line.find('{') == std::string::npos) return "";  // a declaration
    static const std::regex member(R"((\w+)::(~?\w+)\s*\()");
    static const std::regex free(R"((\w+)\s*\()");
    std::smatch m;
    if (std::regex_search(line, m, member)) return m[1].str() + "::" + m[2].str();
    if (std::regex_search(line, m, free)) return m[1].str();
    return "";
}

Flows Scan(const GameEvent& bus) {
    std::set<std::string> raises, lists;
    for (const BusEventInfo* event : bus.Events()) {
        raises.insert(event->raise);
        lists.insert(event->list);
    }
    std::string raiseNames;
    for (const std::string& name : raises) raiseNames += (raiseNames.empty() ? "" : "|") + name;
    const std::regex raise(R"((?:GameEvent::current->|\bbus->|\bbus\.)()" + raiseNames + R"()\s*\()");
    const std::regex subscribe(R"(\b(on\w+)\.Subscribe\(\s*this\s*,\s*&(\w+)::(\w+)\s*\))");
    const std::regex anySubscribe(R"(\w+(?:\(\))?(?:\.|->)Subscribe\((?!\))(?!\*GameEvent))");
    const std::regex offer(R"(\bOfferRewardedAd\(\s*\*this\s*,.*&(\w+)::(\w+)\s*\))");
    const std::regex await(R"(\bAwaitRewardedAd\(\s*\*this\s*,\s*&(\w+)::(\w+)\s*\))");

    Flows flows;
    for (const auto& entry : fs::recursive_directory_iterator(kSource)) {
        const fs::path& file = entry.path();
        if (file.extension() != ".cpp" && file.extension() != ".h") continue;
        const std::string relative = fs::relative(file, kSource).string();
        // The bus itself and the inside of the rewarded-ad helper (its callers are what count).
        if (relative == "core/game_event.h" || relative == "core/rewarded_ad.h" || relative == "core/rewarded_ad.cpp") continue;
        const std::string folder = FolderOf(file);
        std::istringstream text(Read(file));
        std::string line, function;
        for (int number = 1; std::getline(text, line); ++number) {
            const std::string where = relative + ":" + std::to_string(number);
            if (std::string defined = DefinedFunction(line); !defined.empty()) function = defined;
            const std::size_t code = line.find_first_not_of(" \t");
            if (code == std::string::npos || line.compare(code, 2, "//") == 0) continue;
            const std::string who = function + " (" + folder + ")";
            for (std::sregex_iterator m(line.begin(), line.end(), raise), end; m != end; ++m) {
                if (function.empty() || file.extension() == ".h") {
                    flows.problems.push_back(where + ": a raise of " + (*m)[1].str() + " outside a function of a .cpp file");
                    continue;
                }
                flows.raisedBy[(*m)[1].str()].insert(who);
            }
            // Every subscription call: to a bus list in the one form the page reads, or to the
            // engine's scene-loaded signal (not the bus).
            for (std::sregex_iterator m(line.begin(), line.end(), anySubscribe), end; m != end; ++m) {
                const std::string call = line.substr(static_cast<std::size_t>(m->position()));
                std::smatch s;
                if (std::regex_search(call, s, subscribe) && s.position() == 0 && lists.contains(s[1].str())) {
                    flows.listenedBy[s[1].str()].insert(s[2].str() + "::" + s[3].str() + " (" + folder + ")");
                } else if (!call.starts_with("SceneLoaded().Subscribe(")) {
                    flows.problems.push_back(where + ": write a subscription to the bus as onX.Subscribe(this, &Class::method)");
                }
            }
            std::smatch s;
            if (line.find("OfferRewardedAd(") != std::string::npos) {
                if (!std::regex_search(line, s, offer) || function.empty()) {
                    flows.problems.push_back(where + ": write the offer as OfferRewardedAd(*this, placement, &Class::method) "
                                                     "on one line of a function");
                    continue;
                }
                flows.raisedBy["showRewardedAd"].insert(function + " (" + folder + ", OfferRewardedAd)");
                for (const char* list : {"onRewardRewardedAd", "onErrorRewardedAd"})
                    flows.listenedBy[list].insert(s[1].str() + "::" + s[2].str() + " (" + folder + ", OfferRewardedAd)");
            }
            if (line.find("AwaitRewardedAd(") != std::string::npos) {
                if (!std::regex_search(line, s, await)) {
                    flows.problems.push_back(where + ": write the wait as AwaitRewardedAd(*this, &Class::method)");
                    continue;
                }
                for (const char* list : {"onRewardRewardedAd", "onErrorRewardedAd"})
                    flows.listenedBy[list].insert(s[1].str() + "::" + s[2].str() + " (" + folder + ", AwaitRewardedAd)");
            }
        }
    }
    return flows;
}

std::string Cell(const std::set<std::string>& entries) {
    if (entries.empty()) return "—";
    std::string cell;
    for (const std::string& entry : entries) cell += (cell.empty() ? "" : "<br>") + entry;
    return cell;
}

std::string Table(const GameEvent& bus, const Flows& flows) {
    std::string table = "| Event (list) | Payload | Raised by | Listened by |\n|---|---|---|---|\n";
    for (const BusEventInfo* event : bus.Events()) {
        const auto raised = flows.raisedBy.find(event->raise);
        const auto heard = flows.listenedBy.find(event->list);
        table += std::string("| `") + event->raise + "` (`" + event->list + "`) | " +
                 (*event->payload ? event->payload : "none") + " | " +
                 Cell(raised != flows.raisedBy.end() ? raised->second : std::set<std::string>{}) + " | " +
                 Cell(heard != flows.listenedBy.end() ? heard->second : std::set<std::string>{}) + " |\n";
    }
    return table;
}

// Each raise operation raises its own list, under the name the bus's table gives it.
TEST(EventsPage, EveryRaiseOperationRaisesTheListItsTableEntryNames) {
    const GameEvent bus;
    const std::string header = Read(kSource / "core" / "game_event.h");
    const std::regex operation(R"(void (\w+)\([^)]*\) \{ Raise\((\w+)[,)])");
    std::map<std::string, std::string> listOf;
    for (std::sregex_iterator m(header.begin(), header.end(), operation), end; m != end; ++m)
        listOf[(*m)[1].str()] = (*m)[2].str();
    ASSERT_EQ(listOf.size(), bus.Events().size()) << "a raise operation without its table entry, or the reverse";
    for (const BusEventInfo* event : bus.Events()) EXPECT_EQ(listOf[event->raise], event->list) << event->raise;
}

TEST(EventsPage, TheTableOfTheDocsIsWhatTheCodeRaisesAndSubscribes) {
    const GameEvent bus;
    const Flows flows = Scan(bus);
    for (const std::string& problem : flows.problems) ADD_FAILURE() << problem;

    const std::string expected = Table(bus, flows);
    std::string page = Read(kPage);
    const std::size_t begin = page.find(kBegin);
    const std::size_t end = page.find(kEnd);
    ASSERT_NE(begin, std::string::npos) << kPage << " lacks the line " << kBegin;
    ASSERT_NE(end, std::string::npos) << kPage << " lacks the line " << kEnd;
    const std::size_t from = begin + std::string(kBegin).size() + 1;
    const std::string written = page.substr(from, end - from);
    if (written == expected) return;
    if (const char* write = std::getenv("BEAMFALL_WRITE_EVENTS_PAGE"); write != nullptr && std::string(write) == "1") {
        page.replace(from, end - from, expected);
        std::ofstream(kPage, std::ios::binary) << page;
        GTEST_SKIP() << "wrote the table of " << kPage;
    }
    ADD_FAILURE() << kPage << " no longer tells what the code does. Write it again with\n"
                  << "  BEAMFALL_WRITE_EVENTS_PAGE=1 build/beamfall_core_tests --gtest_filter='EventsPage.*'\n"
                  << "or put this table between its markers:\n"
                  << expected;
}

// The scan reads what it must: a made-up source line of each form lands in its row.
TEST(EventsPage, TheScanTellsAFunctionFromTheLinesInsideIt) {
    struct Case {
        const char* line;
        const char* function;
    };
    for (const Case c : {Case{"void Global::AddMoney(const BigInteger& amount) {", "Global::AddMoney"},
                         Case{"BigInteger WinPopup::getPrizeMoney(bool isX2) const { return money; }", "WinPopup::getPrizeMoney"},
                         Case{"void SetShown(const engine::ObjectHandle& handle, bool shown) {", "SetShown"},
                         Case{"    GameEvent::current->MoneyIncrease();", ""},
                         Case{"GameEvent* GameEvent::current = nullptr;", ""},
                         Case{"void Declared(int);", ""},
                         Case{"// void Commented::Out() {", ""}})
        EXPECT_EQ(DefinedFunction(c.line), c.function) << c.line;
}

}  // namespace
