#pragma once
// The quest dialog host (window 136) and its older pages: the offer of a quest, its acceptance and
// refusal texts, the talk while it runs, the completion with rewards and the dialogue files of talk
// sub-quests. The host shows one page at a time; a page holds its quest by id and asks the quest
// manager for it, so a quest a reply removed is simply gone.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/CUIBase.h"
#include "windows/quest/QuestDialogHost.h"

class CUIControlListBox;
class CUIWindowMgr;
class CUINpcQuest;
class HalixItem;
class NpcPortraitCache;
class SceneGraphEntity;

// What the older and the newer pages share: the host, the quest held by id, dragging the host by
// control 0, closing it and the distance to the page's NPC.
class CUIQuestPage : public CUIBase, public QuestDialogPage {
public:
    static constexpr float kRange = 1000.0f;

    CUIQuestPage(CUINpcQuest* host, int32_t id, int x, int y, int width, int height);

    void SetQuest(QuestSystem* quest) override;
    QuestSystem* GetQuest() const;

    bool OnLButtonDown() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;

protected:
    // The scene's NPC of that type; null for -1.
    static SceneGraphEntity* FindNpc(int32_t npcType);
    static float NpcDistance(const SceneGraphEntity& npc);
    static void PlaySound(const char* name);
    void CloseHost() const;
    void RequestCloseHost() const;

    CUINpcQuest* m_pHost;
    int32_t m_QuestId = -1;
    bool m_QuestIsOffer = false;
};

class CUINpcQuestBase : public CUIQuestPage {
public:
    static constexpr int kTextList = 2;

    CUINpcQuestBase(CUINpcQuest* host, int32_t id, int controlCount, int x, int y, int width, int height);

    void Update(float elapsedSeconds) override;
    void Draw() override;
    void SetPosition(int x, int y) override;

    CUIControlListBox* GetTextList() const;
    // The page loaded a layout with its number of controls.
    bool HasLayout() const { return m_Openable != 0; }

protected:
    // The NPC whose distance keeps the page open; -1 closes it.
    virtual int32_t DistanceNpc() const { return -1; }
    // The NPC walked out of range (the page closes after this).
    virtual void OnOutOfRange() {}
    void AddText(const std::string& text, int32_t colour, int32_t style);
    void AddSeparator();
};

class CUINpcQuestRequest : public CUINpcQuestBase {
public:
    using CUINpcQuestBase::CUINpcQuestBase;
    void Show() override;
    void Hide() override;
    bool OnLButtonUp() override;

protected:
    int32_t DistanceNpc() const override;
    void OnOutOfRange() override;
};

// Acceptance (138), refusal (139) and talk (140) pages: one text and two closing buttons.
class CUINpcQuestText : public CUINpcQuestBase {
public:
    CUINpcQuestText(CUINpcQuest* host, int32_t id, int x, int y, int width, int height);
    void SetQuest(QuestSystem* quest) override;
    void SetNpc(int32_t npcType) override { m_NpcType = npcType; }
    void ShowLines(const std::vector<std::string>& lines) override;
    void Show() override;
    void Hide() override;
    bool OnLButtonUp() override;

protected:
    int32_t DistanceNpc() const override { return m_NpcType; }

private:
    int32_t m_NpcType = -1;
};

// The acceptance page (138, 256) is a text page.
using CUINpcQuestAccept = CUINpcQuestText;

// Talk sub-quest dialogue files: the talk page (144) by quest id and index, the re-talk page (145) by
// the sub-quest.
class CUINpcSubQuestIntro : public CUINpcQuestBase {
public:
    CUINpcSubQuestIntro(CUINpcQuest* host, int32_t id, bool retalk, int x, int y, int width, int height);
    void SetSubQuest(int32_t questId, uint8_t index) override { m_SubQuest.Set(questId, index); }
    void SetSubQuestObject(SubQuestSystem* subQuest) override { m_SubQuest.SetFrom(subQuest); }
    void Show() override;
    void Hide() override;
    bool OnLButtonUp() override;

protected:
    int32_t DistanceNpc() const override;

private:
    bool m_Retalk;
    TalkSubQuestRef m_SubQuest;
};

class CUINpcQuestComplete : public CUINpcQuestBase {
public:
    static constexpr int kRewardRows = 6;
    static constexpr int kRowSize = 32;

    CUINpcQuestComplete(CUINpcQuest* host, int32_t id, int x, int y, int width, int height);
    ~CUINpcQuestComplete() override;

    void Show() override;
    void Hide() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Draw() override;

    void FillRewards();
    void ClearRewards();
    void CheckRechargeReward();
    void ToggleReward(int row);
    int CountSelected() const;
    bool IsSelected(int row) const { return row >= 0 && row < kRewardRows && m_Selected[row]; }
    HalixItem* GetRewardItem(int row) const {
        return row >= 0 && row < kRewardRows ? m_Items[row].get() : nullptr;
    }
    int32_t GetRewardCount() const { return m_RewardCount; }
    int32_t GetChoiceCount() const { return m_ChoiceCount; }
    int32_t GetRechargeChoice() const { return m_RechargeChoice; }
    // The row rectangles as the last Draw placed them (x, y, enabled).
    struct RowPlace {
        int x = 0, y = 0;
        bool enabled = false;
    };
    const RowPlace& GetRowPlace(int row) const { return m_Rows[row]; }
    // The reward rows' places for the list's current scroll position.
    void PlaceRewardRows();

protected:
    int32_t DistanceNpc() const override;
    void OnOutOfRange() override;

private:
    std::unique_ptr<HalixItem> m_Items[kRewardRows];
    uint8_t m_Selected[kRewardRows] = {};
    RowPlace m_Rows[kRewardRows];
    int32_t m_RewardCount = 0;
    int32_t m_ChoiceCount = 0;
    std::string m_MoneyLine;
    std::string m_ExpLine;
    HalixItem* m_pHoverItem = nullptr;
    int32_t m_FirstRewardRow = 0;
    bool m_RechargeMode = false;
    int32_t m_RechargeChoice = -1;
};

class CUINpcQuest : public CUIBase, public QuestDialogHost {
public:
    static constexpr int32_t kWindowId = 136;

    CUINpcQuest(CUIWindowMgr* windows, int x, int y, int width, int height);
    ~CUINpcQuest() override;

    CUIBase* FindDialog(int32_t dialogId) const override;
    void OpenDialog(int32_t dialogId) override;
    bool IsRequestDialogShown() const override;
    CUIBase* GetCurrentDialog() const { return m_pCurrent; }
    void BeginDrag();
    CUIWindowMgr* GetWindows() const { return m_pWindows; }
    // The newer pages' NPC portrait (the NPC frame for -1); nothing with the older pages.
    void DrawNpcPortrait(int x, int y, int32_t npcType);
    NpcPortraitCache* GetPortraits() const { return m_pPortraits.get(); }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Hide() override;
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override;
    bool IsMouseOver() override;

private:
    void CreateDialogs();
    bool MouseInside() const;

    CUIWindowMgr* m_pWindows;
    std::vector<std::unique_ptr<CUIBase>> m_Pages;
    std::unique_ptr<NpcPortraitCache> m_pPortraits;
    CUIBase* m_pCurrent = nullptr;
    bool m_Dragging = false;
    int m_DragX = 0;
    int m_DragY = 0;
};

void RegisterQuestDialogWindows();
