#pragma once
// Network reachability: whether the device has a network connection at all, asked before
// anything that needs one (loading an ad). It says nothing about whether a given server answers.

struct ifaddrs;

namespace engine {

class NetworkReachability {
public:
    virtual ~NetworkReachability() = default;
    // True when the device has a usable network connection now; cheap enough to ask per request.
    [[nodiscard]] virtual bool IsReachable() const = 0;
};

// The operating system's network interfaces (getifaddrs; the browser's word in a page).
class OsNetworkReachability final : public NetworkReachability {
public:
    // True when some interface is up and running, is not loopback and has an IPv4 or IPv6
    // address; false (with a warning the first time) when the interfaces cannot be listed. In the
    // browser build: navigator.onLine (true under node, which has no navigator).
    [[nodiscard]] bool IsReachable() const override;
    // The rule IsReachable applies to one getifaddrs list (null is an empty list).
    [[nodiscard]] static bool AnyUsableInterface(const ifaddrs* interfaces);

private:
    mutable bool warned_ = false;
};

// Test double: reports whatever the test sets.
class FakeNetworkReachability final : public NetworkReachability {
public:
    [[nodiscard]] bool IsReachable() const override { return reachable; }
    bool reachable = true;
};

}  // namespace engine
