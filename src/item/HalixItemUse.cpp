// Using an item of the local player: the checks every use makes, the choice of the use path by class
// and kind, the per-kind requests, and equipping as the default use.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/DebugTrace.h"
#include "core/ServiceHub.h"
#include "entity/AttackRules.h"
#include "entity/CPlayer.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemSlotHooks.h"
#include "item/ItemUseBoxes.h"
#include "item/ItemUseLinks.h"
#include "item/SkillTables.h"
#include "tables/CItemScript.h"
#include "tables/CTextTable.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "world/CRegionAttrMap.h"
#include "world/SceneGraphClass.h"
#include "world/TerrainSystemClass.h"

namespace {

// These three are the message kinds UseChat passes on beside the text id, and the choice belongs
// to the call site. A refusal normally goes out as 12, while text 105 in the gather state goes out
// as 6.
constexpr int kUseRefusalKind = 12;
constexpr int kUseNoticeKind = 9;
constexpr int kUseGainKind = 6;
constexpr int32_t kUseTradeWindow = 33;

// Most of these are attribute ids for GetAttribute, with two exceptions in the same block:
// kErrorCombatWait is an error code for UseError, and kOptionFirstUse is read with GetOption.
constexpr int32_t kAttrBankSlots = 28;
constexpr int32_t kAttrUseSide = 60;
constexpr int32_t kAttrStateItem = 81;
constexpr int32_t kAttrProductionKind = 88;
constexpr int32_t kAttrProductionGrade = 79;
constexpr int32_t kAttrAutoGrade = 75;
constexpr int32_t kErrorCombatWait = 100;
constexpr int32_t kOptionFirstUse = 76;
constexpr int32_t kAttrRebirthCount = 59;
// This is a value of attribute 81 that TryUseBuffSkillItem singles out for extra checks. The same
// number is also looked up as a running effect on the local player.
constexpr int32_t kBattleModeSkill = 40975;

// These ids go to SendRequest as the message id. Most carry the bare record of MakeItemUseRecord.
// The deed and buff skill messages append fields after it, and the guild war registration puts two
// words in front of it, so a change to the record changes all of these bodies.
constexpr uint16_t kBankExpandMessage = 5188;
constexpr uint16_t kGuildPointMessage = 5178;
constexpr uint16_t kPingBagMessage = 851;
constexpr uint16_t kPetItemMessage = 258;
constexpr uint16_t kDeedMessage = 5141;
constexpr uint16_t kFishingItemMessage = 788;
constexpr uint16_t kFireCrackerMessage = 5153;
constexpr uint16_t kGuildWarRegisterMessage = 8717;
constexpr uint16_t kTargetItemMessage = 5190;
constexpr uint16_t kRecipeLearnMessage = 8966;
constexpr uint16_t kRecipeUseMessage = 5202;
constexpr uint16_t kBuffSkillItemMessage = 5176;

// State words are compared whole, except in UseItem, which also tests the upper 16 bits as a
// group: 0xD0001 belongs to group 0xD, 0x120001 to group 0x12.
constexpr uint32_t kTradeStateA = 0xD0001;
constexpr uint32_t kTradeStateB = 0xD0002;
constexpr uint32_t kOwnShopStateA = 0xD0005;
constexpr uint32_t kOwnShopStateB = 0xD0006;
constexpr uint32_t kGatherState = 0xE0001;
constexpr uint32_t kRestrictedState = 0x120001;

void UseChat(int32_t textId, int kind) {
    Services().Chat().AddSystemMessage(GameText(textId), kind);
}

// Without a catalogue the message is dropped without a sign, but callers still return their
// refusal, so the outcome of a use does not depend on the text being shown.
void UseError(int32_t code) {
    if (const HalixItemManager* catalogue = HalixItemManager::GetInstance()) catalogue->ShowItemError(code);
}

void UseTryError(int32_t code) {
    if (const HalixItemManager* catalogue = HalixItemManager::GetInstance())
        catalogue->ShowItemTryError(code);
}

bool UseFeature(uint32_t id) {
    return CFeatureSwitch::Instance().IsEnabled(id);
}

int32_t UseKindOf(const HalixItem* item) {
    return item->GetAttribute(kItemAttrKind);
}

// The class is the upper 16 bits of the type word, so a type of 0x002B001B gives 43. It is
// separate from the kind, which is an attribute, and UseItem needs both because the same kind
// number can lead to different paths in different classes.
uint32_t UseClassOf(const HalixItem* item) {
    return item->GetID().m_Type >> 16;
}

// Both ends are included, so UseKindIn(kind, 76, 80) covers five kinds. The kind lists in this
// file rely on that.
bool UseKindIn(int32_t v, int32_t lo, int32_t hi) {
    return v >= lo && v <= hi;
}

// The kinds a summoned vehicle refuses while the item itself is not the vehicle in use.
bool IsVehicleBlockedKind(int32_t kind) {
    return UseKindIn(kind, 1, 12) || UseKindIn(kind, 18, 21) || UseKindIn(kind, 24, 28) ||
           UseKindIn(kind, 43, 45) || UseKindIn(kind, 54, 65) || UseKindIn(kind, 82, 84) || kind == 95 ||
           kind == 105 || kind == 110;
}

// UseByKind asks this before its switch, so a case label added there for one of these kinds would
// never be reached.
bool IsPetUseKind(int32_t kind) {
    return UseKindIn(kind, 66, 68) || kind == 93 || UseKindIn(kind, 121, 123) || UseKindIn(kind, 148, 152);
}

// A missing entity yields 0, which equals none of the state constants above. A caller with no
// owner or no target therefore passes the state checks instead of being refused by them.
uint32_t UseStateOf(const NetEntityClass2* entity) {
    return entity ? entity->GetState().Get() : 0;
}

}  // namespace

// Packs the item identity byte by byte, lowest byte first, so the layout does not depend on the
// machine: type in bytes 0 to 3, id in 4 to 7, then bag and slot. A type of 0x002B001B becomes 1B
// 00 2B 00.
std::array<uint8_t, kItemUseRecordSize> MakeItemUseRecord(const HalixItem& item) {
    std::array<uint8_t, kItemUseRecordSize> record{};
    const HalixID2& id = item.GetID();
    for (int i = 0; i < 4; ++i) {
        record[i] = static_cast<uint8_t>(id.m_Type >> (8 * i));
        record[4 + i] = static_cast<uint8_t>(id.m_ID >> (8 * i));
    }
    // Bag and slot get one byte each, so values above 255 would lose their upper bits here.
    record[8] = static_cast<uint8_t>(item.GetInven());
    record[9] = static_cast<uint8_t>(item.GetSlot());
    return record;
}

