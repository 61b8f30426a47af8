/*
 * Fetches a help page through a browser object and draws it as plain wrapped text with clickable
 * links. Show opens the address; Draw and the mouse wheel poll until the page is complete, then
 * ReadPage turns the HTML into lines and links and WrapPage cuts the lines into rows. Links are
 * byte ranges in lines and rows are byte ranges too, so drawing and hit testing both split a row
 * with RowParts. A followed link is resolved against the current address and empties the page,
 * which lets the next poll take the new one. Hide and Show both drop the old page.
 */
#include "windows/hud/CUIGMWebRequest.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "core/CVariableManagerClass.h"
#include "core/ClientLog.h"
#include "core/LoginState.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "platform/inet/Inet.h"
#include "platform/win32/Crt.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIWindowFrame.h"

namespace {

constexpr int kPageFont = 2;
constexpr int kPageLineHeight = 14;
constexpr int kPageMargin = 4;
constexpr uint32_t kPageColour = 0xFFFFFFFF;
constexpr uint32_t kLinkColour = 0xFF7FC8FF;
// Bytes of a line measured at once when it is wrapped: far more than a row holds.
constexpr size_t kWrapPiece = 512;

// DecodeHtmlEntity appends the decoded character and returns the bytes it used; on 0 the ampersand
// is copied as it stands. "a=1&amp;b=2" becomes "a=1&b=2".
std::string DecodeEntities(std::string_view text) {
    std::string out;
    for (size_t at = 0; at < text.size();) {
        const size_t used = text[at] == '&' ? DecodeHtmlEntity(text, at, out) : 0;
        if (used) {
            at += used;
        } else {
            out += text[at++];
        }
    }
    return out;
}

}  // namespace

CUIGMWebRequest::CUIGMWebRequest(CUIWindowMgr* windows, int x, int y, int width, int height)
    : CUIBase(kWindowId, x, y, width, height), m_pWindows(windows) {
    LoadCountedLayout(*this, "GM_Help.ui", kControlCount);
}

CUIGMWebRequest::~CUIGMWebRequest() = default;

// Trailing slashes of the host are dropped before the path is added. The account and character
// names are form-encoded, so an "&" in a name becomes "%26" and does not start a new query field.
std::string CUIGMWebRequest::FaqAddress(const std::string& host, const std::string& account,
                                        const std::string& character, int32_t server) {
    std::string address = host;
    while (!address.empty() && address.back() == '/') address.pop_back();
    return address + kFaqPath + "?strid=" + inet::FormEncodeValue(account) +
           "&char_name=" + inet::FormEncodeValue(character) + "&serverid=" + std::to_string(server);
}

CGMWebBrowser::~CGMWebBrowser() = default;

// Each step needs the one before it, and the first failure ends the call with false. Create
// reports success as 1, while SetBars reports failure as a negative number.
bool CGMWebBrowser::Open(const std::string& address, int top, int left, int width, int height,
                         const void* parent) {
    m_Address = address;
    if (Create(top, left, width, height) != 1) return false;
    if (!AttachToWindow(parent)) return false;
    if (SetBars(0, 0, 0, 0, 0) < 0) return false;
    return Navigate(m_Address);
}

