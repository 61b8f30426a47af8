#pragma once
// The help window (window 29): opening it shows the operator's FAQ page, with the player's account,
// character and server in the page address, in a page view over the window's page box. The page's text
// is drawn by the game itself. Without a FAQ host in the configuration ("GM_FAQ_HOST"), or when the page
// view cannot be made or the page does not come (host unreachable, an error answer), the box says that
// the page is not available. The mouse wheel scrolls a page longer than the box.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/CUIBase.h"
#include "windows/market/CConsignWebBrowser.h"

class CUIWindowMgr;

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
    // entities decoded, blank lines left out.
    static std::vector<std::string> PageLines(const std::string& html);
    bool IsPageShown() const { return m_bShown; }
    const CGMWebBrowser* GetBrowser() const { return m_pBrowser.get(); }
    // The page's lines once it has come (read when the window draws).
    const std::vector<std::string>& GetPageLines() const { return m_PageLines; }
    // The first page line drawn at the top of the box.
    size_t GetFirstLine() const { return m_FirstLine; }

private:
    void TakeBoxRect();
    void ClosePage();
    void TakeArrivedPage();
    size_t VisibleLineCount() const;

    CUIWindowMgr* m_pWindows;
    std::unique_ptr<CGMWebBrowser> m_pBrowser;
    bool m_bShown = false;
    int m_PageTop = 0, m_PageLeft = 0, m_PageWidth = 0, m_PageHeight = 0;
    std::vector<std::string> m_PageLines;
    size_t m_FirstLine = 0;
};
