/*
 * Logs a failed check, then hands it to the installed handler or, without one, aborts debug
 * builds.
 */
#include "platform/core/setup_check.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "platform/core/log.h"

namespace ts {
namespace {

SetupFailureHandler& Handler() {
    static SetupFailureHandler handler;
    return handler;
}

}  // namespace

void SetupCheckFailed(std::string_view message, const char* file, int line) {
    Log::Error(Str("Scene set-up error: ", message, " (", file, ":", line, ")"));
    if (Handler()) {
        Handler()(message);
        // Returning here lets a handler replace the abort, even in debug builds.
        return;
    }
#ifndef NDEBUG
    std::abort();
#endif
}

SetupFailureHandler SetSetupFailureHandler(SetupFailureHandler handler) {
    // The caller can pass the old handler back later.
    return std::exchange(Handler(), std::move(handler));
}

}  // namespace ts
