// The confirmation boxes of the item use paths: their texts, and what OK and Cancel do.
#include "item/ItemUseBoxes.h"

#include <string>

#include "core/ClientLog.h"
#include "entity/AttackRules.h"
#include "entity/CPlayer.h"
#include "entity/NetEntityClass2.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemUseLinks.h"
#include "tables/CTextTable.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUIWindowMgr.h"

namespace {

// Puts up the message boxes that ask before an item is used and turns each answer into a request,
// a confirmation, a cancel result or a release. ShowItemUseBox picks the text by kind and ties the
// box to the item's ID; the handlers set by InstallItemUseBoxes later run by that same kind. Kinds
// 26, 27, 34, 36, 37 and 38 find the item again through the box key, since it may be gone by the
// time of the answer. Kinds 54, 56, 57, 62 and 63 ignore the box and rely on what the local
// HalixItemSlotManager holds.
constexpr int32_t kBoxLineStyle = 13;
constexpr int32_t kPointResetWindow = 22;
constexpr int32_t kCodeStatResetCancelled = 84;
constexpr int32_t kCodeCancelled = 104;

// A missing table or a missing text gives an empty string, because a std::string must not be built
// from a null pointer.
std::string UseBoxClassText(uint32_t typeWord) {
    const char* text = g_pTextTable ? g_pTextTable->GetClassText(typeWord) : nullptr;
    return text ? text : "";
}

// Reads the owner's type at the moment of the call, with 0 standing for no local item manager or
// no owner.
uint32_t UseBoxTypeWord() {
    const HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    const NetEntityClass2* owner = items ? items->GetOwner() : nullptr;
    return owner ? owner->GetID().m_Type : 0;
}

// The item a keyed box was shown for, still held by the local player.
HalixItem* UseBoxItem(const CUIMsgBox& box) {
    HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    return items && !box.GetKey().IsNull() ? items->FindItemByID2(box.GetKey()) : nullptr;
}

// Works from the key alone, so the release is still asked for when the item itself can no longer
// be found.
void UseBoxRelease(const CUIMsgBox& box) {
    if (HalixItemSlotManager* items = HalixItemSlotManager::GetLocal()) items->ReleaseUse(box.GetKey());
}

// Kind 26 gives 0x1417 and 27 gives 0x1418; whatever else comes in, which from the installed
// handlers is only 38, gives 0x1433.
uint16_t UseBoxPointResetRequest(int32_t kind) {
    return kind == 26 ? 0x1417 : kind == 27 ? 0x1418 : 0x1433;
}

// OK of the point-reset boxes: the point-reset window takes the item with its request and sends the
// reset itself.
void UseBoxPointResetOk(const CUIMsgBox& box) {
    const CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    const auto& start = GetItemUseLinks().startPointReset;
    // The order matters: start is called last, only once the item is still held, the window exists
    // and the link is set. If it returns true the item is left as it is for the window; any failed
    // step falls through to the release.
    if (UseBoxItem(box) && windows && windows->FindWindowById(kPointResetWindow) && start &&
        start(box.GetKey(), UseBoxPointResetRequest(box.GetKind())))
        return;
    UseBoxRelease(box);
}

// Cancel of a box whose item waits locked: the result operation of the kind with a cancel code.
// Cancel: the item's result operation takes the cancel code, which frees the item and shows the code.
using UseBoxResult = void (*)(HalixItemSlotManager& items, const HalixItem& item, int32_t code);

void UseBoxCancel(UseBoxResult result, const CUIMsgBox& box, int32_t code) {
    HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    const HalixItem* item = UseBoxItem(box);
    // Without the item there are no ID and slot to build a result from, so the lock is dropped by
    // key and the code is shown directly. The player sees the cancel code on this path too.
    if (!items || !item) {
        UseBoxRelease(box);
        HalixItemManager::ShowItemErrorCode(code);
        return;
    }
    result(*items, *item, code);
}

// The adapters from here on give result operations with different parameter lists the one
// UseBoxResult shape, so UseBoxCancel can serve every kind that cancels with a code.
void UseBoxStatResetCancelled(HalixItemSlotManager& items, const HalixItem& item, int32_t code) {
    items.UseStatPointResetItemResult(code, item.GetID().m_Type, item.GetID().m_ID, item.GetInven(),
                                      item.GetSlot(), item.GetCurStack(), 0);
}

void UseBoxTransJobCancelled(HalixItemSlotManager& items, const HalixItem& item, int32_t code) {
    items.UseTransJobItemResult(code, item.GetID().m_Type, item.GetID().m_ID, item.GetCurStack());
}

void UseBoxExpRecoveryCancelled(HalixItemSlotManager& items, const HalixItem& item, int32_t code) {
    items.UseExpRecoveryItemResult(code, item.GetID().m_Type, item.GetID().m_ID, item.GetInven(),
                                   item.GetSlot());
}

void UseBoxReleaseMurdererCancelled(HalixItemSlotManager& items, const HalixItem& item, int32_t code) {
    items.UseReleaseMurdererItemResult(code, item.GetID().m_Type, item.GetID().m_ID, item.GetInven(),
                                       item.GetSlot());
}

// OK of a box whose request is the use record (and, for the class change, the paired type word).
void UseBoxSend(const CUIMsgBox& box, uint16_t id, bool pairedType) {
    HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    HalixItem* item = UseBoxItem(box);
    if (!items || !item) return UseBoxRelease(box);
    // The buffer has room for the record and the 4-byte type word, but size decides how much is
    // sent, so the spare bytes stay out of an unpaired request.
    std::array<uint8_t, kItemUseRecordSize + 4> body{};
    const auto record = MakeItemUseRecord(*item);
    std::copy(record.begin(), record.end(), body.begin());
    size_t size = kItemUseRecordSize;
    if (pairedType) {
        const uint32_t paired = GetPairedType(UseBoxTypeWord());
        // Writes the word lowest byte first whatever the byte order of the machine: 0x0102 goes
        // out as 02 01 00 00.
        for (int i = 0; i < 4; ++i) body[kItemUseRecordSize + i] = static_cast<uint8_t>(paired >> (8 * i));
        size += 4;
    }
    // The item is released here only if the request did not go out; after a successful send it is
    // left in use.
    if (!items->SendRequest(id, body.data(), size, item, item->GetInven(), item->GetSlot()))
        UseBoxRelease(box);
}

// Runs fn on the local item manager and does nothing when there is none, so the handlers need no
// null check of their own.
template <typename Fn>
void WithUseItems(Fn fn) {
    if (HalixItemSlotManager* items = HalixItemSlotManager::GetLocal()) fn(*items);
}

}  // namespace

