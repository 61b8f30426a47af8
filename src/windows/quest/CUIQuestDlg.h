#pragma once
// The newer quest dialog pages of window 136: the offer, one plain text page (acceptance, refusal and
// talk texts), the completion and the talk-file page. They page their text with two buttons, list any
// number of reward rows and show the portrait of their NPC. Like the older pages they hold their quest
// by id and ask the quest manager for it.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ResHandle.h"
#include "ui/CUIBase.h"
#include "windows/quest/CUINpcQuest.h"
#include "windows/quest/QuestDialogHost.h"

class CUIControlListBox;
class CUINpcQuest;
class HalixItem;

// Portrait textures by NPC type word; -1 holds the NPC frame.
class NpcPortraitCache {
public:
    NpcPortraitCache();
    bool Load(int32_t npcType);
    void Draw(int x, int y, int32_t npcType);
    size_t Count() const { return m_Portraits.size(); }

private:
    std::map<int32_t, ResHandle> m_Portraits;
};

class CUIQuestDlg_Base : public CUIQuestPage {
public:
    struct Controls {
        int count;
        int textList;
        int rewardList;  // -1: none
        int pageUp;
        int pageDown;
    };

    CUIQuestDlg_Base(CUINpcQuest* host, int32_t id, const char* layout, const Controls& controls, int x,
                     int y, int width, int height);

    void SetQuest(QuestSystem* quest) override;
    void SetNpc(int32_t npcType) override { m_NpcType = npcType; }
    void ShowLines(const std::vector<std::string>& lines) override;
    virtual bool CheckNpcDistance() const;
    virtual void DrawNpcPortrait();
    int32_t GetNpcType() const { return m_NpcType; }

    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Hide() override;
    void SetPosition(int x, int y) override;

    CUIControlListBox* GetTextList() const;
    CUIControlListBox* GetRewardList() const;
    int32_t GetTopRow() const { return m_TopRow; }
    void PageUp();
    void PageDown();
    void UpdatePageButtons();
    bool HasLayout() const { return m_Openable != 0; }

protected:
    virtual void OnOutOfRange() {}
    // The offer's and the completion's text: time-attack lines, period, the state's dialogue.
    void FillText();
    void AddText(const std::string& text, int32_t colour, int32_t style);
    // True when the release was on a page button (and paged).
    bool PageButtonReleased(int control);
    bool NpcInRange(int32_t npcType) const;

    Controls m_Ids;
    int32_t m_NpcType = -1;
    int32_t m_TopRow = 0;
};

class CUIQuestDlg_Normal : public CUIQuestDlg_Base {
public:
    CUIQuestDlg_Normal(CUINpcQuest* host, int32_t id, int x, int y, int width, int height);
    void Show() override;
    void Hide() override;
    bool OnLButtonUp() override;
};

// The offer and completion pages' reward rows: one item and a 32 x 32 row per reward, without limit.
class CUIQuestDlg_RewardPage : public CUIQuestDlg_Base {
public:
    static constexpr int kRowSize = 32;
    struct RowPlace {
        int x = 0, y = 0;
        bool enabled = false;
    };

    using CUIQuestDlg_Base::CUIQuestDlg_Base;
    ~CUIQuestDlg_RewardPage() override;

    void FillRewards();
    void FillRewardList();
    void PlaceRewardRows();
    size_t GetRewardCount() const { return m_Items.size(); }
    HalixItem* GetRewardItem(size_t row) const { return row < m_Items.size() ? m_Items[row].get() : nullptr; }
    const RowPlace& GetRowPlace(size_t row) const { return m_Rows[row]; }
    int32_t GetFirstRewardRow() const { return m_FirstRewardRow; }
    bool OnMouseMove() override;

protected:
    // The reward row under the mouse, -1 when none.
    int RowUnderMouse() const;
    void DrawRewards(bool tintUnselected);
    virtual bool IsSelected(size_t /*row*/) const { return true; }

    std::vector<std::unique_ptr<HalixItem>> m_Items;
    std::vector<RowPlace> m_Rows;
    HalixItem* m_pHoverItem = nullptr;
    int32_t m_FirstRewardRow = 0;
};

class CUIQuestDlg_Request : public CUIQuestDlg_RewardPage {
public:
    CUIQuestDlg_Request(CUINpcQuest* host, int32_t id, int x, int y, int width, int height);
    bool CheckNpcDistance() const override;
    void Show() override;
    void Hide() override;
    bool OnLButtonUp() override;
    void Draw() override;

protected:
    void OnOutOfRange() override;
};

class CUIQuestDlg_Complete : public CUIQuestDlg_RewardPage {
public:
    CUIQuestDlg_Complete(CUINpcQuest* host, int32_t id, int x, int y, int width, int height);
    void Show() override;
    void Hide() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    void Draw() override;
    bool CheckNpcDistance() const override;
    void DrawNpcPortrait() override;

    void CheckRechargeReward();
    void ToggleReward(size_t row);
    bool IsSelected(size_t row) const override { return row < m_Selected.size() && m_Selected[row]; }
    int32_t GetSelectedCount() const { return m_SelectedCount; }
    bool IsRechargeMode() const { return m_RechargeMode; }
    int32_t GetRechargeChoice() const { return m_RechargeChoice; }

protected:
    void OnOutOfRange() override;

private:
    bool CheckRewardChoice(QuestSystem& quest);
    bool ConfirmRecharge();

    std::vector<bool> m_Selected;
    int32_t m_SelectedCount = 0;
    bool m_RechargeMode = false;
    int32_t m_RechargeChoice = -1;
};

// The talk sub-quest's dialogue file: the talk file on 144 and 260, the re-talk file on 145 and 261.
// Same file, buttons and closing as the plain page; only the text comes from elsewhere.
class CUIQuestDlg_SubQuest : public CUIQuestDlg_Normal {
public:
    using CUIQuestDlg_Normal::CUIQuestDlg_Normal;
    void SetSubQuest(int32_t questId, uint8_t index) override { m_SubQuest.Set(questId, index); }
    void SetSubQuestObject(SubQuestSystem* subQuest) override { m_SubQuest.SetFrom(subQuest); }
    void Show() override;
    bool CheckNpcDistance() const override;
    void DrawNpcPortrait() override;

private:
    TalkSubQuestRef m_SubQuest;
};

std::unique_ptr<CUIBase> CreateNewQuestPage(CUINpcQuest* host, int32_t id, int x, int y, int width,
                                            int height);
