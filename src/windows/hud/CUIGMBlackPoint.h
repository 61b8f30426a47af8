#pragma once
// The game master's penalty window (window 250, with feature 71): the current target player's name,
// current penalty points and the server; a reason from the penalty table and a number of points in the
// reason's range go to the server (0x1B23). It closes after a send or on cancel.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/HalixID2.h"
#include "ui/CUIBase.h"

class CBlackPointTable;
class CUIControlComboBox;
class CUIControlEditBox;
class CUIWindowMgr;

// One penalty reason of a BlackPoint.bin record: 0 key, 4 reason code (8-bit), 8 minimum and 12 maximum
// points (32-bit signed), 16 the name (zero-terminated, up to the record's end).
struct GMPenaltyReason {
    uint8_t code = 0;
    int32_t minimum = 0;
    int32_t maximum = 0;
    std::string name;
};
std::vector<GMPenaltyReason> ReadPenaltyReasons(const CBlackPointTable& table);

class CUIGMBlackPoint : public CUIBase {
public:
    static constexpr int32_t kWindowId = 250;
    static constexpr uint16_t kPenaltyRequest = 0x1B23;
    enum Control : int {
        kDragHandle = 0,
        kCancelA = 1,
        kSend = 2,
        kCancelB = 3,
        kPointsText = 4,
        kNameText = 5,
        kServerText = 6,
        kReasons = 7,
        kPointsEdit = 8,
    };
    static constexpr int kEditFont = 2;
    static constexpr int kEditLimit = 16;
    static constexpr int kRowColour = 13;
    static constexpr int kFeedbackKind = 9;
    static constexpr size_t kNameField = 21;

    CUIGMBlackPoint(CUIWindowMgr* windows, int x, int y, int width, int height);
    ~CUIGMBlackPoint() override;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Draw() override;
    void SetPosition(int x, int y) override;

    void SetCurrentPoints(int32_t points) { m_CurrentPoints = points; }
    int32_t GetCurrentPoints() const { return m_CurrentPoints; }
    void UpdateTargetInfo();
    void FillReasonList();
    const std::vector<GMPenaltyReason>& GetReasons() const { return m_Reasons; }
    int GetSelectedReason() const { return m_SelectedReason; }
    void SelectReason(int row);
    // The points typed (the edit box's text), and the send step itself (the send button's work).
    void SetPointsText(const std::string& text);
    std::string GetPointsText() const;
    void Send();

private:
    CUIControlComboBox* Reasons() const;
    CUIControlEditBox* PointsEdit() const;
    void Cancel();
    void CloseSelf();

    CUIWindowMgr* m_pWindows;
    std::unique_ptr<CBlackPointTable> m_pTable;
    std::vector<GMPenaltyReason> m_Reasons;
    int m_SelectedReason = 0;
    // The target is held by its key: the player can leave view between frames.
    HalixID2 m_Target;
    int32_t m_CurrentPoints = 0;
    int m_DragX = 0;
    int m_DragY = 0;
};
