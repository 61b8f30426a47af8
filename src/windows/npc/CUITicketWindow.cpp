/*
 * Runs three NPC entrance windows: two hold a ticket item in a cell and send its use to the
 * server, the third charges money for entering a temple. The ticket windows share a base that
 * keeps the ticket by id, marks the item in use while it lies in the cell and looks it up again
 * when it is needed. A click that no control takes offers the mouse's held item to the cell. The
 * use button then sends the request or, for a war zone ticket in the first window, hands the
 * ticket to another window. The NPC has to be set before a ticket is offered, because its script
 * decides which tickets fit.
 */
#include "windows/npc/CUITicketWindow.h"

#include <set>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "entity/EntityTemplateDb.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "net/messages/ProtocolCatalogue.h"
#include "render/Halix3DClass.h"
#include "render/HalixD3DDevice.h"
#include "tables/CItemScript.h"
#include "tables/CPortalTable.h"
#include "tables/CTextTable.h"
#include "tables/EntityScript.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"
#include "windows/chat/CChatWindows.h"
#include "windows/guildwar/AreaWarEntrance.h"
#include "windows/npc/CNpcTradeBase.h"
#include "windows/npc/CUINpcMenu.h"
#include "windows/npc/PortalWarps.h"
#include "world/CRegionAttrMap.h"

namespace {

constexpr int32_t kTicketNoDestinationText = 1901104;
constexpr int32_t kTicketWarEntryTextA = 70390, kTicketWarEntryTextB = 70391;
constexpr int32_t kTempleFeeTextA = 1905300, kTempleFeeTextB = 1905301, kTempleMoneyText = 1905302;
constexpr uint32_t kTicketPortalKind = 0x1D;
constexpr int32_t kTicketWarStateMayEnter = 5;

// Set by the constructor and cleared by the destructor, so Find() gives null while no temple
// window exists.
CUIWarterTemple_Enter* g_pTemple = nullptr;

// A missing table or text gives an empty string, so callers can join or print the result without a
// null test.
std::string TicketText(int32_t id) {
    const char* text = g_pTextTable ? g_pTextTable->GetText(id) : nullptr;
    return text ? text : "";
}

void TicketChat(int32_t id, int kind) {
    Services().Chat().AddSystemMessage(TicketText(id).c_str(), kind);
}

void TicketClick() {
    Services().Sound().PlayInterfaceSound("click.wav");
}

// With no device at all this is false; only an existing device that reports itself lost stops the
// drawing.
bool TicketDeviceLost() {
    Halix3DClass* system = Halix3DClass::Get();
    const HalixD3DDevice* device = system ? system->GetDevice() : nullptr;
    return device && device->IsLost();
}

// Closing goes through the window manager when there is one; without it the window can only hide
// itself.
void TicketCloseOwn(CUIBase& window, CUIWindowMgr* windows) {
    if (windows)
        windows->CloseWindowById(window.GetId());
    else
        window.Hide();
}

// Gives -1 when the type has no script or its script is not an NPC's, since the cast turns both
// cases into null.
int32_t TicketNpcScriptKind(const HalixID2& npc) {
    const auto* script = dynamic_cast<const NpcScript*>(EntityTemplateDb::FindScript(npc.m_Type));
    return script ? script->GetFunctionCode() : -1;
}

// Back controls go first so that the ordinary controls are painted over them.
void TicketDrawControls(CUIBase& window) {
    for (int i = 0; i < window.GetBackControlCount(); ++i) window.DrawControl(window.GetBackControl(i));
    for (int i = 0; i < window.GetControlCount(); ++i) window.DrawControl(window.GetControl(i));
}

}  // namespace

// ---- shared by both ticket windows ----

CUITicketWindowBase::CUITicketWindowBase(CUIWindowMgr* windows, int32_t id, int cellControl)
    : CUIBase(id), m_pWindows(windows), m_Cell(cellControl) {}

// Null when the cell is empty and also when the item has left the slots since it was taken, so
// callers test the result each time.
HalixItem* CUITicketWindowBase::GetTicket() const {
    const HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    return slots && !m_Ticket.IsNull() ? slots->FindItemByID2(m_Ticket) : nullptr;
}

// All tests come before the first change, so a refused item leaves the ticket already in the cell
// as it was.
bool CUITicketWindowBase::TakeHeldTicket() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    HalixItem* held = mouse ? mouse->GetHeldItem() : nullptr;
    const HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (!held || !slots || slots->IsRequestPending()) return false;
    if (!IsMouseOverControl(GetControl(m_Cell))) return false;
    // The in-use test also refuses the ticket that already lies in this cell.
    if (held->GetInven() == 0 || held->GetAttribute(0) != kTicketKind || held->IsInUse()) return false;
    if (held->GetAttribute(kNpcKindAttribute) != TicketNpcScriptKind(m_Npc)) return false;
    // The old ticket has to be unmarked before its id is overwritten; afterwards nothing here
    // could find it and it would stay marked.
    if (HalixItem* previous = GetTicket()) previous->SetInUse(false);
    m_Ticket = held->GetID();
    held->SetInUse(true);
    OnTicketTaken(*held);
    return true;
}

