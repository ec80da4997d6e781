/*
 * Checks that a failed set-up check is logged with its place, handed to the installed handler and
 * returned as false. The handler outlasts a single test, so the first test swaps in its own and
 * puts the former one back. The death tests are built only without NDEBUG.
 */
#include "platform/core/setup_check.h"

#include <string>
#include <vector>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/ref.h"
#include "platform/engine/component.h"

namespace ts {
namespace {

TEST(SetupCheck, AFailureIsLoggedWithItsPlaceAndHandedToTheHandler) {
    std::vector<std::string> failures;
    SetupFailureHandler tests_handler =
        SetSetupFailureHandler([&](std::string_view message) { failures.emplace_back(message); });
    LogCapture log;
    const bool passed = TS_SETUP_CHECK(1 + 1 == 2, "never");
    const bool failed = TS_SETUP_CHECK(nullptr, "city: no player car");
    SetSetupFailureHandler(std::move(tests_handler));

    EXPECT_TRUE(passed);
    EXPECT_FALSE(failed) << "the caller skips the step in a release game";
    EXPECT_EQ(failures, std::vector<std::string>{"city: no player car"});
    // Two checks but one line: the one that passed logs nothing.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("Scene set-up error: city: no player car (" __FILE__ ":"), std::string::npos);
}

TEST(SetupCheck, TestsFailOnASetupError) {
    // The handler every test program installs turns the error into a failure of this test.
    EXPECT_NONFATAL_FAILURE(TS_SETUP_CHECK(false, "parking: no level"), "scene set-up error: parking: no level");
}

#ifndef NDEBUG
// The block runs in the death test's child process, so clearing the handler there leaves the
// parent's in place.
TEST(SetupCheckDeathTest, WithoutAHandlerADebugBuildAborts) {
    EXPECT_DEATH(
        {
            SetSetupFailureHandler({});
            TS_SETUP_CHECK(false, "garage: no car slot");
        },
        "Scene set-up error: garage: no car slot");
}

TEST(RefDeathTest, DereferencingAnAbsentRefAsserts) {
    Ref<Component> absent;
    EXPECT_DEATH((void)&*absent, "absent Ref");
}
#endif

}  // namespace
}  // namespace ts
