/*
 * Resumes component sequences when their waits are over and fires delayed calls. Start runs a
 * sequence to its first wait, Arm records when that wait began or ends, and the two Run passes
 * compare this with the clock and call Step again. Resumed code may call back into the scheduler,
 * so ended entries are only marked, and the lists shrink only when running_depth_ is zero.
 */
#include "platform/engine/scheduler.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace ts {

Scheduler::~Scheduler() = default;

// The token is tested first because the owner pointer may dangle once the component is freed; the
// short circuit keeps it from being read then.
bool Scheduler::OwnerAlive(const std::weak_ptr<void>& life, const Component* owner) const {
    return !life.expired() && !owner->IsDestroying() && owner->gameObject().activeInHierarchy();
}

uint64_t Scheduler::Start(Component& owner, Sequence sequence) {
    if (!sequence.Valid()) return 0;
    if (!owner.gameObject().activeInHierarchy() || owner.IsDestroying()) {
        Log::Warn(Str("a sequence of ", owner.TypeName(), " on inactive object '", owner.gameObject().name(),
                      "' was not started"));
        return 0;
    }
    auto entry = std::make_unique<Entry>();
    entry->id = next_id_++;
    entry->owner = &owner;
    entry->life = owner.LifeToken();
    entry->sequence = std::move(sequence);
    // Entries live on the heap, so this reference holds even if the sequence starts others and the
    // vector grows during Step.
    Entry& ref = *entry;
    sequences_.push_back(std::move(entry));
    uint64_t id = ref.id;
    // Runs at once up to its first wait, as the caller expects.
    Step(ref);
    // May name a sequence that already ended in Step; passing it to Stop is harmless. Real ids
    // begin at 1, leaving 0 for "not started".
    return id;
}

bool Scheduler::Step(Entry& entry) {
    entry.running = true;
    ++running_depth_;
    entry.sequence.Resume();
    --running_depth_;
    entry.running = false;
    // The sequence may have stopped itself, or been stopped by something it called, while it ran;
    // it is then not armed again.
    if (entry.sequence.Done() || entry.stopped) {
        entry.stopped = true;
        return false;
    }
    Arm(entry);
    return true;
}

void Scheduler::Arm(Entry& entry) {
    WaitRequest& wait = entry.sequence.Wait();
    // Deadlines count from the moment of suspension. A 0.5 s wait armed at time 10.0 is due at
    // 10.5; if the frame that resumes it is at 10.52, the next such wait ends at 11.02, so
    // repeated waits drift.
    entry.suspended_frame = time_.frameCount;
    switch (wait.kind) {
        case WaitKind::Seconds: entry.deadline = time_.time + wait.seconds; break;
        case WaitKind::RealtimeSeconds: entry.deadline = time_.realtimeSinceStartup + wait.seconds; break;
        default: break;
    }
}

void Scheduler::Stop(const Component& owner, uint64_t id) {
    for (auto& e : sequences_)
        if (e->id == id && e->owner == &owner) e->stopped = true;
    Compact();
}

void Scheduler::StopAll(const Component& owner) {
    for (auto& e : sequences_)
        if (e->owner == &owner) e->stopped = true;
    Compact();
}

void Scheduler::Invoke(Component& owner, std::function<void()> fn, float delay, float period, bool repeating) {
    // A negative delay counts as zero, and even then the call waits for RunFrameWaits. The floor
    // on the period makes a repeating timer's due time move forward.
    timers_.push_back({&owner, owner.LifeToken(), std::move(fn), time_.time + std::max(0.f, delay),
                       repeating ? std::max(period, 0.0001f) : 0.f, repeating});
}

void Scheduler::CancelInvokes(const Component& owner) {
    for (Timer& t : timers_)
        if (t.owner == &owner) t.cancelled = true;
    if (running_depth_ == 0)
        std::erase_if(timers_, [](const Timer& t) { return t.cancelled; });
}

void Scheduler::RunFrameWaits() {
    // Entries started during this pass wait for their own next frame: walk only those present now.
    size_t count = sequences_.size();
    ++running_depth_;
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *sequences_[i];
        if (e.stopped) continue;
        if (!OwnerAlive(e.life, e.owner)) {
            e.stopped = true;
            continue;
        }
        const WaitRequest& wait = e.sequence.Wait();
        bool due = false;
        switch (wait.kind) {
            // A sequence suspended in frame 7 resumes in frame 8 at the earliest. The timed kinds
            // have no such check, so a zero-second wait armed during Update can end in the same
            // frame.
            case WaitKind::NextFrame:
            case WaitKind::None: due = time_.frameCount > e.suspended_frame; break;
            case WaitKind::Seconds: due = time_.time >= e.deadline; break;
            case WaitKind::RealtimeSeconds: due = time_.realtimeSinceStartup >= e.deadline; break;
            case WaitKind::Until: due = !wait.condition || wait.condition(); break;
            case WaitKind::EndOfFrame: break;
        }
        if (due) Step(e);
    }
    // Delayed calls, in the order they fall due.
    size_t timer_count = timers_.size();
    for (size_t i = 0; i < timer_count; ++i) {
        if (timers_[i].cancelled) continue;
        if (timers_[i].life.expired() || timers_[i].owner->IsDestroying()) {
            timers_[i].cancelled = true;
            continue;
        }
        if (time_.time < timers_[i].due) continue;
        // Activity is checked only when the call is due, so an object switched off and on again
        // before then keeps its timer.
        if (!timers_[i].owner->gameObject().activeInHierarchy()) {
            timers_[i].cancelled = true;
            continue;
        }
        auto fn = timers_[i].fn;  // the call may add timers and move the vector
        // Updated before the call, so a cancel made inside it sticks. Adding the period to the old
        // due time avoids drift: due 1.0, period 0.5, run at 1.2 gives 1.5. A late timer catches
        // up by one call per pass.
        if (timers_[i].repeating)
            timers_[i].due += timers_[i].period;
        else
            timers_[i].cancelled = true;
        fn();
    }
    --running_depth_;
    Compact();
    std::erase_if(timers_, [](const Timer& t) { return t.cancelled; });
}

void Scheduler::RunEndOfFrameWaits() {
    size_t count = sequences_.size();
    ++running_depth_;
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *sequences_[i];
        if (e.stopped || e.sequence.Wait().kind != WaitKind::EndOfFrame) continue;
        if (!OwnerAlive(e.life, e.owner)) {
            e.stopped = true;
            continue;
        }
        // A sequence that waits for the end of frame again is not revisited by this loop, so it
        // resumes once per pass.
        Step(e);
    }
    --running_depth_;
    Compact();
}

void Scheduler::Prune() {
    for (auto& e : sequences_)
        if (!e->stopped && !OwnerAlive(e->life, e->owner)) e->stopped = true;
    // Unlike sequences, timers of an inactive but living owner are kept here.
    for (Timer& t : timers_)
        if (t.life.expired()) t.cancelled = true;
    Compact();
    if (running_depth_ == 0) std::erase_if(timers_, [](const Timer& t) { return t.cancelled; });
}

void Scheduler::Compact() {
    // A sequence that is running (stopping itself, or stopped from a call it made) is freed only
    // once control is back here.
    if (running_depth_ > 0) return;
    std::erase_if(sequences_, [](const std::unique_ptr<Entry>& e) { return e->stopped && !e->running; });
}

}  // namespace ts
