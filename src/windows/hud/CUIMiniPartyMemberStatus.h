#pragma once
// The HUD list of the other party members (window 80) under the player's own mini status: per member a
// portrait, HP and MP bars, level and name (the leader's in orange with feature 159), a hot-key label when
// the portrait cannot be shown. A click on a row selects the member (item use reads it) and targets it
// when in view; F2-F6 target by list position. It draws the kill counter (81) after its rows.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/HalixID2.h"
#include "ui/CUIBase.h"
#include "windows/hud/CFaceMgr.h"

class CPartyData;
class CPartyMember;
class CUIControlButton;
class CUIWindowMgr;
class NetEntityClass2;

class CUIMiniPartyMemberStatus : public CUIBase {
public:
    static constexpr int32_t kWindowId = 80;
    static constexpr int kControlCount = 7;
    static constexpr int kHandle = 0, kHpBar = 1, kMpBar = 2, kName = 3, kHotKey = 4, kLevel = 5,
                         kPortrait = 6;
    static constexpr int32_t kPetStatusWindow = 347;
    static constexpr uint32_t kArrangeFeature = 191;

    explicit CUIMiniPartyMemberStatus(CUIWindowMgr* windows);
    ~CUIMiniPartyMemberStatus() override;
    static CUIMiniPartyMemberStatus* Find();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Draw() override;
    void Show() override;
    void SetRect(int x, int y, int width, int height) override;
    bool CanOpen() override { return m_Openable != 0; }

    void SetPartyData(CPartyData* party) { m_pParty = party; }
    void ArrangePosition();
    // position 1 (F2) .. 5 (F6), counting every member, the player's own entry too.
    void SelectMemberAt(int position);

    // The member's costume (equipment slot 28) is one whose look (22-24) hides the hair.
    static bool IsHairHiddenByCostume(const NetEntityClass2& entity);

    const HalixID2& GetSelectedMember() const { return m_SelectedMember; }
    const std::array<float, 3>& GetSelectedPosition() const { return m_SelectedPosition; }
    size_t GetRowCount() const { return m_RowButtons.size(); }

private:
    // The k-th member other than the local player; null past the end.
    const CPartyMember* OtherMember(size_t k) const;
    void DrawRowBack(int rowY);
    void DrawMemberInView(const CPartyMember& member, const NetEntityClass2& entity, int row);
    void DrawMemberOutOfView(const CPartyMember& member, int row);
    void DrawMemberPortrait(const NetEntityClass2& entity, int row);
    void DrawPlaceholder(int row);
    void DrawHotKeyLabel(int row);
    void DrawText(int control, int row, uint32_t colour, const char* text);
    void DrawBar(int control, int row, int32_t value, int32_t maximum, int fullWidth);
    uint32_t NameColour(const HalixID2& key) const;
    void TargetEntity(NetEntityClass2* entity);

    CUIWindowMgr* m_pWindows;
    CPartyData* m_pParty = nullptr;
    int m_DragX = 0;
    int m_DragY = 0;
    std::vector<std::unique_ptr<CUIControlButton>> m_RowButtons;
    CFaceMgr m_FaceMgr;
    HalixID2 m_SelectedMember;
    std::array<float, 3> m_SelectedPosition{};
};
