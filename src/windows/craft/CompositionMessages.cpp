/*
 * Connects the composition packets to the windows that use them. Outgoing payloads of fixed size
 * pass through WriteComposition, which sets the busy state, and replies pass through
 * ReadComposition, which clears it for all kinds but OptionItem. ReadComposition then lets
 * IsCompletedComposition judge the result code and either reports a refusal or has RouteResult
 * call the manager's handler for that kind. The Flat and Unflat functions just supply sizes, busy
 * codes and kinds, and RegisterCompositionMessages ties them to message numbers.
 */
#include "windows/craft/CompositionMessages.h"

#include <cstring>
#include <vector>

#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/DebugTrace.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemMessages.h"
#include "net/messages/ProtocolCatalogue.h"
#include "net/messages/SharedWriters.h"
#include "windows/craft/CCompositionWindowMgr.h"

namespace {

constexpr uint16_t kSentByWindows[] = {0x1427, 0x1428, 0x1429, 0x143B, 0x143C, 0x143D};

void SetBusy(int32_t state) {
    if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal()) slots->SetBusyState(state);
}

// Returns 1 when the payload could not be written, before the busy state or the log is touched, so
// a failed write does not leave the player busy.
int WriteComposition(CPacketWriter* writer, const void* payload, int size, int32_t busy, bool log) {
    if (WriteFixedPayload(writer, payload, size)) return 1;
    SetBusy(busy);
    if (log) WriteItemLog("Try Composition Item\n");
    return 0;
}

// The five-item replies and 0x144D write no log lines.
bool LogsOutcome(CompositionReply kind) {
    return kind == CompositionReply::WeaponShield || kind == CompositionReply::WeaponShieldEx ||
           kind == CompositionReply::Upgrade || kind == CompositionReply::UpgradeEx;
}

// An OptionItem reply leaves the busy state as it is; the other kinds clear it as soon as they
// arrive.
bool ReleasesPlayer(CompositionReply kind) {
    return kind != CompositionReply::OptionItem;
}

// Which feature a reply's window needs; 0 for none.
uint32_t FeatureOf(CompositionReply kind) {
    switch (kind) {
        case CompositionReply::Upgrade:
        case CompositionReply::UpgradeEx:
            return 36;
        case CompositionReply::AscentSkill:
            return 130;
        default:
            return 0;
    }
}

// Calls the handler for the reply's kind; a kind without a case goes to the general OnResult.
// ReadComposition does not use the returned value.
bool RouteResult(CCompositionWindowMgr& manager, const CompositionResult& result) {
    switch (result.kind) {
        case CompositionReply::WeaponShield:
            return manager.OnWeaponShieldResult(result);
        case CompositionReply::WeaponShieldEx:
            return manager.OnWeaponShieldResultEx(result);
        case CompositionReply::Armor:
            return manager.OnArmorResult(result);
        case CompositionReply::ArmorEx:
            return manager.OnArmorResultEx(result);
        case CompositionReply::Upgrade:
            return manager.OnUpgradeResult(result);
        case CompositionReply::UpgradeEx:
            return manager.OnUpgradeResultEx(result);
        case CompositionReply::PotionList:
            return manager.OnPotionResult(result);
        case CompositionReply::PotionItem:
            return manager.OnPotionItemResult(result);
        case CompositionReply::PotionListEx:
            return manager.OnPotionResultEx(result);
        case CompositionReply::AscentSkill:
            return manager.OnAscentSkillResult(result);
        case CompositionReply::OptionItem:
            return manager.OnOptionItemResult(result);
    }
    return manager.OnResult(result);
}

// Common path of the replies. The kind decides the body size, which codes count as completed,
// whether log lines are written and which feature must be on.
int ReadComposition(CPacketReader* reader, CompositionReply kind, const char* what) {
    const CompositionReplyLayout& layout = LayoutOf(kind);
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, layout.size, what);
    // Done before the manager is looked up and the code is judged, so a refusal or an absent
    // manager still frees the player.
    if (ReleasesPlayer(kind)) SetBusy(0);
    CCompositionWindowMgr* manager = CCompositionWindowMgr::Find();
    CompositionResult result(kind);
    std::memcpy(result.bytes, body.data(), layout.size);
    if (!manager) return 0;
    if (kind == CompositionReply::OptionItem) {
        RouteResult(*manager, result);  // the window judges the code
        return 0;
    }
    bool forcedFailure = false;
    // A refused reply goes to the manager with its code and kind and does not reach the result
    // handlers.
    if (!IsCompletedComposition(kind, result.Code(), &forcedFailure)) {
        if (LogsOutcome(kind)) WriteItemLog("Try Composition Item Result false\n");
        manager->OnCompositionRefused(result.Code(), kind);
        return 0;
    }
    // Code 2 counts as completed for some kinds, but byte 1 is cleared first so that the handler
    // sees a zero there. An Armor reply with code 2 is thus routed like one with code 0, apart
    // from that byte.
    if (forcedFailure) result.bytes[1] = 0;
    if (LogsOutcome(kind)) WriteItemLog("Try Composition Item Result true\n");
    const uint32_t feature = FeatureOf(kind);
    // A switched-off feature drops the result here, after the busy state was cleared and the
    // outcome logged. A feature of 0 skips the test.
    if (feature && !CFeatureSwitch::Instance().IsEnabled(feature)) return 0;
    RouteResult(*manager, result);
    return 0;
}

}  // namespace

