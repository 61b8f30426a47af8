/*
 * Runs the entry into a guild war area and the registration of an item at a war object, as four
 * windows that find each other by window id through the window manager. The entrance window picks
 * an area and passes it to the gate window, which sends the request as it hides; the server's
 * result comes back to the entrance, which either asks about leaving the party, prints a refusal,
 * or uses the portal with the stored gate. The information window shows up to three guilds with
 * their points and fills in late names while it updates. The registration window holds a target
 * object and an item by id, looks both up again at each use, and closes once its conditions stop
 * holding.
 */
#include "windows/guildwar/AreaWarEntrance.h"

#include <algorithm>
#include <cmath>

#include "core/ByteReader.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "entity/EntityKinds.h"
#include "item/GR_Item.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemMessages.h"
#include "skill/CSkillSlotManager.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlCheckBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"
#include "windows/chat/CPartyData.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/guildwar/CUIAreaOccupyGuildWarNpcMgr.h"
#include "windows/npc/PortalWarps.h"
#include "world/CRegionAttrMap.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr int kEntryNotice = 12;
constexpr int kEntryChat = 6;
// With this feature switch on, players whose guild war side is 1 to 4 can pick area 1 only.
constexpr uint32_t kEntrySideSwitch = 124;
constexpr int32_t kTargetWindow = 20;
// The guild grade needed to open the registration window; CanAct checks it again on every update
// while the window is visible.
constexpr int32_t kMasterGrade = 5;

CUIWindowMgr* EntryWindows() {
    return CUIWindowMgr::GetInstance();
}

// Gives null when there is no manager, when the id has no window, or when the window under that id
// is of another type, so callers test the result before use.
template <typename T>
T* FindEntryWindow(int32_t id) {
    CUIWindowMgr* windows = EntryWindows();
    return windows ? dynamic_cast<T*>(windows->FindWindowById(id)) : nullptr;
}

// The manager closes the window only if it holds this very object under the id and counts it as
// open. Otherwise the window hides itself directly, so one shown without the manager still goes
// away.
void EntryClose(CUIBase& window) {
    if (CUIWindowMgr* windows = EntryWindows(); windows &&
                                                windows->FindWindowById(window.GetId()) == &window &&
                                                windows->IsWindowOpen(window.GetId()))
        windows->CloseWindowById(window.GetId());
    else
        window.Hide();
}

// Does nothing for a window that is already open, so its state is not reset by a second open.
void EntryOpen(int32_t id) {
    if (CUIWindowMgr* windows = EntryWindows(); windows && !windows->IsWindowOpen(id))
        windows->OpenWindowById(id, 0);
}

void EntryCloseIfOpen(int32_t id) {
    if (CUIWindowMgr* windows = EntryWindows(); windows && windows->IsWindowOpen(id))
        windows->CloseWindowById(id);
}

// Back controls go first so that the ordinary controls are painted over them.
void EntryDrawAll(CUIBase& window) {
    for (int i = 0; i < window.GetBackControlCount(); ++i) window.DrawControl(window.GetBackControl(i));
    for (int i = 0; i < window.GetControlCount(); ++i) window.DrawControl(window.GetControl(i));
}

void EntryHover(CUIBase& window) {
    for (int i = 0; i < window.GetControlCount(); ++i)
        if (CUIControlBase* control = window.GetControl(i)) control->OnMouseHover();
}

// The body is the area alone, in one byte. Callers change the area text only when this returns
// true.
bool SendEnterRequest(int32_t area) {
    const uint8_t body[1] = {static_cast<uint8_t>(area)};
    return areawar::Send(CUIAreaOccupyGuildWarEntranceStep2::kEnterRequest, body, sizeof body);
}

void ShowEnteredArea(int32_t area) {
    if (auto* info = CUIAreaOccupyGuildWarInfo::Find()) info->SetAreaText(area);
}

}  // namespace

// ---- step 2: the gate ----

CUIAreaOccupyGuildWarEntranceStep2::CUIAreaOccupyGuildWarEntranceStep2() : CUIBase(kWindowId) {
    LoadCountedLayout(*this, "guildwar_entrance_Regen.ui", kControlCount);
}

