/*
 * Checks when CVoicePlayer plays a clip and when it refuses, for system voices, message voices and
 * text voices. Time comes from a manual counter that the tests advance, so delays are exact and
 * nothing sleeps. The recording sound service lists the files played; a play call returns a
 * channel of 0 or more, or -1 when nothing is played. Text.bin is written by the tests and loaded
 * through the global text table, which the player looks up by text or by id.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/CFeatureSwitch.h"
#include "core/HalixSystemClass.h"
#include "core/PerformanceTime.h"
#include "fixtures/TableWriter.h"
#include "shell/CGameOptionStore.h"
#include "shell/CVoicePlayer.h"
#include "support/ManualClock.h"
#include "support/RecordingServices.h"
#include "support/TempDir.h"
#include "tables/CTextTable.h"

namespace {

using testsupport::TableWriter;
using Strings = std::vector<std::string>;

class VoicePlayerTest : public ::testing::Test {
protected:
    static constexpr int kVersion = 15;

    void SetUp() override {
        // The stopwatch reads the manual counter's frequency from here on.
        ResetPerformanceTime();
        m_OldKey = CFeatureSwitch::Instance().GetVersionKey();
        SetFeatures({52, 65, 96});
        options = std::make_unique<CGameOptionStore>(false);
        options->m_VoicesOn = 1;
        options->m_VoiceSet0 = 1;
        options->m_VoiceSet1 = 0;
        // Both readings are needed: the second one moves the clock past the special 0, and the
        // advance below leaves room before the first clip.
        clock.GetElapsedTime();  // the first reading is 0, which counts as "never played"
        clock.GetElapsedTime();
        Advance(10.0);
    }
    void TearDown() override {
        ResetPerformanceTime();
        // The table made by a test is destroyed after TearDown, so the global pointer has to stop
        // naming it first.
        g_pTextTable = m_PreviousTexts;
        CFeatureSwitch::Instance().SetVersionKey(m_OldKey);
    }

    // Sets all four features, so a number left out is switched off and not kept from an earlier
    // call. In these tests 52 governs system voices, 65 message voices, 96 text voices and 106 the
    // shared wait. The version key is set too, because the values are stored for kVersion only.
    static void SetFeatures(const std::set<int>& on) {
        CFeatureSwitch& features = CFeatureSwitch::Instance();
        for (int f : {52, 65, 96, 106}) features.SetFeatureForVersions(f, on.count(f) ? 1 : 0, {kVersion});
        features.SetVersionKey(CFeatureSwitch::kVersionKeys[kVersion]);
    }

    // The record takes the delay as the raw 32 bits of a float, so 2.0f is passed as 0x40000000
    // and not as the integer 2.
    static uint32_t Delay(float seconds) { return std::bit_cast<uint32_t>(seconds); }

    // Text.bin laid down record by record: id, text, first and second voice file, repeat delay.
    void Texts(TableWriter& w) {
        // The file has to be on disk before the table is built from its folder.
        w.WriteTo(m_Dir.Join("data/Text.bin"));
        texts = std::make_unique<CTextTable>((m_Dir.Path() + "\\data").c_str());
        g_pTextTable = texts.get();
    }

    void Advance(double seconds) { manual.Advance(seconds); }

    testsupport::ManualClock manual;
    HalixSystemClass clock;
    testsupport::RecordingSound sound;
    std::unique_ptr<CGameOptionStore> options;
    std::unique_ptr<CTextTable> texts;
    CVoicePlayer voices;

private:
    testsupport::TempDir m_Dir;
    std::string m_OldKey;
    // Initialised when the fixture is constructed, before a test can replace the global table.
    CTextTable* m_PreviousTexts = g_pTextTable;
};

// Each system voice waits for its own group's delay; a clip that has not waited does not play.
TEST_F(VoicePlayerTest, SystemVoicesWaitForTheirOwnDelay) {
    const struct {
        int number;
        float interval;
    } groups[] = {{1, 1.8f},  {35, 1.8f}, {2, 1.4f},  {18, 1.4f},
                  {27, 2.1f}, {31, 2.1f}, {29, 2.6f}, {33, 2.6f}};
    for (const auto& g : groups) {
        char name[64];
        std::snprintf(name, sizeof name, "SystemVoice\\sys_voice%02d.wav", g.number);
        SCOPED_TRACE(name);
        sound.sounds.clear();
        EXPECT_EQ(voices.PlaySystemVoice(name, true), 1) << "the player's channel";
        // For a delay of 1.8 s the second call comes at 1.7 s and is refused, and the third at 1.9
        // s plays. A refused call therefore does not restart the wait, or only 0.2 s would have
        // passed by then.
        Advance(g.interval - 0.1);
        EXPECT_EQ(voices.PlaySystemVoice(name, true), -1);
        Advance(0.2);
        EXPECT_GE(voices.PlaySystemVoice(name, true), 0);
        EXPECT_EQ(sound.sounds, (Strings{name, name}));
        Advance(5.0);
    }

    // Voices do not hold each other up.
    sound.sounds.clear();
    voices.PlaySystemVoice("SystemVoice\\sys_voice03.wav", true);
    voices.PlaySystemVoice("SystemVoice\\sys_voice04.wav", true);
    EXPECT_EQ(sound.sounds.size(), 2u);
}

// A name has to match one of the 35 entries exactly, with the folder, two digits and the same
// letter case. Number 36 is past the last entry, and an empty or null name is refused too. A
// correct name still needs the flag argument and feature 52.
TEST_F(VoicePlayerTest, SystemVoicesOnlyByTheirFullNameAndWhenSwitchedOn) {
    for (const char* name : {"sys_voice05.wav", "SystemVoice\\sys_voice36.wav", "SystemVoice\\sys_voice5.wav",
                             "SystemVoice\\SYS_VOICE05.WAV", "", static_cast<const char*>(nullptr)})
        EXPECT_EQ(voices.PlaySystemVoice(name, true), -1) << (name ? name : "null");
    EXPECT_EQ(voices.PlaySystemVoice("SystemVoice\\sys_voice05.wav", false), -1);
    SetFeatures({65, 96});
    EXPECT_EQ(voices.PlaySystemVoice("SystemVoice\\sys_voice05.wav", true), -1);
    EXPECT_TRUE(sound.sounds.empty());
    EXPECT_EQ(voices.GetSystemVoices().size(), 35u);
}

TEST_F(VoicePlayerTest, MessageVoicesFollowTheVoiceSetAndTheSwitches) {
    TableWriter w(CTextTable::kTextRecordSize);
    w.AppendRecord(
        testsupport::tables::TextRecord(100, "The gate opens.", "gate_a.wav", "gate_b.wav", Delay(2.0f)));
    Texts(w);

    const struct {
        // With both sets chosen, the first one wins. Without a set, with voices off or without
        // feature 65, nothing is played.
        const char* what;
        uint8_t voicesOn, set0, set1;
        std::set<int> features;
        const char* played;  // null: nothing
    } cases[] = {
        {"first set", 1, 1, 0, {65}, "SystemVoice\\gate_a.wav"},
        {"both sets: the first", 1, 1, 1, {65}, "SystemVoice\\gate_a.wav"},
        {"second set", 1, 0, 1, {65}, "SystemVoice\\gate_b.wav"},
        {"no set", 1, 0, 0, {65}, nullptr},
        {"voices off", 0, 1, 0, {65}, nullptr},
        {"feature off", 1, 1, 0, {52, 96}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sound.sounds.clear();
        options->m_VoicesOn = c.voicesOn;
        options->m_VoiceSet0 = c.set0;
        options->m_VoiceSet1 = c.set1;
        SetFeatures(c.features);
        const int channel = voices.PlayMessageVoice("The gate opens.");
        if (c.played) {
            EXPECT_GE(channel, 0);
            EXPECT_EQ(sound.sounds, Strings{c.played});
        } else {
            EXPECT_EQ(channel, -1);
            EXPECT_TRUE(sound.sounds.empty());
        }
        // Longer than the record's 2 s, so a case is never refused because of the clip played in
        // the case before.
        Advance(3.0);
    }

    options->m_VoicesOn = 1;
    options->m_VoiceSet0 = 1;
    SetFeatures({65});
    sound.sounds.clear();
    EXPECT_GE(voices.PlayMessageVoice("The gate opens."), 0);
    Advance(1.5);
    EXPECT_EQ(voices.PlayMessageVoice("The gate opens."), -1) << "within its 2 s";
    EXPECT_EQ(voices.PlayMessageVoice("The gate opens"), -1) << "only the exact text";
    EXPECT_EQ(voices.PlayMessageVoice(nullptr), -1);
    // Brings the time since the first play to 1.5 + 0.6 = 2.1 s, just past the delay. The three
    // refused calls in between did not extend it.
    Advance(0.6);
    EXPECT_GE(voices.PlayMessageVoice("The gate opens."), 0);
    EXPECT_EQ(sound.sounds.size(), 2u);
}

// A repeat delay of 0 replays a message voice at every call, but a text voice only once; the first
// record naming a file gives it its delay; a delay that is not a number counts as 0.
TEST_F(VoicePlayerTest, RepeatDelaysOfTheTextTable) {
    TableWriter w(CTextTable::kTextRecordSize);
    w.AppendRecord(testsupport::tables::TextRecord(1, "Zero.", "zero.wav", "", Delay(0.0f)));
    w.AppendRecord(testsupport::tables::TextRecord(2, "Long.", "shared.wav", "", Delay(5.0f)));
    w.AppendRecord(testsupport::tables::TextRecord(3, "Short.", "shared.wav", "", Delay(1.0f)));
    w.AppendRecord(testsupport::tables::TextRecord(4, "Odd.", "odd.wav", "",
                                                   Delay(std::numeric_limits<float>::quiet_NaN())));
    Texts(w);

    // Three rounds of two voices 0.1 s apart give the 6 sounds expected below, so neither clip is
    // ever held back.
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(voices.PlayMessageVoice("Zero."), 0);
        EXPECT_GE(voices.PlayMessageVoice("Odd."), 0);
        Advance(0.1);
    }
    EXPECT_EQ(sound.sounds.size(), 6u);

    VoicePlayerTest::SetFeatures({96});
    // A new player has no record of earlier plays, so the single play of zero.wav is counted from
    // here and not from the message voices above.
    CVoicePlayer fresh;
    sound.sounds.clear();
    EXPECT_GE(fresh.PlayTextVoice(1), 0);
    Advance(30.0);
    EXPECT_EQ(fresh.PlayTextVoice(1), -1) << "played once, never again";

    // The wait belongs to the file and not to the text. Record 3 asks for 1 s but is refused after
    // 2 s, and at 5.1 s record 2 can play the same shared.wav.
    EXPECT_GE(fresh.PlayTextVoice(3), 0);
    Advance(2.0);
    EXPECT_EQ(fresh.PlayTextVoice(3), -1) << "shared.wav keeps the 5 s of the first record";
    Advance(3.1);
    EXPECT_GE(fresh.PlayTextVoice(2), 0);
    EXPECT_EQ(sound.sounds,
              (Strings{"SystemVoice\\zero.wav", "SystemVoice\\shared.wav", "SystemVoice\\shared.wav"}));
    // Ids without a record, negative ones included, are refused like a clip that is still waiting.
    EXPECT_EQ(fresh.PlayTextVoice(99), -1);
    EXPECT_EQ(fresh.PlayTextVoice(-1), -1);
}

TEST_F(VoicePlayerTest, WithTheWaitFeatureOneTextVoiceHoldsUpEveryOther) {
    TableWriter w(CTextTable::kTextRecordSize);
    w.AppendRecord(testsupport::tables::TextRecord(10, "First.", "first.wav", "", Delay(2.0f)));
    w.AppendRecord(testsupport::tables::TextRecord(11, "Second.", "second.wav", "", Delay(1.0f)));
    Texts(w);

    // With 106 on, the delay of the clip played last counts for the others: second.wav is refused
    // 1.0 s after first.wav, whose delay is 2 s, and plays at 2.1 s.
    SetFeatures({96, 106});
    EXPECT_GE(voices.PlayTextVoice(10), 0);
    Advance(1.0);
    EXPECT_EQ(voices.PlayTextVoice(11), -1) << "first.wav is within its delay";
    Advance(1.1);
    EXPECT_GE(voices.PlayTextVoice(11), 0);

    SetFeatures({96});
    Advance(5.0);
    EXPECT_GE(voices.PlayTextVoice(10), 0);
    EXPECT_GE(voices.PlayTextVoice(11), 0) << "without the feature only a clip's own delay counts";
    EXPECT_EQ(sound.sounds.size(), 4u);

    // Feature 106 alone does not bring text voices back: 96 is off here, and the 5 s advance rules
    // out a delay as the cause.
    SetFeatures({65, 106});
    Advance(5.0);
    EXPECT_EQ(voices.PlayTextVoice(10), -1) << "text voices off";
}

}  // namespace