// One pass over the HTML: text gathers in a line, block tags and newlines flush it, and other tags
// vanish. Lines come out trimmed and without empty ones; link ranges are half-open byte offsets
// into their trimmed line.
CUIGMWebRequest::PageText CUIGMWebRequest::ReadPage(const std::string& html) {
    PageText page;
    std::string line;
    // The links of the line being built, and the one still open (its text goes on past a break).
    std::vector<PageLink> lineLinks;
    bool linkOpen = false;
    PageLink open;
    // Records the open link's stretch on the current line but leaves linkOpen set. Its start goes
    // to 0, so a link that runs past a break continues from the beginning of the next line. The
    // limit counts stored links and those still waiting on this line.
    auto closeLink = [&] {
        if (!linkOpen) return;
        open.end = line.size();
        if (open.end > open.begin && page.links.size() + lineLinks.size() < kMaxPageLinks)
            lineLinks.push_back(open);
        open.begin = 0;
    };
    auto flush = [&] {
        closeLink();
        const size_t first = line.find_first_not_of(' ');
        if (first != std::string::npos) {
            const size_t last = line.find_last_not_of(' ') + 1;
            for (PageLink& link : lineLinks) {
                link.line = page.lines.size();
                // Link offsets were taken before trimming and are moved to match it. For two
                // blanks, "Help" and one blank, first is 2 and last is 6, so a link over 0 to 7
                // becomes 0 to 4. One that covered just blanks ends up empty and is dropped.
                link.begin = std::clamp(link.begin, first, last) - first;
                link.end = std::clamp(link.end, first, last) - first;
                if (link.end > link.begin && page.links.size() < kMaxPageLinks)
                    page.links.push_back(std::move(link));
            }
            page.lines.push_back(line.substr(first, last - first));
        }
        lineLinks.clear();
        line.clear();
    };
    size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        if (c == '<') {
            const size_t end = html.find('>', i);
            // A tag that is never closed ends the page; the text gathered so far is still flushed
            // after the loop.
            if (end == std::string::npos) break;
            // Sixteen bytes are enough for the names compared below and spare lowercasing a long
            // tag. The name search skips a leading slash: "/A " gives "/a", and "br/" gives "br".
            const std::string tag = win32::CrtToLower(html.substr(i + 1, std::min<size_t>(end - i - 1, 16)));
            const size_t nameEnd = tag.find_first_of(" /\t\r\n", tag[0] == '/' ? 1 : 0);
            const std::string name = tag.substr(0, nameEnd);
            // Attributes are read from the full tag in its own letter case, since the lowered copy
            // is cut short and would alter the link address.
            const std::string_view whole(html.data() + i + 1, end - i - 1);
            i = end + 1;
            if (name == "script" || name == "style") {
                // Their text is no page text: skip to their closing tag.
                const std::string close = "</" + name;
                size_t at = i;
                // Tests the text at each "<" for the closing tag. The position stops on that tag,
                // which the main loop then drops as an ordinary tag; without one, the rest of the
                // page is skipped.
                while (at < html.size() && win32::CrtToLower(html.substr(at, close.size())) != close) {
                    const size_t next = html.find('<', at + 1);
                    at = next == std::string::npos ? html.size() : next;
                }
                i = at;
                continue;
            }
            if (name == "a" || name == "/a") {
                // A new anchor also ends the previous one, so links do not nest. An anchor with no
                // address, or with one that is too long, leaves its text plain.
                closeLink();
                linkOpen = false;
                std::string href;
                if (name == "a" && HtmlTagAttribute(whole, "href", href) && !href.empty() &&
                    href.size() <= kMaxLinkAddress) {
                    // The line number and the end are not known yet: closeLink sets the end and
                    // flush sets the line.
                    open = PageLink{0, line.size(), 0, DecodeEntities(href)};
                    linkOpen = true;
                }
                continue;
            }
            static const char* const kBreaks[] = {"br",  "p",  "/p",  "div",   "/div",   "tr",
                                                  "/tr", "li", "/li", "h1",    "/h1",    "h2",
                                                  "/h2", "h3", "/h3", "table", "/table", "td"};
            for (const char* b : kBreaks)
                if (name == b) {
                    flush();
                    break;
                }
            continue;
        }
        if (c == '&') {
            // A decoded entity goes straight into the line, past the blank folding below. An
            // ampersand that starts no entity falls through and is kept as text.
            const size_t used = DecodeHtmlEntity(html, i, line);
            if (used) {
                i += used;
                continue;
            }
        }
        if (c == '\n') {
            flush();
        } else if (c == '\r' || c == '\t') {
            line += ' ';
        } else if (static_cast<unsigned char>(c) < 0x20) {
            // Other control bytes are no text.
        } else if (c != ' ' || (!line.empty() && line.back() != ' ')) {
            // Reached by a blank only when it follows a non-blank character, so runs of blanks
            // shrink to one and a line does not begin with one.
            line += c;
        }
        ++i;
    }
    // The last line may have no break after it.
    flush();
    return page;
}