CUIAreaOccupyGuildWarEntranceStep2* CUIAreaOccupyGuildWarEntranceStep2::Find() {
    return FindEntryWindow<CUIAreaOccupyGuildWarEntranceStep2>(kWindowId);
}

void CUIAreaOccupyGuildWarEntranceStep2::SetTicket(const HalixID2& key, uint8_t inventory, uint8_t slot) {
    m_Ticket = key;
    m_TicketInventory = inventory;
    m_TicketSlot = slot;
}

// The gate is cleared before the window appears, so closing it without a choice finds gate 0 and
// sends nothing.
void CUIAreaOccupyGuildWarEntranceStep2::Show() {
    m_Gate = 0;
    CUIBase::Show();
}

// Control 1 leaves without a gate, and controls 2 to 5 stand for gates 1 to 4: a click on control
// 4 stores gate 3. The gate must be stored before the close, because Hide reads it to decide
// whether to send.
void CUIAreaOccupyGuildWarEntranceStep2::Click(int index) {
    if (index < 1 || index > 5) return;
    areawar::ClickSound();
    m_Gate = index == 1 ? 0 : index - 1;
    EntryClose(*this);
}

// Visibility is read before the base call, which would otherwise have cleared it. The gate is left
// in place afterwards, since OnEnterResult still needs it for the portal when the reply arrives.
void CUIAreaOccupyGuildWarEntranceStep2::Hide() {
    const bool wasShown = IsVisible();
    CUIBase::Hide();
    // Closing a closed window sends nothing; the gate is used once.
    if (!wasShown || m_Gate <= 0) return;
    // Mode 0 sends the plain entry request. In the other modes the entry is made with a ticket,
    // and a null ticket sends nothing.
    if (m_Mode == 0) {
        if (SendEnterRequest(m_Area)) ShowEnteredArea(m_Area);
    } else if (!m_Ticket.IsNull()) {
        // Twelve bytes: a 1, the area, the ticket's type and id with the low byte first, then its
        // inventory and slot. A type of 0x01020304 fills bytes 2 to 5 with 04 03 02 01.
        uint8_t body[12] = {1, static_cast<uint8_t>(m_Area)};
        for (int i = 0; i < 4; ++i) {
            body[2 + i] = static_cast<uint8_t>(m_Ticket.m_Type >> (8 * i));
            body[6 + i] = static_cast<uint8_t>(m_Ticket.m_ID >> (8 * i));
        }
        body[10] = m_TicketInventory;
        body[11] = m_TicketSlot;
        areawar::Send(kTicketRequest, body, sizeof body);
    }
}

bool CUIAreaOccupyGuildWarEntranceStep2::OnLButtonDown() {
    const int index = areawar::PressedControl(*this);
    // Control 0 is the drag handle. Releasing on it reaches Click with index 0, which falls
    // outside the handled range.
    if (index == 0) m_Drag.Begin(*this);
    return index >= 0 || IsMouseOver();
}

bool CUIAreaOccupyGuildWarEntranceStep2::OnLButtonUp() {
    m_Drag.End();
    const int index = areawar::ReleasedControl(*this);
    Click(index);
    return index >= 0 || IsMouseOver();
}

void CUIAreaOccupyGuildWarEntranceStep2::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    ArrangeControls();
}

bool CUIAreaOccupyGuildWarEntranceStep2::OnMouseMove() {
    m_Drag.Follow(*this);
    EntryHover(*this);
    return IsMouseOver();
}

void CUIAreaOccupyGuildWarEntranceStep2::Draw() {
    EntryDrawAll(*this);
}

// ---- entrance: the area ----

CUIAreaOccupyGuildWarEntrance::CUIAreaOccupyGuildWarEntrance() : CUIBase(kWindowId) {
    LoadCountedLayout(*this, "GuildWar_Entrance.ui", kControlCount);
}

CUIAreaOccupyGuildWarEntrance::~CUIAreaOccupyGuildWarEntrance() = default;

CUIAreaOccupyGuildWarEntrance* CUIAreaOccupyGuildWarEntrance::Find() {
    return FindEntryWindow<CUIAreaOccupyGuildWarEntrance>(kWindowId);
}

