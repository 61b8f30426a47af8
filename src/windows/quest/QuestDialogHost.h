#pragma once
// What the quest code asks of the quest dialog host (window 136) and its pages: find a page by its
// dialog id, hand it the quest, show it.
#include <cstdint>
#include <string>
#include <vector>

class CUIBase;
class GotoType_SubQuestDataRecord;
class QuestSystem;
class SubQuestSystem;

// The talk sub-quest a talk page shows, held by quest id and index so a removed quest is simply gone.
class TalkSubQuestRef {
public:
    void Set(int32_t questId, uint8_t index) {
        m_QuestId = questId;
        m_Index = index;
    }
    void SetFrom(SubQuestSystem* subQuest);
    const GotoType_SubQuestDataRecord* Record() const;
    int32_t QuestId() const { return m_QuestId; }
    uint8_t Index() const { return m_Index; }

private:
    int32_t m_QuestId = -1;
    uint8_t m_Index = 255;
};

class QuestDialogPage {
public:
    virtual ~QuestDialogPage() = default;
    virtual void SetQuest(QuestSystem* quest) = 0;
    // The talk pages of a talk sub-quest (144/260): by quest id and index, or by the object itself.
    virtual void SetSubQuest(int32_t /*questId*/, uint8_t /*index*/) {}
    virtual void SetSubQuestObject(SubQuestSystem* /*subQuest*/) {}
    // The talk page (140) of an NPC's list: the NPC whose distance keeps it open.
    virtual void SetNpc(int32_t /*npcType*/) {}
    // Lines added to the page's text list (a time-attack ranking), then a blank line.
    virtual void ShowLines(const std::vector<std::string>& /*lines*/) {}
};

class QuestDialogHost {
public:
    virtual ~QuestDialogHost() = default;
    virtual CUIBase* FindDialog(int32_t dialogId) const = 0;
    virtual void OpenDialog(int32_t dialogId) = 0;
    virtual bool IsRequestDialogShown() const = 0;
};

// The host when window 136 exists; null otherwise.
QuestDialogHost* FindQuestDialogHost();
// Opens the host and shows page dialogId with the quest given to it by `give`; false (logged as
// "Invalid Quest Window ID!") when the host or the page is missing.
template <class Give>
bool OpenQuestPage(int32_t dialogId, Give&& give);
bool OpenQuestPageWith(int32_t dialogId, void (*give)(QuestDialogPage&, void*), void* context);

template <class Give>
bool OpenQuestPage(int32_t dialogId, Give&& give) {
    return OpenQuestPageWith(
        dialogId, [](QuestDialogPage& page, void* ctx) { (*static_cast<Give*>(ctx))(page); }, &give);
}
