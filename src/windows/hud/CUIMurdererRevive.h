#pragma once
// The revive-place window (83): a player-killer who died picks one of the allowed revive places (the
// portal table's named places whose names the text table lists for the player's mode); the choice is sent
// as the revive (0x8001) and the revive place (0x180D). Without a choice the first place is taken once
// the time limit has run.
#include <array>
#include <cstdint>

#include "ui/CUIBase.h"

class CUIWindowMgr;

class CUIMurdererRevive : public CUIBase {
public:
    static constexpr int32_t kWindowId = 83;
    static constexpr int kControlCount = 3;
    static constexpr int kList = 0, kTimeText = 1, kOk = 2;
    static constexpr int kMaxPlaces = 30;
    static constexpr float kTimeLimit = 300.0f;
    static constexpr uint16_t kReviveMessage = 0x8001, kRevivePlaceMessage = 0x180D;

    explicit CUIMurdererRevive(CUIWindowMgr* windows);

    void FillPlaceList();
    // Sends the revive at that place and the place itself.
    void Revive(int32_t placeId);
    int32_t GetPlaceCount() const { return m_PlaceCount; }
    int32_t GetPlaceId(int row) const { return row >= 0 && row < m_PlaceCount ? m_PlaceIds[row] : 0; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    bool CanOpen() override { return m_Openable != 0; }

private:
    // The place of that list row (a row outside the list counts as the first) becomes the return place;
    // revived there, the window closes.
    void Choose(int row);

    CUIWindowMgr* m_pWindows;
    float m_Elapsed = 0.0f;
    std::array<int32_t, kMaxPlaces> m_PlaceIds{};
    int32_t m_PlaceCount = 0;
    int32_t m_SelectedRow = -1;
    bool m_bChosen = false;
};
