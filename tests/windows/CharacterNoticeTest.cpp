/*
 * Sends notice messages from a scripted server through the real dispatcher and checks what the
 * client makes of them: chat lines, message boxes, items and player state. Bodies are put together
 * byte by byte with the small helpers, handed to Deliver or LinesOf, and their effect is read back
 * from the recording chat or from the entities. SetUp swaps in its own text table and registers
 * the window classes before it connects; TearDown undoes this, since the table pointer and the
 * wiring outlive the fixture. Each text entry spells its own number, so an expected "T7564" names
 * the entry that was printed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "entity/CPlayer.h"
#include "entity/HalixMonsterClass.h"
#include "entity/ItemPetEntity.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemTestKit.h"
#include "net/CDisposer.h"
#include "net/CProtocolDataPool.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/CompositionRoot.h"
#include "support/FakeGameServer.h"
#include "support/FlatEntityWorld.h"
#include "support/FrontEndLayouts.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "support/SyncedDelivery.h"
#include "support/TextTables.h"
#include "tables/CTextTable.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UiControlTestEnv.h"
#include "windows/InteractionWiringReset.h"
#include "windows/chat/CharacterNoticeMessages.h"

namespace characternoticetest {
namespace {

constexpr uint32_t kPlayerType = 0x30100;
constexpr uint32_t kMe = 77, kAnn = 5;

// Lowest byte first, so 0x30100 becomes 00 01 03 00. The wide parameter takes a full uint32_t as
// well as a negative int, and the shift works on the unsigned value.
std::string Le32(int64_t v) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[static_cast<size_t>(i)] = static_cast<char>(static_cast<uint32_t>(v) >> (8 * i));
    return out;
}
// 0x1234 becomes 34 12. The braces make a string of two characters; in parentheses the first value
// would be taken as a repeat count.
std::string Le16(int v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}
std::string B(int v) {
    return std::string(1, static_cast<char>(v));
}
std::string Key(uint32_t type, uint32_t id) {
    return Le32(type) + Le32(id);
}
// A fixed 21-byte name field.
std::string Name21(const std::string& name) {
    // resize pads and cuts alike: "Ann" gets 18 zero bytes, while a name of more than 21
    // characters loses its tail and has no terminator.
    std::string field = name;
    field.resize(21, '\0');
    return field;
}

// The local player "Me" and the player "Ann" in a flat world, texts "T<id>", the program's windows and
// message readers, and the real dispatcher on a scripted server.
class CharacterNoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::WriteFrontEndLayouts(env.dir.Path());
        for (int32_t id : {904,  906,  1601, 1602, 1905200, 3736, 3737,  3738,  3739,  3740, 4317,
                           4318, 4328, 5619, 5620, 7564,    7565, 19072, 19083, 19084, 19085})
            testsupport::AddText(texts, id, "T" + std::to_string(id));
        // The table pointer is global; the former value is kept so that TearDown can put it back
        // before the fixture's own table is destroyed.
        savedTexts = g_pTextTable;
        g_pTextTable = &texts;
        Place(me, kMe, "Me", 1000);
        Place(ann, kAnn, "Ann", 1010);
        world.graph.SetLocalPlayerKey(HalixID2(kPlayerType, kMe));

        // Window classes are registered statically, so those left by an earlier test go before the
        // wiring registers them again. The window manager is created only after that.
        CUIWindowMgr::ClearWindowClasses();
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        windows = std::make_unique<CUIWindowMgr>();
        // The box manager is a single instance. If one already exists, boxes stays null and its
        // reset in TearDown does nothing, which is why the tests go through GetInstance.
        if (!CUIMsgBoxMgr::GetInstance()) boxes = std::make_unique<CUIMsgBoxMgr>();
        chat = std::make_unique<testsupport::RecordingChat>();
        // A fatal failure here makes gtest skip the test body but still run TearDown.
        ASSERT_TRUE(interactiontest::ConnectToScriptedServer(disposer, server));
    }
    void TearDown() override {
        // The divorce test points this at a slot manager on its own stack, which is gone by the
        // time TearDown runs.
        HalixItemSlotManager::SetLocal(nullptr);
        chat.reset();
        boxes.reset();
        windows.reset();
        interactiontest::ResetInteractionWiring();
        // The graph was given plain addresses of fixture members, so they are taken out before the
        // members are destroyed.
        world.graph.RemoveEntity(&ann);
        world.graph.RemoveEntity(&me);
        world.graph.SetLocalPlayerKey(HalixID2());
        g_pTextTable = savedTexts;
        ResetMessageFunctions();
    }
    void Place(CPlayer& player, uint32_t id, const char* name, float x) {
        const HalixID2 key(kPlayerType, id);
        const D3DXVECTOR3 pos(x, testsupport::FlatGround::kGround, 1000), rot(0, 0, 0), scale(1, 1, 1);
        player.Setup(&key, name, &pos, &rot, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&player);
    }
    void Deliver(uint16_t id, const std::string& body) {
        ASSERT_TRUE(testsupport::DeliverAndSync(disposer, server, id, body));
    }
    // The lines and kinds printed by one message.
    std::vector<std::pair<std::string, int>> LinesOf(uint16_t id, const std::string& body) {
        // Earlier lines are kept and only those from this index on are returned, so calls can
        // follow one another without clearing the chat.
        const size_t from = chat->lines.size();
        Deliver(id, body);
        std::vector<std::pair<std::string, int>> out;
        for (size_t i = from; i < chat->lines.size(); ++i) out.emplace_back(chat->lines[i], chat->kinds[i]);
        return out;
    }
    // Null means that no box of this kind is open or that there is no manager at all.
    CUIMsgBox* BoxOfKind(int kind) const {
        CUIMsgBoxMgr* manager = CUIMsgBoxMgr::GetInstance();
        return manager ? manager->FindBoxByKind(kind) : nullptr;
    }

    testsupport::FlatEntityWorld world;
    uitest::UiEnv env;
    testsupport::RecordingSound sound;
    std::unique_ptr<testsupport::RecordingChat> chat;
    CTextTable texts{"nodata"};
    CTextTable* savedTexts = nullptr;
    CPlayer me, ann;
    std::unique_ptr<CUIWindowMgr> windows;
    std::unique_ptr<CUIMsgBoxMgr> boxes;
    CProtocolDataPool pool{8, 4};
    CDisposer disposer{0};
    testsupport::FakeGameServer server;
};

using Lines = std::vector<std::pair<std::string, int>>;

TEST_F(CharacterNoticeTest, NoticesPrintTheirLinesAndACutBodyReadsAsZero) {
    // For 0x1A1E the code is added to 3736: 0 gives T3736 and 3 gives T3739. Code 4 would reach
    // T3740, which is in the table, yet the line must come out empty. For 0x0328 the first byte
    // picks the line, and 0 prints none.
    const struct {
        uint16_t id;
        std::string body;
        Lines lines;
    } cases[] = {
        {0x1A18, Name21("Ann"), {{"AnnT7564", 12}}},
        {0x1A19, Name21("Bob"), {{"BobT7565", 12}}},
        // A name that fills its field is cut at the field.
        {0x1A18, std::string(21, 'x') + "yy", {{std::string(21, 'x') + "T7564", 12}}},
        {0x1A1E, B(0), {{"T3736", 6}}},
        {0x1A1E, B(3), {{"T3739", 6}}},
        {0x1A1E, B(4), {{"", 6}}},
        {0x1A1A, B(156), {{"T4328", 12}}},
        {0x1A1A, B(7), {}},
        {0x1A16, B(3) + Le32(0x10), {{"T5620", 12}}},
        // The card-table join refusals, with no card game window.
        {0x0328, B(0x32) + Le32(1) + Le32(2) + Le32(3), {{"T19072", 12}}},
        {0x0328, B(0x28) + std::string(12, '\0'), {{"T19083", 12}}},
        {0x0328, B(0x31) + std::string(12, '\0'), {{"T19084", 12}}},
        {0x0328, B(0x99) + std::string(12, '\0'), {{"T19085", 12}}},
        {0x0328, B(0) + std::string(12, '\0'), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinesOf(c.id, c.body), c.lines)
            << std::hex << "0x" << c.id << " body of " << std::dec << c.body.size();
    // Cut short: read as the whole body with the missing bytes zero.
    using Sizes = CharacterNoticeSizes;
    // Each body stops short of the size beside it. The 0x0328 body has 12 of its 13 bytes (1 + 3 x
    // 4), and the 0x1827 body ends after 14 bytes, halfway through its second key.
    const struct {
        uint16_t id;
        std::string body;
        size_t size;
    } cut[] = {
        {0x1A18, std::string("Ann"), Sizes::kNamedNotice},
        {0x1A1E, std::string(), Sizes::kNotice},
        {0x0328, B(0x32) + std::string(11, '\0'), 13},
        {0x1A16, B(3) + std::string(3, '\0'), Sizes::kDisplayOptions},
        {0x1827, B(0) + B(1) + Key(kPlayerType, kMe) + Le32(kPlayerType), Sizes::kPartsMode},
    };
    for (const auto& c : cut) {
        std::string whole = c.body;
        whole.resize(c.size, '\0');
        // Both the short and the padded body are delivered, and they must print the same lines; no
        // expected text is needed.
        EXPECT_EQ(LinesOf(c.id, c.body), LinesOf(c.id, whole)) << std::hex << "0x" << c.id;
    }
}

// The body is a result, a switch and two player keys. A set switch means mode 2 and a clear one
// mode 1, but a player in mode 0 is left alone.
TEST_F(CharacterNoticeTest, PartsModeChangesOnlyPlayersWhoseModeIsSetAndDiffers) {
    me.SetPartsMode(1);
    // Ann's look parts are off (mode 0): she stays so.
    Deliver(0x1827, B(0) + B(1) + Key(kPlayerType, kMe) + Key(kPlayerType, kAnn));
    EXPECT_EQ(me.GetPartsMode(), 2);
    EXPECT_EQ(ann.GetPartsMode(), 0);
    EXPECT_EQ(chat->lines, (std::vector<std::string>{"T3740"})) << "the switch involved the local player";

    // Ann gets mode 2 so that the clear switch has something to change. The lines are emptied
    // once, and the last check then covers both deliveries below.
    ann.SetPartsMode(2);
    chat->lines.clear();
    // Switch clear: mode 1, no line; a key of another kind than player is not touched.
    Deliver(0x1827, B(0) + B(0) + Key(0x40001, kMe) + Key(kPlayerType, kAnn));
    // The first key had the local player's id but another type, so the id alone must not be enough
    // for a match.
    EXPECT_EQ(me.GetPartsMode(), 2);
    EXPECT_EQ(ann.GetPartsMode(), 1);
    // A failed result changes nothing.
    Deliver(0x1827, B(1) + B(1) + Key(kPlayerType, kMe) + Key(kPlayerType, kAnn));
    EXPECT_EQ(me.GetPartsMode(), 2);
    EXPECT_EQ(ann.GetPartsMode(), 1);
    EXPECT_TRUE(chat->lines.empty());
}

TEST_F(CharacterNoticeTest, PlayerRequestAsksWithABoxThatKeepsTheParameter) {
    // Result, a byte that none of the checks looks at, the 16-bit parameter and the player's id.
    const std::string ok = B(0) + B(0xEE) + Le16(0x1234) + Le32(kAnn);
    {
        // The inner block ends this override before the next one begins, so the two settings of
        // switch 105 do not overlap.
        testsupport::ScopedFeatures off{{105, 0}};
        Deliver(0x160F, ok);
        EXPECT_EQ(BoxOfKind(49), nullptr);
    }
    testsupport::ScopedFeatures on{{105, 1}};
    // Nobody of that id: no box.
    Deliver(0x160F, B(0) + B(0) + Le16(1) + Le32(999));
    EXPECT_EQ(BoxOfKind(49), nullptr);
    Deliver(0x160F, ok);
    CUIMsgBox* box = BoxOfKind(49);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetKey(), HalixID2(kPlayerType, kAnn));
    // The two bytes differ, so a swapped order would show up as 0x3412.
    EXPECT_EQ(box->m_Extra, 0x1234);
    ASSERT_FALSE(box->GetLines().empty());
    EXPECT_EQ(box->GetLines().front()->text, "AnnT1905200");
    // A refusal goes to the skill error table and asks nothing.
    const size_t before = chat->lines.size();
    Deliver(0x160F, B(77) + B(0) + Le16(1) + Le32(kAnn));
    EXPECT_EQ(chat->lines.size(), before + 1);
}

TEST_F(CharacterNoticeTest, DisplayOptionsReachTheLocalPlayer) {
    Deliver(0x1A16, B(0) + Le32(0x13));
    EXPECT_EQ(me.GetOptionWord(), 0x13);
    // The word is replaced, not merged: going from 0x13 to 0x03 has to clear 0x10.
    Deliver(0x1A16, B(0) + Le32(0x03));
    EXPECT_EQ(me.GetOptionWord(), 0x03);
    EXPECT_EQ(chat->lines, (std::vector<std::string>{"T5619", "T5619"}));
}

TEST_F(CharacterNoticeTest, DivorceDeletesTheRingAndClosesTheQuestion) {
    itemtest::ItemTestKit kit;
    // The message names no item, so the client itself must find the ring among the local player's
    // items. The sword is there to show that nothing else is deleted.
    kit.AddScript(0x820001, 130, {}, "ring");
    kit.AddScript(0x820002, 12, {}, "sword");
    HalixItemSlotManager slots;
    HalixItemSlotManager::SetLocal(&slots);
    kit.Put(slots, 0x820002, 1, 1, 0);
    kit.Put(slots, 0x820001, 2, 1, 3);
    CUIMsgBoxMgr::GetInstance()->ShowMessageBox(0, 55, HalixID2(), 0, 0, 0, 0, "divorce?", true, true, 0.0f);
    ASSERT_NE(BoxOfKind(55), nullptr);

    EXPECT_EQ(LinesOf(0x1A1A, B(0)), (Lines{{"T4317", 12}, {"T4318", 12}}));
    EXPECT_EQ(slots.GetItem(1, 3), nullptr);
    EXPECT_NE(slots.GetItem(1, 0), nullptr) << "only the ring goes";
    EXPECT_EQ(BoxOfKind(55), nullptr);
    // Without a ring the lines still come.
    EXPECT_EQ(LinesOf(0x1A1A, B(0)), (Lines{{"T4317", 12}, {"T4318", 12}}));
}

TEST_F(CharacterNoticeTest, PetHitLinesNameTheSideOfTheLocalPlayer) {
    const HalixID2 petKey(0x1B0001, 900);
    HalixMonsterClass pet;
    const D3DXVECTOR3 pos(1002, testsupport::FlatGround::kGround, 1000), rot(0, 0, 0), scale(1, 1, 1);
    // Attacker key, target key and damage, 20 bytes in all.
    auto hit = [](const HalixID2& attacker, const HalixID2& target, int32_t damage) {
        return Key(attacker.m_Type, attacker.m_ID) + Key(target.m_Type, target.m_ID) + Le32(damage);
    };
    const HalixID2 mine(kPlayerType, kMe), hers(kPlayerType, kAnn);
    // No pet of the local player: nothing to name.
    EXPECT_EQ(LinesOf(0x130F, hit(mine, hers, 25)), Lines{});
    // A pet not (yet) in the scene still gets its line.
    ASSERT_NE(me.GetScenePetKeys(), nullptr);
    me.GetScenePetKeys()->push_back(petKey);
    // The line is the name "PET", T904, the damage, T906 and a last text for the side: T1601 when
    // the local player hits, T1602 when he is hit.
    EXPECT_EQ(LinesOf(0x130F, hit(mine, hers, 25)), (Lines{{"PETT904 25T906 T1601", 9}}));
    pet.Setup(&petKey, "pet", &pos, &rot, &scale, 0, StateID(0x60006));
    world.graph.AddEntity(&pet);

    EXPECT_EQ(LinesOf(0x130F, hit(mine, hers, 25)), (Lines{{"PETT904 25T906 T1601", 9}}));
    EXPECT_EQ(LinesOf(0x130F, hit(hers, mine, 7)), (Lines{{"PETT904 7T906 T1602", 9}}));
    // Between two others: no line.
    EXPECT_EQ(LinesOf(0x130F, hit(hers, petKey, 7)), Lines{});

    // An owner with an item pet names the pet by the pet's item; a pet item without a script stays "PET".
    itemtest::ItemTestKit kit;
    kit.AddScript(0x420001, 66, {}, "Kitty");
    ItemPetEntity myItemPet, herItemPet;
    const HalixID2 myItemPetKey(0x3E0001, 901), herItemPetKey(0x3E0001, 902);
    myItemPet.Setup(&myItemPetKey, "p1", &pos, &rot, &scale, 0, StateID(0x60006));
    herItemPet.Setup(&herItemPetKey, "p2", &pos, &rot, &scale, 0, StateID(0x60006));
    myItemPet.SetPetItemType(0x420001);
    // 0x420099 has no script in the kit, so no name can be found for it.
    herItemPet.SetPetItemType(0x420099);
    world.graph.AddEntity(&myItemPet);
    world.graph.AddEntity(&herItemPet);
    me.SetItemPetKey(myItemPetKey);
    ann.SetItemPetKey(herItemPetKey);
    EXPECT_EQ(LinesOf(0x130F, hit(mine, hers, 25)), (Lines{{"KittyT904 25T906 T1601", 9}}));
    herItemPet.SetPetItemType(0x420001);
    EXPECT_EQ(LinesOf(0x130F, hit(hers, mine, 7)), (Lines{{"KittyT904 7T906 T1602", 9}}));
    // The name follows the attacker. The local player's pet is still "Kitty", but with Ann
    // attacking it is her pet item that counts, and the line falls back to "PET".
    herItemPet.SetPetItemType(0x420099);
    EXPECT_EQ(LinesOf(0x130F, hit(hers, mine, 7)), (Lines{{"PETT904 7T906 T1602", 9}}));
    // These entities live on the test's stack, while the players and the graph belong to the
    // fixture; keys and graph entries are dropped before the locals go.
    me.SetItemPetKey(HalixID2());
    ann.SetItemPetKey(HalixID2());
    world.graph.RemoveEntity(&myItemPet);
    world.graph.RemoveEntity(&herItemPet);
    me.GetScenePetKeys()->clear();
    world.graph.RemoveEntity(&pet);
}

}  // namespace
}  // namespace characternoticetest