// The id is cleared even when the item can no longer be found, so the cell ends up empty in either
// case.
void CUITicketWindowBase::ReleaseTicket() {
    if (HalixItem* ticket = GetTicket()) ticket->SetInUse(false);
    m_Ticket = HalixID2();
}

// Sends the ticket's two id words, its inventory and slot as single bytes, then the NPC's two id
// words: 8 + 2 + 8 = 18 bytes, in that order. An empty cell or a request still pending returns
// false with nothing sent.
bool CUITicketWindowBase::SendUse() {
    HalixItem* ticket = GetTicket();
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (!ticket || !slots || slots->IsRequestPending()) return false;
    ByteWriter w;
    w.U32(ticket->GetID().m_Type).U32(ticket->GetID().m_ID);
    w.U8(static_cast<uint8_t>(ticket->GetInven())).U8(static_cast<uint8_t>(ticket->GetSlot()));
    w.U32(m_Npc.m_Type).U32(m_Npc.m_ID);
    const bool sent = slots->SendRequest(kUseRequest, w.Bytes().data(), w.Bytes().size(), ticket,
                                         ticket->GetInven(), ticket->GetSlot());
    // The request's own marks end with its reply; the window keeps the ticket marked meanwhile.
    ticket->SetInUse(true);
    return sent;
}

bool CUITicketWindowBase::OnMouseMove() {
    bool hovered = false;
    // The loop does not stop at the first hit, so each control gets its hover call on every move.
    for (CUIControlBase* control : m_Controls)
        if (control && control->OnMouseHover()) hovered = true;
    return hovered || IsMouseOver();
}

void CUITicketWindowBase::Draw() {
    if (TicketDeviceLost()) return;
    TicketDrawControls(*this);
    HalixItem* ticket = GetTicket();
    HalixItemManager* catalogue = HalixItemManager::GetInstance();
    const CUIControlBase* cell = GetControl(m_Cell);
    if (!ticket || !catalogue || !cell) return;
    UI2DBatcher& batcher = GetUI2DBatcher();
    // A missing icon skips just the picture; the count and tooltip below still appear.
    if (HalixTexture* icon = batcher.GetTexture(catalogue->GetItemIconHandle(ticket)))
        batcher.DrawTexture(icon, cell->m_X, cell->m_Y, 2);
    // The stack count as the bank cells show it.
    if (FontClass* fonts = FontClass::GetInstance(); fonts && ticket->GetCurStack() > 1) {
        // A strip along the cell's lower edge: for a cell at (100, 50) it runs from (102, 72) to
        // (132, 82).
        const RECT rect{cell->m_X + 2, cell->m_Y + 22, cell->m_X + 32, cell->m_Y + 32};
        fonts->PutStringToRect(2, rect, 1, 0xFFFFFFFF, 2, "%d", ticket->GetCurStack());
    }
    const CUIWindowMgr* windows = m_pWindows;
    // The hovered-window test keeps the tooltip away when the mouse is over the cell's area but
    // another window has the hover.
    if (windows && windows->GetHoveredWindow() == this && IsMouseOverControl(cell))
        catalogue->ShowItemToolTip(ticket, 0, 1, 0, 0, -1);
}

void CUITicketWindowBase::Hide() {
    ReleaseTicket();
    CUIBase::Hide();
}

void CUITicketWindowBase::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    ArrangeControls();
}

// ---- the ticket window ----

CUITicketWindow::CUITicketWindow(CUIWindowMgr* windows) : CUITicketWindowBase(windows, kWindowId, kCell) {
    LoadCountedLayout(*this, "NpcQuest_Ticket.ui", kControlCount);
}

// Besides freeing the item, this resets what was derived from it, so the destination text and the
// war flag do not outlast the ticket.
void CUITicketWindow::ReleaseTicket() {
    CUITicketWindowBase::ReleaseTicket();
    m_DestinationName.clear();
    m_GuildWar = 0;
    SetControlText(*this, kDestination, "");
}

