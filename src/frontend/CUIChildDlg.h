#pragma once
// A small dialog of message lines with OK and Cancel buttons and an optional edit box.
// Minimal for now: it keeps its id, rectangle, lines and buttons and reports an answer set through
// SetResult; it has no layout, so it draws nothing and takes no mouse input until the common windows
// are built.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/CUIBase.h"

class CUIChildDlg : public CUIBase {
public:
    static constexpr int32_t kNoAnswer = 0;
    static constexpr int32_t kOk = 1;
    static constexpr int32_t kCancel = 2;

    CUIChildDlg(int32_t id, int x, int y, int width, int height, const char* message, bool hasOk,
                bool hasCancel, bool hasEdit);

    void SetMessage(const char* text, int32_t style);
    void CenterHorizontally(int y);
    int32_t GetResult() const { return m_Result; }
    void SetResult(int32_t result) { m_Result = result; }
    const std::vector<std::string>& GetLines() const { return m_Lines; }

    bool OnLButtonDown() override { return false; }
    bool OnLButtonUp() override { return false; }

private:
    std::vector<std::string> m_Lines;
    bool m_HasOk;
    bool m_HasCancel;
    bool m_HasEdit;
    int32_t m_Result = kNoAnswer;
};
