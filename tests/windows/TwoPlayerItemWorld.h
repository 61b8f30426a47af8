/*
 * Builds a shared scene for item interaction tests between two players and takes it apart again.
 * SetUpPlayers fills the scene, scripts and bags, and InstallProgram then registers the window
 * classes and message readers before creating the window manager. Tests read the results through
 * TakeSent and LastLine, which need the objects InstallProgram creates. Much of the state is
 * global (local bags, entity link, message table), so TearDown has to undo it before the members
 * it points to are destroyed.
 */
#pragma once
// The local player "Me" (5,000 in money) and one other player 500 units away in a flat world, the local
// bags with the sword and potion scripts, the program's item, interface and window wiring with its
// message readers, and the recording item dispatcher for the sends.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "entity/CPlayer.h"
#include "entity/SceneNetEntityLink.h"
#include "fixtures/UiLayoutWriter.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemTestKit.h"
#include "net/NetEntityLink.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/CompositionRoot.h"
#include "support/FakeItemDisposer.h"
#include "support/FlatEntityWorld.h"
#include "support/FrontEndLayouts.h"
#include "support/RecordingServices.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlTestEnv.h"
#include "windows/InteractionWiringReset.h"

namespace interactiontest {

inline constexpr uint32_t kSword = 0x280001, kPotion = 0x280002;

class TwoPlayerItemWorld : public uitest::EditFixture {
protected:
    // The child dialog layout, the scripts, the bags and both players in the scene.
    void SetUpPlayers(uint32_t meId, CPlayer& other, uint32_t otherId, const char* otherName) {
        // Written before InstallProgram creates the window manager, so the layout is on disk by
        // the time windows are built from it.
        env.dir.Write("bitmaps/interface4/UI/Trade_Window.ui",
                      fixtures::WriteUiLayout(testsupport::ChildDialogLayout()));
        kit.AddScript(kSword, 2, {{10, 1}}, "sword");
        kit.AddScript(kPotion, 3, {{10, 50}}, "potion");
        slots.Reset(nullptr);
        HalixItemSlotManager::SetLocal(&slots);
        // The offset between the two is 300 in x and 400 in z, which gives the distance of 500.
        // AddPlayer must run first, because the local player key below is read from the ID that
        // Setup gives.
        AddPlayer(me, meId, "Me", {1000, 0, 1000});
        AddPlayer(other, otherId, otherName, {1300, 0, 1400});
        // Kept as a plain pointer for TearDown, so the caller's player must live until then; a
        // local variable of the test body would already be gone.
        m_pOther = &other;
        world.graph.SetLocalPlayerKey(me.GetID());
        me.GetStats()->m_Money = 5000;
        NetEntityLink::Install(&sceneLink);
    }
    void InstallProgram() {
        CUIWindowMgr::ClearWindowClasses();
        InstallItemWiring();
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        items = std::make_unique<testsupport::FakeItemDisposer>();
        ResetMessageFunctions();
        InstallMessageReaders();
        windows = std::make_unique<CUIWindowMgr>();
        sound = std::make_unique<testsupport::RecordingSound>();
        // Comes after the window manager, whose chat windows take over the chat service while they
        // exist; TearDown releases it before them.
        chat = std::make_unique<testsupport::RecordingChat>();
    }
    void TearDown() override {
        env.mouse.SetHeldItem(nullptr);
        chat.reset();
        sound.reset();
        windows.reset();
        items.reset();
        ResetInteractionWiring();
        NetEntityLink::Install(nullptr);
        world.graph.RemoveEntity(&me);
        if (m_pOther) world.graph.RemoveEntity(m_pOther);
        world.graph.SetLocalPlayerKey(HalixID2());
        HalixItemSlotManager::SetLocal(nullptr);
        ResetMessageFunctions();
        EditFixture::TearDown();
    }

    void AddPlayer(CPlayer& player, uint32_t id, const char* name, D3DXVECTOR3 pos) {
        const HalixID2 key(0x30100, id);
        const D3DXVECTOR3 rot(0, 0, 0), scale(1, 1, 1);
        player.Setup(&key, name, &pos, &rot, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&player);
    }
    // Swapping leaves the recorder empty, so a second call returns just what was sent since the
    // first.
    std::vector<testsupport::FakeItemDisposer::Sent> TakeSent() {
        std::vector<testsupport::FakeItemDisposer::Sent> out;
        out.swap(items->sent);
        return out;
    }
    std::string LastLine() const { return chat->lines.empty() ? "(none)" : chat->lines.back(); }

    testsupport::FlatEntityWorld world;
    std::unique_ptr<testsupport::RecordingSound> sound;
    std::unique_ptr<testsupport::RecordingChat> chat;
    itemtest::ItemTestKit kit;
    HalixItemSlotManager slots;
    SceneNetEntityLink sceneLink;
    CPlayer me;
    std::unique_ptr<testsupport::FakeItemDisposer> items;
    std::unique_ptr<CUIWindowMgr> windows;

private:
    CPlayer* m_pOther = nullptr;
};

}  // namespace interactiontest
