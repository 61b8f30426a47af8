#pragma once
// Minimal for now: a stand-in for the UI subsystem's message-box manager, holding only what the
// network code and the frames need until the UI issue builds the real one and moves it to src/ui:
// the list of open boxes (recorded, not drawn, never answered or closed by the player), the busy
// flag, the network-error and critical boxes, and finding boxes by kind. It lacks every other box
// kind, drawing, input and lifetimes. Each box shown is also logged.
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
    };

    static CUIMsgBoxMgr& Instance();

    // The critical network-error box {type, code}, unless one with that identity is open or the
    // manager is busy; sets the busy flag.
    void ShowNetworkError(const HalixID2& key, int category, int extra);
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

    // Whether a box of the kind is open; the oldest open box of the kind, or null (valid until the
    // next box is shown or closed).
    bool IsKindOpen(int kind) const { return FindBoxByKind(kind) != nullptr; }
    const Box* FindBoxByKind(int kind) const;
    Box* FindBoxByKind(int kind);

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
