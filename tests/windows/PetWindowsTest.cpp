// The pet windows and the item-pet messages as the client builds them: the program's window classes and
// readers, the local player on a flat world, a loot pet item and foods in the bag, and a recording
// dispatcher for the sends. Replies are written field by field from their layouts.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "InteractionWiringReset.h"
#include "core/PerformanceTime.h"
#include "entity/ActorCacheManager.h"
#include "entity/CEntityFactory.h"
#include "entity/CPlayer.h"
#include "entity/EntityTemplateDb.h"
#include "entity/HalixActorClass.h"
#include "entity/ItemPetEntity.h"
#include "entity/NetEntityStateHooks.h"
#include "entity/SceneNetEntityLink.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemSlotHooks.h"
#include "item/ItemTestKit.h"
#include "item/ItemTextsKit.h"
#include "net/NetEntityLink.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/CompositionRoot.h"
#include "support/BugReportCapture.h"
#include "support/FakeActorModel.h"
#include "support/FakeItemDisposer.h"
#include "support/FlatEntityWorld.h"
#include "support/ManualClock.h"
#include "support/PartyLayouts.h"
#include "support/PetLayouts.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "support/ScreenSize.h"
#include "support/WarpFixtures.h"
#include "tables/CEntityScriptTable.h"
#include "tables/EntityScript.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlCheckBox.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlTestEnv.h"
#include "ui/UIScreen.h"
#include "windows/hud/CUIMiniMapSub.h"
#include "windows/hud/CUIMiniPartyMemberStatus.h"
#include "windows/pets/CNpcPetRevivalTrade.h"
#include "windows/pets/CUIMiniPetStatus.h"
#include "windows/pets/CUIPetAbilityWindows.h"
#include "windows/pets/CUIPetLootPickOpt.h"
#include "windows/pets/CUIPetMgr.h"
#include "windows/pets/ItemPetMessages.h"

namespace pettest {
namespace {

using testsupport::FakeItemDisposer;

constexpr uint32_t kPlayerType = 0x30100, kPetScriptType = 0x3E0004;
constexpr uint32_t kLootPet = 0x3E0101, kFood = 0x3F0001, kSpeedFood = 0x3F0002, kRevival = 0x3F0003;
constexpr uint32_t kPetId = 501, kFoodId = 502;
constexpr int kBag = 1, kPetSlot = 24, kFoodSlot = 25;

std::string B(int v) {
    return std::string(1, static_cast<char>(v));
}
std::string Le32(uint32_t v) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
    return out;
}
std::string Ref(uint32_t type, uint32_t id, int inven, int slot) {
    return Le32(type) + Le32(id) + B(inven) + B(slot);
}

// 0x0101: result, level - 1, starvation at 6, growth at 10, cool-down at 14, satiety at 32, 36, 37.
std::string Info(int step, uint32_t starvation, uint32_t growth, uint32_t satiety, int rebirths) {
    std::string b(38, '\0');
    b[1] = static_cast<char>(step);
    b.replace(6, 4, Le32(starvation));
    b.replace(10, 4, Le32(growth));
    b.replace(32, 4, Le32(satiety));
    b[37] = static_cast<char>(rebirths);
    return b;
}

class PetWindowsTest : public uitest::EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        testsupport::WritePetLayouts(env.dir.Path());
        testsupport::WritePartyLayouts(env.dir.Path());
        auto player = std::make_unique<PlayerScript>();
        scripts.RegisterScript(kPlayerType, std::move(player));
        auto pet = std::make_unique<PetAsItemScript>();
        pet->m_Type = kPetScriptType;
        pet->m_PetAbility = 4;
        petScript = pet.get();
        scripts.RegisterScript(kPetScriptType, std::move(pet));
        EntityTemplateDb::SetScriptTable(&scripts);
        kit.AddScript(kLootPet, 93, {{42, 1}, {37, 10}, {48, 5}, {118, 5}}, "loot pet");
        kit.AddScript(kFood, 72, {{45, 10}}, "food");
        kit.AddScript(kSpeedFood, 69, {{45, 10}}, "speed food");
        kit.AddScript(kRevival, 150, {}, "revival");
        slots.Reset(nullptr);
        HalixItemSlotManager::SetLocal(&slots);
        const HalixID2 key(kPlayerType, 77);
        const D3DXVECTOR3 at(1000, testsupport::FlatGround::kGround, 1000), rot(0, 0, 0), scale(1, 1, 1);
        me.Setup(&key, "Me", &at, &rot, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&me);
        world.graph.SetLocalPlayerKey(me.GetID());
        NetEntityLink::Install(&sceneLink);

