/*
 * Turns the server's PvP, recall recharge and player request messages into changes of the local
 * player's records, chat lines and message boxes. Handlers take a fixed-size body off the reader
 * through one shared helper, decode it in wire order, and return 0 whether the message was applied
 * or dropped. Recharge answers update the deaths list of the local CClientPvPSystem and release
 * the recharge window from its pending state. RegisterPvPRecordMessages ties the handlers to their
 * message ids and has to run before any of them can be reached by id.
 */
#include "windows/pvp/PvPRecordMessages.h"

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CClientPvPSystem.h"
#include "entity/CPlayer.h"
#include "item/HalixItemSlotManager.h"
#include "net/CEntityMessageRouter.h"
#include "net/messages/ProtocolCatalogue.h"
#include "ui/CUIGameWindow.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUIWindowMgr.h"
#include "windows/pvp/CUIPvPRecallRecharge.h"
#include "windows/pvp/CUIPvPWindow.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr uint32_t kPvPCardGameFeature = 149;
constexpr int32_t kPvPCardGameWindow = 306;
constexpr int32_t kPvPChallengeBoxKind = 20;
constexpr int kRechargeDoneText = 401;
constexpr int kMurdererReleasedText = 9902;
constexpr int32_t kPlayerRequestBoxKind = 22;
constexpr uint32_t kRequestCastState = 0x40001;

// The fixed body, or empty (logged once) when the server sent less; the message is taken off whole.
std::vector<uint8_t> ReadPvPBody(CPacketReader* reader, size_t size, const char* what) {
    if (!reader) return {};
    const int remaining = reader->Remaining();
    // The sign is tested before the cast: -1 as size_t would be a huge number and would pass for
    // enough bytes.
    if (remaining < 0 || static_cast<size_t>(remaining) < size) {
        ClientLogOnce(std::string("pvp.short.") + what, "pvp: %s cut short (%d of %zu bytes); ignored", what,
                      remaining, size);
        // Moving the read position to the end discards the leftover bytes of the short message.
        reader->m_nReadPos = reader->m_nLength;
        return {};
    }
    std::vector<uint8_t> body(size);
    reader->ReadBytes(static_cast<int>(size), body.data());
    return body;
}

// True only when the feature is on, window 306 exists as a CUIGameWindow and its game is running;
// a missing manager or window counts as not busy.
bool CardGameBusy() {
    if (!CFeatureSwitch::Instance().IsEnabled(kPvPCardGameFeature)) return false;
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    auto* game =
        windows ? dynamic_cast<CUIGameWindow*>(windows->FindWindowById(kPvPCardGameWindow)) : nullptr;
    return game && game->IsGameRunning();
}

// 0x1306 and 0x130C: a recharge of the recall on a killer.
int ReadRechargeReply(CPacketReader* reader, const char* what, bool alsoUsed) {
    const std::vector<uint8_t> body = ReadPvPBody(reader, 5, what);
    if (body.empty()) return 0;
    ByteReader r(body.data(), body.size());
    const uint8_t result = r.U8();
    const uint32_t killer = r.U32();
    CUIPvPRecallRecharge* window = CUIPvPRecallRecharge::Find();
    if (result != 0) {
        // A refusal is printed only while the PvP window exists, unlike in Unflat_130E, which
        // prints it regardless.
        if (CUIPvPWindow::Find()) CUIPvPWindow::PrintResult(result);
    } else {
        if (CClientPvPSystem* pvp = pvpui::LocalPvPSystem())
            pvp->GetRecordLists().Deaths().SetRecallFlags(killer, alsoUsed ? 1 : -1, 1);
        Services().Chat().AddSystemMessage(pvpui::GameTextOf(kRechargeDoneText).c_str(),
                                           pvpui::kErrorChatKind);
        if (window) window->FillList();
    }
    // Runs for success and refusal alike, since either one answers the request.
    if (window) window->ClearPending();
    return 0;
}

}  // namespace

// Layout of the 41 bytes: 4 skipped, serial at 4, three 32-bit values at 8, 12 and 16, text from
// 20 to the end.
int Unflat_1304(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadPvPBody(reader, 41, "0x1304");
    // The body is read before the busy test, so a challenge dropped during a card game is still
    // consumed.
    if (body.empty() || CardGameBusy()) return 0;
    ByteReader r(body.data(), body.size());
    r.Seek(4);
    const uint32_t serial = r.U32();
    const uint32_t a = r.U32(), b = r.U32(), c = r.U32();
    size_t n = 0;
    while (n < 21 && body[20 + n] != 0) ++n;
    const std::string text =
        std::string(reinterpret_cast<const char*>(body.data() + 20), n) + pvpui::GameTextOf(8601);
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) {
        if (CUIMsgBox* box = boxes->ShowMessageBox(-1, kPvPChallengeBoxKind, HalixID2(serial, serial), 0, 0,
                                                   0, 0, text.c_str(), true, true, 0.0f)) {
            box->SetText(pvpui::GameTextOf(8602).c_str(), 13);
            box->CenterOnScreen();
        }
    }
    if (CClientPvPSystem* pvp = pvpui::LocalPvPSystem()) pvp->SetChallenge(a, b, c);
    // The three values are the destination (x, y, z) that the box's OK moves the player to.
    const D3DXVECTOR3 destination(std::bit_cast<float>(a), std::bit_cast<float>(b), std::bit_cast<float>(c));
    // The floats come straight from the network, so a NaN or infinity in one coordinate keeps the
    // whole position from being set. The box and the challenge values are already in place by
    // then.
    if (CPlayer* player = CPlayer::GetLocalPlayer(); player && std::isfinite(destination.x) &&
                                                     std::isfinite(destination.y) &&
                                                     std::isfinite(destination.z))
        player->SetSummonsPosition(destination);
    return 0;
}

