#pragma once
// The siege-building editing menu of the local test mode (window 173): castle types on a castle site,
// the add-on buildings a slot can take, and remove, upgrade and next-stage on a standing building. It
// stays closed and empty unless "LOCALMODE" is on. Buildings are held by key: the scene may drop them.
#include <cstdint>
#include <vector>

#include "core/HalixID2.h"
#include "ui/CUIFloatMenuBase.h"

class NetEntityClass2;

class CNpcFloatMenu : public CUIFloatMenuBase {
public:
    static constexpr int32_t kWindowId = 173;
    static constexpr int32_t kKeep = 22, kFortress = 23, kCastle = 24, kAttackerCastle = 25;
    static constexpr int32_t kFirstCandidate = 100, kLastCandidate = 199;
    static constexpr int32_t kRemove = 201, kNextBuilding = 202, kNextStage = 203;
    static constexpr int32_t kAddonBuildingType = 15;
    static constexpr uint32_t kLastStage = 7;

    CNpcFloatMenu(CUIWindowMgr* windows, int x, int y, int width, int height);

    static CNpcFloatMenu* Find();
    // The interaction with a siege building: the menu its kind calls for.
    static bool OpenForBuilding(NetEntityClass2* building);

    void OpenCastleTypeMenu(NetEntityClass2* building);
    void OpenAttackerCastleMenu(NetEntityClass2* building);
    void OpenSubBuildingMenu(NetEntityClass2* building);
    void OpenBuildingMenu(NetEntityClass2* building);
    void Reset();

    const std::vector<uint32_t>& GetCandidates() const { return m_Candidates; }

    bool OnLButtonUp() override;

private:
    // Reset, then true when the test mode lets the menu open.
    bool Begin();
    void Finish();
    void Choose(int32_t id, bool* close);
    void ChooseCandidate(int32_t id, bool* close);
    void OperateBuilding(int32_t id, bool* close);

    HalixID2 m_CastleBinder;
    HalixID2 m_SubBuildingBinder;
    HalixID2 m_Building;
    std::vector<uint32_t> m_Candidates;
};

// The same class under the name the siege interaction looks for.
using CUISiegeBuildingMenu = CNpcFloatMenu;
