/*
 * Checks how a race clock turns seconds into text, and how it counts and stops inside a running
 * engine. The first test is a table of readings; the second boots a one-scene engine, steps it in
 * frames of 0.25 s and compares the timer's fields and its label with the engine's own time.
 */
#include "activities/race_timer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/engine.h"

namespace ts {
namespace {

struct FormatCase {
    float seconds;
    const char* text;
};

TEST(TimerFormat, ShowsMinutesSecondsAndHundredthsWithoutFloatError) {
    const FormatCase cases[] = {
        {0.f, "00 : 00 : 00"},      {75.456f, "01 : 15 : 45"},
        {1.01f, "00 : 01 : 01"},  // 1.01 × 100 lands just under 101 in float
        {0.29f, "00 : 00 : 29"},    {60.f, "01 : 00 : 00"},
        {120.f, "02 : 00 : 00"},    {59.994f, "00 : 59 : 99"},
        {3599.99f, "59 : 59 : 99"}, {5999.99f, "99 : 59 : 99"},
        {6000.f, "100 : 00 : 00"},  {6125.5f, "102 : 05 : 50"},
        {-3.f, "00 : 00 : 00"},     {std::numeric_limits<float>::quiet_NaN(), "00 : 00 : 00"},
    };
    // Hundredths are cut, not rounded: 75.456 shows 45 and 59.994 stays at 59 : 99. Minutes grow
    // past two digits, so 6125.5 gives 102 minutes, 5 seconds and 50 hundredths.
    for (const FormatCase& c : cases) EXPECT_EQ(Timer::Format(c.seconds), c.text) << c.seconds;
    // Nonsense that large still gives a reading rather than overflowing.
    EXPECT_FALSE(Timer::Format(std::numeric_limits<float>::infinity()).empty());
}

TEST(RaceTimer, CountsFromItsStartAndStopFreezesTheClock) {
    Engine engine{EngineConfig{4}};
    Timer* timer = nullptr;
    Text* label = nullptr;
    engine.scenes().Register({"Test", [&](Scene& s) {
                                  label = &s.CreateObject("Clock").AddComponent<Text>();
                                  timer = &s.CreateObject("Timer").AddComponent<Timer>();
                                  timer->timerLabel = label;
                              }});
    ASSERT_TRUE(engine.Boot("Test"));
    for (int i = 0; i < 10; ++i) engine.Frame(0.25f);  // 2.5 s, the first frame's time included
    const float start = timer->starttime;
    EXPECT_NEAR(timer->timecount, static_cast<float>(engine.time().time) - start, 1e-4f);
    // Another 75 s takes the count past one minute, so the minute and second fields are checked
    // with a carry between them.
    for (int i = 0; i < 4 * 75; ++i) engine.Frame(0.25f);
    const float t = timer->timecount;
    EXPECT_EQ(timer->minutes, static_cast<int>(t / 60));
    EXPECT_EQ(timer->seconds, static_cast<int>(std::fmod(t, 60.f)));
    EXPECT_EQ(label->text, Timer::Format(t));

    timer->Stop();
    EXPECT_FALSE(timer->running);
    for (int i = 0; i < 20; ++i) engine.Frame(0.25f);
    EXPECT_FLOAT_EQ(timer->timecount, t);
    EXPECT_EQ(label->text, Timer::Format(t));
}

}  // namespace
}  // namespace ts