        CUIWindowMgr::ClearWindowClasses();
        GetItemSlotHooks() = ItemSlotHooks{};
        InstallItemWiring();
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        items = std::make_unique<FakeItemDisposer>();
        ResetMessageFunctions();
        InstallMessageReaders();
        windows = std::make_unique<CUIWindowMgr>();
        chat = std::make_unique<testsupport::RecordingChat>();
        petItem = kit.Put(slots, kLootPet, kPetId, kBag, kPetSlot);
        food = kit.Put(slots, kFood, kFoodId, kBag, kFoodSlot, 3);
    }
    void TearDown() override {
        env.mouse.SetHeldItem(nullptr);
        DetachItemPet(&me, false, false);
        ReleaseAllFadingItemPets();
        chat.reset();
        windows.reset();
        items.reset();
        interactiontest::ResetInteractionWiring();
        NetEntityLink::Install(nullptr);
        world.graph.RemoveEntity(&me);
        world.graph.SetLocalPlayerKey(HalixID2());
        HalixItemSlotManager::SetLocal(nullptr);
        EntityTemplateDb::SetScriptTable(nullptr);
        ResetMessageFunctions();
        EditFixture::TearDown();
    }

    CUIPetMgr* Mgr() { return dynamic_cast<CUIPetMgr*>(windows->FindWindowById(CUIPetMgr::kWindowId)); }
    CUIPetAbilityWindow* LootWindow() { return Mgr() ? Mgr()->WindowOfKind(4) : nullptr; }

    // The pet item used and its summon answered: the pet follows and its window opens.
    void Summon(bool enabled = true) {
        ASSERT_TRUE(slots.TryUsePetItem(petItem));
        const auto sent = TakeSent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].id, 0x0102);
        FakeItemDisposer::Deliver(
            0x0102, B(0) + Ref(kLootPet, kPetId, kBag, kPetSlot) + B(0) + B(enabled) + std::string(4, '\0'));
    }
    void Over(CUIBase& window, int control) {
        const CUIControlBase* c = window.GetControl(control);
        ASSERT_NE(c, nullptr);
        MoveMouse(c->m_X + c->m_Width / 2, c->m_Y + c->m_Height / 2);
        window.OnMouseMove();
    }
    void Click(CUIBase& window, int control) {
        Over(window, control);
        window.OnLButtonDown();
        window.OnLButtonUp();
    }
    void Drop(CUIBase& window, HalixItem* item, int control) {
        env.mouse.SetHeldItem(item);
        Over(window, control);
        window.OnLButtonUp();
        env.mouse.SetHeldItem(nullptr);
    }
    std::vector<FakeItemDisposer::Sent> TakeSent() {
        std::vector<FakeItemDisposer::Sent> out;
        out.swap(items->sent);
        return out;
    }
    std::string LastLine() const { return chat->lines.empty() ? "(none)" : chat->lines.back(); }

    testsupport::FlatEntityWorld world;
    CEntityFactory factory{0.1f};
    testsupport::ScopedFeatures features{{4, 1}, {77, 1}, {174, 1}, {191, 1}, {113, 1}};
    itemtest::ItemTestKit kit;
    itemtest::ScopedTexts texts{5020, 5026, 5027, 5040, 5046, 5047, 5052, 5061,  5064, 5066, 5067,
                                5069, 5099, 5248, 5253, 5802, 1105, 5096, 40102, 4103, 2115};
    CEntityScriptTable scripts{""};
    PetAsItemScript* petScript = nullptr;
    HalixItemSlotManager slots;
    SceneNetEntityLink sceneLink;
    CPlayer me;
    std::unique_ptr<FakeItemDisposer> items;
    std::unique_ptr<CUIWindowMgr> windows;
    std::unique_ptr<testsupport::RecordingChat> chat;
    HalixItem* petItem = nullptr;
    HalixItem* food = nullptr;
};

// The party strip standing where the pet's strip opens moves below it.
TEST_F(PetWindowsTest, ThePetStripOpeningMovesThePartyStripBelowIt) {
    windows->OpenWindowById(CUIMiniPartyMemberStatus::kWindowId, 0);
    CUIBase* party = windows->FindWindowById(CUIMiniPartyMemberStatus::kWindowId);
    ASSERT_NE(party, nullptr);
    ASSERT_TRUE(windows->IsWindowOpen(CUIMiniPartyMemberStatus::kWindowId));
    party->SetRect(0, 102, party->m_Width, party->m_Height);
    ASSERT_NO_FATAL_FAILURE(Summon());
    CUIBase* strip = windows->FindWindowById(CUIMiniPetStatus::kWindowId);
    ASSERT_TRUE(windows->IsWindowOpen(CUIMiniPetStatus::kWindowId));
    EXPECT_EQ(strip->m_Y, 102);
    EXPECT_EQ(party->m_X, strip->m_X);
    EXPECT_EQ(party->m_Y, strip->m_Y + strip->m_Height);

    // Dragged away and then closed, the pet strip goes back to its corner; the party strip under that
    // corner takes its place again.
    strip->SetPosition(300, 400);
    strip->Hide();
    EXPECT_EQ(strip->m_Y, 102);
    EXPECT_EQ(party->m_X, 0);
    EXPECT_EQ(party->m_Y, 102);
}

TEST_F(PetWindowsTest, ASecondSummonAnswerLeavesThePetThatIsOut) {
    ASSERT_NO_FATAL_FAILURE(Summon());
    ItemPetEntity* pet = FindItemPet(&me);
    ASSERT_NE(pet, nullptr);
    TakeSent();
    FakeItemDisposer::Deliver(
        0x0102, B(0) + Ref(kLootPet, kPetId, kBag, kPetSlot) + B(0) + B(0) + std::string(4, '\0'));
    EXPECT_EQ(FindItemPet(&me), pet);
    EXPECT_TRUE(pet->IsEnabled());
    EXPECT_EQ(LastLine(), "T5046") << "no second line";
    EXPECT_TRUE(TakeSent().empty());
}

TEST_F(PetWindowsTest, ASummonedPetFollowsItsOwnerAndItsWindowOpens) {
    ASSERT_NE(Mgr(), nullptr);
    ASSERT_NO_FATAL_FAILURE(Summon());
    ItemPetEntity* pet = FindItemPet(&me);
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->GetPetKindIndex(), 4);
    EXPECT_TRUE(pet->IsEnabled());
    EXPECT_TRUE(petItem->IsInUse());
    EXPECT_EQ(Mgr()->m_curwinptr, LootWindow());
    EXPECT_TRUE(windows->IsWindowOpen(CUIPetMgr::kWindowId));
    EXPECT_TRUE(windows->IsWindowOpen(CUIMiniPetStatus::kWindowId));
    EXPECT_EQ(LastLine(), "T5046");
    // The status request follows the summon, with the pet item's body.
    const auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x0101);
    EXPECT_EQ(sent[0].body, Ref(kLootPet, kPetId, kBag, kPetSlot));

    FakeItemDisposer::Deliver(0x0101, Info(1, 60000, 700, 0, 2));
    EXPECT_EQ(LootWindow()->m_level, 2);
    EXPECT_EQ(LootWindow()->m_growth, 700);
    EXPECT_EQ(pet->GetLevel(), 2);
    EXPECT_EQ(petItem->GetOption(42), 2) << "700 / 256";
    EXPECT_EQ(petItem->GetOption(43), 700 % 256);
    EXPECT_EQ(LootWindow()->m_rebirthused, 2);

    // The owner walks off: the pet queues the owner's place and walks there.
    UpdateItemPetFollow(&me);
    EXPECT_TRUE(pet->GetPath().empty()) << "within 400 of the pet";
    me.SetPosition(D3DXVECTOR3(1800, testsupport::FlatGround::kGround, 1000));
    UpdateItemPetFollow(&me);
    ASSERT_EQ(pet->GetPath().size(), 1u);
    const float before = std::abs(pet->GetPosition().x - 1800.0f);
    for (int i = 0; i < 20; ++i) {
        UpdateItemPetFollow(&me);
        pet->ProcessUpdateEvent();
    }
    EXPECT_LT(std::abs(pet->GetPosition().x - 1800.0f), before);
}

