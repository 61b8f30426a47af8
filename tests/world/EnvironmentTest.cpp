/*
 * Checks the game clock, the weather changes and the fog and sky blending of
 * EnviornmentSystemClass. The fixture pairs the system with a test scene whose variables, clock,
 * light manager, sky dome and device act as its inputs and show its effects. Time passes only when
 * a test advances the scene clock or passes seconds to a call, and random draws can be replaced by
 * a fixed script, so the results are exact.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "render/HalixD3DDevice.h"
#include "world/EnviornmentSystemClass.h"
#include "world/WorldTestScene.h"

namespace {

struct EnvironmentFixture : ::testing::Test {
    // Draws come from the script; an exhausted script fails the test instead of looping.
    void Script(std::deque<int> draws) {
        script = std::move(draws);
        // The lambda captures the fixture and reads `script` at each draw, so the draws are taken
        // in the order given. `drawn` counts how many were used.
        env.SetRandomSourceForTesting([this] {
            if (script.empty()) {
                ADD_FAILURE() << "draw script exhausted";
                // A change from type 0 to 1 is accepted, so a redraw loop that starts at type 0
                // ends after the failure is recorded.
                return 1;
            }
            int v = script.front();
            script.pop_front();
            ++drawn;
            return v;
        });
    }
    worldtest::WorldTestScene scene;
    EnviornmentSystemClass env;
    std::deque<int> script;
    int drawn = 0;
};

// Fixed mode gives 10:00:00 and wins over DoNotDisrupt, which alone gives 12:00:00. Fixed mode
// without a light manager keeps the 7:30:15 that was asked for.
TEST_F(EnvironmentFixture, SetTimeHonoursDoNotDisruptAndFixedTime) {
    struct Case {
        bool doNotDisrupt, fixed, lightManager;
        int hour, minute, second;
    } cases[] = {
        {false, false, true, 7, 30, 15}, {true, false, true, 12, 0, 0},   {false, true, true, 10, 0, 0},
        {true, true, true, 10, 0, 0},    {false, true, false, 7, 30, 15},
    };
    for (const Case& c : cases) {
        scene.variables.SetFloat("DoNotDisrupt_WeatherAndTime", c.doNotDisrupt ? 1.0f : 0.0f);
        scene.headless.system->SetLightManager(c.lightManager ? scene.lights.get() : nullptr);
        env.SetFixedTimeMode(false);
        // The sun is reset after fixed mode is switched off, so a different angle at the end comes
        // from the calls below.
        scene.lights->SetSunAngle(0.5f);
        env.SetFixedTimeMode(c.fixed);
        env.SetTime(7, 30, 15);
        const std::string label =
            std::to_string(c.doNotDisrupt) + std::to_string(c.fixed) + std::to_string(c.lightManager);
        EXPECT_EQ(env.GetHour(), c.hour) << label;
        EXPECT_EQ(env.GetMinute(), c.minute) << label;
        EXPECT_EQ(env.GetSecond(), c.second) << label;
        // The fixed angle is 330 degrees in radians, and it is set only if there is a light
        // manager. The lighting flag checked next follows fixed mode alone.
        EXPECT_FLOAT_EQ(scene.lights->GetSunAngle(), c.fixed && c.lightManager ? 5.7595863f : 0.5f) << label;
        EXPECT_EQ(scene.Device()->IsDayNightLighting(), c.fixed) << label;
    }
}

TEST_F(EnvironmentFixture, ClockTicksAMinutePerThresholdAndWrapsTheDay) {
    env.SetFixedTimeMode(false);
    struct Case {
        float threshold;
        int calls;
        int hour, minute, days;
    } cases[] = {
        {0.0f, 1, 23, 59, 0},  // 0.5 s is below the default 1.0 s
        {0.0f, 2, 0, 0, 1},   {0.0f, 4, 0, 1, 1}, {2.0f, 3, 23, 59, 0}, {2.0f, 4, 0, 0, 1},
    };
    int days = 0;
    for (const Case& c : cases) {
        // A new system for each row, since elapsed seconds and the day count carry over between
        // calls.
        EnviornmentSystemClass fresh;
        fresh.SetFixedTimeMode(false);
        scene.variables.SetFloat("ZeravTimmerTickCounter", c.threshold);
        fresh.SetTime(23, 59, 0);
        // Each call adds half a second, and reaching the threshold is enough. With 2.0 three calls
        // give 1.5 and nothing happens, while the fourth gives 2.0 and turns 23:59 into 0:00 of
        // the next day.
        for (int i = 0; i < c.calls; ++i) fresh.AdvanceClock(0.5f);
        EXPECT_EQ(fresh.GetHour(), c.hour) << c.threshold << " x" << c.calls;
        EXPECT_EQ(fresh.GetMinute(), c.minute) << c.threshold << " x" << c.calls;
        EXPECT_EQ(fresh.GetDayCount(), c.days) << c.threshold << " x" << c.calls;
        days += fresh.GetDayCount();
    }
    EXPECT_EQ(days, 3);
    // Without the light manager the clock stands.
    scene.headless.system->SetLightManager(nullptr);
    env.SetTime(8, 0, 0);
    // Five seconds would be enough for two ticks at the threshold of 2.0 left by the last row.
    for (int i = 0; i < 10; ++i) env.AdvanceClock(0.5f);
    EXPECT_EQ(env.GetMinute(), 0);
}

TEST_F(EnvironmentFixture, TimeOfDayIsZeroForANegativeHour) {
    env.SetFixedTimeMode(false);
    env.SetTime(13, 30, 0);
    // Minutes are scaled by 0.01667 and not by exactly 1/60, so 13:30 gives 13.5001.
    EXPECT_NEAR(env.GetTimeOfDay(), 13.0f + 30.0f * 0.01667f, 1e-5f);
    env.SetHourForTesting(-1);
    EXPECT_EQ(env.GetTimeOfDay(), 0.0f);
}

TEST_F(EnvironmentFixture, ChangeWeatherFlagsByTypeAndSky) {
    struct Case {
        int from;
        bool skyClear, storm;
        int to;
        bool accepted;
        int flags;
    } cases[] = {
        {0, true, false, 0, false, 0}, {0, true, true, 2, false, 0},  {0, true, false, 3, false, 0},
        {0, true, false, 1, true, 2},  {0, true, true, 3, true, 1},   {1, true, false, 0, true, 2},
        {1, false, true, 3, true, 1},  {2, true, false, 0, true, 1},  {2, false, false, 0, true, 3},
        {2, true, false, 1, true, 3},  {2, false, false, 1, true, 1}, {2, false, true, 3, true, 1},
        {3, true, false, 0, true, 1},  {3, false, false, 0, true, 3}, {3, true, false, 1, true, 3},
        {3, false, false, 1, true, 1},
    };
    // Bit 1 of the flags stands for fog and bit 2 for the sky layer. Leaving type 2 or 3 sets the
    // fog bit, and the sky bit joins it when the layer does not suit the target: 2 to 0 gives 1
    // with a clear sky but 3 with a cloudy one. The current type, type 2, and type 3 without the
    // storm feature are refused, which keeps the old type and leaves the flags at 0.
    for (const Case& c : cases) {
        worldtest::WorldTestScene::SetStormFeature(c.storm);
        scene.dome->SetLayer(c.skyClear, 0.0f);
        env.SetWeatherStateForTesting(c.from, 0, 0.0f);
        const std::string label = std::to_string(c.from) + "->" + std::to_string(c.to) +
                                  (c.skyClear ? " clear" : " cloudy") + (c.storm ? " storm" : "");
        EXPECT_EQ(env.ChangeWeather(c.to), c.accepted) << label;
        EXPECT_EQ(env.GetTransitionFlags(), c.flags) << label;
        EXPECT_EQ(env.GetWeatherType(), c.accepted ? c.to : c.from) << label;
    }
}

TEST_F(EnvironmentFixture, RandomChangeRedrawsUntilAnAllowedTypeAndWaitsForTheInterval) {
    // Three refused draws followed by an accepted one. At 179 seconds nothing is drawn yet, and at
    // 181 the whole script is used in a single update.
    Script({0, 2, 3, 1});
    scene.clock.Advance(179.0);
    env.UpdateWeather(0.0f);
    EXPECT_EQ(drawn, 0);
    scene.clock.Advance(2.0);
    env.UpdateWeather(0.0f);
    EXPECT_EQ(drawn, 4);  // current type, 2 and 3 (no storm feature) are refused
    EXPECT_EQ(env.GetWeatherType(), 1);

    EnviornmentSystemClass quiet;
    scene.variables.SetFloat("DoNotDisrupt_WeatherAndTime", 1.0f);
    // Counts the draw and returns 1, a type that would be accepted, so an unchanged weather type
    // shows that no draw took place.
    quiet.SetRandomSourceForTesting([this] { return ++drawn, 1; });
    scene.clock.Advance(1000.0);
    drawn = 0;
    quiet.UpdateWeather(0.0f);
    EXPECT_EQ(drawn, 0);
    EXPECT_EQ(quiet.GetWeatherType(), 0);
}

TEST_F(EnvironmentFixture, WeatherFogRunsFromBaseFogToTheReferenceDistances) {
    // Fog distances are fractions of this depth: the reference 1000 and 15000 become about 0.033
    // and 0.5. At amount 50 each value lies halfway from the base fog, which puts the end at 0.9 -
    // 0.2 = 0.7.
    scene.SetDepth(30000.0f);
    env.SetBaseFog(0.2f, 0.9f);
    struct Case {
        float amount, start, end;
    } cases[] = {
        {0.0f, 0.2f, 0.9f},
        {100.0f, 1000.0f / 30000.0f, 15000.0f / 30000.0f},
        {50.0f, 0.2f - 0.5f * (0.2f - 1000.0f / 30000.0f), 0.9f - 0.5f * (0.9f - 0.5f)},
    };
    for (const Case& c : cases) {
        env.SetWeatherFog(c.amount);
        EXPECT_FLOAT_EQ(scene.Device()->GetFogStart(), c.start) << c.amount;
        EXPECT_FLOAT_EQ(scene.Device()->GetFogEnd(), c.end) << c.amount;
        EXPECT_FLOAT_EQ(scene.dome->GetFogShift(), c.amount);
    }
}

TEST_F(EnvironmentFixture, TransitionBlendsOverTenSecondsThenRestamps) {
    scene.SetDepth(30000.0f);
    env.SetBaseFog(0.2f, 0.9f);
    worldtest::WorldTestScene::SetStormFeature(true);
    ASSERT_TRUE(env.ChangeWeather(3));
    scene.clock.Advance(50.0);
    // Progress grows by 10 per second, so 5 seconds make 50. The next 6 would make 110, but the
    // blend stops at the full amount with the fog end at 0.5.
    env.UpdateWeather(5.0f);
    EXPECT_FLOAT_EQ(env.GetProgress(), 50.0f);
    EXPECT_FLOAT_EQ(scene.Device()->GetFogEnd(), 0.9f - 0.5f * (0.9f - 0.5f));
    env.UpdateWeather(6.0f);
    EXPECT_EQ(env.GetTransitionFlags(), 0);
    EXPECT_EQ(env.GetProgress(), 0.0f);
    EXPECT_FLOAT_EQ(scene.Device()->GetFogEnd(), 0.5f);
    // The clock moved to 50 only after ChangeWeather, so this stamp was written by an update and
    // not by the request.
    EXPECT_NEAR(env.GetLastChange(), 50.0f, 1e-3f);

    // Sky and fog together: the frame that completes the sky clears both, the fog keeps its last amount.
    scene.dome->SetLayer(true, 0.0f);
    env.SetWeatherStateForTesting(2, 0, 0.0f);
    ASSERT_TRUE(env.ChangeWeather(1));
    ASSERT_EQ(env.GetTransitionFlags(), 3);
    env.UpdateWeather(4.0f);
    const float fogAfter40 = scene.Device()->GetFogEnd();
    // Leaving type 2 fades the fog out. After 4 seconds 60 of 100 remains, so the end is 0.9 - 0.6
    // * 0.4 = 0.66.
    EXPECT_FLOAT_EQ(fogAfter40, 0.9f - 0.6f * (0.9f - 0.5f));
    EXPECT_FALSE(scene.dome->IsLayerEnabled());
    env.UpdateWeather(7.0f);
    EXPECT_EQ(env.GetTransitionFlags(), 0);
    EXPECT_EQ(scene.Device()->GetFogEnd(), fogAfter40);
}

}  // namespace