// The stored owner wins. The local player stands in only for the manager that is local, and any
// other manager without an owner gets null, which the callers have to test.
NetEntityClass2* HalixItemSlotManager::UseOwner() const {
    if (m_pOwner) return m_pOwner;
    return IsLocal() ? CPlayer::GetLocalPlayer() : nullptr;
}

// The wait is over once the time out of combat equals the limit: with a limit of 10, a time of 9
// still waits and 10 does not. An owner that is missing or is not a CPlayer counts as not waiting.
bool HalixItemSlotManager::IsCombatWaitRunning() const {
    const auto* player = dynamic_cast<const CPlayer*>(UseOwner());
    return player && player->GetOutOfCombatTime() < player->GetCombatTimeOut();
}

// Either of the two effects blocks. If no effect lookup is linked, nothing blocks.
bool HalixItemSlotManager::HasUseBlockingEffect() {
    const auto& effect = GetItemUseLinks().localSkillEffect;
    return effect && (effect(1070) || effect(1089));
}

bool HalixItemSlotManager::IsWindow33Shown() {
    return IsItemWindowOpen(kUseTradeWindow);
}

// The gate shared by most requests. The order decides which message the player sees: window 33
// first, then the busy error, then a request still waiting for its reply. A pending request always
// refuses, but it is reported only when show96 is true, so callers passing false refuse silently
// or print their own text beforehand.
bool HalixItemSlotManager::CheckUseAllowed(bool show96) {
    if (IsWindow33Shown()) {
        UseTryError(kTryErrorTrade);
        return false;
    }
    if (const int32_t busy = GetBusyError()) {
        UseError(busy);
        return false;
    }
    if (!IsRequestPending()) return true;
    if (show96) UseError(kErrorPending);
    return false;
}

// The item is marked in use only after the linked handler has accepted it, so a refusal on any
// path leaves it unmarked. The trade state is tested before CheckUseAllowed so that it gets its
// own text.
bool HalixItemSlotManager::TryUseRemoteBankItem(HalixItem* item) {
    if (!item) return false;
    if (IsWindow33Shown()) {
        UseTryError(kTryErrorTrade);
        return false;
    }
    const uint32_t state = UseStateOf(UseOwner());
    if (state == kTradeStateA || state == kTradeStateB) {
        UseChat(1400019, kUseRefusalKind);
        return false;
    }
    if (!CheckUseAllowed(false) || item->IsInUse()) return false;
    const auto& take = GetItemUseLinks().useRemoteBank;
    if (!take || !take(item)) return false;
    item->SetInUse(true);
    return true;
}

// The count comes from the item's own attribute and is handed to the link together with the item.
// A count of 0 is refused without a message, as is a missing link.
bool HalixItemSlotManager::UsePetRebirthCountItem(HalixItem* item) {
    if (!item || !CheckUseAllowed(false)) return false;
    const int32_t count = item->GetAttribute(kAttrRebirthCount);
    if (count == 0) return false;
    const auto& take = GetItemUseLinks().takePetRebirthCountItem;
    return take && take(item, count);
}

// Goes through the script's buff attributes and stops at the first skill that may not be used, so
// one blocked skill refuses the whole item. Attributes of 0 or less are empty entries and are
// skipped. An item without a script passes, because there is nothing to check.
bool HalixItemSlotManager::CheckBuffSkillItem(const HalixItem* item) const {
    const CItemScript* script = item ? item->GetScript() : nullptr;
    if (!script) return true;
    const auto* buff = dynamic_cast<const CBuffScrollItemScript*>(script);
    const auto& refusal = GetItemUseLinks().buffSkillRefusal;
    for (const int32_t attr : CBuffScrollItemScript::kBuffAttrIds) {
        const int32_t skillId = script->GetAttribute(attr);
        if (skillId <= 0) continue;
        // The refusal link returns a text id, and 0 means there is no objection. A missing link is
        // treated as 0 too.
        if (const int32_t text = refusal ? refusal(skillId) : 0) {
            UseChat(text, kUseRefusalKind);
            return false;
        }
        // Levels count from 1 but the table lookup counts from 0, so level 3 reads index 2. Levels
        // 1, 0 and below all read index 0, and a script that is not a buff scroll is taken as
        // level 1.
        const int32_t level = buff ? buff->GetLinkedValue(attr) : 1;
        const SkillLevelInfo* info =
            GetSkillLevelInfo(static_cast<uint32_t>(skillId), level > 1 ? level - 1 : 0);
        if (!info) return false;
        // A start of 0.0 stands for no recorded cooldown. Otherwise the cooldown in milliseconds
        // is turned into seconds: a start of 100 with 30000 ms refuses until Now() reaches 130,
        // and at exactly 130 the item may be used.
        const double start = GetBuffSkillCoolStart(skillId);
        if (start != 0.0 && start + static_cast<double>(info->CoolDownMs() / 1000) > Now()) {
            UseChat(1902014, kUseRefusalKind);
            return false;
        }
    }
    return true;
}

// Makes all its checks locally and then sends the record followed by the skill and the current
// target. The state is read once at the top and used for both the trade test and the later gather
// test.
bool HalixItemSlotManager::TryUseBuffSkillItem(HalixItem* item) {
    if (!item) return false;
    if (IsLocalPlayerInPrison()) {
        UseChat(1900072, kUseRefusalKind);
        return false;
    }
    if (IsWindow33Shown()) {
        UseTryError(kTryErrorTrade);
        return false;
    }
    NetEntityClass2* owner = UseOwner();
    const uint32_t state = UseStateOf(owner);
    if (state == kTradeStateA || state == kTradeStateB) {
        UseChat(1400019, kUseRefusalKind);
        return false;
    }
    // Only an item whose attribute 81 is 40975 gets these two checks, and only with feature 146
    // on. It is refused while the player's kPvpOn flag is set, and also while effect 36897 or
    // 40975 is already running.
    if (UseFeature(146) && item->GetAttribute(kAttrStateItem) == kBattleModeSkill) {
        const auto* player = dynamic_cast<const CPlayer*>(owner);
        if (player && (player->GetPvpFlags() & CPlayer::kPvpOn)) {
            UseChat(1899993, kUseRefusalKind);
            return false;
        }
        const auto& effect = GetItemUseLinks().localSkillEffect;
        if (effect && (effect(36897) || effect(kBattleModeSkill))) {
            UseChat(9076, kUseRefusalKind);
            return false;
        }
    }
    if (const int32_t busy = GetBusyError()) {
        UseError(busy);
        return false;
    }
    if (IsRequestPending()) return false;
    if (state == kGatherState) {
        UseChat(105, kUseGainKind);
        return false;
    }
    if (IsUseItemCasting()) {
        UseChat(1400002, kUseRefusalKind);
        return false;
    }
    // CheckBuffSkillItem comes late because it can print a text of its own, and the more general
    // refusals above should win. It also has to pass before any byte of the body is built.
    if (!CheckBuffSkillItem(item) || item->IsInUse()) return false;
    const auto record = MakeItemUseRecord(*item);
    std::array<uint8_t, kItemUseRecordSize + 6> body{};
    std::copy(record.begin(), record.end(), body.begin());
    // The skill is cut to 16 bits for the message. After the record the body holds two skill bytes
    // and then four target bytes, low byte first: 40975 is 0xA00F and goes out as 0F A0. Without
    // an owner the target is 0.
    const auto skill = static_cast<uint16_t>(item->GetAttribute(kAttrStateItem));
    const uint32_t target = owner ? Services().Targeting().GetSelectedTarget(owner).m_ID : 0;
    body[kItemUseRecordSize] = static_cast<uint8_t>(skill);
    body[kItemUseRecordSize + 1] = static_cast<uint8_t>(skill >> 8);
    for (int i = 0; i < 4; ++i) body[kItemUseRecordSize + 2 + i] = static_cast<uint8_t>(target >> (8 * i));
    return SendRequest(kBuffSkillItemMessage, body.data(), body.size(), item, item->GetInven(),
                       item->GetSlot());
}

