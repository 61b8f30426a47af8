/*
 * Fetches web pages on a worker thread, keeps an address history, and turns the pages of a
 * consignment search into rows. A search address is built from a query and handed to Navigate,
 * whose worker stores the page under a lock and then marks it complete. Only after that does
 * LoadResults find anything: it scans a copy of the page for table cells and totals, then splits
 * each cell at "|" into fields. Worker and owner share the page, the ready state and the cancel
 * flag, so each new fetch, Stop, Quit and the destructor cancel and join the worker first.
 */
#include "windows/market/CConsignWebBrowser.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string_view>
#include <utility>

#include "core/CBugReport.h"
#include "core/ClientLog.h"
#include "platform/inet/Inet.h"
#include "platform/win32/CodePage.h"
#include "platform/win32/Crt.h"
#include "platform/win32/Thread.h"
#include "tables/CTextTable.h"

namespace {

// The text whose appearance as a whole cell ends the scan in ScanPage, like the literal "EMPTY".
constexpr int32_t kEndOfListText = 1700027;

// A plain decimal conversion: leading blanks, an optional sign, digits up to the first other byte; no
// digits read 0; past the 64-bit range it saturates.
int64_t ConsignDecimal(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    uint64_t value = 0;
    constexpr uint64_t kLimit = static_cast<uint64_t>(INT64_MAX);
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 + static_cast<uint64_t>(text[at] - '0');
        if (value > kLimit) {
            value = kLimit;
            break;
        }
    }
    return negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
}

