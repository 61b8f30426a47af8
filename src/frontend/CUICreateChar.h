#pragma once
// The appearance and name step of character creation: face and hair stepping, turning and zooming the
// preview, the look's description, the starting place and the name. The sheet keeps the preview, the
// camera and the request; this window keeps the player's choices.
#include <cstdint>

#include "ui/CUIBase.h"

class CUIControlComboBox;
class CUIControlEditBox;
class CUIControlListBox;
class EditTextInputClass;
class PlayerCreateSheet;

class CUICreateChar : public CUIBase {
public:
    static constexpr int32_t kWindowId = 253;
    enum Control : int {
        kPrevFace = 0,
        kNextFace = 1,
        kPrevHair = 2,
        kNextHair = 3,
        kBackButton = 4,
        kCreateButton = 5,
        kNameEdit = 6,
        kDescription = 7,
        kPlaceCombo = 8,
        kTurnLeft = 9,
        kZoomIn = 10,
        kZoomOut = 11,
        kTurnRight = 12
    };
    static constexpr int kFont = 7;
    static constexpr int kNameLimit = 14;
    static constexpr size_t kNameSize = 128;

    explicit CUICreateChar(PlayerCreateSheet* sheet);

    void Prepare();
    void SetLook(uint32_t lookId);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;

    const char* GetName() const { return m_Name; }
    uint32_t GetLookId() const { return m_LookId; }
    int32_t GetPlaceChoice() const { return m_PlaceChoice; }
    bool IsTurningLeft() const { return m_TurnLeft != 0; }
    bool IsTurningRight() const { return m_TurnRight != 0; }

    CUIControlEditBox* GetNameBox() const;
    CUIControlListBox* GetDescriptionList() const;
    CUIControlComboBox* GetPlaceCombo() const;
    CUIControlListBox* GetPlaceList() const;

private:
    void FillPlaceRows();
    void SetStartPlaceForRow(int32_t row);
    // The row the race may not take becomes 0; other rows stay.
    int32_t CheckPlaceRow(int32_t row) const;
    void Create();
    bool CheckName();
    bool CheckPlace();
    void EmptyNameBox();

    int32_t m_PlaceChoice = 0;
    PlayerCreateSheet* m_pSheet;
    char m_Name[kNameSize] = {};
    EditTextInputClass* m_pNameInput = nullptr;
    uint32_t m_LookId = 0;
    uint8_t m_TurnLeft = 0;
    uint8_t m_TurnRight = 0;
};