// Dereferences the item at once, so callers must have ruled out null. Bag and slot are passed
// beside the item so that the request knows where it came from as well as what it is.
bool HalixItemSlotManager::SendUseRecord(uint16_t id, HalixItem* item) {
    const auto record = MakeItemUseRecord(*item);
    return SendRequest(id, record.data(), record.size(), item, item->GetInven(), item->GetSlot());
}

// The in-use mark and the request are released independently. If the item can no longer be found,
// the request still ends when the key matches the dragged item or the one waiting for
// confirmation, so an item that has gone cannot keep the request open.
void HalixItemSlotManager::ReleaseUse(const HalixID2& key) {
    if (HalixItem* item = key.IsNull() ? nullptr : FindItemByID2(key)) item->SetInUse(false);
    if (m_DragItemID == key || m_ConfirmItemID == key) FinishRequest();
}

// Without a region map or an owner the answer is false, so callers go on as if outside the prison.
bool HalixItemSlotManager::IsLocalPlayerInPrison() const {
    CRegionAttrMap* regions = GetRegionAttrMap();
    return regions && UseOwner() && regions->IsInPrison(UseOwner()->GetPosition());
}

// Runs only for items that have not already left UseItem by an earlier path; potions, scrolls,
// buff items and the fishing kinds never reach it. A switched-off feature refuses silently, a
// wrong side with a text.
bool HalixItemSlotManager::CheckUseRestrictions(const HalixItem* item) const {
    const int32_t kind = UseKindOf(item);
    if ((kind == 88 && !UseFeature(63)) || (kind == 96 && !UseFeature(79)) ||
        (kind == 109 && !UseFeature(95)))
        return false;
    // Side 1 needs bit 0x80 set in the owner's type word and side 2 needs it clear. An owner type
    // ending in 0x93 has the bit, so it passes side 1 and fails side 2. Any other value places no
    // limit. Without an owner the bit counts as clear.
    const int32_t side = item->GetAttribute(kAttrUseSide);
    if (side == 1 || side == 2) {
        const bool bit = UseOwner() && (UseOwner()->GetID().m_Type & 0x80u) != 0;
        if ((side == 1) != bit) {
            UseChat(1900217, kUseRefusalKind);
            return false;
        }
    }
    return true;
}