// Returns half-open byte ranges of the line, one for each row, with the blanks at both row ends
// left out. It stops at maxRows, so a long line may be returned in part. Each turn moves forward
// by at least one character, which is what ends the loop.
std::vector<std::pair<size_t, size_t>> CUIGMWebRequest::WrapLine(const FontClass& fonts, int font,
                                                                 const std::string& line, int width,
                                                                 size_t maxRows) {
    std::vector<std::pair<size_t, size_t>> rows;
    // A byte with its high bit set starts a two-byte character, unless it is the line's last byte.
    // All cuts step by this size so that a character is not split between rows.
    auto charBytes = [&line](size_t at) -> size_t {
        return (static_cast<unsigned char>(line[at]) & 0x80) && at + 1 < line.size() ? 2 : 1;
    };
    size_t pos = 0;
    while (pos < line.size() && rows.size() < maxRows) {
        while (pos < line.size() && line[pos] == ' ') ++pos;
        if (pos >= line.size()) break;
        // The font measures a limited text: take whole characters, more than a row can hold.
        size_t piece = pos;
        while (piece < line.size() && piece - pos + charBytes(piece) <= kWrapPiece) piece += charBytes(piece);
        const std::string text = line.substr(pos, piece - pos);
        const int whole = fonts.GetTextWidth(text.c_str(), font);
        if (whole < 0) {
            // Nothing to measure with: the line stays one row.
            rows.emplace_back(pos, line.find_last_not_of(' ') + 1);
            break;
        }
        size_t fit = text.size();
        if (whole > width) {
            // Example with 7-pixel characters and a 100-pixel row: a returned prefix of 15
            // measures 105, so fit drops to the last character's start, 14 (98 pixels). Trying 15
            // again below is too wide, and 14 stays.
            fit = static_cast<size_t>(std::max(0, fonts.FitTextToWidth(font, text.c_str(), width)));
            // That prefix reaches the width; its last character may pass it.
            size_t lastStart = 0;
            for (size_t at = pos; at < pos + fit; at += charBytes(at)) lastStart = at - pos;
            if (fit > 0 && fonts.GetTextWidth(text.substr(0, fit).c_str(), font) > width) fit = lastStart;
            // It also stops before a two-byte character that would just fill the row.
            if (fit < text.size()) {
                const size_t next = fit + charBytes(pos + fit);
                if (fonts.GetTextWidth(text.substr(0, next).c_str(), font) <= width) fit = next;
            }
        }
        size_t end = pos + fit;
        // The row would end inside a word, so it goes back to its last blank. "open the door" with
        // room for 11 bytes stops at offset 8, giving the rows 0 to 8 and 9 to 13. A word longer
        // than the row has no blank and is cut where it is full.
        if (end < line.size() && line[end] != ' ') {
            size_t space = std::string::npos;
            for (size_t at = pos; at < end; at += charBytes(at))
                if (line[at] == ' ') space = at;
            if (space != std::string::npos) end = space;
        }
        // A character wider than the whole row still takes one.
        if (end == pos) end = pos + charBytes(pos);
        size_t rowEnd = end;
        while (rowEnd > pos && line[rowEnd - 1] == ' ') --rowEnd;
        rows.emplace_back(pos, rowEnd);
        pos = end;
    }
    return rows;
}

