#pragma once
// The --stats report: each frame's phases (logic, physics, render submit, swap) with its draw
// calls and triangles, summed up when the run ends. The first frames of a scene (loads, first
// uploads) are left out so the figures describe the scene as it plays.

#include <cstdint>
#include <string>
#include <vector>

namespace ts {

struct FrameSample {
    double logic = 0.0;    // seconds: the frame without its fixed steps and its render submission
    double physics = 0.0;  // the fixed steps: FixedUpdate and the physics step
    double render = 0.0;   // the renderer's and the interface's GL submission
    double swap = 0.0;     // the buffer swap (the GPU finishing the frame)
    int drawCalls = 0;
    int triangles = 0;
};

class FrameStatsLog {
  public:
    explicit FrameStatsLog(int warm_up_frames = 10) : warm_up_(warm_up_frames) {}

    void Add(const FrameSample& sample);
    // A bare clear + swap of the same window, in seconds: the report gives each frame figure
    // as a multiple of it too.
    void SetBaseline(double seconds) { baseline_ = seconds; }
    // The report, one line per figure: mean and median in milliseconds for each phase and the
    // whole frame, draws and triangles (median). Says so when no frame was measured.
    std::string Report(const std::string& scene) const;

    int measured() const { return static_cast<int>(samples_.size()); }

  private:
    int warm_up_;
    int seen_ = 0;
    double baseline_ = 0.0;
    std::vector<FrameSample> samples_;
};

}  // namespace ts
