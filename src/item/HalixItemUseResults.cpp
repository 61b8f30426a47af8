// The results of the special items: each releases the request, finds the used item, shows a failure
// or consumes the item, reports what does not match, and applies the item's own effect.
#include <cstdio>
#include <string>

#include "core/CBugReport.h"
#include "core/CFeatureSwitch.h"
#include "core/ServiceHub.h"
#include "entity/CBiotic.h"
#include "entity/CPlayer.h"
#include "entity/NetEntityClass2.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemResultMessages.h"
#include "item/SkillTables.h"
#include "tables/CItemScript.h"
#include "tables/CTextTable.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/FontClass.h"

namespace {

// Attributes 23 and 75 are cool-time lengths read from the item itself. UseAutoItemResult prefers
// 75 and falls back to 23, while UseGuildPointItemResult reads 23 only.
constexpr int32_t kUseResultCoolAttr = 23;
constexpr int32_t kUseResultAutoCoolAttr = 75;
// This cool-time kind is fixed, unlike in UseAutoItemResult, which takes the kind from the item's
// kItemAttrKind attribute.
constexpr int32_t kUseResultGuildPointKind = 114;
constexpr int32_t kUseResultPetOption = 60;
constexpr int32_t kUseResultDiscountReport = 33;
constexpr uint32_t kUseResultFireCrackerFeature = 57;
// These two are message kinds handed to AddSystemMessage through UseResultChat, not text ids. The
// constants ending in Text, and the Ping title, first and second ones, are ids looked up with
// GameText.
constexpr int kUseResultFeedbackKind = 12;
constexpr int kUseResultNoticeKind = 6;
constexpr int32_t kUseResultPrisonText = 1900068;
constexpr int32_t kUseResultDiscountText1 = 190002;
constexpr int32_t kUseResultDiscountText2 = 190003;
constexpr int32_t kUseResultLuckBagText = 1501;
constexpr int32_t kUseResultPetOptionText = 5600;
constexpr int32_t kUseResultPingBoxWindow = 253;
constexpr int32_t kUseResultPingBoxKind = 9;
constexpr float kUseResultPingBoxLifetime = 2.0f;
constexpr int32_t kUseResultPingTitle = 19036;
constexpr int32_t kUseResultPingFirst = 19080;
constexpr int32_t kUseResultPingFirstTail = 19081;
constexpr int32_t kUseResultPingSecondA = 6304;
constexpr int32_t kUseResultPingSecondB = 11102;
constexpr int32_t kUseResultPingSecondTail = 19038;

// "<prefix> Type:%x Id:%x, Inven:%d, Slot:%d" filed under the item report code.
void UseResultReport(const char* subject, const char* prefix, uint32_t type, uint32_t id, int inven,
                     int slot) {
    // snprintf cuts a long prefix to fit the 256 bytes and still terminates the text. Type and id
    // are printed in hexadecimal, inventory and slot in decimal.
    char text[256];
    std::snprintf(text, sizeof(text), "%s Type:%x Id:%x, Inven:%d, Slot:%d", prefix, type, id, inven, slot);
    SendBugReport(HalixItemSlotManager::kDuplicateReport, subject, text);
}

// Reads id and position from the live item, so it must run before DeleteSlotItem. Use
// UseResultReport directly when the lookup failed and only the reply's numbers are known.
void UseResultReportItem(const char* subject, const char* prefix, const HalixItem* item) {
    UseResultReport(subject, prefix, item->GetID().m_Type, item->GetID().m_ID, item->GetInven(),
                    item->GetSlot());
}

// Only a report: the server has used the item wherever it lies.
void UseResultSlotDiff(const char* name, const HalixItem* item, int inven, int slot) {
    // Both coordinates must match to stay silent. An item held at inventory 1, slot 4 with a reply
    // naming inventory 1, slot 5 is reported, and the caller carries on either way.
    if (item->GetInven() == inven && item->GetSlot() == slot) return;
    const std::string subject = std::string(name) + " Slot diff";
    char text[256];
    // The first pair is where the client holds the item, the second is what the reply named.
    std::snprintf(text, sizeof(text), "%s Type:%x Id:%x, Inven:%d, Slot:%d,  Net Result Inven:%d  Slot:%d",
                  name, item->GetID().m_Type, item->GetID().m_ID, item->GetInven(), item->GetSlot(), inven,
                  slot);
    SendBugReport(HalixItemSlotManager::kDuplicateReport, subject, text);
}

// Call this before the local stack is changed. The item still holds the count from before the use,
// so a reply with the same number means the two sides disagree: holding 5, a reply of 4 is silent
// and a reply of 5 is reported. Other mismatches, such as a reply of 2, pass without a report.
void UseResultStackCheck(const char* subject, const char* prefix, const HalixItem* item, int32_t replyStack) {
    if (replyStack == item->GetCurStack()) UseResultReportItem(subject, prefix, item);
}

void UseResultChat(const std::string& text, int kind) {
    Services().Chat().AddSystemMessage(text.c_str(), kind);
}

// Yields null for a missing owner as well as for an owner without a stat record, so callers need a
// single null test before writing points or money.
EntityStatRecord* UseResultStats(NetEntityClass2* owner) {
    return owner ? owner->GetStats() : nullptr;
}

}  // namespace

