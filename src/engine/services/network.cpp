#include "engine/services/network.h"

#include <cerrno>
#include <cstring>

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <spdlog/spdlog.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

bool OsNetworkReachability::AnyUsableInterface(const ifaddrs* interfaces) {
    for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        if ((flags & IFF_UP) == 0 || (flags & IFF_RUNNING) == 0 || (flags & IFF_LOOPBACK) != 0) {
            continue;
        }
        // Each interface appears once per address; the AF_PACKET entry alone (a cable plugged
        // in, no address yet) is no connection.
        if (entry->ifa_addr != nullptr &&
            (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6)) {
            return true;
        }
    }
    return false;
}

bool OsNetworkReachability::IsReachable() const {
#ifdef __EMSCRIPTEN__
    // A page lists no interfaces: the browser says whether it is online. Under node there is no
    // navigator, and the machine's own network is taken to be there.
    return EM_ASM_INT({ return typeof navigator === 'undefined' || navigator.onLine !== false ? 1 : 0; }) != 0;
#endif
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        // Asked often; one warning says it all, and "unreachable" is the safe answer.
        if (!warned_) {
            spdlog::warn("[network] cannot list the network interfaces: {}", std::strerror(errno));
            warned_ = true;
        }
        return false;
    }
    const bool reachable = AnyUsableInterface(interfaces);
    freeifaddrs(interfaces);
    return reachable;
}

}  // namespace engine