// The range test comes first because the area indexes the array as area - 1; 0 or 4 gives false
// instead of reading past its ends.
bool CUIAreaOccupyGuildWarEntrance::IsAreaOffered(int area) const {
    return area >= 1 && area <= 3 && m_Offered[static_cast<size_t>(area - 1)];
}

bool CUIAreaOccupyGuildWarEntrance::IsAreaChecked(int area) const {
    return area >= 1 && area <= 3 && m_Checked[static_cast<size_t>(area - 1)];
}

// The area must be 1 to 3, as it is not checked here. Its box is control area + 2, so area 2 uses
// control 4. The flags are stored even if the control is missing, and Click relies on them, not on
// the control.
void CUIAreaOccupyGuildWarEntrance::SetBox(int area, bool offered, bool checked) {
    m_Offered[static_cast<size_t>(area - 1)] = offered;
    m_Checked[static_cast<size_t>(area - 1)] = checked;
    CUIControlBase* control = GetControl(area + 2);
    if (!control) return;
    control->m_Enabled = offered ? 1 : 0;
    control->SetVisible(offered);
    if (auto* box = dynamic_cast<CUIControlCheckBox*>(control)) box->SetChecked(checked);
}

// A normal show starts afresh: the gate window returns to mode 0, no area is chosen and the three
// boxes are offered unchecked. With m_KeepChoice set, the earlier area and boxes stay, which the
// party question needs for its second request.
void CUIAreaOccupyGuildWarEntrance::Show() {
    if (!m_KeepChoice) {
        if (auto* step2 = CUIAreaOccupyGuildWarEntranceStep2::Find()) step2->SetMode(0);
        m_Area = 0;
        for (int area = 1; area <= 3; ++area) SetBox(area, true, false);
        const CPlayer* player = CPlayer::GetLocalPlayer();
        const int32_t side = player ? player->GetGuildWarSide() : 0;
        // Such a player gets area 1 already checked and stored, so confirming works without
        // touching a box. A missing player counts as side 0 and keeps the free choice.
        if (CFeatureSwitch::Instance().IsEnabled(kEntrySideSwitch) && side >= 1 && side <= 4) {
            SetBox(2, false, false);
            SetBox(3, false, false);
            SetBox(1, true, true);
            m_Area = 1;
        }
    }
    CUIBase::Show();
}

// The question is dropped with the window, so a later show does not bring back an old one.
void CUIAreaOccupyGuildWarEntrance::Hide() {
    CUIBase::Hide();
    m_pConfirm.reset();
}

void CUIAreaOccupyGuildWarEntrance::CloseSelf() {
    EntryClose(*this);
}

void CUIAreaOccupyGuildWarEntrance::Click(int index) {
    // The boxes act as one exclusive choice: control 5 sets area 3 and unchecks the other two.
    // Clicking the checked box again leaves it checked, and a box that is not offered is ignored.
    if (index >= 3 && index <= 5) {
        if (!IsAreaOffered(index - 2)) return;
        m_Area = index - 2;
        for (int area = 1; area <= 3; ++area) SetBox(area, IsAreaOffered(area), area == m_Area);
        return;
    }
    if (index == 1) {
        areawar::ClickSound();
        CloseSelf();
        return;
    }
    if (index != 2) return;
    areawar::ClickSound();
    // Confirming with no area prints a notice and closes the window without opening the gate
    // window.
    if (m_Area == 0) {
        areawar::Chat(70301, kEntryNotice);
        CloseSelf();
        return;
    }
    // The area is handed over before the gate window opens, because that window sends its own copy
    // when it hides.
    if (auto* step2 = CUIAreaOccupyGuildWarEntranceStep2::Find()) step2->SetArea(m_Area);
    EntryOpen(CUIAreaOccupyGuildWarEntranceStep2::kWindowId);
    CloseSelf();
}

// Agreeing leaves the party first and then repeats the entry request for the kept area; cancelling
// sends nothing. An answer that is neither leaves both the question and the window as they are.
void CUIAreaOccupyGuildWarEntrance::OnConfirmAnswer(int32_t answer) {
    if (answer == CUIChildDlg::kOk) {
        CPlayer* player = CPlayer::GetLocalPlayer();
        if (player) CPartyData::Instance().LeaveParty(player->GetSceneKey());
        if (SendEnterRequest(m_Area)) ShowEnteredArea(m_Area);
        CloseSelf();
        m_pConfirm.reset();
    } else if (answer == CUIChildDlg::kCancel) {
        CloseSelf();
        m_pConfirm.reset();
    }
}

