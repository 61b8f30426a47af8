// The world-map memo replies (0x1E01-0x1E04) with hostile bodies, each answering a request the world
// map really sent (list, add, change or delete of a memo) or arriving unasked. The world map is built by
// the program's window wiring; the requests stay queued in an unconnected dispatcher. The first byte
// picks the request and the reply; the rest is the reply's body.
#include <memory>
#include <string>
#include <vector>

#include "FuzzMessages.h"
#include "FuzzTarget.h"
#include "net/CDisposer.h"
#include "net/CPacketWriter.h"
#include "net/CProtocolDataPool.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/MapWiring.h"
#include "ui/CUIWindowMgr.h"
#include "windows/maps/CWorldMapManager.h"

namespace {

struct MemoClient {
    MemoClient() {
        RegisterAllProtocols();
        RegisterWorldMapMemoMessages();
        InstallMapWiring();
        windows = std::make_unique<CUIWindowMgr>();
    }
    CWorldMapManager* Maps() const {
        return dynamic_cast<CWorldMapManager*>(windows->FindWindowById(CWorldMapManager::kWindowId));
    }
    CProtocolDataPool pool{8, 4};
    CDisposer disposer{0};
    std::unique_ptr<CUIWindowMgr> windows;
};

MemoClient& Client() {
    static MemoClient* client = new MemoClient;
    return *client;
}

void Deliver(uint16_t id, const std::string& body) {
    fuzzsupport::ReadMessage(id, body.data(), body.size());
}

std::string Record(uint16_t x, uint16_t y, int32_t map, const std::string& text) {
    std::string r(39, '\0');
    r[0] = static_cast<char>(x), r[1] = static_cast<char>(x >> 8);
    r[2] = static_cast<char>(y), r[3] = static_cast<char>(y >> 8);
    for (int i = 0; i < 4; ++i) r[4 + i] = static_cast<char>(static_cast<uint32_t>(map) >> (8 * i));
    r.replace(8, text.size(), text);
    return r;
}

std::vector<std::string> Seeds() {
    std::string list(2 + 15 * 39, '\0');
    list[1] = 3;
    for (int i = 0; i < 3; ++i) list.replace(2 + i * 39, 39, Record(10 * i, 20, i, "memo"));
    std::string full = list;
    full[1] = '\xFF';
    full.replace(2, 39, Record(0xFFFF, 0xFFFF, -1, std::string(31, 'x')));
    return {
        std::string(1, '\0') + list, std::string(1, '\0') + full, std::string(1, '\0') + list.substr(0, 50),
        std::string("\x01\0", 2),    std::string("\x02\0", 2),    std::string("\x03\x07", 2),
        std::string("\x06\0", 2),    std::string("\x0B\x05", 2),  std::string(1, '\x04')};
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_map_memos, Seeds) {
    if (size < 1) return 0;
    MemoClient& client = Client();
    CWorldMapManager* maps = client.Maps();
    if (!maps) return 0;
    static const uint16_t kReplies[] = {0x1E03, 0x1E01, 0x1E02, 0x1E04};
    const int pick = data[0];
    const int index = pick >> 4;
    switch (pick & 3) {
        case 0:
            maps->RequestMemoList();
            break;
        case 1:
            maps->SendNewMemo(index * 40, index * 30, "new memo");
            break;
        case 2:
            maps->SendMemoDelete(index - 1);
            break;
        default:
            maps->SendMemoChange(index, (pick & 4) ? "" : "changed");
            break;
    }
    Deliver(kReplies[(pick >> 2) & 3], std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    // Closing drops a request still awaited, so every input starts with none.
    maps->Hide();
    return 0;
}