bool HalixItemSlotManager::UseSkillPointResetItemResult(int32_t result, uint32_t type, uint32_t id, int inven,
                                                        int slot, int32_t /*unused*/, int32_t skillPoints) {
    // Cleared before the lookup so that the missing item, the refusal and the success all leave no
    // request pending.
    m_RequestPending = 0;
    HalixItem* item = FindItemByID2(HalixID2(type, id));
    if (!item) {
        UseResultReport("Use Skill Point Init Item NULL", "Use Skill Point Init Item Null", type, id, inven,
                        slot);
        return false;
    }
    // The in-use mark comes off before the result is looked at, because a refused item stays in
    // the inventory and has to be usable again.
    item->SetInUse(false);
    if (result != 0) {
        HalixItemManager::ShowItemErrorCode(result);
        return false;
    }
    // The slot check reads the item, so it precedes the deletion. After DeleteSlotItem the pointer
    // is not touched again.
    UseResultSlotDiff("Use Skill Point Init Item", item, inven, slot);
    DeleteSlotItem(item, __LINE__, __FILE__, "Use SkillPointResetItem");
    // The reply carries the new total, which replaces the stored count instead of being added to
    // it. The field is 16 bits wide, hence the cast.
    if (EntityStatRecord* stats = UseResultStats(m_pOwner))
        stats->m_SkillPoints = static_cast<int16_t>(skillPoints);
    return true;
}

bool HalixItemSlotManager::UseStatPointResetItemResult(int32_t result, uint32_t type, uint32_t id, int inven,
                                                       int slot, int32_t stack, int32_t statPoints) {
    // The hook is optional and is tested before it is called. With no hook installed the player
    // counts as not being in prison.
    if (const ItemResultHooks& hooks = GetItemResultHooks(); hooks.inPrison && hooks.inPrison()) {
        UseResultChat(GameText(kUseResultPrisonText), kUseResultFeedbackKind);
        // Nothing is used in prison; the request must not stay locked either.
        FinishRequest();
        return false;
    }
    // Unlike the skill point reset, a missing item ends here without a report, and before the drag
    // state and weight are refreshed.
    m_RequestPending = 0;
    HalixItem* item = FindItemByID2(HalixID2(type, id));
    if (!item) return false;
    item->SetInUse(false);
    if (result != 0) {
        HalixItemManager::ShowItemErrorCode(result);
    } else {
        UseResultSlotDiff("Use Stat Point Init Item", item, inven, slot);
        // The reply's stack is what remains after the use: 3 leaves an item with a stack of 3,
        // while 0 or less removes it.
        if (stack > 0)
            item->SetAttribute(kItemAttrStack, stack);
        else
            DeleteSlotItem(item, __LINE__, __FILE__, "Use StatPointReset Item");
        // Points are written only on success, and they are the total from the reply, not an
        // increment.
        if (EntityStatRecord* stats = UseResultStats(m_pOwner))
            stats->m_StatPoints = static_cast<uint16_t>(statPoints);
    }
    // Runs for refusals too, since a refused use can still have left the item in a drag.
    ResetDragState();
    UpdateWeight();
    return result == 0;
}

