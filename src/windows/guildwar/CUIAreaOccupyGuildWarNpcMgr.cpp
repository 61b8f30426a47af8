/*
 * Hosts the pages of the area war's NPC window and applies war messages to the client. The manager
 * owns five pages, of which m_CurrentPage names the current one; input, updates and drawing are
 * passed to that page alone, while a move reaches all five. List blocks go through AddList into
 * maps keyed by guild id, and the matching page is refreshed once the last part of a list has
 * arrived. SetWarPhase passes a phase on to the player, the scene and the chat, then opens or
 * closes the war windows. Hide sets the current page to 0, and Show then starts again from the
 * application page.
 */
#include "windows/guildwar/CUIAreaOccupyGuildWarNpcMgr.h"

#include <algorithm>
#include <cstring>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemMessages.h"
#include "tables/CTextTable.h"
#include "ui/CUIWindowMgr.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIWindowFrame.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/guildwar/AreaWarEntrance.h"
#include "windows/guildwar/AreaWarPages.h"
#include "windows/guildwar/AreaWarPossession.h"
#include "windows/guildwar/AreaWarWindows.h"
#include "windows/hud/CMainInterface.h"
#include "world/CRegionAttrMap.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr int kMgrChatKind = 6;
constexpr int kMgrNoticeKind = 12;
constexpr int32_t kNotFounderText = 70255;
constexpr int32_t kLeftZoneAtEndText = 2411;
constexpr int32_t kMgrInfoWindow = 196;
constexpr int32_t kMgrObserverBoard = 201;

void MgrChat(int32_t textId, int kind) {
    const char* text = GameText(textId);
    // A missing text is replaced by an empty one, so the chat is not handed a null pointer.
    Services().Chat().AddSystemMessage(text ? text : "", kind);
}

// Field texts end at their NUL or one byte before the field's end.
std::string MgrFieldText(const uint8_t* p, size_t field) {
    // The last byte of a field is never taken: an 18-byte field gives at most 17 characters even
    // without a NUL.
    size_t n = 0;
    while (n + 1 < field && p[n] != 0) ++n;
    return std::string(reinterpret_cast<const char*>(p), n);
}

CUIWindowMgr* MgrWindows() {
    return CUIWindowMgr::GetInstance();
}

void MgrCloseIfOpen(int32_t id) {
    CUIWindowMgr* windows = MgrWindows();
    if (windows && windows->IsWindowOpen(id)) windows->CloseWindowById(id);
}

}  // namespace

bool LocalPlayerInGuildWarZone() {
    CPlayer* player = CPlayer::GetLocalPlayer();
    CRegionAttrMap* regions = GetRegionAttrMap();
    // The order of the tests matters: player and region map must exist before the position is
    // looked up.
    return player && regions && regions->IsInGuildWarZone(player->GetPosition());
}

CUIAreaOccupyGuildWarNpcMgr::CUIAreaOccupyGuildWarNpcMgr()
    : CUIBase(kWindowId),
      m_pApplication(std::make_unique<CUIAreaOccupyGuildWarNpc_Application>(this)),
      m_pRanking(std::make_unique<CUIAreaOccupyGuildWarNpc_Order>(this)),
      m_pPossession(std::make_unique<CUIAreaOccupyGuildWarNpc_NpcPossession>(this)),
      m_pAlliance(std::make_unique<CUIAreaOccupyGuildWarNpc_AllianceApplication>(this)),
      m_pHelp(std::make_unique<CUIAreaOccupyGuildWarNpc_Help>(this)) {
    m_CurrentPage = kApplicationPage;
    // Page reads the page pointers, so this call has to wait until all five pages exist.
    SetPosition(m_X, m_Y);
}

// Defined here, where the page headers are included, because unique_ptr needs the complete page
// types to delete them.
CUIAreaOccupyGuildWarNpcMgr::~CUIAreaOccupyGuildWarNpcMgr() = default;

CAreaWarNpcPage* CUIAreaOccupyGuildWarNpcMgr::Page(int32_t id) const {
    switch (id) {
        case kApplicationPage:
            return m_pApplication.get();
        case kRankingPage:
            return m_pRanking.get();
        case kPossessionPage:
            return m_pPossession.get();
        case kAlliancePage:
            return m_pAlliance.get();
        case kHelpPage:
            return m_pHelp.get();
        default:
            // Unknown ids give null, and so does the 0 that Hide stores. The manager keeps
            // ownership of the returned page.
            return nullptr;
    }
}

