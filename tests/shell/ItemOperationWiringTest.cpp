// The item operation replies and a player's question as the client installs them: server frames go
// through the client manager's connection into the catalogue's readers and change the local player's
// items, its record and the message boxes. The bodies are written field by field as the server sends
// them; only the text table and the item scripts stand in for the data folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/PerformanceTime.h"
#include "entity/CBiotic.h"
#include "entity/CPlayer.h"
#include "entity/NetEntityClass2.h"
#include "entity/ProjectileHandOff.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemSlotHooks.h"
#include "item/ItemUseLinks.h"
#include "net/CPacketWriter.h"
#include "net/EntityRecords.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/GameClientManagerClass.h"
#include "shell/GateDocFrameClass2.h"
#include "shell/MapLoginReceivers.h"
#include "support/FakeGameServer.h"
#include "support/HeadlessClient.h"
#include "support/RecordingServices.h"
#include "support/TextTables.h"
#include "tables/CItemScript.h"
#include "tables/CItemScriptTable.h"
#include "tables/CTextTable.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "world/SceneGraphClass.h"

namespace {

// SetUp builds the local player from this type and id, and the question test sends the same pair
// as the one asked, so both have to stay in step.
constexpr uint32_t kOperationHeroType = 0x30104;
constexpr uint32_t kOperationHeroId = 77;
constexpr uint32_t kHealerType = 0x40001;       // any entity in view may ask
constexpr uint32_t kRecoveryScroll = 0x2E0104;  // kind 104
constexpr uint32_t kBag = 0x2E0200;             // time-limited bag, kind 40
constexpr uint32_t kTicket = 0x2E0201;          // time-limited ticket, kind 28
constexpr uint32_t kCharm = 0x2E0202;           // a lasting item, attribute 78 = 1000000
constexpr uint32_t kTargetCharm = 0x2E0130;     // kind 130, 5 s cool-down

// A body as the server lays it out, field by field.
class Body {
public:
    // Each appender returns the body itself, so a frame is written as one chain in wire order. Raw
    // copies the bytes as they lie in memory: on a little-endian machine U32(0x2E0104) becomes 04
    // 01 2E 00.
    Body& U8(uint8_t v) { return Raw(&v, 1); }
    Body& U32(uint32_t v) { return Raw(&v, 4); }
    Body& F32(float v) { return Raw(&v, 4); }
    Body& Zeros(size_t n) {
        m_Bytes.append(n, '\0');
        return *this;
    }
    const std::string& Bytes() const { return m_Bytes; }

private:
    Body& Raw(const void* p, size_t n) {
        m_Bytes.append(static_cast<const char*>(p), n);
        return *this;
    }
    std::string m_Bytes;
};

// SetUp runs in dependency order: client, entity scripts, item catalogue, texts, item scripts,
// then the player whose slots the tests fill. A failed ASSERT there makes gtest skip the test
// body, so the bodies may use m_Hero and m_Items unchecked.
class ItemOperationWiringTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetClientLogToStderr(false);
        m_Client = std::make_unique<testsupport::HeadlessClient>();
        ASSERT_TRUE(m_Client->Manager()->IsReady());
        for (uint32_t type : {kOperationHeroType, kHealerType}) m_Client->AddEntityScript(type);
        // The item catalogue the gate frame makes once on its way in.
        GateDocFrameClass2::SetUpOneTimeData();
        ASSERT_NE(HalixItemManager::GetInstance(), nullptr);
        // Each text is "T" plus its own number, so an expected line such as "ticketT1656" shows
        // which text the client picked.
        for (int32_t id : {56, 24, 1656, 1659, 2908})
            testsupport::AddText(m_Texts, id, "T" + std::to_string(id));
        // The global will point at a member of this fixture, so the former table is kept for
        // TearDown to put back before the member dies.
        m_PreviousTexts = g_pTextTable;
        g_pTextTable = &m_Texts;
        AddScript(kRecoveryScroll, 104, {}, "scroll");
        // The tests below rest on how these values of attribute 78 compare with 1000000: the bag's
        // 1000060 is above and stores an end time, the ticket's 30 is below and stores plain
        // seconds, and the charm's exact 1000000 makes it lasting.
        AddScript(kBag, 40, {{78, 1000060}, {56, 1}}, "bag");
        AddScript(kTicket, 28, {{78, 30}}, "ticket");
        AddScript(kCharm, 40, {{78, 1000000}}, "charm");
        AddScript(kTargetCharm, 130, {{23, 5000}}, "charm130");
        MapLoginReceivers* receivers = MapLoginReceivers::GetInstance();
        ASSERT_NE(receivers, nullptr);
        ASSERT_TRUE(receivers->CreateLocalPlayer(
            testsupport::HeadlessClient::Character(kOperationHeroType, kOperationHeroId, "Aldric", 2000.0f, 2000.0f)));
        m_Hero = CPlayer::GetLocalPlayer();
        ASSERT_NE(m_Hero, nullptr);
        m_Items = m_Hero->GetItemSlots();
        ASSERT_NE(m_Items, nullptr);
        // The tests put items into the hero's slots; this makes sure that the manager registered
        // as the local one is that same object.
        ASSERT_EQ(HalixItemSlotManager::GetLocal(), m_Items);
    }
    void TearDown() override {
        // The client goes first, while the text table and the item scripts it was given are still
        // alive.
        m_Client.reset();
        g_pTextTable = m_PreviousTexts;
        SetClientLogToStderr(true);
    }

    // The manager's table gets a raw pointer and m_Scripts keeps the ownership, so the entry is
    // valid only as long as the fixture. A second call for the same type replaces the table entry.
    void AddScript(uint32_t type, int32_t kind, std::vector<std::pair<int32_t, int32_t>> attributes,
                   const char* name) {
        auto script = std::make_unique<CItemScript>();
        script->m_Type = type;
        script->m_Name = name;
        script->m_Attributes.Set(0, kind);
        for (auto [id, value] : attributes) script->m_Attributes.Set(id, value);
        HalixItemManager::GetInstance()->GetScriptTable()->m_Scripts[static_cast<int32_t>(type)] =
            script.get();
        m_Scripts.push_back(std::move(script));
    }
    // Returns null when the catalogue makes no item, so callers check the result. After a reply
    // has used the item up, the tests ask the slot again and leave this pointer alone.
    HalixItem* Put(uint32_t type, uint32_t id, int inven, int slot) {
        HalixItem* item = HalixItemManager::GetInstance()->CreateItemFromID(HalixID2(type, id));
        if (!item) return nullptr;
        item->SetAttribute(9, 1);
        EXPECT_EQ(m_Items->SetItem(inven, slot, item, nullptr), 1);
        return item;
    }
    void Deliver(uint16_t id, const Body& body) {
        m_Client->Deliver(testsupport::FakeGameServer::Frame(id, body.Bytes()));
    }
    // The reader the client installed for the id, called on the body alone (no frame of the game runs).
    static void Read(uint16_t id, const Body& body) {
        // An id without an installed reader is passed over silently here, and only the
        // expectations after the call will show it.
        for (const ProtocolCatalogueEntry& e : ProtocolCatalogue())
            if (e.id == id && e.read) {
                CPacketReader reader(static_cast<int>(body.Bytes().size()), body.Bytes().data());
                e.read(&reader);
            }
    }

    std::vector<std::unique_ptr<CItemScript>> m_Scripts;
    std::unique_ptr<testsupport::HeadlessClient> m_Client;
    CTextTable m_Texts{"no-such-data-folder"};
    CTextTable* m_PreviousTexts = nullptr;
    CPlayer* m_Hero = nullptr;
    HalixItemSlotManager* m_Items = nullptr;
};