namespace {

// The shared shape of the items that are simply used up on success.
bool UseResultConsumeOne(HalixItemSlotManager& slots, int32_t result, uint32_t type, uint32_t id, int inven,
                         int slot, const char* name, const char* label) {
    // The request is released before the lookup, so a reply for an item that is no longer held
    // does not leave it pending.
    slots.ReleaseRequest();
    HalixItem* item = slots.FindItemByID2(HalixID2(type, id));
    if (!item) return false;
    item->SetInUse(false);
    if (result != 0) {
        HalixItemManager::ShowItemErrorCode(result);
    } else {
        // `name` heads the slot report and `label` is the reason given for the deletion, which is
        // why callers pass both even when they are equal. The whole item is deleted without
        // looking at its stack.
        UseResultSlotDiff(name, item, inven, slot);
        slots.DeleteSlotItem(item, __LINE__, __FILE__, label);
    }
    slots.ResetDragState();
    slots.UpdateWeight();
    // True means the item was found and the reply handled, even if the server refused the use.
    // Callers cannot read success from it, unlike UseStatPointResetItemResult, which returns false
    // on a refusal.
    return true;
}

}  // namespace

// This and the four wrappers that follow differ only in their texts. Behaviour changes belong in
// UseResultConsumeOne and then apply to all five.
bool HalixItemSlotManager::UseExpRecoveryItemResult(int32_t result, uint32_t type, uint32_t id, int inven,
                                                    int slot) {
    return UseResultConsumeOne(*this, result, type, id, inven, slot, "Use ExpRecovery Item",
                               "Use ExpRecovery Item");
}

bool HalixItemSlotManager::UseReleaseMurdererItemResult(int32_t result, uint32_t type, uint32_t id, int inven,
                                                        int slot) {
    return UseResultConsumeOne(*this, result, type, id, inven, slot, "Use ReleaseMurderer Item",
                               "Use TransJob Item");
}

bool HalixItemSlotManager::UsePkRecallRechargeItemResult(int32_t result, uint32_t type, uint32_t id,
                                                         int inven, int slot) {
    return UseResultConsumeOne(*this, result, type, id, inven, slot, "Use PkRecallRechange Item",
                               "Use PkRecallRechange Item");
}

bool HalixItemSlotManager::UsePetRebirthItemResult(int32_t result, uint32_t type, uint32_t id, int inven,
                                                   int slot) {
    return UseResultConsumeOne(*this, result, type, id, inven, slot, "Use PetRebirty Item",
                               "Use PetRebirty Item");
}

bool HalixItemSlotManager::UseMallEnchantItemResult(int32_t result, uint32_t type, uint32_t id, int inven,
                                                    int slot) {
    return UseResultConsumeOne(*this, result, type, id, inven, slot, "Use Mall Enchant Item",
                               "Use Mall Enchant Item");
}

bool HalixItemSlotManager::UseTransJobItemResult(int32_t result, uint32_t type, uint32_t id, int32_t stack) {
    m_RequestPending = 0;
    HalixItem* item = FindItemByID2(HalixID2(type, id));
    // The reply has no inventory or slot, so the report goes through ReportMissingItem, which
    // needs only type and id, and no slot comparison is made below.
    if (!item) {
        ReportMissingItem("Not Found Item", "Use TransJob Item Ret", type, id);
        return false;
    }
    item->SetInUse(false);
    // Three outcomes: a refusal shows the error and keeps the item, a positive stack is written as
    // the remaining count, and zero or less deletes the item. All three go on to the refresh and
    // return true.
    if (result != 0) {
        HalixItemManager::ShowItemErrorCode(result);
    } else if (stack > 0) {
        item->SetAttribute(kItemAttrStack, stack);
    } else {
        DeleteSlotItem(item, __LINE__, __FILE__, "Use TransJob Item");
    }
    ResetDragState();
    UpdateWeight();
    return true;
}

bool HalixItemSlotManager::UseDeedItemResult(int32_t result, uint32_t type, uint32_t id, int /*inven*/,
                                             int /*slot*/, int32_t stack) {
    // The dragged item is unmarked separately from the item named by the reply, so the mark comes
    // off on a refusal as well, where no lookup is done.
    if (HalixItem* drag = GetDragItem()) drag->SetInUse(false);
    if (result != 0) {
        // The lookup happens only on success. If it finds nothing, no report is sent and the
        // method still returns true, because the return value follows the server's result alone.
        HalixItemManager::ShowItemErrorCode(result);
    } else if (HalixItem* item = FindItemByID2(HalixID2(type, id))) {
        item->SetInUse(false);
        if (stack > 0)
            item->SetAttribute(kItemAttrStack, stack);
        else
            DeleteSlotItem(item, __LINE__, __FILE__, "Use Deed Item");
    }
    ResetDragState();
    UpdateWeight();
    return result == 0;
}

