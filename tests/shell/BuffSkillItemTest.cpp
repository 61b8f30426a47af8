// Buff skill items through the client's own item wiring: the use request 0x1438 goes out only while every
// skill of the item may be cast, its clock runs from the server's answer, and a request that was not sent
// leaves nothing pending.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/PerformanceTime.h"
#include "entity/CPlayer.h"
#include "fixtures/ItemTableWriter.h"
#include "fixtures/SkillTableWriter.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemSlotHooks.h"
#include "item/ItemTestKit.h"
#include "item/ItemTextsKit.h"
#include "item/ItemUseLinks.h"
#include "item/SkillTables.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/CompositionRoot.h"
#include "support/FakeItemDisposer.h"
#include "support/ManualClock.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "support/TempDir.h"
#include "tables/CItemScript.h"
#include "world/SceneGraphClass.h"

namespace {

using testsupport::FakeItemDisposer;

// The upper 16 bits of a type give the class named beside it: 0x480001 >> 16 is 0x48, which is 72,
// and 0x3D0001 >> 16 is 61.
constexpr uint32_t kScroll = 0x480001;  // class 72
constexpr uint32_t kPartyScroll = 0x480002;
constexpr uint32_t kEmptyScroll = 0x480003;
constexpr uint32_t kRebirthCount = 0x3000B0;  // kind 176
constexpr uint32_t kHorse = 0x3D0001;         // class 61: a vehicle
constexpr uint16_t kHaste = 40990;            // a buff skill of 30 s cool-down
constexpr uint16_t kPartyBuff = 40996;        // needs a party

// Opens the inherited identity and state to the tests. ForceState writes the state field directly,
// so a test can put the player into a state without going through whatever leads there in play.
class LocalPlayer : public CPlayer {
public:
    explicit LocalPlayer(const HalixID2& key) { m_ID = key; }
    void ForceState(uint32_t state) { m_CurState = StateID(state); }
};

// Builds the little-endian bytes of a message field, lowest byte first: Le(40990, 2) gives 0x1E,
// 0xA0, because 40990 is 0xA01E. The count must not pass 4, as a 32-bit value cannot be shifted by
// 32 or more.
std::string Le(uint32_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
    return out;
}

class BuffSkillItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPerformanceTime();
        GetPerformanceTime();
        using namespace testsupport::skills;
        SkillLevelFields cool;
        // Milliseconds: both skills get a cool-down of 30 s, which the clock steps of the first
        // test are measured against.
        cool.coolDown = 30000;
        std::vector<testsupport::TableRecordBuilder> skills, levels;
        for (uint16_t id : {kHaste, kPartyBuff}) {
            SkillFields f;
            f.id = id;
            skills.push_back(SkillRecord(f));
            levels.push_back(SkillLevelRecord(id, cool));
        }
        ASSERT_TRUE(LoadSkillTables(
            testsupport::items::WriteRecords(dir.Path(), "skill.bin", kSkillRecordSize, skills).c_str(),
            testsupport::items::WriteRecords(dir.Path(), "skilllevel.bin", kSkillLevelRecordSize, levels)
                .c_str()));
        // The skill sits in the first of the four places here and in the second for the party
        // scroll, so the party test also proves that a leading 0 does not end the check of the
        // item's skills.
        Scroll(kScroll, {kHaste, 0, 0, 0});
        Scroll(kPartyScroll, {0, kPartyBuff, 0, 0});
        Scroll(kEmptyScroll, {0, 0, 0, 0});
        kit.AddScript(kRebirthCount, 176, {{59, 2}}, "rebirth count");
        kit.AddScript(kHorse, 0, {}, "horse");

        SceneGraphClass::SetInstance(&graph);
        graph.AddEntity(&player);
        graph.SetLocalPlayerKey(player.GetID());
        InstallItemWiring();
        InstallMessageReaders();
        slots.Reset(nullptr);
        HalixItemSlotManager::SetLocal(&slots);
    }
    // The graph, the player and the slots are fields of the fixture and die after this method, so
    // the global pointers to them are cleared here. The links and hooks go back to their defaults
    // to keep this test's wiring out of the next one.
    void TearDown() override {
        HalixItemSlotManager::SetLocal(nullptr);
        graph.RemoveEntity(&player);
        SceneGraphClass::SetInstance(nullptr);
        ResetMessageFunctions();
        GetItemUseLinks() = ItemUseLinks{};
        GetItemSlotHooks() = ItemSlotHooks{};
        LoadSkillTables(nullptr, nullptr);
        ResetPerformanceTime();
    }
    void Scroll(uint32_t type, std::array<uint16_t, 4> skills) {
        auto& script = kit.AddScript<CBuffScrollItemScript>(type, 0, {}, "scroll");
        script.m_BuffAttrs = skills;
        script.m_BuffLinked = {1, 1, 1, 1};
    }
    // Expected body of a use request, 16 bytes: item type (4), item id (4), bag and slot (1 each),
    // skill (2) and four zero bytes. The skill therefore starts at offset 10.
    std::string Request(const HalixItem& item, uint16_t skill) const {
        return Le(item.GetID().m_Type, 4) + Le(item.GetID().m_ID, 4) +
               std::string{static_cast<char>(item.GetInven()), static_cast<char>(item.GetSlot())} +
               Le(skill, 2) + Le(0, 4);
    }
    // Swapping empties the server's list, so a call returns just what was sent since the one
    // before, and an empty result means that nothing went out in between.
    std::vector<FakeItemDisposer::Sent> TakeSent() {
        std::vector<FakeItemDisposer::Sent> out;
        out.swap(server.sent);
        return out;
    }

    testsupport::TempDir dir;
    testsupport::ManualClock clock;
    testsupport::ScopedFeatures features{{105, 1}, {198, 1}};
    itemtest::ItemTestKit kit;
    // These texts come out as "T" and their number, which is how the tests recognise a refusal in
    // the chat.
    itemtest::ScopedTexts texts{{1027, 1902014, 1400019, 105, 1400002}};
    testsupport::RecordingChat chat;
    SceneGraphClass graph{nullptr, nullptr,   nullptr,  D3DXVECTOR3(0, 0, 0),
                          100.0f,  108140.0f, 15000.0f, 500.0f};
    LocalPlayer player{HalixID2(0x30101, 77)};
    HalixItemSlotManager slots;
    FakeItemDisposer server;
};