// With the side-button strip (feature 113) the folded window goes back behind the strip's pet button,
// which it unlocks; the end of the hunger alarm locks it again.
// The game effects the pet and its owner show: (PET effect or ETC effect, started or stopped).
struct EffectLog : testsupport::FakeSkills {
    void Notice(NetEntityClass2* entity, EntityStateNotice notice, uint32_t arg) override {
        if (!dynamic_cast<ItemPetEntity*>(entity)) return;
        if (notice == EntityStateNotice::kPetEffectStart) pet.push_back(int32_t(arg));
        if (notice == EntityStateNotice::kPetEffectStop) pet.push_back(-int32_t(arg));
        if (notice == EntityStateNotice::kEtcEffectStart) petEtc.push_back(arg);
    }
    void PlayEtcEffect(CPlayer*, int32_t id, int32_t subtype) override {
        owner.push_back(id << 16 | subtype);
    }
    std::vector<int32_t> pet;  // negative: stopped
    std::vector<uint32_t> petEtc;
    std::vector<int32_t> owner;
};

// While the pet is out every pet item the player carries is held (dimmed, not movable, not for sale),
// until the pet is sent back or dies.
TEST_F(PetWindowsTest, ASummonHoldsEveryPetItemUntilThePetLeavesOrDies) {
    HalixItem* second = kit.Put(slots, kLootPet, 601, kBag, 27);
    ASSERT_NE(second, nullptr);
    const struct {
        const char* ending;
        uint16_t id;
        std::string body;
    } endings[] = {{"sent back", 0x0103, B(0) + Ref(kLootPet, kPetId, kBag, kPetSlot)},
                   {"died", 0x0106, Ref(kLootPet, kPetId, kBag, kPetSlot)}};
    for (const auto& end : endings) {
        ASSERT_NO_FATAL_FAILURE(Summon());
        ASSERT_NE(FindItemPet(&me), nullptr) << end.ending;
        EXPECT_TRUE(petItem->IsInUse()) << end.ending;
        EXPECT_TRUE(second->IsInUse()) << end.ending;
        FakeItemDisposer::Deliver(end.id, end.body);
        EXPECT_EQ(FindItemPet(&me), nullptr) << end.ending;
        EXPECT_FALSE(petItem->IsInUse()) << end.ending;
        EXPECT_FALSE(second->IsInUse()) << end.ending;
        TakeSent();
    }
}

// A level-up shows effect 52, the aura modes swap effects 47 to 49, a full bag at pick-up shows ETC 132,
// and the put-away pet dies away with effect 45; its items are stamped when they are put away.
TEST_F(PetWindowsTest, ThePetShowsItsLevelAuraAndDepartureEffects) {
    EffectLog effects;
    ASSERT_NO_FATAL_FAILURE(Summon());
    ItemPetEntity* pet = FindItemPet(&me);
    ASSERT_NE(pet, nullptr);
    ASSERT_FALSE(effects.pet.empty());
    EXPECT_EQ(effects.pet.back(), 50) << "enabled";
    effects.pet.clear();
    pet->SetAuraMode(2);
    EXPECT_EQ(effects.pet, (std::vector<int32_t>{-48, -47, -49, 47}));
    effects.pet.clear();
    pet->ClearAuraMode(2);
    EXPECT_EQ(effects.pet, std::vector<int32_t>{-47});
    EXPECT_EQ(pet->GetAuraMode(), 0);
    effects.pet.clear();

    FakeItemDisposer::Deliver(0x0110, Ref(kLootPet, kPetId, kBag, kPetSlot) + B(1));
    EXPECT_EQ(pet->GetLevel(), 2);
    EXPECT_EQ(effects.pet, (std::vector<int32_t>{50, 52}));
    FakeItemDisposer::Deliver(0x011A, B(37) + std::string(60, '\0'));
    EXPECT_EQ(effects.petEtc, std::vector<uint32_t>{132});

    effects.pet.clear();
    world.clock.Advance(5.0);
    const double stampBefore = petItem->GetTimeStamp();
    FakeItemDisposer::Deliver(0x0103, B(0) + Ref(kLootPet, kPetId, kBag, kPetSlot));
    ASSERT_EQ(CountFadingItemPets(), 1u);
    EXPECT_GT(petItem->GetTimeStamp(), stampBefore);
    for (int i = 0; i < 3 && effects.pet.empty(); ++i) pet->ProcessUpdateEvent();
    EXPECT_EQ(effects.pet, std::vector<int32_t>{45});
}

// A look upgrade puts the new variant on the pet's model as the message comes, not when the pet next
// stands idle: a pet following its owner showed the old look for everyone until it was summoned again.
TEST_F(PetWindowsTest, ALookUpgradeShowsAtOnceWhileThePetFollows) {
    petScript->m_Text4 = "model_pet";
    testsupport::FakeActorModel model;
    ActorCacheManager cache{false};
    cache.SuspendLoading(true, false);  // models load at once
    EntityTemplateDb db{nullptr};
    ItemPetHooks& hooks = GetItemPetHooks();
    struct Restore {
        ItemPetHooks& hooks;
        const ItemPetHooks saved;
        ~Restore() { hooks = saved; }
    } restore{hooks, hooks};
    std::vector<std::pair<int32_t, int32_t>> looks;
    hooks.changePartVariant = [&](int32_t, HalixActorInst*, int32_t from, int32_t to, const CItemScript*) {
        looks.push_back({from, to});
    };
    ASSERT_NO_FATAL_FAILURE(Summon());
    ItemPetEntity* pet = FindItemPet(&me);
    ASSERT_NE(pet, nullptr);
    // With loading suspended the model is built as the pet is made: nothing waits on the loader's
    // thread (a wall-clock wait for it failed on a busy machine). The look comes on the first frame.
    ASSERT_TRUE(cache.IsLoadingSuspended());
    ASSERT_NE(pet->GetActor(), nullptr);
    ASSERT_TRUE(pet->GetActor()->CheckLoaded());
    pet->ProcessUpdateEvent();
    ASSERT_EQ(looks, (std::vector<std::pair<int32_t, int32_t>>{{-1, 1}})) << "the summoned look";
    me.SetPosition(D3DXVECTOR3(1800, testsupport::FlatGround::kGround, 1000));
    UpdateItemPetFollow(&me);
    pet->ProcessUpdateEvent();

    FakeItemDisposer::Deliver(0x0110, Ref(kLootPet, kPetId, kBag, kPetSlot) + B(1));
    EXPECT_EQ(looks.back(), std::make_pair(1, 2));
    FakeItemDisposer::Deliver(0x010E, Le32(kPlayerType) + Le32(77) + B(2));
    EXPECT_EQ(looks.back(), std::make_pair(2, 3));
    const size_t shown = looks.size();
    FakeItemDisposer::Deliver(0x010E, Le32(kPlayerType) + Le32(77) + B(2));
    for (int i = 0; i < 3; ++i) pet->ProcessUpdateEvent();
    EXPECT_EQ(looks.size(), shown) << "the same step again changes nothing";
}