std::string CUIGMWebRequest::ResolveLink(const std::string& base, const std::string& href) {
    const size_t first = href.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::string();
    std::string link = href.substr(first, href.find_last_not_of(" \t\r\n") + 1 - first);
    if (link.size() > kMaxLinkAddress) return std::string();
    for (char c : link)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return std::string();
    // The fragment is not sent to a server. A link that is just "#top" becomes empty here and is
    // refused, so it does not load the page again.
    link = link.substr(0, link.find('#'));
    if (link.empty()) return std::string();

    // The base's scheme and host ("http://host:port") and its path without the query.
    const size_t baseScheme = base.find("://");
    if (baseScheme == std::string::npos) return std::string();
    const std::string scheme = win32::CrtToLower(base.substr(0, baseScheme));
    if (scheme != "http" && scheme != "https") return std::string();
    const size_t hostEnd = std::min(base.find_first_of("/?#", baseScheme + 3), base.size());
    const std::string origin = base.substr(0, hostEnd);
    std::string basePath = base.substr(hostEnd, base.find_first_of("?#", hostEnd) - hostEnd);
    if (basePath.empty()) basePath = "/";

    std::string address;
    // A colon marks a scheme only if it comes before any slash or question mark: "page?u=a:b" is a
    // relative link, while "mailto:x" is caught here and refused.
    const size_t colon = link.find_first_of(":/?");
    if (colon != std::string::npos && link[colon] == ':') {
        const std::string linkScheme = win32::CrtToLower(link.substr(0, colon));
        if ((linkScheme != "http" && linkScheme != "https") || link.compare(colon, 3, "://") != 0)
            return std::string();
        address = linkScheme + link.substr(colon);
    } else if (link.compare(0, 2, "//") == 0) {
        address = scheme + ":" + link;
    } else if (link[0] == '/') {
        address = origin + link;
    } else if (link[0] == '?') {
        address = origin + basePath + link;
    } else {
        // Keeps the base path up to its last slash, so "/faq/list.php" contributes "/faq/".
        address = origin + basePath.substr(0, basePath.rfind('/') + 1) + link;
    }

    // The path's "." and ".." parts.
    const size_t pathAt = std::min(address.find_first_of("/?", address.find("://") + 3), address.size());
    const size_t queryAt = std::min(address.find('?', pathAt), address.size());
    std::vector<std::string> parts;
    const std::string path = address.substr(pathAt, queryAt - pathAt);
    // Each part keeps its leading slash, so joining them rebuilds the path. A ".." at the root
    // removes nothing, and a final "." or ".." leaves a slash: "/a/b/.." becomes "/a/".
    for (size_t at = 0; at < path.size();) {
        const size_t slash = std::min(path.find('/', at + 1), path.size());
        const std::string part = path.substr(at, slash - at);
        if (part == "/..") {
            if (!parts.empty()) parts.pop_back();
            if (slash == path.size()) parts.push_back("/");
        } else if (part == "/.") {
            if (slash == path.size()) parts.push_back("/");
        } else {
            parts.push_back(part);
        }
        at = slash;
    }
    std::string out = address.substr(0, pathAt);
    for (const std::string& part : parts) out += part;
    if (parts.empty()) out += '/';
    out += address.substr(queryAt);
    // Blanks and the bytes of two-byte characters travel percent-encoded.
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (char c : out) {
        const auto b = static_cast<unsigned char>(c);
        // The byte 0xB0 becomes "%B0". A percent sign is copied unchanged, so parts that are
        // already encoded are not encoded twice.
        if (b == ' ' || b >= 0x80) {
            encoded += '%';
            encoded += kHex[b >> 4];
            encoded += kHex[b & 15];
        } else {
            encoded += c;
        }
    }
    // Encoding can triple a byte's length, so the limit is tested again on the result.
    return encoded.size() > kMaxLinkAddress ? std::string() : encoded;
}

// The page area follows the layout's box control; without that control the last known rectangle
// stays in use.
void CUIGMWebRequest::TakeBoxRect() {
    if (const CUIControlBase* box = GetControl(kPageBox)) {
        m_PageTop = box->m_Y;
        m_PageLeft = box->m_X;
        m_PageWidth = box->m_Width;
        m_PageHeight = box->m_Height;
    }
}

// Can be called with no browser. The browser is hidden and told to quit before it is destroyed,
// and the text, rows and scroll position go with it.
void CUIGMWebRequest::ClosePage() {
    if (m_pBrowser) {
        m_pBrowser->SetVisible(false);
        m_pBrowser->Quit();
        m_pBrowser.reset();
    }
    m_bShown = false;
    m_Page = PageText{};
    m_Rows.clear();
    m_FirstLine = 0;
}

// Polled from Draw and the wheel, and does its work once for a page: stored lines block a second
// read until ClosePage or FollowLink empties them.
void CUIGMWebRequest::TakeArrivedPage() {
    if (!m_bShown || !m_pBrowser || !m_Page.lines.empty() ||
        m_pBrowser->GetReadyState() != CWebBrowser::kReadyComplete)
        return;
    m_Page = ReadPage(m_pBrowser->TakePage());
    m_FirstLine = 0;
    // WrapWidth is at least 1 while a browser exists, so 0 matches no width and forces a new wrap.
    m_WrappedWidth = 0;
    WrapPage();
    if (m_Page.lines.empty()) {
        // A failed fetch leaves no page text; an empty view would look like a hung window.
        ClientLog("help window: the FAQ page did not come");
        // With m_bShown off, Draw puts the unavailable text in place of the page.
        m_pBrowser->SetVisible(false);
        m_bShown = false;
    }
}

