/*
 * Holds the working copies of a guild's notice, introduction and rate, its board and gift log, and
 * the items offered to it, and turns user actions into server requests. Apart from guild
 * information, which is timed per guild, requests go through SendRequest, which allows one of a
 * kind in flight. The matching result or reply handler ends that wait, then commits, restores or
 * reloads the data and refreshes the pages. Offered items stay in their slots until the give
 * reply, because it is matched against them. Input and drawing go to the current page.
 */
#include "windows/guild/CUIGuildMsgManager.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/ByteReader.h"
#include "entity/CPlayer.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "net/CDisposer.h"
#include "platform/win32/Time.h"
#include "tables/CTextTable.h"
#include "ui/CMouseHandler.h"
#include "ui/FontClass.h"
#include "windows/chat/CChatWindows.h"
#include "windows/guild/CGuildWindowMgr.h"
#include "windows/guild/CUIGuildMessagePages.h"
#include "windows/guild/GuildDataManager.h"

// The constructor appends and the destructor erases, so when the newest manager goes, Find() falls
// back to the one built before it.
std::vector<CUIGuildMsgManager*> CUIGuildMsgManager::s_Live;

CUIGuildMsgManager* CUIGuildMsgManager::Find() {
    return s_Live.empty() ? nullptr : s_Live.back();
}

