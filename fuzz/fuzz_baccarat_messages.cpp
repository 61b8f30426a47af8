// The baccarat messages (0x0301 to 0x030B) with hostile bodies reaching the program's readers, the game
// state and window 218's table with its card window. Framed messages one after another; after each input
// the table is driven through every card phase for a few frames, so stored cards and counts are drawn.
// Every input starts from a fresh game state and a closed window 218 on its channel page, so nothing one
// input leaves behind (history, pending flags, chips, the page shown, recorded draws) reaches the next.
#include <optional>
#include <string>
#include <vector>

#include "FuzzMessages.h"
#include "FuzzTarget.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/CompositionRoot.h"
#include "support/BaccaratFixtures.h"
#include "support/ScopedFeatures.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UiControlTestEnv.h"
#include "windows/minigames/BaccaratMessages.h"
#include "windows/minigames/CUIBaccaratData.h"
#include "windows/minigames/CUIBaccaratMgr.h"
#include "windows/minigames/CUIPlayingCard.h"

namespace {

constexpr uint16_t kBaccaratIds[] = {0x0301, 0x0302, 0x0303, 0x0304, 0x0305, 0x0306,
                                     0x0307, 0x0308, 0x0309, 0x030A, 0x030B};

struct BaccaratClient {
    BaccaratClient() {
        testsupport::WriteBaccaratLayouts(env.dir.Path());
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        windows = new CUIWindowMgr();
        RegisterMiniGameMessages();
    }
    // Back to what a fresh world frame holds.
    void Reset() {
        env.batcher.Clear();
        data.emplace();
        if (CUIBaccaratMgr* manager = CUIBaccaratMgr::Find()) {
            windows->CloseWindowById(CUIBaccaratMgr::kWindowId);
            manager->SetPage(CUIBaccaratMgr::kChannelPage);
            if (CUIGameRoom* room = manager->GetRoom()) room->ResetTable();
        }
    }
    uitest::UiEnv env;
    testsupport::ScopedFeatures features{{29, 1}, {149, 0}};
    std::optional<CUIBaccaratData> data;
    CUIWindowMgr* windows = nullptr;
};

BaccaratClient& BacClient() {
    static BaccaratClient* client = new BaccaratClient;
    return *client;
}

std::string BacFrame(int pick, const std::string& body) {
    return std::string(1, static_cast<char>(pick)) + testsupport::BaccaratLe(body.size(), 2) + body;
}

std::vector<std::string> BacSeeds() {
    using namespace testsupport;
    const BaccaratTargets targets{{{100, 200, 300}, {400, 500, 600}, {700, 800, 900}}};
    return {
        BacFrame(0, BaccaratEnterReply(0, {1, 2, 3, 4, 5, 6}, 5000000)) +
            BacFrame(6, BaccaratEnterChannelReply(0, 2)),
        BacFrame(4, BaccaratCountdown(7000, targets)) + BacFrame(8, BaccaratBetReply(0, 5000, targets, 99)),
        BacFrame(10, "\x04") +
            BacFrame(
                5, BaccaratCardsMessage(1, 8, 9, {{{0, 1}, {1, 2}, {2, 3}}}, {{{3, 13}, {3, 12}, {0, 0}}})) +
            BacFrame(10, "\x05"),
        BacFrame(5, BaccaratCardsMessage(9, 255, 255, {{{4, 14}, {255, 255}, {0, 0}}}, {})),
        BacFrame(1, BaccaratGameMoney(31, -5, 1)) + BacFrame(2, BaccaratExchangeReply(0, 1, 2, 3)) +
            BacFrame(3, BaccaratExchangeReply(7, 1, 2, 3)) +
            BacFrame(9, BaccaratBetReply(20, 1, targets, -1)),
        BacFrame(6, BaccaratEnterChannelReply(0, 4)) + BacFrame(7, std::string(1, '\0')),
    };
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_baccarat_messages, BacSeeds) {
    BaccaratClient& client = BacClient();
    client.Reset();
    // A channel the messages can act on; the chosen channel is the player's, never the server's.
    client.data->m_Channel = static_cast<int16_t>(size ? data[0] % 7 - 1 : -1);
    fuzzsupport::ReadFramedMessages(data, size, kBaccaratIds, sizeof kBaccaratIds / sizeof kBaccaratIds[0]);
    if (CUIBaccaratMgr* manager = CUIBaccaratMgr::Find())
        if (CUIGameRoom* room = manager->GetRoom()) {
            for (int16_t phase : {1, 2, 3, 4, 5}) {
                room->SetPhase(phase);
                for (int i = 0; i < 4; ++i) {
                    room->Update(0.5f);
                    room->Draw();
                }
            }
        }
    return 0;
}
