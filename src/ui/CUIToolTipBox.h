#pragma once
// The tool-tip box.
// Minimal for now: holds nothing.
class CUIToolTipBox {
public:
    CUIToolTipBox();
    virtual ~CUIToolTipBox();
    CUIToolTipBox(const CUIToolTipBox&) = delete;
    CUIToolTipBox& operator=(const CUIToolTipBox&) = delete;

    static CUIToolTipBox* GetInstance() { return s_pInstance; }

private:
    inline static CUIToolTipBox* s_pInstance = nullptr;
};