// Counts whole rows: a height of 200 holds 14 rows of 14 pixels, and the 4 left over are not used.
size_t CUIGMWebRequest::VisibleLineCount() const {
    if (!m_pBrowser) return 0;
    const int height = m_pBrowser->GetPlacement().bottom - RowTop();
    return height > 0 ? static_cast<size_t>(height / kPageLineHeight) : 0;
}

int CUIGMWebRequest::RowTop() const {
    if (!m_pBrowser) return m_PageTop;
    const int top = m_pBrowser->GetPlacement().top + 2;
    return m_pBrowser->HasBar(CWebBrowser::kToolBar) ? top + CWebBrowser::kToolBarHeight : top;
}

int CUIGMWebRequest::WrapWidth() const {
    if (!m_pBrowser) return 0;
    const CWebBrowser::Rect& place = m_pBrowser->GetPlacement();
    // The lower limit of 1 keeps the width positive for a very narrow box; a 300-pixel one gives
    // 292.
    return std::max(1, place.right - place.left - 2 * kPageMargin);
}

// Does nothing when the width is unchanged and rows exist, so a plain move of the window costs no
// measuring. Otherwise the rows are rebuilt from the stored lines.
void CUIGMWebRequest::WrapPage() {
    const int width = WrapWidth();
    if (width == m_WrappedWidth && !m_Rows.empty()) return;
    // The row on top stays on top: the first row of its line after the new wrap.
    const size_t topLine = m_FirstLine < m_Rows.size() ? m_Rows[m_FirstLine].line : 0;
    m_Rows.clear();
    m_WrappedWidth = width;
    const FontClass* fonts = FontClass::GetInstance();
    for (size_t line = 0; line < m_Page.lines.size() && m_Rows.size() < kMaxPageRows; ++line) {
        // Without fonts nothing can be measured, so each line becomes a single row.
        if (!fonts) {
            m_Rows.push_back({line, 0, m_Page.lines[line].size()});
            continue;
        }
        for (const auto& [begin, end] :
             WrapLine(*fonts, kPageFont, m_Page.lines[line], width, kMaxPageRows - m_Rows.size()))
            m_Rows.push_back({line, begin, end});
    }
    if (m_Rows.size() >= kMaxPageRows)
        ClientLogOnce("gm.faq.rows", "help window: the page is cut at %zu rows", kMaxPageRows);
    m_FirstLine = 0;
    while (m_FirstLine + 1 < m_Rows.size() && m_Rows[m_FirstLine].line < topLine) ++m_FirstLine;
    const size_t rows = VisibleLineCount();
    // The scroll position may not pass the last full view: 50 rows with 14 visible allow at most
    // 36.
    m_FirstLine = std::min(m_FirstLine, m_Rows.size() > rows ? m_Rows.size() - rows : 0);
}

std::string CUIGMWebRequest::RowText(size_t row) const {
    if (row >= m_Rows.size()) return std::string();
    const PageRow& r = m_Rows[row];
    return m_Page.lines[r.line].substr(r.begin, r.end - r.begin);
}

// Splits a row into plain stretches (link -1) and link stretches, in order and without gaps. A row
// over 0 to 20 with a link at 5 to 9 gives 0 to 5, 5 to 9 and 9 to 20. This relies on ReadPage
// storing links from left to right; a link wrapped over two rows gives a part in each, with the
// same index.
std::vector<CUIGMWebRequest::RowPart> CUIGMWebRequest::RowParts(const PageRow& row) const {
    std::vector<RowPart> parts;
    size_t at = row.begin;
    for (size_t i = 0; i < m_Page.links.size(); ++i) {
        const PageLink& link = m_Page.links[i];
        if (link.line != row.line) continue;
        const size_t begin = std::max(link.begin, at);
        const size_t end = std::min(link.end, row.end);
        if (begin >= end) continue;
        if (begin > at) parts.push_back({at, begin, -1});
        parts.push_back({begin, end, static_cast<int>(i)});
        at = end;
    }
    if (at < row.end) parts.push_back({at, row.end, -1});
    return parts;
}

