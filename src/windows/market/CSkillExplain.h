#pragma once
// The skill explain window (window 43): one skill at one level (plus the player's bonus levels): costs,
// times, range, what its next level asks and the skill's script text. Callers that do not know this
// class store (skill id, level) in m_Values[0] and m_Values[1] before opening it.
#include <cstdint>

#include "windows/market/CExplainWindow.h"

struct SkillInfo;
class CUIControlListBox;

// What the rows compare with: the local player's level and learned record of the skill.
struct SkillExplainPlayer {
    int32_t level = 0;
    bool learned = false;
    int32_t bonus = 0;
};

class CSkillExplain : public CExplainWindow {
public:
    static constexpr int32_t kWindowId = 43;
    static constexpr int kControlCount = 5;
    static constexpr int kLastShownLevel = 6;
    static constexpr int kLastLevelWithNext = 3;
    static constexpr const char* kLayoutFile = "Explain_Window.ui";

    explicit CSkillExplain(CUIWindowMgr* windows);
    ~CSkillExplain() override;

    static CSkillExplain* Find(CUIWindowMgr* windows);

    void SetSkill(int32_t skillId, int32_t level);
    int32_t GetSkillId() const { return m_SkillId; }
    int32_t GetLevel() const { return m_Level; }

    // The rows of a skill at a level (the list emptied first); false when nothing could be composed.
    static bool ComposeSkillRows(CUIControlListBox& box, int32_t skillId, int32_t level,
                                 const SkillExplainPlayer& player);
    static bool ComposeSkillRowsFor(CUIControlListBox& box, const SkillInfo& skill, int32_t level,
                                    const SkillExplainPlayer& player);
    static SkillExplainPlayer ReadLocalPlayer(int32_t skillId);

    void Show() override;
    void Hide() override;
    void Draw() override;

private:
    int32_t m_SkillId = -1;
    int32_t m_Level = -1;
};
