#include "frontend/CUILoading.h"

#include <cstring>

#include "core/CFeatureSwitch.h"
#include "core/RandomFloatBetween.h"
#include "platform/win32/EditWindow.h"
#include "platform/win32/Module.h"
#include "platform/win32/Time.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUITextureMgr.h"
#include "ui/FontClass.h"
#include "ui/UI2DBatcher.h"

namespace {

bool LoadingTipFeatureOn() {
    return CFeatureSwitch::Instance().IsEnabled(CUILoading::kFeatureTip);
}

const char* LoadingTipText(int32_t id) {
    const char* text = g_pTextTable ? g_pTextTable->GetText(id) : nullptr;
    return text ? text : "";
}

}  // namespace

CUILoading::CUILoading(CLoadingSheet* sheet) : CUIBase(kWindowId), m_pSheet(sheet) {
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    const std::string folder = textures ? textures->GetProgramFolder() : win32::GetModuleFolder();
    LoadUIFile((folder + "\\bitmaps\\interface4\\UI\\LoadingSheet.ui").c_str());
    ArrangeControls();
    m_FrameIndex = 0;
    m_LastTime = m_PreviousTime = win32::timeGetTime();
    m_AccumulatedTime = 0;
    ChooseTip();
    WrapTip();
}

CUILoading::~CUILoading() {
    s_ChosenTip = -1;
}

void CUILoading::ChooseTip() {
    if (!LoadingTipFeatureOn() || s_ChosenTip.load() > 0) return;
    int32_t count = 0;
    for (int32_t id = kFirstTipId; id <= kLastTipId && *LoadingTipText(id); ++id) ++count;
    if (count <= 0) return;
    s_ChosenTip = kFirstTipId + static_cast<int32_t>(RandomFloatBetween(0.0f, static_cast<float>(count - 1)));
}

void CUILoading::StoreTipLine(const std::string& line) {
    auto& slot = m_TipLines[static_cast<size_t>(m_TipLineCount++)];
    const size_t length = std::min(line.size(), slot.size() - 1);
    std::memcpy(slot.data(), line.data(), length);
    slot[length] = '\0';
}

void CUILoading::WrapTip() {
    m_TipLines = {};
    m_TipLineCount = 0;
    const int32_t tip = s_ChosenTip.load();
    FontClass* fonts = FontClass::GetInstance();
    CUIControlBase* box = GetControl(kTipControl);
    if (!LoadingTipFeatureOn() || tip <= 0 || !fonts || !box) return;
    const int limit = box->m_Width - 24;
    const char* text = LoadingTipText(tip);
    std::string line;
    // Whole characters of code page 949: a lead byte takes its trail byte with it.
    for (int characters = 0; *text && characters < kMaxTipCharacters; ++characters) {
        const size_t size = win32::IsDbcsLeadByte(static_cast<unsigned char>(text[0])) && text[1] ? 2 : 1;
        line.append(text, size);
        text += size;
        if (fonts->GetTextWidth(line.c_str(), kTipFont) < limit) continue;
        StoreTipLine(line);
        line.clear();
        if (m_TipLineCount == kMaxTipLines) return;
    }
    if (!line.empty()) StoreTipLine(line);
}

void CUILoading::DrawControlPicture(const CUIControlBase* control) {
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    if (!control || !textures) return;
    UI2DBatcher& batcher = GetUI2DBatcher();
    HalixTexture* texture = batcher.GetTexture(textures->GetTexture(control->GetImageTextureId()));
    if (!texture) return;
    const RECT source{0, 0, control->m_Width, control->m_Height};
    batcher.DrawTextureRectEx(texture, &source, control->m_X, control->m_Y, 2, 0.0f, 1.0f);
}

void CUILoading::AdvanceClock() {
    const uint32_t now = win32::timeGetTime();
    m_AccumulatedTime += now - m_PreviousTime;
    m_PreviousTime = now;
    m_LastTime = now;
    if (m_AccumulatedTime >= kFrameMs) {
        ++m_FrameIndex;
        m_AccumulatedTime %= kFrameMs;
    }
}

void CUILoading::DrawTip() {
    FontClass* fonts = FontClass::GetInstance();
    const CUIControlBase* box = GetControl(kTipControl);
    if (!fonts || !box || s_ChosenTip.load() <= 0 || m_TipLineCount == 0) return;
    const int step = fonts->GetFontHeight(kTipFont) + 4;
    const int x = box->m_X, y = box->m_Y, w = box->m_Width, h = box->m_Height;
    for (int i = 0; i < m_TipLineCount; ++i) {
        const char* line = GetTipLine(i);
        fonts->PushColor();
        fonts->SetColor(192, 0, 0, 0);
        fonts->DrawTextDirect(kTipFont, RECT{x - 2, y + 4 + i * step, x + w - 2, y + h + 4}, 8, "%s", line);
        fonts->PopColor();
        fonts->PushColor();
        fonts->SetColor(255, 223, 223, 223);
        fonts->DrawTextDirect(kTipFont, RECT{x, y + i * step, x + w - 2, y + h + 4}, 8, "%s", line);
        fonts->PopColor();
    }
}

void CUILoading::Draw() {
    ApplyAnchor(m_AnchorKind);
    ArrangeControls();
    for (const CUIControlBase* control : m_BackControls)
        if (control && control->m_Type == kUIControlImage) DrawControlPicture(control);
    DrawControlPicture(GetControl(m_FrameIndex));
    AdvanceClock();
    const bool tipOn = LoadingTipFeatureOn();
    if (tipOn ? m_FrameIndex > kTipFrames - 1 : m_FrameIndex >= GetControlCount() - 1) m_FrameIndex = 0;
    if (tipOn) DrawTip();
}
