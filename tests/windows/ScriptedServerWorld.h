#pragma once
// The local player "Me" in a flat world, the program's window classes, texts "T<id>" (6108 reads
// "Ranger") and the real dispatcher connected to a scripted server that records what the client sends.
// A test writes its layouts, calls SetUpWorld and InstallWindows, then ConnectToServer.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "entity/CPlayer.h"
#include "fixtures/UiLayoutWriter.h"
#include "net/CDisposer.h"
#include "net/CProtocolDataPool.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/CompositionRoot.h"
#include "support/FakeGameServer.h"
#include "support/FlatEntityWorld.h"
#include "support/FrontEndLayouts.h"
#include "support/RecordingServices.h"
#include "support/SyncedDelivery.h"
#include "support/TextTables.h"
#include "tables/CTextTable.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlTestEnv.h"
#include "windows/InteractionWiringReset.h"
#include "windows/chat/CPartyData.h"

namespace interactiontest {

inline constexpr uint32_t kPlayerType = 0x30100;
inline constexpr uint32_t kMe = 77;

class ScriptedServerWorld : public uitest::EditFixture {
protected:
    // The trade window's child dialog layout, the texts and "Me" in the scene.
    void SetUpWorld(std::initializer_list<int32_t> textIds) {
        env.dir.Write("bitmaps/interface4/UI/Trade_Window.ui",
                      fixtures::WriteUiLayout(testsupport::ChildDialogLayout()));
        for (int32_t id : textIds) testsupport::AddText(texts, id, "T" + std::to_string(id));
        testsupport::AddText(texts, 6108, "Ranger");
        savedTexts = g_pTextTable;
        g_pTextTable = &texts;

        const HalixID2 key(kPlayerType, kMe);
        D3DXVECTOR3 pos(1000, testsupport::FlatGround::kGround, 1000), rot(0, 0, 0), scale(1, 1, 1);
        me.Setup(&key, "Me", &pos, &rot, &scale, 0, StateID(0x60006));
    }
    // "Me" added as the local player, then the program's window classes and their windows.
    void InstallWindows() {
        world.graph.AddEntity(&me);
        world.graph.SetLocalPlayerKey(me.GetID());
        CUIWindowMgr::ClearWindowClasses();
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        windows = std::make_unique<CUIWindowMgr>();
        sound = std::make_unique<testsupport::RecordingSound>();
        chat = std::make_unique<testsupport::RecordingChat>();
    }
    bool ConnectToServer() { return ConnectToScriptedServer(disposer, server); }

    void TearDown() override {
        CPartyData::Instance().Clear();
        chat.reset();
        sound.reset();
        boxes.reset();
        windows.reset();
        ResetInteractionWiring();
        world.graph.RemoveEntity(&me);
        world.graph.SetLocalPlayerKey(HalixID2());
        g_pTextTable = savedTexts;
        ResetMessageFunctions();
        EditFixture::TearDown();
    }

    void Deliver(uint16_t id, const std::string& body) {
        ASSERT_TRUE(testsupport::DeliverAndSync(disposer, server, id, body));
    }
    size_t Mark() const { return server.Received().size(); }
    std::string LastLine() const { return chat->lines.empty() ? "(none)" : chat->lines.back(); }

    testsupport::FlatEntityWorld world;
    CTextTable texts{"nodata"};
    CTextTable* savedTexts = nullptr;
    CPlayer me;
    std::unique_ptr<CUIWindowMgr> windows;
    std::unique_ptr<CUIMsgBoxMgr> boxes;
    std::unique_ptr<testsupport::RecordingSound> sound;
    std::unique_ptr<testsupport::RecordingChat> chat;
    CProtocolDataPool pool{8, 4};
    CDisposer disposer{0};
    testsupport::FakeGameServer server;
};

}  // namespace interactiontest