// The first matching rule decides, so the order of the tests is part of the behaviour: a kind
// tested early is never seen by a later class test, and the reverse. General refusals come first,
// then the classes with paths of their own, then the kinds, and UseByKind takes what is left.
bool HalixItemSlotManager::UseItem(HalixItem* item) {
    if (!item) return false;
    const auto* player = dynamic_cast<const CPlayer*>(UseOwner());
    if (player && (player->GetPvpFlags() & CPlayer::kObserver)) {
        UseChat(70395, kUseRefusalKind);
        return false;
    }
    // While one of these boxes is open no further item can be used. Three of them, 62, 63 and 57,
    // are opened further down in this method, and a second use would replace the item they wait
    // for.
    if (const CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) {
        for (int kind : {62, 63, 57, 66})
            if (boxes->IsKindOpen(kind)) {
                UseChat(6549, kUseRefusalKind);
                return false;
            }
    }
    const int32_t kind = UseKindOf(item);
    const uint32_t cls = UseClassOf(item);
    if (kind == 129) {
        // Bank expansion: the same checks as every request, and one request at a time.
        if (!CheckUseAllowed(false) || item->IsInUse()) return false;
        const ItemUseLinks& links = GetItemUseLinks();
        // A missing link is turned into -1, so an unknown slot count refuses the use just as a
        // negative one does.
        const int32_t slots = links.bankSlotCount ? links.bankSlotCount() : -1;
        if (slots < 0) return false;
        // With attribute 28 at 9, a count of 62 gives 8 and the request goes out, while 63 gives 9
        // and is refused without a text.
        if (slots - 54 < item->GetAttribute(kAttrBankSlots)) return SendUseRecord(kBankExpandMessage, item);
        return false;
    }
    if (IsWindow33Shown()) {
        UseTryError(kTryErrorTrade);
        return false;
    }
    const uint32_t state = UseStateOf(UseOwner());
    // Tests the group, not a single state: 0x80001 and 0x80005 are both refused with error 19.
    if ((state >> 16) == 8) {
        UseError(19);
        return false;
    }
    // In this one state everything is refused except two cases: kind 112 with one of two values in
    // attribute 81 while feature 105 is on, and class 43 with kind 27. The exceptions merely pass
    // this point and still face the checks below.
    if (state == kRestrictedState) {
        const int32_t stateItem = item->GetAttribute(kAttrStateItem);
        const bool allowed = (kind == 112 && (stateItem == 40981 || stateItem == 40989) && UseFeature(105)) ||
                             (cls == 43 && kind == 27);
        if (!allowed) {
            UseError(51);
            return false;
        }
    }
    // The idle test asks about the owner, and the kind list limits the refusal to the kinds named
    // above. An item whose own state is not 0 gets through, so the item behind the current
    // activity can be used again.
    if (item->GetState() == 0 && UseOwner() && !Services().ItemWindows().IsUseItemIdle(UseOwner()) &&
        IsVehicleBlockedKind(kind)) {
        UseChat(1400021, kUseRefusalKind);
        return false;
    }
    // Potions leave here, ahead of the first-use question, so they are never held up by box 62.
    if (cls == 43) return TryUsePotion(item);
    const int32_t firstUse = item->GetOption(kOptionFirstUse);
    // Bit 0 asks for the question and bit 1 cancels it: option value 1 shows box 62, while 0, 2
    // and 3 go on. The answer comes back through ConfirmFirstUse.
    if ((firstUse & 1) && !(firstUse & 2)) return ShowUseBox(62, item, false);
    // Unlike the line above, a box that cannot be shown does not end the use here; the item goes
    // on through the rules below.
    if (kind == 162 && ShowUseBox(63, item, false)) return true;
    if (cls == 75) {
        // Never over the item of a request that waits for its reply.
        if (!IsRequestPending()) m_DragItemID = item->GetID();
        int32_t productionKind = 0;
        int32_t productionGrade = 0;
        const ItemUseLinks& links = GetItemUseLinks();
        if (!links.production || !links.production(&productionKind, &productionGrade)) return false;
        // The kind has to match exactly, but the grade is a minimum: an item asking for grade 3
        // passes with grade 3 or 4 and fails with 2. The kind is tested first, so a mismatch in
        // both shows text 6476.
        if (productionKind != item->GetAttribute(kAttrProductionKind)) {
            UseChat(6476, kUseRefusalKind);
            return false;
        }
        if (productionGrade < item->GetAttribute(kAttrProductionGrade)) {
            UseChat(6475, kUseRefusalKind);
            return false;
        }
        return ShowUseBox(57, item, false);
    }
    // Class 46 always returns from this block, so a kind tested further down does not apply to it.
    // Kind 45 splits by place: it is refused without a text for guild war side 3 inside the guild
    // war zone, opens window 308 in areas 191 to 194, and elsewhere goes to the link.
    if (cls == 46) {
        if (kind == 98) return false;
        if (kind == 45) {
            CRegionAttrMap* regions = GetRegionAttrMap();
            const auto* player = dynamic_cast<const CPlayer*>(UseOwner());
            if (regions && player && player->GetGuildWarSide() == 3 &&
                regions->IsInGuildWarZone(player->GetPosition()))
                return false;
            if (IsItemWindowOpen(252)) return false;
            if (regions && UseOwner() && regions->IsInAreas191To194(UseOwner()->GetPosition()))
                return OpenItemUseWindow(308, false);
            const auto& take = GetItemUseLinks().takeHomePortalItem;
            return take && take(item);
        }
        return TryUseGeneralScroll(item);
    }
    // Class 72 ends here whether or not feature 105 is on; with the feature off it is refused and
    // does not fall through to equipping.
    if (cls == 72) return UseFeature(105) && TryUseBuffSkillItem(item);
    if (kind == 86 && UseFeature(57)) return TryUseFireCracker(item);
    if (kind == 87 && UseFeature(53)) return TryStartFishing(item);
    if ((UseKindIn(kind, 76, 80) || kind == 132) && UseFeature(53)) return TryUseFishingItem(item);
    // Reached by these kinds only when their feature is off. They then go straight to UseTail and
    // skip CheckUseRestrictions and the kind rules below.
    if (kind == 86 || kind == 87 || UseKindIn(kind, 76, 80) || kind == 132) return UseTail(item);
    if (!CheckUseRestrictions(item)) return false;
    if (kind == 81) return TryUseAutoItem(item);
    if (cls == 55) return TryUseDeedItem(item);
    // The ranges interlock: 54 and 56 to 60 reset stats, while 55 and 61 to 65 reset skills.
    // Widening the first range to include 55 would take that kind away from the second.
    if (kind == 54 || UseKindIn(kind, 56, 60)) return TryUseStatResetItem(item);
    if (kind == 55 || UseKindIn(kind, 61, 65)) return TryUseSkillResetItem(item);
    if (kind == 105) return TryUseStatResetItem2(item);
    if (cls == 61) return TryUseVehicleItem(item);
    return UseByKind(item);
}

// Unlisted kinds end in UseTail, which tries bait and then equipping. Most of the listed kinds
// whose feature is off go there too, but kind 130 is simply refused.
bool HalixItemSlotManager::UseByKind(HalixItem* item) {
    const int32_t kind = UseKindOf(item);
    if (IsPetUseKind(kind)) return TryUsePetItem(item);
    switch (kind) {
        case 75:
            return TryUseClassChangeItem(item);
        case 102:
            return TryUseScroll(item);
        case 103:
            return TryUseReleaseMurdererItem(item);
        case 104:
            return TryUseExpRecoveryItem(item);
        case 106:
            return TryUsePvPRecallRechargeItem(item);
        case 107:
            return TryUsePetRevivalItem(item);
        case 114:
            return TryUseGuildPointItem(item);
        case 118:
            return TryUseDownEnchantItem(item);
        case 130:
            if (!UseFeature(148)) return false;
            // The id of a request still waiting for its reply must stay in m_DragItemID, because
            // ReleaseUse compares against it to end that request.
            if (!IsRequestPending()) m_DragItemID = item->GetID();
            return ShowUseBox(54, item, false);
        case 134:
            if (UseFeature(158)) return TryUsePingBagItem(item, false);
            return UseTail(item);
        case 145:
            // The result of the window path is not used here: the value UseItem hands back is the
            // one from UseTail. Kinds 146, 158 and 160 follow the same pattern.
            TryUseStyleShopItem(item);
            return UseTail(item);
        case 146:
            TryUseStyleShopPetItem(item);
            return UseTail(item);
        case 158:
            TryUseRemoteBankItem(item);
            return UseTail(item);
        case 160:
            TryUseEquipmentReinforceItem(item);
            return UseTail(item);
        case 176:
            if (UseFeature(198)) return UsePetRebirthCountItem(item);
            return UseTail(item);
        case 98:
            return false;
        default:
            return UseTail(item);
    }
}

// The last stop for items that no other rule has claimed. The bait handling applies only when the
// link returns a place to keep the bait id; otherwise the item goes directly to UseByEquipping.
bool HalixItemSlotManager::UseTail(HalixItem* item) {
    const ItemUseLinks& links = GetItemUseLinks();
    if (HalixID2* bait = links.fishingBait ? links.fishingBait() : nullptr) {
        // While fishing is busy any item reaching this point is refused, not just bait, so
        // equipment cannot be changed this way either.
        if (links.fishingBusy && links.fishingBusy()) {
            if (links.printFishingError) links.printFishingError(11);
            return false;
        }
        const HalixItemManager* catalogue = HalixItemManager::GetInstance();
        if (catalogue && catalogue->IsFishingBait(item->GetID().m_Type)) {
            // The current bait carries the in-use mark, so choosing it again stops here. Past this
            // line the old bait and the new one are different items, and clearing the old mark
            // cannot undo the new one.
            if (item->IsInUse()) return false;
            if (HalixItem* old = bait->IsNull() ? nullptr : FindItemByID2(*bait)) old->SetInUse(false);
            *bait = item->GetID();
            item->SetInUse(true);
            Services().Sound().PlayInterfaceSound("FishingGame\\bait.wav");
            return true;
        }
    }
    return UseByEquipping(item);
}