// The healing pet's reply heals the owner with ETC effect 134 and the pet's effect 51; no mana means no
// healing at all. (The amounts line needs the healing panel, which this fixture's layouts do not build.)
TEST_F(PetWindowsTest, TheHealingPetsReplyHealsWithItsEffects) {
    constexpr uint32_t kHealPet = 0x3E0108, kHealScript = 0x3E0008, kHealId = 601;
    testsupport::ScopedFeatures heal({{167, 1}});
    auto script = std::make_unique<PetAsItemScript>();
    script->m_Type = kHealScript;
    script->m_PetAbility = 8;
    scripts.RegisterScript(kHealScript, std::move(script));
    kit.AddScript(kHealPet, 148,
                  {{42, 1}, {37, 10}, {90, 30}, {91, 40}, {92, 50}, {93, 10}, {94, 20}, {95, 25}},
                  "heal pet");
    HalixItem* healer = kit.Put(slots, kHealPet, kHealId, kBag, 26);
    ASSERT_TRUE(slots.TryUsePetItem(healer));
    FakeItemDisposer::Deliver(0x0102,
                              B(0) + Ref(kHealPet, kHealId, kBag, 26) + B(0) + B(1) + std::string(4, '\0'));
    ItemPetEntity* pet = FindItemPet(&me);
    ASSERT_NE(pet, nullptr);
    ASSERT_EQ(pet->GetPetKindIndex(), 8);
    FakeItemDisposer::Deliver(0x0101, Info(1, 60000, 700, 0, 0));
    TakeSent();
    me.SetMaxHP(100);
    me.SetMaxMP(100);
    EffectLog effects;
    const auto reply = [](int32_t hp, int32_t mp) {
        return Le32(9) + B(0) + Le32(uint32_t(hp)) + Le32(500) + Le32(uint32_t(mp)) + Le32(200);
    };
    FakeItemDisposer::Deliver(0x0120, reply(300, 0));
    EXPECT_TRUE(effects.owner.empty());
    EXPECT_EQ(me.GetMaxHP(), 100);

    FakeItemDisposer::Deliver(0x0120, reply(300, 150));
    EXPECT_EQ(me.GetMaxHP(), 500);
    EXPECT_EQ(me.GetMaxMP(), 200);
    EXPECT_EQ(effects.owner, std::vector<int32_t>{134});
    ASSERT_FALSE(effects.pet.empty());
    EXPECT_EQ(effects.pet.back(), 51);
    const auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x0101);
}

TEST_F(PetWindowsTest, FoldingUnlocksTheStripsPetButtonWhichReopensTheWindow) {
    auto* strip = dynamic_cast<CUIMiniMapSub*>(windows->FindWindowById(CUIMiniMapSub::kWindowId));
    if (!strip) {
        strip = new CUIMiniMapSub(windows.get());
        windows->RegisterWindow(strip);
    }
    ASSERT_NO_FATAL_FAILURE(Summon());
    ASSERT_TRUE(windows->IsWindowOpen(CUIPetMgr::kWindowId));
    EXPECT_EQ(strip->m_PetLocked, 1);
    Click(*LootWindow(), 1);
    EXPECT_FALSE(windows->IsWindowOpen(CUIPetMgr::kWindowId));
    EXPECT_EQ(strip->m_PetLocked, 0) << "the strip's pet button reopens the window";
    LootWindow()->ClearHungerAlarm();
    EXPECT_EQ(strip->m_PetLocked, 1);
    FakeItemDisposer::Deliver(0x0111, B(0));
    EXPECT_EQ(strip->m_PetLocked, 0) << "a hungry pet's alarm frees the strip's pet button";
}

// Where pets may not come out the summon leaves the item on the pet list with no pet; the server's
// status still lands on that item.
TEST_F(PetWindowsTest, AStatusWithNoPetOutStillLandsOnThePetListsItem) {
    testsupport::ScopedFeatures noPets{{4, 0}};
    ASSERT_NO_FATAL_FAILURE(Summon());
    ASSERT_EQ(FindItemPet(&me), nullptr);
    std::string status = Info(2, 0, 3 * 256 + 5, 0, 1);
    status[36] = 9;
    FakeItemDisposer::Deliver(0x0101, status);
    EXPECT_EQ(petItem->GetOption(41), 2);
    EXPECT_EQ(petItem->GetOption(42), 3);
    EXPECT_EQ(petItem->GetOption(43), 5);
    EXPECT_EQ(petItem->GetOption(44), 9);
    EXPECT_EQ(petItem->GetOption(77), 1);
}

TEST_F(PetWindowsTest, BodiesOfTheFamilyAreReadAtTheirOwnSize) {
    ASSERT_NO_FATAL_FAILURE(Summon());
    TakeSent();
    FakeItemDisposer::Deliver(0x0101, Info(2, 0, 900, 0, 1).substr(0, 37));
    EXPECT_EQ(LootWindow()->m_level, 3) << "a short status reads its missing byte as 0";
    EXPECT_EQ(LootWindow()->m_rebirthused, 0);
    FakeItemDisposer::Deliver(0x0101, Info(1, 0, 900, 0, 1) + B(7));
    EXPECT_EQ(LootWindow()->m_level, 2) << "a long status is read up to its size";
    EXPECT_EQ(LootWindow()->m_rebirthused, 1);
    FakeItemDisposer::Deliver(0x0103, B(0) + Ref(kLootPet, kPetId, kBag, kPetSlot) + B(0));
    EXPECT_EQ(FindItemPet(&me), nullptr);
    EXPECT_EQ(CountFadingItemPets(), 1u) << "it fades before it goes";
    EXPECT_FALSE(windows->IsWindowOpen(CUIPetMgr::kWindowId));
    EXPECT_FALSE(petItem->IsInUse());
    EXPECT_EQ(LastLine(), "T5047");
}

