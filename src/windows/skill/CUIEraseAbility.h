#pragma once
// Window 166: while the ability erase skill 4133 or 4152 works on the local player, an erase item
// (kind 115) and one of two modes go out as 0x160B; the server's 0x1610 then clears the learned skills
// by the mode and brings the new stats and free skill points.
#include <cstddef>
#include <cstdint>

#include "core/HalixID2.h"
#include "net/CPacketWriter.h"
#include "ui/CUIGameWindow.h"
class CUIWindowMgr;
class HalixItem;

class CUIEraseAbility : public CUIGameWindow {
public:
    static constexpr int32_t kWindowId = 166;
    static constexpr uint16_t kSkillA = 4133, kSkillB = 4152;
    static constexpr int32_t kEraseItemKind = 115;
    static constexpr size_t kResultSize = 56;
    static constexpr int kTitle = 0, kClose = 1, kItemCell = 4, kErase = 5, kCloseB = 6, kMode1 = 7,
                         kMode2 = 8;

    explicit CUIEraseAbility(CUIWindowMgr* owner);
    ~CUIEraseAbility() override;

    static CUIEraseAbility* Find();

    void ClearItem();
    void SendEraseRequest();
    void OnEraseResult(const uint8_t* record, size_t size);

    HalixItem* GetItem() const;
    int16_t GetMode() const { return m_Mode; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetPosition(int x, int y) override;

private:
    bool TakeDrop(int control);
    void SetBox(int control, bool checked);
    bool BoxChecked(int control) const;
    bool BoxEnabled(int control) const;

    CUIWindowMgr* m_pOwner;
    int m_GrabX = 0;
    int m_GrabY = 0;
    // Held by key: the item may be deleted while it lies here.
    HalixID2 m_Item;
    int16_t m_Mode = 0;
};

int Unflat_1610(CPacketReader* reader);
// The ability erase result's reader (0x1610), and the reset requests the skill windows send.
int RegisterResetWindowMessages();