// The worn item in the target slot decides: a different item there is exchanged, the item itself
// is taken off into a free bag slot, and an empty slot is filled if the kind is allowed in it. An
// item without an equip slot is refused silently.
bool HalixItemSlotManager::UseByEquipping(HalixItem* item) {
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    if (!item || !catalogue) return false;
    const int equipSlot = catalogue->GetEquipSlotOfItem(item);
    if (equipSlot < 0) return false;
    const HalixItem* worn = GetItem(kEquipInven, equipSlot);
    if (worn && worn != item) return TryExchangeEquip(equipSlot, item->GetInven(), item->GetSlot());
    if (worn == item) {
        int inven = -1;
        int slot = -1;
        if (!FindFreeBagSlot(&inven, &slot)) {
            UseChat(3103, kUseRefusalKind);
            return false;
        }
        return TryUnEquip(equipSlot, inven, slot, true);
    }
    if (IsKindAllowedInSlot(equipSlot, item)) return TryEquip(equipSlot, item->GetInven(), item->GetSlot());
    // This block only explains the refusal and never changes the result. The hint needs class
    // index 0 and kind 1 both for the item and for the one in the off-hand slot.
    if (UseFeature(56) && UseOwner()) {
        const ItemSlotHooks& hooks = GetItemSlotHooks();
        // Clears the low seven bits of the owner's type, keeps bit 0x80 and sets 0x170000, so 0x93
        // becomes 0x170080. That is the form in which the class index is looked up.
        const uint32_t classWord = (UseOwner()->GetID().m_Type & ~0x7Fu) | 0x170000u;
        const HalixItem* offHand = GetItem(kEquipInven, kOffHandSlot);
        if (hooks.classIndexOf && hooks.classIndexOf(classWord) == 0 && UseKindOf(item) == 1 && offHand &&
            UseKindOf(offHand) == 1)
            UseChat(1900107, kUseGainKind);
    }
    return false;
}

// ---- boxes and windows that take the item ----

bool HalixItemSlotManager::ShowUseBox(int32_t kind, HalixItem* item, bool lock) {
    // Read before m_ConfirmItemID is overwritten below; afterwards the earlier item could no
    // longer be found, and its in-use mark would stay on.
    HalixItem* previous = GetConfirmItem();
    if (lock) MarkRequest(item, item->GetInven(), item->GetSlot(), nullptr, -1, -1, 0);
    // With lock set the request is marked before the box opens, so a box that fails to open has to
    // end it again. In that case the previous item keeps its mark and its place as the item to
    // confirm.
    if (!ShowItemUseBox(kind, *item)) {
        if (lock) FinishRequest();
        return false;
    }
    // One box at a time: a new box's item replaces the one waiting before.
    if (previous && previous != item) previous->SetInUse(false);
    // The confirm methods find the item through this id. Boxes 54 and 56 must not mark it, because
    // ConfirmTargetItemUse and TryUsePingBagItem refuse an item in use when the answer comes;
    // ConfirmRecipe, by contrast, insists on the mark.
    m_ConfirmItemID = item->GetID();
    // Boxes 54 and 56 wait without a mark.
    if (kind != 54 && kind != 56) item->SetInUse(true);
    return true;
}

bool HalixItemSlotManager::AskAboutItem(int32_t kind, HalixItem& item, const char* text) {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    CUIMsgBox* box =
        boxes ? boxes->ShowMessageBox(0, kind, item.GetID(), 0, 0, 0, 0, text, true, true, 0.0f) : nullptr;
    // Nothing has been changed up to here, so a box that cannot be created leaves the item free
    // and the confirm item as it was.
    if (!box) return false;
    box->CenterOnUpperScreen();
    SetConfirmItem(&item);
    item.SetInUse(true);
    return true;
}

// Has two ways to hold the item while the window is open: lockFirst marks a request, otherwise
// just the in-use mark is set. Callers that use a link have handed the item over before this call,
// so it is already known when the window opens.
bool HalixItemSlotManager::TakeIntoWindow(int32_t windowId, HalixItem* item, bool lockFirst, bool toggle) {
    if (lockFirst)
        MarkRequest(item, item->GetInven(), item->GetSlot(), nullptr, -1, -1, 0);
    else
        item->SetInUse(true);
    if (OpenItemUseWindow(windowId, toggle)) return true;
    // No window to take it: nothing can send its request, so nothing may stay marked.
    item->SetInUse(false);
    if (lockFirst) FinishRequest();
    return false;
}

// ---- per-kind requests ----

bool HalixItemSlotManager::CheckResetItemUse(const HalixItem* item) {
    if (IsLocalPlayerInPrison()) {
        UseChat(1900068, kUseRefusalKind);
        return false;
    }
    return CheckUseAllowed(false) && !item->IsInUse();
}

// The stat and skill resets share CheckResetItemUse and mark the request before showing the box.
// If the box fails, ShowUseBox ends the request again.
bool HalixItemSlotManager::TryUseStatResetItem(HalixItem* item) {
    if (!CheckResetItemUse(item)) return false;
    return ShowUseBox(26, item, true);
}

bool HalixItemSlotManager::TryUseStatResetItem2(HalixItem* item) {
    if (!CheckResetItemUse(item)) return false;
    return ShowUseBox(38, item, true);
}

bool HalixItemSlotManager::TryUseSkillResetItem(HalixItem* item) {
    if (!CheckResetItemUse(item)) return false;
    // An open window 222 already holds an item, so a second reset item is refused, even if feature
    // 39 is off and box 27 would be used.
    if (IsItemWindowOpen(222)) return false;
    if (UseFeature(39)) {
        // The link gets the item id before the window opens. Its absence does not stop the use,
        // unlike the links of the recharge and revival items.
        if (const auto& take = GetItemUseLinks().takeSkillPointResetItem; take) take(item->GetID());
        return TakeIntoWindow(222, item, true, false);
    }
    return ShowUseBox(27, item, true);
}

// The type test looks at the low byte of the owner's type word and fails with error 103 before any
// request check, so a wrong class is reported even while another request is pending.
bool HalixItemSlotManager::TryUseClassChangeItem(HalixItem* item) {
    if (!UseOwner() || !HasTypeBit1(static_cast<uint8_t>(UseOwner()->GetID().m_Type))) {
        UseError(103);
        return false;
    }
    if (!CheckUseAllowed(true) || item->IsInUse()) return false;
    return ShowUseBox(34, item, true);
}