// The length test comes first so that the loop never indexes past the end of the text.
bool StartsWithNoCase(std::string_view text, size_t at, std::string_view word) {
    if (at + word.size() > text.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (win32::CrtToLower(text[at + i]) != win32::CrtToLower(word[i])) return false;
    return true;
}

// Whether a tag's text begins with the name as a whole word (the name is followed by its end, a blank or
// "/").
bool TagIs(std::string_view tag, std::string_view name) {
    // "td" matches "td class=x" but not "tdx". Closing tags are asked for with their slash, as
    // "/td".
    if (!StartsWithNoCase(tag, 0, name)) return false;
    if (tag.size() == name.size()) return true;
    const char next = tag[name.size()];
    return next == ' ' || next == '\t' || next == '\r' || next == '\n' || next == '/';
}

// ASCII letters only. ScanPage uses it to limit the name length of opening tags, leaving out
// "/table" and "!DOCTYPE".
bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The page reader's last failure, as the system's last error code of the thread.
constexpr int kErrorInvalidParameter = 87;
constexpr int kErrorInsufficientBuffer = 122;
constexpr int kErrorInvalidFlags = 1004;
// Set by ScanPage and read by ReportError, which must therefore run on the same thread. It isn't
// reset, so it means something only when ScanPage also gave an error line.
thread_local int t_LastError = 0;

// Totals are clamped to 0..INT32_MAX, so "-5" becomes 0. The static flag limits the log to the
// first such total of the run.
int32_t PageTotal(std::string_view text) {
    const int64_t value = ConsignDecimal(text);
    const int64_t kept = std::clamp<int64_t>(value, 0, INT32_MAX);
    static bool s_Logged = false;
    if (kept != value && !s_Logged) {
        s_Logged = true;
        ClientLog("consign page: total %lld out of range, %lld kept", static_cast<long long>(value),
                  static_cast<long long>(kept));
    }
    return static_cast<int32_t>(kept);
}

// The text of a cell: tags dropped, the few entities the service writes decoded, blanks at the ends cut.
std::string CellText(std::string_view inner) {
    std::string out;
    for (size_t at = 0; at < inner.size(); ++at) {
        if (inner[at] == '<') {
            const size_t close = inner.find('>', at);
            // A "<" without its ">" ends the text; what was gathered before it is kept.
            if (close == std::string_view::npos) break;
            at = close;
            continue;
        }
        if (const size_t used = inner[at] == '&' ? DecodeHtmlEntity(inner, at, out) : 0) {
            // The loop adds the last step itself. Decoded output isn't scanned again, so
            // "&amp;lt;" gives "&lt;" and not "<".
            at += used - 1;
            continue;
        }
        out += inner[at];
    }
    // Trimming follows decoding, so an "&nbsp;" at either end is cut too.
    const size_t first = out.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::string();
    return out.substr(first, out.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

// ---- the fetcher ----

CWebBrowser::~CWebBrowser() {
    // The worker writes the page and the ready state through this object, so it has to end before
    // the members are destroyed.
    m_Cancel = true;
    Join();
}

// Waits without cancelling; callers that don't want to sit out a whole download set m_Cancel
// first. Harmless when no worker was started or it was already joined.
void CWebBrowser::Join() {
    if (m_Worker.joinable()) m_Worker.join();
}

// Note the order, top before left. Any earlier session is quit first, so its history and page are
// gone.
int CWebBrowser::Create(int top, int left, int width, int height) {
    Quit();
    m_Open = true;
    m_Visible = false;
    m_pParent = nullptr;
    m_Rect = Rect{left, top, left + width, top + height};
    // SetRect later moves m_Placement alone; m_Rect keeps the rectangle given here.
    m_Placement = m_Rect;
    return 1;
}

int32_t CWebBrowser::SetBars(int resizable, int toolBar, int statusBar, int addressBar, int menuBar) {
    if (!m_Open) return kFail;
    // The array order has to match the bar indices that HasBar is asked with. Only the value 1
    // switches a bar on; other non-zero values leave it off.
    const int bars[kBarCount] = {resizable, toolBar, statusBar, addressBar, menuBar};
    for (int i = 0; i < kBarCount; ++i) m_Bars[i] = bars[i] == 1;
    return kOk;
}

// Fetches the current address again without adding a history entry.
int32_t CWebBrowser::Refresh() {
    if (!m_Open || m_History.empty()) return kFail;
    return Fetch(m_History[m_HistoryAt]) ? kOk : kFail;
}

int32_t CWebBrowser::GoBack() {
    if (!CanGoBack()) return kFail;
    // Only the index moves. The later entries stay for GoForward until Navigate drops them.
    --m_HistoryAt;
    return Fetch(m_History[m_HistoryAt]) ? kOk : kFail;
}

int32_t CWebBrowser::GoForward() {
    if (!CanGoForward()) return kFail;
    ++m_HistoryAt;
    return Fetch(m_History[m_HistoryAt]) ? kOk : kFail;
}

int32_t CWebBrowser::Stop() {
    if (!m_Open) return kFail;
    m_Cancel = true;
    Join();
    // The flag is lowered only after the join; lowered earlier, a running download could miss the
    // cancel and go on to its end.
    m_Cancel = false;
    if (m_ReadyState == kReadyLoading) m_ReadyState = kReadyComplete;
    return kOk;
}

int32_t CWebBrowser::Quit() {
    const bool open = m_Open;
    m_Cancel = true;
    // The worker's last acts are to store a page and set the state to complete, so joining must
    // precede the clearing below. m_Cancel stays raised until the next Fetch lowers it.
    Join();
    m_Open = false;
    m_Visible = false;
    m_pParent = nullptr;
    m_History.clear();
    m_HistoryAt = 0;
    m_ReadyState = kReadyNone;
    std::lock_guard lock(m_Lock);
    m_Page.clear();
    // The clean-up runs either way; the result only tells whether the view had been open.
    return open ? kOk : kFail;
}

void CWebBrowser::SetVisible(bool visible) {
    if (m_Open) m_Visible = visible;
}

int32_t CWebBrowser::SetRect(int top, int left, int width, int height) {
    if (!m_Open) return kFail;
    m_Placement = Rect{left, top, left + width, top + height};
    return kOk;
}

bool CWebBrowser::AttachToWindow(const void* parent) {
    if (!parent || !m_Open) return false;
    m_pParent = parent;
    return true;
}

CWebBrowser::Rect CWebBrowser::ToolBarButton(int index) const {
    // Integer division: a placement 130 wide gives four buttons of 32, and the last 2 pixels
    // belong to none.
    const int width = (m_Placement.right - m_Placement.left) / 4;
    const int left = m_Placement.left + index * width;
    return Rect{left, m_Placement.top, left + width, m_Placement.top + kToolBarHeight};
}

bool CWebBrowser::ClickToolBar(int x, int y) {
    if (!IsVisible() || !HasBar(kToolBar)) return false;
    for (int i = 0; i < 4; ++i) {
        const Rect r = ToolBarButton(i);
        // Right and bottom edges are exclusive, so neighbouring buttons never both match.
        if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) continue;
        if (i == 0) GoBack();
        if (i == 1) GoForward();
        if (i == 2) Refresh();
        if (i == 3) Stop();
        // The click counts as taken even when the action itself fails, as going back with no
        // earlier page does.
        return true;
    }
    return false;
}

const std::string& CWebBrowser::GetCurrentAddress() const {
    // Gives the returned reference something to refer to while the history is empty.
    static const std::string kNone;
    return m_History.empty() ? kNone : m_History[m_HistoryAt];
}

bool CWebBrowser::Navigate(const std::string& address) {
    if (!m_Open || address.empty()) return false;
    // Navigating after going back drops the forward entries: with A, B, C and the index on B,
    // opening D leaves A, B, D.
    if (!m_History.empty()) m_History.resize(m_HistoryAt + 1);
    m_History.push_back(address);
    if (m_History.size() > kHistoryLimit) m_History.erase(m_History.begin());
    // Computed after the possible erase, which shifts all entries down by one.
    m_HistoryAt = m_History.size() - 1;
    return Fetch(address);
}

// Returns true once the worker is started; whether the download worked shows only in the page. The
// old worker is joined before the flag is lowered, so it can't take the new fetch's flag for its
// own.
bool CWebBrowser::Fetch(const std::string& address) {
    m_Cancel = true;
    Join();
    m_Cancel = false;
    {
        std::lock_guard lock(m_Lock);
        m_Page.clear();
    }
    // Set before the thread starts; set afterwards, it could overwrite the worker's "complete" and
    // leave the state loading for good.
    m_ReadyState = kReadyLoading;
    // The address is captured by copy because the caller's string, often a history entry, may
    // change while the worker runs.
    m_Worker = win32::StartThread([this, address] {
        std::string page, type;
        const int rc = inet::HttpGet(address, page, kPageLimit, &type, {}, &m_Cancel);
        if (rc != inet::kHttpOk) {
            ClientLog("web page: fetching the page failed (%d)", rc);
            // A failed fetch yields an empty page and still ends as complete.
            page.clear();
        } else if (type.find("utf-8") != std::string::npos || type.find("UTF-8") != std::string::npos) {
            page = win32::Utf8ToCodePage(page);
        }
        {
            std::lock_guard lock(m_Lock);
            m_Page = std::move(page);
        }
        // Comes after the page is stored, so whoever sees "complete" finds the new page in place.
        m_ReadyState = kReadyComplete;
    });
    return true;
}

std::string CWebBrowser::TakePage() {
    std::lock_guard lock(m_Lock);
    return std::move(m_Page);
}

// Leaves the page where it is, so ReadPage can scan the same page again; TakePage moves it out.
std::string CWebBrowser::CopyPage() {
    std::lock_guard lock(m_Lock);
    return m_Page;
}

// ---- the consignment search ----

CConsignWebBrowser::CConsignWebBrowser() {
    s_pInstance = this;
}

CConsignWebBrowser::~CConsignWebBrowser() {
    // A newer instance may have taken the pointer over and must not be unregistered by an older
    // one.
    if (s_pInstance == this) s_pInstance = nullptr;
}

bool CConsignWebBrowser::Init(const std::string& address) {
    // A hidden one-pixel view without bars: the search only reads its pages.
    if (Create(1, 1, 1, 1) != 1) return false;
    SetBars(0, 0, 0, 0, 0);
    m_Address = address;
    return true;
}

std::string CConsignWebBrowser::BuildSearchAddress(const std::string& listAddress,
                                                   const ConsignSearchQuery& q) {
    std::string out = listAddress;
    auto number = [&out](const char* key, int64_t value) { out += key + std::to_string(value); };
    // Opens the query string, so the list address must not carry a "?" of its own.
    number("?worldid=", q.worldId);
    number("&Page=", q.page);
    if (!q.name.empty()) out += "&name=" + inet::FormEncodeValue(q.name);
    if (!q.seller.empty()) out += "&seller=" + inet::FormEncodeValue(q.seller);
    // A negative bound on either side leaves out both keys.
    if (q.levelMin >= 0 && q.levelMax >= 0) {
        number("&levels=", q.levelMin);
        number("&levele=", q.levelMax);
    }
    // Query grades 1, 2 and 3 go out as 0, 3 and 4, higher ones unchanged. Zero or less means no
    // grade filter, which is why the service's 0 needs another number here.
    if (q.grade > 0) number("&grade=", q.grade == 1 ? 0 : q.grade == 2 ? 3 : q.grade == 3 ? 4 : q.grade);
    // Key numbers count from 1 and keep their place: kinds 5, 0, 7 give "&kind1=5&kind3=7".
    for (size_t n = 0; n < q.kinds.size(); ++n)
        if (q.kinds[n] > 0) number(("&kind" + std::to_string(n + 1) + "=").c_str(), q.kinds[n]);
    if (q.sortType > 0) {
        number("&sorttype=", q.sortType);
        number("&sort=", q.sortAscending ? 1 : 2);
    }
    return out;
}

// Only starts the fetch; LoadResults has to wait for the ready state to become complete.
bool CConsignWebBrowser::RequestSearch(const ConsignSearchQuery& query) {
    return Navigate(BuildSearchAddress(m_Address, query));
}

// A single forward pass over the tags that collects the text of cells inside tables. The totals
// are written only when their inputs turn up, so otherwise the caller's values stay.
std::vector<std::string> CConsignWebBrowser::ScanPage(const std::string& html, int32_t* totalCount,
                                                      int32_t* totalPages, int* errorLine) {
    std::vector<std::string> cells;
    if (errorLine) *errorLine = 0;
    const char* endText = g_pTextTable ? g_pTextTable->GetText(kEndOfListText) : nullptr;
    // Depth of open tables; cells outside any table are ignored.
    int tables = 0;
    for (size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
        // A comment, and a script's or style's body, hold no elements.
        if (html.compare(at, 4, "<!--") == 0) {
            at = html.find("-->", at + 4);
            if (at == std::string::npos) break;
            at += 2;
            continue;
        }
        const size_t close = html.find('>', at);
        if (close == std::string::npos) break;
        const std::string_view tag(html.data() + at + 1, close - at - 1);
        if (TagIs(tag, "script") || TagIs(tag, "style")) {
            const std::string_view closing = TagIs(tag, "script") ? "</script" : "</style";
            size_t end = close;
            while ((end = html.find('<', end + 1)) != std::string::npos &&
                   !StartsWithNoCase(html, end, closing)) {
            }
            if (end == std::string::npos) break;
            // Resumes behind the "<" of the closing tag, so nothing in the body was read as an
            // element.
            at = end;
            continue;
        }
        if (!tag.empty() && IsLetter(tag[0])) {
            const size_t nameEnd = tag.find_first_of(" \t\r\n/");
            // An overlong name ends the scan, but the cells collected so far are still returned.
            if ((nameEnd == std::string_view::npos ? tag.size() : nameEnd) > kTagNameBytes) {
                t_LastError = kErrorInsufficientBuffer;
                if (errorLine) *errorLine = kTagNameErrorLine;
                break;
            }
        }
        if (TagIs(tag, "input")) {
            std::string name, value;
            if (HtmlTagAttribute(tag, "name", name)) {
                // An input without a value reads as an empty one.
                if (!HtmlTagAttribute(tag, "value", value)) value.clear();
                if (name == "TotalCount" && totalCount) *totalCount = PageTotal(value);
                if (name == "TotalPage" && totalPages) *totalPages = PageTotal(value);
            }
        } else if (TagIs(tag, "table")) {
            ++tables;
        } else if (TagIs(tag, "/table")) {
            // A stray closing tag must not take the depth below zero, or the next table's cells
            // would be missed.
            if (tables > 0) --tables;
        } else if (tables > 0 && (TagIs(tag, "td") || TagIs(tag, "th"))) {
            // The cell ends at its closing tag, the next cell or row, or the table's end.
            size_t end = close + 1;
            while (end < html.size()) {
                end = html.find('<', end);
                if (end == std::string::npos) break;
                // Enough of the next tag to tell "/table" from a longer name.
                std::string_view next(html.data() + end + 1, std::min<size_t>(html.size() - end - 1, 8));
                next = next.substr(0, next.find('>'));
                static constexpr std::string_view kCellEnds[] = {"td",  "th",  "tr",    "/td",
                                                                 "/th", "/tr", "/table"};
                if (std::any_of(std::begin(kCellEnds), std::end(kCellEnds),
                                [next](std::string_view name) { return TagIs(next, name); }))
                    break;
                ++end;
            }
            // An unclosed last cell runs to the end of the page.
            if (end == std::string::npos) end = html.size();
            const std::string text = CellText(std::string_view(html).substr(close + 1, end - close - 1));
            // This leaves the outer loop, so nothing behind the marker is read, total inputs
            // included.
            if (text == "EMPTY" || (endText && *endText && text == endText)) break;
            cells.push_back(text);
            // The next search starts exactly at the tag that ended the cell, so a following "td"
            // opens its own cell and a "/table" still lowers the depth.
            at = end - 1;
            continue;
        }
        at = close;
    }
    return cells;
}

bool CConsignWebBrowser::ParseRow(const std::string& text, ConsignSearchRow& row) {
    // Two separators in a row hold a "*" between them, a leading or trailing one a "*" at that end;
    // three or more in a row count as one.
    static constexpr std::string_view kPlaceholder = "*";
    constexpr size_t npos = std::string_view::npos;
    const std::string_view all(text);
    std::vector<std::string_view> fields;
    size_t p = 0;
    bool more = true;
    // Reading on to one field too many is enough for the count check below to refuse an overlong
    // row.
    while (more && fields.size() <= kFieldCount) {
        // p is npos when separators ran to the end of the text; s then equals p, which adds the
        // trailing "*".
        const size_t s = p == npos ? npos : all.find('|', p);
        more = s != npos;
        if (s == p) {
            fields.push_back(kPlaceholder);
            p = s + 1;
        } else if (s == npos) {
            fields.push_back(all.substr(p));
        } else {
            fields.push_back(all.substr(p, s - p));
            p = s + 1;
        }
        if (!more) break;
        p = all.find_first_not_of('|', p);
        // For "a||b" s is 1 and the next field starts at 3, so a "*" goes between. For "a|||b" it
        // starts at 4 and none is added.
        if (p == s + 2) fields.push_back(kPlaceholder);
    }
    // Checked before the row is reset, so a refused text leaves the caller's row untouched.
    if (fields.size() != kFieldCount) return false;
    row = ConsignSearchRow{};
    // A "*" placeholder has no digits and so reads as 0.
    auto number = [&fields](size_t i) { return ConsignDecimal(fields[i]); };
    row.sellerName.assign(fields[0].substr(0, kSellerNameBytes));
    row.sellerId = static_cast<int32_t>(number(1));
    row.price = number(2);
    row.itemId = static_cast<uint32_t>(number(3));
    row.itemType = static_cast<uint32_t>(number(5));
    row.attribute5 = static_cast<uint16_t>(number(8));
    // Going through 16 unsigned bits lets both "65535" and "-1" give -1.
    row.attribute6 = static_cast<int16_t>(static_cast<uint16_t>(number(9)));
    row.attribute7 = static_cast<int16_t>(static_cast<uint16_t>(number(10)));
    row.attribute8 = static_cast<int16_t>(static_cast<uint16_t>(number(11)));
    row.attribute11 = static_cast<uint8_t>(number(12));
    row.stack = static_cast<uint16_t>(number(13));
    if (row.stack == 0) row.stack = 1;
    // Id and value alternate from field 14: option 3 is read from fields 20 and 21. The pairs must
    // end before field 38, which holds the minutes.
    for (size_t k = 0; k < row.optionIds.size(); ++k) {
        row.optionIds[k] = static_cast<uint8_t>(number(14 + 2 * k));
        row.optionValues[k] = static_cast<uint16_t>(number(15 + 2 * k));
    }
    row.minutes = static_cast<int32_t>(number(38));
    return true;
}

void CConsignWebBrowser::ReadPage() {
    // While a page is still loading this changes nothing, so LoadResults, having cleared its
    // lists, ends up with no rows.
    if (!IsOpen() || GetReadyState() != kReadyComplete) return;
    int errorLine = 0;
    m_CellTexts = ScanPage(CopyPage(), &m_TotalCount, &m_TotalPages, &errorLine);
    // The reading ended there; what it gathered before still counts.
    if (errorLine) ReportError(errorLine);
}

void CConsignWebBrowser::LoadResults() {
    m_CellTexts.clear();
    m_Rows.clear();
    ReadPage();
    for (const std::string& text : m_CellTexts) {
        ConsignSearchRow row;
        // Cells that don't split into the exact field count, such as headings, are dropped here,
        // so there may be fewer rows than cells.
        if (ParseRow(text, row)) m_Rows.push_back(std::move(row));
    }
}

void CConsignWebBrowser::ReportError(int line) {
    const int code = t_LastError;
    const char* name = code == kErrorInvalidParameter     ? "ERROR_INVALID_PARAMETER"
                       : code == kErrorInsufficientBuffer ? "ERROR_INSUFFICIENT_BUFFER"
                       : code == kErrorInvalidFlags       ? "ERROR_INVALID_FLAGS"
                                                          : "Unknown ErrorCode";
    char body[160];
    std::snprintf(body, sizeof body, "ErrorCode:%d, ErrorStr:%s, ErrorLine:%d", code, name, line);
    SendBugReport(0, "ConsignWebBrowser Error Report!!", body);
}

// Returns the number of bytes consumed. On 0 nothing was appended, and CellText then copies the
// "&" as it stands.
size_t DecodeHtmlEntity(std::string_view html, size_t at, std::string& out) {
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'},  {"&lt;", '<'},   {"&gt;", '>'},  {"&quot;", '"'},
        {"&nbsp;", ' '}, {"&#39;", '\''}, {"&#124;", '|'}};
    for (const auto& [entity, c] : kEntities)
        if (StartsWithNoCase(html, at, entity)) {
            out += c;
            return entity.size();
        }
    return 0;
}

bool HtmlTagAttribute(std::string_view tag, std::string_view name, std::string& value) {
    // Starts at 1 because a blank must stand before the name; this keeps "data-name" from matching
    // "name".
    for (size_t at = 1; at + name.size() < tag.size(); ++at) {
        const char before = tag[at - 1];
        if (before != ' ' && before != '\t' && before != '\n' && before != '\r') continue;
        if (!StartsWithNoCase(tag, at, name)) continue;
        size_t p = at + name.size();
        while (p < tag.size() && tag[p] == ' ') ++p;
        // A longer name such as "names", or one without a value, is passed over and the search
        // goes on.
        if (p >= tag.size() || tag[p] != '=') continue;
        ++p;
        while (p < tag.size() && tag[p] == ' ') ++p;
        if (p >= tag.size()) return false;
        const char quote = tag[p] == '"' || tag[p] == '\'' ? tag[p] : 0;
        if (quote) ++p;
        size_t end = p;
        // A quoted value runs to the same quote character and may hold blanks; without its closing
        // quote it takes the rest of the tag.
        while (end < tag.size() &&
               (quote ? tag[end] != quote : tag[end] != ' ' && tag[end] != '\t' && tag[end] != '>'))
            ++end;
        value.assign(tag.substr(p, end - p));
        return true;
    }
    return false;
}
