#pragma once
// The character window's status page: name, class, race and guild, the six base stats with the
// buttons that spend stat points, and the derived values, each with the part that equipment and
// effects add over what the base stats alone give (the page's own stat calculator).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/CUIBase.h"

class CCharacterStatCalculator;
class CCharacterWindowManager;
class CUIControlBase;
class CPlayer;
struct EntityStatRecord;

class CCharacterStatusWindow : public CUIBase {
public:
    static constexpr int32_t kPageId = 253;
    static constexpr const char* kLayout = "CharacterStatus_new.ui";
    static constexpr int kControlCount = 72;
    static constexpr int kTitle = 0;
    static constexpr int kClose = 1;
    static constexpr int kFirstRaise = 2;
    static constexpr int kLastRaise = 7;
    static constexpr int kCombo = 50;
    static constexpr int kTabAnchor = 51;
    static constexpr int kFirstTabButton = 52;
    static constexpr int kLastTabButton = 55;
    static constexpr int kFirstHighlight = 64;
    static constexpr int kLastHighlight = 71;
    static constexpr uint16_t kStatRaiseRequest = 0x1807;
    // A raise whose answer never comes stops swallowing presses after this long.
    static constexpr uint32_t kWaitTimeoutMs = 10000;

    explicit CCharacterStatusWindow(CCharacterWindowManager* manager);
    ~CCharacterStatusWindow() override;

    // The stat-window record: stat points, skill points, the six base stats, level (16-bit words).
    void SetStats(const uint16_t (&record)[9]);
    // The same from a stat block's six values s1..s6 (taken into the record as s1, s2, s4, s5, s3, s6).
    void SetStatsFromBlock(const int16_t (&values)[6]);
    // The same from the local player's own stat record (a level up).
    void SetStatsFromRecord();
    // Every fifth level: the hit and mana points it adds, as two result lines (feature 17).
    static void PrintLevelBonus(int32_t level);
    // The local player's move speed as the status windows show it.
    static int32_t ComputeMoveSpeed();
    void ClearWaiting() { m_Waiting = 0; }
    bool IsWaiting() const { return m_Waiting != 0; }
    void SetTabHighlight(int firstImage);
    std::pair<int32_t, int32_t> GetTabAnchor() const;
    const CCharacterStatCalculator& GetCalculator() const { return *m_pCalc; }

    // Every fifth level up to 100 adds hit and mana points: 10 and 5 per step.
    static int32_t GetLevelHpBonus(int32_t level);
    static int32_t GetLevelMpBonus(int32_t level);

    // Bases the bonus column is measured against (the calculator's value plus the worn items').
    int32_t MeleeAttackBase() const;
    int32_t RangedAttackBase() const;
    int32_t MagicAttackBase() const;
    int32_t DefenceBase() const;
    int32_t MagicDefenceBase() const;
    int32_t AttackSpeedBase() const;
    // The same against another calculator's values (the single-page window's, which nothing fills).
    static int32_t MeleeAttackBase(const CCharacterStatCalculator& calc);
    static int32_t RangedAttackBase(const CCharacterStatCalculator& calc);
    static int32_t MagicAttackBase(const CCharacterStatCalculator& calc);
    static int32_t DefenceBase(const CCharacterStatCalculator& calc);
    static int32_t MagicDefenceBase(const CCharacterStatCalculator& calc);
    static int32_t AttackSpeedBase(const CCharacterStatCalculator& calc);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Draw() override;
    int32_t GetControlIndexByName(std::string name) override;

private:
    void RaiseStat(int statIndex);
    void ExpireWaiting();
    void SetBoxText(int index, const std::string& text);
    void SetNumber(int index, int32_t value);
    void FillTexts(const CPlayer& player, const EntityStatRecord& stats);

    CCharacterWindowManager* m_pManager;
    uint8_t m_Waiting = 0;
    uint32_t m_WaitStart = 0;
    uint32_t m_WaitPlayer = 0;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
    std::vector<CUIControlBase*> m_RaiseButtons;
    std::unique_ptr<CCharacterStatCalculator> m_pCalc;
};
