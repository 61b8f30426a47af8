#pragma once
// The help window (window 29): opening it shows the operator's FAQ page with the player's account,
// character and server in the page address. The page opens in the desktop's browser; the window keeps
// its close button. Without a FAQ host in the configuration ("GM_FAQ_HOST") nothing is opened.
#include <cstdint>
#include <string>

#include "ui/CUIBase.h"

class CUIWindowMgr;

class CUIGMWebRequest : public CUIBase {
public:
    static constexpr int32_t kWindowId = 29;
    static constexpr int kControlCount = 3;
    static constexpr int kCloseButton = 1;
    static constexpr const char* kFaqPath = "/customboard/faq_list.asp";

    CUIGMWebRequest(CUIWindowMgr* windows, int x, int y, int width, int height);
    ~CUIGMWebRequest() override;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override { return false; }
    bool OnMouseMove() override;
    void Draw() override;
    void Show() override;
    void Hide() override;

    // The FAQ page's address for this host, every value percent-encoded.
    static std::string FaqAddress(const std::string& host, const std::string& account,
                                  const std::string& character, int32_t server);
    bool IsPageShown() const { return m_bShown; }

private:
    CUIWindowMgr* m_pWindows;
    bool m_bShown = false;
};
