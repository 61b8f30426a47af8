#pragma once
// The automatic hunting settings window (id 253, owned by window 310): ten skill slots and two potion
// slots with their intervals, the HP/MP thresholds, the auto target/attack/pick-up options, Start and
// Stop. Start sends the 205-byte settings (0x1A1B). The slot icons hold their skill or item by key; the
// item or skill is looked up again whenever a slot is used or drawn.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/HalixID2.h"
#include "ui/CUIBase.h"

class CAutoBattleMgr;
class CItemIcon;
class CSkillIcon;
class HalixItem;
class CUIControlBase;
class CUIControlEditBox;

class CAutoControlSystem : public CUIBase {
public:
    static constexpr int32_t kWindowId = 253;
    static constexpr int kControlCount = 83;
    static constexpr int kSkillSlots = 10;
    static constexpr int kPotionSlots = 2;
    static constexpr uint16_t kSettingsMessage = 0x1A1B;
    static constexpr size_t kSettingsSize = 205;
    enum Control : int {
        kTitle = 0,
        kClose = 1,
        kStart = 2,
        kStop = 3,
        kClose2 = 4,
        kFirstSkillCheck = 5,
        kFirstStepper = 15,
        kAutoTargetCheck = 38,
        kAutoAttackCheck = 39,
        kAutoPickUpCheck = 40,
        kHpPotionCheck = 41,
        kHpUp = 42,
        kHpDown = 43,
        kMpPotionCheck = 44,
        kMpUp = 45,
        kMpDown = 46,
        kFirstSkillName = 47,
        kFirstSkillCell = 57,
        kFirstSkillInterval = 67,
        kHpThreshold = 77,
        kMpThreshold = 78,
        kHpInterval = 79,
        kMpInterval = 80,
        kHpCell = 81,
        kMpCell = 82
    };
    enum OptionBit : int {
        kBitHpPotion = 11,
        kBitMpPotion = 12,
        kBitAutoTarget = 13,
        kBitAutoAttack = 14,
        kBitAutoPickUp = 15
    };
    static constexpr int32_t kStartedText = 9200, kStoppedText = 9201, kRunningText = 9202,
                             kWrongPotionText = 1900071;

    explicit CAutoControlSystem(CAutoBattleMgr* owner);
    ~CAutoControlSystem() override;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Draw() override;
    void Update(float) override {}
    void SetPosition(int x, int y) override;
    bool IsMouseOver() override;

    void UseSkillSlot(int n);
    void UsePotionSlot(int n);
    void CheckPotionThreshold(int n);
    bool IsDraggingSkillSlot() const { return m_PressedSkill >= 0 && m_PressedSkill < kSkillSlots; }
    void ClearSkillSlot(int n);
    void ClearPotionSlot(int n);
    // A learned skill of the local player goes: the slots that show it lose their icon.
    void RemoveSkillSlots(const HalixID2& skillKey);
    // A potion item leaves its slot: the slots that show it take the replacement, or are emptied.
    void ReplacePotionItem(const HalixID2& item, HalixItem* replacement);
    void ClearTimers();
    // The 205-byte settings message as Start sends it.
    std::vector<uint8_t> BuildSettings() const;
    void SendSettings();

    // Edit box numbers: the decimal number at the start of the text, 0 when not above 0.
    int32_t ReadEditValue(int control) const;
    void StepEditValue(int control, bool up);
    void SetEditText(int control, const std::string& text);
    bool ToggleOption(int control, int bit);
    // Places a skill or a potion in a slot as a drop would (false when refused).
    bool PlaceSkill(int n, int32_t skillId);
    bool PlacePotion(int n, HalixItem* item);

    bool IsRunning() const { return m_Running != 0; }
    void SetRunning(bool running) { m_Running = running ? 1 : 0; }
    uint32_t GetOptions() const { return m_Options; }
    bool HasOption(int bit) const { return (m_Options >> bit) & 1u; }
    float GetSkillTime(int n) const { return m_SkillTimes[static_cast<size_t>(n)]; }
    float GetPotionTime(int n) const { return m_PotionTimes[static_cast<size_t>(n)]; }
    int32_t GetSkillId(int n) const { return m_SkillIds[static_cast<size_t>(n)]; }
    CSkillIcon* GetSkillIcon(int n) const { return m_SkillIcons[static_cast<size_t>(n)].get(); }
    CItemIcon* GetPotionIcon(int n) const { return m_PotionIcons[static_cast<size_t>(n)].get(); }

private:
    void Start();
    void Stop();
    bool ActOnControl(int index);
    bool DropOnSlots();
    bool BlockedWhileRunning() const;
    CUIControlEditBox* EditBox(int control) const;
    // The icon's item looked up again by its key (null when gone).
    HalixItem* RefreshPotion(int n);

    CAutoBattleMgr* m_pOwner;
    int32_t m_PressedSkill = -1;
    int32_t m_PressedPotion = -1;
    std::vector<CUIControlBase*> m_SkillCells;
    std::vector<CUIControlBase*> m_PotionCells;
    std::array<int32_t, kSkillSlots> m_SkillIds{};
    std::array<float, kSkillSlots> m_SkillTimes{};
    std::array<float, kPotionSlots> m_PotionTimes{};
    std::array<std::unique_ptr<CSkillIcon>, kSkillSlots> m_SkillIcons;
    std::array<std::unique_ptr<CItemIcon>, kPotionSlots> m_PotionIcons;
    uint32_t m_Options = 0;
    int32_t m_GrabX = 0;
    int32_t m_GrabY = 0;
    uint8_t m_Running = 0;
};
