#pragma once
// Entering the area war's zone: the entrance window (195) chooses the area, step 2 (197) the gate and
// sends the entry when it closes; the information window (196) shows the war status's three guilds;
// the item registration window (194) registers a war item at a war object another guild holds.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/HalixID2.h"
#include "ui/UIWindowFrame.h"
#include "windows/guildwar/AreaWarPageKit.h"
#include "windows/guildwar/AreaWarWindows.h"

class CUIChildDlg;
class HalixItem;

class CUIAreaOccupyGuildWarEntranceStep2 : public CUIBase {
public:
    static constexpr int32_t kWindowId = 197;
    static constexpr int kControlCount = 6;
    static constexpr uint16_t kEnterRequest = 0x2209;
    static constexpr uint16_t kTicketRequest = 0x222D;

    CUIAreaOccupyGuildWarEntranceStep2();
    static CUIAreaOccupyGuildWarEntranceStep2* Find();

    void SetArea(int32_t area) { m_Area = area; }
    int32_t GetArea() const { return m_Area; }
    void SetMode(int32_t mode) { m_Mode = mode; }
    int32_t GetMode() const { return m_Mode; }
    // Ticket mode: the ticket's key and where it lies (held by key; the item may go meanwhile).
    void SetTicket(const HalixID2& key, uint8_t inventory, uint8_t slot);
    int32_t GetGate() const { return m_Gate; }
    void Click(int index);

    void Show() override;
    void Hide() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    // Dragged or placed, the controls come along.
    void SetPosition(int x, int y) override;
    void Draw() override;

private:
    int32_t m_Gate = 0;
    int32_t m_Area = 1;
    int32_t m_Mode = 0;
    HalixID2 m_Ticket;
    uint8_t m_TicketInventory = 0;
    uint8_t m_TicketSlot = 0;
    WindowDrag m_Drag;
};

class CUIAreaOccupyGuildWarEntrance : public CUIBase {
public:
    static constexpr int32_t kWindowId = 195;
    static constexpr int kControlCount = 6;
    static constexpr uint8_t kLeavePartyFirst = 167;

    CUIAreaOccupyGuildWarEntrance();
    ~CUIAreaOccupyGuildWarEntrance() override;
    static CUIAreaOccupyGuildWarEntrance* Find();

    int32_t GetArea() const { return m_Area; }
    bool IsAreaOffered(int area) const;
    bool IsAreaChecked(int area) const;
    CUIChildDlg* GetConfirmation() const { return m_pConfirm.get(); }
    void Click(int index);
    // The answer of the leave-the-party dialog (1 yes, 2 no); others change nothing.
    void OnConfirmAnswer(int32_t answer);
    // The result byte of the 0x2209 reply.
    void OnEnterResult(uint8_t result);

    void Show() override;
    void Hide() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    // Dragged or placed, the controls come along.
    void SetPosition(int x, int y) override;
    bool IsMouseOver() override;
    void Draw() override;

private:
    void CloseSelf();
    void SetBox(int area, bool offered, bool checked);

    int32_t m_Area = 0;
    std::array<bool, 3> m_Offered{true, true, true};
    std::array<bool, 3> m_Checked{};
    std::unique_ptr<CUIChildDlg> m_pConfirm;
    bool m_KeepChoice = false;
    WindowDrag m_Drag;
};

class CUIAreaOccupyGuildWarInfo : public CAreaWarTextWindow {
public:
    static constexpr int32_t kWindowId = 196;
    static constexpr int kControlCount = 8;
    static constexpr size_t kStatusSize = 40;

    CUIAreaOccupyGuildWarInfo();
    static CUIAreaOccupyGuildWarInfo* Find();

    void SetAreaText(int32_t area);
    void Reset();
    // 0x2220 (the whole 40-byte block).
    void OnWarStatus(const uint8_t* block, size_t size);
    void OnGuildInfo(int32_t guildId, const std::string& name);
    int32_t GetRowGuild(int row) const { return m_Guilds[static_cast<size_t>(row)]; }

    void Show() override;
    void Update(float elapsedSeconds) override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    // Dragged or placed, the controls come along.
    void SetPosition(int x, int y) override;
    void Draw() override;

private:
    std::string GuildName(int32_t id);

    std::array<int32_t, 3> m_Guilds{};
    std::array<bool, 3> m_Waiting{};
    WindowDrag m_Drag;
};

class CUIAreaOccupyGuildWarItemRegister : public CUIBase {
public:
    static constexpr int32_t kWindowId = 194;
    static constexpr int kControlCount = 3;
    static constexpr uint32_t kWarObjectKind = 71;
    static constexpr uint16_t kWarObjectState = 0x1001;
    static constexpr int32_t kWarItemKind = 108;
    static constexpr float kReach = 1000.0f;

    CUIAreaOccupyGuildWarItemRegister();
    static CUIAreaOccupyGuildWarItemRegister* Find();

    void OpenForObject(uint32_t type, uint32_t id);
    const HalixID2& GetObjectKey() const { return m_Object; }
    const HalixID2& GetRegisteredItem() const { return m_Item; }
    // An item dropped on the slot; true when it was taken.
    bool DropItem(HalixItem* item);
    void Click(int index);
    // The 0x220D reply (56 bytes: result, then the item record).
    void OnRegisterResult(const uint8_t* block, size_t size);
    bool CanAct() const;
    bool InReach() const;

    void Update(float elapsedSeconds) override;
    void Hide() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    void Draw() override;

private:
    void Forget();
    void CloseSelf();

    HalixID2 m_Object;
    HalixID2 m_Item;
};
