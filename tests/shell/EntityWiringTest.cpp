// The entity behaviour the client manager wires: messages to the scene's entities, the character reply
// on the local player, relocation and the player-state messages, all through the real managers the client
// creates. Only the entity scripts stand in for the data folder (files), and the models never load.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/CFeatureSwitch.h"
#include "core/CVariableManagerClass.h"
#include "core/ClientGlobals.h"
#include "core/ClientLog.h"
#include "core/HalixSystemClass.h"
#include "core/PerformanceTime.h"
#include "entity/ActorModelPort.h"
#include "entity/CBiotic.h"
#include "entity/CClientPvPSystem.h"
#include "entity/CPlayer.h"
#include "entity/EntityAppearanceMessages.h"
#include "entity/EntityMovement.h"
#include "entity/EntityMovementMessages.h"
#include "entity/EntityTemplateDb.h"
#include "entity/NetEntityClass2.h"
#include "entity/NetEntityPursuitHooks.h"
#include "entity/NetEntityStateHooks.h"
#include "entity/ProjectileHandOff.h"
#include "entity/SkillAnimationTables.h"
#include "fixtures/EntityAppearanceBuilders.h"
#include "fixtures/EntityMovementBuilders.h"
#include "fixtures/SocialMessageBuilders.h"
#include "fixtures/TableWriter.h"
#include "item/HalixItem.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemResultMessages.h"
#include "item/ItemTestKit.h"
#include "net/CEntityMessageRouter.h"
#include "net/CNetCommandManager.h"
#include "net/CPacketWriter.h"
#include "net/messages/PlayerStateMessages.h"
#include "platform/d3d9/DXUT.h"
#include "platform/win32/Display.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Process.h"
#include "platform/win32/Window.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixD3DDevice.h"
#include "shell/CGameOptionStore.h"
#include "shell/ClientPlayerState.h"
#include "shell/GameClientManagerClass.h"
#include "shell/MapLoginReceivers.h"
#include "support/BugReportCapture.h"
#include "support/HeadlessClient.h"
#include "support/RecordingServices.h"
#include "tables/CEntityScriptTable.h"
#include "tables/CTextTable.h"
#include "tables/EntityScript.h"
#include "ui/CUIMsgBoxMgr.h"
#include "windows/chat/CPartyData.h"
#include "windows/hud/CQuestItemDisplayer.h"
#include "windows/quest/QuestSystemManager.h"
#include "world/CCircumstancesHandler.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr uint32_t kHeroType = 0x30104;
constexpr uint32_t kHeroId = 77;
constexpr uint32_t kWolfType = 0x40001;

class EntityWiringTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetClientLogToStderr(false);
        m_Client = std::make_unique<testsupport::HeadlessClient>();
        ASSERT_TRUE(m_Client->Manager()->IsReady());
        for (uint32_t type : {kHeroType, kWolfType}) m_Client->AddEntityScript(type);
        m_Graph = SceneGraphClass::GetInstance();
        ASSERT_NE(m_Graph, nullptr);
    }
    void TearDown() override {
        m_Client.reset();
        SetClientLogToStderr(true);
    }

    NetEntityClass2* AddWolf(uint32_t serial) {
        EntityCreateInfo r;
        r.m_ID = HalixID2(kWolfType, serial);
        r.m_Name = "wolf";
        r.m_Position = D3DXVECTOR3(1000.0f, 0.0f, 1000.0f);
        m_Graph->AddNetEntity(r, nullptr);
        return dynamic_cast<NetEntityClass2*>(m_Graph->FindEntity(r.m_ID));
    }
    NetEntityClass2* EnterAsHero() {
        MapLoginCharacter c =
            testsupport::HeadlessClient::Character(kHeroType, kHeroId, "Aldric", 2000.0f, 2000.0f);
        c.mp = 30;
        c.appearance1 = 3;
        c.appearance2 = 5;
        c.presence = 2;
        c.displayFlags = 9;
        c.statPoints = 4;
        c.skillPoints = 6;
        c.money = 123456789012ull;
        MapLoginReceivers* receivers = MapLoginReceivers::GetInstance();
        if (!receivers || !receivers->CreateLocalPlayer(c)) return nullptr;
        return dynamic_cast<NetEntityClass2*>(m_Graph->GetLocalPlayer());
    }
    static void Feed(int (*fn)(CPacketReader*), const std::string& body) {
        CPacketReader reader(static_cast<int>(body.size()), body.data());
        fn(&reader);
    }

    std::unique_ptr<testsupport::HeadlessClient> m_Client;
    SceneGraphClass* m_Graph = nullptr;
};

