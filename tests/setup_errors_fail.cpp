// Linked into every test program: a scene set up wrong fails the test that built it.

#include <string>

#include <gtest/gtest.h>

#include "platform/core/setup_check.h"

namespace {

class SetupErrorsFail : public testing::Environment {
  public:
    void SetUp() override {
        ts::SetSetupFailureHandler([](std::string_view message) {
            ADD_FAILURE() << "scene set-up error: " << std::string(message);
        });
    }
    void TearDown() override { ts::SetSetupFailureHandler({}); }
};

const testing::Environment* const kInstalled = testing::AddGlobalTestEnvironment(new SetupErrorsFail);

}  // namespace
