/*
 * Offers the portal places whose names match texts in the text table, and sends the picked one to
 * the server. Show restarts the timer, clears the chosen flag and refills the list, so each
 * opening starts fresh. A pick reaches Choose through the OK button or a double click, while
 * Update falls back to the first place when time runs out. Both paths check and set m_bChosen,
 * which keeps one opening from sending twice while the window waits to close.
 */
#include "windows/hud/CUIMurdererRevive.h"

#include <cstdio>
#include <string>

#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "net/CDisposer.h"
#include "tables/CPortalTable.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UIWindowFrame.h"
#include "windows/npc/TeleportMessages.h"

namespace {

constexpr int32_t kRevivePlaceTexts[] = {151, 152, 153, 154, 155, 158, 159};
constexpr int32_t kSecondRevivePlaceTexts[] = {156, 157};
constexpr int32_t kReviveBeforeText = 50, kReviveAfterText = 51;
constexpr int kRevivePlaceColour = 13;

// A missing table or text becomes an empty string, since building a std::string from a null
// pointer is undefined.
std::string RevivePlaceText(int32_t id) {
    const char* text = g_pTextTable ? g_pTextTable->GetText(id) : nullptr;
    return text ? text : "";
}

// N comes from the array passed in, here 7 or 2 ids, so an id added to either array is searched
// without another change. The comparison is exact, including case and spaces.
template <size_t N>
bool RevivePlaceNamedIn(const std::string& name, const int32_t (&ids)[N]) {
    for (int32_t id : ids) {
        const std::string text = RevivePlaceText(id);
        // An id without text is skipped; otherwise a place with an empty name would match it and
        // be offered.
        if (!text.empty() && text == name) return true;
    }
    return false;
}

}  // namespace

CUIMurdererRevive::CUIMurdererRevive(CUIWindowMgr* windows) : CUIBase(kWindowId), m_pWindows(windows) {
    LoadCountedLayout(*this, "Revive_Window.ui", kControlCount);
}

// List rows and m_PlaceIds are filled in the same order, because a selected row becomes a place id
// by its index alone. Sorting or filtering just one of them would send the wrong place.
void CUIMurdererRevive::FillPlaceList() {
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList));
    m_PlaceIds.fill(0);
    m_PlaceCount = 0;
    m_SelectedRow = -1;
    if (list) list->Clear();
    const CPortalTable* portals = CPortalTable::GetInstance();
    const CPlayer* player = CPlayer::GetLocalPlayer();
    // Bit 0 of the PvP flags picks the set: flags 3 select the second set, flags 2 or no local
    // player the first.
    const bool secondSet = player && (player->GetPvpFlags() & 1u) != 0;
    if (portals) {
        for (const PortalListEntry& place : portals->m_ListA) {
            // m_PlaceIds has room for 30 ids, so the loop ends before a further match could be
            // written past its end.
            if (m_PlaceCount >= kMaxPlaces) break;
            const bool allowed = secondSet ? RevivePlaceNamedIn(place.m_Name, kSecondRevivePlaceTexts)
                                           : RevivePlaceNamedIn(place.m_Name, kRevivePlaceTexts);
            if (!allowed) continue;
            if (list) list->AddText(place.m_Name.c_str(), kRevivePlaceColour, 1);
            m_PlaceIds[static_cast<size_t>(m_PlaceCount++)] = place.m_Id;
        }
    }
    if (list) list->SetRect(list->m_X, list->m_Y, list->m_Width, list->m_Height);
}

// Two messages carry the same id, the revive first and the place second. Without a disposer
// neither goes out.
void CUIMurdererRevive::Revive(int32_t placeId) {
    CDisposer* disposer = CDisposer::GetInstance();
    if (!disposer) return;
    ReviveRequest revive;
    revive.value = static_cast<uint32_t>(placeId);
    disposer->SendProtocol(kReviveMessage, &revive);
    uint8_t place[8] = {};
    // The id is laid out low byte first, whatever the machine's byte order: 300 (0x12C) gives 2C
    // 01 00 00, and the last four of the eight bytes stay 0.
    for (int i = 0; i < 4; ++i) place[i] = static_cast<uint8_t>(static_cast<uint32_t>(placeId) >> (8 * i));
    disposer->SendProtocol(kRevivePlaceMessage, place);
}