namespace {

// Chat kinds: the manager's own feedback goes out as 6, guild notices and rank messages as 3.
constexpr int kBoardFeedbackKind = 6;
constexpr int kBoardGuildChannelKind = 3;
constexpr int kBoardNotMaster = 1903112;

// A missing text becomes an empty string, since building a std::string from a null pointer is
// undefined.
std::string BoardText(int32_t id) {
    const char* text = GameText(id);
    return text ? text : "";
}

// Reads a fixed-width field up to its first zero byte. A field with no zero gives all width bytes
// and nothing past them is touched.
std::string BoardFieldText(const uint8_t* field, size_t width) {
    const uint8_t* nul = std::find(field, field + width, uint8_t{0});
    return std::string(reinterpret_cast<const char*>(field), static_cast<size_t>(nul - field));
}

// Writes exactly width bytes, so the fields behind it keep their offsets. The last byte is zero
// whatever the text length: a width of 21 carries at most 20 characters, and shorter text is
// padded with zeros.
void BoardPutText(ByteWriter& w, const std::string& text, size_t width) {
    for (size_t i = 0; i < width; ++i)
        w.U8(i + 1 < width && i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
}

// Turns a request bit into its index in m_SentAt: kGive (0x020) gives 5 and kBoard (0x400) gives
// 10, the last of the 11 entries. Exactly one bit must be set; zero would give 32, outside the
// array.
int BoardBitIndex(uint32_t bit) {
    return std::countr_zero(bit);
}

}  // namespace

CUIGuildMsgManager::CUIGuildMsgManager(CGuildWindowMgr3* owner)
    : CUIBase(kWindowId, 0, 0, 0, 0), m_pOwner(owner) {
    // The order matters: a name's position here is its index in GetClassNames().
    static constexpr int32_t kClassTexts[kClassNames] = {6102, 6108, 6114, 6119, 6127, 6130,
                                                         6103, 6104, 6109, 6110, 6115, 6116,
                                                         6122, 6123, 6128, 6129, 6131, 6132};
    for (int32_t id : kClassTexts) m_ClassNames.push_back(BoardText(id));
    m_pMessagePage = std::make_unique<CUIGuildMessage>(this);
    m_pRankPage = std::make_unique<CUIGuildRankMessage>(this);
    // A plain pointer into one of the two owned pages, or null; it never owns what it points to.
    m_pCurrent = m_pMessagePage.get();
    Reset();
    // Registered last, so Find() cannot return a manager whose pages are not built yet.
    s_Live.push_back(this);
}

CUIGuildMsgManager::~CUIGuildMsgManager() {
    // The items belong to the inventory and outlive this window, so their in-use marks must come
    // off before the slots are lost.
    ReleaseAllGiveSlots();
    std::erase(s_Live, this);
    m_pCurrent = nullptr;
}

void CUIGuildMsgManager::SwitchPage(int32_t pageId) {
    // The cast gives both branches a common base pointer type; without it the conditional would
    // mix two unrelated page types.
    CUIGuildMsgPage* target = pageId == kMessagePage ? static_cast<CUIGuildMsgPage*>(m_pMessagePage.get())
                              : pageId == kRankMessagePage ? m_pRankPage.get()
                                                           : nullptr;
    if (m_pCurrent) m_pCurrent->Hide();
    CUIGuildMsgPage* from = m_pCurrent;
    m_pCurrent = target;
    if (!target) return;
    // Nothing is copied when the page is switched to itself or when no page was current; the
    // target then shows its own controls as they were.
    if (from && from != target) target->CopySharedFrom(*from);
    target->Show();
}

bool CUIGuildMsgManager::ValidateEntryName(const std::string& name) {
    const FontClass* fonts = FontClass::GetInstance();
    // Without a font instance the check counts as 0 and the name is accepted.
    const int check = fonts ? fonts->ValidateName(name.c_str()) : 0;
    if (check == 0) return true;
    // Codes 1 and 2 share a text, as do 3 and 4; a code outside 1 to 6 gets the last one. With 4,
    // for example, 1000007 is printed.
    const int32_t text = check == 1 || check == 2   ? 1000002
                         : check == 3 || check == 4 ? 1000007
                         : check == 5               ? 1000004
                         : check == 6               ? 1000009
                                                    : 1000008;
    PrintGuildMsgFeedback(BoardText(text));
    return false;
}

namespace {

// Only digits, and a value within [low, high].
bool BoardNumberIn(const std::string& text, int low, int high) {
    // Three digits at most keep atoi far from overflow. Leading zeros are accepted, so "007"
    // counts as 7, while "100" passes this test and fails the range of a level.
    if (text.empty() || text.size() > 3) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    const int value = std::atoi(text.c_str());
    return value >= low && value <= high;
}

}  // namespace

bool CUIGuildMsgManager::ValidateEntryLevel(const std::string& level) {
    if (BoardNumberIn(level, 1, 99)) return true;
    ShowGuildMsgError(6);
    return false;
}

bool CUIGuildMsgManager::ValidateClassIndex(int32_t index) {
    if (index >= 0 && index <= kMaxClassIndex) return true;
    ShowGuildMsgError(8);
    return false;
}

bool CUIGuildMsgManager::ValidateEntryText(const std::string& text) {
    // The word check works on a copy, so the caller's text stays unchanged whatever the check does
    // to its argument.
    std::string checked = text;
    const FontClass* fonts = FontClass::GetInstance();
    if (!fonts || !fonts->IsCurseWord(checked)) return true;
    PrintGuildMsgFeedback(BoardText(1000007));
    return false;
}

bool CUIGuildMsgManager::ValidateRankNumber(const std::string& rank) {
    if (BoardNumberIn(rank, 1, 10)) return true;
    ShowGuildMsgError(7);
    return false;
}

bool CUIGuildMsgManager::RequestGuildInfo(int32_t guildId) {
    if (guildId == 0) return false;
    const uint32_t now = win32::timeGetTime();
    // The unsigned difference stays right when the millisecond timer wraps to zero. A repeat
    // within the time-out is dropped without a message.
    if (auto it = m_GuildInfoSentAt.find(guildId);
        it != m_GuildInfoSentAt.end() && now - it->second < kGuildInfoTimeoutMs)
        return false;
    CDisposer* disposer = CDisposer::GetInstance();
    ByteWriter body;
    body.I32(guildId);
    if (!disposer || disposer->SendProtocol(0x212A, body.Bytes().data()) != 0) return false;
    // Bounded: a guild's entry goes with its reply, and the directory itself is bounded.
    if (m_GuildInfoSentAt.size() >= 256) m_GuildInfoSentAt.clear();
    // Stored only after a successful send, so a failed one can be tried again at once. Clearing
    // the full map above also forgets requests still waiting, and those guilds may then be asked
    // again early.
    m_GuildInfoSentAt[guildId] = now;
    return true;
}

void CUIGuildMsgManager::OnGuildInfoReply(int32_t guildId) {
    // The answer is judged by the stored record, so the directory must be updated before this is
    // called.
    const GuildDirectoryRecord* record = GuildDataManager::Instance().FindGuild(guildId);
    // An incomplete answer keeps the entry, so that the next ask waits for the time-out.
    if (record && !record->name.empty() && !record->masterName.empty()) m_GuildInfoSentAt.erase(guildId);
}

bool CUIGuildMsgManager::SendRankMessage(const std::string& text, uint8_t firstRank, uint8_t lastRank) {
    ByteWriter body;
    // The body is 103 bytes: 101 of text and one for each rank. The ranks go out as given; their 1
    // to 10 check is ValidateRankNumber.
    BoardPutText(body, text, 101);
    body.U8(firstRank).U8(lastRank);
    return SendRequest(kRankMessage, 0x2117, body.Bytes().data());
}

void CUIGuildMsgManager::RestoreNotice() {
    // Changes only the field; the message page shows it once ShowNotice is called.
    m_WorkingNotice = GuildDataManager::Instance().GetNotice();
}

std::string CUIGuildMsgManager::FormatGiftTime(int32_t seconds) {
    const time_t when = static_cast<time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&when, &local)) return {};
    char text[160];
    // tm_mon counts from 0, hence the + 1. Numbers are not padded, so five past two in the
    // afternoon prints 14 and 5, each followed by its unit text.
    std::snprintf(text, sizeof text, "%d%s %d%s / %d%s %d%s", local.tm_mon + 1, BoardText(111001).c_str(),
                  local.tm_mday, BoardText(111002).c_str(), local.tm_hour, BoardText(111003).c_str(),
                  local.tm_min, BoardText(111004).c_str());
    return text;
}