// Returns true only if a box was really put up. The caller gets false for a missing box manager, a
// kind not listed here or a box that could not be made.
bool ShowItemUseBox(int32_t kind, const HalixItem& item) {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (!boxes) return false;
    std::string text;
    switch (kind) {
        case 26:
        case 38:
            text = GameText(2801);
            break;
        case 27:
            text = GameText(2800);
            break;
        case 34:
            text = GameText(2812);
            break;
        case 36:
            text = GameText(2907);
            break;
        case 37:
            text = GameText(2910);
            break;
        case 54:
            text = GameText(4321);
            break;
        case 56:
            text = GameText(19078);
            break;
        case 57:
            text = item.GetItemName() + GameText(6430);
            break;
        case 62:
            text = GameText(6509);
            break;
        case 63:
            text = GameText(124);
            break;
        default:
            return false;
    }
    // Both the kind and the item ID go into the box: the kind selects the answer handler, and the
    // ID is the key by which UseBoxItem finds the item again.
    CUIMsgBox* box = boxes->ShowMessageBox(0, kind, item.GetID(), 0, 0, 0, 0, text.c_str(), true, true, 0.0f);
    if (!box) return false;
    if (kind == 34) {
        const uint32_t type = UseBoxTypeWord();
        box->SetText(GameText(2813), kBoxLineStyle);
        // Names the current class and its partner in one line, in the form: text 2814 [ current ]
        // text 2815 [ paired ] text 2816. A class with no text leaves its brackets empty.
        const std::string line = std::string(GameText(2814)) + " [ " + UseBoxClassText(type) + " ] " +
                                 GameText(2815) + " [ " + UseBoxClassText(GetPairedType(type)) + " ] " +
                                 GameText(2816);
        box->SetText(line.c_str(), kBoxLineStyle);
    } else if (kind == 56) {
        box->SetText("", kBoxLineStyle);
        box->SetText(GameText(19079), kBoxLineStyle);
    }
    return true;
}

