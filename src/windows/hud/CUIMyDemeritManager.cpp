/*
 * Keeps the local player's demerit record, fills it from the login state and three server
 * messages, and shows it in a window of pages. The read functions write the record and pass the
 * time on to the player; they don't touch the window. The demerit page reads the record again at
 * each draw, so the two sides meet only in LocalDemeritRecord. The manager owns the pages,
 * switches between them and gives them all the same rectangle, while the pages call back into it
 * for closing, page changes and dragging.
 */
#include "windows/hud/CUIMyDemeritManager.h"

#include <cstdio>
#include <vector>

#include "core/ByteReader.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/PerformanceTime.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "net/messages/ProtocolCatalogue.h"
#include "net/messages/SocialMessageHooks.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIWindowFrame.h"
#include "windows/npc/PortalWarps.h"

namespace {

constexpr int kDemeritChatKind = 12;
// The warp kind of the move to the bound portal after a served penalty.
constexpr int32_t kPenaltyWarpKind = 9;

std::string DemeritText(int32_t id) {
    const char* text = g_pTextTable ? g_pTextTable->GetText(id) : nullptr;
    return text ? text : "";
}

void DemeritChat(const std::string& line) {
    Services().Chat().AddSystemMessage(line.c_str(), kDemeritChatKind);
}

// "%s %d %s" of two texts around a number.
std::string DemeritLine(int32_t before, int64_t value, int32_t after) {
    // A 64-bit number takes at most 20 characters with its sign, so 24 hold it and the terminator.
    char number[24];
    std::snprintf(number, sizeof number, "%lld", static_cast<long long>(value));
    return DemeritText(before) + " " + number + " " + DemeritText(after);
}

// Keeps the reported length and also the moment it ends. Only the end time serves for the
// countdown; penaltySeconds is not counted down. At clock 1000.0 a penalty of 90 seconds ends at
// 1090.0, and at 1030.5 the page shows 59 seconds left.
void StorePenalty(MyDemeritRecord& record, int32_t seconds) {
    record.penaltySeconds = seconds;
    record.penaltyEnd = GetPerformanceTime() + seconds;
}

// An empty body stands for a failed read, so callers must stop on false before they take fields
// from it.
bool ReadDemeritBody(CPacketReader* reader, size_t size, const char* what, std::vector<uint8_t>& body) {
    body = ReadFixedBlock(reader, size, "demerit", what);
    return !body.empty();
}

}  // namespace

// One static record serves whoever is the local player. A different owner id resets it in place,
// so the address stays the same but values read earlier may belong to the previous character.
// Fetch it anew for each use instead of keeping the pointer.
MyDemeritRecord* LocalDemeritRecord() {
    static MyDemeritRecord record;
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player) return nullptr;
    const uint32_t owner = player->GetID().m_ID;
    if (record.owner != owner) record = MyDemeritRecord{owner};
    return &record;
}

// Zero or negative seconds are stored without touching penaltyEnd, and the demerit page then shows
// its text for no running penalty. Without a local player the state is dropped.
void StoreLoginDemeritState(int32_t points, int32_t seconds, uint8_t flag) {
    MyDemeritRecord* record = LocalDemeritRecord();
    if (!record) return;
    record->points = points;
    if (seconds > 0)
        StorePenalty(*record, seconds);
    else
        record->penaltySeconds = seconds;
    record->penaltyFlag = flag;
}

std::string DemeritTimeText(int64_t seconds) {
    return seconds <= 0 ? "0" : DemeritUnitsText(seconds);
}

// Each remainder feeds the next smaller unit: 93784 seconds are 1 day, 2 hours, 3 minutes and 4
// seconds. Days have no upper unit and simply grow. Negative input would give negative parts,
// which DemeritTimeText prevents by answering "0" first.
std::string DemeritUnitsText(int64_t seconds) {
    char line[256];
    std::snprintf(line, sizeof line, "%lld %s : %lld %s : %lld %s : %lld %s",
                  static_cast<long long>(seconds / 86400), DemeritText(517).c_str(),
                  static_cast<long long>(seconds % 86400 / 3600), DemeritText(600025).c_str(),
                  static_cast<long long>(seconds % 3600 / 60), DemeritText(5036).c_str(),
                  static_cast<long long>(seconds % 60), DemeritText(8012).c_str());
    return line;
}

// The pages.

