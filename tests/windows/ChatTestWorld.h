#pragma once
// The chat window set in a small world: the system clock on a manual clock, the console variables, a
// scene graph with the local player "Hero", a text table holding the chat's texts as "<id>", and the
// real dispatcher with the production registration of the message catalogue and the chat family,
// connected to a scripted server (the process boundary) that records what the client sends. The chat
// windows themselves are recording windows (the neighbour isolated here).
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/CVariableManagerClass.h"
#include "entity/CPlayer.h"
#include "net/CDisposer.h"
#include "net/CProtocolDataPool.h"
#include "net/CServerPacketManager.h"
#include "net/messages/MapLoginChain.h"
#include "net/messages/ProtocolCatalogue.h"
#include "support/FakeGameServer.h"
#include "support/FlatEntityWorld.h"
#include "support/TextTables.h"
#include "tables/CTextTable.h"
#include "windows/chat/CChatWindows.h"
#include "windows/chat/CUIChatBaseWindow.h"
#include "windows/chat/ChatMessages.h"
#include "windows/guild/GuildDataManager.h"

namespace chattest {

struct Line {
    uint16_t kind;
    std::string text;
    int32_t colour;
};

class RecordingChatWindow : public CUIChatBaseWindow {
public:
    explicit RecordingChatWindow(int32_t id) : CUIChatBaseWindow(id, 0, 0, 0, 0) {}
    void AddChatLine(uint16_t kind, const char* text, int32_t colourIndex) override {
        lines.push_back({kind, text ? text : "", colourIndex});
    }
    std::vector<Line> lines;
};

// "<id>" for every text the chat uses, so a line shows which texts built it.
inline std::string Tx(int32_t id) {
    return "<" + std::to_string(id) + ">";
}

class ChatWorld : public ::testing::Test {
protected:
    static constexpr uint32_t kHeroId = 77;
    static constexpr uint32_t kHeroType = 0x30100;
    static constexpr double kClockStart = 1000.0;

    void SetUp() override {
        for (int32_t id :
             {35,   36,   37,   38,    43,    44,     45,     46,     47,     49,     67,     69,     70,
              87,   512,  513,  943,   944,   1304,   1305,   7524,   7525,   7542,   7546,   7547,   7548,
              7549, 7564, 7565, 60032, 60033, 100061, 100062, 100063, 100064, 100065, 100066, 100077, 100078})
            AddText(id, Tx(id));
        savedTexts = g_pTextTable;
        g_pTextTable = &texts;
        world.clock.Advance(kClockStart);

        HalixID2 id(kHeroType, kHeroId);
        D3DXVECTOR3 pos(1000, 50, 1000), rot(0, 0, 0), scale(1, 1, 1);
        hero.Setup(&id, "Hero", &pos, &rot, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&hero);
        world.graph.SetLocalPlayerKey(id);

        set = std::make_unique<CChatWindows>();
        set->Register(&main);
        set->Register(&system);

        CServerPacketManager::ResetMessageCipher();
        ResetMessageFunctions();
        RegisterAllProtocols();
        ASSERT_GT(RegisterChatMessages(), 30);
        ASSERT_TRUE(disposer.ConnectServer(server.Address().c_str(), true, server.Port()) &&
                    server.WaitForClients(1));
        g_bGameStarted = 1;
        GuildDataManager::Instance().Clear();
    }

    void TearDown() override {
        g_bGameStarted = 0;
        set.reset();
        world.graph.RemoveEntity(&hero);
        world.graph.SetLocalPlayerKey(HalixID2());
        g_pTextTable = savedTexts;
        ResetMessageFunctions();
        GuildDataManager::Instance().Clear();
    }

    void AddText(int32_t id, const std::string& text) { testsupport::AddText(texts, id, text); }

    // The server sends one message and then a guild membership notice as a marker; the game frame's
    // receive pass runs until the marker is printed, so the message before it has been read. The marker
    // line is taken off again.
    void Deliver(uint16_t id, const std::string& body) {
        std::string marker(26, '\0');
        marker.replace(4, 4, "MARK");
        marker[25] = 2;
        server.Send({{id, body}, {0x1F0E, marker}});
        const std::string seen = "MARK" + Tx(7565);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            disposer.ReceivePackets(3);
            if (!main.lines.empty() && main.lines.back().text == seen) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(main.lines.empty());
        ASSERT_EQ(main.lines.back().text, seen);
        main.lines.pop_back();
        system.lines.pop_back();
    }

    // What reached the server so far; waits a moment for `count` messages.
    std::vector<testsupport::FakeMessage> Sent(size_t count = 0) {
        if (count)
            server.WaitForMessages(count);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        return server.Received();
    }

    std::vector<std::string> Texts(const RecordingChatWindow& w) const {
        std::vector<std::string> out;
        for (const Line& l : w.lines) out.push_back(l.text);
        return out;
    }

    testsupport::FlatEntityWorld world;
    CTextTable texts{"nodata"};
    CTextTable* savedTexts = nullptr;
    CPlayer hero;
    RecordingChatWindow main{2};
    RecordingChatWindow system{6};
    std::unique_ptr<CChatWindows> set;
    CProtocolDataPool pool{8, 4};
    CDisposer disposer{0};
    testsupport::FakeGameServer server;
};

}  // namespace chattest
