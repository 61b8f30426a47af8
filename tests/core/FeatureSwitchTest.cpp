#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/CFeatureSwitch.h"

namespace {

// The edition table row by row, in words: features and the keys they are on under.
struct EditionRow {
    const char* features;
    const char* on;
};
const EditionRow kEditionTable[] = {
    {"0, 9, 31", "all keys except ZV_1.0.0.0, ZV_1.1.0.0, ZV_9.0.0.0"},
    {"1, 4, 5, 8, 10, 12, 13, 15, 16, 17, 18, 20, 21, 22, 24, 25, 26, 30, 32, 34, 35, 36, 37, 39, 40, 42, "
     "43, 44, 45, 47, 49, 50, 51, 53, 55, 56, 57, 58, 61, 62, 63, 67, 69, 71, 72, 73, 77, 79, 80, 81, 82, "
     "84, 85, 86, 90, 92, 93, 94, 95, 96, 98, 99, 102, 105, 107, 108, 112, 113, 117, 118, 119, 120, 121, "
     "124, 129, 130, 145, 150, 153, 157",
     "all fifteen keys"},
    {"2, 14, 41, 64, 110", "all keys except ZV_1.0.0.0, ZV_9.0.0.0"},
    {"3, 19, 23, 52, 65, 68, 87, 97, 101, 123, 152, 161", "no key"},
    {"6, 147, 149, 160, 173, 174, 192, 193, 196, 197, 198",
     "only ZV_1.0.0.0, ZV_1.1.0.0, ZV_9.0.0.0, ZV_9.9.9.9"},
    {"7, 179, 194", "only ZV_1.1.0.0, ZV_9.9.9.9"},
    {"11, 33", "all keys except ZV_1.0.0.0"},
    {"27, 131, 148, 155", "all keys except ZV_4.0.0.0, ZV_4.1.0.0"},
    {"28", "all keys except ZV_1.1.0.0"},
    {"29", "only ZV_4.0.0.0, ZV_4.1.0.0, ZV_9.0.0.0, ZV_9.9.9.9"},
    {"38", "all keys except ZV_1.1.0.0, ZV_9.9.9.9"},
    {"46, 134, 136, 137, 142, 143, 144, 166, 184, 185",
     "only ZV_1.0.0.0, ZV_1.1.0.0, ZV_6.6.6.6, ZV_9.0.0.0, ZV_9.9.9.9"},
    {"48", "all keys except ZV_1.0.0.0, ZV_1.1.0.0"},
    {"54, 135, 156", "all keys except ZV_1.0.0.0, ZV_1.1.0.0, ZV_6.6.6.6, ZV_9.0.0.0, ZV_9.9.9.9"},
    {"60, 75, 76, 91, 138",
     "all keys except ZV_2.0.0.0, ZV_2.1.0.0, ZV_4.0.0.0, ZV_4.1.0.0, ZV_8.0.0.0, ZV_8.8.8.8"},
    {"66, 70, 83, 88, 111, 114, 115, 116, 128, 132, 133",
     "only ZV_2.0.0.0, ZV_2.1.0.0, ZV_4.0.0.0, ZV_4.1.0.0, ZV_8.0.0.0, ZV_8.8.8.8"},
    {"74, 167", "all keys except ZV_4.0.0.0, ZV_4.1.0.0, ZV_6.6.6.6"},
    {"78, 103", "all keys except ZV_1.1.0.0, ZV_6.6.6.6, ZV_9.9.9.9"},
    {"89, 169, 195", "only ZV_1.1.0.0, ZV_6.6.6.6, ZV_9.9.9.9"},
    {"100, 164", "only ZV_3.0.0.0, ZV_3.1.0.0, ZV_4.0.0.0, ZV_4.1.0.0, ZV_7.0.0.0, ZV_7.7.7.7"},
    {"104, 140", "only ZV_3.0.0.0, ZV_3.1.0.0, ZV_7.0.0.0, ZV_7.7.7.7"},
    {"106", "only ZV_6.6.6.6, ZV_7.0.0.0, ZV_7.7.7.7, ZV_8.0.0.0, ZV_8.8.8.8, ZV_9.9.9.9"},
    {"109, 146, 159, 170, 177, 178, 180",
     "all keys except ZV_3.0.0.0, ZV_3.1.0.0, ZV_4.0.0.0, ZV_4.1.0.0, ZV_6.6.6.6, ZV_7.0.0.0, ZV_7.7.7.7"},
    {"122, 126, 154, 162", "all keys except ZV_3.0.0.0, ZV_3.1.0.0, ZV_7.0.0.0, ZV_7.7.7.7"},
    {"125, 151", "only ZV_3.0.0.0, ZV_3.1.0.0, ZV_6.6.6.6, ZV_7.0.0.0, ZV_7.7.7.7, ZV_9.9.9.9"},
    {"127, 182, 186", "only ZV_2.0.0.0, ZV_2.1.0.0, ZV_8.0.0.0, ZV_8.8.8.8"},
    {"141, 158, 191", "only ZV_6.6.6.6, ZV_9.9.9.9"},
    {"163", "only ZV_4.0.0.0, ZV_4.1.0.0, ZV_6.6.6.6"},
    {"168", "all keys except ZV_6.6.6.6"},
    {"171, 172", "only ZV_7.0.0.0, ZV_7.7.7.7, ZV_9.9.9.9"},
    {"175", "all keys except ZV_7.0.0.0, ZV_7.7.7.7"},
    {"176, 183, 188, 189, 190", "only ZV_4.0.0.0, ZV_4.1.0.0"},
    {"181", "only ZV_9.9.9.9"},
    {"187", "all keys except ZV_3.0.0.0, ZV_3.1.0.0, ZV_4.0.0.0, ZV_4.1.0.0, ZV_7.0.0.0, ZV_7.7.7.7"},
    {"199", "only ZV_9.0.0.0, ZV_9.9.9.9"},
};

std::vector<std::string> SplitList(std::string_view text) {
    std::vector<std::string> items;
    while (!text.empty()) {
        size_t comma = text.find(',');
        std::string_view item = text.substr(0, comma);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        if (!item.empty()) items.emplace_back(item);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return items;
}

// The keys a row's text names: "all keys except ...", "only ..." or "no key".
std::set<std::string> KeysOn(std::string_view text) {
    std::set<std::string> all(CFeatureSwitch::kVersionKeys + 1, CFeatureSwitch::kVersionKeys + 16);
    if (text == "no key") return {};
    if (text == "all fifteen keys") return all;
    const std::string_view except = "all keys except ", only = "only ";
    if (text.substr(0, except.size()) == except) {
        for (const std::string& key : SplitList(text.substr(except.size())))
            EXPECT_EQ(all.erase(key), 1u) << key;
        return all;
    }
    EXPECT_EQ(text.substr(0, only.size()), only) << text;
    std::set<std::string> keys;
    for (const std::string& key : SplitList(text.substr(only.size()))) {
        EXPECT_EQ(all.count(key), 1u) << key;
        keys.insert(key);
    }
    return keys;
}

TEST(FeatureSwitch, MatchesTheEditionTableForEveryKey) {
    std::map<uint32_t, std::set<std::string>> expected;
    for (const EditionRow& row : kEditionTable) {
        std::set<std::string> keys = KeysOn(row.on);
        for (const std::string& number : SplitList(row.features)) {
            uint32_t feature = static_cast<uint32_t>(std::stoul(number));
            EXPECT_TRUE(expected.emplace(feature, keys).second) << "feature " << feature << " listed twice";
        }
    }
    for (uint32_t f = 0; f < 200; ++f)
        EXPECT_EQ(expected.count(f), (f == 59 || f == 139 || f == 165) ? 0u : 1u) << "feature " << f;

    CFeatureSwitch fs;
    for (const char* key : CFeatureSwitch::kVersionKeys) {
        fs.SetVersionKey(key);
        for (uint32_t f = 0; f < 256; ++f) {
            auto it = expected.find(f);
            bool on = it != expected.end() && it->second.count(key) != 0;
            EXPECT_EQ(fs.IsEnabled(f), on) << key << " feature " << f;
        }
    }
}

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

    // The indices as arguments, ended by -1.
    fs.SetFeatureForVersions(503, 1, 1, 2, CFeatureSwitch::kEndOfList);
    fs.SetFeatureForVersions(504, 1, 5, CFeatureSwitch::kEndOfList, 6);
    const std::pair<const char*, std::array<bool, 2>> listed[] = {{"ZV_1.0.0.0", {true, false}},
                                                                  {"ZV_1.1.0.0", {true, false}},
                                                                  {"ZV_2.0.0.0", {false, true}},
                                                                  {"ZV_2.1.0.0", {false, false}}};
    for (const auto& [key, on] : listed) {
        fs.SetVersionKey(key);
        EXPECT_EQ(fs.IsEnabled(503), on[0]) << key;
        EXPECT_EQ(fs.IsEnabled(504), on[1]) << key;
    }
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