CUIMyDemeritPage::CUIMyDemeritPage(CUIMyDemeritManager* manager, const char* layout, int controlCount, int x,
                                   int y, int width, int height)
    : CUIBase(kPageId, x, y, width, height), m_pManager(manager) {
    // If the layout can't be loaded, the page skips placing and arranging its controls.
    if (!LoadCountedLayout(*this, layout, controlCount)) return;
    int px = x;
    int py = y;
    SnapWindowPosToScreen(px, py, m_Width, m_Height);
    SetPosition(px, py);
    ArrangeControls();
}

// Hands over the drag offsets that OnMouseMove later subtracts from the mouse position. A negative
// index means no control took the press.
bool CUIMyDemeritPage::OnLButtonDown() {
    return PressFirstControl(kDragBar, m_DragX, m_DragY) >= 0;
}

bool CUIMyDemeritPage::OnMouseMove() {
    const CUIControlBase* bar = GetControl(kDragBar);
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (bar && bar->m_Pressed && input && m_pManager) {
        // The offset keeps the grabbed point under the mouse: with the mouse at x 500 and an
        // offset of 20, the window's left edge goes to 480 before snapping.
        int x = input->GetMouseX() - m_DragX;
        int y = input->GetMouseY() - m_DragY;
        SnapWindowPosToScreen(x, y, m_Width, m_Height);
        // Every page takes the dragged page's place and size.
        m_pManager->SetRect(x, y, m_Width, m_Height);
    }
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return IsMouseOver();
}

// The size is stored first, then the position is snapped for that size, and the controls are
// arranged last, when both are final. The page can therefore end up at another position than the
// one asked for.
void CUIMyDemeritPage::SetRect(int x, int y, int width, int height) {
    m_Width = width;
    m_Height = height;
    SnapWindowPosToScreen(x, y, width, height);
    SetPosition(x, y);
    ArrangeControls();
}

void CUIMyDemeritPage::Draw() {
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (CUIControlBase* control : m_Controls) DrawControl(control);
}

CUIMyDemerit::CUIMyDemerit(CUIMyDemeritManager* manager, int x, int y, int width, int height)
    : CUIMyDemeritPage(manager, "Auto_3.ui", kControlCount, x, y, width, height) {
    if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(kRemaining))) {
        box->m_Colour = 0xFFFF0000;
        box->m_FontIndex = 11;
    }
}

// A click on any control counts as handled, even one without an action here. Nothing of the page
// is used after Close or SelectPage, so the handler doesn't rely on the page still being open;
// keep it that way when adding actions.
bool CUIMyDemerit::OnLButtonUp() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (index < 0) return false;
    if (index == kClose && m_pManager)
        m_pManager->Close();
    else if (index == kHelp && m_pManager)
        m_pManager->SelectPage(CUIMyDemeritManager::kHelpPage);
    return true;
}

void CUIMyDemerit::Draw() {
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    // Runs before the front controls are drawn, so the time left is that of the current frame.
    BuildText();
    for (CUIControlBase* control : m_Controls) DrawControl(control);
}

// Without a local player the controls keep their last texts.
void CUIMyDemerit::BuildText() {
    const MyDemeritRecord* record = LocalDemeritRecord();
    if (!record) return;
    char points[24];
    std::snprintf(points, sizeof points, "%d", record->points);
    SetControlText(*this, kPoints, points);
    int32_t state = 3029;
    // The flag matters only while the stored length is positive. It comes from the login state or
    // 0x1A11; the other two messages set level instead and leave this choice alone.
    if (record->penaltySeconds > 0) state = record->penaltyFlag ? 1900029 : 1900064;
    SetControlText(*this, kPenaltyState, DemeritText(state));
    // The fraction is cut off, so 59.9 seconds show as 59, and an end time already past counts as
    // 0.
    const double left = record->penaltyEnd - GetPerformanceTime();
    SetControlText(*this, kRemaining, DemeritTimeText(left > 0.0 ? static_cast<int64_t>(left) : 0));
}

CUIMyDemeritAccuseInfo::CUIMyDemeritAccuseInfo(CUIMyDemeritManager* manager, int x, int y, int width,
                                               int height)
    : CUIMyDemeritPage(manager, "Auto_4.ui", kControlCount, x, y, width, height) {}

bool CUIMyDemeritAccuseInfo::OnLButtonUp() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (index < 0) return false;
    if (!m_pManager) return true;
    if (index == kClose)
        m_pManager->Close();
    else if (index == kHelp)
        m_pManager->SelectPage(CUIMyDemeritManager::kHelpPage);
    else if (index == kDemeritPage)
        m_pManager->SelectPage(CUIMyDemeritManager::kDemeritPage);
    return true;
}