void CUIMurdererRevive::Choose(int row) {
    // Once per opening: the closing request lands only at the next frame.
    if (m_bChosen) return;
    m_bChosen = true;
    const int32_t place = GetPlaceId(row);
    if (CPlayer* player = CPlayer::GetLocalPlayer()) player->SetReturnPortalId(place);
    Revive(place);
    if (m_pWindows) m_pWindows->RequestCloseWindow(kWindowId);
}

bool CUIMurdererRevive::OnLButtonDown() {
    CUIControlBase* taken = nullptr;
    return GetLButtonDownControl(&taken) && taken;
}

bool CUIMurdererRevive::OnLButtonUp() {
    CUIControlBase* taken = nullptr;
    if (!GetLButtonUpControl(&taken) || !taken) return false;
    const int index = GetControlIndex(taken);
    if (index == kList) {
        if (auto* list = dynamic_cast<CUIControlListBox*>(taken)) m_SelectedRow = list->GetSelectedIndex();
    } else if (index == kOk) {
        Services().Sound().PlayInterfaceSound("click.wav");
        auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList));
        const int row = list ? list->GetSelectedIndex() : 0;
        // With no row selected the index is negative, and OK then takes row 0.
        Choose(row < 0 ? 0 : row);
    }
    return true;
}

bool CUIMurdererRevive::OnLButtonDblClk() {
    CUIControlBase* taken = nullptr;
    if (!GetLButtonDblClkControl(&taken) || !taken) return false;
    if (GetControlIndex(taken) == kList)
        if (auto* list = dynamic_cast<CUIControlListBox*>(taken)) {
            const int row = list->GetSelectedIndex();
            // Unlike OK, a double click has no fallback: without a selected row that holds a
            // place, nothing is sent.
            if (row >= 0 && row < m_PlaceCount) Choose(row);
        }
    return true;
}

bool CUIMurdererRevive::OnMouseMove() {
    for (int i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* control = GetControl(i)) control->OnMouseHover();
    return IsMouseOver();
}

bool CUIMurdererRevive::OnMouseWheel(int delta) {
    for (int i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* control = GetControl(i); control && control->OnMouseWheel(delta)) return true;
    return false;
}

void CUIMurdererRevive::Update(float elapsedSeconds) {
    m_Elapsed += elapsedSeconds;
    // Time up: the first place, without making it the player's revive place.
    if (m_Elapsed <= kTimeLimit || m_bChosen) return;
    // Set before the close request, because the window may get another Update before it closes and
    // would send the revive again.
    m_bChosen = true;
    Revive(GetPlaceId(0));
    if (m_pWindows) m_pWindows->RequestCloseWindow(kWindowId);
}

void CUIMurdererRevive::Draw() {
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    const float left = kTimeLimit - m_Elapsed;
    char line[256];
    // Whole minutes, rounded down: 300 seconds left show 5, 299.5 show 4, and the last minute
    // shows 0. Past the limit the number is held at 0 instead of going negative.
    std::snprintf(line, sizeof line, "%s %d%s", RevivePlaceText(kReviveBeforeText).c_str(),
                  left > 0.0f ? static_cast<int>(left / 60.0f) : 0,
                  RevivePlaceText(kReviveAfterText).c_str());
    SetControlText(*this, kTimeText, line);
    for (int i = 0; i < GetControlCount(); ++i) DrawControl(GetControl(i));
}

void CUIMurdererRevive::Show() {
    CUIBase::Show();
    // A timer left over from the last opening could run out at once, and a flag left set would
    // block both the choice and the timeout.
    m_Elapsed = 0.0f;
    m_bChosen = false;
    FillPlaceList();
}