CAreaWarNpcPage* CUIAreaOccupyGuildWarNpcMgr::GetCurrent() const {
    return Page(m_CurrentPage);
}

CUIAreaOccupyGuildWarNpcMgr* CUIAreaOccupyGuildWarNpcMgr::Find() {
    CUIWindowMgr* windows = MgrWindows();
    return windows ? dynamic_cast<CUIAreaOccupyGuildWarNpcMgr*>(windows->FindWindowById(kWindowId)) : nullptr;
}

int32_t CUIAreaOccupyGuildWarNpcMgr::ResultText(uint32_t code) {
    static const std::map<uint32_t, int32_t> kTexts = {
        {5, 70249},   {11, 70255},  {14, 70247},  {15, 70244},  {22, 70298},  {25, 70240},  {40, 70256},
        {48, 70246},  {65, 70248},  {69, 70253},  {82, 70259},  {91, 70243},  {92, 70254},  {96, 70245},
        {103, 70242}, {104, 70258}, {115, 70257}, {116, 70241}, {136, 2126},  {137, 2127},  {138, 2128},
        {139, 70231}, {140, 70232}, {141, 70233}, {142, 2129},  {143, 2130},  {144, 2131},  {145, 2132},
        {146, 2133},  {147, 2134},  {148, 70234}, {149, 70235}, {150, 70236}, {151, 70237}, {160, 70238},
        {163, 70239}, {167, 70271}, {168, 70272}, {169, 70278}, {170, 70281}, {171, 70282}, {172, 70288},
        {173, 70289}, {174, 70306}, {175, 70307}, {176, 70308}, {177, 70309}, {178, 70374}, {179, 2307},
        {180, 70373}, {181, 70375}, {185, 7660},  {186, 7661},  {187, 7662},  {188, 7663},  {189, 7664},
        {190, 70398}};
    auto it = kTexts.find(code);
    // 0 stands for a code without a text; PrintResultMessage then skips the table lookup and adds
    // an empty chat line.
    return it == kTexts.end() ? 0 : it->second;
}

void CUIAreaOccupyGuildWarNpcMgr::PrintResultMessage(uint32_t code) {
    const int32_t textId = ResultText(code);
    const char* text = textId ? GameText(textId) : nullptr;
    Services().Chat().AddSystemMessage(text ? text : "", kMgrChatKind);
}

CQuestItemDisplayer* CUIAreaOccupyGuildWarNpcMgr::GetNoticeDisplay() const {
    // Until the first SetWarPhase call has set this flag, callers get null and must cope with it.
    if (!m_NoticeTaken) return nullptr;
    CMainInterface* ui = CMainInterface::GetInstance();
    return ui ? ui->GetNoticeDisplayer(0) : nullptr;
}