TEST_F(PetWindowsTest, FeedingSendsTheFoodAndAnyReplyLetsItGo) {
    ASSERT_NO_FATAL_FAILURE(Summon());
    FakeItemDisposer::Deliver(0x0101, Info(0, 60000, 0, 0, 0));
    TakeSent();
    CUIPetAbilityWindow& window = *LootWindow();
    std::unique_ptr<HalixItem> other(kit.Item(kSpeedFood, 600));
    Drop(window, other.get(), 2);
    EXPECT_EQ(window.GetFoodItem(), nullptr);
    EXPECT_EQ(LastLine(), "T5027") << "another pet's food";
    Drop(window, food, 2);
    ASSERT_EQ(window.GetFoodItem(), food);
    EXPECT_TRUE(food->IsInUse());

    Click(window, 6);
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x0104);
    EXPECT_EQ(sent[0].body, Ref(kFood, kFoodId, kBag, kFoodSlot));
    EXPECT_FLOAT_EQ(window.m_gaugemax, 600000.0f) << "10 minutes";

    // A refusal still frees the food, but the pet stays hungry: its alarm goes on until it has eaten.
    FakeItemDisposer::Deliver(0x0111, B(0));
    ASSERT_EQ(window.m_alarm, 1);
    FakeItemDisposer::Deliver(
        0x0104, B(9) + Le32(kFoodId).substr(0, 3) + Le32(kFoodId).substr(3) + B(0) + B(0) + B(2));
    EXPECT_EQ(window.GetFoodItem(), nullptr);
    EXPECT_FALSE(food->IsInUse());
    EXPECT_EQ(food->GetCurStack(), 3);
    EXPECT_EQ(window.m_alarm, 1) << "refused";

    Drop(window, food, 2);
    Click(window, 6);
    TakeSent();
    FakeItemDisposer::Deliver(0x0104, B(0) + Le32(kFoodId) + B(0) + B(0) + B(2));
    EXPECT_EQ(food->GetCurStack(), 2);
    EXPECT_EQ(window.m_alarm, 0) << "fed";
    EXPECT_FALSE(food->IsInUse());
    EXPECT_EQ(LastLine(), "T5248");
}

// Attack, critical and damage keep a pending food across Hide; the other six let it go.
TEST_F(PetWindowsTest, HidingAnAbilityWindowReleasesItsFoodExceptTheChanceWindows) {
    ASSERT_NE(Mgr(), nullptr);
    for (size_t index = 0; index < Mgr()->m_winarray.size(); ++index) {
        CUIPetAbilityWindow* window = Mgr()->m_winarray[index];
        if (!window) continue;
        const bool keeps = dynamic_cast<CUIPetChanceWindow*>(window) != nullptr;
        HalixItem* f = food;
        Drop(*window, f, 2);
        ASSERT_EQ(window->GetFoodItem(), f) << "window " << index;
        window->Hide();
        EXPECT_EQ(window->GetFoodItem() != nullptr, keeps) << "window " << index;
        EXPECT_EQ(f->IsInUse(), keeps) << "window " << index;
        if (keeps) window->ReleaseFood();
    }
}

// The teleport waits for the owner's action lock (six seconds after its last combat action).
TEST_F(PetWindowsTest, ThePetTeleportIsRefusedWhileTheActionLockRuns) {
    constexpr uint32_t kTeleportPet = 0x3E0102, kTeleportPetId = 503;
    kit.AddScript(kTeleportPet, 68, {{42, 1}}, "teleport pet");
    petScript->m_PetAbility = 3;
    HalixItem* pet = kit.Put(slots, kTeleportPet, kTeleportPetId, kBag, 26);
    ASSERT_TRUE(slots.TryUsePetItem(pet));
    TakeSent();
    FakeItemDisposer::Deliver(
        0x0102, B(0) + Ref(kTeleportPet, kTeleportPetId, kBag, 26) + B(0) + B(1) + std::string(4, '\0'));
    TakeSent();
    auto* window = dynamic_cast<CUIPetTeleport*>(Mgr()->WindowOfKind(3));
    ASSERT_NE(window, nullptr);

    me.ResetOutOfCombatTime();
    me.AdvanceOutOfCombatTime(5.9f);
    window->RequestTeleport();
    EXPECT_EQ(LastLine(), "T2115");
    EXPECT_TRUE(TakeSent().empty());

    me.AdvanceOutOfCombatTime(0.2f);
    window->RequestTeleport();
    const auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x0108);
    EXPECT_EQ(sent[0].body, Ref(kTeleportPet, kTeleportPetId, kBag, 26));
}

// Landing in a dungeon sends the use being cast first, as a warp there does.
TEST_F(PetWindowsTest, APetTeleportIntoADungeonSendsTheUseBeingCast) {
    constexpr uint32_t kTeleportPet = 0x3E0102, kTeleportPetId = 503;
    kit.AddScript(kTeleportPet, 68, {{42, 1}}, "teleport pet");
    petScript->m_PetAbility = 3;
    HalixItem* pet = kit.Put(slots, kTeleportPet, kTeleportPetId, kBag, 26);
    ASSERT_TRUE(slots.TryUsePetItem(pet));
    FakeItemDisposer::Deliver(
        0x0102, B(0) + Ref(kTeleportPet, kTeleportPetId, kBag, 26) + B(0) + B(1) + std::string(4, '\0'));
    testsupport::RecordingUseItemFlush uses;
    auto point = [](float x, float y, float z) {
        std::string out(12, '\0');
        const float v[3] = {x, y, z};
        std::memcpy(out.data(), v, sizeof v);
        return out;
    };
    FakeItemDisposer::Deliver(0x0108, B(0) + point(1200.0f, 50.0f, 1100.0f));
    EXPECT_TRUE(uses.flushes.empty()) << "not a dungeon";
    FakeItemDisposer::Deliver(0x0108, B(0) + point(5.5f * 262144.0f, 50.0f, 1.5f * 262144.0f));
    EXPECT_EQ(uses.flushes, (std::vector<std::string>{"strict"})) << "tile (5, 1) is a dungeon";
}

