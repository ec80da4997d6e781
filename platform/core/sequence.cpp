#include "platform/core/sequence.h"

#include <exception>

#include "platform/core/log.h"

namespace ts {

void Sequence::promise_type::unhandled_exception() {
    // A throwing sequence ends; the rest of the game goes on.
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(Str("sequence ended by exception: ", e.what()));
    } catch (...) {
        Log::Error("sequence ended by unknown exception");
    }
}

void Sequence::Resume() {
    if (Done()) return;
    auto& root = handle_.promise();
    root.wait = {};
    Handle current = root.innermost ? root.innermost : handle_;
    current.resume();
}

}  // namespace ts
