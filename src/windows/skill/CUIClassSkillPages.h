#pragma once
// The 21 class pages of the seven races. They differ only in their window id, layout file and skills,
// which the page table holds.
#include <cstdint>
#include <vector>

#include "windows/skill/CUISkillCommon.h"

// The page of a window id (147-164, 167-169); null for any other id.
const ClassSkillPageRow* FindClassSkillPageRow(int32_t pageId);
const std::vector<ClassSkillPageRow>& ClassSkillPageRows();

template <int32_t kPageId>
class CUIClassSkillPage final : public CUISkillCommon {
public:
    explicit CUIClassSkillPage(CUISkillBase* owner) : CUISkillCommon(kPageId, owner) {
        const ClassSkillPageRow* row = FindClassSkillPageRow(kPageId);
        m_bLoaded = row && LoadPage(row->layout);
    }
    void InitClassSkills() override {
        if (const ClassSkillPageRow* row = FindClassSkillPageRow(kPageId)) InitFromRow(*row);
    }
    bool IsLoaded() const { return m_bLoaded; }

private:
    bool m_bLoaded = false;
};

using CUIKnightSkill = CUIClassSkillPage<147>;
using CUIGuardianSkill = CUIClassSkillPage<148>;
using CUIDefenderSkill = CUIClassSkillPage<149>;
using CUIHolyMagicianSkill = CUIClassSkillPage<150>;
using CUIPriestSkill = CUIClassSkillPage<151>;
using CUITemplerSkill = CUIClassSkillPage<152>;
using CUIArcherSkill = CUIClassSkillPage<153>;
using CUIRangerSkill = CUIClassSkillPage<154>;
using CUIScoutSkill = CUIClassSkillPage<155>;
using CUIAssassinSkill = CUIClassSkillPage<156>;
using CUIAvengerSkill = CUIClassSkillPage<157>;
using CUIPredatorSkill = CUIClassSkillPage<158>;
using CUIDragonFighterSkill = CUIClassSkillPage<159>;
using CUIDragonKnightSkill = CUIClassSkillPage<160>;
using CUIDragonSageSkill = CUIClassSkillPage<161>;
using CUIDarkElfMageSkill = CUIClassSkillPage<162>;
using CUIDarkElfWarlockSkill = CUIClassSkillPage<163>;
using CUIDarkElfWizardSkill = CUIClassSkillPage<164>;
using CUIGiantWarriorSkill = CUIClassSkillPage<167>;
using CUIGiantBerserkerSkill = CUIClassSkillPage<168>;
using CUIGiantSavageSkill = CUIClassSkillPage<169>;

// A page of the table made with its owner; null for an unknown id or a layout that cannot be read.
CUISkillCommon* CreateClassSkillPage(int32_t pageId, CUISkillBase* owner);