// Tells whether a code means the composition was carried out, which differs by kind: 8 completes
// an upgrade but is refused for Armor, while 2 completes Armor and is refused for an upgrade.
bool IsCompletedComposition(CompositionReply kind, uint8_t code, bool* forcedFailure) {
    // The flag is optional and is reset first, so the caller never reads a stale value.
    if (forcedFailure) *forcedFailure = false;
    switch (kind) {
        case CompositionReply::Upgrade:
        case CompositionReply::UpgradeEx:
            return code == 0 || code == 8;
        case CompositionReply::AscentSkill:
            return code == 0;
        case CompositionReply::PotionItem:
            // Code 2 completes a potion item too, but without the forced failure that the default
            // kinds get.
            return code == 0 || code == 2;
        case CompositionReply::OptionItem:
            // No code is refused here, since the option item window judges it itself.
            return true;
        default:
            if (code == 2 && forcedFailure) *forcedFailure = true;
            return code == 0 || code == 2;
    }
}

// The payload is copied as a fixed 52 bytes, so the caller must supply at least that many. The
// same holds for the sizes in the writers below.
int Flat_1401(CPacketWriter* writer, const void* payload) {
    return WriteComposition(writer, payload, 52, 5, true);
}

// Writes 0x143B as well as 0x1427, so both requests share one 62-byte layout.
int Flat_1427(CPacketWriter* writer, const void* payload) {
    return WriteComposition(writer, payload, 62, 5, true);
}

// Uses busy code 6 and writes no log line, in step with the armor replies, whose outcome is not
// logged either. It also serves 0x143C.
int Flat_1428(CPacketWriter* writer, const void* payload) {
    return WriteComposition(writer, payload, 278, 6, false);
}

// Also the writer for 0x143D.
int Flat_1429(CPacketWriter* writer, const void* payload) {
    return WriteComposition(writer, payload, 38, 5, true);
}

// Reads the replies of both 0x1401 and 0x1427, which are handled as the same kind.
int Unflat_1401(CPacketReader* reader) {
    return ReadComposition(reader, CompositionReply::WeaponShield, "composition");
}

int Unflat_143B(CPacketReader* reader) {
    return ReadComposition(reader, CompositionReply::WeaponShieldEx, "composition 143B");
}

int Unflat_1428(CPacketReader* reader) {
    return ReadComposition(reader, CompositionReply::Armor, "armor composition");
}

int Unflat_143C(CPacketReader* reader) {
    return ReadComposition(reader, CompositionReply::ArmorEx, "armor composition 143C");
}

int Unflat_1429(CPacketReader* reader) {
    return ReadComposition(reader, CompositionReply::Upgrade, "upgrade composition");
}

int Unflat_143D(CPacketReader* reader) {
    return ReadComposition(reader, CompositionReply::UpgradeEx, "upgrade composition 143D");
}

int Unflat_1440(CPacketReader* reader) {
    return ReadComposition(reader, CompositionReply::PotionItem, "potion composition");
}

int Unflat_1442(CPacketReader* reader) {
    return ReadComposition(reader, CompositionReply::AscentSkill, "ascent skill composition");
}

int Unflat_144D(CPacketReader* reader) {
    return ReadComposition(reader, CompositionReply::OptionItem, "option item composition");
}

int Unflat_1D29(CPacketReader* reader) {
    return ReadComposition(reader, CompositionReply::PotionList, "potion list composition");
}

int Unflat_1D2C(CPacketReader* reader) {
    return ReadComposition(reader, CompositionReply::PotionListEx, "potion list composition 1D2C");
}

// Each row pairs a message number with its writer and reader. The 143B to 143D rows reuse the
// writers of 1427 to 1429 but have readers of their own, so their replies arrive as the Ex kinds.
// Rows with a null writer are set up here for reading alone.
int RegisterCompositionMessages() {
    static const MessageFunctions kFunctions[] = {
        {0x1401, "Flat_1401", Flat_1401, "Unflat_1401", Unflat_1401},
        {0x1427, "Flat_1427", Flat_1427, "Unflat_1401", Unflat_1401},
        {0x1428, "Flat_1428", Flat_1428, "Unflat_1428", Unflat_1428},
        {0x1429, "Flat_1429", Flat_1429, "Unflat_1429", Unflat_1429},
        {0x143B, "Flat_1427", Flat_1427, "Unflat_143B", Unflat_143B},
        {0x143C, "Flat_1428", Flat_1428, "Unflat_143C", Unflat_143C},
        {0x143D, "Flat_1429", Flat_1429, "Unflat_143D", Unflat_143D},
        {0x1440, nullptr, nullptr, "Unflat_1440", Unflat_1440},
        {0x1442, nullptr, nullptr, "Unflat_1442", Unflat_1442},
        {0x144D, nullptr, nullptr, "Unflat_144D", Unflat_144D},
        {0x1D29, nullptr, nullptr, "Unflat_1D29", Unflat_1D29},
        {0x1D2C, nullptr, nullptr, "Unflat_1D2C", Unflat_1D2C},
    };
    MarkSentMessages("composition windows", kSentByWindows);
    return RegisterMessageFunctions(kFunctions);
}
