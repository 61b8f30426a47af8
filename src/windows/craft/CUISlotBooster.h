#pragma once
// The slot booster window (window 336): applies a booster item to one socket of the item the socket item
// explain window (341) shows. A booster dropped on one of the first four sockets is confirmed in a
// dialog and sent (0x2310); the reply plays six seconds of dice that end on the outcome's picture and
// sound, then the socket gets the server's entry, the booster is used up and the window closes.
// Items are held by id.
#include <array>
#include <cstdint>
#include <memory>

#include "core/HalixID2.h"
#include "ui/CUIGameWindow.h"

class CPacketWriter;
using CPacketReader = CPacketWriter;
class CUIChildDlg;
class CUIWindowMgr;
class HalixItem;

// The 27-byte reply of 0x2310 (the fields the window reads).
struct SlotBoostReply {
    static constexpr size_t kSize = 27;
    static constexpr uint16_t kMessage = 0x2310;
    uint8_t result = 0;
    uint32_t itemId = 0;
    int32_t itemType = 0;
    uint8_t outcome = 0;
    uint8_t socketIndex = 0;
    int32_t value = 0;
    std::array<uint8_t, kSize> bytes{};
};

// False for a body shorter than the reply.
bool ReadSlotBoostReply(const uint8_t* body, size_t size, SlotBoostReply& out);

class CUISlotBooster : public CUIGameWindow {
public:
    static constexpr int32_t kWindowId = 336;
    static constexpr int32_t kExplainWindowId = 341;
    static constexpr int32_t kDialogId = 131;
    static constexpr int32_t kConfirmText = 6556;
    static constexpr int kControlCount = 29;
    static constexpr int kTitle = 0;
    static constexpr int kClose = 1;
    static constexpr int kCloseLower = 28;
    static constexpr int kFirstSocketImage = 2;
    static constexpr int kEmptySocketImage = 7;
    static constexpr int kLastHiddenImage = 14;
    static constexpr int kItemCell = 15;
    static constexpr int kFirstSocketButton = 16;
    static constexpr int kSockets = 5;
    // The fifth socket can be shown but takes no booster.
    static constexpr int kBoostableSockets = 4;
    static constexpr int kFirstFrame = 21;
    static constexpr int kFrames = 7;
    static constexpr int32_t kBusyCode = 15;
    static constexpr float kStartElapsed = 1.0f;
    static constexpr float kEndElapsed = 7.0f;
    static constexpr float kFirstFrameTime = 0.3f;
    static constexpr const char* kLayoutFile = "08_Made_5.ui";
    static constexpr const char* kSourceName = "Interface3\\CraftSystem\\UISlotBooster";

    explicit CUISlotBooster(CUIWindowMgr* windows);
    ~CUISlotBooster() override;

    static CUISlotBooster* Find(CUIWindowMgr* windows);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    // Dragged or placed, the controls come along.
    void SetPosition(int x, int y) override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    bool IsMouseOver() override;
    bool CanOpen() override { return m_Openable != 0; }

    void ResetBooster();
    void RequestBoost();
    // A reply with result 0.
    void OnBoostResult(const SlotBoostReply& reply);
    void PlayDice();

    bool IsWaiting() const { return m_Waiting; }
    // Escape leaves the window open while its request waits for the reply.
    bool IsBusy() const override { return m_Waiting; }
    bool IsStarted() const { return m_Started; }
    bool IsFinished() const { return m_Finished; }
    int GetSocketIndex() const { return m_SocketIndex; }
    int GetFrameIndex() const { return m_FrameIndex; }
    int GetFrameCount() const { return m_FrameCount; }
    float GetElapsed() const { return m_Elapsed; }
    int32_t GetTooltipType() const { return m_TooltipType; }
    HalixItem* GetSocketedItem() const;
    HalixItem* GetBooster() const;
    CUIChildDlg* GetDialog() const { return m_pDialog.get(); }

private:
    void Drop(int socket);
    void OnClick(int control);
    void LetBoosterGo();
    void ReleaseRequest();
    void DeleteDialog();
    // Writes the reply's socket entry, uses up the booster and closes the window.
    void ApplyResult();
    void ShowSocketControls(int count, bool shown);

    CUIWindowMgr* m_pWindows;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
    HalixID2 m_Socketed;
    HalixID2 m_Booster;
    bool m_Waiting = false;
    // The item request flag and busy state this window set and has not let go yet.
    bool m_HoldsRequest = false;
    float m_NextFrameTime = kFirstFrameTime;
    float m_Elapsed = kStartElapsed;
    SlotBoostReply m_Reply;
    int m_SocketIndex = -1;
    int32_t m_TooltipType = 0;
    bool m_Started = false;
    int m_FrameIndex = 0;
    int m_FrameCount = 4;
    bool m_Finished = false;
    std::unique_ptr<CUIChildDlg> m_pDialog;
    bool m_DiceSoundPlayed = false;
};

int Unflat_2310(CPacketReader* reader);
// The reply's reader; marks 0x2310 as sent by this window.
int RegisterSlotBoosterMessages();
