#pragma once
// What the four tab pages of the character window share: slot buttons that each show one equipment
// slot of the local player, with drag to equip, drag out, double click to take off and hover for the
// tooltip (through the owning window). Each page adds its own checks, texts and buttons.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ui/CUIBase.h"

class CCharacterWindowManager;
class CUIControlBase;
class HalixItem;

class CCharacterTabPage : public CUIBase {
public:
    static constexpr int32_t kPageId = 253;
    static constexpr int32_t kBusyBoxText = 6549;
    static constexpr int32_t kOwnSlotText = 3902;
    static constexpr int32_t kBagsFullText = 1102;
    static constexpr int32_t kBagsFullNameText = 3102;
    static constexpr int32_t kConfirmText = 6509;
    static constexpr int32_t kConfirmBoxKind = 62;
    static constexpr int32_t kConfirmOption = 76;
    static constexpr int kResultKind = 12;
    static constexpr int kSystemKind = 6;
    static constexpr const char* kBagsFullVoice = "SystemVoice\\sys_voice27.wav";

    struct SlotControl {
        int control;
        int32_t equipSlot;
    };

    CCharacterTabPage(CCharacterWindowManager* manager, const char* layout, int controlCount,
                      std::vector<SlotControl> slots);

    // The equipment slot a slot control shows; -1 for other controls.
    int32_t EquipSlotOfControl(const CUIControlBase* control) const;
    const std::vector<SlotControl>& GetSlots() const { return m_Slots; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    void Draw() override;

    // An open box of kinds 62, 63, 57 or 66 (item confirmations) blocks equipment changes.
    static bool IsItemBoxOpen();

protected:
    // The page's checks of a bag item dropped on a slot; each refusal prints its own line.
    virtual bool AcceptsDrop(const HalixItem& item) const = 0;
    // Whether an item that asks to be confirmed first opens the confirmation box.
    virtual bool ConfirmsFirst() const { return true; }
    // A non-slot control reported a click.
    virtual void OnButton(int) {}
    // The press result when a control took it.
    virtual bool PressResult(bool taken) const { return taken; }
    virtual bool MoveResult() { return IsMouseOver(); }
    // An equipped item that stays when double-clicked.
    virtual bool KeepsOnDoubleClick(const HalixItem&, int32_t) const { return false; }
    virtual void FillTexts() {}
    virtual void DrawSlotExtras(const HalixItem&, const CUIControlBase&) {}

    static void Say(int32_t textId, int kind = kResultKind);
    static int32_t EquipClassOf(const HalixItem& item);
    void SetBoxText(int index, const std::string& text);

    CCharacterWindowManager* m_pManager;
    std::vector<SlotControl> m_Slots;

private:
    bool DropOnSlot(int32_t equipSlot);
};