CUIMyDemeritHelp::CUIMyDemeritHelp(CUIMyDemeritManager* manager, int x, int y, int width, int height)
    : CUIMyDemeritPage(manager, "Auto_5.ui", kControlCount, x, y, width, height) {
    // The rules are built once, with the page. A feature switched later doesn't change the rows
    // unless BuildText runs again, which is possible because it clears the list first.
    BuildText();
}

bool CUIMyDemeritHelp::OnLButtonUp() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (index < 0) return false;
    if (index == kClose && m_pManager)
        m_pManager->Close();
    else if (index == kDemeritPage && m_pManager)
        m_pManager->SelectPage(CUIMyDemeritManager::kDemeritPage);
    return true;
}

// The wheel goes straight to the help list; without that control the event counts as not handled.
bool CUIMyDemeritHelp::OnMouseWheel(int delta) {
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kHelpList));
    return list && list->OnMouseWheel(delta);
}

void CUIMyDemeritHelp::BuildText() {
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kHelpList));
    if (!list) return;
    const CFeatureSwitch& features = CFeatureSwitch::Instance();
    auto on = [&](int feature) { return features.IsEnabled(feature); };
    list->Clear();
    list->m_TopOffset = 7;
    list->SetRowGap(10);
    // Two ids make one row with their texts joined and no space added; a second id of 0 means a
    // single text.
    auto row = [&](int32_t first, int32_t second = 0) {
        const std::string text = DemeritText(first) + (second ? DemeritText(second) : std::string());
        list->AddText(text.c_str(), 13, 0);
    };
    if (on(78)) {
        row(1900032);
        row(1900033);
        // Feature 83 wins over 104 in this row, but the next row asks for 104 alone. With both on,
        // this row uses 5000060 and 5000061, the next one 5000016 and 5000017.
        if (on(83))
            row(5000060, 5000061);
        else if (on(104))
            row(5000014, 5000015);
        else
            row(1900034);
        if (on(104))
            row(5000016, 5000017);
        else
            row(1900035);
        row(1900036);
        if (on(83))
            row(5000062, 5000063);
        else
            row(1900037);
        if (on(83))
            row(5000064, 5000065);
        else
            row(1900038);
        row(1900039);
        row(1900054);
    } else {
        // Without feature 78 the rows are fixed, and features 83 and 104 have no say.
        for (int32_t id : {1900032, 1900049, 1900050, 1900051, 1900052, 1900053, 1900036, 1900037, 1900038,
                           1900039, 1900054})
            row(id);
    }
    list->SetRect(list->m_X, list->m_Y, list->m_Width, list->m_Height);
    list->SetTopRow(0);
}

// The manager.

CUIMyDemeritManager::CUIMyDemeritManager(CUIWindowMgr* windows, int x, int y, int width, int height)
    : CUIPagedWindow(kWindowId, x, y, width, height), m_pWindows(windows) {
    // The pages must exist before SelectPage, which returns without doing anything when the page
    // pointer is null. They receive the manager while it is still being built, so their
    // constructors may store the pointer but not call through it.
    m_pDemerit = std::make_unique<CUIMyDemerit>(this, x, y, width, height);
    m_pHelp = std::make_unique<CUIMyDemeritHelp>(this, x, y, width, height);
    m_pAccuseInfo = std::make_unique<CUIMyDemeritAccuseInfo>(this, x, y, width, height);
    SelectPage(kDemeritPage);
}

CUIMyDemeritManager::~CUIMyDemeritManager() = default;

// Null when there is no window manager, no window with this id, or one of another type.
CUIMyDemeritManager* CUIMyDemeritManager::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CUIMyDemeritManager*>(windows->FindWindowById(kWindowId)) : nullptr;
}

CUIBase* CUIMyDemeritManager::GetPage(int index) const {
    switch (index) {
        case kDemeritPage:
            return m_pDemerit.get();
        case kAccuseInfoPage:
            return m_pAccuseInfo.get();
        case kHelpPage:
            return m_pHelp.get();
        default:
            return nullptr;
    }
}

// An unknown index leaves the current page and m_PageIndex as they are, so the two keep matching.
void CUIMyDemeritManager::SelectPage(int index) {
    CUIBase* page = GetPage(index);
    if (!page) return;
    m_PageIndex = static_cast<int16_t>(index);
    SwitchToPage(page);
}

// Without a window manager the window can only hide itself.
void CUIMyDemeritManager::Close() {
    if (m_pWindows)
        m_pWindows->CloseWindowById(kWindowId);
    else
        Hide();
}