// Returns the index of the link under the point, or -1.
int CUIGMWebRequest::LinkAt(int x, int y) const {
    if (!m_bShown || !m_pBrowser || !m_pBrowser->IsVisible() || m_Rows.empty()) return -1;
    const CWebBrowser::Rect& place = m_pBrowser->GetPlacement();
    const int top = RowTop();
    // Points above the first row must be refused before the division, since a negative row would
    // turn into a huge unsigned number.
    if (y < top || x < place.left + kPageMargin || x >= place.right - kPageMargin) return -1;
    const size_t row = m_FirstLine + static_cast<size_t>((y - top) / kPageLineHeight);
    // The second test refuses rows that exist but lie below the visible part.
    if (row >= m_Rows.size() || row - m_FirstLine >= VisibleLineCount()) return -1;
    const FontClass* fonts = FontClass::GetInstance();
    if (!fonts) return -1;
    const PageRow& r = m_Rows[row];
    const std::string& line = m_Page.lines[r.line];
    const int left = place.left + kPageMargin;
    for (const RowPart& part : RowParts(r)) {
        if (part.link < 0) continue;
        // Both edges are measured from the row's start, as Draw does to place the text, so the
        // clickable area matches what is seen.
        const int from =
            left + fonts->GetTextWidth(line.substr(r.begin, part.begin - r.begin).c_str(), kPageFont);
        const int to =
            left + fonts->GetTextWidth(line.substr(r.begin, part.end - r.begin).c_str(), kPageFont);
        if (x >= from && x < to) return part.link;
    }
    return -1;
}

bool CUIGMWebRequest::FollowLink(size_t link) {
    if (!m_pBrowser || link >= m_Page.links.size()) return false;
    // The address is worked out while the page still holds the link. If it is refused or the
    // navigation fails, the current page stays on view.
    const std::string address = ResolveLink(m_pBrowser->GetCurrentAddress(), m_Page.links[link].href);
    if (address.empty()) {
        ClientLog("help window: a link that is no web page was not followed");
        return false;
    }
    if (!m_pBrowser->Navigate(address)) return false;
    m_Page = PageText{};
    m_Rows.clear();
    m_FirstLine = 0;
    return true;
}

void CUIGMWebRequest::Show() {
    CUIBase::Show();
    // Showing the window again starts a fresh fetch. The box rectangle is taken before the browser
    // is opened, because Open places the browser with it.
    ClosePage();
    TakeBoxRect();
    const CVariableManagerClass* variables = CVariableManagerClass::GetInstance();
    const std::string host = variables ? variables->GetString("GM_FAQ_HOST") : std::string();
    if (host.empty()) {
        ClientLogOnce("gm.faq.nohost",
                      "help window: no GM_FAQ_HOST configured; the FAQ page is not available");
        return;
    }
    const CPlayer* player = CPlayer::GetLocalPlayer();
    const std::string address = FaqAddress(
        host, g_LoginState.accountId, player ? player->GetName() : std::string(), g_LoginState.serverNumber);
    auto browser = std::make_unique<CGMWebBrowser>();
    const void* parent = m_pWindows ? static_cast<const void*>(m_pWindows) : CUIWindowMgr::GetInstance();
    // The browser becomes a member only after it has opened. On failure the local object is
    // destroyed and Draw shows the unavailable text.
    if (!browser->Open(address, m_PageTop, m_PageLeft, m_PageWidth, m_PageHeight, parent)) {
        ClientLog("help window: the FAQ page could not be opened");
        return;
    }
    browser->SetVisible(true);
    m_pBrowser = std::move(browser);
    m_bShown = true;
}

void CUIGMWebRequest::Hide() {
    CUIBase::Hide();
    ClosePage();
}

// The order matters: the controls follow the window, the page area follows its box, the browser
// takes that area, and the wrap then reads its width from the browser's placement.
void CUIGMWebRequest::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    ArrangeControls();
    TakeBoxRect();
    if (m_pBrowser && m_pBrowser->SetRect(m_PageTop, m_PageLeft, m_PageWidth, m_PageHeight) < 0)
        m_bShown = false;
    if (!m_Page.lines.empty()) WrapPage();
}

