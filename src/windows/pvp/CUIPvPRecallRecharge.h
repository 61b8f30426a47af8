#pragma once
// Window 116: recharges a used recall on a killer, for money at an NPC or with a recharge item; quest
// dialogs borrow it to let the player pick a killer.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/HalixID2.h"
#include "net/messages/SocialMessageHooks.h"
#include "ui/CUIBase.h"

class CUIChildDlg;

class CUIPvPRecallRecharge : public CUIBase {
public:
    static constexpr int32_t kWindowId = 116;
    static constexpr int kControlCount = 6;
    static constexpr int kListControl = 2;
    static constexpr uint16_t kMoneyRecharge = 0x1306;
    static constexpr uint16_t kItemRecharge = 0x130E;
    // A money recharge whose reply never comes stops blocking the window after this long.
    static constexpr double kPendingSeconds = 30.0;
    static constexpr float kNpcReach = 1000.0f;

    struct ItemRef {
        uint32_t type = 0;
        uint32_t id = 0;
        uint8_t inventory = 0;
        uint8_t slot = 0;
    };

    CUIPvPRecallRecharge();
    ~CUIPvPRecallRecharge() override;
    static CUIPvPRecallRecharge* Find();

    void StartNpcMode(const HalixID2& npc) { m_Npc = npc; }
    void StartItemMode(const ItemRef& item);
    // The chosen killer is kept in the window (read back through GetSelectedCharacterId or
    // GetPickedCharacterId), not written through a pointer the quest dialog may have dropped.
    void StartPickMode(const HalixID2& npc);
    bool IsPickMode() const { return m_PickMode; }
    bool IsItemMode() const { return m_ItemMode; }
    uint32_t GetPickedCharacterId() const { return m_PickedId; }
    uint32_t GetSelectedCharacterId() const;
    void FillList();
    const std::vector<PvPRecord>& GetListedRecords() const { return m_Listed; }
    int GetSelectedRow() const { return m_Selected; }
    void SelectRow(int row);

    // The money cost of a recharge for the local player; false when it cannot be known.
    static bool RechargeCost(uint64_t* cost);
    // OK pressed; the dialog (money) or the request (item) follows.
    void Confirm();
    // The confirmation dialog's answer.
    void AnswerDialog(bool accept);
    bool HasDialog() const { return m_pDialog != nullptr; }
    bool IsPending() const { return m_Pending; }
    void ClearPending() { m_Pending = false; }

    void Show() override;
    void Hide() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    bool IsMouseOver() override;

private:
    bool Refused();
    void FinishPick(uint32_t id);
    bool SendMoneyRecharge(uint32_t killer);

    HalixID2 m_Npc;
    bool m_Pending = false;
    double m_PendingSince = 0.0;
    std::vector<PvPRecord> m_Listed;
    int m_Selected = -1;
    std::unique_ptr<CUIChildDlg> m_pDialog;
    int m_DragX = 0;
    int m_DragY = 0;
    bool m_Dragging = false;
    bool m_PickMode = false;
    uint32_t m_PickedId = 0;
    ItemRef m_Item;
    bool m_ItemMode = false;
};