void CUIAreaOccupyGuildWarNpcMgr::SetWarPhase(uint8_t phase, uint8_t side) {
    m_WarPhase = phase;
    m_NoticeTaken = true;
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (player) {
        player->SetGuildWarPhase(phase);
        // Sides outside 1 to 5 are stored as 5, so both 0 and 9 become 5.
        player->SetGuildWarSide(side >= 1 && side <= 5 ? side : 5);
    }
    const bool inZone = LocalPlayerInGuildWarZone();
    // The phase's chat line is tied to the scene graph: without one, neither the scene value nor
    // the text is handled. Phases outside 1 to 4 leave text at 0 and print nothing.
    if (SceneGraphClass* graph = SceneGraphClass::GetInstance()) {
        int32_t text = 0;
        switch (phase) {
            case 1:
                graph->SetStatueValue(0), text = 70261;
                break;
            case 2:
                graph->SetStatueValue(0), text = 70262;
                break;
            case 3:
                graph->SetStatueValue(0x1001), text = 70263;
                break;
            case 4:
                graph->SetStatueValue(0xFFFF), text = 70264;
                // Phase 4 also sets the guild flags back to 0.
                GuildDataManager::Instance().SetGuildFlags(0);
                break;
            default:
                break;
        }
        if (text != 0) MgrChat(text, kMgrChatKind);
    }
    // Inside the zone, phase 4 prints this line in addition to its own text above.
    if (phase == 4 && inZone) MgrChat(kLeftZoneAtEndText, kMgrChatKind);

    CUIWindowMgr* windows = MgrWindows();
    if (!windows) return;
    // Observers get only their own board and return here, so the info window and the score board
    // are neither opened nor closed for them.
    if (player && player->IsObserver()) {
        // Outside the zone phases 2 and 3 leave the board as it is.
        if (phase == 2 || phase == 3) {
            if (inZone && !windows->IsWindowOpen(kMgrObserverBoard))
                windows->OpenWindowById(kMgrObserverBoard, 0);
        } else {
            MgrCloseIfOpen(kMgrObserverBoard);
        }
        return;
    }
    if (phase == 3) {
        // Phase 3 opens the info window and the score board only inside the zone, and only if they
        // are not open yet. Outside the zone, windows that are already open stay as they are.
        if (inZone && !windows->IsWindowOpen(kMgrInfoWindow)) windows->OpenWindowById(kMgrInfoWindow, 0);
        if (inZone && !windows->IsWindowOpen(CUIAreaOccupyGuildWarScore::kWindowId))
            windows->OpenWindowById(CUIAreaOccupyGuildWarScore::kWindowId, 0);
        return;
    }
    if (CUIAreaOccupyGuildWarInfo* info = CUIAreaOccupyGuildWarInfo::Find()) info->Reset();
    MgrCloseIfOpen(kMgrInfoWindow);
    // Resetting clears the board's counts, countdown and blink timers, so the next war does not
    // start with old figures.
    if (CUIAreaOccupyGuildWarScore* score = CUIAreaOccupyGuildWarScore::Find()) score->Reset();
    MgrCloseIfOpen(CUIAreaOccupyGuildWarScore::kWindowId);
}

void CUIAreaOccupyGuildWarNpcMgr::AddApplicationList(const uint8_t* block, size_t size) {
    AddList(block, size, false);
}

void CUIAreaOccupyGuildWarNpcMgr::AddAllianceList(const uint8_t* block, size_t size) {
    AddList(block, size, true);
}

void CUIAreaOccupyGuildWarNpcMgr::AddList(const uint8_t* block, size_t size, bool alliance) {
    if (!block || size < kListHeaderSize) return;
    ByteReader r(block, size);
    // Byte 0 is the result. Anything but 0 is reported in the chat and leaves the stored list as
    // it was.
    if (r.U8() != 0) {
        PrintResultMessage(block[0]);
        return;
    }
    r.Skip(1);
    const uint8_t page = r.U8();
    const uint8_t lastPage = r.U8();
    r.Skip(2);
    const int32_t claimed = r.I16();
    const size_t entrySize = alliance ? kAllianceEntrySize : kApplicationEntrySize;
    // Counts only whole entries that fit behind the header; a cut-off entry at the end is dropped
    // by the division.
    const int32_t room = static_cast<int32_t>((size - kListHeaderSize) / entrySize);
    int32_t count = claimed;
    // The claimed count comes from the block and may be negative or too large. With room for 3
    // entries and a limit above that, a claim of 5 becomes 3 and a claim of -1 becomes 0, so the
    // loop stays inside the block.
    if (count < 0 || count > kMaxListEntries || count > room) {
        count = std::clamp(count, 0, std::min(kMaxListEntries, room));
        ClientLogOnce(alliance ? "areawar.alliance.count" : "areawar.application.count",
                      "area war: %s list claims %d entries, %d fit; the rest is dropped",
                      alliance ? "alliance" : "application", claimed, count);
    }
    std::map<int32_t, AreaWarGuildEntry>& list = alliance ? m_Alliances : m_Applications;
    // Page 1 starts a new list and later pages add to it, so page 1 has to arrive first or entries
    // of the previous list remain.
    if (page == 1) list.clear();
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* e = block + kListHeaderSize + static_cast<size_t>(i) * entrySize;
        // Each entry gets its own reader, so the Seek offsets below count from the start of the
        // entry.
        ByteReader er(e, entrySize);
        AreaWarGuildEntry entry;
        entry.guildId = er.I32();
        if (alliance) {
            // The alliance layout puts the 21-byte second name before the 18-byte guild name,
            // while the application layout has them the other way round. Both then meet again at
            // byte 43.
            entry.secondName = MgrFieldText(e + 4, 21);
            entry.guildName = MgrFieldText(e + 25, 18);
            er.Seek(43);
            entry.countA = er.I16();
            entry.partnerName = MgrFieldText(e + 47, 18);
            er.Seek(65);
            entry.countB = er.I16();
        } else {
            entry.guildName = MgrFieldText(e + 4, 18);
            entry.secondName = MgrFieldText(e + 22, 21);
            er.Seek(43);
            entry.countA = er.I16();
            entry.valueC = er.I16();
            entry.partnerName = MgrFieldText(e + 47, 18);
            const uint8_t flags = e[65];
            // The three low bits become separate values and flagCount adds them up: flags 5 gives
            // f1 = 1, f2 = 0, f4 = 1 and flagCount = 2. Higher bits are ignored.
            entry.f1 = flags & 1;
            entry.f2 = (flags >> 1) & 1;
            entry.f4 = (flags >> 2) & 1;
            entry.flagCount = static_cast<uint8_t>(entry.f1 + entry.f2 + entry.f4);
            er.Seek(67);
            entry.countB = er.I16();
        }
        // emplace does not overwrite, so if a guild id occurs twice in a list, the first entry
        // stays.
        list.emplace(entry.guildId, std::move(entry));
    }
    // Only the last page raises the version and refreshes the window, so a list of three pages
    // causes one refresh. A list of one page clears, fills and refreshes in a single call.
    if (page != lastPage) return;
    if (alliance) {
        ++m_AllianceVersion;
        m_pAlliance->RefreshList();
    } else {
        ++m_ApplicationVersion;
        m_pApplication->RefreshList();
    }
}

