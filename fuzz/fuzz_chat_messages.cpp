// Every read and write function of the chat family, and the chat window set's sending, with hostile
// bodies: a local player in a small world, the chat texts, the set with a window that counts its lines,
// the family registered as the program registers it. The first byte picks the id, the second the game
// state and the direction; the rest is the body (or the payload, or the typed line).
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "core/ByteReader.h"
#include "core/CFeatureSwitch.h"
#include "entity/CPlayer.h"
#include "fixtures/ChatMessageBuilders.h"
#include "net/CPacketWriter.h"
#include "net/messages/MapLoginChain.h"
#include "net/messages/ProtocolCatalogue.h"
#include "support/FlatEntityWorld.h"
#include "tables/CTextTable.h"
#include "windows/chat/CChatWindows.h"
#include "windows/chat/CUIChatBaseWindow.h"
#include "windows/chat/ChatMessages.h"

namespace {

constexpr int kVersion = 15;

class CountingChatWindow : public CUIChatBaseWindow {
public:
    CountingChatWindow() : CUIChatBaseWindow(2, 0, 0, 0, 0) {}
    void AddChatLine(uint16_t, const char* text, int32_t) override {
        ++lines;
        bytes += std::string(text).size();
    }
    size_t lines = 0;
    size_t bytes = 0;
};

struct ChatClient {
    ChatClient() {
        for (int32_t id :
             {35, 36, 43, 44, 45, 46, 47, 49, 67, 87, 512, 513, 1304, 7542, 7564, 60032, 100066, 100078}) {
            ByteWriter record;
            record.I32(id).FixedString("<" + std::to_string(id) + ">", CTextTable::kTextFieldSize);
            record.Zeros(CTextTable::kTextRecordSize - 260);
            texts.AddTextRecord(record.Bytes().data(), record.Size());
        }
        g_pTextTable = &texts;
        CFeatureSwitch::Instance().SetVersionKey(CFeatureSwitch::kVersionKeys[kVersion]);
        HalixID2 id(0x30100, 77);
        D3DXVECTOR3 pos(1000, 50, 1000), rot(0, 0, 0), scale(1, 1, 1);
        hero.Setup(&id, "Hero", &pos, &rot, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&hero);
        world.graph.SetLocalPlayerKey(id);
        set.Register(&window);
        RegisterChatMessages();
        for (const ProtocolCatalogueEntry& e : ProtocolCatalogue())
            if ((e.id >> 8) == 0x1F || e.id == 0x2108) entries.push_back(e);
    }

    testsupport::FlatEntityWorld world;
    CTextTable texts{"nodata"};
    CPlayer hero;
    CountingChatWindow window;
    CChatWindows set;
    std::vector<ProtocolCatalogueEntry> entries;
};

ChatClient& Client() {
    static ChatClient* client = new ChatClient;
    return *client;
}

std::vector<std::string> ChatSeeds() {
    auto seed = [](uint8_t pick, uint8_t state, const std::string& body) {
        return std::string{static_cast<char>(pick), static_cast<char>(state)} + body;
    };
    return {
        seed(2, 1, fixtures::ChatLineBody({5, "Ann", 1, "hi", {}})),
        seed(2, 1, fixtures::ChatLineBody({5, "Ann", 0, "hi", int16_t{-2}})),
        seed(4, 1, fixtures::WhisperBody({0, "Ann", "hello", {}})),
        seed(8, 1, fixtures::NoticeBody(1, "notice")),
        seed(11, 1, fixtures::GuildNameBody(77, "Lions")),
        seed(0, 0x81, fixtures::SentWhisper(77, "Ann", "psst")),
        seed(5, 0x41, "typed line"),
    };
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_chat_messages, ChatSeeds) {
    if (size < 2) return 0;
    ChatClient& c = Client();
    const ProtocolCatalogueEntry& e = c.entries[data[0] % c.entries.size()];
    const uint8_t state = data[1];
    g_bGameStarted = state & 1;
    CFeatureSwitch::Instance().SetFeatureForVersions(16, (state & 2) ? 1 : 0, {kVersion});
    c.set.m_WhispersAccepted = (state & 4) == 0;
    data += 2;
    size -= 2;
    if (state & 0x40) {
        // A typed line on a channel kind, with the flood and mute state left as the runs made it.
        const std::string text(reinterpret_cast<const char*>(data), size);
        c.set.SendChat(static_cast<uint16_t>(state >> 3 & 7) * 3 % 24, text.c_str(),
                       (state & 0x20) ? "Ann" : "", &c.window);
        c.world.clock.Advance(0.5);
    } else if ((state & 0x80) && e.write) {
        std::vector<uint8_t> payload(1024, 0);
        std::copy(data, data + std::min<size_t>(size, payload.size()), payload.begin());
        CPacketWriter writer(CPacketWriter::kPoolCapacity);
        e.write(&writer, payload.data());
    } else if (e.read) {
        CPacketWriter reader(static_cast<int>(size), data);
        e.read(&reader);
    }
    if (c.window.lines > 100000) c.window.lines = c.window.bytes = 0;
    return 0;
}
