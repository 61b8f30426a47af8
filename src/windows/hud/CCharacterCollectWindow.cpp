/*
 * Shows the player's collecting type, grade and points on a tab page and sizes a gauge for the way
 * to the next grade. FillTexts drives it: it runs UpdateGrade first, then writes the boxes from
 * the fresh grade. The player's state comes in through the shared window links, and the grade goes
 * back out through them.
 */
#include "windows/hud/CCharacterCollectWindow.h"

#include <cstdio>

#include "item/CraftSystemMgr.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "windows/hud/CharacterWindowLinks.h"

namespace {

// Gives -1 when there is no craft system; UpdateGrade tests for that before it compares
// thresholds.
int64_t CollectThreshold(int32_t grade) {
    const CraftSystemMgr* craft = CraftSystemMgr::GetInstance();
    return craft ? craft->GetCollectGradeLevel(grade) : -1;
}

}  // namespace

CCharacterCollectWindow::CCharacterCollectWindow(CCharacterWindowManager* manager)
    : CCharacterTabPage(manager, kLayout, kControlCount, {{0, 18}, {1, 19}, {2, 20}, {3, 21}, {4, 22}}) {
    // Remembered now because UpdateGrade overwrites the control's width, and later widths must
    // scale from the full one.
    if (const CUIControlBase* gauge = GetControl(kGauge)) m_LayoutGaugeWidth = gauge->m_Width;
}

void CCharacterCollectWindow::UpdateGrade() {
    CharacterWindowLinks& links = GetCharacterWindowLinks();
    const int64_t points = links.collectState ? links.collectState().points : 0;
    CUIControlBase* gauge = GetControl(kGauge);
    // Without the grade table every threshold would be missing and any points would read as the top.
    const bool graded =
        CraftSystemMgr::GetInstance() && !CraftSystemMgr::GetInstance()->GetCollectGrades().empty();
    int32_t grade = 0;
    int32_t next = 0;
    if (points != 0 && graded) {
        // The first threshold above the points decides, which relies on thresholds rising with the
        // grade. Points below the threshold of grade 2 give grade 1.
        for (int32_t n = 2; n <= kTopGrade; ++n)
            if (points < CollectThreshold(n)) {
                grade = n - 1;
                next = n;
                break;
            }
        if (points >= CollectThreshold(kTopGrade)) grade = kTopGrade;
    }
    m_Grade = grade;
    if (links.setCollectGrade) links.setCollectGrade(grade);
    if (points == 0 || !graded) {
        m_GaugeWidth = 0;
    } else if (grade == kTopGrade) {
        // Nothing lies beyond the top grade: the bar is full.
        m_GaugeWidth = m_LayoutGaugeWidth;
        SetBoxText(6, "100%");
    } else if (next != 0 && CollectThreshold(next) != CollectThreshold(grade)) {
        const int64_t low = CollectThreshold(grade);
        // With thresholds of 100 and 300 and 150 points, pct is 50 * 100 / 200 = 25: a 200 wide
        // gauge becomes 50 wide and the text reads 26%, as the text adds one.
        const int64_t pct = (points - low) * 100 / (CollectThreshold(next) - low);
        m_GaugeWidth = static_cast<int32_t>(m_LayoutGaugeWidth * pct / 100);
        char text[24];
        std::snprintf(text, sizeof(text), "%d%%", static_cast<int>(pct + 1));
        SetBoxText(6, text);
    }
    if (gauge) gauge->m_Width = m_GaugeWidth;
}

bool CCharacterCollectWindow::AcceptsDrop(const HalixItem& item) const {
    // Any of the five tool classes passes, whichever box the item is dropped on; other items bring
    // up the message.
    const int32_t equipClass = EquipClassOf(item);
    if (equipClass >= 18 && equipClass <= 22) return true;
    Say(kToolText);
    return false;
}

void CCharacterCollectWindow::FillTexts() {
    // Nothing tells the page when the points change, so it looks every frame.
    UpdateGrade();
    CharacterWindowLinks& links = GetCharacterWindowLinks();
    const CharacterCollectState collect = links.collectState ? links.collectState() : CharacterCollectState{};
    const char* type =
        g_pTextTable ? g_pTextTable->GetCraftTypeText(static_cast<uint32_t>(collect.type)) : nullptr;
    SetBoxText(7, type ? type : "");
    const char* grade =
        g_pTextTable ? g_pTextTable->GetCraftGradeText(static_cast<uint32_t>(m_Grade)) : nullptr;
    SetBoxText(8, grade ? grade : "");
    char text[24];
    std::snprintf(text, sizeof(text), "%d", static_cast<int>(collect.points));
    SetBoxText(9, text);
}
