#pragma once
// The pet ability windows: one per kind of item pet, owned by the pet window manager (48) under window id
// 253. They show the summoned pet (name, level, growth, satiety and starvation countdowns, the ability
// list), take a food on their food slot and feed it (0x0104), put the pet away (0x0103) and fold into an
// icon. The food is held by id with its busy mark set while it waits; any food reply or a Hide lets it go.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/HalixID2.h"
#include "ui/CIconBase.h"
#include "ui/CUIBase.h"

class CUIPetMgr;
class CUIControlListBox;
class CItemScript;
class HalixItem;

class CUIPetAbilityWindow : public CUIBase {
public:
    static constexpr int32_t kWindowId = 253;
    static constexpr int32_t kCommonFood = 72;
    static constexpr float kDefaultGauge = 1800000.0f;

    struct Layout {
        const char* file;
        int controls;
        int gauge, satietyText, list, growth, iconButton, name, feed;
    };
    CUIPetAbilityWindow(CUIPetMgr* owner, const Layout& layout, int32_t ownFood, int32_t startSatiety);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Hide() override;
    void SetPosition(int x, int y) override;

    void SetSatietyTime(int32_t ms);
    void SetStarvationTime(int32_t ms);
    void RestartStarvationClock();
    void RestartSatietyClock();
    void SetCoolTime(int32_t ms);
    void RestartCoolClock();
    void StartHungerAlarm();
    void ClearHungerAlarm();
    // The pet button of the strip under the minimap (window 286): locked, it does nothing.
    void SetStripPetButtonLocked(bool locked);
    void OnPetGone();
    void OnPetFoodResult(uint32_t first, uint32_t second);
    void RequestFeed();
    void BuildAbilityText();
    void RefreshAbilityText();

    virtual bool IsPetFood(const HalixItem& item) const;
    HalixItem* GetFoodItem() const;
    void ReleaseFood();

    // The countdown of a stored time (ms) from its clock (s): whole ms, never below 0.
    static int32_t Countdown(int32_t value, double since);
    int32_t SatietyLeft() const { return Countdown(m_satiety, m_satietytime); }
    int32_t StarvationLeft() const {
        return m_satiety > 0 ? m_starvation : Countdown(m_starvation, m_starvationtime);
    }
    int32_t CoolLeft() const { return Countdown(m_cooltime, m_cooltimestart); }

    int32_t m_level = 0;
    int32_t m_growth = 0;
    int32_t m_growthmax = 0;
    int32_t m_rebirthused = 0;
    int32_t m_satiety;
    double m_satietytime = 0.0;
    int32_t m_starvation = 0;
    double m_starvationtime = 0.0;
    float m_gaugemax = kDefaultGauge;
    uint8_t m_alarm = 0;
    double m_alarmtime = 0.0;
    int32_t m_blinkframes = 0;
    int32_t m_cooltime = 0;
    double m_cooltimestart = 0.0;
    int32_t m_IconLooks[3] = {0, 0, 0};

    using Row = std::pair<std::string, int32_t>;

protected:
    // The rows of the ability list for the current values.
    virtual std::vector<Row> ComposeRows() = 0;
    // Reads the level's values from the pet type (all 0 when building).
    virtual void ReadValues(const CItemScript* type) = 0;
    // Member controls beyond the family's; true when the click pass must end.
    virtual bool OnMemberClick(int /*index*/) { return false; }
    bool HasRebirthRow() const;
    Row LevelRow() const;
    Row StarvationRow() const;
    Row RebirthRow(const CItemScript* type) const;
    Row StatusRow() const;
    CUIControlListBox* List() const;
    void DrawPetStatus();
    void Fold();
    int32_t Attr(const CItemScript* type, int32_t id) const;
    int32_t ByLevel(const CItemScript* type, int32_t a1, int32_t a2, int32_t a3) const;
    int32_t NextByLevel(const CItemScript* type, int32_t a1, int32_t a2) const;

