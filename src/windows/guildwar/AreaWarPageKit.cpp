/*
 * Gives the area war windows one thin layer over the chat, sound, network and list box services.
 * RowList holds its own rows and mirrors them into a list box when one is passed, so the stored
 * rows are complete even without a layout. The two control lookups turn a mouse event into a
 * control index, or -1 when nothing was hit.
 */
#include "windows/guildwar/AreaWarPageKit.h"

#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "net/CDisposer.h"
#include "tables/CTextTable.h"
#include "ui/CUIBase.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlItemListBox.h"
#include "ui/CUIListBoxItem2.h"
#include "ui/FontClass.h"
#include "windows/guild/GuildDataManager.h"

namespace areawar {

void Chat(int32_t textId, int kind) {
    Services().Chat().AddSystemMessage(Text(textId).c_str(), kind);
}

std::string Text(int32_t textId) {
    const char* text = GameText(textId);
    return text ? text : "";
}

bool IsGuildFounder() {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    const int32_t guild = GuildDataManager::Instance().GetGuildId();
    return player && guild != 0 && static_cast<uint32_t>(guild) == player->GetSceneKey().m_ID;
}

// SendProtocol answers 0 when it took the request, which becomes true here; without a disposer the
// result is false.
bool Send(uint16_t id, const void* body, size_t /*size*/) {
    CDisposer* disposer = CDisposer::GetInstance();
    return disposer && disposer->SendProtocol(id, body) == 0;
}

void ClickSound() {
    Services().Sound().PlayInterfaceSound("click.wav");
}

void RowList::Clear(CUIControlItemListBox* box) {
    m_Rows.clear();
    if (box) box->ClearRows();
}

void RowList::Add(CUIControlItemListBox* box, Row row) {
    if (box && !row.cells.empty()) {
        CUIListBoxItem2* item = box->AddRow(row.cells[0].c_str());
        if (CUIListBoxCell* first = item ? item->GetCell(0) : nullptr) first->m_Colour = row.colour;
        for (size_t i = 1; item && i < row.cells.size(); ++i) item->AddCell(row.cells[i].c_str());
        // The item carries the index its row will have in m_Rows, so this must run before the
        // push_back below: the first row gets 0. DrawFlagIcons uses it to get back from item to
        // row.
        if (item) item->m_Value2 = static_cast<int32_t>(m_Rows.size());
    }
    m_Rows.push_back(std::move(row));
}

CUIControlItemListBox* ListBoxOf(CUIBase& window, int control) {
    return dynamic_cast<CUIControlItemListBox*>(window.GetControl(control));
}

int ReleasedControl(CUIBase& window) {
    CUIControlBase* control = nullptr;
    if (!window.GetLButtonUpControl(&control) || !control) return -1;
    return window.GetControlIndex(control);
}

int PressedControl(CUIBase& window) {
    CUIControlBase* control = nullptr;
    if (!window.GetLButtonDownControl(&control) || !control) return -1;
    return window.GetControlIndex(control);
}

std::string Money(int64_t value) {
    std::string out;
    FontClass::FormatMoney(out, value);
    return out;
}

}  // namespace areawar
