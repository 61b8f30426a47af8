#include "windows/hud/CUIGauge.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "entity/NetEntityClass2.h"
#include "ui/CUIControlImage.h"
#include "ui/CUIControlTextBox.h"
#include "ui/UIControlDraw.h"
#include "ui/UIWindowFrame.h"
#include "world/SceneGraphClass.h"

CUIGauge::CUIGauge(CUIBase* owner) : CUIBase(kWindowId), m_pOwner(owner) {
    LoadCountedLayout(*this, "Center_Bar_Collate.ui", kControlCount);
}

void CUIGauge::Update(float elapsedSeconds) {
    m_Elapsed += elapsedSeconds;
}

int CUIGauge::BarWidth(int imageWidth) const {
    if (imageWidth <= 0) return 0;
    // No total means nothing to wait for: the bar is full rather than a division by zero.
    const double share = m_Total > 0.0f ? static_cast<double>(m_Elapsed) / m_Total : 1.0;
    if (!(share > 0.0)) return 0;
    const double width = std::floor(share * imageWidth);
    return width >= imageWidth ? imageWidth : static_cast<int>(width);
}

void CUIGauge::Draw() {
    if (!m_Visible) return;
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    // A layout of another control count has no bar this gauge knows of.
    auto* bar = GetControlCount() == kControlCount
                    ? dynamic_cast<CUIControlImage*>(GetControl(m_BarKind == 1 ? 1 : 0))
                    : nullptr;
    if (bar) {
        // A source width of 0 draws the bar as one piece (UIDrawRepeated never loops on it).
        UIDrawRepeated(UIGetTexture(bar->m_TextureId), bar->m_X, bar->m_Y, BarWidth(bar->m_Width),
                       bar->m_Width2, bar->m_Height, false);
    }
    const SceneGraphClass* scene = SceneGraphClass::GetInstance();
    const auto* player = scene ? dynamic_cast<const NetEntityClass2*>(scene->GetLocalPlayer()) : nullptr;
    if (!player || player->GetTimedActionState() == 0) return;
    CUIControlBase* text = GetControl(kRemainingTimeText);
    DrawControl(text);
    if (auto* box = dynamic_cast<CUIControlTextBox*>(text)) {
        char remaining[32];
        std::snprintf(remaining, sizeof remaining, "%.2f", std::max(0.0, double{m_Total} - m_Elapsed));
        box->SetText(remaining);
    }
}

void CUIGauge::Show() {
    SetRect(m_X, m_Y, m_Width, m_Height);
    m_Visible = 1;
}

void CUIGauge::SetRect(int x, int y, int, int) {
    m_X = x;
    m_Y = y;
    SetRectAnchored(x, y, m_Width, m_Height, true);
    ArrangeControls();
}