TEST_F(EntityWiringTest, TheClientsRouterDeliversStateMessagesToTheScenesEntities) {
    NetEntityClass2* wolf = AddWolf(5);
    ASSERT_NE(wolf, nullptr);
    CEntityMessageRouter* router = CEntityMessageRouter::GetInstance();
    ASSERT_NE(router, nullptr);
    router->SendEntityMessage(kMsgStateChange, wolf->GetID(), wolf->GetID(), StateID(0x80001));
    EXPECT_EQ(wolf->GetState().Get(), 0x80001u) << "delivered at once";
    router->SendDelayedEntityMessage(0.5f, kMsgStateChange, wolf->GetID(), wolf->GetID(), StateID(0xC0001));
    EXPECT_EQ(wolf->GetState().Get(), 0x80001u) << "queued";
    m_Client->Clock().Advance(0.1);
    router->DeliverDueMessages();
    EXPECT_EQ(wolf->GetState().Get(), 0xC0001u) << "delivered by the next pass, before the half second";
}

TEST_F(EntityWiringTest, TheCharacterAndStartGameRepliesFillTheLocalPlayer) {
    NetEntityClass2* hero = EnterAsHero();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->GetHP(), 80);
    EXPECT_EQ(hero->GetMaxHP(), 100) << "until the start-game reply";
    EXPECT_EQ(hero->GetMP(), 30);
    EXPECT_EQ(hero->GetStyleNumber(), 3);
    EXPECT_EQ(hero->GetStyleNumber2(), 5);
    ASSERT_NE(hero->GetStats(), nullptr);
    EXPECT_EQ(hero->GetStats()->m_Level, 12);
    EXPECT_EQ(hero->GetStats()->m_StatPoints, 4);
    EXPECT_EQ(hero->GetStats()->m_SkillPoints, 6);
    EXPECT_EQ(hero->GetStats()->m_Money, 123456789012ull);

    uint8_t block[50] = {};
    const int32_t maxHp = 500, maxMp = 200;
    std::memcpy(block + 26, &maxHp, 4);
    std::memcpy(block + 32, &maxMp, 4);
    MapLoginStartGame start;
    start.lifeManaSequence = 9;
    start.statBlock = block;
    start.experiencePercent = 42.5f;
    start.statPoints = 7;
    start.skillPoints = 8;
    ASSERT_NE(MapLoginReceivers::GetInstance(), nullptr);
    MapLoginReceivers::GetInstance()->StartGame(start);
    EXPECT_EQ(hero->GetMaxHP(), 500);
    EXPECT_EQ(hero->GetMaxMP(), 200);
    EXPECT_EQ(hero->GetHP(), 80);
    EXPECT_FALSE(hero->AcceptLifeManaSequence(8)) << "the start's sequence number is the player's";
    EXPECT_FLOAT_EQ(hero->GetStats()->m_ExperiencePercent, 42.5f);
    EXPECT_EQ(hero->GetStats()->m_StatPoints, 7);
    EXPECT_EQ(hero->GetStats()->m_SkillPoints, 8);
}

