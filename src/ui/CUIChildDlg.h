#pragma once
// The generic prompt windows put in front of the player: a framed box of message lines (cut at 400
// pixels), an optional edit box and up to three buttons (OK, cancel, and max, which fills in a number).
// The owner keeps the only pointer, forwards its input and frame calls, polls the result and deletes it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/CUIBase.h"

class CHorizontalSizeWindow;
class CUIFlexibleSizeWindow;
class EditControlClass;

class CUIChildDlg : public CUIBase {
public:
    static constexpr int32_t kNoAnswer = 0;
    static constexpr int32_t kOk = 1;
    static constexpr int32_t kCancel = 2;
    static constexpr int kFont = 7;
    static constexpr int kMaxLineWidth = 400;
    static constexpr size_t kMaxText = 1024;
    static constexpr int kControlCount = 7;

    struct Line {
        std::string text;
        int32_t colour = 13;
    };

    CUIChildDlg(int32_t id, int x, int y, int width, int height, const char* message, int32_t reserved,
                bool hasOk, bool hasCancel, bool hasEdit, bool numberMode = false, int16_t editLimit = 0,
                bool hasMaxButton = false, int32_t maxValue = 0);
    ~CUIChildDlg() override;

    void SetText(const char* text, int32_t colour);
    void SetMessage(const char* text, int32_t colour);
    void ResetMessage(const char* text);
    void ClearLines();
    void ClearInput();
    void SetEditText(const char* text);
    std::string GetInputText() const { return m_InputText; }
    void CalcSize();
    void ArrangeControls();
    void CenterOnScreen();
    void CenterHorizontally();
    // The older form with the row given; the dialog's own rule places it at 200.
    void CenterHorizontally(int y);

    int32_t GetResult() const { return m_Result; }
    void SetResult(int32_t result) { m_Result = result; }
    const std::vector<std::unique_ptr<Line>>& GetLines() const { return m_Lines; }
    EditControlClass* GetEditBox() const { return m_pEdit.get(); }
    const RECT& GetTextRect() const { return m_TextRect; }
    float GetElapsed() const { return m_Elapsed; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetPosition(int x, int y) override;
    void SubmitEditText() override;

    // Owners read and write these directly.
    int32_t m_Result = kNoAnswer;

private:
    CUIControlBase* OkButton() const { return m_bOk ? GetControl(0) : nullptr; }
    CUIControlBase* CancelButton() const { return m_bCancel ? GetControl(1) : nullptr; }
    CUIControlBase* MaxButton() const { return m_bMaxButton ? GetControl(6) : nullptr; }
    int LineHeight() const;
    void PlayClick() const;

    int32_t m_FontIndex = kFont;
    std::vector<std::unique_ptr<Line>> m_Lines;
    std::string m_InputText;
    bool m_bOk;
    bool m_bCancel;
    bool m_bEdit;
    bool m_bNumberMode;
    bool m_bMaxButton;
    int32_t m_Reserved;
    float m_Elapsed = 0.0f;
    int16_t m_EditLimit;
    RECT m_TextRect{};
    std::unique_ptr<EditControlClass> m_pEdit;
    std::unique_ptr<CHorizontalSizeWindow> m_pEditFrame;
    std::unique_ptr<CUIFlexibleSizeWindow> m_pFrame;
    int32_t m_MarginLeft = 8, m_MarginRight = 8, m_MarginTop = 8, m_MarginBottom = 8;
    int32_t m_LineSpacing = 3;
    int32_t m_ButtonGap = 0, m_ButtonHeight = 0, m_EditRowHeight = 0, m_ButtonWidth = 0;
    int32_t m_MaxValue;
};
