#pragma once
// The control panel of the character selection sheet: the picked character's name, level, class and
// location, and the start, create, delete, exit and seal buttons. The sheet owns the slots and sends
// every request; this window shows them and asks.
#include <cstdint>
#include <memory>

#include "ui/CUIBase.h"

class CUIChildDlg;
class SelectPlayerSheetClass3;

class CUISelectCharacter : public CUIBase {
public:
    static constexpr int32_t kWindowId = 253;
    static constexpr int32_t kDialogId = 131;
    static constexpr int kControlCount = 9;
    enum Control : int {
        kStartButton = 0,
        kCreateButton = 1,
        kDeleteButton = 2,
        kExitButton = 3,
        kNameBox = 4,
        kLevelBox = 5,
        kClassBox = 6,
        kLocationBox = 7,
        kSealButton = 8
    };
    static constexpr uint32_t kSealFeature = 38;
    static constexpr int kTextFontSize = 15;
    static constexpr int kDeleteNameLimit = 20;
    static constexpr size_t kMaxTypedName = 63;

    explicit CUISelectCharacter(SelectPlayerSheetClass3* sheet);
    ~CUISelectCharacter() override;

    void RefreshButtons();
    void EnablePickButtons();
    void ShowSealDialog();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;

    CUIChildDlg* GetDeleteDialog() const { return m_pDeleteDialog.get(); }
    CUIChildDlg* GetSealDialog() const { return m_pSealDialog.get(); }

private:
    void ShowDeleteDialog();
    void UpdateDeleteDialog(float elapsedSeconds);
    void UpdateSealDialog(float elapsedSeconds);
    void CloseDeleteDialog();
    void CloseSealDialog();
    void FillTextBoxes();
    void ResetButton(int index, bool enable);

    SelectPlayerSheetClass3* m_pSheet;
    std::unique_ptr<CUIChildDlg> m_pDeleteDialog;
    std::unique_ptr<CUIChildDlg> m_pSealDialog;
};
