/*
 * Checks the text of the checkpoint counter for running, finished and out-of-range races.
 */
#include "activities/race_progress.h"

#include <gtest/gtest.h>

namespace ts {
namespace {

TEST(RaceProgress, CountsTheDueCheckpointFromOneAndSaysFinishAfterTheLast) {
    struct Case {
        int passed, count;
        const char* shown;
    };
    // The number shown is passed + 1, so 8 of 9 reads 9. A race without checkpoints shows nothing,
    // and a negative count is treated as zero.
    for (Case c : {Case{0, 9, "Checkpoint 1 / 9"}, Case{8, 9, "Checkpoint 9 / 9"}, Case{9, 9, "Finish"},
                   Case{12, 9, "Finish"}, Case{0, 0, ""}, Case{-3, 4, "Checkpoint 1 / 4"}})
        EXPECT_EQ(RaceProgress::Format(c.passed, c.count), c.shown) << c.passed << " of " << c.count;
}

}  // namespace
}  // namespace ts
