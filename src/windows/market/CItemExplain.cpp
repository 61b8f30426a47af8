#include "windows/market/CItemExplain.h"

#include "core/ServiceHub.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIFlexibleSizeWindow.h"
#include "ui/CUIWindowMgr.h"
#include "ui/InputDeviceClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIScreen.h"
#include "ui/UIWindowFrame.h"

namespace {

constexpr int kItemExplainIconLayer = 2;

void ItemExplainSetText(CUIControlBase* control, const std::string& text) {
    if (auto* box = dynamic_cast<CUIControlTextBox*>(control)) box->SetText(text);
}

}  // namespace

ItemExplainHooks& CItemExplain::Hooks() {
    static ItemExplainHooks hooks;
    return hooks;
}

CItemExplain::CItemExplain(CUIWindowMgr* windows) : CUIBase(kWindowId), m_pWindows(windows) {
    if (!LoadCountedLayout(*this, kLayoutFile, kControlCount)) return;
    SetUpFrame();
}

CItemExplain::~CItemExplain() = default;

void CItemExplain::SetUpFrame() {
    int x = 0, y = 0;
    CentreOnScreen(x, y);
    SetRect(x, y, m_Width, m_Height);
    m_pFrame = CreateWindowFrame(*this);
    // Without its nine pieces the window would never be drawn.
    if (!m_pFrame) m_Openable = 0;
}

void CItemExplain::CentreOnScreen(int& x, int& y) const {
    x = g_UIScreenWidth / 2 - m_Width / 2;
    y = g_UIScreenHeight / 2 - m_Height / 2;
}

void CItemExplain::SetItemSlot(int32_t inventory, int32_t slot) {
    m_Inventory = inventory;
    m_Slot = slot;
    m_Values[0] = inventory;
    m_Values[1] = slot;
    m_Direct = 0;
    m_pDirectItem = nullptr;
}

void CItemExplain::SetItem(HalixItem* item) {
    m_Direct = 1;
    m_pDirectItem = item;
    m_Values[0] = -1;
    m_Values[1] = -1;
}

HalixItem* CItemExplain::FindItem() const {
    if (m_Direct) return m_pDirectItem;
    HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    return items ? items->GetItem(m_Inventory, m_Slot) : nullptr;
}

CUIControlListBox* CItemExplain::GetListBox() const {
    return dynamic_cast<CUIControlListBox*>(GetControl(kListBox));
}

void CItemExplain::Close() {
    if (m_pWindows)
        m_pWindows->CloseWindowById(kWindowId);
    else
        Hide();
}

void CItemExplain::Show() {
    CUIBase::Show();
    // A caller that only knows the window id leaves the pair in the values.
    if (m_Values[0] != -1 || m_Values[1] != -1) SetItemSlot(m_Values[0], m_Values[1]);
    HalixItem* item = FindItem();
    CUIControlListBox* box = GetListBox();
    if (!item || !box) {
        if (m_pWindows) m_pWindows->RequestCloseWindow(kWindowId);
        return;
    }
    if (!ComposeDescription(*box, *item, m_Direct != 0, ReadLocalPlayer())) return;
    FitToRows();
}

void CItemExplain::FitToRows() {
    CUIControlListBox* box = GetListBox();
    if (!box) return;
    const int rowsHeight = box->GetRowCount() * (box->m_FontHeight + box->m_RowGap);
    const int growth = rowsHeight - box->m_Height;
    box->SetRect(box->m_X, box->m_Y, box->m_Width, rowsHeight);
    m_Height += growth;
    int x = 0, y = 0;
    CentreOnScreen(x, y);
    if (m_pFrame) m_pFrame->SetRect(x, y, m_Width, m_Height);
    SetRect(x, y, m_Width, m_Height);
}

void CItemExplain::Hide() {
    CUIBase::Hide();
    m_Direct = 0;
    m_pDirectItem = nullptr;
    m_Inventory = kNoPlace;
    m_Slot = kNoPlace;
    m_Values[0] = -1;
    m_Values[1] = -1;
    if (!m_pWindows) return;
    CUIBase* pet = m_pWindows->FindWindowById(kPetExplainWindowId);
    if (pet && pet->IsVisible()) m_pWindows->CloseWindowById(kPetExplainWindowId);
}

void CItemExplain::SetRect(int x, int y, int, int) {
    SnapWindowPosToScreen(x, y, m_Width, m_Height);
    m_X = x;
    m_Y = y;
    ArrangeControls();
}

bool CItemExplain::OnLButtonDown() {
    return PressFirstControl(kTitle, m_DragX, m_DragY) >= 0;
}

bool CItemExplain::OnLButtonUp() {
    const int released = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (released < 0) return false;
    if (released == kCloseButton) {
        Services().Sound().PlayInterfaceSound("click.wav");
        Close();
    }
    return true;
}

bool CItemExplain::OnMouseMove() {
    CUIControlBase* title = GetControl(kTitle);
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (title && title->m_Pressed && input) {
        int x = input->GetMouseX() - m_DragX;
        int y = input->GetMouseY() - m_DragY;
        SnapWindowPosToScreen(x, y, m_Width, m_Height);
        m_X = x;
        m_Y = y;
        if (m_pFrame) m_pFrame->SetRect(m_X, m_Y, m_Width, m_Height);
        ArrangeControls();
    }
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return IsMouseOver();
}

void CItemExplain::OnDeactivate() {
    Close();
}

void CItemExplain::Draw() {
    HalixItem* item = FindItem();
    if (!item || !m_pFrame) return;
    m_pFrame->Draw();
    const std::string name = item->GetItemName();
    ItemExplainSetText(GetBackControl(kBackName), name);
    DrawControl(GetBackControl(kBackName));
    DrawControl(GetBackControl(kBackOverlay));
    ItemExplainSetText(GetControl(kName), name);
    for (CUIControlBase* control : m_Controls) DrawControl(control);
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    const CUIControlBase* slot = GetControl(kIcon);
    if (!catalogue || !slot) return;
    const ResHandle icon = catalogue->GetItemIconHandle(item);
    if (icon.IsNull()) return;
    UI2DBatcher& batcher = GetUI2DBatcher();
    if (HalixTexture* texture = batcher.GetTexture(icon))
        batcher.DrawTexture(texture, slot->m_X, slot->m_Y, kItemExplainIconLayer);
}