bool HalixItemSlotManager::UseGuildPointItemResult(int32_t result, uint32_t type, uint32_t id, int inven,
                                                   int slot, int32_t stack) {
    m_RequestPending = 0;
    HalixItem* item = FindItemByID2(HalixID2(type, id));
    if (!item) {
        UseResultReport("Use Guild Point Item NULL", "Use Guil Point Item Null", type, id, inven, slot);
        return false;
    }
    item->SetInUse(false);
    if (result != 0) {
        HalixItemManager::ShowItemErrorCode(result);
        return false;
    }
    // The cool time starts from zero elapsed and takes its length from the item, so both calls
    // must precede the branch that may delete it.
    SetCoolTimeStart(kUseResultGuildPointKind, 0.0);
    SetCoolTimeLength(kUseResultGuildPointKind, item->GetAttribute(kUseResultCoolAttr));
    // The reply's stack only feeds this check. The new count is worked out from the local one
    // below.
    UseResultStackCheck("Use GuildPointItem Stack Wrong!", "GuildPointItem stack Wrong", item, stack);
    // One unit is taken from the local count: a stack of 3 becomes 2, and a stack of 1 or less is
    // deleted instead of being left at zero.
    const int32_t current = item->GetCurStack();
    if (current >= 2)
        item->SetCurStack(current - 1, "Use GuildPointItem Result");
    else
        DeleteSlotItem(item, __LINE__, __FILE__, "Use GuildPointItem Result");
    return true;
}

bool HalixItemSlotManager::UseFireCrackerItemResult(uint32_t type, uint32_t id, int inven, int slot,
                                                    int32_t stack) {
    // The switch gates the whole reply: when the feature is off, neither the items nor the drag
    // state are changed.
    if (!CFeatureSwitch::Instance().IsEnabled(kUseResultFireCrackerFeature)) return false;
    m_RequestPending = 0;
    // The drag is unmarked and reset before the lookup, so it ends even if the used item can no
    // longer be found.
    if (HalixItem* drag = GetDragItem()) drag->SetInUse(false);
    ResetDragState();
    HalixItem* item = FindItemByID2(HalixID2(type, id));
    if (!item) {
        UseResultReport("FireCracker item use NULL", "Use FireCracker Item Null", type, id, inven, slot);
        return false;
    }
    item->SetInUse(false);
    // The cool time is started from the item, so it has to come before the branch that may delete
    // it.
    StartItemCoolTime(item);
    UseResultStackCheck("Use FireCracker Item Stack Wrong!", "FireCracker Item stack Wrong", item, stack);
    // As with the guild point item, the count drops by one locally: 2 becomes 1, and 1 deletes the
    // item.
    const int32_t current = item->GetCurStack();
    if (current >= 2)
        item->SetCurStack(current - 1, "UsedFireCracker Result");
    else
        DeleteSlotItem(item, __LINE__, __FILE__, "Used FireCracker Item Result");
    return true;
}

// Follows the same order as the fire cracker, with one difference: the stack left is taken from
// the record instead of being counted down locally.
bool HalixItemSlotManager::GuildWarRegisterItemResult(const GuildWarRegisterItemRecord& record) {
    m_RequestPending = 0;
    if (HalixItem* drag = GetDragItem()) drag->SetInUse(false);
    ResetDragState();
    HalixItem* item = FindItemByID2(HalixID2(record.m_Type, record.m_ID));
    if (!item) {
        UseResultReport("FireCracker item use NULL", "Use GuildWar Register Item Null", record.m_Type,
                        record.m_ID, record.m_Inven, record.m_Slot);
        return false;
    }
    item->SetInUse(false);
    StartItemCoolTime(item);
    UseResultStackCheck("Use GuildWar Register Item Stack Wrong!", "GuildWar Register Item stack Wrong", item,
                        record.m_NewStack);
    // Here the record decides: any nonzero value becomes the new stack and only zero deletes the
    // item. The comparison above must run first, since this line overwrites the old count.
    if (record.m_NewStack != 0)
        item->SetCurStack(record.m_NewStack, "GuildWarRegister Item Result");
    else
        DeleteSlotItem(item, __LINE__, __FILE__, "Used GuildWar Register Item Result");
    UpdateWeight();
    return true;
}