void CUIGuildMsgManager::PlaceHeldItem(int slot) {
    if (IsPending(kGive)) {
        ShowGuildMsgError(2);
        return;
    }
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    HalixItem* held = mouse ? mouse->GetHeldItem() : nullptr;
    // These refusals are silent: no item on the mouse, a slot outside the range, or an item
    // already marked in use, such as one placed in another slot.
    if (!held || slot < 0 || slot >= kGiveSlots || held->IsInUse()) return;
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    if (!catalogue || !catalogue->FindScript(held->GetID().m_Type)) {
        ShowGuildMsgError(9);
        return;
    }
    if (catalogue->IsCursorItemBound()) return;
    // Items whose attribute 1 has one of these values cannot be given; the item stays on the mouse
    // and no message is printed.
    switch (held->GetAttribute(1)) {
        case 5:
        case 6:
        case 9:
        case 10:
        case 14:
        case 18:
        case 19:
            return;
        default:
            break;
    }
    // Only the key and position are copied. PlaceGiveItem sets filled itself once it accepts the
    // item.
    GuildGiveSlot item;
    item.itemType = held->GetID().m_Type;
    item.itemId = held->GetID().m_ID;
    item.inventory = static_cast<uint8_t>(held->GetInven());
    item.slot = static_cast<uint8_t>(held->GetSlot());
    // The mouse lets go only when the slot took the item; after a refusal it still holds it.
    if (PlaceGiveItem(slot, item)) mouse->ResetHeld();
}

// ---- Window slots ----

void CUIGuildMsgManager::Show() {
    CUIBase::Show();
    if (m_pCurrent) m_pCurrent->Show();
    // Runs once until Reset() clears m_bLoaded, so hiding and showing the window again does not
    // ask for the lists anew.
    if (!m_bLoaded) {
        OnFirstShow();
        ShowPages();
    }
}

void CUIGuildMsgManager::Hide() {
    CUIBase::Hide();
    if (m_pCurrent) m_pCurrent->Hide();
    // While a give request waits, the slots must stay: OnGiveItemsResult finds the accepted items
    // through them. Otherwise hiding the window frees the items for other use.
    if (!IsPending(kGive)) ReleaseAllGiveSlots();
}

void CUIGuildMsgManager::ShowPages() {
    ShowRateOnPages();
    ShowIntroductionOnPages();
    if (m_pMessagePage) m_pMessagePage->ShowNotice(m_WorkingNotice);
}

void CUIGuildMsgManager::ShowRateOnPages() {
    // The casts give the braced list one element type. Both pages are written, so the hidden one
    // is up to date as well.
    for (CUIGuildMsgPage* page : {static_cast<CUIGuildMsgPage*>(m_pMessagePage.get()),
                                  static_cast<CUIGuildMsgPage*>(m_pRankPage.get())})
        if (page) page->ShowWorkingRate(m_WorkingRate);
}

void CUIGuildMsgManager::ShowIntroductionOnPages() {
    for (CUIGuildMsgPage* page : {static_cast<CUIGuildMsgPage*>(m_pMessagePage.get()),
                                  static_cast<CUIGuildMsgPage*>(m_pRankPage.get())})
        if (page) page->ShowIntroduction(m_WorkingIntroduction);
}

void CUIGuildMsgManager::FillPages(bool board) {
    // True fills the board lists from m_Board, false the gift lists from m_GiftLog; callers
    // replace the list first.
    for (CUIGuildMsgPage* page : {static_cast<CUIGuildMsgPage*>(m_pMessagePage.get()),
                                  static_cast<CUIGuildMsgPage*>(m_pRankPage.get())})
        if (page) board ? page->FillBoard() : page->FillGiftLog();
}

