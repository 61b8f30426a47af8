#pragma once
// The entrance ticket windows: a ticket item (kind 98) whose attribute 88 names the NPC's script kind is
// dropped on the cell and used at the NPC (0x1414 with the NPC key); the item library's scroll reply moves
// the player and uses the ticket up. Window 251 also shows the destination's name; a ticket into the
// guild-war zone goes to the guild-war entrance window instead. Window 340 is the bare form. The ticket
// is held by id and carries the busy mark while it lies in the window.
#include <cstdint>
#include <string>

#include "core/HalixID2.h"
#include "platform/d3d9/D3DXMath.h"
#include "ui/CUIBase.h"

class CUIWindowMgr;
class HalixItem;

class CUITicketWindowBase : public CUIBase {
public:
    static constexpr int32_t kTicketKind = 98;
    static constexpr int32_t kNpcKindAttribute = 88;
    static constexpr uint16_t kUseRequest = 0x1414;

    CUITicketWindowBase(CUIWindowMgr* windows, int32_t id, int cellControl);

    void SetNpcKey(const HalixID2& npc) { m_Npc = npc; }
    const HalixID2& GetNpcKey() const { return m_Npc; }
    HalixItem* GetTicket() const;
    // Takes the held item when it is a ticket this NPC accepts; false (nothing changed) otherwise.
    bool TakeHeldTicket();
    virtual void ReleaseTicket();
    // Sends 0x1414 for the ticket; false when there is none or nothing went out.
    bool SendUse();

    bool OnMouseMove() override;
    void Draw() override;
    void Hide() override;
    void SetPosition(int x, int y) override;
    bool CanOpen() override { return m_Openable != 0; }

protected:
    virtual void OnTicketTaken(HalixItem&) {}

    CUIWindowMgr* m_pWindows;
    HalixID2 m_Npc;
    HalixID2 m_Ticket;
    int m_Cell;
};

class CUITicketWindow : public CUITicketWindowBase {
public:
    static constexpr int32_t kWindowId = 251;
    static constexpr int kControlCount = 8;
    static constexpr int kTitle = 0, kClose = 1, kDestination = 2, kUse = 5, kCancel = 6, kCell = 7;
    static constexpr int32_t kGuildWarEntranceWindow = 197;

    explicit CUITicketWindow(CUIWindowMgr* windows);

    const std::string& GetDestinationName() const { return m_DestinationName; }
    bool IsGuildWarDestination() const { return m_GuildWar != 0; }
    const D3DXVECTOR3& GetDestination() const { return m_Destination; }
    void ReleaseTicket() override;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;

private:
    void OnTicketTaken(HalixItem& ticket) override;
    void UseGuildWarTicket();

    int32_t m_DragX = 0, m_DragY = 0;
    D3DXVECTOR3 m_Destination{0, 0, 0};
    uint8_t m_GuildWar = 0;
    std::string m_DestinationName;
};

class CUITicketWindow2 : public CUITicketWindowBase {
public:
    static constexpr int32_t kWindowId = 340;
    static constexpr int kControlCount = 3;
    static constexpr int kClose = 0, kUse = 1, kCell = 2;

    explicit CUITicketWindow2(CUIWindowMgr* windows);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
};

// The temple entrance (289, feature 128): a fixed fee, asked for with 0x1824; on the server's consent the
// client moves the player to the temple entrance and reports it.
class CUIWarterTemple_Enter : public CUIBase {
public:
    static constexpr int32_t kWindowId = 289;
    static constexpr int kControlCount = 5;
    static constexpr int kTitle = 0, kClose = 1, kEnter = 2, kClose2 = 3, kFeeBox = 4;
    static constexpr int64_t kEntryFee = 100000;
    static constexpr uint16_t kEnterRequest = 0x1824;

    explicit CUIWarterTemple_Enter(CUIWindowMgr* windows);
    static CUIWarterTemple_Enter* Find();

    void SetNpcKey(const HalixID2& npc) { m_Npc = npc; }
    const HalixID2& GetNpcKey() const { return m_Npc; }
    bool RequestEnter();
    bool WarpToTemple();
    // The 0x1824 reply.
    void OnEnterAnswer(uint8_t code);
    const std::string& GetFeeText() const { return m_FeeText; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Draw() override;
    void SetPosition(int x, int y) override;
    bool CanOpen() override { return m_Openable != 0; }
    ~CUIWarterTemple_Enter() override;

private:
    CUIWindowMgr* m_pWindows;
    HalixID2 m_Npc;
    int32_t m_DragX = 0, m_DragY = 0;
    std::string m_FeeText;
};

void RegisterTicketMessages();
