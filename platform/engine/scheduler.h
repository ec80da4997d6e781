#pragma once
// Runs components' timed sequences and delayed calls. Each entry watches its component's life
// token: once the component is freed or being destroyed, or its object is inactive, the entry ends.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/sequence.h"
#include "platform/core/time.h"

namespace ts {

class Component;

class Scheduler {
public:
    explicit Scheduler(const Time& time) : time_(time) {}
    ~Scheduler();

    uint64_t Start(Component& owner, Sequence sequence);
    void Stop(const Component& owner, uint64_t id);
    void StopAll(const Component& owner);

    void Invoke(Component& owner, std::function<void()> fn, float delay, float period, bool repeating);
    void CancelInvokes(const Component& owner);

    // After Update: frame, seconds and condition waits, then due invokes.
    void RunFrameWaits();
    // After rendering: end-of-frame waits.
    void RunEndOfFrameWaits();
    // Drops every entry of a dead or inactive owner (after a scene unload, for instance).
    void Prune();
    size_t activeCount() const { return sequences_.size(); }

private:
    struct Entry {
        uint64_t id;
        const Component* owner;
        std::weak_ptr<void> life;
        Sequence sequence;
        int64_t suspended_frame = 0;
        double deadline = 0.0;
        bool stopped = false;
        bool running = false;
    };
    struct Timer {
        const Component* owner;
        std::weak_ptr<void> life;
        std::function<void()> fn;
        double due;
        float period;
        bool repeating;
        bool cancelled = false;
    };
    bool OwnerAlive(const std::weak_ptr<void>& life, const Component* owner) const;
    // Resumes and records the new wait. Returns false when the sequence has ended.
    bool Step(Entry& entry);
    void Arm(Entry& entry);
    void Compact();

    const Time& time_;
    uint64_t next_id_ = 1;
    std::vector<std::unique_ptr<Entry>> sequences_;
    std::vector<Timer> timers_;
    int running_depth_ = 0;
};

}  // namespace ts
