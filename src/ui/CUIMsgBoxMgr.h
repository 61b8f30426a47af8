#pragma once
// Owns every open message box: creates them, keeps them oldest first, gives them the mouse before
// any window, updates and draws them each frame, closes them when answered or expired, and finds
// them by kind. Connection failures become a critical box; showing one (or a kind-33 box) sets the
// critical flag, which is also the busy ("network-error") flag the frames and the network code
// read. The manager installs itself as the network code's NetMessageBoxes.
//
// What it needs from subsystems above the interface (the scene graph's players, the server list and
// frame, ending the client) comes through CUIMsgBoxMgrHooks, an unset one logging its name once; sounds
// go through the service hub.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/HalixID2.h"
#include "core/Hook.h"
#include "net/NetMessageBoxes.h"

class CUIMsgBox;

struct CUIMsgBoxMgrHooks {
    // Asks the main loop to end the client (its quit counter to 1 when below 1).
    Hook<std::function<void()>> requestQuit{"CUIMsgBoxMgrHooks.requestQuit"};
    // A nearby player by serial id: its key and its name as the local player sees it.
    Hook<std::function<bool(uint32_t playerId, HalixID2* key, std::string* name)>> findPlayer{
        "CUIMsgBoxMgrHooks.findPlayer"};
    // The chosen server's kind is 1 and the current document frame is the gate frame.
    Hook<std::function<bool()>> gateFrameWithKindOneServer{"CUIMsgBoxMgrHooks.gateFrameWithKindOneServer"};
    // The trade window's answer to the pending trade request (0x1902 with both ids); the trade box asks
    // it while window 33 exists.
    Hook<std::function<void(int answer)>> sendTradeAnswer{"CUIMsgBoxMgrHooks.sendTradeAnswer"};
};

// A party-matching invitation.
struct PartyMatchingInvite {
    HalixID2 key;
    std::string purpose;
    std::string name;
    bool first = false;
    bool second = false;
};

class CUIMsgBoxMgr : public NetMessageBoxes {
public:
    static constexpr int kWebErrorKind = 46;
    static constexpr int kServerNoticeKind = 33;
    // Servers can open boxes without end (each invitation or notice is a box): past this many open boxes a
    // new one is not shown, the critical ones excepted. Far more than a player ever answers in a row.
    static constexpr size_t kMaxOpenBoxes = 64;

    CUIMsgBoxMgr();
    ~CUIMsgBoxMgr() override;

    static CUIMsgBoxMgr* GetInstance() { return s_pInstance; }
    static CUIMsgBoxMgrHooks& Hooks();
    static bool IsSingleKind(int32_t kind);

    // Creating boxes. Texts are plain text.
    CUIMsgBox* ShowMessageBox(int32_t windowId, int32_t kind, const HalixID2& key, int x, int y, int width,
                              int height, const char* text, bool hasOk, bool hasCancel, float lifetime);
    void ShowPartyInvite(uint32_t playerId);
    void ShowPartyInviteByName(const HalixID2& key, const char* inviterName);
    void ShowPartyMatchingInvite(const PartyMatchingInvite& invite);
    CUIMsgBox* ShowTradeRequest(const HalixID2& key);
    CUIMsgBox* ShowFriendInvite(const HalixID2& key, const char* inviterName);
    void ShowNetworkError(const HalixID2& key, int extra) override;
    void ShowNumberedError(const HalixID2& key, int32_t errorCode, int32_t errorType, CUIMsgBox* box);
    CUIMsgBox* ShowWebError(int32_t errorCode);
    void ShowCriticalBox(const HalixID2& key, const std::vector<std::string>& texts) override;
    void ShowTextBox(int windowId, int kind, const HalixID2& key, const std::string& text,
                     float lifetime) override;

    // Finding and closing.
    bool IsKindOpen(int kind) const override;
    CUIMsgBox* FindBoxByKind(int kind) override;
    void CloseBox(CUIMsgBox* box);
    void CloseBoxes(int windowId, int kind, bool all) override;
    void CloseAll();

    // Per frame.
    bool RouteMouseDown();
    bool RouteClick();
    // The mouse moves over the boxes (button hover); never takes it.
    void RouteMouseMove();
    void UpdateAll(float elapsedSeconds);
    void DrawAll();

    bool IsCritical() const { return m_Critical != 0; }
    bool IsBusy() const override { return IsCritical(); }
    const std::vector<CUIMsgBox*>& GetBoxes() const { return m_Boxes; }
    // Boxes shown and not yet answered or expired.
    size_t OpenBoxCount() const;

private:
    // Whether a new box of this kind may be shown: past kMaxOpenBoxes it is dropped (logged once).
    bool HasRoom(int32_t kind) const;
    void Append(CUIMsgBox* box);
    bool HasBoxWithKey(const HalixID2& key) const;

    std::vector<CUIMsgBox*> m_Boxes;  // owned, oldest first
    uint8_t m_Critical = 0;

    inline static CUIMsgBoxMgr* s_pInstance = nullptr;
};
