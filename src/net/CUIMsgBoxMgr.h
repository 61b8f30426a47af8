#pragma once
// Minimal stand-in for the UI subsystem's message-box manager, holding only what the network
// code needs until the UI issue builds the real one: the list of open boxes (recorded, not drawn),
// the busy flag, and the network-error and critical boxes. Each box shown is also logged.
#include <cstdint>
#include <string>
#include <vector>

#include "core/HalixID2.h"

class CUIMsgBoxMgr {
public:
    static constexpr int kCriticalWindow = 253;
    static constexpr int kCriticalKind = 7;

    struct Box {
        int window = 0;
        int kind = 0;
        HalixID2 key;
        std::vector<std::string> texts;
        float lifetime = 0.0f;
    };

    static CUIMsgBoxMgr& Instance();

    // The critical network-error box {type, code}, unless one with that identity is open or the
    // manager is busy; sets the busy flag.
    void ShowNetworkError(const HalixID2& key, int category, int extra);
    // An ordinary box with an OK button that closes itself after `lifetime` seconds; not busy.
    void ShowMessageBox(int window, int kind, const HalixID2& key, const std::string& text, float lifetime);
    // A critical box added to the list; sets the busy flag.
    void ShowCriticalBox(const HalixID2& key, const std::vector<std::string>& texts);

    // Set once a connection error box has been shown; never cleared while the client runs.
    bool HasNetworkError() const { return m_bNetworkError; }
    // Per-frame box work of the frames; boxes are recorded, not drawn or clicked, in this stand-in.
    void UpdateAll(float /*elapsed*/) { ++m_Updates; }
    void DrawAll() { ++m_Draws; }
    bool RouteMouseDown() { return false; }
    bool RouteClick() { return false; }
    int Updates() const { return m_Updates; }
    int Draws() const { return m_Draws; }

    bool IsBusy() const { return m_bBusy; }
    void SetBusy(bool busy) { m_bBusy = busy; }
    const std::vector<Box>& Boxes() const { return m_Boxes; }
    // Closes every box and clears the busy and network-error flags and the counts.
    void Reset();

private:
    std::vector<Box> m_Boxes;
    bool m_bBusy = false;
    bool m_bNetworkError = false;
    int m_Updates = 0;
    int m_Draws = 0;
};