// Result 0 means the entry was granted. kLeavePartyFirst asks the question and keeps the window,
// while any other value is printed as a message and closes it.
void CUIAreaOccupyGuildWarEntrance::OnEnterResult(uint8_t result) {
    if (result == kLeavePartyFirst) {
        // The entry went out from step 2 with this window closed: it comes back with its area kept, so the
        // question can be seen and answered.
        m_KeepChoice = true;
        EntryOpen(kWindowId);
        // EntryOpen skips a window the manager already counts as open, so a window still hidden
        // here is shown through the base class, which also bypasses the reset in Show.
        if (!IsVisible()) CUIBase::Show();
        m_KeepChoice = false;
        m_pConfirm =
            std::make_unique<CUIChildDlg>(131, m_X, m_Y, m_Width, m_Height, areawar::Text(70319).c_str(), 0,
                                          true, true, false, false, 32, false, 0);
        m_pConfirm->SetPosition(m_X + m_Width / 5, m_Y + m_Height / 4);
        m_pConfirm->Show();
        m_pConfirm->SetMessage(areawar::Text(70320).c_str(), 13);
        m_pConfirm->SetMessage(areawar::Text(70321).c_str(), 13);
        return;
    }
    if (result != 0) {
        CUIAreaOccupyGuildWarNpcMgr::PrintResultMessage(result);
        CloseSelf();
        return;
    }
    const auto* step2 = CUIAreaOccupyGuildWarEntranceStep2::Find();
    // The area chosen here is joined with the gate remembered by the other window; gate 0 is
    // passed if that window cannot be found.
    UseWarZonePortal(m_Area, step2 ? step2->GetGate() : 0);
    // Clears the guild rows only. The area text, set when the request was sent, is field 1 and
    // survives.
    if (auto* info = CUIAreaOccupyGuildWarInfo::Find()) info->Reset();
    const CUIAreaOccupyGuildWarNpcMgr* manager = CUIAreaOccupyGuildWarNpcMgr::Find();
    // The information and score windows open only in war phase 3 and with the player inside the
    // zone. In another phase, or without a manager, any left open are closed.
    if (manager && manager->GetWarPhase() == 3) {
        if (LocalPlayerInGuildWarZone()) {
            EntryOpen(CUIAreaOccupyGuildWarInfo::kWindowId);
            EntryOpen(CUIAreaOccupyGuildWarScore::kWindowId);
        }
    } else {
        EntryCloseIfOpen(CUIAreaOccupyGuildWarInfo::kWindowId);
        EntryCloseIfOpen(CUIAreaOccupyGuildWarScore::kWindowId);
    }
    CloseSelf();
}

bool CUIAreaOccupyGuildWarEntrance::OnLButtonDown() {
    // The question gets the press before the window's own controls, so a click it takes cannot
    // also change the area or start a drag.
    if (m_pConfirm && m_pConfirm->OnLButtonDown()) return true;
    const int index = areawar::PressedControl(*this);
    if (index == 0) m_Drag.Begin(*this);
    return index >= 0 || IsMouseOver();
}

bool CUIAreaOccupyGuildWarEntrance::OnLButtonUp() {
    // The drag ends before the question can take the release and return early; otherwise the
    // window could go on following the mouse.
    m_Drag.End();
    if (m_pConfirm && m_pConfirm->OnLButtonUp()) {
        OnConfirmAnswer(m_pConfirm->GetResult());
        return true;
    }
    const int index = areawar::ReleasedControl(*this);
    Click(index);
    return index >= 0 || IsMouseOver();
}

void CUIAreaOccupyGuildWarEntrance::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    ArrangeControls();
}

bool CUIAreaOccupyGuildWarEntrance::OnMouseMove() {
    if (m_pConfirm && m_pConfirm->OnMouseMove()) return true;
    m_Drag.Follow(*this);
    EntryHover(*this);
    return IsMouseOver();
}

