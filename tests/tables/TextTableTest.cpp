/*
 * Builds small Text.bin and UIText.bin files in a temporary folder, opens a CTextTable on that
 * folder and compares its answers with the records written. The files must be complete before the
 * table is constructed, and no state passes from one test to the next. Lookups by id, by text and
 * by game code all end at the same loaded entries, so the order of records in the file decides
 * which duplicate wins. GetText also has a side effect: it can store the id in m_LastVoiceTextId,
 * which the voice test resets between cases.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fixtures/TableWriter.h"
#include "support/TempDir.h"
#include "tables/CTextTable.h"

using testsupport::TableWriter;
using testsupport::TempDir;
namespace fx = testsupport::tables;

namespace {

// Keeps the order of the records, which the duplicate checks depend on. It writes no UIText.bin,
// so a test that needs interface texts adds that file itself.
void WriteTexts(const TempDir& dir, const std::vector<testsupport::TableRecordBuilder>& records) {
    TableWriter w(CTextTable::kTextRecordSize);
    for (const auto& r : records) w.AppendRecord(r);
    w.WriteTo(dir.Join("Text.bin"));
}

}  // namespace

TEST(TextTable, LoadsFirstOfDuplicatesAndUITexts) {
    TempDir dir;
    // The 256 characters of id 11 fill the text column to its last byte, so the string handed out
    // needs a terminator that the file does not hold.
    WriteTexts(dir, {fx::TextRecord(10, "first"), fx::TextRecord(11, std::string(256, 'x')),
                     fx::TextRecord(10, "second")});
    TableWriter ui(CTextTable::kUITextRecordSize);
    ui.AppendRecord(fx::UITextRecord(5, "OK"));
    ui.AppendRecord(fx::UITextRecord(5, "Cancel"));
    ui.WriteTo(dir.Join("UIText.bin"));

    CTextTable t(dir.Path().c_str());
    EXPECT_STREQ(t.GetText(10), "first");
    EXPECT_EQ(std::strlen(t.GetText(11)), 256u) << "a full column without its zero";
    EXPECT_STREQ(t.GetText(12), "");
    EXPECT_STREQ(t.GetText(-1), "");
    EXPECT_NE(t.GetText(12), nullptr);
    EXPECT_STREQ(t.GetUIText(5), "OK");
    EXPECT_STREQ(t.GetUIText(6), "");
    // Three records were written, but the second one with id 10 adds no entry, which leaves ids 10
    // and 11.
    EXPECT_EQ(t.TextCount(), 2u);
}

TEST(TextTable, FilesNotWholeLeaveTablesEmpty) {
    TempDir dir;
    TableWriter w(CTextTable::kTextRecordSize);
    w.AppendRecord(fx::TextRecord(1, "a"));
    // The file size is then no multiple of the record size. The whole file is refused, including
    // the intact record 1 before the stray byte.
    w.Append("z");  // one byte too long
    w.WriteTo(dir.Join("Text.bin"));
    TableWriter ui(CTextTable::kUITextRecordSize);
    ui.AppendRecord(fx::UITextRecord(1, "b"));
    ui.WriteTo(dir.Join("UIText.bin"));

    CTextTable t(dir.Path().c_str());
    EXPECT_EQ(t.TextCount(), 0u);
    EXPECT_STREQ(t.GetText(1), "");
    EXPECT_STREQ(t.GetUIText(1), "b") << "the other file still loads";
    char out[64];
    // Unlike GetText, which answers an unknown id with an empty string, FormatText returns null,
    // so a caller has to test its result.
    EXPECT_EQ(t.FormatText(1, out, sizeof out, "%d", 1), nullptr);

    CTextTable none((dir.Path() + "/missing").c_str());
    EXPECT_EQ(none.TextCount(), 0u);
    EXPECT_EQ(none.UITextCount(), 0u);
}

TEST(TextTable, LargeFileInDescendingOrder) {
    TempDir dir;
    std::vector<testsupport::TableRecordBuilder> records;
    // Descending ids make sure that lookups do not rely on a file sorted by id. Ids divisible by
    // three get a voice: 2997 has v2997, while 4 has none.
    for (int id = 2999; id >= 0; --id)
        records.push_back(
            fx::TextRecord(id, "text " + std::to_string(id), id % 3 == 0 ? "v" + std::to_string(id) : ""));
    // Id 6 is already in the list with "text 6" and "v6". This repeat brings another text and
    // another voice, so the checks below can tell which parts of it are used.
    records.push_back(fx::TextRecord(6, "dup", "dup.wav"));
    WriteTexts(dir, records);

    CTextTable t(dir.Path().c_str());
    EXPECT_EQ(t.TextCount(), 3000u);
    for (int id : {0, 1, 1500, 2999}) EXPECT_EQ(t.GetText(id), "text " + std::to_string(id));
    EXPECT_STREQ(t.GetText(6), "text 6") << "the first of a repeated id";
    EXPECT_EQ(t.GetVoiceFile(2997, 0), "v2997");
    EXPECT_EQ(t.GetVoiceFile(4, 0), "");
    EXPECT_EQ(t.GetVoiceFileByText("text 2997", 0), "v2997");
    EXPECT_EQ(t.GetVoiceFileByText("dup", 0), "v6") << "the repeat's text names the kept entry";
    EXPECT_EQ(t.GetVoiceFileByText("text 4", 0), "");
}

TEST(TextTable, VoiceRules) {
    TempDir dir;
    WriteTexts(dir, {
                        fx::TextRecord(1, "hello", "a.wav", "b.wav", 0x3F800000),
                        fx::TextRecord(2, "only a", "a2.wav"),
                        fx::TextRecord(3, "commented", "//a3.wav", "//b3.wav"),
                        fx::TextRecord(7000032, "last voiced", "x.wav"),
                        fx::TextRecord(7000033, "system", "y.wav"),
                        fx::TextRecord(4, "hello", "dup.wav"),
                        fx::TextRecord(2, "again", "other.wav"),
                    });
    CTextTable t(dir.Path().c_str());
    // The delay is stored as raw bits: 0x3F800000 is the IEEE single-precision pattern of 1.0.
    EXPECT_FLOAT_EQ(t.FindEntry(1)->RepeatDelay(), 1.0f);

    // Set 0 uses the first file name and set 1 the second; set 2 has no voice. Id 2 has a first
    // name alone, so set 1 leaves -1. Names starting with // count as absent, and 7000033 is not
    // recorded although it names y.wav.
    struct Case {
        int voiceSet;
        int32_t id;
        int32_t lastVoice;  // after GetText from -1
    } cases[] = {
        {0, 1, 1},        {1, 1, 1},    {2, 1, -1}, {0, 2, 2}, {1, 2, -1}, {0, 3, -1}, {0, 7000032, 7000032},
        {0, 7000033, -1}, {0, 999, -1},
    };
    for (const Case& c : cases) {
        t.m_VoiceSet = c.voiceSet;
        // GetText leaves the field untouched when there is no voice to record, so without this
        // reset a case would see the id of the case before it.
        t.m_LastVoiceTextId = -1;
        t.GetText(c.id);
        EXPECT_EQ(t.m_LastVoiceTextId, c.lastVoice) << "set " << c.voiceSet << " id " << c.id;
    }
    t.m_VoiceSet = 0;
    t.m_LastVoiceTextId = 2;
    EXPECT_STREQ(t.GetText(3), "commented");
    EXPECT_EQ(t.m_LastVoiceTextId, 2) << "an unvoiced text leaves the pending id alone";

    EXPECT_EQ(t.GetVoiceFile(1, 0), "a.wav");
    // The set comes from the argument here: m_VoiceSet is still 0, yet b.wav is returned.
    EXPECT_EQ(t.GetVoiceFile(1, 1), "b.wav");
    EXPECT_EQ(t.GetVoiceFile(1, 2), "");
    EXPECT_EQ(t.GetVoiceFile(3, 0), "");
    EXPECT_EQ(t.GetVoiceFile(7000033, 0), "");
    EXPECT_EQ(t.GetVoiceFile(-1, 0), "");
    EXPECT_EQ(t.GetVoiceFileByText("hello", 0), "a.wav") << "the first voiced entry owns the text";
    EXPECT_EQ(t.GetVoiceFileByText("system", 0), "y.wav") << "no 7,000,033 bound by text";
    EXPECT_EQ(t.GetVoiceFileByText("commented", 0), "");
    EXPECT_STREQ(t.GetText(2), "only a");
    // The second record with id 2 is dropped as an entry, but its text still leads to id 2, so the
    // answer is a2.wav and not other.wav.
    EXPECT_EQ(t.GetVoiceFileByText("again", 0), "a2.wav")
        << "a repeated id indexes its text, voiced as the first";
    EXPECT_EQ(t.GetVoiceFileByText("nothing", 0), "");
}

TEST(TextTable, FormatText) {
    TempDir dir;
    WriteTexts(dir, {
                        fx::TextRecord(1, "{0} has {1} gold"),
                        fx::TextRecord(2, "{a} { {9 {12} x{0} {0"),
                        fx::TextRecord(3, "{0}{1}{2}{3}{4}{5}{6}{7}{8}{9}"),
                        fx::TextRecord(4, "[{0}][{1}]"),
                        fx::TextRecord(5, "{7}"),
                    });
    CTextTable t(dir.Path().c_str());
    char out[128];

    // The arguments are first printed with the format, giving "Mina,5". That string is split at
    // its commas, and token 0 replaces {0}, token 1 replaces {1}.
    EXPECT_STREQ(t.FormatText(1, out, sizeof out, "%s,%d", "Mina", 5), "Mina has 5 gold");
    // The printed string is ",5". The empty part before the comma takes no number, so "5" becomes
    // token 0 and {1} finds no token and stays as written.
    EXPECT_STREQ(t.FormatText(1, out, sizeof out, "%s,%d", "", 5), "5 has {1} gold") << "empty tokens vanish";
    EXPECT_STREQ(t.FormatText(2, out, sizeof out, "%d", 1), "{a} { {9 {12} x1 {0");
    EXPECT_STREQ(
        t.FormatText(3, out, sizeof out, "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", 0, 1, 2, 3, 4, 5, 6, 7, 8, 9),
        "0123456789");
    // Ten tokens are the limit, matching {0} to {9}. An eleventh makes the call fail and leaves
    // the output buffer as an empty string.
    EXPECT_EQ(t.FormatText(3, out, sizeof out, "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", 0, 1, 2, 3, 4, 5, 6, 7, 8,
                           9, 10),
              nullptr);
    EXPECT_STREQ(out, "");
    EXPECT_STREQ(t.FormatText(4, out, sizeof out, "%d, %d", 1, 2), "[1][ 2]") << "tokens keep their spaces";
    EXPECT_STREQ(t.FormatText(4, out, sizeof out, "%s", "{1}"), "[{1}][{1}]") << "no second expansion";
    EXPECT_STREQ(t.FormatText(5, out, sizeof out, "%d", 1), "{7}");
    EXPECT_EQ(t.FormatText(1, out, sizeof out, "%s", ""), nullptr) << "empty arguments";
    EXPECT_EQ(t.FormatText(99, out, sizeof out, "%d", 1), nullptr) << "unknown text";
    EXPECT_EQ(t.FormatText(1, nullptr, 10, "%d", 1), nullptr);

    char small[8];
    // The fill has no zero byte, so the terminator must come from FormatText: seven characters of
    // "Mina has 5 gold" and the zero take up all eight bytes.
    std::memset(small, '#', sizeof small);
    EXPECT_STREQ(t.FormatText(1, small, sizeof small, "%s,%d", "Mina", 5), "Mina ha") << "cut to the buffer";

    // The same 300 characters serve as an argument and then as the format. The limit of 255
    // applies to the format string and not to what it expands to.
    const std::string longFormat(300, 'x');
    EXPECT_EQ(t.FormatText(1, out, sizeof out, "%s", longFormat.c_str()), out) << "long arguments are fine";
    EXPECT_EQ(t.FormatText(1, out, sizeof out, longFormat.c_str(), 1), nullptr)
        << "a format beyond 255 is refused";
}

TEST(TextTable, CodeToTextTables) {
    TempDir dir;
    std::vector<testsupport::TableRecordBuilder> records;
    for (int id :
         {6001, 6005, 6007, 6102, 6104, 6127, 6129, 1903010, 6405, 6408, 6558, 6439, 6444, 70428, 70432})
        records.push_back(fx::TextRecord(id, std::to_string(id)));
    WriteTexts(dir, records);
    CTextTable t(dir.Path().c_str());

    struct Case {
        const char* what;
        // These pointers are collected from all calls before the first comparison, so a returned
        // text must stay valid while further lookups are made.
        const char* got;
        const char* want;
    } cases[] = {
        {"race 0x100", t.GetRaceText(0x30104), "6001"},
        {"race 0x1000", t.GetRaceText(0x31024), "6007"},
        {"race 0x8000", t.GetRaceText(0x3803C), "6005"},
        {"race 0x4000", t.GetRaceText(0x34000), ""},
        {"race none", t.GetRaceText(0x30004), ""},
        {"class 0x30104", t.GetClassText(0x30104), "6102"},
        {"class 0x30181", t.GetClassText(0x30181), "6102"},
        {"class 0x30183", t.GetClassText(0x30183), "6104"},
        {"class 0x30108", t.GetClassText(0x30108), ""},
        {"class 0x3803C", t.GetClassText(0x3803C), "6127"},
        {"class 0x380BB", t.GetClassText(0x380BB), "6129"},
        {"class other kind", t.GetClassText(0x40104), ""},
        {"craft 1", t.GetCraftTypeText(1), "6405"},
        {"craft 4", t.GetCraftTypeText(4), "1903010"},
        {"craft 5", t.GetCraftTypeText(5), "6408"},
        {"craft 10", t.GetCraftTypeText(10), "6558"},
        {"craft 11", t.GetCraftTypeText(11), "1903010"},
        {"grade 1", t.GetCraftGradeText(1), "6439"},
        {"grade 6", t.GetCraftGradeText(6), "6444"},
        {"grade 0", t.GetCraftGradeText(0), "1903010"},
        {"step 1", t.GetItemStepText(1), "70428"},
        {"step 5", t.GetItemStepText(5), "70432"},
    };
    for (const Case& c : cases) EXPECT_STREQ(c.got, c.want) << c.what;
}