// Returns false without opening anything when the window is not there, so the caller can tell that
// the use did not start. With toggle set, true means only that the toggle was requested, as the
// window may have been open already.
bool OpenItemUseWindow(int32_t windowId, bool toggle) {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    if (!windows || !windows->FindWindowById(windowId)) {
        // Every such window is built; its feature switch can leave it out of this client.
        ClientLogOnce("itemuse.window." + std::to_string(windowId),
                      "items: window %d is switched off in this client; the used item stays free",
                      static_cast<int>(windowId));
        return false;
    }
    if (toggle)
        windows->ToggleWindowById(windowId);
    else
        windows->OpenWindowById(windowId, 0);
    return true;
}

// The kinds handled here match the cases of ShowItemUseBox one for one; a new kind needs an entry
// in both.
void InstallItemUseBoxes() {
    // The three kinds share one handler because they differ only in the request ID, which
    // UseBoxPointResetRequest takes from the box's kind on OK.
    for (int32_t kind : {26, 27, 38}) {
        CUIMsgBox::SetKindAnswer(kind, [](CUIMsgBox& box, int answer) {
            // The point reset belongs to the character in play: once it has left the world the item
            // is only let go.
            if (!CPlayer::GetLocalPlayer()) return UseBoxRelease(box);
            if (answer == CUIMsgBox::kOk)
                UseBoxPointResetOk(box);
            else
                UseBoxCancel(UseBoxStatResetCancelled, box, kCodeStatResetCancelled);
        });
    }
    // The type is read again when the player answers, so the check and the paired word sent follow
    // the class at that moment, not the one named in the box. The cast passes just the low byte of
    // the type word to the check.
    CUIMsgBox::SetKindAnswer(34, [](CUIMsgBox& box, int answer) {
        // Only a type with a partner changes class; for any other the item's lock goes.
        if (answer == CUIMsgBox::kOk && !HasTypeBit1(static_cast<uint8_t>(UseBoxTypeWord())))
            UseBoxRelease(box);
        else if (answer == CUIMsgBox::kOk)
            UseBoxSend(box, 5148, true);
        else
            UseBoxCancel(UseBoxTransJobCancelled, box, kCodeCancelled);
    });
    CUIMsgBox::SetKindAnswer(36, [](CUIMsgBox& box, int answer) {
        if (answer == CUIMsgBox::kOk)
            UseBoxSend(box, 6174, false);
        else
            UseBoxCancel(UseBoxExpRecoveryCancelled, box, kCodeCancelled);
    });
    CUIMsgBox::SetKindAnswer(37, [](CUIMsgBox& box, int answer) {
        if (answer == CUIMsgBox::kOk)
            UseBoxSend(box, 6677, false);
        else
            UseBoxCancel(UseBoxReleaseMurdererCancelled, box, kCodeCancelled);
    });
    // Both answers reach the manager here, with Cancel passed on as false.
    CUIMsgBox::SetKindAnswer(54, [](CUIMsgBox&, int answer) {
        WithUseItems(
            [answer](HalixItemSlotManager& items) { items.ConfirmTargetItemUse(answer == CUIMsgBox::kOk); });
    });
    CUIMsgBox::SetKindAnswer(56, [](CUIMsgBox&, int answer) {
        // Any answer but OK ends here, without a call to the item manager.
        if (answer != CUIMsgBox::kOk) return;
        WithUseItems([](HalixItemSlotManager& items) { items.TryUsePingBagItem(nullptr, true); });
    });
    // On OK the select flag is not cleared here but left to ConfirmRecipeLearn; only the other
    // answers clear it directly. Kind 63 follows the same pattern with ConfirmRecipeUse.
    CUIMsgBox::SetKindAnswer(57, [](CUIMsgBox&, int answer) {
        WithUseItems([answer](HalixItemSlotManager& items) {
            if (answer == CUIMsgBox::kOk)
                items.ConfirmRecipeLearn();
            else
                items.ClearSelectFlag();
        });
    });
    CUIMsgBox::SetKindAnswer(62, [](CUIMsgBox&, int answer) {
        WithUseItems([answer](HalixItemSlotManager& items) {
            // Unlike kinds 57 and 63, the flag is cleared on either answer, and before
            // ConfirmFirstUse, so that call starts with the flag already cleared.
            items.ClearSelectFlag();
            if (answer == CUIMsgBox::kOk) items.ConfirmFirstUse();
        });
    });
    CUIMsgBox::SetKindAnswer(63, [](CUIMsgBox&, int answer) {
        WithUseItems([answer](HalixItemSlotManager& items) {
            if (answer == CUIMsgBox::kOk)
                items.ConfirmRecipeUse();
            else
                items.ClearSelectFlag();
        });
    });
}
