#pragma once
#include <functional>
#include <vector>

namespace game {

// An event of the prototype hub: listeners added under an owner key, removed by the same key,
// called in the order they were added. A listener may add or remove listeners while it runs;
// the change holds from the next raise.
template <class... Args>
class HubEvent {
public:
    void AddListener(const void* owner, std::function<void(Args...)> fn) { listeners_.push_back({owner, std::move(fn)}); }
    void RemoveListener(const void* owner) { std::erase_if(listeners_, [owner](const Listener& l) { return l.owner == owner; }); }
    void Invoke(Args... args) {
        // A copy only when someone listens: the input reader raises one event every frame.
        if (listeners_.empty()) return;
        auto calling = listeners_;
        for (auto& l : calling) l.fn(args...);
    }
    size_t listenerCount() const { return listeners_.size(); }

private:
    struct Listener {
        const void* owner;
        std::function<void(Args...)> fn;
    };
    std::vector<Listener> listeners_;
};

} // namespace game