// Handles a use that changes neither the pending request, the drag nor the in-use mark. Only the
// cool time, stack and weight are affected.
bool HalixItemSlotManager::UseAutoItemResult(uint32_t type, uint32_t id, int inven, int slot, bool takeStack,
                                             int32_t stack) {
    HalixItem* item = FindItemByID2(HalixID2(type, id));
    if (!item) {
        UseResultReport("Use Auto item use NULL", "Use Scroll Item Null", type, id, inven, slot);
        return false;
    }
    const int32_t kind = item->GetAttribute(kItemAttrKind);
    const int32_t autoLength = item->GetAttribute(kUseResultAutoCoolAttr);
    SetCoolTimeStart(kind, 0.0);
    // A nonzero automatic length wins, otherwise the ordinary one is used. With 75 set to 0 and 23
    // set to 5000, the length is 5000.
    SetCoolTimeLength(kind, autoLength != 0 ? autoLength : item->GetAttribute(kUseResultCoolAttr));
    // `takeStack` tells which side supplies the remaining count. With 4 held and a reply of 2,
    // true leaves 2 and false leaves 3, ignoring the reply.
    const int32_t left = takeStack ? stack : item->GetCurStack() - 1;
    if (left > 0)
        item->SetCurStack(left, "UsedAuto Result");
    else
        DeleteSlotItem(item, __LINE__, __FILE__, "Used ScrollItem Result");
    UpdateWeight();
    return true;
}

bool HalixItemSlotManager::UseMagicBoxKeyResult(uint32_t /*type*/, uint32_t id) {
    // The key is looked up by id alone, as the type in the reply is ignored. A missing key returns
    // false without a report.
    HalixItem* key = FindItemByID(id);
    if (!key) return false;
    const int32_t stack = key->GetCurStack();
    // A stack of 2 or more loses one; the last key is deleted.
    if (stack >= 2)
        key->SetAttribute(kItemAttrStack, stack - 1);
    else
        DeleteSlotItem(key, __LINE__, __FILE__, "OpenMagicBox used key");
    return true;
}

bool HalixItemSlotManager::DeleteRecipeItemResult() {
    // The effect and the product hook run before the lookup, so they appear even when the recipe
    // item is no longer there. dynamic_cast gives null for a missing owner or one that is not a
    // player, and the effect is then skipped.
    if (auto* player = dynamic_cast<CPlayer*>(m_pOwner)) Services().Skills().PlayEtcEffect(player, 3, 110);
    if (const ItemResultHooks& hooks = GetItemResultHooks(); hooks.showProductEffect)
        hooks.showProductEffect(1);
    m_RequestPending = 0;
    // The reply names no item, so the one remembered in m_ConfirmItemID is used. That field must
    // still hold the recipe's id when the reply arrives.
    HalixItem* item = FindItemByID2(m_ConfirmItemID);
    if (item) {
        item->SetInUse(false);
        DeleteSlotItem(item, __LINE__, __FILE__, "Delete Recipe Item");
    }
    ResetDragState();
    UpdateWeight();
    // The pointer may belong to an item deleted above, so it is only compared with null and never
    // dereferenced here.
    return item != nullptr;
}

// The counterpart of DeleteRecipeItemResult for recipes that can have uses left: it finds the item
// through the same m_ConfirmItemID but writes back the remaining stack, and deletes only at zero
// or less.
bool HalixItemSlotManager::UseRecipeItemResult(int32_t stack) {
    m_RequestPending = 0;
    HalixItem* item = FindItemByID2(m_ConfirmItemID);
    if (item) {
        item->SetInUse(false);
        if (stack > 0)
            item->SetCurStack(stack, "Used Recipe Itemm");
        else
            DeleteSlotItem(item, __LINE__, __FILE__, "Used Recipe Item");
    }
    ResetDragState();
    UpdateWeight();
    return item != nullptr;
}

