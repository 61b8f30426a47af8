/*
 * Checks CReservedDefTable in three steps: turning key names into ids, parsing the assignment text
 * of one key, and loading records from ReservedDef.bin. A record pairs a key name with a value
 * text, and ParseValues stores the assignments in such a text under the key's id. Values are read
 * back with type and size through FindReservedValue, as raw bytes through FindValue, or as numbers
 * through GetInt and GetFloat. The first complete value for a key and value id stays.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "core/ClientLog.h"
#include "fixtures/TableWriter.h"
#include "support/TempDir.h"
#include "tables/CReservedDefTable.h"

using testsupport::TableWriter;
using testsupport::TempDir;
namespace fx = testsupport::tables;

namespace {

// Copying the bytes avoids the aliasing trouble of a pointer cast. 1.5f gives 0x3FC00000, the
// integer GetInt has to return for that value.
int32_t FloatBits(float f) {
    int32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

constexpr int kEtc = KEY_ETC;
constexpr int kGeneralCost = SKEY_GENERAL_COST;
constexpr int kItemCost = SKEY_ITEM_COST;
constexpr int kPortalName = SKEY_PORTALNAME;
constexpr int kQuestId = SKEY_QUESTID;

}  // namespace

TEST(ReservedDefTable, Names) {
    EXPECT_EQ(CReservedDefTable::GetKeyId("KEY_LACON_DUN_5F"), KEY_LACON_DUN_5F);
    EXPECT_EQ(CReservedDefTable::GetKeyId("KEY_ETC"), 5);
    // Lower case finds the same id, so the lookup ignores case.
    EXPECT_EQ(CReservedDefTable::GetKeyId("key_composition_ancient_skillstone"),
              KEY_COMPOSITION_ANCIENT_SKILLSTONE);
    EXPECT_EQ(CReservedDefTable::GetKeyId("KEY_CREATE_GUILD"), KEY_CREATE_GUILD);
    // Unknown, empty and null names share the answer -1, which has to be tested before the result
    // is used as an id.
    EXPECT_EQ(CReservedDefTable::GetKeyId("KEY_NOPE"), -1);
    EXPECT_EQ(CReservedDefTable::GetKeyId(""), -1);
    EXPECT_EQ(CReservedDefTable::GetKeyId(nullptr), -1);
    EXPECT_EQ(CReservedDefTable::GetServerKeyId("skey_assassin_mode_cooltime"), 24);
    EXPECT_EQ(CReservedDefTable::GetServerKeyId("SKEY_GENERAL_COST"), 21);
    EXPECT_EQ(CReservedDefTable::GetServerKeyId("SKEY_BOOTY_COMMISSION_RATE_SERVER"),
              SKEY_BOOTY_COMMISSION_RATE_SERVER);
    EXPECT_EQ(CReservedDefTable::GetServerKeyId(nullptr), -1);
}

// Each text is parsed into a fresh table; the pairs that must be there afterwards are checked.
TEST(ReservedDefTable, Grammar) {
    // In the cases below, type 0 is an integer, 1 a float and 2 a text. The bits of a text are its
    // first four bytes in little-endian order: "PORT" is 50 4F 52 54 and so reads as 0x54524F50.
    struct Expect {
        int valueId;
        int type;
        int32_t bits;  // the first four bytes as an integer
    };
    // The result is the number of values stored, or -1 on an error. An error undoes nothing: in
    // "SKEY_GENERAL_COST = 2 3;" the 2 is stored although the 3 is refused. Assigning the same id
    // twice is an error as well and ends the parse, so an assignment after it is not reached. The
    // last semicolon may be left out.
    struct Case {
        const char* text;
        int result;
        std::vector<Expect> stored;
    } cases[] = {
        {"SKEY_ITEM_COST = 10; /* note */ SKEY_GENERAL_COST=20",
         2,
         {{kItemCost, 0, 10}, {kGeneralCost, 0, 20}}},
        {"SKEY_GENERAL_COST = 1.5;", 1, {{kGeneralCost, 1, FloatBits(1.5f)}}},
        {"SKEY_GENERAL_COST = -5;", 1, {{kGeneralCost, 0, -5}}},
        {"SKEY_PORTALNAME = PORTAL_GT_01;", 1, {{kPortalName, 2, 0x54524F50 /* "PORT" */}}},
        {"\tSKEY_QUESTID\r\n=\n7\n;\n", 1, {{kQuestId, 0, 7}}},
        {"SKEY_QUESTID/*a*/=/*b*/3/*c*/;", 1, {{kQuestId, 0, 3}}},
        {"", 0, {}},
        {"/* only a comment */", 0, {}},
        // Errors: what was complete before stays.
        {"SKEY_ITEM_COST = 1; SKEY_UNKNOWN = 2; SKEY_GENERAL_COST = 3;", -1, {{kItemCost, 0, 1}}},
        {"SKEY_ITEM_COST 5;", -1, {}},
        {"SKEY_ITEM_COST = 1; SKEY_GENERAL_COST = 2 3;", -1, {{kItemCost, 0, 1}, {kGeneralCost, 0, 2}}},
        {"SKEY_ITEM_COST = 1 /* open", -1, {{kItemCost, 0, 1}}},
        {"SKEY_ITEM_COST = 1 / 2;", -1, {{kItemCost, 0, 1}}},
        {"SKEY_ITEM_COST = - 1;", -1, {}},
        {"SKEY_ITEM_COST = 4 # x", -1, {{kItemCost, 0, 4}}},
        {"SKEY_ITEM_COST = = 4;", -1, {}},
        {"SKEY_ITEM_COST;", -1, {}},
        {"SKEY_ITEM_COST = ;", -1, {}},
        {"= 4;", -1, {}},
        {"SKEY_ITEM_COST = 1; SKEY_ITEM_COST = 2; SKEY_GENERAL_COST = 3;", -1, {{kItemCost, 0, 1}}},
        {"SKEY_ITEM_COST = 1 SKEY_GENERAL_COST = 2;", -1, {{kItemCost, 0, 1}}},
        // A letter after a number starts a word; at the semicolon the word is the value.
        {"SKEY_GENERAL_COST = 12abc;", 1, {{kGeneralCost, 2, 0x00636261 /* "abc" */}}},
        {"SKEY_QUESTID=5abc;SKEY_PORTALNAME=xyzw;",
         2,
         {{kQuestId, 2, 0x00636261}, {kPortalName, 2, 0x777A7978}}},
        {"SKEY_GENERAL_COST = 12abc3;", -1, {{kGeneralCost, 0, 12}}},
        {"SKEY_GENERAL_COST = abc12;", 1, {{kGeneralCost, 2, 0x31636261 /* "abc1" */}}},
        {"SKEY_ITEM_COST = \xB0\xA1;", -1, {}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // The directory is empty, so the table starts without values. A table shared between cases
        // would turn repeated ids into duplicate errors.
        CReservedDefTable t(dir.Path().c_str());
        EXPECT_EQ(t.ParseValues(c.text, kEtc), c.result) << c.text;
        size_t stored = 0;
        // Counting over ids 0 to 24 catches a value stored under an id the case doesn't list,
        // which the loop below would miss.
        for (int id = 0; id < 25; ++id) stored += t.FindValue(kEtc, id) != nullptr;
        EXPECT_EQ(stored, c.stored.size()) << c.text;
        for (const Expect& e : c.stored) {
            const ReservedValue* v = t.FindReservedValue(kEtc, e.valueId);
            ASSERT_NE(v, nullptr) << c.text;
            EXPECT_EQ(v->type, e.type) << c.text;
            // GetInt returns the first four bytes whatever the type, so float and text values can
            // be compared as integers too.
            EXPECT_EQ(t.GetInt(kEtc, e.valueId), e.bits) << c.text;
        }
    }
}