// Moves all pages, hidden ones too, so that a page change doesn't make the window jump. Since the
// manager's SetPosition does nothing, this is the way to move it. Pages don't call back from their
// own SetRect, so there is no loop.
void CUIMyDemeritManager::SetRect(int x, int y, int width, int height) {
    for (CUIBase* page : {GetPage(kDemeritPage), GetPage(kHelpPage), GetPage(kAccuseInfoPage)})
        if (page) page->SetRect(x, y, width, height);
    if (m_pCurrent) m_pCurrent->SetRect(x, y, width, height);
    if (m_pCurrent) {
        // Copied back from the page instead of taken from the arguments, because the page may have
        // snapped to another position.
        m_X = m_pCurrent->m_X;
        m_Y = m_pCurrent->m_Y;
        m_Width = m_pCurrent->m_Width;
        m_Height = m_pCurrent->m_Height;
    }
}

// The read functions.

int Unflat_1A11(CPacketReader* reader) {
    std::vector<uint8_t> body;
    // The 14 bytes are 1 + 4 + 4 + 1 + 4, read in exactly this order. A failed read returns 0 like
    // a good one, so the caller can't tell them apart.
    if (!ReadDemeritBody(reader, 14, "notice 0x1A11", body)) return 0;
    ByteReader r(body.data(), body.size());
    const uint8_t kind = r.U8();
    const int32_t change = r.I32();
    const int32_t points = r.I32();
    const uint8_t flag = r.U8();
    const int32_t seconds = r.I32();
    MyDemeritRecord* record = LocalDemeritRecord();
    // Without a local player the notice is dropped whole, chat line included.
    if (!record) return 0;
    record->points = points;
    record->penaltyFlag = flag;
    StorePenalty(*record, seconds);
    if (CPlayer* player = CPlayer::GetLocalPlayer()) player->SetTimedStay(seconds, flag);
    // The kind selects only the chat line; the record has been updated for each kind by now. A
    // change of 5 with kind 1 gives text 1900044, then 5, then text 1900045. Other kinds pass an
    // empty line to the chat.
    if (kind == 1)
        DemeritChat(DemeritLine(1900044, change, 1900045));
    else if (kind == 2)
        DemeritChat(DemeritLine(1900046, change, 1900045));
    else
        DemeritChat("");
    return 0;
}

// The reply to a penalty request, 1 + 1 + 4 bytes. It changes the record only on result 0.
int Unflat_1A13(CPacketReader* reader) {
    std::vector<uint8_t> body;
    if (!ReadDemeritBody(reader, 6, "penalty reply 0x1A13", body)) return 0;
    ByteReader r(body.data(), body.size());
    const uint8_t result = r.U8();
    const uint8_t level = r.U8();
    const int32_t seconds = r.I32();
    // A refusal prints its line and leaves the record, the player's timed stay and the position
    // untouched. It needs no local player.
    if (result != 0) {
        DemeritChat(DemeritText(1900047));
        return 0;
    }
    MyDemeritRecord* record = LocalDemeritRecord();
    if (!record) return 0;
    record->level = level;
    StorePenalty(*record, seconds);
    if (CPlayer* player = CPlayer::GetLocalPlayer()) player->SetTimedStay(seconds, level);
    // Last, after the record and the player's timed stay have been set, so both hold the new time
    // when the warp starts.
    WarpToBindPortal(kPenaltyWarpKind);
    return 0;
}

// Sets the time anew from 1 + 4 bytes, level first. Points and penaltyFlag keep their values.
int Unflat_1A14(CPacketReader* reader) {
    std::vector<uint8_t> body;
    if (!ReadDemeritBody(reader, 5, "penalty time 0x1A14", body)) return 0;
    ByteReader r(body.data(), body.size());
    const uint8_t level = r.U8();
    const int32_t seconds = r.I32();
    MyDemeritRecord* record = LocalDemeritRecord();
    if (!record) return 0;
    record->level = level;
    StorePenalty(*record, seconds);
    if (CPlayer* player = CPlayer::GetLocalPlayer()) player->SetTimedStay(seconds, level);
    // The chat line gives the plain number of seconds, so 3600 appears as 3600 and not split into
    // units as on the page.
    DemeritChat(DemeritLine(1900048, seconds, 9502));
    return 0;
}

// Connects the three message numbers to their read functions; until this has run, these functions
// are not registered here. The table is static, so its rows outlive the call.
int RegisterDemeritMessages() {
    static const MessageFunctions kFunctions[] = {
        {0x1A11, nullptr, nullptr, "Unflat_1A11", Unflat_1A11},
        {0x1A13, nullptr, nullptr, "Unflat_1A13", Unflat_1A13},
        {0x1A14, nullptr, nullptr, "Unflat_1A14", Unflat_1A14},
    };
    return RegisterMessageFunctions(kFunctions);
}
