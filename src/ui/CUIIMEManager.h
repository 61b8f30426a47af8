#pragma once
// The IME composition window.
// Minimal for now: holds nothing.
class CUIIMEManager {
public:
    CUIIMEManager();
    virtual ~CUIIMEManager();
    CUIIMEManager(const CUIIMEManager&) = delete;
    CUIIMEManager& operator=(const CUIIMEManager&) = delete;

    static CUIIMEManager* GetInstance() { return s_pInstance; }

private:
    inline static CUIIMEManager* s_pInstance = nullptr;
};