// The question counts as part of this window for mouse tests, including where it may reach beyond
// the window's edge.
bool CUIAreaOccupyGuildWarEntrance::IsMouseOver() {
    if (m_pConfirm && m_pConfirm->IsMouseOver()) return true;
    return CUIBase::IsMouseOver();
}

void CUIAreaOccupyGuildWarEntrance::Draw() {
    EntryDrawAll(*this);
    if (m_pConfirm) m_pConfirm->Draw();
}

// ---- information window ----

CUIAreaOccupyGuildWarInfo::CUIAreaOccupyGuildWarInfo() : CAreaWarTextWindow(kWindowId) {
    LoadCountedLayout(*this, "GuildWar_info.ui", kControlCount);
    Reset();
}

CUIAreaOccupyGuildWarInfo* CUIAreaOccupyGuildWarInfo::Find() {
    return FindEntryWindow<CUIAreaOccupyGuildWarInfo>(kWindowId);
}

// Areas 1 to 3 use texts 70275 to 70277, so area 2 shows 70276. Any other area empties the field.
void CUIAreaOccupyGuildWarInfo::SetAreaText(int32_t area) {
    SetFieldText(1, area >= 1 && area <= 3 ? areawar::Text(70274 + area) : std::string());
}

// Row r keeps its guild name in field 2 + r and its points in field 5 + r: row 1 uses fields 3 and
// 6. The stored id and waiting flag are cleared too, so Update does not fill a row from an earlier
// status.
void CUIAreaOccupyGuildWarInfo::Reset() {
    for (int row = 0; row < 3; ++row) {
        SetFieldText(2 + row, "Unknown");
        SetFieldText(5 + row, "");
        m_Guilds[static_cast<size_t>(row)] = 0;
        m_Waiting[static_cast<size_t>(row)] = false;
    }
}

// Returns the name if the directory has it. Otherwise it sends a request with the id, low byte
// first, and returns "Unknown", which OnWarStatus takes as the sign to wait. Each call for an
// unresolved guild sends again, so it should not be called every frame. An id of 0 or less sends
// nothing.
std::string CUIAreaOccupyGuildWarInfo::GuildName(int32_t id) {
    if (id <= 0) return "Unknown";
    const GuildDirectoryRecord* record = GuildDataManager::Instance().FindGuild(id);
    if (record && !record->name.empty()) return record->name;
    uint8_t body[4];
    for (int i = 0; i < 4; ++i) body[i] = static_cast<uint8_t>(static_cast<uint32_t>(id) >> (8 * i));
    areawar::Send(0x212A, body, sizeof body);
    return "Unknown";
}

// A null or short block leaves the old rows on screen. An accepted one clears them first, so rows
// beyond the new count do not keep old guilds.
void CUIAreaOccupyGuildWarInfo::OnWarStatus(const uint8_t* block, size_t size) {
    if (!block || size < kStatusSize) return;
    Reset();
    ByteReader r(block, size);
    r.Seek(2);
    // The count comes from the message and is clamped to the three rows: 7 becomes 3 and -1
    // becomes 0.
    const int32_t count = std::clamp(r.I32(), 0, 3);
    for (int k = 0; k < count; ++k) {
        // Records are 10 bytes apart from offset 10, and the first 2 bytes of each are skipped.
        // For k = 1 the guild is read at offset 22 and the points at 26.
        r.Seek(10 + static_cast<size_t>(k) * 10 + 2);
        const int32_t guild = r.I32();
        const int32_t points = r.I32();
        m_Guilds[static_cast<size_t>(k)] = guild;
        const std::string name = GuildName(guild);
        m_Waiting[static_cast<size_t>(k)] = guild > 0 && name == "Unknown";
        SetFieldText(2 + k, name);
        SetFieldText(5 + k, areawar::Money(points));
    }
}

// Matches by guild id, so a name for a guild no longer listed changes nothing. Clearing the flag
// ends the lookups for that row in Update.
void CUIAreaOccupyGuildWarInfo::OnGuildInfo(int32_t guildId, const std::string& name) {
    for (int row = 0; row < 3; ++row) {
        if (m_Guilds[static_cast<size_t>(row)] != guildId) continue;
        SetFieldText(2 + row, name);
        m_Waiting[static_cast<size_t>(row)] = false;
        return;
    }
}