// Starts from the "no destination" text and no war flag, then replaces them with what the ticket's
// script yields. The script's scroll text is the portal name from which the id, position and shown
// name are looked up.
void CUITicketWindow::OnTicketTaken(HalixItem& ticket) {
    const CItemScript* script = ticket.GetScript();
    m_GuildWar = 0;
    m_DestinationName = TicketText(kTicketNoDestinationText);
    if (script) {
        const std::string& portal = script->m_ScrollText;
        const int32_t portalId = CPortalTable::GetPortalIdByName(portal);
        m_GuildWar = CPortalTable::IsWarZonePortalId(portalId) ? 1 : 0;
        if (const CPortalTable* portals = CPortalTable::GetInstance()) {
            const PortalPosition where = portals->GetPortalPosition(portal);
            m_Destination = D3DXVECTOR3(where.x, where.y, where.z);
        }
        // The kind fills the high 16 bits and the portal id the low ones: portal 5 gives 0x1D0005.
        // The mask keeps the id from spilling into the kind, and ids of 0 or below are not looked
        // up.
        const uint32_t portalType = (kTicketPortalKind << 16) | (static_cast<uint32_t>(portalId) & 0xFFFF);
        if (const EntityScript* named = portalId > 0 ? EntityTemplateDb::FindScript(portalType) : nullptr)
            m_DestinationName = named->m_Text2;
    }
    SetControlText(*this, kDestination, m_DestinationName);
}

// Handles a war ticket without sending the use request itself. The portal's position gives the
// area: 1 is open to any war state, 2 and 3 need state 5. A refusal empties the cell but leaves
// this window open.
void CUITicketWindow::UseGuildWarTicket() {
    CUIBase* entrance = m_pWindows ? m_pWindows->FindWindowById(kGuildWarEntranceWindow) : nullptr;
    CRegionAttrMap* regions = GetRegionAttrMap();
    // Without a region map the area is 0, outside the range 1 to 3, so the window just closes.
    const int area = regions ? regions->GetGuildWarZoneArea(m_Destination) : 0;
    if (entrance && area >= 1 && area <= 3) {
        const CUINpcMenuHooks& hooks = CUINpcMenu::Hooks();
        // With no hook the state counts as 0, which refuses areas 2 and 3 but not area 1.
        const int32_t warState = hooks.playerValue ? hooks.playerValue(NpcPlayerValue::kWarStatus) : 0;
        if (area != 1 && warState != kTicketWarStateMayEnter) {
            TicketChat(kTicketWarEntryTextA, 12);
            TicketChat(kTicketWarEntryTextB, 12);
            ReleaseTicket();
            return;
        }
        // The gate window takes the ticket (by key) and sends the entry when it closes.
        auto* step2 = dynamic_cast<CUIAreaOccupyGuildWarEntranceStep2*>(entrance);
        // The ticket's id, inventory and slot are passed on before this window closes, because
        // hiding it releases the ticket and GetTicket() would then find nothing.
        if (const HalixItem* ticket = GetTicket(); step2 && ticket) {
            step2->SetArea(area);
            step2->SetMode(1);
            step2->SetTicket(ticket->GetID(), static_cast<uint8_t>(ticket->GetInven()),
                             static_cast<uint8_t>(ticket->GetSlot()));
            TicketCloseOwn(*this, m_pWindows);
            // The manager needs no null test here: the entrance window could only have been found
            // through it.
            m_pWindows->OpenWindowById(kGuildWarEntranceWindow, 0);
            return;
        }
    }
    // Reached when the entrance window is absent or of another type, the area is out of range, or
    // the ticket is gone.
    TicketCloseOwn(*this, m_pWindows);
}

bool CUITicketWindow::OnLButtonDown() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonDown);
    if (index == kTitle) GrabWindow(*this, m_DragX, m_DragY);
    return index >= 0;
}

// A result of -1 means no control took the click, and only then is the held item tried; the click
// then counts as handled only if the item was accepted.
bool CUITicketWindow::OnLButtonUp() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    switch (index) {
        case kClose:
            TicketClick();
            TicketCloseOwn(*this, m_pWindows);
            break;
        case kUse:
            // Using an empty cell does nothing, yet the click still counts as handled.
            if (!GetTicket()) break;
            if (m_GuildWar)
                UseGuildWarTicket();
            else
                SendUse();
            break;
        case kCancel:
            TicketClick();
            ReleaseTicket();
            TicketCloseOwn(*this, m_pWindows);
            break;
        case kCell:
            ReleaseTicket();
            break;
        case -1:
            return TakeHeldTicket();
        default:
            break;
    }
    return true;
}

bool CUITicketWindow::OnMouseMove() {
    // Dragged by its title bar straight to the mouse: this window does not snap to the screen edges.
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    // The drag values are the mouse's offset inside the window: mouse x 300 with offset 40 puts
    // the window at x 260. The move comes before the hover calls, so they see the new positions.
    if (const CUIControlBase* title = GetControl(kTitle); input && title && title->m_Pressed)
        SetPosition(input->GetMouseX() - m_DragX, input->GetMouseY() - m_DragY);
    return CUITicketWindowBase::OnMouseMove();
}