void CUIAreaOccupyGuildWarNpcMgr::OnItemBought(const uint8_t* record, size_t size) {
    // Items are touched only while the stored apply result is 0; after any other result the record
    // is ignored.
    if (m_ApplyResult != 0 || !record) return;
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (!slots) return;
    ByteReader r(record, size);
    const GR_Item item = ReadItemRecordAt(r, 0);
    if (HalixItem* held = slots->FindItemByID2(HalixID2(item.type, item.id))) {
        // The record holds the new total of the stack, so it replaces the held amount and is not
        // added to it.
        held->SetCurStack(item.stack, "Buy Item");
        if (const HalixItemManager* catalogue = HalixItemManager::GetInstance())
            catalogue->PlayItemSound(held->GetID().m_Type);
    } else if (const HalixItemManager* catalogue = HalixItemManager::GetInstance()) {
        if (HalixItem* created = catalogue->CreateItemFromGR(item)) {
            // The stack is set before the item is placed, so it enters its slot with the right
            // amount.
            created->SetAttribute(kItemAttrStack, item.stack);
            slots->PlaceNewItem(created, item.inven, item.slot, "Buy Item");
        }
    }
    // Runs after both branches, since a larger stack and a new item can each change the weight.
    slots->UpdateWeight();
}

void CUIAreaOccupyGuildWarNpcMgr::OnEmptySlot(uint8_t inventory, uint8_t slot) {
    // Works like the apply result in OnItemBought: the slot is emptied only while the stored
    // cancel result is 0.
    if (m_CancelResult != 0) return;
    if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal()) slots->EmptySlot(inventory, slot);
}

void CUIAreaOccupyGuildWarNpcMgr::SwitchPage(int32_t pageId) {
    CAreaWarNpcPage* next = Page(pageId);
    if (!next) return;
    if (pageId == kPossessionPage) {
        CPlayer* player = CPlayer::GetLocalPlayer();
        const int32_t guild = GuildDataManager::Instance().GetGuildId();
        // The possession page opens only if the guild id equals the id in the player's scene key.
        // A guild id of 0 is refused first, so it can never match a key whose id is 0.
        if (!player || guild == 0 || static_cast<uint32_t>(guild) != player->GetSceneKey().m_ID) {
            MgrChat(kNotFounderText, kMgrNoticeKind);
            // This return comes before the current page is hidden, so a refused switch leaves the
            // window as it was.
            return;
        }
    }
    if (CAreaWarNpcPage* current = GetCurrent()) current->Hide();
    // The old page must be hidden before this assignment, because GetCurrent looks it up through
    // m_CurrentPage.
    m_CurrentPage = pageId;
    next->Show();
}

