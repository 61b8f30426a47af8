#pragma once
// Window 222: the choice between the two kinds of skill point reset. Opened from the NPC menu it sends
// 0x1817 itself; opened by a skill-point reset item it hands the item to window 22, which sends 0x1418.
#include <cstdint>
#include <memory>

#include "core/HalixID2.h"
#include "ui/CUIGameWindow.h"

class CUIChildDlg;
class CUIWindowMgr;

class CUISkillPointInit : public CUIGameWindow {
public:
    static constexpr int32_t kWindowId = 222;
    static constexpr int32_t kConfirmText = 2811;
    static constexpr int32_t kCancelCode = 84;
    static constexpr int kConfirm = 0, kCancel = 1, kChoice0 = 2, kChoice1 = 3;

    explicit CUISkillPointInit(CUIWindowMgr* owner);
    ~CUISkillPointInit() override;

    static CUISkillPointInit* Find();
    // The NPC menu opens the window for an NPC; an item use for an item (held by its key).
    void SetFromNpc();
    void TakeItem(const HalixID2& item);

    void OpenConfirmDialog();
    void CancelItemUse();
    void Confirm();
    // A reply of 0x1817 came: false when the window did not wait for one, else the wait ends and the
    // window closes. The reply itself is window 212's to apply.
    bool EndNpcRequest();
    // The reply applied without window 212 (its feature off): the error line, or the reset and its text.
    static void ApplyReplyAlone(const uint8_t* record, size_t size);

    uint8_t GetChoice() const { return m_Choice; }
    void SetChoice(uint8_t choice) { m_Choice = choice; }
    bool IsFromNpc() const { return m_FromNpc != 0; }
    const HalixID2& GetItem() const { return m_Item; }
    CUIChildDlg* GetConfirmDialog() const { return m_pConfirm.get(); }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetPosition(int x, int y) override;
    bool IsMouseOver() override;

private:
    bool ItemUseBusy() const;

    CUIWindowMgr* m_pOwner;
    uint8_t m_Choice = 0;
    HalixID2 m_Item;
    uint8_t m_FromNpc = 0;
    // Sent as it is, {0, 0}: the server knows the NPC from the conversation.
    HalixID2 m_Npc;
    bool m_NpcRequestSent = false;
    std::unique_ptr<CUIChildDlg> m_pConfirm;
};
