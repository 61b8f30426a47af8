// The PvP record family with hostile bodies: the kill lists (0x1A01), the PK state (0x1A02), the recall
// reply (0x1303), the challenge (0x1304) and the recharge replies (0x1306, 0x130C, 0x130E), read by the
// functions the composition root registers and reaching the kill-list windows (133) and the recharge
// window (116) of a local player. The first byte picks the id; the rest is the body.
#include <string>
#include <vector>

#include "FuzzMessages.h"
#include "FuzzTarget.h"
#include "entity/CPlayer.h"
#include "fixtures/PvPRecordBuilder.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/CompositionRoot.h"
#include "shell/MapLoginReceivers.h"
#include "support/FlatEntityWorld.h"
#include "ui/CUIWindowMgr.h"
#include "windows/pvp/CUIPvPRecallRecharge.h"
#include "windows/pvp/CUIPvPWindow.h"

namespace {

constexpr uint16_t kPvPIds[] = {0x1A01, 0x1A02, 0x1303, 0x1304, 0x1306, 0x130C, 0x130E};

struct PvPClient {
    PvPClient() {
        const HalixID2 id(0x30100, 77);
        const D3DXVECTOR3 pos(1000, 0, 1000), rot(0, 0, 0), scale(1, 1, 1);
        hero.Setup(&id, "Hero", &pos, &rot, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&hero);
        world.graph.SetLocalPlayerKey(id);
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        windows = new CUIWindowMgr();
        RegisterAllProtocols();
        InstallMessageReaders();
    }
    testsupport::FlatEntityWorld world;
    CPlayer hero;
    MapLoginReceivers receivers;
    CUIWindowMgr* windows = nullptr;
};

std::string PvPSeedBytes(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::string> PvPSeeds() {
    auto msg = [](int pick, const std::string& body) {
        return std::string(1, static_cast<char>(pick)) + body;
    };
    fixtures::PvPRecordFields killer;
    killer.serial = 31;
    killer.name = std::string(30, 'K');
    killer.selector = 0;
    killer.flagD = 1;
    killer.valueF = 0xC;
    return {msg(0, PvPSeedBytes(fixtures::BuildPvPListReply(0, 0, 0xFFFFFFFF, {killer, killer}))),
            msg(1, std::string("\x03\x00\x00\x00\x03\xFF\xFF\xFF\x7F", 9)),
            msg(2, std::string(1, '\0') + std::string("\x00\x00\xC0\x7F", 4) + std::string(8, '\0')),
            msg(3, PvPSeedBytes(fixtures::BuildChallenge(5, 1, 2, 3, std::string(40, 'n')))),
            msg(4, PvPSeedBytes(fixtures::BuildRechargeReply(0, 31))),
            msg(5, PvPSeedBytes(fixtures::BuildRechargeReply(21, 31))),
            msg(6, PvPSeedBytes(fixtures::BuildRechargeItemReply(0, 0x5000, 1, 0xFF, 0xFF, 31)))};
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_pvp_record_messages, PvPSeeds) {
    if (size < 1) return 0;
    static PvPClient* client = new PvPClient;
    (void)client;
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    const uint16_t id = kPvPIds[data[0] % (sizeof kPvPIds / sizeof kPvPIds[0])];
    fuzzsupport::ReadMessage(id, body.data(), body.size());
    if (auto* pvp = CUIPvPWindow::Find()) {
        pvp->RefreshLists();
        pvp->Draw();
        if (CUIPvPBEENKILLEDWINDOW* killers = pvp->GetKillersTab()) killers->RecallRow(data[0] % 6);
    }
    if (auto* recharge = CUIPvPRecallRecharge::Find()) {
        recharge->SelectRow(data[0] % 3);
        recharge->Confirm();
        recharge->AnswerDialog(true);
    }
    return 0;
}