// 0x181E: result, item type, item id, inventory, slot, the record's new experience value.
Body ExpRecovery(uint8_t result, uint32_t type, uint32_t id, uint8_t inven, uint8_t slot, float value) {
    return Body().U8(result).U32(type).U32(id).U8(inven).U8(slot).F32(value);
}

// 0x142D: 4 bytes not read, item id, a byte not read, extension slot code, seconds, 2 bytes not read.
Body TimeLimit(uint32_t id, uint8_t code, uint32_t seconds) {
    // The body is 16 bytes, with the id at offset 4, the code at 9 and the seconds at 10; dropping
    // any of the unread bytes would shift what follows.
    return Body().Zeros(4).U32(id).U8(0).U8(code).U32(seconds).Zeros(2);
}

TEST_F(ItemOperationWiringTest, TheExperienceRecoveryItemIsUsedUpAndTheRecoveryShown) {
    testsupport::RecordingChat chat;
    // A loss is kept as a negative percentage. The link is asked again after the reply and then
    // gives 0, so it must read the record on each call and not a copy.
    m_Hero->GetStats()->m_ExperiencePercent = -12.5f;
    const ItemUseLinks& links = GetItemUseLinks();
    ASSERT_TRUE(links.recoverableExperience.IsSet());
    EXPECT_FLOAT_EQ(links.recoverableExperience(), -12.5f) << "the record's experience, below 0 after a loss";
    HalixItem* scroll = Put(kRecoveryScroll, 900, 1, 3);
    ASSERT_NE(scroll, nullptr);
    scroll->SetInUse(true);

    // The refusal carries 0.0 as its value, which differs from the record's -12.5, so the check
    // below also proves that a refused reply's value is not taken over.
    Deliver(0x181E, ExpRecovery(0x20, kRecoveryScroll, 900, 1, 3, 0.0f));
    ASSERT_EQ(m_Items->GetItem(1, 3), scroll) << "a refusal keeps the item";
    EXPECT_FALSE(scroll->IsInUse());
    EXPECT_FLOAT_EQ(m_Hero->GetStats()->m_ExperiencePercent, -12.5f);

    Deliver(0x181E, ExpRecovery(0, kRecoveryScroll, 900, 1, 3, 0.0f));
    EXPECT_EQ(m_Items->GetItem(1, 3), nullptr) << "the item is used up";
    EXPECT_FLOAT_EQ(m_Hero->GetStats()->m_ExperiencePercent, 0.0f);
    EXPECT_FLOAT_EQ(links.recoverableExperience(), 0.0f);
    ASSERT_FALSE(chat.lines.empty());
    EXPECT_EQ(chat.lines.back(), "T2908");
    EXPECT_EQ(chat.kinds.back(), 12);

    // A value that is no number leaves the record alone; a cut body reads its missing value as zero.
    m_Hero->GetStats()->m_ExperiencePercent = -1.0f;
    // 0x7FC00000 is the bit pattern of a quiet NaN, written through U32 so that the bits arrive
    // unchanged.
    Deliver(0x181E, Body().U8(0).U32(kRecoveryScroll).U32(901).U8(1).U8(4).U32(0x7FC00000u));
    EXPECT_FLOAT_EQ(m_Hero->GetStats()->m_ExperiencePercent, -1.0f);
    // Only 5 of the 15 bytes are sent. The record going from -1 to 0 shows that the value is
    // stored even though no item matches.
    Deliver(0x181E, Body().U8(0).U32(kRecoveryScroll));
    EXPECT_FLOAT_EQ(m_Hero->GetStats()->m_ExperiencePercent, 0.0f);
}