int Unflat_1306(CPacketReader* reader) {
    return ReadRechargeReply(reader, "0x1306", false);
}

int Unflat_130C(CPacketReader* reader) {
    return ReadRechargeReply(reader, "0x130C", true);
}

// The 15 bytes are result, item type and id, inventory, slot, then the killer whose recall is
// recharged.
int Unflat_130E(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadPvPBody(reader, 15, "0x130E");
    if (body.empty()) {
        // A cut answer recharges nothing, but the recharge window stops waiting for it.
        if (CUIPvPRecallRecharge* window = CUIPvPRecallRecharge::Find()) window->ClearPending();
        return 0;
    }
    ByteReader r(body.data(), body.size());
    const uint8_t result = r.U8();
    const uint32_t type = r.U32();
    const uint32_t id = r.U32();
    const uint8_t inventory = r.U8();
    const uint8_t slot = r.U8();
    const uint32_t killer = r.U32();
    if (result != 0) {
        CUIPvPWindow::PrintResult(result);
    } else {
        if (CClientPvPSystem* pvp = pvpui::LocalPvPSystem())
            pvp->GetRecordLists().Deaths().SetRecallFlags(killer, -1, 1);
        Services().Chat().AddSystemMessage(pvpui::GameTextOf(kRechargeDoneText).c_str(),
                                           pvpui::kErrorChatKind);
    }
    // The window is closed after a refusal too, not just after a success.
    if (CUIPvPRecallRecharge* window = CUIPvPRecallRecharge::Find()) {
        window->ClearPending();
        window->Hide();
        if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance())
            windows->RequestCloseWindow(CUIPvPRecallRecharge::kWindowId);
    }
    // The item slot manager gets the result in both cases, along with the item's type, id and
    // position.
    if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal())
        slots->UsePkRecallRechargeItemResult(result, type, id, inventory, slot);
    return 0;
}

int Unflat_1A15(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadPvPBody(reader, 11, "0x1A15");
    if (body.empty()) return 0;
    ByteReader r(body.data(), body.size());
    const uint8_t result = r.U8();
    const uint32_t type = r.U32();
    const uint32_t id = r.U32();
    const uint8_t inventory = r.U8();
    const uint8_t slot = r.U8();
    // Comes before the early return below, so the item code also hears of refusals and of results
    // that arrive without a local player.
    if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal())
        slots->UseReleaseMurdererItemResult(result, type, id, inventory, slot);
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (result != 0 || !player) return 0;
    if (CClientPvPSystem* pvp = player->GetPvPSystem()) pvp->SetModeByCode(1);
    Services().Chat().AddSystemMessage(pvpui::GameTextOf(kMurdererReleasedText).c_str(),
                                       pvpui::kErrorChatKind);
    Services().Skills().PlayEtcEffect(player, 5, 72);
    return 0;
}

int Unflat_1405(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadPvPBody(reader, 24, "0x1405");
    if (body.empty()) return 0;
    ByteReader r(body.data(), body.size());
    // Three type and id pairs of 8 bytes make up the 24-byte body, in the order actor, asked,
    // third.
    HalixID2 keys[3];
    for (HalixID2& key : keys) {
        key.m_Type = r.U32();
        key.m_ID = r.U32();
    }
    const HalixID2& actor = keys[0];
    const HalixID2& asked = keys[1];
    const HalixID2& third = keys[2];
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    auto* entity = scene ? dynamic_cast<NetEntityClass2*>(scene->FindEntity(actor)) : nullptr;
    const CPlayer* local = CPlayer::GetLocalPlayer();
    // The local player's own request is ignored here; an actor absent from the scene has nothing
    // to update.
    if (!entity || entity == local) return 0;
    entity->SetInteractionKeys(asked, third);
    // The actor's keys are stored before its state message goes out, and both happen even when
    // somebody else is being asked.
    if (CEntityMessageRouter* router = CEntityMessageRouter::GetInstance())
        router->SendEntityMessage(CEntityMessageRouter::kStateMessage, actor, actor,
                                  StateID(kRequestCastState));
    // From here on only the asked player continues, matched by m_ID alone; the others have just
    // seen the actor change state.
    if (!local || asked.m_ID != local->GetID().m_ID) return 0;
    const std::string text = entity->GetName() + pvpui::GameTextOf(56);
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) {
        if (CUIMsgBox* box = boxes->ShowMessageBox(0, kPlayerRequestBoxKind, actor, 0, 0, 0, 0, text.c_str(),
                                                   true, true, 0.0f)) {
            box->SetText(pvpui::GameTextOf(24).c_str(), 13);
            box->CenterOnUpperScreen();
        }
    }
    return 0;
}

int RegisterPvPRecordMessages() {
    static const MessageFunctions kFunctions[] = {
        {0x1304, nullptr, nullptr, "Unflat_1304", Unflat_1304},
        {0x1306, nullptr, nullptr, "Unflat_1306", Unflat_1306},
        {0x130C, nullptr, nullptr, "Unflat_130C", Unflat_130C},
        {0x130E, nullptr, nullptr, "Unflat_130E", Unflat_130E},
        {0x1A15, nullptr, nullptr, "Unflat_1A15", Unflat_1A15},
        {0x1405, nullptr, nullptr, "Unflat_1405", Unflat_1405},
    };
    // 0x1306 and 0x130E stand in both tables because the client sends them and also receives an
    // answer under the same id.
    static const uint16_t kSent[] = {0x1A01, 0x1303, 0x1306, 0x130E};
    MarkSentMessages("PvP windows", kSent);
    return RegisterMessageFunctions(kFunctions);
}
