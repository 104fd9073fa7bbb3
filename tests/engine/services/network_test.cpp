#include "engine/services/network.h"

#include <vector>

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr unsigned kUpRunning = IFF_UP | IFF_RUNNING;

// One entry of a hand-built getifaddrs list; family 0 means no address at all.
struct Entry {
    unsigned flags;
    sa_family_t family;
};

// Owns the nodes and addresses of a fake getifaddrs list.
class InterfaceList {
public:
    explicit InterfaceList(const std::vector<Entry>& entries) : nodes_(entries.size()), addresses_(entries.size()) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            nodes_[i].ifa_flags = entries[i].flags;
            if (entries[i].family != 0) {
                addresses_[i].ss_family = entries[i].family;
                nodes_[i].ifa_addr = reinterpret_cast<sockaddr*>(&addresses_[i]);
            }
            nodes_[i].ifa_next = i + 1 < entries.size() ? &nodes_[i + 1] : nullptr;
        }
    }
    [[nodiscard]] const ifaddrs* First() const { return nodes_.empty() ? nullptr : &nodes_.front(); }

private:
    std::vector<ifaddrs> nodes_;
    std::vector<sockaddr_storage> addresses_;
};

TEST(OsNetworkReachabilityTest, OnlyAnUpRunningNonLoopbackInterfaceWithAnIpAddressCounts) {
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        bool reachable;
    };
    const Case cases[] = {
        {"no interfaces", {}, false},
        {"wifi with IPv4", {{kUpRunning, AF_INET}}, true},
        {"wifi with IPv6 only", {{kUpRunning, AF_INET6}}, true},
        {"loopback only", {{kUpRunning | IFF_LOOPBACK, AF_INET}, {kUpRunning | IFF_LOOPBACK, AF_INET6}}, false},
        {"up but not running (no carrier)", {{IFF_UP, AF_INET}}, false},
        {"running but down", {{IFF_RUNNING, AF_INET}}, false},
        {"link without an address", {{kUpRunning, AF_PACKET}}, false},
        {"no address structure", {{kUpRunning, 0}}, false},
        {"a usable one after others",
         {{kUpRunning | IFF_LOOPBACK, AF_INET}, {IFF_UP, AF_INET}, {kUpRunning, AF_PACKET}, {kUpRunning, AF_INET}},
         true},
    };
    for (const Case& c : cases) {
        const InterfaceList list(c.entries);
        EXPECT_EQ(OsNetworkReachability::AnyUsableInterface(list.First()), c.reachable) << c.what;
    }
}

TEST(OsNetworkReachabilityTest, AsksTheOperatingSystemWithoutLeaking) {
    // The answer depends on the machine; what matters here is that listing and freeing the real
    // interfaces works (the sanitizer build checks the freeing).
    const OsNetworkReachability network;
    for (int i = 0; i < 3; ++i) {
        static_cast<void>(network.IsReachable());
    }
    SUCCEED();
}

}  // namespace
}  // namespace engine