TEST_F(ItemOperationWiringTest, ATimeLimitStoresTheEndAndAnExpiredItemIsAnnounced) {
    testsupport::RecordingChat chat;
    HalixItem* bag = Put(kBag, 910, 1, 0);
    HalixItem* ticket = Put(kTicket, 911, 1, 1);
    HalixItem* charm = Put(kCharm, 912, 1, 2);
    ASSERT_TRUE(bag && ticket && charm);

    Deliver(0x142D, TimeLimit(910, 14, 120));
    ASSERT_TRUE(bag->HasExpiry());
    // The clock moves on between the reader and this check, hence the tolerance of one second.
    EXPECT_NEAR(bag->GetExpiry(), GetPerformanceTime() + 120.0, 1.0) << "above 1000000: an end time";
    EXPECT_EQ(bag->GetAttribute(56), 1) << "time left keeps the bag open";
    EXPECT_TRUE(chat.lines.empty());

    Deliver(0x142D, TimeLimit(911, 14, 45));
    EXPECT_DOUBLE_EQ(ticket->GetExpiry(), 45.0) << "below 1000000: the seconds themselves";

    // Both items still hold the limits from the frames above. The expected line is the script's
    // name followed by the text, so "bag" and text 1659 give "bagT1659".
    struct Case {
        const char* what;
        uint32_t id;
        const char* line;
    } expired[] = {
        {"a ticket names text 1656", 911, "ticketT1656"},
        {"another item text 1659", 910, "bagT1659"},
    };
    for (const Case& c : expired) {
        chat.lines.clear();
        Deliver(0x142D, TimeLimit(c.id, 14, 0));
        ASSERT_EQ(chat.lines.size(), 1u) << c.what;
        EXPECT_EQ(chat.lines[0], c.line) << c.what;
        EXPECT_EQ(chat.kinds[0], 12);
    }
    EXPECT_EQ(bag->GetAttribute(56), 0) << "the expired bag's extra inventory flag is cleared";
    EXPECT_DOUBLE_EQ(bag->GetExpiry(), 0.0);

    chat.lines.clear();
    // Neither zero nor a positive time touches the lasting item: no line for the 0, no end stored
    // for the 50.
    Deliver(0x142D, TimeLimit(912, 14, 0));
    Deliver(0x142D, TimeLimit(912, 14, 50));
    EXPECT_DOUBLE_EQ(charm->GetExpiry(), 0.0) << "a lasting item keeps no end";
    Deliver(0x142D, TimeLimit(999, 14, 0));
    EXPECT_TRUE(chat.lines.empty()) << "no line for a lasting item or an unknown id";
}