bool CUIGuildMsgManager::OnLButtonDown() {
    return m_pCurrent && m_pCurrent->OnLButtonDown();
}

bool CUIGuildMsgManager::OnLButtonUp() {
    return m_pCurrent && m_pCurrent->OnLButtonUp();
}

bool CUIGuildMsgManager::OnLButtonDblClk() {
    return m_pCurrent && m_pCurrent->OnLButtonDblClk();
}

bool CUIGuildMsgManager::OnMouseMove() {
    return m_pCurrent && m_pCurrent->OnMouseMove();
}

bool CUIGuildMsgManager::OnMouseWheel(int delta) {
    return m_pCurrent && m_pCurrent->OnMouseWheel(delta);
}

void CUIGuildMsgManager::Update(float elapsedSeconds) {
    if (m_pCurrent) m_pCurrent->Update(elapsedSeconds);
}

void CUIGuildMsgManager::Draw() {
    if (m_Visible && m_pCurrent) m_pCurrent->Draw();
}

void CUIGuildMsgManager::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    // The hidden page moves too, so it appears in the right place when switched to.
    if (m_pMessagePage) m_pMessagePage->SetPosition(x, y);
    if (m_pRankPage) m_pRankPage->SetPosition(x, y);
}

void CUIGuildMsgManager::SetRect(int x, int y, int, int) {
    // Width and height are ignored; only the position is applied.
    SetPosition(x, y);
}

bool CUIGuildMsgManager::IsMouseOver() {
    return m_pCurrent && m_pCurrent->IsMouseOver();
}

// Forgets all guild state and makes the next Show() load again. The times in m_SentAt may stay,
// since they are read only while their bit is set. m_GuildInfoSentAt is kept too, so guild
// information requests still respect their time-out.
void CUIGuildMsgManager::Reset() {
    m_Board.clear();
    m_GiftLog.clear();
    ReleaseAllGiveSlots();
    m_bLoaded = false;
    m_WorkingRate = 0;
    m_WorkingNotice.clear();
    m_WorkingIntroduction.clear();
    m_PendingBits = 0;
}

void CUIGuildMsgManager::OnFirstShow() {
    if (m_bLoaded) return;
    RefreshFromGuildData();
    RequestBoard();
    RequestGiftLog();
    m_bLoaded = true;
}

// Overwrites all three working values, so changes not yet accepted by the server are dropped.
void CUIGuildMsgManager::RefreshFromGuildData() {
    const GuildDataManager& guilds = GuildDataManager::Instance();
    m_WorkingRate = guilds.GetGuildRate();
    m_WorkingIntroduction = guilds.GetIntroduction();
    m_WorkingNotice = guilds.GetNotice();
    ShowPages();
}

// Also expires the wait, which is why it is not const. A request sent at 1000 ms is still pending
// at 30999 and is cleared by the first test at 31000. The unsigned difference holds across a timer
// wrap.
bool CUIGuildMsgManager::IsPending(uint32_t bit) {
    if (!(m_PendingBits & bit)) return false;
    if (win32::timeGetTime() - m_SentAt[BoardBitIndex(bit)] < kRequestTimeoutMs) return true;
    m_PendingBits &= ~bit;
    return false;
}

// The body travels without a length, so each caller must build the full layout of its message id.
bool CUIGuildMsgManager::SendRequest(uint32_t bit, uint16_t id, const void* body) {
    if (IsPending(bit)) {
        ShowGuildMsgError(2);
        return false;
    }
    CDisposer* disposer = CDisposer::GetInstance();
    if (!disposer || disposer->SendProtocol(id, body) != 0) {
        ShowGuildMsgError(3);
        return false;
    }
    // Marked only after the send worked; otherwise a failed send would block its kind until the
    // time-out.
    m_PendingBits |= bit;
    m_SentAt[BoardBitIndex(bit)] = win32::timeGetTime();
    return true;
}

// Prints one outcome line if the tables hold a text for this kind. A reply arriving after the
// time-out is still handled, as clearing a clear bit changes nothing.
void CUIGuildMsgManager::EndRequest(uint32_t bit, uint8_t result) {
    m_PendingBits &= ~bit;
    if (result != 0)
        ShowGuildMsgResult(bit, result);
    else
        ShowGuildMsgSuccess(bit);
}