bool HalixItemSlotManager::UseRemoteBankItemResult(uint32_t /*type*/, uint32_t /*id*/, int inven, int slot,
                                                   int32_t stack, bool keep) {
    // This reply is resolved by position, not by id. Whatever lies in the given slot is treated as
    // the used item.
    HalixItem* item = GetItem(inven, slot);
    if (item) item->SetInUse(false);
    m_RequestPending = 0;
    // With `keep` set, the item is only unmarked and the request cleared. Stack, drag state,
    // weight and m_RemoteBankFlag stay as they were.
    if (keep) return true;
    if (item) {
        if (stack > 0)
            item->SetCurStack(stack, "Used Remote BankItem");
        else
            DeleteSlotItem(item, __LINE__, __FILE__, "Used Remote BankItem");
    }
    ResetDragState();
    UpdateWeight();
    // Set even when the slot was empty, so a missing item does not stop the remote bank flag from
    // being raised.
    m_RemoteBankFlag = 1;
    return true;
}

bool HalixItemSlotManager::UseDiscountItemResult(int16_t discountKind, uint32_t id, int inven, int slot) {
    // The notice is shown before the lookup, so the player sees it even if the item is not found.
    // Kind 1 selects the first text and every other value the second.
    UseResultChat(GameText(discountKind == 1 ? kUseResultDiscountText1 : kUseResultDiscountText2),
                  kUseResultNoticeKind);
    HalixItem* item = FindItemByID(id);
    if (!item) return false;
    // The report reads the item's name, stack and position, so it is built before the deletion
    // below.
    if (item->GetInven() != inven || item->GetSlot() != slot) {
        char text[512];
        std::snprintf(
            text, sizeof(text),
            "discount item item id:%x, Name:%s cur stack:%d, \\n item inven:%d, slot:%d, Network Item "
            "Inven:%d,  Slot:%d",
            id, item->GetItemName().c_str(), item->GetCurStack(), item->GetInven(), item->GetSlot(), inven,
            slot);
        SendBugReport(kUseResultDiscountReport, "discount item err ", text);
    }
    // The shop has taken the discount whatever slot the item sits in.
    DeleteSlotItem(item, __LINE__, __FILE__, "DiscountItem Use");
    return true;
}

bool HalixItemSlotManager::UsePetRebirthCountItemResult(int32_t result, uint32_t type, uint32_t id,
                                                        uint32_t packedSlot) {
    if (result != 0) {
        HalixItemManager::ShowItemErrorCode(result);
        return false;
    }
    // The low byte is the inventory and the next byte the slot; higher bits are ignored. For
    // example, 0x0503 gives inventory 3 and slot 5.
    const int inven = static_cast<int>(packedSlot & 0xFF);
    const int slot = static_cast<int>((packedSlot >> 8) & 0xFF);
    const HalixID2 key(type, id);
    HalixItem* item = FindItemByID2(key);
    if (!item) {
        UseResultReport("Use PetRebirthCount Item Null", "Use PetRebirthCount Item Null", type, id, inven,
                        slot);
        return false;
    }
    // A slot that differs is only reported: the server has used the item all the same.
    UseResultSlotDiff("Use PetRebirthCount Item", item, inven, slot);
    // The item's own inventory is passed, not the one in the reply, so a differing position does
    // not misdirect the update. The stack handed over is the count after use: 5 held passes 4, and
    // 1 held passes 0.
    return EraseItemResult(true, key, item->GetInven(), item->GetCurStack() - 1);
}