TEST_F(ItemOperationWiringTest, TheTargetItemReplyFreesTheItemAndStartsItsCoolDown) {
    HalixItem* charm = Put(kTargetCharm, 920, 1, 5);
    ASSERT_NE(charm, nullptr);
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    ASSERT_NE(boxes, nullptr);

    charm->SetInUse(true);
    // The reply is a single result byte and names no item, so the client has to find the used item
    // itself. Here 0x21 is a refusal, and 0 further down is the success.
    Deliver(0x1446, Body().U8(0x21));
    EXPECT_FALSE(charm->IsInUse()) << "a refusal frees the item";
    EXPECT_FALSE(m_Items->IsCoolingDown(130));

    charm->SetInUse(true);
    ASSERT_NE(boxes->ShowMessageBox(0, 24, HalixID2(1, 2), 0, 0, 0, 0, "entry", true, true, 0.0f), nullptr);
    Deliver(0x1446, Body().U8(0));
    EXPECT_FALSE(charm->IsInUse());
    EXPECT_TRUE(m_Items->IsCoolingDown(130)) << "the kind's cool-down runs from the use";
    EXPECT_EQ(boxes->FindBoxByKind(24), nullptr) << "the entry question closes";
}

TEST_F(ItemOperationWiringTest, APlayersQuestionToTheLocalPlayerShowsTheBox) {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    ASSERT_NE(graph, nullptr);
    EntityCreateInfo info;
    info.m_ID = HalixID2(kHealerType, 31);
    info.m_Name = "Mira";
    info.m_Position = D3DXVECTOR3(2100.0f, 0.0f, 2000.0f);
    graph->AddNetEntity(info, nullptr);
    auto* healer = dynamic_cast<NetEntityClass2*>(graph->FindEntity(info.m_ID));
    ASSERT_NE(healer, nullptr);
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    ASSERT_NE(boxes, nullptr);

    // Actor, the one asked, a third entity.
    Read(0x1405, Body().U32(kHealerType).U32(31).U32(kOperationHeroType).U32(kOperationHeroId).U32(5).U32(6));
    // Each entity travels as a type and an id, so the last two words, 5 and 6, arrive as
    // HalixID2(5, 6).
    EXPECT_EQ(healer->GetInteractionAsked(), HalixID2(kOperationHeroType, kOperationHeroId));
    EXPECT_EQ(healer->GetInteractionThird(), HalixID2(5, 6));
    CUIMsgBox* box = boxes->FindBoxByKind(22);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetKey(), info.m_ID) << "the answer names the one who asked";
    box->OnAnswer(CUIMsgBox::kCancel);

    // Here the roles are swapped: the hero asks and Mira is asked. The frame names her as the one
    // asked, yet the hero's own field must stay null.
    Read(0x1405, Body().U32(kOperationHeroType).U32(kOperationHeroId).U32(kHealerType).U32(31).U32(0).U32(0));
    EXPECT_TRUE(m_Hero->GetInteractionAsked().IsNull()) << "the local player as the actor changes nothing";
}

TEST_F(ItemOperationWiringTest, TheItemsReadTheLocalPlayersRecordAndAHitResetsItsQuietTime) {
    m_Hero->GetStats()->m_W3 = 1500;
    ASSERT_TRUE(GetItemSlotHooks().localMaxCarryWeight.IsSet());
    EXPECT_EQ(GetItemSlotHooks().localMaxCarryWeight(), 1500);
    // The time is first moved to 9 so that the 0 below can only come from the hook.
    m_Hero->AdvanceOutOfCombatTime(9.0f);
    ASSERT_TRUE(GetProjectileHandOffHooks().resetTimeSinceHit.IsSet());
    GetProjectileHandOffHooks().resetTimeSinceHit(*m_Hero);
    EXPECT_FLOAT_EQ(m_Hero->GetOutOfCombatTime(), 0.0f);
}

}  // namespace
