#include "windows/market/CConsignWebBrowser.h"

#include <cstdlib>
#include <string_view>
#include <utility>

#include "core/ClientLog.h"
#include "platform/inet/Inet.h"
#include "platform/win32/CodePage.h"
#include "platform/win32/Thread.h"
#include "tables/CTextTable.h"

namespace {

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

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithNoCase(std::string_view text, size_t at, std::string_view word) {
    if (at + word.size() > text.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (Lower(text[at + i]) != Lower(word[i])) return false;
    return true;
}

// The value of an attribute inside a tag's text (quoted with ' or ", or bare), or false without it.
bool TagAttribute(std::string_view tag, std::string_view name, std::string& value) {
    for (size_t at = 0; at + name.size() < tag.size(); ++at) {
        if (!StartsWithNoCase(tag, at, name)) continue;
        if (at > 0 && tag[at - 1] != ' ' && tag[at - 1] != '\t' && tag[at - 1] != '\n' && tag[at - 1] != '\r')
            continue;
        size_t p = at + name.size();
        while (p < tag.size() && tag[p] == ' ') ++p;
        if (p >= tag.size() || tag[p] != '=') continue;
        ++p;
        while (p < tag.size() && tag[p] == ' ') ++p;
        if (p >= tag.size()) return false;
        const char quote = tag[p] == '"' || tag[p] == '\'' ? tag[p] : 0;
        if (quote) ++p;
        size_t end = p;
        while (end < tag.size() && (quote ? tag[end] != quote : tag[end] != ' ' && tag[end] != '>')) ++end;
        value.assign(tag.substr(p, end - p));
        return true;
    }
    return false;
}

// The text of a cell: tags dropped, the few entities the service writes decoded, blanks at the ends cut.
std::string CellText(std::string_view inner) {
    std::string out;
    for (size_t at = 0; at < inner.size(); ++at) {
        if (inner[at] == '<') {
            const size_t close = inner.find('>', at);
            if (close == std::string_view::npos) break;
            at = close;
            continue;
        }
        if (inner[at] == '&') {
            static constexpr std::pair<std::string_view, char> kEntities[] = {
                {"&amp;", '&'},  {"&lt;", '<'},   {"&gt;", '>'},
                {"&quot;", '"'}, {"&nbsp;", ' '}, {"&#124;", '|'}};
            bool decoded = false;
            for (const auto& [entity, c] : kEntities)
                if (StartsWithNoCase(inner, at, entity)) {
                    out += c;
                    at += entity.size() - 1;
                    decoded = true;
                    break;
                }
            if (decoded) continue;
        }
        out += inner[at];
    }
    const size_t first = out.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::string();
    return out.substr(first, out.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

// ---- the fetcher ----

CWebBrowser::~CWebBrowser() {
    m_Cancel = true;
    Join();
}

void CWebBrowser::Join() {
    if (m_Worker.joinable()) m_Worker.join();
}

int CWebBrowser::Create(int top, int left, int width, int height) {
    Quit();
    m_Open = true;
    m_Visible = false;
    m_pParent = nullptr;
    m_Rect = Rect{left, top, left + width, top + height};
    m_Placement = m_Rect;
    return 1;
}

int32_t CWebBrowser::SetBars(int resizable, int toolBar, int statusBar, int addressBar, int menuBar) {
    if (!m_Open) return kFail;
    const int bars[kBarCount] = {resizable, toolBar, statusBar, addressBar, menuBar};
    for (int i = 0; i < kBarCount; ++i) m_Bars[i] = bars[i] == 1;
    return kOk;
}

int32_t CWebBrowser::Refresh() {
    if (!m_Open || m_History.empty()) return kFail;
    return Fetch(m_History[m_HistoryAt]) ? kOk : kFail;
}

int32_t CWebBrowser::GoBack() {
    if (!CanGoBack()) return kFail;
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
    m_Cancel = false;
    if (m_ReadyState == kReadyLoading) m_ReadyState = kReadyComplete;
    return kOk;
}

int32_t CWebBrowser::Quit() {
    const bool open = m_Open;
    m_Cancel = true;
    Join();
    m_Open = false;
    m_Visible = false;
    m_pParent = nullptr;
    m_History.clear();
    m_HistoryAt = 0;
    m_ReadyState = kReadyNone;
    std::lock_guard lock(m_Lock);
    m_Page.clear();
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
    const int width = (m_Placement.right - m_Placement.left) / 4;
    const int left = m_Placement.left + index * width;
    return Rect{left, m_Placement.top, left + width, m_Placement.top + kToolBarHeight};
}

bool CWebBrowser::ClickToolBar(int x, int y) {
    if (!IsVisible() || !HasBar(kToolBar)) return false;
    for (int i = 0; i < 4; ++i) {
        const Rect r = ToolBarButton(i);
        if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) continue;
        if (i == 0) GoBack();
        if (i == 1) GoForward();
        if (i == 2) Refresh();
        if (i == 3) Stop();
        return true;
    }
    return false;
}

const std::string& CWebBrowser::GetCurrentAddress() const {
    static const std::string kNone;
    return m_History.empty() ? kNone : m_History[m_HistoryAt];
}

bool CWebBrowser::Navigate(const std::string& address) {
    if (!m_Open || address.empty()) return false;
    if (!m_History.empty()) m_History.resize(m_HistoryAt + 1);
    m_History.push_back(address);
    if (m_History.size() > kHistoryLimit) m_History.erase(m_History.begin());
    m_HistoryAt = m_History.size() - 1;
    return Fetch(address);
}

bool CWebBrowser::Fetch(const std::string& address) {
    m_Cancel = true;
    Join();
    m_Cancel = false;
    {
        std::lock_guard lock(m_Lock);
        m_Page.clear();
    }
    m_ReadyState = kReadyLoading;
    m_Worker = win32::StartThread([this, address] {
        std::string page, type;
        const int rc = inet::HttpGet(address, page, kPageLimit, &type, {}, &m_Cancel);
        if (rc != inet::kHttpOk) {
            ClientLog("web page: fetching the page failed (%d)", rc);
            page.clear();
        } else if (type.find("utf-8") != std::string::npos || type.find("UTF-8") != std::string::npos) {
            page = win32::Utf8ToCodePage(page);
        }
        {
            std::lock_guard lock(m_Lock);
            m_Page = std::move(page);
        }
        m_ReadyState = kReadyComplete;
    });
    return true;
}

std::string CWebBrowser::TakePage() {
    std::lock_guard lock(m_Lock);
    return std::move(m_Page);
}

// ---- the consignment search ----

CConsignWebBrowser::CConsignWebBrowser() {
    s_pInstance = this;
}

CConsignWebBrowser::~CConsignWebBrowser() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

bool CConsignWebBrowser::Init(const std::string& address) {
    m_Address = address;
    m_Open = true;
    return true;
}

std::string CConsignWebBrowser::BuildSearchAddress(const std::string& listAddress,
                                                   const ConsignSearchQuery& q) {
    std::string out = listAddress;
    auto number = [&out](const char* key, int64_t value) { out += key + std::to_string(value); };
    number("?worldid=", q.worldId);
    number("&Page=", q.page);
    if (!q.name.empty()) out += "&name=" + inet::FormEncodeValue(q.name);
    if (!q.seller.empty()) out += "&seller=" + inet::FormEncodeValue(q.seller);
    if (q.levelMin >= 0 && q.levelMax >= 0) {
        number("&levels=", q.levelMin);
        number("&levele=", q.levelMax);
    }
    if (q.grade > 0) number("&grade=", q.grade == 1 ? 0 : q.grade == 2 ? 3 : q.grade == 3 ? 4 : q.grade);
    for (size_t n = 0; n < q.kinds.size(); ++n)
        if (q.kinds[n] > 0) number(("&kind" + std::to_string(n + 1) + "=").c_str(), q.kinds[n]);
    if (q.sortType > 0) {
        number("&sorttype=", q.sortType);
        number("&sort=", q.sortAscending ? 1 : 2);
    }
    return out;
}

bool CConsignWebBrowser::RequestSearch(const ConsignSearchQuery& query) {
    return Navigate(BuildSearchAddress(m_Address, query));
}

std::vector<std::string> CConsignWebBrowser::ScanPage(const std::string& html, int32_t* totalCount,
                                                      int32_t* totalPages) {
    std::vector<std::string> cells;
    const char* endText = g_pTextTable ? g_pTextTable->GetText(kEndOfListText) : nullptr;
    int tables = 0;
    for (size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
        const size_t close = html.find('>', at);
        if (close == std::string::npos) break;
        const std::string_view tag(html.data() + at + 1, close - at - 1);
        if (StartsWithNoCase(tag, 0, "input")) {
            std::string name, value;
            if (TagAttribute(tag, "name", name) && TagAttribute(tag, "value", value)) {
                if (name == "TotalCount" && totalCount)
                    *totalCount = static_cast<int32_t>(ConsignDecimal(value));
                if (name == "TotalPage" && totalPages)
                    *totalPages = static_cast<int32_t>(ConsignDecimal(value));
            }
        } else if (StartsWithNoCase(tag, 0, "table")) {
            ++tables;
        } else if (StartsWithNoCase(tag, 0, "/table")) {
            if (tables > 0) --tables;
        } else if (tables > 0 && (StartsWithNoCase(tag, 0, "td") || StartsWithNoCase(tag, 0, "th")) &&
                   (tag.size() == 2 || tag[2] == ' ' || tag[2] == '\t')) {
            // The cell ends at its closing tag, the next cell or row, or the table's end.
            size_t end = close + 1;
            while (end < html.size()) {
                end = html.find('<', end);
                if (end == std::string::npos) break;
                if (StartsWithNoCase(html, end + 1, "/td") || StartsWithNoCase(html, end + 1, "/th") ||
                    StartsWithNoCase(html, end + 1, "td") || StartsWithNoCase(html, end + 1, "th") ||
                    StartsWithNoCase(html, end + 1, "tr") || StartsWithNoCase(html, end + 1, "/tr") ||
                    StartsWithNoCase(html, end + 1, "/table"))
                    break;
                ++end;
            }
            if (end == std::string::npos) end = html.size();
            const std::string text = CellText(std::string_view(html).substr(close + 1, end - close - 1));
            if (text == "EMPTY" || (endText && *endText && text == endText)) break;
            cells.push_back(text);
            at = end - 1;
            continue;
        }
        at = close;
    }
    return cells;
}

bool CConsignWebBrowser::ParseRow(const std::string& text, ConsignSearchRow& row) {
    std::vector<std::string_view> fields;
    const std::string_view all(text);
    for (size_t at = 0;;) {
        const size_t bar = all.find('|', at);
        fields.push_back(all.substr(at, bar == std::string_view::npos ? std::string_view::npos : bar - at));
        if (bar == std::string_view::npos || fields.size() > kFieldCount) break;
        at = bar + 1;
    }
    if (fields.size() != kFieldCount) return false;
    row = ConsignSearchRow{};
    auto number = [&fields](size_t i) { return ConsignDecimal(fields[i]); };
    row.sellerName.assign(fields[0].substr(0, kSellerNameBytes));
    row.sellerId = static_cast<int32_t>(number(1));
    row.price = number(2);
    row.itemId = static_cast<uint32_t>(number(3));
    row.itemType = static_cast<uint32_t>(number(5));
    row.attribute5 = static_cast<uint16_t>(number(8));
    row.attribute6 = static_cast<int16_t>(static_cast<uint16_t>(number(9)));
    row.attribute7 = static_cast<int16_t>(static_cast<uint16_t>(number(10)));
    row.attribute8 = static_cast<int16_t>(static_cast<uint16_t>(number(11)));
    row.attribute11 = static_cast<uint8_t>(number(12));
    row.stack = static_cast<uint16_t>(number(13));
    if (row.stack == 0) row.stack = 1;
    for (size_t k = 0; k < row.optionIds.size(); ++k) {
        row.optionIds[k] = static_cast<uint8_t>(number(14 + 2 * k));
        row.optionValues[k] = static_cast<uint16_t>(number(15 + 2 * k));
    }
    row.minutes = static_cast<int32_t>(number(38));
    return true;
}

void CConsignWebBrowser::LoadResults() {
    m_CellTexts.clear();
    m_Rows.clear();
    if (GetReadyState() != kReadyComplete) return;
    m_CellTexts = ScanPage(TakePage(), &m_TotalCount, &m_TotalPages);
    for (const std::string& text : m_CellTexts) {
        ConsignSearchRow row;
        if (ParseRow(text, row)) m_Rows.push_back(std::move(row));
    }
}
