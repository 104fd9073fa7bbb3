#pragma once
// The outside parties the game reaches through its engine. The app fills this with the real
// implementations; tests fill it with doubles. A null entry means "not available here".

namespace engine {

class KeyValueStore;
class Analytics;
class WallClock;
class Random;
class AdNetwork;
class Haptics;
class Audio;
class NetworkReachability;
class Clipboard;
class EventTrace;
struct Settings;

struct Services {
    KeyValueStore* store = nullptr;
    Analytics* analytics = nullptr;
    WallClock* clock = nullptr;
    Random* random = nullptr;
    AdNetwork* ads = nullptr;
    Haptics* haptics = nullptr;
    Audio* audio = nullptr;
    NetworkReachability* network = nullptr;
    Clipboard* clipboard = nullptr;
    EventTrace* eventTrace = nullptr;  // set only while the bus's raises are traced (--trace-events)
    const Settings* settings = nullptr;
};

}  // namespace engine