// ---- the bare ticket window ----

CUITicketWindow2::CUITicketWindow2(CUIWindowMgr* windows) : CUITicketWindowBase(windows, kWindowId, kCell) {
    LoadCountedLayout(*this, "08_FireTempleGarden.ui", kControlCount);
}

bool CUITicketWindow2::OnLButtonDown() {
    return FirstControlTaking(&CUIControlBase::OnLButtonDown) >= 0;
}

bool CUITicketWindow2::OnLButtonUp() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    switch (index) {
        case kClose:
            TicketClick();
            ReleaseTicket();
            TicketCloseOwn(*this, m_pWindows);
            break;
        case kUse:
            // No test for an empty cell is needed, since SendUse() makes it.
            SendUse();
            break;
        case kCell:
            ReleaseTicket();
            break;
        case -1:
            return TakeHeldTicket();
        default:
            break;
    }
    return true;
}

// ---- the temple entrance ----

CUIWarterTemple_Enter::CUIWarterTemple_Enter(CUIWindowMgr* windows)
    : CUIBase(kWindowId), m_pWindows(windows) {
    g_pTemple = this;
    std::string money;
    FontClass::FormatMoney(money, kEntryFee);
    // The fee text is built before the layout loads, so it is complete even when loading fails and
    // the constructor returns early.
    m_FeeText = TicketText(kTempleFeeTextA) + money + TicketText(kTempleFeeTextB);
    if (!LoadCountedLayout(*this, "NpcQuest_Ticket_2.ui", kControlCount)) return;
    SetControlText(*this, kFeeBox, m_FeeText);
}

CUIWarterTemple_Enter::~CUIWarterTemple_Enter() {
    // The test matters if a second window was created meanwhile: destroying the older one must not
    // unregister the newer.
    if (g_pTemple == this) g_pTemple = nullptr;
}

CUIWarterTemple_Enter* CUIWarterTemple_Enter::Find() {
    return g_pTemple;
}

// Money is checked locally first, and exactly the fee is enough. True means the request went out,
// not that entry was granted; that comes through OnEnterAnswer().
bool CUIWarterTemple_Enter::RequestEnter() {
    if (CNpcTradeBase::PlayerMoney() < kEntryFee) {
        TicketChat(kTempleMoneyText, 12);
        return false;
    }
    ByteWriter w;
    w.U32(m_Npc.m_ID).U32(0);
    return HalixItemSlotManager::SendUnlockedRequest(kEnterRequest, w.Bytes().data(), w.Bytes().size());
}

bool CUIWarterTemple_Enter::WarpToTemple() {
    // The window closes only after the warp succeeded; a failed one leaves it open.
    if (!WarpToTempleEntrance()) return false;
    if (m_pWindows) m_pWindows->CloseWindowById(kWindowId);
    return true;
}

// Code 0 grants entry and starts the warp. Any other code is shown as a server notice, or logged
// when there is no chat, and closes the window.
void CUIWarterTemple_Enter::OnEnterAnswer(uint8_t code) {
    if (code == 0) {
        WarpToTemple();
        return;
    }
    if (CChatWindows* chat = CChatWindows::GetInstance())
        chat->PrintServerNotice(code);
    else
        ClientLog("temple entrance: refused (notice %u)", static_cast<unsigned>(code));
    if (m_pWindows) m_pWindows->CloseWindowById(kWindowId);
}

bool CUIWarterTemple_Enter::OnLButtonDown() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonDown);
    if (index == kTitle) GrabWindow(*this, m_DragX, m_DragY);
    return index >= 0;
}

bool CUIWarterTemple_Enter::OnLButtonUp() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    // Unlike the ticket windows, the temple's buttons make no click.
    if (index == kClose || index == kClose2)
        TicketCloseOwn(*this, m_pWindows);
    else if (index == kEnter)
        RequestEnter();
    return index >= 0;
}

bool CUIWarterTemple_Enter::OnMouseMove() {
    FollowDragHandle(*this, GetControl(kTitle), m_DragX, m_DragY);
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    // Unlike the ticket windows, the controls' hover results are ignored and only the window's own
    // area decides.
    return IsMouseOver();
}

void CUIWarterTemple_Enter::Draw() {
    TicketDrawControls(*this);
}

void CUIWarterTemple_Enter::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    ArrangeControls();
}

void RegisterTicketMessages() {
    static const uint16_t kSent[] = {CUIWarterTemple_Enter::kEnterRequest};
    MarkSentMessages("entrance tickets", kSent);
}
