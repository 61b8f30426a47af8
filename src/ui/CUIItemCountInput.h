#pragma once
// The small number prompt a window puts at the mouse pointer when it needs a count (items or money to
// trade, deposit, buy, sell or bet). Not a window of the window manager: the owner creates it, keeps
// the only pointer, forwards its input and frame calls, polls the result, reads the count and deletes it.
#include <cstdint>
#include <memory>
#include <string>

#include "ui/CUIBase.h"

class CUIChildDlg;

class CUIItemCountInput : public CUIBase {
public:
    static constexpr int32_t kWindowId = 87;
    static constexpr int32_t kDialogId = 131;
    static constexpr uint16_t kDigitLimit = 19;
    static constexpr int32_t kNone = 255;

    CUIItemCountInput(CUIBase* owner, int x, int y, int width, int height, uint16_t editLimit,
                      bool hasMaxButton, int32_t maxValue);
    ~CUIItemCountInput() override;

    // The text read as a signed 64-bit decimal: leading blanks skipped, an optional sign, digits up to
    // the first other character; no digits give 0, and a value past the 64-bit range saturates.
    static int64_t ParseCount(const std::string& text);

    void Reset(const char* text);
    void SetMessage(const char* text);
    void SetContext(int32_t kind, uint8_t flag, int32_t id, int32_t first, int32_t second, int32_t third,
                    int32_t fourth);
    // The dialog's result (0 pending, 1 OK, 2 cancel); 1 without a dialog.
    int32_t GetDialogResult() const;
    void SetDialogResult(int32_t code);
    void SetEditNumber(int32_t n);
    void SetEditText(const char* text);
    bool IsShown() const;
    CUIChildDlg* GetDialog() const { return m_pDialog.get(); }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetPosition(int x, int y) override;

    CUIBase* m_pOwner;
    std::string m_Message;
    int64_t m_Count = 0;
    uint8_t m_Active = 1;
    uint16_t m_EditLimit;
    int32_t m_Kind = 0;
    uint8_t m_Flag = 0;
    int32_t m_ContextId = 0;
    int32_t m_First = kNone;
    int32_t m_Second = kNone;
    int32_t m_Third = kNone;
    int32_t m_Fourth = kNone;

private:
    void ApplyCountRule();
    void MoveToMouse();

    std::unique_ptr<CUIChildDlg> m_pDialog;
};