bool CUIGMWebRequest::OnLButtonDown() {
    for (CUIControlBase* control : m_Controls)
        if (control && control->OnLButtonDown()) return true;
    return false;
}

// The browser's tool bar is asked first, then the page's links, then the window's controls, so one
// release triggers one action.
bool CUIGMWebRequest::OnLButtonUp() {
    if (const InputDeviceClass* input = InputDeviceClass::GetInstance();
        input && m_pBrowser && m_pBrowser->ClickToolBar(input->GetMouseX(), input->GetMouseY()))
        return true;
    if (const InputDeviceClass* input = InputDeviceClass::GetInstance()) {
        const int link = LinkAt(input->GetMouseX(), input->GetMouseY());
        if (link >= 0) {
            Services().Sound().PlayInterfaceSound("click.wav");
            // The release counts as taken even if the link is refused, so it does not reach a
            // control beneath.
            FollowLink(static_cast<size_t>(link));
            return true;
        }
    }
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control || !control->OnLButtonUp()) continue;
        if (i == kCloseButton) CloseWithClick(*this, m_pWindows);
        return true;
    }
    return false;
}

bool CUIGMWebRequest::OnMouseMove() {
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return IsMouseOver();
}

bool CUIGMWebRequest::OnMouseWheel(int steps) {
    TakeArrivedPage();
    if (!m_bShown || m_Rows.empty()) return false;
    const size_t rows = VisibleLineCount();
    const int64_t last = m_Rows.size() > rows ? static_cast<int64_t>(m_Rows.size() - rows) : 0;
    // Positive steps scroll towards the top. Signed arithmetic allows the result to go below zero
    // before the clamp: row 2 with 3 steps gives -1, which becomes 0.
    m_FirstLine =
        static_cast<size_t>(std::clamp<int64_t>(static_cast<int64_t>(m_FirstLine) - steps, 0, last));
    return true;
}

void CUIGMWebRequest::Draw() {
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (CUIControlBase* control : m_Controls) DrawControl(control);
    // Taken before the text is drawn, so a page that has just arrived appears in this same frame.
    TakeArrivedPage();
    FontClass* fonts = FontClass::GetInstance();
    if (!fonts) return;
    if (!m_bShown || !m_pBrowser) {
        fonts->PutStringToRectText(
            kPageFont, RECT{m_PageLeft, m_PageTop, m_PageLeft + m_PageWidth, m_PageTop + m_PageHeight}, 3,
            kPageColour, 2, kUnavailableText);
        return;
    }
    if (!m_pBrowser->IsVisible()) return;
    const CWebBrowser::Rect& place = m_pBrowser->GetPlacement();
    if (m_pBrowser->HasBar(CWebBrowser::kToolBar)) {
        for (int i = 0; i < 4; ++i) {
            const CWebBrowser::Rect r = m_pBrowser->ToolBarButton(i);
            fonts->PutStringToRectText(kPageFont, RECT{r.left, r.top, r.right, r.bottom}, 3, kPageColour, 2,
                                       CWebBrowser::kToolBarNames[i]);
        }
    }
    const int left = place.left + kPageMargin;
    const int right = place.right - kPageMargin;
    int y = RowTop();
    for (size_t i = m_FirstLine; i < m_Rows.size(); ++i) {
        // A row that would cross the lower edge is left out, in line with VisibleLineCount.
        if (y + kPageLineHeight > place.bottom) break;
        const PageRow& row = m_Rows[i];
        const std::string& line = m_Page.lines[row.line];
        for (const RowPart& part : RowParts(row)) {
            // A negative width, which WrapLine treats as nothing to measure with, is raised to 0
            // so the part does not start left of the margin.
            const int x =
                left + std::max(0, fonts->GetTextWidth(line.substr(row.begin, part.begin - row.begin).c_str(),
                                                       kPageFont));
            fonts->PutStringToRectText(kPageFont, RECT{x, y, right, y + kPageLineHeight}, 8,
                                       part.link < 0 ? kPageColour : kLinkColour, 2,
                                       line.substr(part.begin, part.end - part.begin).c_str());
        }
        y += kPageLineHeight;
    }
}