TEST_F(PetWindowsTest, FeedingAPetThatIsNotHungryIsRefusedAndAsksForItsStatus) {
    ASSERT_NO_FATAL_FAILURE(Summon());
    TakeSent();
    CUIPetAbilityWindow& window = *LootWindow();
    EXPECT_GT(window.m_satiety, 0) << "a loot pet starts sated";
    Drop(window, food, 2);
    Click(window, 6);
    EXPECT_EQ(LastLine(), "T5020");
    EXPECT_EQ(window.GetFoodItem(), nullptr);
    const auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x0101);
}

TEST_F(PetWindowsTest, CountdownsAndTheAbilityList) {
    const double now = GetPerformanceTime();
    EXPECT_EQ(CUIPetAbilityWindow::Countdown(90500, now), 90500) << "less than a second passed";
    EXPECT_EQ(CUIPetAbilityWindow::Countdown(500, now - 2.0), 0) << "never below 0";

    ASSERT_NO_FATAL_FAILURE(Summon());
    FakeItemDisposer::Deliver(0x0101, Info(0, 0, 0, 0, 2));
    CUIPetAbilityWindow& window = *LootWindow();
    window.Draw();
    auto* list = dynamic_cast<CUIControlListBox*>(window.GetControl(7));
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->GetRowCount(), 10);
    EXPECT_STREQ(list->GetRowText(8), "T5099 3 / 5") << "five rebirths, two used";
    EXPECT_EQ(list->GetRow(9)->m_ColourIndex, 15) << "the enabled pet's status";
}

// A satiety time whose seconds read 00 blinks: five frames as it was, then white and green by turns,
// five frames each (the toggle set gives white, cleared gives green); 01 : 30 stays white.
TEST_F(PetWindowsTest, TheSatietyTimeBlinksWhileItsSecondsReadZero) {
    ASSERT_NO_FATAL_FAILURE(Summon());
    FakeItemDisposer::Deliver(0x0101, Info(0, 0, 0, 90500, 0));
    CUIPetAbilityWindow& window = *LootWindow();
    auto* time = dynamic_cast<CUIControlTextBox*>(window.GetControl(4));
    ASSERT_NE(time, nullptr);
    window.Draw();
    EXPECT_EQ(time->GetText(), std::string("01 : 30"));
    EXPECT_EQ(time->m_Colour, 0xFFFFFFFFu);
    window.SetSatietyTime(60000);
    std::vector<uint32_t> colours;
    for (int frame = 1; frame <= 15; ++frame) {
        window.Draw();
        colours.push_back(time->m_Colour);
    }
    EXPECT_EQ(time->GetText(), std::string("01 : 00"));
    const std::vector<uint32_t> expected = {
        0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,  // counting, then set: white
        0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF00FF00,  // cleared: green
        0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFFFFFFFF};
    EXPECT_EQ(colours, expected);
}

// The loot pet's list, row by row: level, what the ability does now and at the next level (with the
// bonus rows indented by 9 and 22 blanks), the starvation countdown, the rebirths and the status.
TEST_F(PetWindowsTest, TheLootPetsAbilityListReadsRowByRow) {
    itemtest::ScopedTexts rowTexts{5032, 5033, 5034, 5037, 1400026, 3020, 5042, 5038, 5099, 5053, 5054, 5055};
    ASSERT_NO_FATAL_FAILURE(Summon());
    FakeItemDisposer::Deliver(0x0101, Info(0, 0, 0, 0, 2));
    CUIPetAbilityWindow& window = *LootWindow();
    window.Draw();
    auto* list = dynamic_cast<CUIControlListBox*>(window.GetControl(7));
    ASSERT_NE(list, nullptr);
    const std::vector<std::string> expected = {
        "T5032 1 T5033",
        "",
        "T5034 T1400026",
        std::string(9, ' ') + "T3020 5 % T5042",
        "T5037 T1400026",
        std::string(22, ' ') + "T3020 0 % T5042",
        "",
        "T5038 00 : 00 : 00",
        "T5099 3 / 5",
        "T5053 T5054",
    };
    ASSERT_EQ(list->GetRowCount(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(std::string(list->GetRowText(static_cast<int>(i))), expected[i]) << "row " << i;
}

TEST_F(PetWindowsTest, LootOptionsAreLimitedByTheLevelAndConfirmedByTheServer) {
    ASSERT_NO_FATAL_FAILURE(Summon());
    TakeSent();
    auto* options = dynamic_cast<CUIPetLootPickOpt*>(windows->FindWindowById(CUIPetLootPickOpt::kWindowId));
    ASSERT_NE(options, nullptr);
    windows->OpenWindowById(CUIPetLootPickOpt::kWindowId, 0);
    for (int control : {15, 16, 11}) {
        auto* box = dynamic_cast<CUIControlCheckBox*>(options->GetControl(control));
        ASSERT_NE(box, nullptr);
        box->SetChecked(true);
        options->ToggleOption(control);
    }
    EXPECT_EQ(options->m_pickmask, 0x0007u);
    EXPECT_EQ(options->GetControl(2)->m_Visible, 0) << "a level-1 pet chooses three";
    Click(*options, CUIPetLootPickOpt::kConfirm);
    const auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x011B);
    EXPECT_EQ(sent[0].body, Ref(kLootPet, kPetId, kBag, kPetSlot) + B(7) + B(0));
    FakeItemDisposer::Deliver(0x011B, B(0) + B(2) + B(0));
    EXPECT_EQ(FindItemPet(&me)->GetLootOptions(), 2u);
    EXPECT_EQ(petItem->GetOption(61), 2);
    EXPECT_EQ(CUIPetLootPickOpt::LimitOfLevel(3), 13);
    EXPECT_EQ(CUIPetLootPickOpt::LimitOfLevel(2), 7);
}

TEST_F(PetWindowsTest, TheLootPetWalksToMoneyAndAsksToPickItUp) {
    ASSERT_NO_FATAL_FAILURE(Summon());
    TakeSent();
    ItemPetEntity* pet = FindItemPet(&me);
    pet->SetLootOptions(0x2);
    auto* money = world.Add(
        0xB0000, 9001, {pet->GetPosition().x + 300, testsupport::FlatGround::kGround, pet->GetPosition().z});
    world.Add(kFood, 9002,
              {pet->GetPosition().x - 300, testsupport::FlatGround::kGround, pet->GetPosition().z});
    UpdateItemPetFollow(&me);
    ASSERT_TRUE(pet->SearchLoot());
    EXPECT_EQ(pet->GetLootTargets().size(), 1u) << "only money is allowed";
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x0118);
    EXPECT_EQ(sent[0].body.size(), 38u);
    for (int i = 0; i < 30 && !slots.IsRequestPending(); ++i) pet->ProcessUpdateEvent();
    EXPECT_TRUE(slots.IsRequestPending()) << "the pick-up request went out";
    // Another player's notice of the pick-up ends the wait and removes the item.
    FakeItemDisposer::Deliver(
        0x011C, Le32(kPlayerType) + Le32(77) + std::string(8, '\0') + Le32(0xB0000) + Le32(9001));
    EXPECT_FALSE(slots.IsRequestPending());
    EXPECT_EQ(world.graph.FindEntity(money->GetID()), nullptr);
}