bool HalixItemSlotManager::TryUseExpRecoveryItem(HalixItem* item) {
    const ItemUseLinks& links = GetItemUseLinks();
    // Only a value below zero counts as something to recover: -0.5 goes on, 0 is refused. Written
    // as a negated comparison, the test also refuses NaN.
    if (!links.recoverableExperience || !(links.recoverableExperience() < 0.0f)) {
        UseChat(2909, kUseRefusalKind);
        return false;
    }
    if (!CheckUseAllowed(true) || item->IsInUse()) return false;
    return ShowUseBox(36, item, true);
}

bool HalixItemSlotManager::TryUseReleaseMurdererItem(HalixItem* item) {
    const ItemUseLinks& links = GetItemUseLinks();
    // Any mode other than 3 is refused with the same text, and so is a missing link.
    if (!links.pvpMode || links.pvpMode() != 3) {
        UseChat(9903, kUseRefusalKind);
        return false;
    }
    if (!CheckUseAllowed(true) || item->IsInUse()) return false;
    return ShowUseBox(37, item, true);
}

bool HalixItemSlotManager::TryUseGuildPointItem(HalixItem* item) {
    // Pending is checked too: the flag is set only by a request that really went out.
    if (!CheckUseAllowed(false)) return false;
    const ItemUseLinks& links = GetItemUseLinks();
    // A master id of 0 means that none is known and refuses the use. Otherwise the owner's id has
    // to equal it. The cooldown is tested after this, so other players see the master text and not
    // a cooldown message.
    const uint32_t master = links.guildMasterId ? links.guildMasterId() : 0;
    if (!UseOwner() || master == 0 || master != UseOwner()->GetID().m_ID) {
        UseChat(1905262, kUseRefusalKind);
        return false;
    }
    if (!CheckGuildPointCoolTime() || item->IsInUse()) return false;
    return SendUseRecord(kGuildPointMessage, item);
}

// Called twice for one use. With answer false it shows box 56 and remembers the item's id; with
// answer true it ignores the item argument, finds the item again by that id and sends the request.
// The prison, window and request checks run both times, since things can change while the box
// waits.
bool HalixItemSlotManager::TryUsePingBagItem(HalixItem* item, bool answer) {
    if (IsLocalPlayerInPrison()) {
        UseChat(1902005, kUseRefusalKind);
        return false;
    }
    if (UseFeature(149) && IsItemWindowOpen(306)) {
        UseChat(19077, kUseRefusalKind);
        return false;
    }
    if (!CheckUseAllowed(false)) return false;
    if (!answer) {
        if (const CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance(); boxes && boxes->IsKindOpen(56)) {
            UseChat(2113, kUseRefusalKind);
            return false;
        }
        if (!item || item->IsInUse()) return false;
        if (!ShowUseBox(56, item, false)) return false;
        m_PingBagItemID = item->GetID();
        return true;
    }
    // The item is looked up again by id because it may have left the bags while the box was open.
    // If it is gone, the id is dropped as well.
    HalixItem* remembered = m_PingBagItemID.IsNull() ? nullptr : FindItemByID2(m_PingBagItemID);
    if (!remembered) {
        m_PingBagItemID = HalixID2();
        return false;
    }
    if (remembered->IsInUse()) return false;
    const bool sent = SendUseRecord(kPingBagMessage, remembered);
    // Forgotten whether or not the send worked, so one answer sends at most one request and a
    // failed one needs a new use of the item.
    m_PingBagItemID = HalixID2();
    return sent;
}

bool HalixItemSlotManager::TryUsePvPRecallRechargeItem(HalixItem* item) {
    if (!CheckUseAllowed(true) || item->IsInUse()) return false;
    const auto& take = GetItemUseLinks().takeRecallRechargeItem;
    // The link has to accept the item before window 116 is opened; a refusal leaves the item
    // unmarked and the window closed.
    if (!take || !take(item)) return false;
    return TakeIntoWindow(116, item, false, true);
}

bool HalixItemSlotManager::TryUsePetRevivalItem(HalixItem* item) {
    if (!CheckUseAllowed(true) || item->IsInUse()) return false;
    const auto& take = GetItemUseLinks().takePetRevivalItem;
    if (!take || !take(item)) return false;
    return TakeIntoWindow(49, item, true, true);
}

bool HalixItemSlotManager::TryUseDownEnchantItem(HalixItem* item) {
    if (!CheckUseAllowed(true) || item->IsInUse()) return false;
    return TakeIntoWindow(284, item, true, true);
}

// Window 323 is opened without a request mark, so the item is held just by its in-use flag, as
// with the appearance shop.
bool HalixItemSlotManager::TryUseEquipmentReinforceItem(HalixItem* item) {
    if (!CheckUseAllowed(true) || item->IsInUse()) return false;
    const auto& take = GetItemUseLinks().takeReinforceBooster;
    if (!take || !take(item)) return false;
    return TakeIntoWindow(323, item, false, false);
}

bool HalixItemSlotManager::TryUseStyleShopItem(HalixItem* item) {
    return UseStyleShopItem(item, 317);
}

bool HalixItemSlotManager::TryUseStyleShopPetItem(HalixItem* item) {
    return UseStyleShopItem(item, 318);
}

// The appearance shop's item page (317) or its pet page (318) takes the item.
bool HalixItemSlotManager::UseStyleShopItem(HalixItem* item, int32_t windowId) {
    if (IsWindow33Shown()) {
        UseTryError(kTryErrorTrade);
        return false;
    }
    const uint32_t state = UseStateOf(UseOwner());
    if (state == kTradeStateA || state == kTradeStateB) {
        UseChat(1400019, kUseRefusalKind);
        return false;
    }
    if (!CheckUseAllowed(false)) return false;
    // Follows CheckUseAllowed, so a busy error or a pending request is dealt with before the
    // gather state gets its own text.
    if (state == kGatherState) {
        UseChat(105, kUseGainKind);
        return false;
    }
    if (item->IsInUse()) return false;
    // Stored before the window opens, so the id is in place as soon as the window needs it.
    m_StyleUseItem = item->GetID();
    return TakeIntoWindow(windowId, item, false, false);
}