TEST(ReservedDefTable, TokenAndStringLimits) {
    TempDir dir;
    CReservedDefTable t(dir.Path().c_str());
    // The longest word accepted has 255 characters; its terminator brings the stored size to 256.
    // One character more is an error.
    const std::string word(255, 'w');
    EXPECT_EQ(t.ParseValues(("SKEY_PORTALNAME=" + word + ";").c_str(), kEtc), 1);
    const ReservedValue* v = t.FindReservedValue(kEtc, kPortalName);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->size, 256);
    EXPECT_STREQ(static_cast<const char*>(t.FindValue(kEtc, kPortalName)), word.c_str());

    const std::string tooLong(256, 'w');
    EXPECT_EQ(t.ParseValues(("SKEY_ITEM_COST=" + tooLong + ";").c_str(), kEtc), -1);
    // The length limit holds for digits too: 300 nines are refused, not clamped, and nothing is
    // stored.
    EXPECT_EQ(t.ParseValues(("SKEY_QUESTID=" + std::string(300, '9') + ";").c_str(), kEtc), -1);
    EXPECT_EQ(t.FindValue(kEtc, kQuestId), nullptr);
    EXPECT_EQ(t.ParseValues(nullptr, kEtc), -1);
}

TEST(ReservedDefTable, LoadsTheFile) {
    TempDir dir;
    // Keeps the log off stderr during the loads below. The checks before it is turned on again are
    // all EXPECT, which continue after a failure, so the restoring call is still reached.
    SetClientLogToStderr(false);
    TableWriter w(CReservedDefTable::kRecordSize);
    w.AppendRecord(fx::ReservedDefRecord("key_create_guild", "SKEY_GENERAL_COST = 100000;"));
    // The same key in upper case. Its first assignment is a duplicate, so parsing stops there and
    // the item cost behind it is lost.
    w.AppendRecord(fx::ReservedDefRecord("KEY_CREATE_GUILD", "SKEY_GENERAL_COST = 5; SKEY_ITEM_COST = 9;"));
    // An unknown key name costs only its own record; the ones after it still load.
    w.AppendRecord(fx::ReservedDefRecord("KEY_UNKNOWN", "SKEY_GENERAL_COST = 7;"));
    w.AppendRecord(fx::ReservedDefRecord("KEY_BATTLEMODE", "SKEY_BOOTY_COMMISSION_RATE = 0.25"));
    // A value text that fills its field without a zero.
    w.AppendRecord(fx::ReservedDefRecord("KEY_ETC", "SKEY_QUESTID=" + std::string(258 - 13, '1')));
    w.WriteTo(dir.Join("ReservedDef.bin"));

    CReservedDefTable t(dir.Path().c_str());
    const int guild = CReservedDefTable::GetKeyId("KEY_CREATE_GUILD");
    EXPECT_EQ(t.GetInt(guild, kGeneralCost), 100000) << "first value stays";
    EXPECT_EQ(t.GetInt(guild, kItemCost), -1) << "the rest of that record is ignored";
    EXPECT_FLOAT_EQ(t.GetFloat(KEY_BATTLEMODE, SKEY_BOOTY_COMMISSION_RATE), 0.25f);
    EXPECT_FLOAT_EQ(t.GetFloat(KEY_BATTLEMODE, SKEY_BOOTY_COMMISSION_RATE_SERVER), -1.0f);
    // The text is 13 characters of "SKEY_QUESTID=" plus 245 ones, exactly 258. That many digits
    // are within the token limit, so the number is parsed and then clamped.
    EXPECT_EQ(t.GetInt(kEtc, kQuestId), INT32_MAX) << "a value filling its field; too large numbers clamp";
    // A key id out of range gives -1 as well. A stored -1 would look the same, so use FindValue to
    // tell whether a value exists.
    EXPECT_EQ(t.GetInt(99, 0), -1);

    TableWriter cut(CReservedDefTable::kRecordSize);
    cut.AppendRecord(fx::ReservedDefRecord("KEY_ETC", "SKEY_QUESTID = 1;"));
    // One stray byte leaves a partial record at the end, and then the complete record before it
    // isn't used either.
    cut.Append("x");
    TempDir other;
    cut.WriteTo(other.Join("ReservedDef.bin"));
    CReservedDefTable empty(other.Path().c_str());
    EXPECT_TRUE(empty.Empty());
    EXPECT_EQ(empty.GetInt(kEtc, kQuestId), -1);
    SetClientLogToStderr(true);
}
