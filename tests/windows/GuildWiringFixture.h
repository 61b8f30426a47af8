#pragma once
// The set-up the guild window tests share: the sample's guild layouts, texts shown as "<id>", the hero in
// a flat world, a scripted server connected through the real dispatcher and the program's guild wiring.
#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "entity/CPlayer.h"
#include "net/CDisposer.h"
#include "net/CProtocolDataPool.h"
#include "net/CServerPacketManager.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/GuildWiring.h"
#include "support/FakeGameServer.h"
#include "support/FlatEntityWorld.h"
#include "support/GuildLayouts.h"
#include "support/RecordingServices.h"
#include "support/TextTables.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlTestEnv.h"
#include "ui/UIScreen.h"
#include "windows/guild/GuildDataManager.h"

namespace guildtest {

constexpr uint32_t kHeroId = 77;

inline std::string Txt(int32_t id) {
    return "<" + std::to_string(id) + ">";
}

class GuildWiringFixture : public uitest::EditFixture {
protected:
    // Callers return at once when it fails (the server connection is asserted).
    void SetUpGuild(std::initializer_list<int32_t> textIds) {
        EditFixture::SetUp();
        g_UIScreenWidth = 1024;
        g_UIScreenHeight = 768;
        testsupport::WriteGuildLayouts(env.dir.Path());
        for (int32_t id : textIds) testsupport::AddText(texts, id, Txt(id));
        savedTexts = g_pTextTable;
        g_pTextTable = &texts;

        const HalixID2 id(0x30100, kHeroId);
        const D3DXVECTOR3 pos(1000, 0, 1000), rot(0, 0, 0), scale(1, 1, 1);
        hero.Setup(&id, "Hero", &pos, &rot, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&hero);
        world.graph.SetLocalPlayerKey(id);

        CServerPacketManager::ResetMessageCipher();
        ResetMessageFunctions();
        RegisterAllProtocols();
        ASSERT_TRUE(disposer.ConnectServer(server.Address().c_str(), true, server.Port()) &&
                    server.WaitForClients(1));
        GuildDataManager::Instance().Clear();
        InstallGuildWiring();
    }
    // After the windows and what the test added are gone.
    void TearDownGuild() {
        CUIWindowMgr::ClearWindowClasses();
        world.graph.RemoveEntity(&hero);
        world.graph.SetLocalPlayerKey(HalixID2());
        GuildDataManager::Instance().Clear();
        ResetMessageFunctions();
        g_pTextTable = savedTexts;
        EditFixture::TearDown();
    }

    void BuildWindows() {
        windows = std::make_unique<CUIWindowMgr>();
        windows->CreateWindows();
    }
    void OwnGuild(int32_t guildId) {
        GuildDataManager& guilds = GuildDataManager::Instance();
        guilds.SetGuildId(guildId);
        guilds.SetGuildNameText("Lions");
        hero.SetGuild(guildId, "Lions");
    }
    // Press and release over a control of a window, through the window given.
    void Click(CUIBase& through, const CUIControlBase* control) {
        ASSERT_NE(control, nullptr);
        MoveMouse(control->m_X + control->m_Width / 2, control->m_Y + control->m_Height / 2);
        through.OnMouseMove();
        through.OnLButtonDown();
        through.OnLButtonUp();
    }
    // What the server received with that id, after a moment for it to arrive.
    std::vector<testsupport::FakeMessage> Sent(uint16_t id) {
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        std::vector<testsupport::FakeMessage> out;
        for (const testsupport::FakeMessage& m : server.Received())
            if (m.id == id) out.push_back(m);
        return out;
    }

    testsupport::FlatEntityWorld world;
    testsupport::RecordingSound sound;
    CTextTable texts{"nodata"};
    CTextTable* savedTexts = nullptr;
    CPlayer hero;
    CProtocolDataPool pool{8, 4};
    CDisposer disposer{0};
    testsupport::FakeGameServer server;
    std::unique_ptr<CUIWindowMgr> windows;
};

}  // namespace guildtest
