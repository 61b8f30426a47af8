// The area-occupation war family (0x2201 to 0x2236, and the war entities' state 0x181F) with hostile bodies,
// read by the functions the composition root registers, reaching the NPC manager (182) and its pages, the
// alliance question (193), the entrance (195), information (196) and item registration (194) windows, the
// points window (192), the score board (282), the state display (283), the guild-war map (75), the minimap
// and the observer windows in whatever state earlier inputs left. The first byte picks the id; the rest is
// the body.
#include <string>
#include <vector>

#include "FuzzMessages.h"
#include "FuzzTarget.h"
#include "net/CPacketWriter.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/CompositionRoot.h"
#include "support/ScopedFeatures.h"
#include "ui/CUIWindowMgr.h"
#include "windows/guildwar/AreaOccupyMessages.h"
#include "windows/guildwar/AreaWarEntrance.h"
#include "windows/guildwar/AreaWarPages.h"
#include "windows/guildwar/AreaWarPossession.h"
#include "windows/guildwar/AreaWarWindows.h"
#include "windows/guildwar/CUIAreaOccupyGuildWarNpcMgr.h"
#include "windows/guildwar/ObserverWindows.h"
#include "windows/maps/CUIMiniMap.h"
#include "windows/maps/CUIWorldMap_GuildWar.h"

namespace {

constexpr uint16_t kAreaWarIds[] = {
    0x2201, 0x2202, 0x2203, 0x2204, 0x2205, 0x2206, 0x2207, 0x2208, 0x2209, 0x220A, 0x220D, 0x2210,
    0x2211, 0x2212, 0x2213, 0x2214, 0x2215, 0x2216, 0x2217, 0x2218, 0x2219, 0x221A, 0x221B, 0x221C,
    0x221D, 0x221E, 0x221F, 0x2220, 0x2221, 0x2222, 0x2223, 0x2224, 0x2225, 0x2226, 0x2227, 0x2228,
    0x2229, 0x222A, 0x222C, 0x222D, 0x222E, 0x2230, 0x2231, 0x2232, 0x2233, 0x2234, 0x2236, 0x181F};

struct AreaWarClient {
    AreaWarClient() {
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        windows = new CUIWindowMgr();
        RegisterAllProtocols();
        InstallMessageReaders();
    }
    testsupport::ScopedFeatures features{{94, 1}, {102, 1}, {122, 1}, {123, 1}};
    CUIWindowMgr* windows = nullptr;
};

std::string AreaLe(uint32_t v, int bytes) {
    std::string out(static_cast<size_t>(bytes), '\0');
    for (int i = 0; i < bytes; ++i) out[static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
    return out;
}

std::vector<std::string> AreaSeeds() {
    auto msg = [](int pick, const std::string& body) {
        return std::string(1, static_cast<char>(pick)) + body;
    };
    std::string list = std::string("\x00\x00\x01\x01\x00\x00", 6) + AreaLe(2, 2);
    list += AreaLe(10, 4) + std::string(67, 'a') + AreaLe(11, 4) + std::string(67, 'b');
    list.resize(4268, '\0');
    std::string owners = std::string("\x00\x09", 2);
    for (int i = 0; i < 9; ++i) owners += std::string(8, '\0') + AreaLe(900, 4);
    owners.resize(110, '\0');
    return {
        msg(0, "\x03\x02"), msg(3, list),
        msg(17, std::string("\x00\x00\x01\x01\x00\x00\xFF\xFF", 8) + std::string(4140, 'z')),
        msg(19, std::string(1, '\0') + std::string(34, '\x7F')),
        msg(27, AreaLe(0, 2) + AreaLe(0x7FFFFFFF, 4) + AreaLe(3661, 4) + std::string(30, '\x01')),
        msg(30, owners), msg(37, AreaLe(1, 4) + AreaLe(0x470005, 4) + AreaLe(7, 4) + "\x01"),
        msg(14, "\x00\x07\x00"),
        // The pages' replies: ranking, alliance push and answer, entry, registration, NPC list and rates.
        msg(4, std::string("\x00\x02", 2) + AreaLe(0x7FFFFFFF, 4) + std::string(520, '\xFF')),
        msg(6, AreaLe(77, 4) + std::string(18, 'n')),
        msg(7, std::string("\x00\x01", 2) + AreaLe(900, 4) + AreaLe(10, 4) + std::string(18, 'p')),
        msg(8, std::string("\xA7\x00\x00\x00\x00", 5)),
        msg(10, std::string(1, '\x05') + std::string(55, '\x01')),
        msg(11, std::string("\x00\x04", 2) + AreaLe(0xFFFFFFFF, 4) + std::string(1808, '\x7F')),
        msg(12, std::string(2, '\0') + AreaLe(0x50010, 4) + AreaLe(1, 4) + std::string(18, '\xFF')),
        msg(34, std::string("\x00\x00\xFF", 3) + std::string(8, '\xFF') + "\xFF" + std::string(8, '\x80')),
        // The observers', the minimap's and the guild-war map's.
        msg(29, AreaLe(0x470005, 4) + AreaLe(3, 4) + AreaLe(900, 4)),
        msg(32, std::string(1, '\x01') + AreaLe(900, 4) + AreaLe(0xFFFF8000u, 4)),
        msg(33, std::string(1, '\x01') + AreaLe(900, 4) + AreaLe(0x7FC00000u, 4) + std::string(8, '\0')),
        msg(42,
            std::string(1, '\0') + std::string(1, '\x02') + std::string(8, '\xFF') + std::string(18, '\x03')),
        // War-zone orders, the reward, the entrance reply and the war entities' states.
        msg(9, std::string(1, '\xA1')), msg(38, std::string(1, '\0') + std::string(606, '\xFF')),
        msg(39, std::string("\x00\x40\x07", 3) + AreaLe(0x620002, 4) + AreaLe(1, 4) +
                    std::string("\xFF\xFF\x00", 3)),
        msg(39, std::string("\x00\x00\x01", 3) + std::string(11, '\0')),
        msg(23, AreaLe(0x470005, 4) + AreaLe(3, 4) + AreaLe(0xFFFFFFFF, 4) + AreaLe(5, 4) + AreaLe(900, 4) +
                    AreaLe(4096, 4)),
        msg(47, AreaLe(0x470005, 4) + AreaLe(3, 4) + AreaLe(7, 4))};
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_area_war_messages, AreaSeeds) {
    if (size < 1) return 0;
    static AreaWarClient* client = new AreaWarClient;
    (void)client;
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    const uint16_t id = kAreaWarIds[data[0] % (sizeof kAreaWarIds / sizeof kAreaWarIds[0])];
    fuzzsupport::ReadMessage(id, body.data(), body.size());
    if (auto* score = CUIAreaOccupyGuildWarScore::Find()) {
        score->Update(0.5f);
        score->Draw();
    }
    if (auto* display = CUIAreaOccupyGuildWar_StateDisplayer::Find()) display->Draw();
    if (auto* manager = CUIAreaOccupyGuildWarNpcMgr::Find()) {
        manager->GetAlliancePage().Draw();
        manager->GetApplicationPage().Draw();
        manager->GetPossessionPage().Draw();
    }
    if (auto* info = CUIAreaOccupyGuildWarInfo::Find()) info->Update(0.5f);
    if (auto* map = CUIWorldMap_GuildWar::Find()) {
        map->Update(0.5f);
        map->Draw();
    }
    if (auto* minimap = CUIMiniMap::Find()) minimap->Update(0.5f);
    if (auto* board = CUIObserverGuildWarBoard::Find()) board->Update(0.5f);
    return 0;
}
