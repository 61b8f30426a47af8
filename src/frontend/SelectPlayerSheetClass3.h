#pragma once
// The character selection sheet (6) of the gate frame: the account's four characters standing on the
// scene's spots, picking one with the mouse, starting the game with it, and the character requests
// (delete, seal in two steps, new name) with their answers. The slots themselves are the gate's
// character list; the read functions reach the sheet through GateSelectSheetLink.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "frontend/GateMessages.h"
#include "frontend/SheetClass.h"
#include "platform/d3d9/D3DXMath.h"

class CUIChildDlg;
class CUIControlButton;
class CUIMsgBox;
class CUISelectCharacter;
class GateSceneAccess;
class PlayerDisplayClass;

class SelectPlayerSheetClass3 : public SheetClass, public GateSelectSheetLink {
public:
    static constexpr int32_t kBoxWindow = 253;
    static constexpr int32_t kBoxKind = 9;
    static constexpr int32_t kWaitText = 41;
    static constexpr float kSlotMessageLifetime = 3.5f;
    static constexpr int32_t kDialogWindow = 131;
    static constexpr int32_t kNameChangeFeature = 196;
    static constexpr int32_t kSealPendingResult = -1112;
    static constexpr float kSelectFarPlane = 81920.0f;
    static constexpr float kGameFarPlane = 8000.0f;

    SelectPlayerSheetClass3(int32_t id, DocFrameClass* frame, GateSceneAccess* scene = nullptr);
    ~SelectPlayerSheetClass3() override;

    void Enter() override;
    void Update(double elapsed) override;
    void Render(double elapsed) override;
    void OnLButtonDown() override { LButtonDown(); }
    void OnLButtonUp() override { ClickSlot(); }
    void OnMouseMove() override { MouseMove(); }
    bool LButtonDown();
    bool ClickSlot();
    bool MouseMove();

    // Called by the selection window (virtual: window tests record them).
    virtual void EnterGame();
    virtual void GoToCreation();
    virtual bool AllSlotsUsed() const;
    virtual void RequestDelete(int32_t slot);
    virtual void RequestSeal();
    virtual void RequestSealConfirm();
    virtual bool IsSealPendingSelected() const;
    virtual uint64_t GetSealPendingValue() const;
    virtual const char* GetSlotName(int32_t index) const;
    virtual void ShowGateError(int32_t code);

    // Called by the read functions and the creation sheet.
    void UpdateCharacterSlots() override;
    void ClearSelectedSlot();
    void OnSealAnswer(int32_t result, uint32_t characterId);
    void OnSealStartAnswer(int32_t result, uint32_t characterId, uint64_t value);
    void ShowSlotMessage(const char* text);
    void CloseNameChangeDialog() override;
    void SelectSlotById(uint32_t characterId, int32_t previewState);
    void SetSelectNextId(uint32_t characterId) { m_SelectNextId = characterId; }
    void InitLocalSlots();
    bool ValidateNewName(const char* name);
    void ShowNoticeDialog(const char* text);
    void OpenNameChangeDialog();

    // Read access for the window and tests. Index 0..3; anything else answers an empty slot.
    virtual const GateCharacterSlot& GetSlot(int32_t index) const;
    virtual int32_t GetSelectedSlot() const { return m_nSelected; }
    bool IsBusy() const { return m_bBusy != 0; }
    uint32_t GetSealPendingId() const { return m_SealPendingId; }
    PlayerDisplayClass* GetPreview(int32_t index) const;
    CUIControlButton* GetClickArea(int32_t index) const;
    CUIMsgBox* GetWaitBox() const { return m_pWaitBox; }
    CUIChildDlg* GetNameChangeDialog() const { return m_pNameDialog.get(); }
    CUIChildDlg* GetNoticeDialog() const { return m_pNoticeDialog.get(); }
    CUISelectCharacter* GetWindow() const { return m_pWindow; }
    const D3DXVECTOR3& GetSpotPosition(int32_t index) const {
        return m_Spots[static_cast<size_t>(index & 3)];
    }

private:
    // GateSelectSheetLink: the read functions' names for the operations above.
    void SetListFlag(bool) override {}
    void SetSelectionStage(int32_t) override {}
    void StoreLoginValue(uint32_t value) override { m_SelectNextId = value; }
    void ClearRequestFlag() override { m_bBusy = 0; }
    int32_t GetPendingNameSlot() const override { return m_nNameChangeSlot; }
    std::string GetPendingName() const override { return m_NewName; }
    void ShowNotice(int32_t textId) override;
    void RemoveSelectedCharacter() override { ClearSelectedSlot(); }
    void OnCharacterResult(int32_t result, uint32_t characterId) override {
        OnSealAnswer(result, characterId);
    }
    void OnCharacterCheck(int32_t result, uint32_t id, uint32_t low, uint32_t high) override;
    void RememberNewCharacter(uint32_t characterId) override { m_SelectNextId = characterId; }

    GateCharacterSlot& Slot(int32_t index);
    bool SelectedValid() const { return m_nSelected >= 0 && m_nSelected < kGateCharacterSlots; }
    // The selected slot's id sent with a 4-byte request; false when nothing was sent.
    bool SendCharacterRequest(uint16_t message);
    void ComputeSpots();
    void BuildClickAreas();
    void CloseWaitBox();
    void ShowWaitBox();
    void Select(int32_t slot, int32_t previewState);
    void RefreshWindowButtons();

    // Owned; null until the window class is part of the build.
    CUISelectCharacter* m_pWindow = nullptr;
    std::array<std::unique_ptr<CUIControlButton>, kGateCharacterSlots> m_ClickAreas;
    GateSceneAccess* m_pScene;
    int32_t m_nSelected = -1;
    uint32_t m_SelectNextId = 0;
    uint8_t m_bBusy = 0;
    std::string m_LastMessage;
    CUIMsgBox* m_pLastMessageBox = nullptr;
    std::array<std::unique_ptr<PlayerDisplayClass>, kGateCharacterSlots> m_Previews;
    uint8_t m_bShowWaitBox = 1;
    CUIMsgBox* m_pWaitBox = nullptr;
    uint32_t m_SealPendingId = 0;
    uint64_t m_SealPendingValue = 0;
    std::array<D3DXVECTOR3, kGateCharacterSlots> m_Spots{};
    std::unique_ptr<CUIChildDlg> m_pNameDialog;
    std::unique_ptr<CUIChildDlg> m_pNoticeDialog;
    std::string m_NewName;
    int32_t m_nNameChangeSlot = -1;
    int32_t m_nDeleteSlot = -1;  // the slot of the 0xA002 in flight
};
