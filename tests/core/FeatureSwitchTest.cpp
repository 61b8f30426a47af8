#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "core/CFeatureSwitch.h"

namespace {

TEST(FeatureSwitch, EverythingOffUntilAKeyIsSet) {
    CFeatureSwitch fs;
    EXPECT_EQ(fs.GetVersionKey(), "ZV_0.0.0.0");
    for (uint32_t f = 0; f < 220; ++f) EXPECT_FALSE(fs.IsEnabled(f)) << f;
    fs.SetVersionKey("ZV_1.0.0.0");
    EXPECT_TRUE(fs.IsEnabled(1));
}

TEST(FeatureSwitch, AnswersByVersionKey) {
    struct Case {
        const char* key;
        uint32_t feature;
        bool on;
    };
    const Case cases[] = {
        {"ZV_9.9.9.9", 7, true},    {"ZV_9.9.9.9", 0, true},    {"ZV_9.0.0.0", 7, false},
        {"ZV_9.0.0.0", 0, false},   {"ZV_1.1.0.0", 7, true},    {"ZV_1.0.0.0", 7, false},
        {"ZV_6.6.6.6", 1, true},    {"ZV_6.6.6.6", 184, true},  {"ZV_2.0.0.0", 184, false},
        {"ZV_4.0.0.0", 27, false},  {"ZV_2.0.0.0", 27, true},   {"ZV_2.1.0.0", 127, true},
        {"ZV_9.9.9.9", 127, false}, {"ZV_8.8.8.8", 66, true},   {"ZV_3.0.0.0", 66, false},
        {"ZV_7.7.7.7", 171, true},  {"ZV_4.1.0.0", 176, true},  {"ZV_9.9.9.9", 181, true},
        {"ZV_9.0.0.0", 181, false}, {"ZV_9.0.0.0", 199, true},  {"ZV_6.6.6.6", 168, false},
        {"ZV_1.1.0.0", 38, false},  {"ZV_3.1.0.0", 38, true},   {"ZV_9.9.9.9", 3, false},
        {"ZV_9.9.9.9", 59, false},  {"ZV_9.9.9.9", 139, false}, {"ZV_9.9.9.9", 165, false},
        {"ZV_9.9.9.9", 200, false}, {"ZV_6.6.6.6", 106, true},  {"ZV_8.0.0.0", 106, true},
        {"ZV_2.0.0.0", 106, false}, {"ZV_3.0.0.0", 104, true},  {"ZV_4.0.0.0", 104, false},
        {"ZV_5.0.0.0", 1, false},   {"zv_9.9.9.9", 1, false},   {"", 1, false},
    };
    CFeatureSwitch fs;
    for (const Case& c : cases) {
        fs.SetVersionKey(c.key);
        EXPECT_EQ(fs.IsEnabled(c.feature), c.on) << c.key << " feature " << c.feature;
    }
}

TEST(FeatureSwitch, SetFeatureForVersionsStopsAtEndOrBadIndex) {
    CFeatureSwitch fs;
    fs.SetFeatureForVersions(500, 1, {1, 16, 2, CFeatureSwitch::kEndOfList});
    fs.SetFeatureForVersions(501, 1, {5, CFeatureSwitch::kEndOfList, 6});
    fs.SetFeatureForVersions(1, 2, {3});  // a value other than 1 is off
    const std::pair<const char*, std::array<bool, 3>> cases[] = {
        {"ZV_1.0.0.0", {true, false, true}},   {"ZV_1.1.0.0", {false, false, true}},
        {"ZV_2.0.0.0", {false, true, true}},   {"ZV_2.1.0.0", {false, false, true}},
        {"ZV_9.9.9.9", {false, false, false}},
    };
    for (const auto& [key, on] : cases) {
        fs.SetVersionKey(key);
        EXPECT_EQ(fs.IsEnabled(500), on[0]) << key;
        EXPECT_EQ(fs.IsEnabled(501), on[1]) << key;
        EXPECT_EQ(fs.IsEnabled(1), on[2]) << key;
    }
    // Index 0 gets a table when a feature is set for it, and the current key sees it at once.
    fs.SetVersionKey("ZV_0.0.0.0");
    fs.SetFeatureForVersions(502, 1, {0});
    EXPECT_TRUE(fs.IsEnabled(502));
    fs.AddVersionTable("ZV_1.0.0.0");
    fs.SetVersionKey("ZV_1.0.0.0");
    EXPECT_TRUE(fs.IsEnabled(1)) << "adding a known key keeps its table";
}

TEST(FeatureSwitchValues, WrittenOnceForRegisteredNames) {
    CFeatureSwitch fs;
    EXPECT_EQ(fs.GetString("TRANSMODEDIR"), nullptr);
    EXPECT_EQ(fs.GetInt("TRANSMODE"), 0);

    fs.SetInt("TRANSMODE", 1);
    fs.SetInt("TRANSMODE", 0);
    EXPECT_EQ(fs.GetInt("TRANSMODE"), 1);

    fs.SetString("TRANSMODEDIR", "C:\\work\\_DevZerav_\\TransWork\\MergeOut");
    fs.SetString("TRANSMODEDIR", "other");
    ASSERT_NE(fs.GetString("TRANSMODEDIR"), nullptr);
    EXPECT_STREQ(fs.GetString("TRANSMODEDIR"), "C:\\work\\_DevZerav_\\TransWork\\MergeOut");
    EXPECT_EQ(fs.GetInt("TRANSMODEDIR"), 0) << "more bytes than an int holds";

    fs.SetInt("OTHER", 5);
    EXPECT_EQ(fs.GetInt("OTHER"), 0);
    fs.RegisterValueName("LOCKED", 0);
    fs.SetInt("LOCKED", 5);
    EXPECT_EQ(fs.GetInt("LOCKED"), 0);
    fs.RegisterValueName("OPEN", 1);
    fs.SetValue("OPEN", "abc", 0);
    EXPECT_EQ(fs.GetString("OPEN"), nullptr) << "a zero byte count stores nothing";
    fs.SetValue("OPEN", "abc", 3);
    EXPECT_EQ(fs.GetString("OPEN"), nullptr) << "stored bytes without a NUL are no text";
    char small[2];
    EXPECT_FALSE(fs.GetValue("OPEN", small, sizeof small));
    char fits[3];
    EXPECT_TRUE(fs.GetValue("OPEN", fits, sizeof fits));
    EXPECT_EQ(std::memcmp(fits, "abc", 3), 0);
}

TEST(FeatureSwitchValues, ResetOnlyWhileEmpty) {
    CFeatureSwitch fs;
    fs.RegisterValueName("EXTRA", 1);
    fs.SetInt("TRANSMODE", 1);
    EXPECT_FALSE(fs.ResetValueNames());
    fs.ClearValues();
    EXPECT_EQ(fs.GetInt("TRANSMODE"), 0);
    EXPECT_TRUE(fs.ResetValueNames());
    fs.SetInt("EXTRA", 3);
    EXPECT_EQ(fs.GetInt("EXTRA"), 0) << "reset forgets names other than the two";
    fs.SetInt("TRANSMODE", 0);
    EXPECT_EQ(fs.GetInt("TRANSMODE"), 0);
    fs.SetInt("TRANSMODE", 1);
    EXPECT_EQ(fs.GetInt("TRANSMODE"), 0) << "a stored 0 is a value too";
}

}  // namespace