// The start of the game weighs what the player carries against its maximum: the level sets its speed
// until the server's first weight message.
TEST_F(EntityWiringTest, TheStartGameReplySetsTheLocalPlayersWeightLevel) {
    NetEntityClass2* hero = EnterAsHero();
    ASSERT_NE(hero, nullptr);
    itemtest::ItemTestKit kit;
    constexpr uint32_t kOre = 0x300EE1;
    kit.AddScript(kOre, 99, {{2, 50}}, "ore");  // attribute 2: the weight of one piece
    HalixItemSlotManager& items = MapLoginReceivers::GetInstance()->GetItems();
    HalixItem* pile = kit.Item(kOre, 1);
    ASSERT_NE(pile, nullptr);
    ASSERT_EQ(items.SetItem(1, 0, pile, nullptr), 1);
    const struct {
        int16_t maximum;
        int32_t stack;
        int32_t level;
    } cases[] = {{100, 1, 0}, {100, 2, 1}, {100, 5, 2}, {100, 6, 3}, {0, 6, 0}};
    for (const auto& c : cases) {
        pile->SetAttribute(kItemAttrStack, c.stack);
        uint8_t block[50] = {};
        std::memcpy(block + 44, &c.maximum, 2);
        MapLoginStartGame start;
        start.statBlock = block;
        MapLoginReceivers::GetInstance()->StartGame(start);
        EXPECT_EQ(hero->GetWeightLevel(), c.level) << c.stack * 50 << " of " << c.maximum;
    }
    items.ResetInvens();
}

// After each item part of the map login the local player's weapon animations are chosen again. The
// equipped weapon's type code is not built: the rule asks its hook, which is empty and says so.
TEST_F(EntityWiringTest, ItemPartsOfTheMapLoginReselectTheLocalPlayersWeaponAnimations) {
    auto* hero = dynamic_cast<CPlayer*>(EnterAsHero());
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(hero->GetItemSlots(), nullptr);
    MapLoginReceivers::GetInstance()->ItemPartApplied();
    EXPECT_EQ(hero->GetWeaponType(), 0) << "bare hands";
    EXPECT_EQ(hero->GetFirstAttackAnimation(), 360);
    // A weapon of kind 8 is type 13 with its own five-blow combo.
    auto* blades = new HalixItem(HalixID2(0x10001, 6), nullptr);
    blades->SetAttribute(0, 8);
    ASSERT_EQ(hero->GetItemSlots()->PutItem(HalixItemSlotManager::kEquipInven, 5, blades), 1);
    MapLoginReceivers::GetInstance()->ItemPartApplied();
    EXPECT_EQ(hero->GetWeaponType(), 13);
    EXPECT_EQ(hero->GetFirstAttackAnimation(), 390);
    EXPECT_EQ(hero->GetAttackAnimationCount(), 5);
}

// The entities' chat lines go to the chat service: the local player's PvP switch and a skill command
// without extra targets ("<skill name> <text 9038>").
TEST_F(EntityWiringTest, PvpSwitchAndSkillLinesReachTheChat) {
    testsupport::RecordingChat chat;
    const PlayerHooks& player = GetPlayerHooks();
    ASSERT_TRUE(player.chatText);
    player.chatText(400020, 6);
    const ProjectileHandOffHooks& handOff = GetProjectileHandOffHooks();
    ASSERT_TRUE(handOff.addSystemMessage && handOff.text && handOff.skillName);
    EXPECT_EQ(handOff.skillName(9999), "") << "no skill table";
    handOff.addSystemMessage(handOff.skillName(9999) + " " + handOff.text(9038), 10);
    EXPECT_EQ(chat.lines.size(), 2u);
    EXPECT_EQ(chat.kinds, (std::vector<int>{6, 10}));
}

