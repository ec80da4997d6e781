#pragma once
// A list of listeners, as UI widgets expose them (onClick, onValueChanged). Listeners added while
// the event fires are called from the next firing on.

#include <functional>
#include <vector>

namespace ts {

template <typename... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    void Invoke(Args... args) {
        auto snapshot = listeners_;
        for (auto& listener : snapshot) listener(args...);
    }

private:
    std::vector<Listener> listeners_;
};

}  // namespace ts