bool HalixItemSlotManager::SellLuckBagItemResult(bool success, int32_t /*unused*/, int inven, int slot,
                                                 int32_t stack, uint32_t moneyLow, uint32_t moneyHigh) {
    // Both the dragged item and the one awaiting confirmation are unmarked before the success
    // test, so a refused sale leaves neither of them locked.
    if (HalixItem* drag = GetDragItem()) drag->SetInUse(false);
    if (HalixItem* confirm = FindItemByID2(m_ConfirmItemID)) confirm->SetInUse(false);
    if (!success) {
        ResetDragState();
        return false;
    }
    // The balance arrives as two 32-bit halves. The high half is widened before the shift, as
    // shifting a 32-bit value by 32 is undefined. High 1 and low 5 give 4294967301.
    const uint64_t money = (static_cast<uint64_t>(moneyHigh) << 32) | moneyLow;
    EntityStatRecord* stats = UseResultStats(m_pOwner);
    if (HalixItem* item = GetItem(inven, slot)) {
        // The reply holds the new balance, so the gain shown is the difference from the old one.
        // It must be read before m_Money is overwritten below: 1000 before and 1500 now prints
        // 500.
        const uint64_t before = stats ? stats->m_Money : 0;
        char gained[32];
        std::snprintf(gained, sizeof(gained), "%d ",
                      static_cast<int32_t>(static_cast<uint32_t>(money - before)));
        UseResultChat(std::string(gained) + GameText(kUseResultLuckBagText), kUseResultNoticeKind);
        item->SetInUse(false);
        if (stack > 0)
            item->SetCurStack(stack, "Sell LuckBag Item Result");
        else
            DeleteSlotItem(item, __LINE__, __FILE__, "Sell LuckBag Item Result");
    }
    // The balance is taken over even when the slot turned out to be empty, because the sale has
    // already succeeded on the server.
    if (stats) stats->m_Money = money;
    ResetDragState();
    UpdateWeight();
    return true;
}

bool HalixItemSlotManager::UsePingBagItemResult(uint32_t type, uint32_t id, uint32_t packedSlot,
                                                int32_t stack, uint32_t firstLow, uint32_t firstHigh,
                                                uint32_t secondLow, uint32_t secondHigh) {
    // Unpacked in the same layout as in UsePetRebirthCountItemResult, and used only for the report
    // when the item is missing.
    const int inven = static_cast<int>(packedSlot & 0xFF);
    const int slot = static_cast<int>((packedSlot >> 8) & 0xFF);
    const HalixID2 key(type, id);
    HalixItem* item = FindItemByID2(key);
    if (!item) {
        UseResultReport("Ping Bag item use NULL", "Use Ping recharge Item Null", type, id, inven, slot);
        return false;
    }
    // `stack` is the remaining count from the reply and goes on unchanged, while the inventory
    // comes from the item that was found.
    EraseItemResult(true, key, item->GetInven(), stack);
    std::string first;
    std::string second;
    // Each amount is joined from its two halves as unsigned, then cast to the signed type that
    // FormatMoney takes.
    FontClass::FormatMoney(first, static_cast<int64_t>((static_cast<uint64_t>(firstHigh) << 32) | firstLow));
    FontClass::FormatMoney(second,
                           static_cast<int64_t>((static_cast<uint64_t>(secondHigh) << 32) | secondLow));
    char line1[512];
    char line2[512];
    std::snprintf(line1, sizeof(line1), "%s : %s %s", GameText(kUseResultPingFirst), first.c_str(),
                  GameText(kUseResultPingFirstTail));
    std::snprintf(line2, sizeof(line2), "%s %s : %s %s", GameText(kUseResultPingSecondA),
                  GameText(kUseResultPingSecondB), second.c_str(), GameText(kUseResultPingSecondTail));
    // The box is optional: if there is no manager or no box can be shown, the same two lines still
    // reach the chat below.
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) {
        if (CUIMsgBox* box = boxes->ShowMessageBox(kUseResultPingBoxWindow, kUseResultPingBoxKind, HalixID2(),
                                                   0, 0, 0, 0, GameText(kUseResultPingTitle), false, false,
                                                   kUseResultPingBoxLifetime)) {
            box->SetText(line1, CUIMsgBox::kWhite);
            box->SetText(line2, CUIMsgBox::kWhite);
        }
    }
    UseResultChat(GameText(kUseResultPingTitle), kUseResultFeedbackKind);
    UseResultChat(line1, kUseResultFeedbackKind);
    UseResultChat(line2, kUseResultFeedbackKind);
    return true;
}

bool HalixItemSlotManager::SkillReinforceItemResult(int32_t result, uint32_t type, uint32_t id,
                                                    int32_t stack) {
    HalixItem* item = FindItemByID2(HalixID2(type, id));
    if (!item) {
        // This early exit calls FinishRequest and UpdateWeight itself, as it returns before the
        // common ending.
        ReportMissingItem("SkillEnchantItem is NULL in Result", "Can't found item", type, id);
        FinishRequest();
        UpdateWeight();
        return false;
    }
    item->SetInUse(false);
    // On a refusal the item is only unmarked and keeps its stack. No error text is shown here; the
    // caller learns of it from the false return.
    if (result == 0) {
        if (stack > 0)
            item->SetCurStack(stack, "Skill Reinforce Item Result");
        else
            DeleteSlotItem(item, __LINE__, __FILE__, "Skill Reinforce Item Result");
    }
    ResetDragState();
    return result == 0;
}