// The movement and state rules read the player's own fields; the pursuit asks the party.
TEST_F(EntityWiringTest, TheRulesReadThePlayersGradeWarPhaseVehicleAndParty) {
    auto* hero = dynamic_cast<CPlayer*>(EnterAsHero());
    ASSERT_NE(hero, nullptr);
    NetEntityClass2* wolf = AddWolf(9);
    ASSERT_NE(wolf, nullptr);
    const EntityMovementHooks& movement = GetEntityMovementHooks();
    ASSERT_TRUE(movement.playerGrade && movement.guildWarPhase);
    hero->SetGrade(12);
    hero->SetGuildWarPhase(3);
    EXPECT_EQ(movement.playerGrade(*hero), 12);
    EXPECT_EQ(movement.guildWarPhase(*hero), 3);
    EXPECT_EQ(movement.playerGrade(*wolf), 0) << "not a player";
    const NetEntityStateHooks& state = GetNetEntityStateHooks();
    ASSERT_TRUE(state.isRiding);
    EXPECT_FALSE(state.isRiding(hero)) << "no vehicle model";
    const PlayerHooks& player = GetPlayerHooks();
    ASSERT_TRUE(player.createVehicleModel && player.destroyVehicleModel);
    // The test world's actor cache holds a core for every model asked: the mount is an instance of it.
    HalixActorInst* mount = player.createVehicleModel(57);
    ASSERT_NE(mount, nullptr);
    EXPECT_NE(ActorModelPort::Get()->GetProjectedShadow(mount), nullptr) << "a mount casts its own shadow";
    player.destroyVehicleModel(mount);

    const NetEntityPursuitHooks& pursuit = GetNetEntityPursuitHooks();
    ASSERT_TRUE(pursuit.isPartyMember);
    EXPECT_FALSE(pursuit.isPartyMember(wolf));
    CPartyData::Instance().SetParty({{wolf->GetID(), "wolf"}}, -1, false);
    EXPECT_TRUE(pursuit.isPartyMember(wolf));
    CPartyData::Instance().Clear();
}

// A class change files the player under its new key and plays (3, 64) on it. Another player's change
// moves its key in the party; the local player's own one also shows the class notice (the skill window it
// rebuilds needs the game frame's window manager, which this client leaves out).
TEST_F(EntityWiringTest, AClassChangeFilesThePlayerUnderItsNewKeyForTheSceneAndTheParty) {
    struct EffectLog : testsupport::FakeSkills {
        void PlayEtcEffect(CPlayer* player, int32_t id, int32_t subtype) override {
            played.push_back({player->GetID(), id << 16 | subtype});
        }
        void Notice(NetEntityClass2* entity, EntityStateNotice notice, uint32_t arg) override {
            if (notice == EntityStateNotice::kEtcEffectStart)
                played.push_back({entity->GetID(), int32_t(arg)});
        }
        std::vector<std::pair<HalixID2, int32_t>> played;
    } effects;
    constexpr uint32_t kNewType = kHeroType + 1;
    NetEntityClass2* hero = EnterAsHero();
    ASSERT_NE(hero, nullptr);
    EntityCreateInfo r;
    r.m_ID = HalixID2(kHeroType, 88);
    r.m_Name = "Brena";
    r.m_Position = D3DXVECTOR3(2100.0f, 0.0f, 2000.0f);
    m_Graph->AddNetEntity(r, nullptr);
    SceneGraphEntity* other = m_Graph->FindEntity(r.m_ID);
    ASSERT_NE(other, nullptr);
    CPartyData& party = CPartyData::Instance();
    party.SetParty({{r.m_ID, "Brena"}, {hero->GetID(), "Aldric"}}, -1, false);

    Feed(Unflat_180C, fixtures::OtherClassChangeBody(0, kHeroType, 88, kNewType));
    EXPECT_EQ(m_Graph->FindEntity(r.m_ID), nullptr);
    EXPECT_EQ(m_Graph->FindEntity(HalixID2(kNewType, 88)), other);
    EXPECT_TRUE(party.HasMemberKey(HalixID2(kNewType, 88)));
    EXPECT_FALSE(party.HasMemberKey(r.m_ID));
    ASSERT_EQ(effects.played.size(), 1u);
    EXPECT_EQ(effects.played[0].first, HalixID2(kNewType, 88));
    EXPECT_EQ(effects.played[0].second, 3 << 16 | 64);
    Feed(Unflat_180C, fixtures::OtherClassChangeBody(2, kNewType, 88, kHeroType));
    EXPECT_EQ(m_Graph->FindEntity(HalixID2(kNewType, 88)), other) << "refused by the server";

    CQuestItemDisplayer notice;
    QuestSystemManager::Instance().SetNoticeDisplay(&notice);
    // The client without a data folder has no text table: the test's holds the notice's texts.
    CTextTable texts{"nodata"};
    CTextTable* const savedTexts = g_pTextTable;
    g_pTextTable = &texts;
    for (const auto& [id, line] :
         {std::pair{1301, " class"}, std::pair{33, "changed"}, std::pair{6102, "Knight"},
          std::pair{6103, "Knight"}, std::pair{6104, "Knight"}}) {
        const std::string record = testsupport::tables::TextRecord(id, line).Bytes();
        texts.AddTextRecord(reinterpret_cast<const uint8_t*>(record.data()), record.size());
    }
    effects.played.clear();
    Feed(Unflat_180B, fixtures::ClassChangeBody(0, kNewType, std::string(50, '\0')));
    QuestSystemManager::Instance().SetNoticeDisplay(nullptr);
    const std::string classText = texts.GetClassText(kNewType);
    g_pTextTable = savedTexts;
    EXPECT_EQ(m_Graph->GetLocalPlayer(), hero);
    EXPECT_EQ(hero->GetID(), HalixID2(kNewType, kHeroId));
    EXPECT_EQ(m_Graph->FindEntity(HalixID2(kNewType, kHeroId)), hero);
    EXPECT_TRUE(party.HasMemberKey(HalixID2(kNewType, kHeroId)));
    ASSERT_EQ(effects.played.size(), 1u);
    EXPECT_EQ(effects.played[0].first, HalixID2(kNewType, kHeroId));
    EXPECT_FALSE(classText.empty());
    EXPECT_EQ(notice.GetText(), classText + " class changed");

    // The class-change item's answer (0x141C) takes the same way: the type word at byte 66.
    ASSERT_NE(HalixItemSlotManager::GetLocal(), nullptr);
    constexpr uint32_t kItemType = kHeroType + 3;
    std::string itemReply(70, '\0');
    for (int i = 0; i < 4; ++i)
        itemReply[66 + static_cast<size_t>(i)] = static_cast<char>(kItemType >> (8 * i));
    effects.played.clear();
    Feed(Unflat_141C, itemReply);
    EXPECT_EQ(hero->GetID(), HalixID2(kItemType, kHeroId));
    EXPECT_EQ(m_Graph->GetLocalPlayer(), hero);
    EXPECT_TRUE(party.HasMemberKey(HalixID2(kItemType, kHeroId)));
    EXPECT_FALSE(party.HasMemberKey(HalixID2(kNewType, kHeroId)));
    ASSERT_EQ(effects.played.size(), 1u);
    EXPECT_EQ(effects.played[0].second, 3 << 16 | 64);
    party.Clear();
}