    CUIPetMgr* m_petmgr;
    Layout m_Layout;
    int32_t m_OwnFood;
    int32_t m_DragX = 0, m_DragY = 0;
    HalixID2 m_fooditem;
    bool m_Built = false;
    bool m_RebirthRowMade = false;
    uint8_t m_BlinkToggle = 0;
    uint16_t m_AlarmCounter = 0;
    CUIIconData m_IconData;
};

// Speed, strength, loot, stat and teleport: one ability value per level.
class CUIPetAbilityValueWindow : public CUIPetAbilityWindow {
public:
    using CUIPetAbilityWindow::CUIPetAbilityWindow;
    int32_t m_ability = 0, m_abilitynext = 0, m_bonus = 0, m_bonusnext = 0;

protected:
    void ReadValues(const CItemScript* type) override;
};

class CUIPetSpeed : public CUIPetAbilityValueWindow {
public:
    explicit CUIPetSpeed(CUIPetMgr* owner);

protected:
    std::vector<Row> ComposeRows() override;
};

class CUIPetStrength : public CUIPetAbilityValueWindow {
public:
    explicit CUIPetStrength(CUIPetMgr* owner);

protected:
    std::vector<Row> ComposeRows() override;
};

class CUIPetTeleport : public CUIPetAbilityValueWindow {
public:
    explicit CUIPetTeleport(CUIPetMgr* owner);
    void RequestTeleport();
    void RequestPetAction010A();
    void RequestPetPosition();

protected:
    std::vector<Row> ComposeRows() override;
    bool OnMemberClick(int index) override;
};

class CUIPetLoot : public CUIPetAbilityValueWindow {
public:
    static constexpr int32_t kOptionsWindow = 254;
    explicit CUIPetLoot(CUIPetMgr* owner);
    void Hide() override;

protected:
    std::vector<Row> ComposeRows() override;
    bool OnMemberClick(int index) override;
};

class CUIPetStat : public CUIPetAbilityValueWindow {
public:
    explicit CUIPetStat(CUIPetMgr* owner);
    bool IsPetFood(const HalixItem& item) const override;
    uint8_t m_onelevel = 0;

protected:
    std::vector<Row> ComposeRows() override;
};

// Attack, critical and damage: a chance, an amount and a bonus per level.
class CUIPetChanceWindow : public CUIPetAbilityWindow {
public:
    using CUIPetAbilityWindow::CUIPetAbilityWindow;
    int32_t m_chance = 0, m_chancenext = 0, m_amount = 0, m_amountnext = 0, m_bonus = 0, m_bonusnext = 0;
    // These three keep a pending food across Hide; it is drawn again on Show.
    void Hide() override { CUIBase::Hide(); }

protected:
    void ReadValues(const CItemScript* type) override;
};

class CUIPetAttack : public CUIPetChanceWindow {
public:
    explicit CUIPetAttack(CUIPetMgr* owner);

protected:
    std::vector<Row> ComposeRows() override;
};

class CUIPetCritical : public CUIPetChanceWindow {
public:
    explicit CUIPetCritical(CUIPetMgr* owner);

protected:
    std::vector<Row> ComposeRows() override;
};

class CUIPetDamage : public CUIPetChanceWindow {
public:
    explicit CUIPetDamage(CUIPetMgr* owner);

protected:
    std::vector<Row> ComposeRows() override;
};

class CUIPetHealing : public CUIPetAbilityWindow {
public:
    explicit CUIPetHealing(CUIPetMgr* owner);
    uint8_t GetAutoHeal() const { return m_autoheal; }
    void SetAutoHealOn();
    void ToggleAutoHeal();
    uint8_t m_autoheal = 0;
    int32_t m_ability = 0, m_abilitynext = 0, m_hp = 0, m_hpnext = 0, m_mp = 0, m_mpnext = 0, m_extra = 0,
            m_extranext = 0, m_bonus = 0, m_bonusnext = 0;

protected:
    std::vector<Row> ComposeRows() override;
    void ReadValues(const CItemScript* type) override;
    bool OnMemberClick(int index) override;
};