TEST_F(BuffSkillItemTest, TheRequestGoesOutOnlyWhileEverySkillMayBeCastAndTheAnswerStartsItsClock) {
    // Item id 31 with a stack of 2, so one use can be answered and the item is still there to be
    // tried again.
    HalixItem* scroll = kit.Put(slots, kScroll, 31, 1, 4, 2);
    clock.Advance(5.0);  // a start time of 0 means the clock never ran

    // Not sent: nothing is left pending or marked.
    server.FailSends(1);
    // The failure covers one send, which is why the same call succeeds a few lines below.
    EXPECT_FALSE(slots.UseItem(scroll));
    EXPECT_FALSE(slots.IsRequestPending());
    EXPECT_FALSE(scroll->IsInUse());

    ASSERT_TRUE(slots.UseItem(scroll));
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1438);
    EXPECT_EQ(sent[0].body, Request(*scroll, kHaste));
    EXPECT_TRUE(slots.IsRequestPending());
    EXPECT_TRUE(scroll->IsInUse());
    EXPECT_FALSE(slots.UseItem(scroll)) << "one request at a time";
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_TRUE(chat.lines.empty());

    // The answer uses one up and starts the skill's clock: ten seconds later the item is still cooling.
    FakeItemDisposer::Deliver(0x1438, Le(0, 4) + Le(0, 4) + Le(31, 4) + Le(0, 2) + Le(kHaste, 2));
    // The answer names the item by its id, 31, and carries the skill in its last two bytes. It
    // ends the pending request, takes the stack from 2 to 1 and clears the in-use mark.
    EXPECT_FALSE(slots.IsRequestPending());
    EXPECT_EQ(scroll->GetCurStack(), 1);
    EXPECT_FALSE(scroll->IsInUse());
    clock.Advance(10.0);
    EXPECT_FALSE(slots.UseItem(scroll));
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(chat.lines, std::vector<std::string>{"T1902014"});
    // 10 + 21 = 31 seconds since the answer, just past the cool-down of 30.
    clock.Advance(21.0);
    EXPECT_TRUE(slots.UseItem(scroll));
    EXPECT_EQ(TakeSent().size(), 1u);
    // No answer is delivered for this second request, so it is ended by hand.
    slots.FinishRequest();
}

TEST_F(BuffSkillItemTest, ASkillTheWorldRefusesStopsTheItemAndAnItemWithoutSkillsGoesOut) {
    HalixItem* party = kit.Put(slots, kPartyScroll, 32, 1, 5);
    EXPECT_FALSE(slots.UseItem(party));
    EXPECT_EQ(chat.lines, std::vector<std::string>{"T1027"}) << "no party";
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_FALSE(party->IsInUse());

    HalixItem* empty = kit.Put(slots, kEmptyScroll, 33, 1, 6);
    ASSERT_TRUE(slots.UseItem(empty));
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    // With no skill in any place there is nothing to refuse, and the request carries skill 0.
    EXPECT_EQ(sent[0].body, Request(*empty, 0));
    // One request may be pending at a time, so this one must end first; otherwise the refusal of
    // the next item would prove nothing about that item.
    slots.FinishRequest();

    // The pet rebirth count item waits for its pets window, which this client does not build yet.
    HalixItem* rebirth = kit.Put(slots, kRebirthCount, 34, 1, 7);
    EXPECT_FALSE(slots.UseItem(rebirth));
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_FALSE(rebirth->IsInUse());
    EXPECT_FALSE(slots.IsRequestPending());
}

TEST_F(BuffSkillItemTest, ThePlayersStateRefusesWithItsTextAndSendsNothing) {
    HalixItem* scroll = kit.Put(slots, kScroll, 35, 1, 8);
    struct Case {
        const char* what;
        uint32_t state;
        bool riding;
        std::string line;
        int kind;
    };
    const Case cases[] = {{"trading", 0xD0001, false, "T1400019", 12},
                          {"own shop being set up", 0xD0002, false, "T1400019", 12},
                          {"gathering", 0xE0001, false, "T105", 6},
                          {"riding", 0x60006, true, "T1400002", 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The recorder is emptied for each case, so the comparisons below see this case's line and
        // kind alone.
        chat.lines.clear();
        chat.kinds.clear();
        player.ForceState(c.state);
        slots.SetUseItem(c.riding ? kHorse : 0);
        // A vehicle counts as casting once it is in state 2; the assertion after this makes sure
        // the riding case really starts that way. In the other cases there is no use item and the
        // pointer is null.
        if (HalixItem* vehicle = slots.GetUseItem()) vehicle->ExchangeState(2);
        ASSERT_EQ(slots.IsUseItemCasting(), c.riding);
        EXPECT_FALSE(slots.TryUseBuffSkillItem(scroll));
        EXPECT_EQ(chat.lines, std::vector<std::string>{c.line});
        EXPECT_EQ(chat.kinds, std::vector<int>{c.kind});
        EXPECT_TRUE(TakeSent().empty());
        EXPECT_FALSE(scroll->IsInUse());
    }
    // The riding case came last and left the horse as the use item.
    slots.SetUseItem(0);
}

}  // namespace