void CUIAreaOccupyGuildWarInfo::Show() {
    CUIBase::Show();
    // Each show asks for the status again, so the rows do not depend on what was last received.
    SendAreaWarRequest(0x2218);
}

void CUIAreaOccupyGuildWarInfo::Update(float elapsedSeconds) {
    CUIBase::Update(elapsedSeconds);
    // Leaving the war zone asks for the window to close and skips the name lookups. While there is
    // no local player the zone test is not applied.
    if (CPlayer::GetLocalPlayer() && !LocalPlayerInGuildWarZone()) {
        if (CUIWindowMgr* windows = EntryWindows()) windows->RequestCloseWindow(kWindowId);
        return;
    }
    // A guild asked for by name shows once the directory has it.
    for (int row = 0; row < 3; ++row) {
        // Only waiting rows look in the directory. This does not go through GuildName, which would
        // send a new request on every update.
        if (!m_Waiting[static_cast<size_t>(row)]) continue;
        const GuildDirectoryRecord* record =
            GuildDataManager::Instance().FindGuild(m_Guilds[static_cast<size_t>(row)]);
        if (record && !record->name.empty()) OnGuildInfo(record->id, record->name);
    }
}

bool CUIAreaOccupyGuildWarInfo::OnLButtonDown() {
    const int index = areawar::PressedControl(*this);
    if (index == 0) m_Drag.Begin(*this);
    return index >= 0 || IsMouseOver();
}

bool CUIAreaOccupyGuildWarInfo::OnLButtonUp() {
    m_Drag.End();
    return areawar::ReleasedControl(*this) >= 0 || IsMouseOver();
}

void CUIAreaOccupyGuildWarInfo::SetPosition(int x, int y) {
    CAreaWarTextWindow::SetPosition(x, y);
    ArrangeControls();
}

bool CUIAreaOccupyGuildWarInfo::OnMouseMove() {
    m_Drag.Follow(*this);
    return IsMouseOver();
}

void CUIAreaOccupyGuildWarInfo::Draw() {
    EntryDrawAll(*this);
}

// ---- item registration window ----

CUIAreaOccupyGuildWarItemRegister::CUIAreaOccupyGuildWarItemRegister() : CUIBase(kWindowId) {
    LoadCountedLayout(*this, "GuildWar_Item.ui", kControlCount);
}

CUIAreaOccupyGuildWarItemRegister* CUIAreaOccupyGuildWarItemRegister::Find() {
    return FindEntryWindow<CUIAreaOccupyGuildWarItemRegister>(kWindowId);
}

// The kind is the upper 16 bits of the type. The object is stored early for the lookup, and each
// later refusal sets it back to null so that a refused object is not kept.
void CUIAreaOccupyGuildWarItemRegister::OpenForObject(uint32_t type, uint32_t id) {
    if ((type >> 16) != kWarObjectKind) return;
    m_Object = HalixID2(type, id);
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    auto* object = graph ? dynamic_cast<CHalixStatue*>(graph->FindEntity(m_Object)) : nullptr;
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (!object || !player) {
        m_Object = HalixID2();
        return;
    }
    int32_t refusal = 0;
    // A negative elapsed time means no protection is counting (outside a protected zone, or not begun).
    const float protectedFor = player->GetProtectionElapsed();
    // Refusals are tried in order and only the first is shown: protection still running, grade too
    // low, object already owned by the player's guild. With a protection time of 10, an elapsed 4
    // refuses, while 10 or -1 passes.
    if (protectedFor >= 0.0f && player->GetZoneProtectionTime() > protectedFor)
        refusal = 70329;
    else if (player->GetGuildGrade() != kMasterGrade)
        refusal = 70255;
    else if (object->GetOwnerGuildId() == GuildDataManager::Instance().GetGuildId())
        refusal = 70303;
    if (refusal != 0) {
        areawar::Chat(refusal, kEntryNotice);
        m_Object = HalixID2();
        return;
    }
    // An object in any other state is turned down without a message.
    if (object->GetOwnerStatus() != kWarObjectState) {
        m_Object = HalixID2();
        return;
    }
    // The target must be set before the window opens, since Update asks for a close as soon as the
    // player's target is not m_Object.
    Services().Targeting().SetTarget(player, m_Object);
    EntryOpen(kTargetWindow);
    EntryOpen(kWindowId);
    Services().Sound().PlayInterfaceSound("openwindow.wav");
}