bool CUIGuildMsgManager::IsMasterOrSay() const {
    if (GuildDataManager::Instance().IsMaster()) return true;
    PrintGuildMsgFeedback(BoardText(kBoardNotMaster));
    return false;
}

bool CUIGuildMsgManager::RequestBoard() {
    // The request has no content, but its body pointer still refers to a real byte.
    const uint8_t unused = 0;
    return SendRequest(kBoard, 0x211A, &unused);
}

bool CUIGuildMsgManager::RequestGiftLog() {
    const uint8_t unused = 0;
    return SendRequest(kGiftLog, 0x211E, &unused);
}

bool CUIGuildMsgManager::ClearGiftLog() {
    // The master check comes first, so others are told why even when the log is empty. An empty
    // log sends nothing and prints nothing. The local list stays until the reload after a
    // successful clear.
    if (!IsMasterOrSay() || m_GiftLog.empty()) return false;
    const uint8_t unused = 0;
    return SendRequest(kGiftLogClear, 0x211D, &unused);
}

bool CUIGuildMsgManager::GiveItems() {
    // Counted directly because CountGiveSlots() returns 0 while the first slot is empty, though
    // later slots may be filled.
    const auto filled = std::count_if(m_GiveSlots.begin(), m_GiveSlots.end(),
                                      [](const GuildGiveSlot& s) { return s.filled; });
    if (filled == 0) {
        ShowGuildMsgError(4);
        return false;
    }
    ByteWriter body;
    body.U8(static_cast<uint8_t>(filled));
    for (const GuildGiveSlot& s : m_GiveSlots)
        if (s.filled) body.U32(s.itemType).U32(s.itemId).U8(s.inventory).U8(s.slot);
    // The message has a fixed size: one count byte and room for twelve entries of 10 bytes, 121 in
    // all. Three items use 31 bytes and the other 90 are zero.
    body.Bytes().resize(121, 0);
    return SendRequest(kGive, 0x211C, body.Bytes().data());
}

bool CUIGuildMsgManager::AddBoardEntry(const GuildBoardEntry& entry) {
    if (!IsMasterOrSay()) return false;
    // Tested against the last list received; m_Board itself changes only when a new list arrives.
    if (m_Board.size() >= kBoardSize) {
        ShowGuildMsgError(5);
        return false;
    }
    ByteWriter body;
    BoardPutText(body, entry.name, 21);
    // Level and category take one byte each here, making the body 124 bytes. In the board reply
    // the category takes four.
    body.U8(static_cast<uint8_t>(entry.level)).U8(static_cast<uint8_t>(entry.category));
    BoardPutText(body, entry.text, 101);
    return SendRequest(kBoardAdd, 0x2118, body.Bytes().data());
}

bool CUIGuildMsgManager::DeleteBoardEntry(const std::string& name) {
    if (!IsMasterOrSay()) return false;
    ByteWriter body;
    BoardPutText(body, name, 21);
    return SendRequest(kBoardDelete, 0x2119, body.Bytes().data());
}

bool CUIGuildMsgManager::SetRate() {
    // An unchanged rate is not sent, and this is not reported. The new value must be stored with
    // SetWorkingRate first.
    if (!IsMasterOrSay() || m_WorkingRate == GuildDataManager::Instance().GetGuildRate()) return false;
    ByteWriter body;
    body.I32(m_WorkingRate);
    return SendRequest(kRate, 0x2120, body.Bytes().data());
}

bool CUIGuildMsgManager::DeleteIntroduction() {
    if (!IsMasterOrSay()) return false;
    // Cleared up front because a successful answer stores the working introduction in the guild
    // data; a refused answer takes the guild's text back.
    m_WorkingIntroduction.clear();
    const uint8_t unused = 0;
    return SendRequest(kIntroductionDelete, 0x211F, &unused);
}

bool CUIGuildMsgManager::SetNotice(const std::string& text) {
    if (text.empty()) {
        ShowGuildMsgError(1);
        return false;
    }
    ByteWriter body;
    BoardPutText(body, text, 101);
    if (!SendRequest(kNotice, 0x2116, body.Bytes().data())) return false;
    // Cut to the 100 characters that fit the 101-byte field, so a success stores what was sent. A
    // text of 120 characters loses its last 20. A refused send leaves the working notice alone.
    m_WorkingNotice = text.substr(0, 100);
    return true;
}

