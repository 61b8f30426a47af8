#pragma once
// A message box: a framed window of text lines with up to two buttons, OK and Cancel, sized to its
// text, that reports the player's answer through OnAnswer and may close by itself after a lifetime.
// The layout "\bitmaps\interface4\UI\MSGBOX.UI" holds the OK button (control 0), the Cancel button
// (control 1) and the nine frame pieces as background images.
//
// What an answer does depends on the box's kind; the kinds' actions are installed per kind with
// SetKindAnswer by the code that asks (a kind without one does nothing and the box just closes,
// except the server notice, kind 33, whose OK ends the client).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/HalixID2.h"
#include "ui/CUIBase.h"

class CUIFlexibleSizeWindow;
class CUIMsgBoxMgr;

class CUIMsgBox : public CUIBase {
public:
    static constexpr int kNotAnswered = 2;
    static constexpr int kOk = 1;
    static constexpr int kCancel = 0;
    static constexpr size_t kMaxText = 1023;
    static constexpr int kMaxWidth = 400;
    static constexpr int kFont = 2;
    static constexpr int32_t kWhite = 13;
    static constexpr uint32_t kTextShadow = 1;  // draw flags of the box's lines: drop shadow

    struct Line {
        int32_t style = kWhite;
        std::string text;
        int32_t width = 0;
        int32_t row = 0;
        bool isInline = false;
    };

    using AnswerAction = std::function<void(CUIMsgBox& box, int answer)>;

    CUIMsgBox(CUIMsgBoxMgr* manager, int32_t windowId, int32_t kind, const HalixID2& key, int x, int y,
              int width, int height, bool hasOk, bool hasCancel, float lifetime);
    ~CUIMsgBox() override;

    // The kind's action (OK 1, Cancel 0).
    virtual void OnAnswer(int answer);

    // Whole lines; a text too wide is split into lines of at most 400 pixels, never cut.
    void SetText(const char* text, int32_t style);
    // A piece that flows on the current row, in its own colour.
    void SetInlineText(const char* text, int32_t style);
    void CenterOnScreen();
    void CenterOnUpperScreen();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override { m_Answer = kNotAnswered; }
    void Hide() override { m_Visible = 0; }
    void SetPosition(int x, int y) override;

    static uint32_t StyleColour(int32_t style);
    static void SetKindAnswer(int32_t kind, AnswerAction action);
    static void ClearKindAnswers();

    int32_t GetKind() const { return m_Kind; }
    const HalixID2& GetKey() const { return m_Key; }
    int32_t GetAnswer() const { return m_Answer; }
    bool IsDone() const { return m_Done; }
    bool HasFrame() const { return m_pFrame != nullptr; }
    CUIMsgBoxMgr* GetManager() const { return m_pManager; }
    const std::vector<std::unique_ptr<Line>>& GetLines() const { return m_Lines; }

    CUIMsgBoxMgr* m_pManager;
    int32_t m_Kind;
    int32_t m_Answer = kNotAnswered;
    HalixID2 m_Key;
    bool m_HasOk;
    bool m_HasCancel;
    bool m_Active = true;
    std::vector<std::unique_ptr<Line>> m_Lines;
    int32_t m_Extra = 0;
    float m_Lifetime;
    float m_Elapsed = 0.0f;
    bool m_Done = false;
    std::unique_ptr<CUIFlexibleSizeWindow> m_pFrame;
    // Called once when the box is deleted, with its answer (kNotAnswered when it expired or was
    // closed), so an owner learns of the end without holding a pointer that the manager deletes. Only
    // the boxes an owner watches set it; most boxes have none.
    std::function<void(int answer)> m_OnEnd;

protected:
    void Answer(int answer);

private:
    CUIControlBase* OkButton() const { return m_HasOk ? GetControl(0) : nullptr; }
    CUIControlBase* CancelButton() const { return m_HasCancel ? GetControl(1) : nullptr; }
    int ButtonsWidth() const;
    int RowPitch() const;
    void PlaceButtons();
    void FinishLayout(int textWidth, int rows);
    void LayoutLines();
    void LayoutPieces();
};

// The invitation and trade boxes answer with their own requests, whatever the kind table holds.
// A party invitation answers by its flags: a nearby player's (0x1702), one by name (0x170D) or a
// matching one (0x1712).
class CUIPartyInviteMsgBox : public CUIMsgBox {
public:
    using CUIMsgBox::CUIMsgBox;
    void OnAnswer(int answer) override;

    bool m_ByName = false;
    uint32_t m_PartyId = 0;
    char m_InviterName[20] = {};
    bool m_Matching = false;
    bool m_MatchingVariant = false;
};

// The trade window (window 33) sends the answer to a trade request.
class CUIClientTradeMsgBox : public CUIMsgBox {
public:
    static constexpr int32_t kTradeWindow = 33;
    using CUIMsgBox::CUIMsgBox;
    void OnAnswer(int answer) override;
};

// 0x1004 while the friend window (window 47) exists.
class CUIFriendInviteMsgBox : public CUIMsgBox {
public:
    static constexpr int32_t kFriendWindow = 47;
    using CUIMsgBox::CUIMsgBox;
    void OnAnswer(int answer) override;

    uint32_t m_InviterId = 0;
};

// Any answer ends the client once the manager is critical (see CUIMsgBoxMgr's hooks).
class CUICriticalMsgBox : public CUIMsgBox {
public:
    using CUIMsgBox::CUIMsgBox;
    void OnAnswer(int answer) override;
};