// Either summons the pet of this item or, if that pet is already out, passes its id to the
// selection link. Feature and place checks come first and apply to both cases.
bool HalixItemSlotManager::TryUsePetItem(HalixItem* item) {
    if (!CheckUseAllowed(false)) return false;
    if (UseFeature(198) && IsItemWindowOpen(350)) {
        UseChat(5811, kUseRefusalKind);
        return false;
    }
    if (IsLocalPlayerInPrison()) {
        UseChat(1900066, kUseRefusalKind);
        return false;
    }
    // Pet kinds missing from this table, such as 66 or 151, need no feature. The two columns
    // overlap in their numbers: 121 is a kind in the first row and a feature in the third.
    static constexpr struct {
        int32_t kind;
        uint32_t feature;
    } kPetKindFeatures[] = {{121, 119}, {122, 120}, {123, 121}, {148, 167}, {149, 168}, {150, 197}};
    const int32_t kind = UseKindOf(item);
    for (const auto& rule : kPetKindFeatures)
        if (rule.kind == kind && !UseFeature(rule.feature)) return false;
    const ItemUseLinks& links = GetItemUseLinks();
    HalixID2 shown;
    if (links.itemPetShown && links.itemPetShown(&shown)) {
        // The same item counts as handled even without a link, and returns before the in-use test
        // below. A pet from a different item has to be put away first, so that case is refused
        // with a text.
        if (shown == item->GetID()) {
            if (links.sendSelectedItemPet) links.sendSelectedItemPet(shown);
            return true;
        }
        UseChat(5062, kUseRefusalKind);
        return false;
    }
    // Window 49 is the one TryUsePetRevivalItem opens, so a summon does not start while a revival
    // is being chosen.
    if (IsItemWindowOpen(49)) {
        UseChat(5068, kUseGainKind);
        return false;
    }
    if (item->IsInUse()) return false;
    if (!SendUseRecord(kPetItemMessage, item)) return false;
    AppendActivityTraceOnce(ActivityTraceOnce::PetItem, "Try Use PetItem \n");
    // The link is told only after the request has gone out, so a failed send leaves no summon
    // announced.
    if (links.petSummonSent) links.petSummonSent(*item);
    return true;
}

bool HalixItemSlotManager::TryUseDeedItem(HalixItem* item) {
    if (UseClassOf(item) != 55) return false;
    if (!CheckUseAllowed(false) || item->IsInUse()) return false;
    const ItemUseLinks& links = GetItemUseLinks();
    bool subBuilding = false;
    int32_t castle = 0;
    int32_t binder = 0;
    // The target has to be known before the kind can be judged, since the deed must fit it: kind
    // 50 needs a sub-building and other kinds need a target that is not one. The two mismatches
    // have different texts.
    if (!links.deedTarget || !links.deedTarget(&subBuilding, &castle, &binder)) {
        UseChat(1905261, kUseRefusalKind);
        return false;
    }
    const bool wantsSub = UseKindOf(item) == 50;
    if (wantsSub != subBuilding) {
        UseChat(wantsSub ? 1905259 : 1905260, kUseRefusalKind);
        return false;
    }
    std::array<uint8_t, kItemUseRecordSize + 8> body{};
    const auto record = MakeItemUseRecord(*item);
    std::copy(record.begin(), record.end(), body.begin());
    // The second word carries the binder for kind 50 and is 0 otherwise. Both words follow the
    // record, low byte first, so castle 1011 is written as F3 03 00 00.
    const uint32_t second = wantsSub ? static_cast<uint32_t>(binder) : 0u;
    for (int i = 0; i < 4; ++i) {
        body[kItemUseRecordSize + i] = static_cast<uint8_t>(static_cast<uint32_t>(castle) >> (8 * i));
        body[kItemUseRecordSize + 4 + i] = static_cast<uint8_t>(second >> (8 * i));
    }
    return SendRequest(kDeedMessage, body.data(), body.size(), item, item->GetInven(), item->GetSlot());
}

bool HalixItemSlotManager::TryUseFishingItem(HalixItem* item) {
    if (!CheckUseAllowed(false) || item->IsInUse()) return false;
    if (IsItemWindowOpen(228)) {
        const ItemUseLinks& links = GetItemUseLinks();
        if (links.printFishingError) links.printFishingError(18);
        return false;
    }
    if (!SendUseRecord(kFishingItemMessage, item)) return false;
    // Set after a successful send, so the id names an item whose request is really on its way.
    m_FishingUseItemID = item->GetID();
    return true;
}

// Sends no use record and sets no in-use mark itself; the linked fishing code receives the id and
// decides. If it declines, error 23 is printed.
bool HalixItemSlotManager::TryStartFishing(HalixItem* item) {
    if (!UseFeature(53)) return false;
    if (IsRequestPending()) {
        UseChat(4201, kUseNoticeKind);
        return false;
    }
    const ItemUseLinks& links = GetItemUseLinks();
    if (!links.startFishing) return false;
    if (!links.startFishing(item->GetID())) {
        if (links.printFishingError) links.printFishingError(23);
        return false;
    }
    return true;
}

bool HalixItemSlotManager::TryUseFireCracker(HalixItem* item) {
    if (!UseFeature(57)) return false;
    // Tested ahead of CheckUseAllowed(false), which would refuse a pending request without a word;
    // this way the player gets text 4201.
    if (IsRequestPending()) {
        UseChat(4201, kUseNoticeKind);
        return false;
    }
    if (!CheckUseAllowed(false) || !CheckEventItemCoolTime(item) || item->IsInUse()) return false;
    return SendUseRecord(kFireCrackerMessage, item);
}

bool HalixItemSlotManager::TryUseGuildWarRegisterItem(HalixItem* item, uint32_t a, uint32_t b) {
    if (!item) return false;
    if (IsRequestPending()) {
        UseChat(4201, kUseNoticeKind);
        return false;
    }
    if (!CheckUseAllowed(false) || !CheckEventItemCoolTime(item) || item->IsInUse()) return false;
    // Here the two words come first and the record starts at byte 8, the reverse of the deed body.
    std::array<uint8_t, 8 + kItemUseRecordSize> body{};
    for (int i = 0; i < 4; ++i) {
        body[i] = static_cast<uint8_t>(a >> (8 * i));
        body[4 + i] = static_cast<uint8_t>(b >> (8 * i));
    }
    const auto record = MakeItemUseRecord(*item);
    std::copy(record.begin(), record.end(), body.begin() + 8);
    return SendRequest(kGuildWarRegisterMessage, body.data(), body.size(), item, item->GetInven(),
                       item->GetSlot());
}

