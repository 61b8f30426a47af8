#pragma once
// What every composition window shares: the manager that owns it, the option-limit confirmation, the
// result routing entry points and the request-pending state the manager asks about.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "ui/CUIBase.h"
#include "windows/craft/CompositionRecords.h"

class CCompositionWindowMgr;
class CUIChildDlg;
class CUIEffect_SF;
class HalixItem;

// Event kind (0 button-down, 1 click, 2 hover) to control index to handler.
class CompositionHandlerTable {
public:
    using Handler = std::function<void()>;
    static constexpr int kButtonDown = 0, kClick = 1, kHover = 2;
    // A handler already registered for the pair stays.
    void RegisterHandler(int kind, int control, Handler handler);
    void RegisterHandlerRange(int kind, int first, int last, const Handler& handler);
    // Runs the handler of the pair; false without one.
    bool Run(int kind, int control) const;

private:
    std::map<int, std::map<int, Handler>> m_Handlers;
};

class CCompositionBase : public CUIBase {
public:
    static constexpr int32_t kWindowId = 253;
    static constexpr int32_t kOptionLimit = 12;
    static constexpr int32_t kConfirmTitleText = 609;
    static constexpr int32_t kConfirmText = 610;

    CCompositionBase(CCompositionWindowMgr* owner, int32_t type);
    ~CCompositionBase() override;

    int32_t GetType() const { return m_Type; }
    virtual bool ExceedsOptionLimit() { return false; }
    // The kind-61 box's answers (the option-item window's).
    virtual void SendComposition() {}
    virtual void CancelComposition() {}
    // Whether results of that reply belong to this window.
    virtual bool TakesReply(CompositionReply) const { return false; }
    virtual void StoreCompositionResult(const CompositionResult&) {}
    // Materials back, flags and records cleared.
    virtual void ResetComposition() {}
    virtual bool IsRequestPending() const { return false; }

    void ShowOptionLimitConfirm();
    void CloseConfirmDialog();
    CUIChildDlg* GetConfirmDialog() const { return m_pConfirm.get(); }
    bool IsGaugeRunning() const;
    bool IsMouseOver() override;

protected:
    CUIEffect_SF* ResultAnimation() const;
    // The confirmation's answer: OK runs `start`; either answer closes it.
    void AnswerConfirm(float elapsedSeconds, const std::function<void()>& start);
    // Runs the gauge and the result roll; true once both have ended (the roll then hidden).
    bool AdvanceResultRoll(float elapsedSeconds);
    // The release of the material windows: a click goes to `click`, a held bag item dropped on a control
    // to `put`.
    bool MaterialButtonUp(const std::function<void(int)>& click,
                          const std::function<bool(int, HalixItem*)>& put);

    CCompositionWindowMgr* m_pOwner;
    std::unique_ptr<CUIChildDlg> m_pConfirm;
    int32_t m_OptionLimit = kOptionLimit;
    uint8_t m_ExtraMaterial = 0;
    int32_t m_Type;
};

// The base of the windows that load a layout named at construction and act on the index of the
// control last clicked or hovered (the option-item window and its pages).
class CCompositionSubBase : public CCompositionBase {
public:
    CCompositionSubBase(const char* layout, CCompositionWindowMgr* owner, int32_t type, int32_t windowId);
    ~CCompositionSubBase() override;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;

    int32_t GetClickedIndex() const { return m_ClickedIndex; }
    int32_t GetHoveredIndex() const { return m_HoveredIndex; }
    uint8_t GetClickKind() const { return m_ClickKind; }
    const std::string& GetLayoutName() const { return m_LayoutName; }

protected:
    int32_t m_HoveredIndex = -1;
    std::string m_LayoutName;
    uint8_t m_ClickKind = 1;  // 0 after a button-down, 1 after a click
    int32_t m_ClickedIndex = -1;
    int32_t m_SubWindowId;
};
