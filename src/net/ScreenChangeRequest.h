#pragma once
// The one pending request to change the document frame or the sheet inside it. Writers clear it
// and set kind and numbers; the frame manager and the frames carry it out at fixed points of the
// main loop and clear it.
#include <cstdint>
#include <string>

struct ScreenChangeRequest {
    enum Kind : int32_t { kNone = 0, kChangeFrame = 1, kChangeFrameKeep = 2, kChangeSheet = 23 };
    enum Frame : int32_t { kBuilder = 1, kSystem = 2, kGame = 3, kGate = 5 };
    enum Sheet : int32_t {
        kLogin = 1,
        kConnectGame = 3,
        kSelectPlayer = 6,
        kSelectServer = 8,
        kCreatePlayer = 9,
        kCreatePlayer2 = 10,
        kLoading = 11
    };
    static constexpr int32_t kEnterFlag = 1;

    ScreenChangeRequest() = default;
    void Clear();

    // A frame change of kind 1 or 2.
    void RequestFrame(int32_t kind, int32_t frameId);
    // A sheet change; enter runs the new sheet's Enter after the switch.
    void RequestSheet(int32_t sheetId, bool enter);
    bool RunsEnter() const { return (m_nFrameOrEnter & kEnterFlag) != 0; }

    int32_t m_nKind = 0;
    int32_t m_nSheetId = 0;
    int32_t m_nFrameOrEnter = 0;
    std::string m_Text;
    int32_t m_nValues[3] = {0, 0, 0};
};

extern ScreenChangeRequest g_ScreenChangeRequest;