bool CUIGuildMsgManager::SetIntroduction(const std::string& text) {
    if (text.empty()) {
        ShowGuildMsgError(1);
        return false;
    }
    ByteWriter body;
    BoardPutText(body, text, 101);
    if (!SendRequest(kIntroduction, 0x211B, body.Bytes().data())) return false;
    // Same cut as for the notice, and again only after the send worked.
    m_WorkingIntroduction = text.substr(0, 100);
    return true;
}

void CUIGuildMsgManager::OnNoticeResult(uint8_t result) {
    GuildDataManager& guilds = GuildDataManager::Instance();
    // Success makes the working notice the guild's; failure brings the guild's notice back, so the
    // page shown next matches the guild data either way.
    if (result == 0)
        guilds.SetNotice(m_WorkingNotice);
    else
        m_WorkingNotice = guilds.GetNotice();
    if (m_pMessagePage) m_pMessagePage->ShowNotice(m_WorkingNotice);
    EndRequest(kNotice, result);
}

void CUIGuildMsgManager::OnRankMessageResult(uint8_t result) {
    // The cool-down starts when the answer arrives, not at the send, and a refused message starts
    // none.
    if (result == 0 && m_pRankPage) m_pRankPage->StartCoolDown(win32::timeGetTime());
    EndRequest(kRankMessage, result);
}

void CUIGuildMsgManager::OnIntroductionResult(uint8_t result) {
    // After a refusal the guild data and both pages are left as they are; only the outcome is
    // printed.
    if (result == 0) {
        GuildDataManager::Instance().SetIntroduction(m_WorkingIntroduction);
        ShowIntroductionOnPages();
    }
    EndRequest(kIntroduction, result);
}

void CUIGuildMsgManager::OnIntroductionDeleteResult(uint8_t result) {
    GuildDataManager& guilds = GuildDataManager::Instance();
    if (result == 0)
        guilds.SetIntroduction(m_WorkingIntroduction);
    else
        m_WorkingIntroduction = guilds.GetIntroduction();
    ShowIntroductionOnPages();
    EndRequest(kIntroductionDelete, result);
}

void CUIGuildMsgManager::OnRateResult(uint8_t result, int32_t rate) {
    GuildDataManager& guilds = GuildDataManager::Instance();
    if (result == 0) {
        // The rate comes from the answer, since SetWorkingRate may have changed the working one
        // while the request was waiting.
        m_WorkingRate = rate;
        guilds.SetGuildRate(rate);
    } else {
        m_WorkingRate = guilds.GetGuildRate();
    }
    ShowRateOnPages();
    EndRequest(kRate, result);
}

void CUIGuildMsgManager::OnBoardAddResult(uint8_t result) {
    EndRequest(kBoardAdd, result);
    // The list is fetched again instead of edited locally. The test avoids the "pending" message
    // that SendRequest would print if a board request were already waiting.
    if (result == 0 && !IsPending(kBoard)) RequestBoard();
}

void CUIGuildMsgManager::OnBoardDeleteResult(uint8_t result) {
    EndRequest(kBoardDelete, result);
    if (result == 0 && !IsPending(kBoard)) RequestBoard();
}

void CUIGuildMsgManager::OnBoardReply(const uint8_t* body, size_t size) {
    // The bit is cleared directly, not through EndRequest, so a list refresh prints no outcome. On
    // failure the old list stays.
    m_PendingBits &= ~static_cast<uint32_t>(kBoard);
    if (size < 2 || body[0] != 0) return;
    // The stated count is capped by the board size and by the entries that fully arrived. With 264
    // bytes and a count of 5, (264 - 2) / 131 leaves 2.
    const size_t count = std::min<size_t>({body[1], kBoardSize, (size - 2) / GuildBoardEntry::kSize});
    m_Board.clear();
    for (size_t i = 0; i < count; ++i) {
        // Each 131-byte entry holds 4 bytes that are not read, the name at 4, the level at 25, the
        // category at 26 and the text at 30.
        const uint8_t* e = body + 2 + i * GuildBoardEntry::kSize;
        ByteReader r(e, GuildBoardEntry::kSize);
        GuildBoardEntry entry;
        entry.name = BoardFieldText(e + 4, 21);
        r.Seek(25);
        entry.level = r.U8();
        entry.category = r.I32();
        entry.text = BoardFieldText(e + 30, 101);
        m_Board.push_back(std::move(entry));
    }
    FillPages(true);
}

