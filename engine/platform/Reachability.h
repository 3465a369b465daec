#pragma once

namespace rc {

class Engine;

// How the device can reach the network, as a phone reports it.
enum class NetworkReachability {
    NotReachable,
    ViaCarrierDataNetwork,
    ViaLocalAreaNetwork,
};

// The device's network reachability. Injectable: headless runs and tests set it by hand, the
// desktop asks the system's network interfaces.
class Reachability {
public:
    virtual ~Reachability() = default;
    virtual NetworkReachability Current() const = 0;
    bool Reachable() const { return Current() != NetworkReachability::NotReachable; }

    // The engine's service, or reachable when it has none: a bare engine (a test, a tool)
    // should not hide what needs the network.
    static bool Reachable(const Engine& engine);
};

// Headless and tests: reads what it was last told.
class ManualReachability final : public Reachability {
public:
    explicit ManualReachability(NetworkReachability state = NetworkReachability::ViaLocalAreaNetwork) : state_(state) {}
    NetworkReachability Current() const override { return state_; }
    void Set(NetworkReachability state) { state_ = state; }
    void SetReachable(bool on) { state_ = on ? NetworkReachability::ViaLocalAreaNetwork : NetworkReachability::NotReachable; }

private:
    NetworkReachability state_;
};

// Desktop: reachable by local network while an interface other than loopback is up with an
// address. A desktop has no carrier data.
class SystemReachability final : public Reachability {
public:
    NetworkReachability Current() const override;
};

} // namespace rc
