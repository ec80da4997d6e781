// The --stats report: warm-up frames left out, medians that ignore one slow frame, the baseline
// ratio, and a clear line when nothing was measured.

#include <gtest/gtest.h>

#include "app/frame_stats.h"

namespace ts {
namespace {

TEST(FrameStatsLog, LeavesOutWarmUpAndReportsMediansAgainstTheBaseline) {
    FrameStatsLog log(2);
    // Two loading frames, then three frames of 4 ms and one stall of 100 ms.
    for (double logic : {0.5, 0.5, 0.001, 0.001, 0.001, 0.097}) {
        FrameSample s;
        s.logic = logic;
        s.physics = 0.001;
        s.render = 0.001;
        s.swap = 0.001;
        s.drawCalls = logic > 0.4 ? 900 : 120;
        s.triangles = 5000;
        log.Add(s);
    }
    log.SetBaseline(0.0005);
    EXPECT_EQ(log.measured(), 4);
    const std::string report = log.Report("City");
    EXPECT_NE(report.find("City: 4 frames (the first 2 left out)"), std::string::npos) << report;
    EXPECT_NE(report.find("median    4.000 ms"), std::string::npos) << "even count: mean of the middle two\n" << report;
    EXPECT_NE(report.find("mean   28.000 ms"), std::string::npos) << report;
    EXPECT_NE(report.find("frame / baseline 8.0x"), std::string::npos) << report;
    EXPECT_NE(report.find("draws 120  triangles 5000"), std::string::npos) << report;
}

TEST(FrameStatsLog, SaysSoWhenTheRunEndedInsideTheWarmUp) {
    FrameStatsLog log(10);
    log.Add({});
    EXPECT_NE(log.Report("Menu").find("no frame measured"), std::string::npos);
}

}  // namespace
}  // namespace ts