// The character selection scene lights the scene with its own preference and shortens the far plane;
// the start of the game applies the video options, whose view range brings back the far plane and the
// world's own preference (here the empty one of a client without a data folder).
TEST_F(EntityWiringTest, TheStartGameReplyBringsBackTheWorldsLightAndViewRange) {
    Halix3DClass* system = Halix3DClass::Get();
    ASSERT_TRUE(system && system->GetDevice() && system->GetCamera());
    HalixD3DDevice* device = system->GetDevice();
    CGameOptionStore* options = CGameOptionStore::GetInstance();
    ASSERT_NE(options, nullptr);
    options->m_ViewRange = 2;
    options->m_DetailLevel = 0;
    system->GetCamera()->SetFarPlane(8000.0f);
    device->SetAmbientColor(1.0f, 1.0f, 1.0f);
    device->Material().Diffuse = D3DCOLORVALUE{1.0f, 1.0f, 1.0f, 1.0f};

    ASSERT_NE(MapLoginReceivers::GetInstance(), nullptr);
    MapLoginReceivers::GetInstance()->StartGame(MapLoginStartGame{});
    EXPECT_EQ(system->GetCamera()->GetFarPlane(), 80000.0f);
    EXPECT_EQ(system->GetDetailLevel(), 0);
    float r = -1.0f, g = -1.0f, b = -1.0f;
    device->GetAmbientColour(&r, &g, &b);
    EXPECT_EQ(r + g + b, 0.0f);
    EXPECT_EQ(device->GetMaterial().Diffuse.r, 0.0f);

    options->SetViewRange(7);
    EXPECT_EQ(options->m_ViewRange, 7);
    EXPECT_EQ(system->GetCamera()->GetFarPlane(), 80000.0f) << "an unknown range is only stored";
}

