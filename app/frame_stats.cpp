/*
 * Gathers timing samples during a run and turns them into a text report at its end. Add drops the
 * warm-up frames and stores the others; Report then pulls one figure at a time out of the stored
 * samples and has Summarise reduce it to a mean and a median. Times stay in seconds until they are
 * printed. A baseline has to be set before Report to appear in it.
 */
#include "app/frame_stats.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <numeric>

namespace ts {

namespace {

struct Summary {
    double mean = 0.0;
    double median = 0.0;
};

// Takes its own copy because nth_element reorders the values. An empty list gives zeros.
Summary Summarise(std::vector<double> values) {
    Summary s;
    if (values.empty()) return s;
    s.mean = std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
    const size_t mid = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + mid, values.end());
    s.median = values[mid];
    // With an even count the lower middle value is the largest one before mid. For 4, 1, 3, 2, mid
    // is 2 and holds 3, the largest before it is 2, and the median is 2.5.
    if (values.size() % 2 == 0) s.median = (s.median + *std::max_element(values.begin(), values.begin() + mid)) / 2;
    return s;
}

}  // namespace

void FrameStatsLog::Add(const FrameSample& sample) {
    // Compares before counting: with a warm-up of 10, calls 1 to 10 are dropped and the 11th is
    // the first kept.
    if (seen_++ < warm_up_) return;
    samples_.push_back(sample);
}

std::string FrameStatsLog::Report(const std::string& scene) const {
    char line[160];
    std::string out;
    if (samples_.empty()) {
        std::snprintf(line, sizeof line, "stats: %s: no frame measured (the first %d are left out)\n",
                      scene.c_str(), warm_up_);
        return line;
    }
    std::snprintf(line, sizeof line, "stats: %s: %d frames (the first %d left out)\n", scene.c_str(),
                  measured(), std::min(seen_, warm_up_));
    out += line;
    auto phase = [&](const char* name, const std::function<double(const FrameSample&)>& get) {
        std::vector<double> v;
        v.reserve(samples_.size());
        for (const FrameSample& s : samples_) v.push_back(get(s) * 1e3);
        const Summary s = Summarise(std::move(v));
        std::snprintf(line, sizeof line, "stats:   %-14s mean %8.3f ms  median %8.3f ms\n", name, s.mean,
                      s.median);
        out += line;
    };
    phase("frame", [](const FrameSample& s) { return s.logic + s.physics + s.render + s.swap; });
    // Zero means no baseline was set, and skipping it also avoids a division by zero. A median
    // frame of 0.008 s over a baseline of 0.002 s prints 4.0x.
    if (baseline_ > 0.0) {
        std::vector<double> frames;
        for (const FrameSample& s : samples_) frames.push_back(s.logic + s.physics + s.render + s.swap);
        const Summary f = Summarise(std::move(frames));
        std::snprintf(line, sizeof line, "stats:   %-14s median %8.3f ms  frame / baseline %.1fx\n",
                      "clear + swap", baseline_ * 1e3, f.median / baseline_);
        out += line;
    }
    phase("logic", [](const FrameSample& s) { return s.logic; });
    phase("physics", [](const FrameSample& s) { return s.physics; });
    phase("render submit", [](const FrameSample& s) { return s.render; });
    phase("swap", [](const FrameSample& s) { return s.swap; });
    std::vector<double> draws, triangles;
    for (const FrameSample& s : samples_) {
        draws.push_back(s.drawCalls);
        triangles.push_back(s.triangles);
    }
    std::snprintf(line, sizeof line, "stats:   draws %.0f  triangles %.0f (medians)\n", Summarise(draws).median,
                  Summarise(triangles).median);
    out += line;
    return out;
}

}  // namespace ts
