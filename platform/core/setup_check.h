#pragma once
// A scene set up wrong (a missing object the set-up code relies on, a component wired to nothing)
// is a programming error, not something a player can cause. TS_SETUP_CHECK logs it as an error and
// then fails: a debug build aborts, and the tests' handler turns it into a test failure. A release
// game logs it and goes on without the step (the check yields false), as a player would rather.
//
//   if (!TS_SETUP_CHECK(camera, "track settings: no main camera")) return;

#include <functional>
#include <string_view>

namespace ts {

using SetupFailureHandler = std::function<void(std::string_view message)>;

// Logs the failure and hands it to the handler. Called by TS_SETUP_CHECK only.
void SetupCheckFailed(std::string_view message, const char* file, int line);
// Replaces what a failure does after it is logged; an empty handler restores the build's default
// (abort in debug builds, carry on in release). Returns the previous handler.
SetupFailureHandler SetSetupFailureHandler(SetupFailureHandler handler);

}  // namespace ts

#define TS_SETUP_CHECK(condition, message) \
    (static_cast<bool>(condition) || (::ts::SetupCheckFailed((message), __FILE__, __LINE__), false))