// Conditions on the player alone: alive, not casting an item, no effect from set A, and the right
// grade. A missing slot manager refuses, while a missing skill manager only skips the effect test.
bool CUIAreaOccupyGuildWarItemRegister::CanAct() const {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player) return false;
    const HalixItemSlotManager* slots = player->GetItemSlots();
    if (!slots || player->IsDead() || slots->IsUseItemCasting()) return false;
    const CSkillSlotManager* skills = player->GetSkillSlotManager();
    if (skills && skills->HasEffectFromSetA()) return false;
    return player->GetGuildGrade() == kMasterGrade;
}

// Straight-line distance with height included; exactly kReach still counts. A missing object or
// player counts as out of reach, so an object that disappears also closes the window.
bool CUIAreaOccupyGuildWarItemRegister::InReach() const {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    const auto* object =
        graph ? dynamic_cast<const EntityObjectClass*>(graph->FindEntity(m_Object)) : nullptr;
    const CPlayer* player = CPlayer::GetLocalPlayer();
    if (!object || !player) return false;
    const D3DXVECTOR3& a = object->GetPosition();
    const D3DXVECTOR3& b = player->GetPosition();
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz) <= kReach;
}

void CUIAreaOccupyGuildWarItemRegister::Update(float elapsedSeconds) {
    CUIBase::Update(elapsedSeconds);
    if (!IsVisible()) return;
    CPlayer* player = CPlayer::GetLocalPlayer();
    const bool targeted = player && Services().Targeting().GetTarget(player) == m_Object;
    if (!InReach() || !CanAct() || !targeted)
        if (CUIWindowMgr* windows = EntryWindows()) windows->RequestCloseWindow(kWindowId);
}

// The item must be of the war kind, and its attribute 79 must equal the area the player stands in.
// With no player or region map the area is 0. A wrong item gets a message; a null item, inventory
// 0 or the item already in the slot is refused silently.
bool CUIAreaOccupyGuildWarItemRegister::DropItem(HalixItem* item) {
    if (!item || item->GetInven() == 0) return false;
    const CPlayer* player = CPlayer::GetLocalPlayer();
    CRegionAttrMap* regions = GetRegionAttrMap();
    const int area = player && regions ? regions->GetGuildWarZoneArea(player->GetPosition()) : 0;
    if (item->GetAttribute(0) != kWarItemKind || item->GetAttribute(79) != area) {
        areawar::Chat(2135, kEntryChat);
        return false;
    }
    if (m_Item == item->GetID()) return false;
    // Only the id is kept, replacing any earlier one. Click and Draw look the item up each time,
    // so one that has gone is not used through an old pointer.
    m_Item = item->GetID();
    return true;
}

void CUIAreaOccupyGuildWarItemRegister::Forget() {
    m_Item = HalixID2();
}

void CUIAreaOccupyGuildWarItemRegister::CloseSelf() {
    EntryClose(*this);
}

// Control 0 cancels and control 1 registers. After a registration is tried the window stays open,
// and OnRegisterResult closes it when the reply comes.
void CUIAreaOccupyGuildWarItemRegister::Click(int index) {
    if (index == 0) {
        areawar::ClickSound();
        Forget();
        CloseSelf();
        return;
    }
    if (index != 1) return;
    areawar::ClickSound();
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    HalixItem* item = slots && !m_Item.IsNull() ? slots->FindItemByID2(m_Item) : nullptr;
    // The item may have left the inventory since it was dropped here. The slot is emptied and the
    // player told, and the window stays open for another item.
    if (!item) {
        Forget();
        areawar::Chat(2135, kEntryChat);
        return;
    }
    slots->TryUseGuildWarRegisterItem(item, m_Object.m_Type, m_Object.m_ID);
}

void CUIAreaOccupyGuildWarItemRegister::Hide() {
    CUIBase::Hide();
    // A registration in flight keeps the slot manager's pending flag: its reply clears it.
    Forget();
    m_Object = HalixID2();
}

