/*
 * Feeds hand-built message bodies to the Gate readers and compares the bytes of the Gate writers
 * with expected ones. Readers put their results in the shared character slots and login state, and
 * tell the select sheet through its link; a recording sheet and recording screens catch those
 * calls. A reader's return value of 0 means the message was taken and 1 that it was refused or
 * reported a failure. The last tests cover the registration of the functions, the keying of the
 * message cipher and the list of first requests. Since most of this state is global, each test
 * starts from cleared slots and restores the login state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/CFeatureSwitch.h"
#include "core/InitialRequestChain.h"
#include "core/LoginState.h"
#include "fixtures/GateMessageBuilders.h"
#include "frontend/GateMessages.h"
#include "frontend/SheetClass.h"
#include "net/CServerPacketManager.h"
#include "net/LoginValues.h"
#include "net/NetMessageBoxes.h"
#include "net/messages/ProtocolCatalogue.h"
#include "platform/crypto/LibCrypto.h"
#include "support/BugReportScope.h"
#include "support/RecordingServices.h"

namespace {

using fixtures::CharacterEntryFields;

// The select sheet, the one neighbour these readers act on.
class RecordingSelectSheet : public SheetClass, public GateSelectSheetLink {
public:
    RecordingSelectSheet() : SheetClass(kSelectSheetId, nullptr) {}
    void SetListFlag(bool set) override { listFlag = set; }
    void UpdateCharacterSlots() override { ++slotUpdates; }
    void SetSelectionStage(int32_t stage) override { this->stage = stage; }
    void StoreLoginValue(uint32_t value) override { loginValue = value; }
    void ClearRequestFlag() override { ++requestClears; }
    int32_t GetPendingNameSlot() const override { return pendingSlot; }
    std::string GetPendingName() const override { return pendingName; }
    void CloseNameChangeDialog() override { ++dialogCloses; }
    void ShowNotice(int32_t textId) override { notices.push_back(textId); }
    void RemoveSelectedCharacter() override { ++removals; }
    void OnCharacterResult(int32_t result, uint32_t id) override { results.push_back({result, id}); }
    // Keeps the result and drops the three values that come with it.
    void OnCharacterCheck(int32_t result, uint32_t, uint32_t, uint32_t) override { checks.push_back(result); }
    void RememberNewCharacter(uint32_t id) override { remembered = id; }

    // Starts as true because reading a list has to clear it; a start value of false would hide a
    // reader that does nothing. The stage starts at -1 for the same reason, as a list sets it to
    // 0.
    bool listFlag = true;
    int slotUpdates = 0;
    int32_t stage = -1;
    uint32_t loginValue = 0;
    int requestClears = 0;
    int32_t pendingSlot = 0;
    std::string pendingName;
    int dialogCloses = 0;
    std::vector<int32_t> notices;
    int removals = 0;
    std::vector<std::pair<int32_t, uint32_t>> results;
    std::vector<int32_t> checks;
    uint32_t remembered = 0;
};

class GateMessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The login state is saved whole because the tests overwrite account, server and ticket
        // fields in it. The slots and the recorded boxes are global as well, but clearing them at
        // the start is enough.
        savedLogin = g_LoginState;
        ClearGateCharacterSlots();
        NetMessageBoxes::Recorder().Reset();
        // The frame manager stands in: the gate frame is current and holds the select sheet.
        screens.frameId = kGateFrameId;
        screens.sheets[kSelectSheetId] = &sheet;
    }
    void TearDown() override { g_LoginState = savedLogin; }

    // Runs one reader over exactly the bytes of the body, so the tests can pass short, long or
    // empty messages. The result is the reader's own.
    static int Read(int (*fn)(CPacketReader*), const std::string& body) {
        CPacketReader reader(static_cast<int>(body.size()), body.data());
        return fn(&reader);
    }

    RecordingSelectSheet sheet;
    testsupport::RecordingScreens screens;
    LoginState savedLogin;
};

TEST_F(GateMessagesTest, GateLoginBodyIsTheSeventyOneBytesOfTheLayout) {
    struct Case {
        const char* what;
        std::string ticket, account, nation;
    };
    const Case cases[] = {
        {"ordinary", "0123456789abcdef0123456789abcdef", "tester", "KR"},
        {"ticket cut to 36 and terminated", std::string(50, 'T'), "tester", "KR"},
        {"account filling its field is not terminated", "ticket-ticket-ticket-ticket-ticket",
         std::string(21, 'a'), "KR"},
        {"account and nation cut to their fields", "t", std::string(30, 'b'), "KRX-LONG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_LoginState.accountNumber = 0x12345678;
        g_LoginState.sessionKey = c.ticket;
        g_LoginState.groupNumber = 3;
        // 0x107 is 263, which does not fit in a byte; the low eight bits, 7, are what the expected
        // body holds.
        g_LoginState.serverNumber = 0x107;  // a byte on the wire
        g_LoginState.accountId = c.account;
        g_LoginState.nationCode = c.nation;
        CPacketWriter writer(CPacketWriter::kPoolCapacity);
        ASSERT_EQ(Flat_E001(&writer, nullptr), 0);
        fixtures::GateLoginFields f{0x12345678, c.ticket, 3, 7, c.account, c.nation};
        EXPECT_EQ(
            std::string(reinterpret_cast<const char*>(writer.Buffer()), static_cast<size_t>(writer.Length())),
            fixtures::GateLoginBody(f));
    }
    // One byte less than the message needs. The writer function fails and leaves the length at 0,
    // so no half-written message can be sent.
    CPacketWriter tight(70);
    EXPECT_EQ(Flat_E001(&tight, nullptr), 1);
    EXPECT_EQ(tight.Length(), 0);
}

TEST_F(GateMessagesTest, CharacterListFillsTheSlotsFromTheirRecords) {
    CharacterEntryFields a;
    a.id = 501;
    a.name = "Alpha";
    a.typeWord = 0x30203;
    a.appearance1 = 4;
    a.appearance2 = 9;
    a.furtherNumber2 = 17;
    a.state = 101;
    a.thirdPart = 2;
    a.thirdVariant = 5;
    a.level = 312;
    a.values[0] = 11;
    a.values[1] = 22;
    a.values[2] = 33;
    a.furtherNumber1 = 0xABCDEF01;
    // The third number is the slot, and it decides where a record goes: the second record lands in
    // equipment[28], not in equipment[1].
    a.equipment = {{0x10001, 77, 0}, {0x20002, 78, 28}};
    CharacterEntryFields b;
    b.id = 502;
    b.name = std::string(21, 'N');  // fills its field: no terminator on the wire
    // A part of 0 means there is none. The reader then stores 255 for both part and variant, so
    // the 9 below is dropped.
    b.thirdPart = 0;
    b.thirdVariant = 9;
    // Must be gone after the read although the new list has just two entries: the reader clears
    // the slots it does not fill.
    GetGateCharacterSlots()[3].present = 1;  // a stale slot from an earlier list
    GetGateCharacterSlots()[3].id = 9;

    g_LoginState.accountNumber = 42;
    ASSERT_EQ(Read(Unflat_E002, fixtures::CharacterListBody(0, 2, {a, b})), 0);
    const GateCharacterSlot* s = GetGateCharacterSlots();
    EXPECT_EQ(s[0].present, 1);
    EXPECT_EQ(s[0].id, 501u);
    EXPECT_STREQ(s[0].name, "Alpha");
    EXPECT_EQ(s[0].typeWord, 0x30203u);
    EXPECT_EQ(s[0].appearance1, 4);
    EXPECT_EQ(s[0].appearance2, 9);
    EXPECT_EQ(s[0].furtherNumber2, 17u);
    EXPECT_EQ(s[0].state, 101u);
    EXPECT_EQ(s[0].thirdPart, 2);
    EXPECT_EQ(s[0].thirdVariant, 5);
    EXPECT_EQ(s[0].level, 312);
    EXPECT_EQ(s[0].values[2], 33u);
    EXPECT_EQ(s[0].furtherNumber1, 0xABCDEF01u);
    EXPECT_EQ(s[0].equipment[0].type, 0x10001u);
    EXPECT_EQ(s[0].equipment[28].type, 0x20002u);
    EXPECT_EQ(s[0].equipment[28].id, 78u);
    // The field on the wire holds 21 letters with no end mark. The slot keeps 20 and uses the last
    // place for the terminator.
    EXPECT_EQ(std::string(s[1].name), std::string(20, 'N'));  // terminated inside the slot
    EXPECT_EQ(s[1].thirdPart, 255);
    EXPECT_EQ(s[1].thirdVariant, 255);
    EXPECT_EQ(s[2].present, 0);
    EXPECT_EQ(s[3].present, 0);
    EXPECT_EQ(s[3].id, 0u);
    EXPECT_FALSE(sheet.listFlag);
    EXPECT_EQ(sheet.slotUpdates, 1);
    EXPECT_EQ(sheet.stage, 0);
}

TEST_F(GateMessagesTest, CharacterListCountsFromTheServerAreBounded) {
    CharacterEntryFields full;
    full.id = 1;
    full.name = "Full";
    // Fills slots 0 to 25 with types 0x100 to 0x119, so the last record read can be told from the
    // empty slot after it.
    for (int i = 0; i < 26; ++i)
        full.equipment.push_back({static_cast<uint32_t>(0x100 + i), 1, static_cast<uint8_t>(i)});
    // Makes the body carry the count set by hand instead of the real number of records.
    full.overrideCount = true;
    full.equipmentCount = 900;  // more than the entry holds: only its 26 records are read
    std::vector<CharacterEntryFields> four(4, full);
    for (int i = 0; i < 4; ++i) four[static_cast<size_t>(i)].id = static_cast<uint32_t>(10 + i);

    // The list claims seven characters, but a message has room for four, so four slots are filled.
    ASSERT_EQ(Read(Unflat_E002, fixtures::CharacterListBody(0, 7, four)), 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(GetGateCharacterSlots()[i].id, static_cast<uint32_t>(10 + i));
    EXPECT_EQ(GetGateCharacterSlots()[0].equipment[25].type, 0x100u + 25);
    EXPECT_EQ(GetGateCharacterSlots()[0].equipment[26].type, 0u);

    // A negative count is taken as an empty list and still clears the four slots filled above.
    ASSERT_EQ(Read(Unflat_E002, fixtures::CharacterListBody(0, -3, four)), 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(GetGateCharacterSlots()[i].present, 0);

    // The entries copied the hand-set count from the first one, so -5 goes out as it is and no
    // equipment is read.
    four[0].equipmentCount = -5;
    ASSERT_EQ(Read(Unflat_E002, fixtures::CharacterListBody(0, 1, four)), 0);
    EXPECT_EQ(GetGateCharacterSlots()[0].equipment[0].type, 0u);
}

TEST_F(GateMessagesTest, CharacterListEquipmentFaultsAreReported) {
    testsupport::BugReportScope reports;
    CharacterEntryFields c;
    c.id = 7;
    c.name = "Gear";
    // Slots run from 0 to 28. The record for slot 29 is skipped with a report; the one with type 0
    // is reported too, but its id is still stored in slot 4. The good record comes last to show
    // that reading goes on after a fault.
    c.equipment = {{0x500, 1, 29}, {0, 2, 4}, {0x600, 3, 28}};
    ASSERT_EQ(Read(Unflat_E002, fixtures::CharacterListBody(0, 1, {c})), 0);
    EXPECT_EQ(reports.reporter.GetReportCount(), 2);  // slot 29 skipped, type 0
    const GateCharacterSlot& s = GetGateCharacterSlots()[0];
    EXPECT_EQ(s.equipment[4].type, 0u);
    EXPECT_EQ(s.equipment[4].id, 2u);
    EXPECT_EQ(s.equipment[28].type, 0x600u);
}

TEST_F(GateMessagesTest, ShortOrLongCharacterListsAndRefusals) {
    CharacterEntryFields c;
    c.id = 44;
    c.name = "Short";
    std::string body = fixtures::CharacterListBody(0, 1, {c});
    // Short: the entry's tail reads as zero. Long: nothing past the 1352 bytes is read.
    ASSERT_EQ(Read(Unflat_E002, body.substr(0, 12 + 20)), 0);
    EXPECT_EQ(GetGateCharacterSlots()[0].id, 44u);
    EXPECT_EQ(GetGateCharacterSlots()[0].typeWord, 0u);
    ASSERT_EQ(Read(Unflat_E002, body + std::string(100, '\xFF')), 0);
    EXPECT_EQ(GetGateCharacterSlots()[0].typeWord, 0x30000u);
    // A message of no bytes at all is accepted and counts as an empty list.
    ASSERT_EQ(Read(Unflat_E002, std::string()), 0);
    EXPECT_EQ(GetGateCharacterSlots()[0].present, 0);

    // Opened only now, so that it counts the two refusals below: a negative result, and a list
    // that arrives outside the Gate frame.
    testsupport::BugReportScope reports;
    EXPECT_EQ(Read(Unflat_E002, fixtures::CharacterListBody(-2, 1, {c})), 1);
    screens.frameId = kGameFrameId;
    EXPECT_EQ(Read(Unflat_E002, body), 1);
    EXPECT_EQ(reports.reporter.GetReportCount(), 2);
}

TEST_F(GateMessagesTest, GateLoginFailureShowsTheNetworkErrorBoxUnlessSilenced) {
    EXPECT_EQ(Read(Unflat_E001, fixtures::GateLoginAnswerBody(1, 0)), 1);
    ASSERT_EQ(NetMessageBoxes::Recorder().Boxes().size(), 1u);
    EXPECT_EQ(NetMessageBoxes::Recorder().Boxes()[0].key, HalixID2(0x10000, 3001));

    NetMessageBoxes::Recorder().Reset();
    CFeatureSwitch& features = CFeatureSwitch::Instance();
    // Kept because the version key belongs to a singleton. The flag is cleared while version 0 is
    // still selected, and then the old key goes back.
    std::string oldKey = features.GetVersionKey();
    features.SetFeatureForVersions(157, 1, {0});
    features.SetVersionKey(CFeatureSwitch::kVersionKeys[0]);
    // The feature silences the box but not the failure: the reader still returns 1.
    EXPECT_EQ(Read(Unflat_E001, fixtures::GateLoginAnswerBody(1, 0)), 1);
    EXPECT_TRUE(NetMessageBoxes::Recorder().Boxes().empty());
    features.SetFeatureForVersions(157, 0, {0});
    features.SetVersionKey(oldKey);

    // Outside the Gate frame the answer is ignored.
    screens.frameId = kGameFrameId;
    EXPECT_EQ(Read(Unflat_E001, fixtures::GateLoginAnswerBody(5, 0)), 0);
    EXPECT_TRUE(NetMessageBoxes::Recorder().Boxes().empty());
}

TEST_F(GateMessagesTest, NameChangeAnswers) {
    GetGateCharacterSlots()[2].present = 1;
    std::strcpy(GetGateCharacterSlots()[2].name, "Old");
    sheet.pendingSlot = 2;
    sheet.pendingName = std::string(40, 'Z');
    // A refusal passes its code on to the login error display and leaves the name in the slot
    // alone.
    EXPECT_EQ(Read(Unflat_E007, fixtures::ResultBody(26)), 0);
    EXPECT_EQ(screens.loginErrors, std::vector<int32_t>{26});
    EXPECT_STREQ(GetGateCharacterSlots()[2].name, "Old");
    EXPECT_EQ(Read(Unflat_E007, fixtures::ResultBody(0)), 0);
    // The pending name has 40 letters and is cut to the 20 that fit in the slot in front of the
    // terminator.
    EXPECT_EQ(std::string(GetGateCharacterSlots()[2].name), std::string(20, 'Z'));
    EXPECT_EQ(sheet.dialogCloses, 1);
    sheet.pendingSlot = 9;  // a slot the list does not have
    EXPECT_EQ(Read(Unflat_E007, fixtures::ResultBody(0)), 0);
    // All three answers clear the request flag: the refusal, the success and the one for a slot
    // out of range. Otherwise the sheet would go on waiting for an answer it has already had.
    EXPECT_EQ(sheet.requestClears, 3);
}

TEST_F(GateMessagesTest, SelectSheetAnswers) {
    EXPECT_EQ(Read(Unflat_A002, fixtures::ResultBody(-3)), 0);
    EXPECT_EQ(Read(Unflat_A002, fixtures::ResultBody(-1113)), 0);
    EXPECT_EQ(Read(Unflat_A002, fixtures::ResultBody(7)), 0);
    // Two failure codes have a notice of their own, and the 7 gets the general one, 2029. A result
    // of 0 shows no notice and removes the selected character.
    EXPECT_EQ(sheet.notices, (std::vector<int32_t>{2027, 2028, 2029}));
    EXPECT_EQ(Read(Unflat_A002, fixtures::ResultBody(0)), 0);
    EXPECT_EQ(sheet.removals, 1);
    EXPECT_EQ(Read(Unflat_A003, fixtures::ResultValueBody(0, 501)), 0);
    EXPECT_EQ(sheet.results.back(), (std::pair<int32_t, uint32_t>{0, 501}));
    EXPECT_EQ(Read(Unflat_E004, fixtures::ResultValueBody(0, 0x55)), 0);
    EXPECT_EQ(sheet.loginValue, 0x55u);
    // 0xE005: a failed answer keeps the server the list pre-selects, a zero result forgets it.
    g_LoginState.lastServerNumber = 5;
    EXPECT_EQ(Read(Unflat_E005, fixtures::ResultValueBody(3, 0)), 0);
    EXPECT_EQ(g_LoginState.lastServerNumber, 5);
    EXPECT_EQ(Read(Unflat_E005, fixtures::ResultValueBody(0, 0)), 0);
    EXPECT_EQ(g_LoginState.lastServerNumber, 0);
    sheet.listFlag = false;
    // This message has no body; its arrival is the signal that sets the list flag.
    EXPECT_EQ(Read(Unflat_E006, ""), 0);
    EXPECT_TRUE(sheet.listFlag);
    // With no select sheet there is nobody to tell, so the reader returns 1.
    screens.sheets.erase(kSelectSheetId);
    EXPECT_EQ(Read(Unflat_A003, fixtures::ResultValueBody(0, 1)), 1);
}

TEST_F(GateMessagesTest, LoginStepWriterTellsOnlyTheLoadingSheet) {
    screens.sheetId = kSelectSheetId;
    CPacketWriter writer(CPacketWriter::kPoolCapacity);
    EXPECT_EQ(Flat_D110(&writer, nullptr), 0);
    screens.sheetId = kLoadingSheetId;
    EXPECT_EQ(Flat_D110(&writer, nullptr), 0);
    EXPECT_EQ(writer.Length(), 0);
    // One entry after two calls: the first, made on the select sheet, reports no step. Neither
    // call writes a byte, so this writer is run for its side effect.
    EXPECT_EQ(screens.steps, std::vector<int32_t>{kMapLoginStep});
}

// The family takes over its placeholders in the catalogue under the catalogue's own names.
TEST_F(GateMessagesTest, RegistrationPutsEveryGateFunctionIntoTheCatalogue) {
    const std::vector<uint16_t> gateIds = {0x2001, 0xE001, 0xE002, 0xE003, 0xE004, 0xE005, 0xE006,
                                           0xE007, 0xA001, 0xA002, 0xA003, 0xA004, 0xD110};
    // Walks the ids in the order given above and not in the catalogue's, so the results can be
    // compared with lists directly.
    const auto onPlaceholder = [&] {
        std::vector<uint16_t> left;
        const std::vector<uint16_t> ids = PlaceholderCatalogueIds();
        for (uint16_t id : gateIds)
            if (std::find(ids.begin(), ids.end(), id) != ids.end()) left.push_back(id);
        return left;
    };
    // The catalogue is shared by the process, and another test may already have registered
    // functions in it.
    ResetMessageFunctions();
    EXPECT_EQ(onPlaceholder(), gateIds);
    // The count covers all thirteen ids, including 0xD110, for which just the writer is set here.
    EXPECT_EQ(RegisterGateMessages(), static_cast<int>(gateIds.size()));
    // 0xD110's reader is the shell's map login, so the id stays listed until the shell registers it.
    EXPECT_EQ(onPlaceholder(), std::vector<uint16_t>{0xD110});
    for (const ProtocolCatalogueEntry& e : ProtocolCatalogue()) {
        if (e.id == 0xE002) {
            EXPECT_EQ(e.read, &Unflat_E002);
        }
        if (e.id == 0xD110) {
            EXPECT_EQ(e.write, &Flat_D110);
        }
    }
}

// The keystream after the key message equals one keyed with the MD5 of the text up to its first NUL.
TEST_F(GateMessagesTest, KeyMessageKeysTheCipherWithTheDigestOfItsText) {
    if (!crypto::Available()) GTEST_SKIP() << "libcrypto.so.3 is not available";
    // The length is given because the NUL in the middle would otherwise end the string. The key of
    // the first case is "abc"; the others have no NUL, so find gives npos and substr takes the
    // whole text.
    const std::string cases[] = {std::string("abc\0junk after the end", 23), std::string(172, 'x'), ""};
    for (const std::string& text : cases) {
        // RC4 moves on with every byte it handles, so each case needs a cipher that starts from
        // the beginning.
        CServerPacketManager::ResetMessageCipher();
        ASSERT_EQ(Read(Unflat_2001, fixtures::KeyExchangeBody(text)), 0);
        const std::string key = text.substr(0, text.find('\0'));
        uint8_t digest[16];
        ASSERT_TRUE(crypto::Md5(key.data(), key.size(), digest));
        crypto::Rc4 expected;
        expected.SetKey(digest, sizeof(digest));
        // Applying the cipher to zero bytes leaves the bare keystream, so comparing the two
        // buffers compares the keys behind them.
        uint8_t a[32] = {}, b[32] = {};
        CServerPacketManager::MessageCipher().Apply(a, a, sizeof(a));
        expected.Apply(b, b, sizeof(b));
        EXPECT_EQ(std::memcmp(a, b, sizeof(a)), 0) << key.size();
    }
    // The cipher is shared, so the last key is not left behind for other tests.
    CServerPacketManager::ResetMessageCipher();
}

TEST_F(GateMessagesTest, KeyMessageBuildsTheRequestChainOnce) {
    ResetInitialRequestStep();
    ASSERT_EQ(Read(Unflat_2001, fixtures::KeyExchangeBody("k")), 0);
    // A second key message must not append the requests again: the count stays at 18 and does not
    // become 36.
    ASSERT_EQ(Read(Unflat_2001, fixtures::KeyExchangeBody("k")), 0);
    EXPECT_EQ(GetInitialRequestCount(), 18);
    EXPECT_EQ(GetInitialRequestId(0), 0xD101u);
    EXPECT_EQ(GetInitialRequestId(17), 0xD10Eu);
    // Valid positions are 0 to 17; one past the end gives 0 and not an id.
    EXPECT_EQ(GetInitialRequestId(18), 0u);
}

}  // namespace
