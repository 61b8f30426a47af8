#pragma once
// The consignment market's web page inside the game window.
// Minimal for now: Connect remembers the address; no page is shown.
#include <string>

class CWebBrowser {
public:
    virtual ~CWebBrowser() = default;
    // Quits and releases the browser.
    virtual void Quit() { m_Open = false; }
    bool IsOpen() const { return m_Open; }

protected:
    bool m_Open = false;
};

class CConsignWebBrowser : public CWebBrowser {
public:
    CConsignWebBrowser();
    ~CConsignWebBrowser() override;
    CConsignWebBrowser(const CConsignWebBrowser&) = delete;
    CConsignWebBrowser& operator=(const CConsignWebBrowser&) = delete;

    static CConsignWebBrowser* GetInstance() { return s_pInstance; }
    static void SetInstance(CConsignWebBrowser* browser) { s_pInstance = browser; }

    // Creates the browser hidden on the address.
    void Connect(const std::string& address);
    const std::string& GetAddress() const { return m_Address; }

private:
    inline static CConsignWebBrowser* s_pInstance = nullptr;
    std::string m_Address;
};