bool HalixItemSlotManager::SkillReturnItemResult(const SkillReturnItemRecord& record) {
    // The lookup uses the id alone. The record's type appears only in the report for a missing
    // item.
    HalixItem* item = FindItemByID(record.m_ID);
    if (!item) {
        ReportMissingItem("SkillEnchantItem is NULL in Result", "Can't found item", record.m_Type,
                          record.m_ID);
        FinishRequest();
        UpdateWeight();
        return false;
    }
    item->SetInUse(false);
    if (record.m_Result == 0) {
        // The record's stack is not consulted; one unit is taken from the local count, so 2
        // becomes 1 and 1 deletes the item.
        const int32_t stack = item->GetCurStack();
        if (stack >= 2)
            item->SetCurStack(stack - 1, "skill Return item");
        else
            DeleteSlotItem(item, __LINE__, __FILE__, "Skill Return item");
    }
    ResetDragState();
    return record.m_Result == 0;
}

bool HalixItemSlotManager::UseBuffSkillItemResult(HalixItem* item) {
    if (!item) return false;
    // Without a script there are no linked skills to start, so the item is unmarked and kept, and
    // the use counts as failed.
    if (!item->GetScript()) {
        item->SetInUse(false);
        return false;
    }
    // Cool times are read from the item's script, so they are started before the last unit can be
    // deleted.
    StartBuffSkillCoolTimes(item);
    const int32_t stack = item->GetCurStack();
    if (stack >= 2) {
        item->SetCurStack(stack - 1, "Use Buff Skill Item Result");
        // Only an item that remains needs its mark cleared. The other branch removes the item
        // altogether.
        item->SetInUse(false);
    } else {
        DeleteSlotItem(item, __LINE__, __FILE__, "Sell LuckBag Item Result");
    }
    UpdateWeight();
    return true;
}

bool HalixItemSlotManager::ItemPetOptionResult(uint32_t type, uint32_t id, int inven, int slot, uint8_t high,
                                               uint8_t low) {
    if (HalixItem* drag = GetDragItem()) drag->SetInUse(false);
    ResetDragState();
    HalixItem* item = FindItemByID2(HalixID2(type, id));
    if (!item) {
        UseResultReport("ItemPet HalixID  NULL", "Use FireCracker Item Null", type, id, inven, slot);
        return false;
    }
    // The two bytes form one option value, high byte first: high 2 and low 5 give 517. The item is
    // changed, not consumed, so its stack is left alone.
    item->SetOption(kUseResultPetOption, high * 256 + low);
    UseResultChat(GameText(kUseResultPetOptionText), kUseResultNoticeKind);
    return true;
}

// For replies that need nothing but the release of the pending request. No item, drag state or
// weight is involved.
bool HalixItemSlotManager::ClearBusyFlagResult() {
    m_RequestPending = 0;
    return true;
}

void HalixItemSlotManager::StartBuffSkillCoolTimes(const HalixItem* item) {
    const CItemScript* script = item ? item->GetScript() : nullptr;
    if (!script) return;
    // Only a buff scroll script can supply linked levels. Other scripts may still name skills in
    // these attributes, and those are treated as level 1.
    const auto* buff = dynamic_cast<const CBuffScrollItemScript*>(script);
    for (const int32_t attr : CBuffScrollItemScript::kBuffAttrIds) {
        const int32_t skillId = script->GetAttribute(attr);
        // Zero or a negative value marks an unused attribute. The loop goes on, since a later
        // attribute may still name a skill.
        if (skillId <= 0) continue;
        const int32_t level = buff ? buff->GetLinkedValue(attr) : 1;
        // The level table is addressed from zero, so level 3 asks for entry 2. Level 1 and
        // anything below it ask for entry 0, which keeps the index from going negative.
        const SkillLevelInfo* info =
            GetSkillLevelInfo(static_cast<uint32_t>(skillId), level > 1 ? level - 1 : 0);
        // A skill without level data gets no cool time, and the remaining skills are still
        // handled.
        if (info) SetBuffSkillCoolTime(skillId, info->CoolDownMs());
    }
}
