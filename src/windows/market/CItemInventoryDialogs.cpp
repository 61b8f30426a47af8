// The inventory window's small dialogs: dropping money, the destroy-item and remove-icon question and
// the guild money window.
#include <cstdio>
#include <cstring>

#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemSlotHooks.h"
#include "tables/CTextTable.h"
#include "ui/CIconBase.h"
#include "ui/CIconList.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIItemCountInput.h"
#include "windows/guild/CUINewGuildSendMoney.h"
#include "windows/hud/CMainInterface.h"
#include "windows/market/CItemInventory.h"

namespace {

constexpr int32_t kGuildMoneyFeature = 93;
constexpr int32_t kTradeWindowTryError = 20;
constexpr int kDialogsChatRefusal = 6;

const char* DialogsText(int32_t id) {
    const char* text = GameText(id);
    return text ? text : "";
}

// Null while there is no main interface, so callers test the result before using it.
CIconList* DialogsIconLayer() {
    CMainInterface* main = CMainInterface::GetInstance();
    return main ? main->GetIconList() : nullptr;
}

// Looks the icon up by id in the layer's present list. Null covers both no layer and an icon that
// has gone since its id was noted; a non-null result therefore also proves that the layer exists.
CIconBase* DialogsFindIcon(int32_t id) {
    CIconList* layer = DialogsIconLayer();
    if (!layer) return nullptr;
    for (CIconBase* icon : layer->GetIcons())
        if (icon && icon->GetIconId() == id) return icon;
    return nullptr;
}

// Maps an icon's m_KeyWord1 to the id of the text put in front of the remove question. Kinds 7 and
// 313 share text 109. 0 means there is no specific text, and ConfirmRemoveIcon then asks the
// general question alone.
int32_t DialogsRemoveText(uint32_t iconKind) {
    switch (iconKind) {
        case 1:
            return 110;
        case 2:
            return 119;
        case 7:
        case 313:
            return 109;
        case 11:
            return 113;
        case 14:
            return 111;
        case 15:
            return 114;
        case 16:
            return 120;
        case 17:
            return 117;
        case 18:
            return 115;
        case 25:
            return 112;
        case 28:
            return 121;
        case 29:
            return 118;
        case 40:
            return 122;
        case 46:
            return 116;
        default:
            return 0;
    }
}

}  // namespace

// Money drop.

bool CItemInventory::BeginDropMoney() {
    m_DropToGround = 1;
    m_MoneyDrop = 1;
    OpenCountDialog();
    // OpenCountDialog starts with the flags cleared; the dialog is a money dialog.
    m_DropToGround = 1;
    m_MoneyDrop = 1;
    return true;
}

// Checks run in a fixed order and the first that fails ends the request: window 33 shown, a busy
// error, a request still pending, then the amount limit. All but the pending case, which returns
// silently, can tell the player why.
void CItemInventory::RequestDropMoney(int64_t amount) {
    HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    if (!items) return;
    if (HalixItemSlotManager::IsWindow33Shown()) {
        if (catalogue) catalogue->ShowItemTryError(kTradeWindowTryError);
        return;
    }
    if (const int32_t busy = items->GetBusyError()) {
        if (catalogue) catalogue->ShowItemError(busy);
        return;
    }
    if (items->IsRequestPending()) return;
    // The limit itself is allowed: 2000000000 passes and 2000000001 is refused. This also keeps
    // the amount within the 32 bits sent below, so the cast cannot cut off high digits of a large
    // sum.
    if (amount > kMaxMoneyDrop) {
        Services().Chat().AddSystemMessage(DialogsText(5503), kDialogsChatRefusal);
        return;
    }
    const uint32_t low = static_cast<uint32_t>(amount);
    uint8_t body[4];
    // Writes the amount lowest byte first, whatever the byte order of the machine. 1000000 is
    // 0x000F4240 and goes out as 40 42 0F 00.
    for (int i = 0; i < 4; ++i) body[i] = static_cast<uint8_t>(low >> (8 * i));
    SendItemMessage(kDropMoneyRequest, body, sizeof body);
}

// Destroying items and removing screen icons.

void CItemInventory::CloseChildWindows() {
    if (m_pGuildMoneyWindow) {
        if (m_pGuildMoneyWindow->IsVisible()) m_pGuildMoneyWindow->Hide();
        m_pGuildMoneyWindow.reset();
    }
    if (m_pConfirmDialog) m_pConfirmDialog->Hide();
    m_pConfirmDialog.reset();
    // ConfirmEraseItem marked this item in use, and the mark has to come off however the question
    // ends. The item is found again by id, because it may have left the bags meanwhile; then there
    // is nothing to unmark.
    if (m_EraseItemId != 0)
        if (HalixItemSlotManager* items = HalixItemSlotManager::GetLocal())
            if (HalixItem* item = items->FindItemByID(m_EraseItemId)) item->SetInUse(false);
    m_EraseItemId = 0;
    m_HasRemovalIcon = false;
    m_RemovalIconId = 0;
}

// Replaces any earlier dialog with a new one under the same id. The lines are added before
// CenterOnScreen, so the dialog is complete when it is placed. The answer is not returned here;
// PollConfirmDialog picks it up later.
void CItemInventory::ShowConfirm(const char* message, const std::vector<std::string>& extraLines) {
    m_pConfirmDialog =
        std::make_unique<CUIChildDlg>(kConfirmDialogId, 0, 0, 0, 0, message, 0, true, true, false);
    m_pConfirmDialog->ResetMessage(message);
    for (const std::string& line : extraLines) m_pConfirmDialog->SetMessage(line.c_str(), 13);
    m_pConfirmDialog->CenterOnScreen();
    m_pConfirmDialog->Show();
}

