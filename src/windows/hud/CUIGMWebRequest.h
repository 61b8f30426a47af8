#pragma once
// The help window (window 29): opening it shows the operator's FAQ page, with the player's account,
// character and server in the page address, in a page view over the window's page box. The page's text
// is drawn by the game itself. Without a FAQ host in the configuration ("GM_FAQ_HOST"), or when the page
// view cannot be made or the page does not come (host unreachable, an error answer), the box says that
// the page is not available. Long lines wrap to the box; the mouse wheel scrolls the rows of a page
// longer than the box. A page's links show in their own colour and a click on one opens its page.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/CUIBase.h"
#include "windows/market/CConsignWebBrowser.h"

class CUIWindowMgr;
class FontClass;

class CGMWebBrowser : public CWebBrowser {
public:
    ~CGMWebBrowser() override;
    // Makes the view at the rectangle, attaches it to the parent without bars and starts the page.
    bool Open(const std::string& address, int top, int left, int width, int height, const void* parent);
    const std::string& GetAddress() const { return m_Address; }

private:
    std::string m_Address;
};

class CUIGMWebRequest : public CUIBase {
public:
    static constexpr int32_t kWindowId = 29;
    static constexpr int kControlCount = 3;
    static constexpr int kCloseButton = 1;
    static constexpr int kPageBox = 2;
    static constexpr const char* kFaqPath = "/customboard/faq_list.asp";
    static constexpr const char* kUnavailableText = "The help page is not available.";
    static constexpr size_t kMaxPageLinks = 256;
    static constexpr size_t kMaxLinkAddress = 1024;
    static constexpr size_t kMaxPageRows = 5000;

    // A link's text on one page line (bytes begin..end of the line) and its address as the page wrote it.
    struct PageLink {
        size_t line = 0;
        size_t begin = 0;
        size_t end = 0;
        std::string href;
    };
    struct PageText {
        std::vector<std::string> lines;
        std::vector<PageLink> links;
    };
    // One drawn row: bytes begin..end of a page line.
    struct PageRow {
        size_t line = 0;
        size_t begin = 0;
        size_t end = 0;
    };

    CUIGMWebRequest(CUIWindowMgr* windows, int x, int y, int width, int height);
    ~CUIGMWebRequest() override;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override { return false; }
    bool OnMouseMove() override;
    bool OnMouseWheel(int steps) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetRect(int x, int y, int width, int height) override;

    // The FAQ page's address for this host, every value percent-encoded.
    static std::string FaqAddress(const std::string& host, const std::string& account,
                                  const std::string& character, int32_t server);
    // The text lines of a page: tags dropped, line-breaking tags and line ends kept as breaks, the common
    // entities decoded, blank lines left out; with the links (<a href>) over them, at most kMaxPageLinks.
    static PageText ReadPage(const std::string& html);
    // The byte ranges of the rows a line breaks into to fit the width: at a space where the row has one,
    // otherwise inside the word, never inside a two-byte character; blanks at a break are left out.
    // At most maxRows rows.
    static std::vector<std::pair<size_t, size_t>> WrapLine(const FontClass& fonts, int font,
                                                           const std::string& line, int width,
                                                           size_t maxRows = SIZE_MAX);
    // The address a link leads to from the page at base, relative ones resolved against it; empty for a
    // link that is no web page (another scheme, a control byte, too long) or a place on the same page.
    static std::string ResolveLink(const std::string& base, const std::string& href);
    bool IsPageShown() const { return m_bShown; }
    const CGMWebBrowser* GetBrowser() const { return m_pBrowser.get(); }
    // The page's lines once it has come (read when the window draws).
    const std::vector<std::string>& GetPageLines() const { return m_Page.lines; }
    const std::vector<PageLink>& GetPageLinks() const { return m_Page.links; }
    // The page's rows as wrapped to the box, and the text of one.
    const std::vector<PageRow>& GetPageRows() const { return m_Rows; }
    std::string RowText(size_t row) const;
    // The first row drawn at the top of the box.
    size_t GetFirstLine() const { return m_FirstLine; }

private:
    void TakeBoxRect();
    void ClosePage();
    void TakeArrivedPage();
    size_t VisibleLineCount() const;
    int WrapWidth() const;
    void WrapPage();
    int RowTop() const;
    // The parts of a row from its start: byte ranges of the line and the link each shows (-1 for none).
    struct RowPart {
        size_t begin;
        size_t end;
        int link;
    };
    std::vector<RowPart> RowParts(const PageRow& row) const;
    // The link under a screen point, or -1.
    int LinkAt(int x, int y) const;
    bool FollowLink(size_t link);

    CUIWindowMgr* m_pWindows;
    std::unique_ptr<CGMWebBrowser> m_pBrowser;
    bool m_bShown = false;
    int m_PageTop = 0, m_PageLeft = 0, m_PageWidth = 0, m_PageHeight = 0;
    PageText m_Page;
    std::vector<PageRow> m_Rows;
    int m_WrappedWidth = 0;
    size_t m_FirstLine = 0;
};