// Needs another player as the target and checks the user's place, the target's place and the
// target's state before the combat wait, grade and cooldown. It sends nothing itself: the linked
// handler takes the item at the end and its answer is the result.
bool HalixItemSlotManager::TryUseAutoItem(HalixItem* item) {
    if (!CheckUseAllowed(false)) return false;
    NetEntityClass2* self = UseOwner();
    if (!self) return false;
    const HalixID2 target = Services().Targeting().GetTarget(self);
    if (target.IsNull()) {
        UseChat(1626, kUseNoticeKind);
        Services().Sound().PlaySystemVoice("SystemVoice\\sys_voice09.wav");
        return false;
    }
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    // A target that is not a player, or is no longer in the scene, gives null here and ends the
    // use without a text.
    auto* other = dynamic_cast<CPlayer*>(scene ? scene->FindEntity(target) : nullptr);
    if (!other) return false;
    if (other == self) {
        UseChat(1900023, kUseNoticeKind);
        return false;
    }
    if (CRegionAttrMap* regions = GetRegionAttrMap()) {
        if (regions->IsInFreeBattleZone(self->GetPosition())) {
            UseChat(1900078, kUseRefusalKind);
            return false;
        }
        if (regions->IsInGuildWarZone(self->GetPosition())) {
            UseChat(1900096, kUseRefusalKind);
            return false;
        }
    }
    // The terrain attribute is tested at both positions with a separate text for each: 1655 for
    // the user, 1651 for the target. Without terrain data both tests are skipped.
    if (TerrainSystemClass* terrain = TerrainSystemClass::GetInstance()) {
        const D3DXVECTOR3& at = self->GetPosition();
        if (terrain->TestAttribute(1, at.x, at.y, at.z)) {
            UseChat(1655, kUseNoticeKind);
            return false;
        }
        const D3DXVECTOR3& there = other->GetPosition();
        if (terrain->TestAttribute(1, there.x, there.y, there.z)) {
            UseChat(1651, kUseNoticeKind);
            return false;
        }
    }
    const uint32_t targetState = UseStateOf(other);
    if (targetState == kTradeStateB) {
        UseChat(1900024, kUseNoticeKind);
        return false;
    }
    if (targetState == kOwnShopStateA || targetState == kOwnShopStateB) {
        UseChat(1900019, kUseNoticeKind);
        return false;
    }
    if (IsCombatWaitRunning()) {
        if (const HalixItemManager* catalogue = HalixItemManager::GetInstance())
            catalogue->ShowUseCheckError(7);
        return false;
    }
    const auto* user = dynamic_cast<const CPlayer*>(self);
    // The grade limit applies only when attribute 75 is not 0: grade 10 is then refused and grade
    // 11 passes. With the attribute at 0 the grade does not matter.
    if (item->GetAttribute(kAttrAutoGrade) != 0 && user && user->GetGrade() < 11) return false;
    if (!CheckTeleportCoolTime(item) || HasUseBlockingEffect() || item->IsInUse()) return false;
    const auto& take = GetItemUseLinks().takeAccusationItem;
    return take && take(item);
}

// ---- box answers that need the manager ----

void HalixItemSlotManager::ConfirmTargetItemUse(bool answer) {
    // Fetched anew from the confirm id, and the kind is tested because other boxes share that id:
    // another box's item may have taken its place.
    HalixItem* item = GetConfirmItem();
    if (!item || UseKindOf(item) != 130) return;
    if (!answer) {
        item->SetInUse(false);
        m_ConfirmItemID = HalixID2();
        return;
    }
    // The checks on place, target, casting and combat run at the answer, not when box 54 is shown,
    // so they judge the situation at the moment of sending. A refusal here leaves the confirm item
    // set; answering no clears it.
    if (!CheckUseAllowed(false)) return;
    if (IsLocalPlayerInPrison()) {
        UseChat(1902005, kUseRefusalKind);
        return;
    }
    NetEntityClass2* self = UseOwner();
    if (self) {
        SceneGraphClass* scene = SceneGraphClass::GetInstance();
        const HalixID2 target = Services().Targeting().GetTarget(self);
        const NetEntityClass2* other = scene && !target.IsNull()
                                           ? dynamic_cast<const NetEntityClass2*>(scene->FindEntity(target))
                                           : nullptr;
        // No target, or one that is no longer in the scene, has state 0 and goes on. This method
        // does not itself require a target.
        const uint32_t targetState = UseStateOf(other);
        if (targetState == kTradeStateB) {
            UseChat(1900024, kUseNoticeKind);
            return;
        }
        if (targetState == kOwnShopStateA || targetState == kOwnShopStateB) {
            UseChat(1900019, kUseNoticeKind);
            return;
        }
    }
    if (self && Services().ItemWindows().IsUseItemCasting(self)) {
        UseChat(4327, kUseRefusalKind);
        return;
    }
    if (IsCombatWaitRunning()) {
        UseError(kErrorCombatWait);
        return;
    }
    const auto* user = dynamic_cast<const CPlayer*>(self);
    if (item->GetAttribute(kAttrAutoGrade) != 0 && user && user->GetGrade() < 11) return;
    if (!CheckTargetItemCoolTime(item) || item->IsInUse()) return;
    SendUseRecord(kTargetItemMessage, item);
}

// Shared by learning and using a recipe, which differ just in the message id. The general checks
// come first and leave the waiting item as it is when they refuse.
bool HalixItemSlotManager::ConfirmRecipe(uint16_t id) {
    if (IsWindow33Shown()) {
        UseTryError(kTryErrorTrade);
        return false;
    }
    const uint32_t state = UseStateOf(UseOwner());
    if (state == kTradeStateA || state == kTradeStateB) {
        UseChat(1400019, kUseRefusalKind);
        return false;
    }
    if (const int32_t busy = GetBusyError()) {
        UseError(busy);
        return false;
    }
    if (IsRequestPending()) return false;
    if (state == kGatherState) {
        UseChat(105, kUseGainKind);
        return false;
    }
    HalixItem* item = GetConfirmItem();
    // The item must still carry the in-use mark it got when its question was shown. If the mark
    // has gone, the question is no longer valid and nothing is sent.
    if (!item || !item->IsInUse()) return false;
    if (SendUseRecord(id, item)) return true;
    // After a failed send no reply will come to release the item, so the mark and the confirm id
    // are cleared here.
    item->SetInUse(false);
    m_ConfirmItemID = HalixID2();
    return false;
}

void HalixItemSlotManager::ConfirmRecipeLearn() {
    ConfirmRecipe(kRecipeLearnMessage);
}

void HalixItemSlotManager::ConfirmRecipeUse() {
    ConfirmRecipe(kRecipeUseMessage);
}

// Answers the first-use question. An item held on the mouse takes precedence and goes to its own
// link; otherwise the waiting item is equipped directly. Going through UseItem again would run
// into the first-use test and ask once more.
void HalixItemSlotManager::ConfirmFirstUse() {
    const CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (mouse && mouse->GetHeldItem()) {
        if (const auto& equip = GetItemUseLinks().equipHeldItem) equip();
        return;
    }
    if (HalixItem* item = GetConfirmItem()) UseByEquipping(item);
}