void CItemInventory::ConfirmEraseItem(HalixItem* item) {
    // Comes before the in-use test so that an earlier question gives up its mark. Asking twice
    // about the same item would otherwise be refused because of the mark set the first time.
    CloseChildWindows();
    if (!item || item->IsInUse()) return;
    item->SetInUse(true);
    m_EraseItemId = item->GetID().m_ID;
    const uint32_t type = item->GetID().m_Type;
    CItemInventoryHooks& hooks = Hooks();
    if (hooks.isItemInQuestUse && hooks.isItemInQuestUse(type)) {
        // The mark and the id were set just above, so refusing the item has to go through the same
        // clean-up, or it would stay in use with no dialog to release it.
        CloseChildWindows();
        return;
    }
    std::vector<std::string> warning;
    if (hooks.questItemWarning) warning = hooks.questItemWarning(type);
    if (!warning.empty()) {
        // The first warning line becomes the message and the rest follow as extra lines: three
        // lines give one message and two extras. warning.begin() + 1 is valid only because the
        // list is not empty here.
        ShowConfirm(warning.front().c_str(), std::vector<std::string>(warning.begin() + 1, warning.end()));
    } else {
        const std::string message = item->GetItemName() + DialogsText(1900219);
        ShowConfirm(message.c_str(), {});
    }
}

void CItemInventory::ConfirmRemoveIcon(CIconBase* icon) {
    CloseChildWindows();
    if (!icon) return;
    std::string message;
    if (const int32_t text = DialogsRemoveText(icon->m_KeyWord1)) message = DialogsText(text);
    message += DialogsText(1900220);
    ShowConfirm(message.c_str(), {});
    // Set after ShowConfirm, since the CloseChildWindows call at the top clears both fields. The
    // id is kept instead of the pointer, so an icon that vanishes before the answer is simply not
    // found.
    m_HasRemovalIcon = true;
    m_RemovalIconId = icon->GetIconId();
}

// Reads the dialog's answer without waiting. While it is neither kOk nor kCancel nothing changes
// and the question stays open.
void CItemInventory::PollConfirmDialog() {
    if (!m_pConfirmDialog) return;
    const int32_t answer = m_pConfirmDialog->GetResult();
    if (answer == CUIChildDlg::kOk) {
        HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
        HalixItem* item = items && m_EraseItemId ? items->FindItemByID(m_EraseItemId) : nullptr;
        if (item) {
            // Closing first takes the in-use mark off the item and clears m_EraseItemId before the
            // erase request is made. The item pointer was fetched above because the id is gone
            // after this call.
            CloseChildWindows();
            items->TryEraseItem(item, item->GetInven(), item->GetSlot(), item->GetCurStack());
            if (HalixItemManager* catalogue = HalixItemManager::GetInstance())
                catalogue->EraseSocketInfo(item);
            return;
        }
        // Reached on OK when no item was found. For an item question whose item has disappeared
        // the flag is false, so the dialog just closes.
        if (m_HasRemovalIcon)
            if (CIconBase* icon = DialogsFindIcon(m_RemovalIconId)) DialogsIconLayer()->RemoveIcon(icon);
        CloseChildWindows();
    } else if (answer == CUIChildDlg::kCancel) {
        if (m_HasRemovalIcon)
            if (CIconList* layer = DialogsIconLayer()) layer->RestorePicked();
        m_pConfirmDialog->Hide();
        CloseChildWindows();
    }
}

// Guild money.

bool CItemInventory::OpenGuildMoneyWindow(int x, int y) {
    if (!CPlayer::GetLocalPlayer() || !m_pOwner || !CFeatureSwitch::Instance().IsEnabled(kGuildMoneyFeature))
        return false;
    if (!m_pGuildMoneyWindow) m_pGuildMoneyWindow = std::make_unique<CUINewGuildSendMoney>();
    if (m_pGuildMoneyWindow->IsVisible()) m_pGuildMoneyWindow->Hide();
    // x and y give the window's lower right corner. With x = 500 and a width of 200 the left edge
    // lands at 300.
    m_pGuildMoneyWindow->SetPosition(x - m_pGuildMoneyWindow->m_Width, y - m_pGuildMoneyWindow->m_Height);
    m_pGuildMoneyWindow->Show();
    return true;
}

// Takes the server's answer, where result 0 is success and money is the player's new total, not a
// difference: it replaces m_Money. On failure the total is left alone and only a message appears.
void CItemInventory::OnGuildMoneyResult(uint8_t result, int64_t money) {
    CPlayer* player = CPlayer::GetLocalPlayer();
    EntityStatRecord* stats = player ? player->GetStats() : nullptr;
    if (!stats) return;
    if (!m_pGuildMoneyWindow) {
        // The window went with the inventory's children; the server's figure still holds.
        if (result == 0) stats->m_Money = static_cast<uint64_t>(money);
        return;
    }
    if (result != 0) {
        Services().Chat().AddSystemMessage(DialogsText(90003), kDialogsChatRefusal);
    } else {
        char line[256];
        // The amount shown is the one the window holds as pending, so it has to be read before the
        // reset to 0 below. A pending 5000 prints as 5000 followed directly by text 90004;
        // snprintf cuts a line that does not fit the buffer.
        std::snprintf(line, sizeof line, "%lld%s",
                      static_cast<long long>(m_pGuildMoneyWindow->GetPendingAmount()), DialogsText(90004));
        Services().Chat().AddSystemMessage(line, kDialogsChatRefusal);
        stats->m_Money = static_cast<uint64_t>(money);
    }
    m_pGuildMoneyWindow->SetPendingAmount(0);
    m_pGuildMoneyWindow->Hide();
}