TEST_F(EntityWiringTest, RelocationAppliesAnotherEntitysCommandsAndClosesTheLocalPlayersBoxes) {
    NetEntityClass2* hero = EnterAsHero();
    NetEntityClass2* wolf = AddWolf(5);
    ASSERT_TRUE(hero && wolf);
    // The wolf's blow waits in its queue until the wolf is relocated.
    fixtures::AttackFields blow;
    blow.type = kWolfType;
    blow.id = 5;
    fixtures::HitFields hit;
    hit.sequence = 3;
    hit.type = kHeroType;
    hit.id = kHeroId;
    hit.result = 1;
    hit.hp = 40;
    hit.mp = 30;
    blow.hits = {hit};
    Feed(Unflat_1301, fixtures::AttackResultBody(blow));
    EXPECT_EQ(hero->GetHP(), 80);
    // The wolf is playing that blow when the server relocates it.
    CNetCommandManager* commands = CNetCommandManager::GetInstance();
    ASSERT_NE(commands, nullptr);
    wolf->SetCurrentCommand(commands->GetFrontCommand(wolf->GetID()));
    ASSERT_NE(wolf->GetCurrentCommand(), nullptr);
    Feed(Unflat_1206, fixtures::PlacedAgainBody(1, kWolfType, 5, 90, 10, 1500.0f, 0.0f, 1500.0f));
    EXPECT_EQ(hero->GetHP(), 40) << "the queued blow landed";
    EXPECT_FLOAT_EQ(wolf->GetScenePosition().x, 1500.0f);
    EXPECT_EQ(wolf->GetCurrentCommand(), nullptr) << "its record went back to the pool";

    // The pool hands that record to the next blow, here another wolf's; when the relocated wolf's state
    // ends it releases its current command, which must not be the other wolf's.
    NetEntityClass2* second = AddWolf(6);
    ASSERT_NE(second, nullptr);
    blow.id = 6;
    Feed(Unflat_1301, fixtures::AttackResultBody(blow));
    ASSERT_EQ(commands->CountCommands(second->GetID()), 1);
    if (wolf->GetCurrentCommand()) commands->RemoveCommand(wolf->GetCurrentCommand());
    EXPECT_EQ(commands->CountCommands(second->GetID()), 1) << "the other wolf's blow is still queued";

    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    ASSERT_NE(boxes, nullptr);
    boxes->ShowMessageBox(0, 21, HalixID2(), 0, 0, 100, 100, "revive?", true, false, 0.0f);
    boxes->ShowMessageBox(0, 22, HalixID2(), 0, 0, 100, 100, "return?", true, false, 0.0f);
    ASSERT_TRUE(boxes->IsKindOpen(21) && boxes->IsKindOpen(22));
    CCircumstancesHandler* circumstances = CCircumstancesHandler::GetInstance();
    ASSERT_NE(circumstances, nullptr);
    circumstances->SetTeleportPending(true);
    Feed(Unflat_1206, fixtures::PlacedAgainBody(0, kHeroType, kHeroId, 70, 20, 2500.0f, 0.0f, 2500.0f));
    EXPECT_FALSE(boxes->IsKindOpen(21));
    EXPECT_FALSE(boxes->IsKindOpen(22));
    EXPECT_FALSE(circumstances->IsTeleportPending()) << "the relocation answers a waiting teleport";
    EXPECT_FLOAT_EQ(hero->GetScenePosition().x, 2500.0f);
}