void CUIAreaOccupyGuildWarNpcMgr::BeginDrag() {
    if (InputDeviceClass* input = InputDeviceClass::GetInstance()) {
        // Remembers where inside the window the mouse grabbed it. With the mouse at 300 and the
        // window at 250 this is 50, so when the mouse reaches 340, DragTo puts the window at 290.
        m_DragX = input->GetMouseX() - m_X;
        m_DragY = input->GetMouseY() - m_Y;
    }
}

void CUIAreaOccupyGuildWarNpcMgr::DragTo() {
    if (InputDeviceClass* input = InputDeviceClass::GetInstance())
        SetPosition(input->GetMouseX() - m_DragX, input->GetMouseY() - m_DragY);
}

void CUIAreaOccupyGuildWarNpcMgr::Show() {
    CUIBase::Show();
    // Hide leaves 0 here, so a reopened window starts on the application page and not on the one
    // shown last.
    if (m_CurrentPage == 0) m_CurrentPage = kApplicationPage;
    if (CAreaWarNpcPage* current = GetCurrent()) current->Show();
}

void CUIAreaOccupyGuildWarNpcMgr::Hide() {
    CUIBase::Hide();
    // The page is hidden before the id is cleared; the other way round GetCurrent would return
    // null and the page would not be told.
    if (CAreaWarNpcPage* current = GetCurrent()) current->Hide();
    m_CurrentPage = 0;
}

void CUIAreaOccupyGuildWarNpcMgr::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    // Hidden pages are moved too, so a later SwitchPage shows the next page in the same place. The
    // loop relies on the page ids lying between kApplicationPage and kHelpPage.
    for (int32_t id = kApplicationPage; id <= kHelpPage; ++id)
        if (CAreaWarNpcPage* page = Page(id)) page->SetPosition(x, y);
}

void CUIAreaOccupyGuildWarNpcMgr::SetRect(int x, int y, int width, int height) {
    m_Width = width;
    m_Height = height;
    // The snap comes before the position is stored, so the manager and its current page receive
    // the same coordinates.
    SnapWindowPosToScreen(x, y, width, height);
    m_X = x;
    m_Y = y;
    // Unlike SetPosition, this passes the rectangle to the current page only.
    if (CAreaWarNpcPage* current = GetCurrent()) current->SetRect(x, y, width, height);
}

bool CUIAreaOccupyGuildWarNpcMgr::OnLButtonDown() {
    CAreaWarNpcPage* current = GetCurrent();
    // Without a current page the input handlers return false, so a hidden manager takes no clicks.
    return current && current->OnLButtonDown();
}

bool CUIAreaOccupyGuildWarNpcMgr::OnLButtonUp() {
    CAreaWarNpcPage* current = GetCurrent();
    return current && current->OnLButtonUp();
}

bool CUIAreaOccupyGuildWarNpcMgr::OnMouseMove() {
    CAreaWarNpcPage* current = GetCurrent();
    return current && current->OnMouseMove();
}

bool CUIAreaOccupyGuildWarNpcMgr::OnMouseWheel(int delta) {
    CAreaWarNpcPage* current = GetCurrent();
    return current && current->OnMouseWheel(delta);
}

bool CUIAreaOccupyGuildWarNpcMgr::IsMouseOver() {
    CAreaWarNpcPage* current = GetCurrent();
    // The manager has no hit area of its own; the current page decides.
    return current && current->IsMouseOver();
}

void CUIAreaOccupyGuildWarNpcMgr::Update(float elapsedSeconds) {
    // Only the current page is updated, so the other pages get no elapsed time while they are not
    // selected.
    if (CAreaWarNpcPage* current = GetCurrent()) current->Update(elapsedSeconds);
}

void CUIAreaOccupyGuildWarNpcMgr::Draw() {
    if (CAreaWarNpcPage* current = GetCurrent()) current->Draw();
}
