#pragma once
// The connect sheet (sheet 3) of the Gate frame: the short step between starting with the chosen
// character and the loading sheet. It has no window; it waits for the chosen character id, silences
// the front-end sounds and asks for the loading sheet.
#include "frontend/SheetClass.h"

class ConnectGameSheetClass2 : public SheetClass {
public:
    // Seconds without a chosen character before the connect error shows, and the end of the span in
    // which that error also starts the client's shutdown.
    static constexpr float kConnectWaitLimit = 20.0f;
    static constexpr float kConnectQuitLimit = 30.0f;
    static constexpr int32_t kConnectErrorCode = 2001;

    ConnectGameSheetClass2(int32_t id, DocFrameClass* frame) : SheetClass(id, frame) {}

    void Process(double elapsed) override;
    void Update(double elapsed) override { Process(elapsed); }

    float GetWaitingTime() const { return m_WaitingTime; }
    bool HasGoneOn() const { return m_bGoneOn != 0; }

private:
    float m_WaitingTime = 0.0f;
    uint8_t m_bGoneOn = 0;
};