TEST_F(EntityWiringTest, ThePlayerStateMessagesReachTheScenesPlayersAndTheLocalPlayer) {
    auto* hero = dynamic_cast<CPlayer*>(EnterAsHero());
    ASSERT_NE(hero, nullptr);
    MapLoginReceivers* receivers = MapLoginReceivers::GetInstance();
    ASSERT_NE(receivers, nullptr);
    ClientPlayerState& state = receivers->GetPlayerState();
    EXPECT_EQ(state.LocalPlayerName(), "Aldric");
    testsupport::RecordingChat chat;

    testsupport::BugReportCapture reports;
    // Costume broadcasts: a player in the scene takes the word, a player nowhere is reported.
    std::string body(8, '\0');
    const uint32_t costumeShown = 0x13;
    std::memcpy(body.data(), &kHeroId, 4);
    std::memcpy(body.data() + 4, &costumeShown, 4);
    Feed(Unflat_CharOptionBroadCast, body);
    EXPECT_EQ(hero->GetCharOptions(), costumeShown);
    EXPECT_EQ(reports.Count("Player Not Found"), 0u);
    body[0] = 99;
    Feed(Unflat_CharOptionBroadCast, body);
    EXPECT_EQ(reports.Count("Player Not Found"), 1u);

    // A GM penalty naming the local player restricts its items; the notice's mute silences its chat.
    Feed(Unflat_1B16, fixtures::TimedPenaltyBody(0, 3, "Aldric"));
    ASSERT_NE(hero->GetItemSlots(), nullptr);
    EXPECT_EQ(hero->GetItemSlots()->GetTimedStateMinutesLeft(), 3);

    // A PvP event of the hero's records the other player and makes the hero an aggressor.
    std::string pvp(21, '\0');
    const uint32_t other = 4242;
    std::memcpy(pvp.data() + 4, &kHeroId, 4);
    std::memcpy(pvp.data() + 12, &other, 4);
    Feed(Unflat_1310, pvp);
    ASSERT_NE(hero->GetPvPSystem(), nullptr);
    EXPECT_EQ(hero->GetPvPSystem()->GetOpponent(), 4242);
    EXPECT_EQ(hero->GetPvPSystem()->GetModeTimer().GetMode(), 2);

    // The character information is a list of chat lines of kind 12: the name first, the play time last.
    std::string info(163, '\0');
    std::memcpy(info.data() + 125, "Bryn", 4);
    const int32_t seconds = 2 * 86400 + 3 * 3600 + 4 * 60 + 5;
    std::memcpy(info.data() + 150, &seconds, 4);
    chat.lines.clear();
    chat.kinds.clear();
    Feed(Unflat_1B19, info);
    ASSERT_EQ(chat.lines.size(), 18u);
    EXPECT_EQ(chat.lines.front(), "Bryn");
    EXPECT_EQ(chat.lines[14], "Bryn") << "the guild name, then the name again";
    // Two days, three hours, four minutes and five seconds.
    const std::string& time = chat.lines.back();
    const size_t days = time.find(" : 2 "), hours = time.find(" 3 "), minutes = time.find(" 4 "),
                 secs = time.find(" 5 ");
    EXPECT_TRUE(days != std::string::npos && days < hours && hours < minutes && minutes < secs &&
                secs != std::string::npos)
        << time;
    EXPECT_EQ(chat.kinds, std::vector<int>(18, 12));

    // A server notice opens an OK box of kind 33.
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    ASSERT_NE(boxes, nullptr);
    Feed(Unflat_0201, std::string(1, '\x09'));
    EXPECT_TRUE(boxes->IsKindOpen(33));
}

// The skill animation tables read the weapon in the player's own equipment slot 5.
TEST_F(EntityWiringTest, TheSkillAnimationTablesSeeTheEquippedWeapon) {
    auto* hero = dynamic_cast<CPlayer*>(EnterAsHero());
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(hero->GetItemSlots(), nullptr);
    const SkillAnimationHooks& hooks = GetSkillAnimationHooks();
    ASSERT_TRUE(hooks.weaponAttribute);
    EXPECT_EQ(hooks.weaponAttribute(hero), -1) << "no weapon";
    auto* wand = new HalixItem(HalixID2(0x10001, 5), nullptr);
    wand->SetAttribute(0, 12);
    ASSERT_EQ(hero->GetItemSlots()->PutItem(HalixItemSlotManager::kEquipInven, 5, wand), 1);
    EXPECT_EQ(hooks.weaponAttribute(hero), 12);
    EXPECT_EQ(hooks.weaponAttribute(AddWolf(9)), -1) << "only players carry weapons";
}

}  // namespace