// A first byte of 0 is success, with the item record starting at byte 1. Other values are failure
// codes. A null block or one under 56 bytes is ignored altogether, leaving the pending request
// untouched.
void CUIAreaOccupyGuildWarItemRegister::OnRegisterResult(const uint8_t* block, size_t size) {
    if (!block || size < 56) return;
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (block[0] != 0) {
        CUIAreaOccupyGuildWarNpcMgr::PrintResultMessage(block[0]);
        if (slots) {
            // On failure the registered item and the dragged one are freed for use, then the drag
            // and the pending request are cleared. The lookup has to come before Forget, which
            // wipes the id. If the window was hidden meanwhile the id is already null and only the
            // dragged item is freed.
            if (HalixItem* item = m_Item.IsNull() ? nullptr : slots->FindItemByID2(m_Item))
                item->SetInUse(false);
            if (HalixItem* drag = slots->GetDragItem()) drag->SetInUse(false);
            slots->ResetDragState();
            slots->ReleaseRequest();
        }
        Forget();
    } else {
        Forget();
        ByteReader r(block, size);
        const GR_Item record = ReadItemRecordAt(r, 1);
        if (slots) {
            // The slot manager applies the change to the inventory; the record's stack is passed
            // as the new stack size.
            HalixItemSlotManager::GuildWarRegisterItemRecord result;
            result.m_Type = record.type;
            result.m_ID = record.id;
            result.m_Inven = record.inven;
            result.m_Slot = record.slot;
            result.m_NewStack = record.stack;
            slots->GuildWarRegisterItemResult(result);
        }
        areawar::Chat(70315, kEntryChat);
    }
    CloseSelf();
}

bool CUIAreaOccupyGuildWarItemRegister::OnLButtonDown() {
    return areawar::PressedControl(*this) >= 0 || IsMouseOver();
}

bool CUIAreaOccupyGuildWarItemRegister::OnLButtonUp() {
    CUIControlBase* control = nullptr;
    // A release that belongs to no control handling of this window is passed on as unhandled.
    // Beyond this point the window takes the release, even when the dropped item is refused.
    if (!GetLButtonUpControl(&control)) return false;
    const int index = control ? GetControlIndex(control) : -1;
    if (index == 0 || index == 1) {
        Click(index);
        return true;
    }
    // A drop on the slot: the held inventory item, while no registration is waiting for its reply.
    CUIControlBase* slot = GetControl(2);
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    HalixItem* held = mouse ? mouse->GetHeldItem() : nullptr;
    const HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (held && slot && slots && !slots->IsRequestPending() && slot->OnLButtonUpInside()) DropItem(held);
    return true;
}

void CUIAreaOccupyGuildWarItemRegister::Draw() {
    EntryDrawAll(*this);
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    HalixItem* item = slots && !m_Item.IsNull() ? slots->FindItemByID2(m_Item) : nullptr;
    const CUIControlBase* button = GetControl(2);
    HalixItemManager* catalogue = HalixItemManager::GetInstance();
    // With no item in the slot, drawing ends after the controls.
    if (!item || !button || !catalogue) return;
    UI2DBatcher& batcher = GetUI2DBatcher();
    if (HalixTexture* icon = batcher.GetTexture(catalogue->GetItemIconHandle(item)))
        batcher.DrawTexture(icon, button->m_X, button->m_Y, 2);
    // The count appears only for stacks above 1, in a 30 by 10 strip low in the slot: a slot at
    // 100, 200 gives 102, 222 to 132, 232.
    if (FontClass* fonts = FontClass::GetInstance(); fonts && item->GetCurStack() > 1) {
        const RECT rect{button->m_X + 2, button->m_Y + 22, button->m_X + 32, button->m_Y + 32};
        fonts->PutStringToRect(2, rect, 1, 0xFFFFFFFF, 2, "%d", item->GetCurStack());
    }
    const CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    // The tooltip also needs this window to be the one under the mouse, so a slot covered by
    // another window does not show it.
    if (windows && windows->GetWindowUnderMouse() == this &&
        IsMouseInRect(button->m_X, button->m_Y, button->m_Width, button->m_Height))
        catalogue->ShowItemToolTip(item, 0, 1, 0, 0, -1);
}