void CUIGuildMsgManager::OnGiveItemsResult(const uint8_t* body, size_t size) {
    // An empty reply counts as refusal 0xFF. That code has no text of its own, so the general one
    // for giving is printed.
    const uint8_t result = size > 0 ? body[0] : 0xFF;
    if (result != 0) {
        ReleaseAllGiveSlots();
        ShowGuildMsgResult(kGive, result);
        m_PendingBits &= ~static_cast<uint32_t>(kGive);
        return;
    }
    // After the result and count bytes come the keys of items not accepted, 10 bytes each, of
    // which type and id are read. The size test keeps size - 2 from wrapping below zero.
    const size_t returned = size > 1 ? std::min<size_t>({body[1], 12, (size - 2) / 10}) : 0;
    int count = 0;
    for (size_t i = 0; i < returned; ++i) {
        ByteReader r(body + 2 + i * 10, 10);
        const uint32_t type = r.U32();
        const uint32_t id = r.U32();
        for (int s = 0; s < kGiveSlots; ++s)
            if (m_GiveSlots[s].filled && m_GiveSlots[s].itemType == type && m_GiveSlots[s].itemId == id) {
                // Releasing frees the item and empties the slot, so the loop below does not delete
                // an item that came back.
                ReleaseSlot(s);
                ++count;
                break;
            }
    }
    HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    // Slots still filled were accepted, so their items leave the local inventory. An item no
    // longer found there is still counted.
    for (GuildGiveSlot& s : m_GiveSlots) {
        if (!s.filled) continue;
        if (HalixItem* item = items ? items->FindItemByID2(HalixID2(s.itemType, s.itemId)) : nullptr)
            items->DeleteSlotItem(item, returned == 0 ? 667 : 701, "Interface3\\CUIGuildMsgManager",
                                  "give new guild Item");
        ++count;
        s = {};
    }
    char line[256];
    // Returned entries that named no offered item would push the given count below zero.
    const int given = std::max(0, count - static_cast<int>(returned));
    std::snprintf(line, sizeof(line), "%d/%d%s", given, count, BoardText(7752).c_str());
    PrintGuildMsgFeedback(line);
    m_PendingBits &= ~static_cast<uint32_t>(kGive);
    RequestGiftLog();
}

void CUIGuildMsgManager::OnGiftLogClearResult(uint8_t result) {
    EndRequest(kGiftLogClear, result);
    if (result == 0) RequestGiftLog();
}

void CUIGuildMsgManager::OnGiftLogReply(const uint8_t* body, size_t size) {
    m_PendingBits &= ~static_cast<uint32_t>(kGiftLog);
    if (size < 2 || body[0] != 0) return;
    // Capped like the board count: by the list limit and by the whole 42-byte records that
    // arrived.
    const size_t count = std::min<size_t>({body[1], kGiftLogSize, (size - 2) / GuildGiftRecord::kSize});
    m_GiftLog.clear();
    for (size_t i = 0; i < count; ++i) {
        // In each record the name starts at 12, the item type at 33 and the time at 38; the first
        // 12 bytes and byte 37 are skipped.
        const uint8_t* e = body + 2 + i * GuildGiftRecord::kSize;
        ByteReader r(e, GuildGiftRecord::kSize);
        GuildGiftRecord record;
        record.name = BoardFieldText(e + 12, 21);
        r.Seek(33);
        record.itemType = r.I32();
        r.Seek(38);
        record.time = r.I32();
        m_GiftLog.push_back(std::move(record));
    }
    FillPages(false);
}

bool CUIGuildMsgManager::PlaceGiveItem(int slot, const GuildGiveSlot& item) {
    // The slots must not change while a give request waits, because its reply is matched against
    // them.
    if (IsPending(kGive)) {
        ShowGuildMsgError(2);
        return false;
    }
    if (slot < 0 || slot >= kGiveSlots) return false;
    // One item can fill only one slot; dropping it again on its own slot is refused too.
    for (const GuildGiveSlot& s : m_GiveSlots)
        if (s.filled && s.itemType == item.itemType && s.itemId == item.itemId) return false;
    ReleaseSlot(slot);
    m_GiveSlots[slot] = item;
    // Must be set before MarkPlaced, which ignores unfilled slots and would leave the item free
    // for other use.
    m_GiveSlots[slot].filled = true;
    MarkPlaced(m_GiveSlots[slot], true);
    return true;
}

void CUIGuildMsgManager::ReleaseGiveItem(int slot) {
    if (slot < 0 || slot >= kGiveSlots || IsPending(kGive)) return;
    ReleaseSlot(slot);
}

