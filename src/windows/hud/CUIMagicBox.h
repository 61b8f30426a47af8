#pragma once
// The treasure box window (39): what an opened box holds, three items at a time under a scroll bar. An item
// is taken singly by a double click or picked up with the mouse; the take-all button asks for everything
// (0x140E). It closes when the box vanishes or the player walks more than 1000 units away; closing tells
// the server (0x140B). The box contents reply (0x1409) is read below.
#include <array>
#include <cstdint>
#include <memory>

#include "core/HalixID2.h"
#include "net/CPacketWriter.h"
#include "ui/CUIBase.h"

class CUIWindowMgr;
class HalixItem;
struct GR_Item;

class CUIMagicBox : public CUIBase {
public:
    static constexpr int32_t kWindowId = 39;
    static constexpr int kControlCount = 10;
    static constexpr int kSlots = 6;
    static constexpr int kVisible = 3;
    static constexpr float kMaxDistance = 1000.0f;
    static constexpr uint16_t kCloseRequest = 0x140B;
    static constexpr uint16_t kTakeAllRequest = 0x140E;
    enum Control : int {
        kDragBar = 0,
        kClose = 1,
        kFirstSlot = 2,
        kTakeAll = 5,
        kScroll = 6,
        kFirstName = 7
    };

    explicit CUIMagicBox(CUIWindowMgr* windows);
    ~CUIMagicBox() override;

    static CUIMagicBox* Find();

    // The box key and up to six of the records (a record that makes no item leaves its slot empty).
    void LoadContents(const HalixID2& box, const GR_Item* records, int count);
    void ClearItems();
    // The first item of that type leaves its slot.
    void RemoveItem(uint32_t type);
    void RemoveBox(uint32_t type) { RemoveItem(type); }
    HalixItem* GetSlotItem(int slot) const;
    int GetItemCount() const { return m_Count; }
    const HalixID2& GetBoxKey() const { return m_BoxKey; }
    int GetFirstVisible() const;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    // Dragged or placed, the controls come along.
    void SetPosition(int x, int y) override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Hide() override;
    void SetRect(int x, int y, int width, int height) override;
    bool CanOpen() override { return m_Openable != 0; }

private:
    void DeleteSlot(int slot);

    CUIWindowMgr* m_pWindows;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
    std::array<std::unique_ptr<HalixItem>, kSlots> m_Items;
    int m_Count = 0;
    HalixID2 m_BoxKey;
};

// The box contents: result, box key, opening item key, the record count and up to ten records (570 bytes).
int Unflat_1409(CPacketReader* reader);
int RegisterMagicBoxMessages();
