#pragma once
// The look choice of character creation: fourteen look buttons (two per race), the chosen race's
// description picture, back and next. It keeps only the choice; the sheet keeps the chosen look.
#include <cstdint>

#include "ui/CUIBase.h"

class PlayerCreateSheet2;

// One race of the look choice: its bit in the look id, the buttons of its two looks and its picture.
struct CreateCharRace {
    uint32_t raceBit;
    int32_t nameText;
    uint32_t lookA;
    uint32_t lookB;
    int buttonB;
    int buttonA;
    int picture;
    uint32_t feature;  // 0: always offered
};
inline constexpr int kCreateCharRaceCount = 7;
extern const CreateCharRace kCreateCharRaces[kCreateCharRaceCount];
// The race bit of a look id (bits 8 to 15), 0 outside 0x30000..0x3FFFF.
uint32_t CreateCharRaceBit(uint32_t lookId);
const CreateCharRace* FindCreateCharRace(uint32_t lookId);

class CUICreateCharSel : public CUIBase {
public:
    static constexpr int32_t kWindowId = 253;
    static constexpr int kControlCount = 23;
    static constexpr int kBackButton = 8;
    static constexpr int kNextButton = 9;
    static constexpr int kHighlightMax = 220;

    explicit CUICreateCharSel(PlayerCreateSheet2* sheet);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Draw() override;

    uint32_t GetChosenLook() const { return m_ChosenLook; }
    // The highlight's colour components now: 0 to 220 over the first second after the choice.
    int GetHighlightStrength() const;

private:
    void ActOnButton(int index);

    PlayerCreateSheet2* m_pSheet;
    uint32_t m_ChosenLook = 0;
    float m_ChoiceTime = 0.0f;
};