// The item slots wait for another reply as the pet reaches the item: the pick-up waits with them and goes
// out once they are free, instead of leaving the pet standing without a target.
TEST_F(PetWindowsTest, APickUpThatCannotGoOutYetIsSentOnceTheItemSlotsAreFree) {
    ASSERT_NO_FATAL_FAILURE(Summon());
    ItemPetEntity* pet = FindItemPet(&me);
    pet->SetLootOptions(0x2);
    world.Add(0xB0000, 9001,
              {pet->GetPosition().x + 300, testsupport::FlatGround::kGround, pet->GetPosition().z});
    UpdateItemPetFollow(&me);
    ASSERT_TRUE(pet->SearchLoot());
    slots.MarkRequestPending();
    for (int i = 0; i < 30; ++i) pet->ProcessUpdateEvent();
    EXPECT_FALSE(pet->IsPickUpPending());
    EXPECT_EQ(pet->GetLootTargets().size(), 1u) << "the item is still the pet's target";
    for (const auto& sent : TakeSent()) EXPECT_NE(sent.id, 0x011A);
    slots.ReleaseRequest();
    pet->ProcessUpdateEvent();
    EXPECT_TRUE(pet->IsPickUpPending());
    const auto sent = TakeSent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().id, 0x011A);
}

// A pick-up the server never answers is given up after a while: the request it holds is let go and the
// pet does not ask for that item again.
TEST_F(PetWindowsTest, AnUnansweredPickUpIsGivenUp) {
    ASSERT_NO_FATAL_FAILURE(Summon());
    ItemPetEntity* pet = FindItemPet(&me);
    pet->SetLootOptions(0x2);
    world.Add(0xB0000, 9001,
              {pet->GetPosition().x + 300, testsupport::FlatGround::kGround, pet->GetPosition().z});
    UpdateItemPetFollow(&me);
    ASSERT_TRUE(pet->SearchLoot());
    for (int i = 0; i < 30 && !slots.IsRequestPending(); ++i) pet->ProcessUpdateEvent();
    ASSERT_TRUE(pet->IsPickUpPending());
    TakeSent();
    world.clock.Advance(ItemPetEntity::kPickUpWaitSeconds - 0.5);
    pet->ProcessUpdateEvent();
    EXPECT_TRUE(pet->IsPickUpPending()) << "still within its time";
    world.clock.Advance(1.0);
    for (int i = 0; i < 5; ++i) pet->ProcessUpdateEvent();
    EXPECT_FALSE(pet->IsPickUpPending());
    EXPECT_FALSE(slots.IsRequestPending()) << "other requests may go out again";
    EXPECT_FALSE(pet->SearchLoot()) << "the unanswered item is not chosen again";
    for (const auto& sent : TakeSent()) EXPECT_NE(sent.id, 0x011A);
}