void CUIGuildMsgManager::MarkPlaced(const GuildGiveSlot& slot, bool placed) {
    if (!slot.filled) return;
    HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    // Looked up by key each time, so an item that has left the inventory is passed over.
    if (HalixItem* item = items ? items->FindItemByID2(HalixID2(slot.itemType, slot.itemId)) : nullptr)
        item->SetInUse(placed);
}

void CUIGuildMsgManager::ReleaseSlot(int slot) {
    // Unmarked before the slot is emptied, since the key needed to find the item is lost with it.
    MarkPlaced(m_GiveSlots[slot], false);
    m_GiveSlots[slot] = {};
}

// Does not test for a waiting give request; a caller that needs the slots kept, such as Hide(),
// must test first.
void CUIGuildMsgManager::ReleaseAllGiveSlots() {
    for (int s = 0; s < kGiveSlots; ++s) ReleaseSlot(s);
}

int CUIGuildMsgManager::CountGiveSlots() const {
    if (!m_GiveSlots[0].filled) return 0;
    return static_cast<int>(std::count_if(m_GiveSlots.begin(), m_GiveSlots.end(),
                                          [](const GuildGiveSlot& s) { return s.filled; }));
}

void CUIGuildMsgManager::ShowGuildMsgError(int code) {
    // Codes in order: empty text, request pending, send failed, nothing to give, board full, bad
    // level, bad rank, bad class index, unknown item type. Code 6 picks the sixth text, 1903105;
    // codes outside 1 to 9 get 1903109.
    static constexpr int32_t kTexts[] = {1903100, 1903101, 1903102, 1903103, 1903104,
                                         1903105, 1903106, 1903107, 1903108};
    PrintGuildMsgFeedback(BoardText(code >= 1 && code <= 9 ? kTexts[code - 1] : 1903109));
}

void CUIGuildMsgManager::PrintGuildMsgFeedback(const std::string& text) {
    if (CChatWindows* chat = CChatWindows::GetInstance())
        chat->AddSystemMessage(text.c_str(), kBoardFeedbackKind);
}

void CUIGuildMsgManager::ShowGuildMsgResult(uint32_t kind, uint8_t code) {
    if (code == 0) return;
    static constexpr struct {
        uint8_t code;
        int32_t text;
    } kCodes[] = {{10, 1903110}, {11, 1903114}, {38, 1903112}, {46, 1903113},
                  {76, 1903115}, {78, 1903116}, {79, 60082},   {152, 61028}};
    // A known code wins over the request kind: 38 prints 1903112 for any request. An unlisted code
    // falls through to the kind's text, so 50 for a notice (2) prints 1903118.
    for (const auto& c : kCodes)
        if (c.code == code) {
            PrintGuildMsgFeedback(BoardText(c.text));
            return;
        }
    static constexpr struct {
        uint32_t kind;
        int32_t text;
    } kKinds[] = {{1, 1903117},  {2, 1903118},   {4, 1903119},   {8, 1903120},  {16, 1903121},
                  {32, 1903122}, {128, 1903124}, {256, 1903125}, {512, 1903126}};
    // The kinds are Bit values. The two list requests, 0x040 and 0x400, have no entry and print
    // nothing.
    for (const auto& k : kKinds)
        if (k.kind == kind) PrintGuildMsgFeedback(BoardText(k.text));
}

void CUIGuildMsgManager::ShowGuildMsgSuccess(uint32_t kind) {
    static constexpr struct {
        uint32_t kind;
        int32_t text;
    } kKinds[] = {{1, 1903128},  {2, 1903129},   {4, 1903130},   {8, 1903131},  {16, 1903132},
                  {32, 1903133}, {128, 1903135}, {256, 1903136}, {512, 1903137}};
    // A kind without an entry ends silently, as in ShowGuildMsgResult.
    for (const auto& k : kKinds)
        if (k.kind == kind) PrintGuildMsgFeedback(BoardText(k.text));
}

void CUIGuildMsgManager::PrintGuildNoticeToChat(const std::string& text) {
    // An empty notice prints nothing, not even the label.
    if (text.empty()) return;
    if (CChatWindows* chat = CChatWindows::GetInstance())
        chat->AddSystemMessage((" " + BoardText(7753) + " : " + text).c_str(), kBoardGuildChannelKind);
}

void CUIGuildMsgManager::PrintGuildRankMessageToChat(const std::string& text) {
    // Same form as the notice line, with its own label text and the same chat kind.
    if (text.empty()) return;
    if (CChatWindows* chat = CChatWindows::GetInstance())
        chat->AddSystemMessage((" " + BoardText(7754) + " : " + text).c_str(), kBoardGuildChannelKind);
}
