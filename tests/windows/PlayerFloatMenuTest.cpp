/*
 * Drives the menu opened on another player through simulated mouse input, with recorders catching
 * sounds, chat lines and item sends. The fixture puts two players in a flat world, installs the
 * program's wiring and then builds the window manager, in which it looks up the menu. A test opens
 * the menu through the game frame's hook, clicks an entry at its centre and checks what was sent,
 * said or played and whether the menu stayed open. The wiring, the local slot manager and the
 * local player key are shared state, so teardown resets them after the windows are gone. The last
 * test needs no fixture and checks name cutting on double-byte text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "InteractionWiringReset.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemSlotHooks.h"
#include "item/ItemTextsKit.h"
#include "shell/CompositionRoot.h"
#include "shell/GameDocFrameClass.h"
#include "shell/TargetingServicesImpl.h"
#include "support/FakeItemDisposer.h"
#include "support/FlatEntityWorld.h"
#include "support/InteractionLayouts.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "support/SocialLayouts.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UIScreen.h"
#include "ui/UiControlTestEnv.h"
#include "windows/chat/CUIOneToOneChatMgr.h"
#include "windows/hud/CPlayerFloatMenu.h"

namespace playermenu {
namespace {

using Menu = CPlayerFloatMenu;
constexpr uint32_t kPlayerType = 0x30100;
// These are the id halves of the player keys; both players share one type word, so the id alone
// tells them apart.
constexpr uint32_t kMe = 77, kPartner = 88;

// The local player and another player close by, the program's window classes and hooks, the player menu
// on its layout, opened as the game frame opens it on a right click. Item-path sends are recorded.
class PlayerFloatMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_UIScreenWidth = 1024;
        g_UIScreenHeight = 768;
        testsupport::WritePlayerMenuLayout(env.dir.Path());
        testsupport::WriteClientTradeLayout(env.dir.Path());
        testsupport::WriteSocialLayouts(env.dir.Path());
        AddPlayer(me, kMe, "Me", {1000, 0, 1000});
        AddPlayer(partner, kPartner, "Partner", {1200, 0, 1000});
        world.graph.SetLocalPlayerKey(me.GetID());
        slots.Reset(nullptr);
        HalixItemSlotManager::SetLocal(&slots);
        // Window classes and slot hooks outlive a single test, so leftovers are dropped before the
        // wiring below installs its own set.
        CUIWindowMgr::ClearWindowClasses();
        GetItemSlotHooks() = ItemSlotHooks{};
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        items = std::make_unique<testsupport::FakeItemDisposer>();
        // Built after the wiring, because the lookup below must already find the menu in the new
        // manager.
        windows = std::make_unique<CUIWindowMgr>();
        sound = std::make_unique<testsupport::RecordingSound>();
        chat = std::make_unique<testsupport::RecordingChat>();
        menu = dynamic_cast<Menu*>(windows->FindWindowById(Menu::kWindowId));
        ASSERT_NE(menu, nullptr);
    }
    void TearDown() override {
        // Released in the reverse order of creation, and the windows go before the wiring they
        // were built with is reset.
        chat.reset();
        sound.reset();
        windows.reset();
        items.reset();
        interactiontest::ResetInteractionWiring();
        HalixItemSlotManager::SetLocal(nullptr);
        // Both players are declared after the world and so are destroyed before it; taking them
        // out here keeps the graph from holding pointers to dead entities.
        world.graph.RemoveEntity(&me);
        world.graph.RemoveEntity(&partner);
        world.graph.SetLocalPlayerKey(HalixID2());
    }
    void AddPlayer(CPlayer& player, uint32_t id, const char* name, D3DXVECTOR3 pos) {
        const HalixID2 key(kPlayerType, id);
        const D3DXVECTOR3 rot(0, 0, 0), scale(1, 1, 1);
        player.Setup(&key, name, &pos, &rot, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&player);
    }
    void RightClickPartner(int mouseX = 300, int mouseY = 200) {
        // The cursor goes first because the menu takes its opening place from it.
        env.MoveMouse(mouseX, mouseY);
        GameDocFrameClass::MouseHooks().openEntityMenu(Menu::kWindowId, partner.GetID());
    }
    void Click(int entry) {
        const CUIControlBase* c = menu->GetControl(entry);
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_NE(c, nullptr);
        env.MoveMouse(c->m_X + c->m_Width / 2, c->m_Y + c->m_Height / 2);
        // Both the polled button state and the window message are supplied, down before up, so
        // code reading either one sees the same click.
        env.input.m_LeftButton = 1;
        windows->OnLButtonDown();
        env.input.m_LeftButton = 0;
        windows->OnLButtonUp();
    }
    bool Open() const { return windows->IsWindowOpen(Menu::kWindowId); }

    testsupport::FlatEntityWorld world;
    uitest::UiEnv env;
    itemtest::ScopedTexts texts{7831, 7832, 34};
    HalixItemSlotManager slots;
    CPlayer me, partner;
    std::unique_ptr<testsupport::FakeItemDisposer> items;
    std::unique_ptr<CUIWindowMgr> windows;
    std::unique_ptr<testsupport::RecordingSound> sound;
    std::unique_ptr<testsupport::RecordingChat> chat;
    Menu* menu = nullptr;
};

TEST_F(PlayerFloatMenuTest, OpensAtTheMouseInsideTheScreenAndTheTradeEntryAsksThePlayer) {
    // The cursor is 4 pixels from the right edge and 8 from the bottom, so the menu must be pushed
    // back until its far corner meets the screen's.
    RightClickPartner(1020, 760);
    ASSERT_TRUE(Open());
    EXPECT_EQ(menu->GetTarget(), partner.GetID());
    // Opening the menu also makes the partner the pending target of the local player.
    EXPECT_EQ(me.GetBioticTarget().GetPendingTarget(), partner.GetID());
    EXPECT_EQ(menu->m_X, 1024 - testsupport::PlayerMenuGeometry::kWidth);
    EXPECT_EQ(menu->m_Y, 768 - testsupport::PlayerMenuGeometry::kHeight);
    // The last row names the player the menu is for.
    env.batcher.texts.clear();
    menu->Draw();
    ASSERT_FALSE(env.batcher.texts.empty());
    EXPECT_EQ(env.batcher.texts.back().text, "Partner");

    Click(Menu::kTrade);
    ASSERT_EQ(items->sent.size(), 1u);
    EXPECT_EQ(items->sent[0].id, 0x1901);
    EXPECT_FALSE(Open());
    EXPECT_EQ(sound->sounds.back(), "click.wav");
}

TEST_F(PlayerFloatMenuTest, ARefusedFriendPlaysNoClickButClosesAndTheGameMasterEntryNeedsTheGrade) {
    RightClickPartner();
    // With the partner gone from the world, the friend entry has nobody to ask: it prints text
    // 7831 and skips the click sound, yet the menu still closes.
    world.graph.RemoveEntity(&partner);
    const size_t clicks = sound->sounds.size();
    Click(Menu::kFriend);
    EXPECT_EQ(chat->lines.back(), "T7831");
    EXPECT_EQ(sound->sounds.size(), clicks);
    EXPECT_FALSE(Open());
    world.graph.AddEntity(&partner);

    testsupport::ScopedFeatures features({{71, 1}});
    RightClickPartner();
    // Grade 10 is the highest that is still refused, so this pins the limit from below.
    me.SetGrade(10);
    Click(Menu::kScore);
    EXPECT_TRUE(Open()) << "below grade 11 the menu stays";
}

TEST_F(PlayerFloatMenuTest, WhisperOpensAConversationAndFollowWalksAfterThePlayer) {
    CUIOneToOneChatMgr* talks = CUIOneToOneChatMgr::Find();
    ASSERT_NE(talks, nullptr);
    RightClickPartner();
    Click(Menu::kWhisper);
    EXPECT_FALSE(Open());
    ASSERT_EQ(talks->GetConversations().size(), 1u);
    EXPECT_EQ(talks->GetConversations().front()->GetPartnerName(), "Partner");
    EXPECT_EQ(talks->GetConversations().front()->GetPartnerId(), 0u) << "the server names the partner";

    // The program's targeting service: the pursuit asks it for the player's target.
    struct ProgramTargeting {
        // The member initializer runs before the constructor body, so the earlier service is saved
        // before it is replaced; the destructor puts it back even when an ASSERT leaves the test
        // early.
        TargetingServices* previous = Services().InstalledTargeting();
        ProgramTargeting() { Services().SetTargeting(&TargetingServicesImpl::Instance()); }
        ~ProgramTargeting() { Services().SetTargeting(previous); }
    } targeting;
    RightClickPartner();
    const D3DXVECTOR3 start = me.GetPosition();
    Click(Menu::kFollow);
    EXPECT_FALSE(Open());
    EXPECT_EQ(me.GetBioticTarget().GetTarget(), partner.GetID());
    // The partner stands 200 units away along x, so a move target more than 50 units on proves a
    // walk towards him.
    EXPECT_GT(me.GetMoveTarget().x, start.x + 50.0f) << "on its way to the other player";
}

TEST_F(PlayerFloatMenuTest, ClosesWhenThePlayerWalksAway) {
    RightClickPartner();
    windows->Update(0.0f);
    EXPECT_TRUE(Open());
    // The distance grows from 200 to 1001 units along x; two updates follow, which leaves the menu
    // a second frame to finish closing.
    partner.SetPosition(D3DXVECTOR3(2001, 0, 1000));
    windows->Update(0.0f);
    windows->Update(0.0f);
    EXPECT_FALSE(Open());
    EXPECT_TRUE(menu->GetTarget().IsNull());
}

TEST(PlayerFloatMenuNames, CutNeverSplitsADoubleByteCharacter) {
    const std::string hangul = "\xB0\xA1";  // one double-byte character
    // The limit is 20 bytes. 19 letters plus the pair make 21 bytes, and a plain cut would keep
    // half the pair, so 19 remain. With 18 letters the pair ends exactly at byte 20 and stays
    // whole. The lone lead byte is dropped although its name is just 20 bytes long.
    const struct {
        std::string name;
        std::string cut;
    } cases[] = {
        {"Partner", "Partner"},
        {std::string(25, 'a'), std::string(20, 'a')},
        {std::string(19, 'a') + hangul, std::string(19, 'a')},
        {std::string(18, 'a') + hangul + "b", std::string(18, 'a') + hangul},
        {std::string(19, 'a') + "\xB0", std::string(19, 'a')},  // a lone lead byte at the end
    };
    for (const auto& c : cases) EXPECT_EQ(Menu::CutName(c.name, 20), c.cut) << c.name;
}

}  // namespace
}  // namespace playermenu