TEST_F(PetWindowsTest, TheRevivalWindowTakesOnlyADeadPetAndPreviewsItsValueUntilTheReply) {
    auto* revival =
        dynamic_cast<CNpcPetRevivalTrade*>(windows->FindWindowById(CNpcPetRevivalTrade::kWindowId));
    ASSERT_NE(revival, nullptr);
    // A pet item of the revival windows carries kind 62 in its type word.
    constexpr uint32_t kDeadPet = 0x3E0102;
    kit.AddScript(kDeadPet, 66, {{118, 5}}, "dead pet");
    HalixItem* pet = kit.Put(slots, kDeadPet, 801, kBag, 26);
    pet->SetOption(43, 250);
    HalixItem* item = kit.Put(slots, kRevival, 802, kBag, 27);
    auto openWithItem = [&] {
        ASSERT_TRUE(slots.TryUsePetRevivalItem(item));
        ASSERT_TRUE(windows->IsWindowOpen(CNpcPetRevivalTrade::kWindowId));
        EXPECT_EQ(revival->GetReviveItem(), item);
        EXPECT_TRUE(slots.IsRequestPending());
    };

    // Closed without a request, the window ends the item's wait.
    ASSERT_NO_FATAL_FAILURE(openWithItem());
    windows->CloseWindowById(CNpcPetRevivalTrade::kWindowId);
    EXPECT_FALSE(slots.IsRequestPending());
    EXPECT_FALSE(item->IsInUse());

    // Used while the NPC's revival is open, the item closes that window and is let go with its wait; the
    // NPC's revival opened again stays the NPC's (money, not the item).
    revival->SetNpcKey(HalixID2(0x50001, 3));
    windows->OpenWindowById(CNpcPetRevivalTrade::kWindowId, 0);
    ASSERT_TRUE(windows->IsWindowOpen(CNpcPetRevivalTrade::kWindowId));
    slots.TryUsePetRevivalItem(item);
    EXPECT_FALSE(windows->IsWindowOpen(CNpcPetRevivalTrade::kWindowId));
    EXPECT_FALSE(item->IsInUse());
    EXPECT_FALSE(slots.IsRequestPending());
    windows->OpenWindowById(CNpcPetRevivalTrade::kWindowId, 0);
    EXPECT_EQ(revival->GetReviveItem(), nullptr);
    windows->CloseWindowById(CNpcPetRevivalTrade::kWindowId);

    ASSERT_NO_FATAL_FAILURE(openWithItem());
    Drop(*revival, pet, CNpcPetRevivalTrade::kSlot);
    EXPECT_EQ(LastLine(), "T5067") << "a living pet";
    EXPECT_EQ(revival->GetPetItem(), nullptr);
    pet->SetOption(47, 1);
    pet->SetOption(44, 7);
    env.mouse.SetHeldItem(pet);
    Over(*revival, CNpcPetRevivalTrade::kSlot);
    revival->OnLButtonUp();
    EXPECT_EQ(env.mouse.GetHeldItem(), pet) << "only an item outside the inventories leaves the mouse";
    env.mouse.SetHeldItem(nullptr);
    ASSERT_EQ(revival->GetPetItem(), pet);
    TakeSent();
    Click(*revival, CNpcPetRevivalTrade::kConfirm);
    const auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x011E);
    EXPECT_EQ(sent[0].body, Ref(kRevival, 802, kBag, 27) + Ref(kDeadPet, 801, kBag, 26));
    EXPECT_EQ(pet->GetOption(42) * 256 + pet->GetOption(43), 150) << "the preview: 100 less";
    EXPECT_EQ(pet->GetOption(44), 0);
    EXPECT_FALSE(windows->IsWindowOpen(CNpcPetRevivalTrade::kWindowId));
    EXPECT_TRUE(slots.IsRequestPending()) << "the reply ends the wait";
    // 0x011E: the used item, four unread bytes, the pet's id and place, options 43, 42 and 44.
    FakeItemDisposer::Deliver(0x011E, B(0) + Ref(kRevival, 802, kBag, 27) + std::string(4, '\0') + Le32(801) +
                                          B(kBag) + B(26) + B(4) + B(1) + B(0) + B(0));
    EXPECT_FALSE(slots.IsRequestPending());
    EXPECT_EQ(pet->GetOption(43), 4);
    EXPECT_EQ(pet->GetOption(47), 0);

    // 0x0115: the pet's id and place, options 43, 42 and 44, the rebirth count, then the player's money
    // in two halves at bytes 12 and 16; a pet somewhere else changes nothing.
    me.GetStats()->m_Money = 5;
    const auto revived = [&](uint8_t slot) {
        return B(0) + Le32(801) + B(kBag) + B(slot) + B(9) + B(2) + B(3) + B(0) + B(0) + Le32(1234) + Le32(1);
    };
    FakeItemDisposer::Deliver(0x0115, revived(27));
    EXPECT_EQ(pet->GetOption(43), 4);
    EXPECT_EQ(me.GetStats()->m_Money, 5u);
    FakeItemDisposer::Deliver(0x0115, revived(26));
    EXPECT_EQ(pet->GetOption(43), 9);
    EXPECT_EQ(pet->GetOption(42), 2);
    EXPECT_EQ(pet->GetOption(44), 3);
    EXPECT_EQ(me.GetStats()->m_Money, 1234u + (uint64_t{1} << 32));
}

// The position reset puts all nine windows back where the layout put them, after the player moved them.
TEST_F(PetWindowsTest, ThePositionResetBringsTheWindowsBackToTheirLayoutPlace) {
    CUIPetMgr* manager = Mgr();
    ASSERT_NE(manager, nullptr);
    const int x = manager->m_winarray[0]->m_X, y = manager->m_winarray[0]->m_Y;
    manager->SetPosition(x + 40, y + 30);
    ASSERT_EQ(LootWindow()->m_X, x + 40);
    manager->ResetToLayoutPosition();
    for (int kind = 1; kind <= 9; ++kind)
        if (const CUIPetAbilityWindow* window = manager->WindowOfKind(kind)) {
            EXPECT_EQ(window->m_X, x) << "kind " << kind;
            EXPECT_EQ(window->m_Y, y) << "kind " << kind;
        }
}

// A new screen size keeps the pet windows' relative place, all nine together; the reset brings them back.
TEST_F(PetWindowsTest, ThePetWindowsFollowAScreenResizeAndThePositionReset) {
    CUIPetMgr* manager = Mgr();
    ASSERT_NE(manager, nullptr);
    const int x = manager->m_winarray[0]->m_X, y = manager->m_winarray[0]->m_Y;
    manager->SetPosition(500, 300);
    {
        const testsupport::ScopedScreenSize doubled(g_UIReferenceScreenWidth * 2,
                                                    g_UIReferenceScreenHeight * 2);
        const CUIPetAbilityWindow* first = manager->m_winarray[0];
        const int wantX =
            testsupport::RescaledPlace(500, first->m_Width, g_UIReferenceScreenWidth, g_UIScreenWidth);
        const int wantY =
            testsupport::RescaledPlace(300, first->m_Height, g_UIReferenceScreenHeight, g_UIScreenHeight);
        windows->RescaleWindowsToScreen();
        for (int kind = 1; kind <= 9; ++kind)
            if (const CUIPetAbilityWindow* window = manager->WindowOfKind(kind)) {
                EXPECT_EQ(window->m_X, wantX) << "kind " << kind;
                EXPECT_EQ(window->m_Y, wantY) << "kind " << kind;
            }
    }
    windows->ResetWindowPositions();
    for (int kind = 1; kind <= 9; ++kind)
        if (const CUIPetAbilityWindow* window = manager->WindowOfKind(kind)) {
            EXPECT_EQ(window->m_X, x) << "kind " << kind;
            EXPECT_EQ(window->m_Y, y) << "kind " << kind;
        }
}

// A pet window found near an edge is reported once with its place, size and index, then put flush.
TEST_F(PetWindowsTest, APetWindowNearAnEdgeIsReportedAndPutFlush) {
    ASSERT_NO_FATAL_FAILURE(Summon());
    testsupport::BugReportCapture reports;
    Mgr()->Hide();
    Mgr()->SetPosition(5, 200);
    const int width = LootWindow()->m_Width, height = LootWindow()->m_Height;
    Mgr()->Show();
    EXPECT_EQ(LootWindow()->m_X, 0);
    EXPECT_EQ(Mgr()->WindowOfKind(1)->m_X, 0) << "all windows move together";
    Mgr()->Hide();
    Mgr()->Show();
    const auto sent = reports.Reports();
    ASSERT_EQ(sent.size(), 1u) << "a flush window is not reported";
    EXPECT_EQ(sent[0].subject, "Pet UI Error Check!");
    EXPECT_EQ(sent[0].body, "UI Position(5,200) : Size(" + std::to_string(width) + "," +
                                std::to_string(height) + ") : ArrayPointer(3)");
}

}  // namespace
}  // namespace pettest
