#include "windows/skill/CUISkillBase.h"

#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/HalixSystemClass.h"
#include "entity/CPlayer.h"
#include "item/SkillTables.h"
#include "net/CPendingProtocolList.h"
#include "skill/CSkillSlotManager.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUITextureMgr.h"
#include "ui/InputDeviceClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"
#include "windows/hud/CUIGauge.h"
#include "windows/skill/CUIClassSkillPages.h"
#include "windows/skill/CUISkillCommon.h"

namespace {

constexpr int kIconLayer = 2;

void ItemOperationsNotBuilt(const char* what) {
    ClientLogOnce("skill-window.item-operations",
                  "skill window: item operations on skills are not built (%s); nothing is stored", what);
}

}  // namespace

CUISkillWindowHooks& CUISkillBase::Hooks() {
    static CUISkillWindowHooks s_Hooks;
    return s_Hooks;
}

CUISkillBase::CUISkillBase(CUIWindowMgr* windows, int x, int y, int width, int height, uint32_t typeWord)
    : CUIBase(kWindowId, x, y, width, height), m_pWindowMgr(windows), m_TypeWord(typeWord) {
    CreateGauge();
    ApplyPosition();
}

CUISkillBase::~CUISkillBase() {
    for (CUISkillCommon*& page : m_pPages) {
        delete page;
        page = nullptr;
    }
    m_pCurrentPage = nullptr;
}

CPlayer* CUISkillBase::LocalPlayer() {
    return CPlayer::GetLocalPlayer();
}

CSkillSlotManager* CUISkillBase::LocalSkills() {
    CPlayer* player = LocalPlayer();
    return player ? player->GetSkillSlotManager() : nullptr;
}

uint32_t CUISkillBase::LocalTypeWord() {
    CPlayer* player = LocalPlayer();
    return player ? player->GetID().m_Type : 0;
}

void CUISkillBase::CreateGauge() {
    if (m_pGauge) return;
    m_pGauge = std::make_unique<CUIGauge>(this);
    m_pGauge->Hide();
}

void CUISkillBase::CreateClassPages(const RaceRow& row) {
    m_RectTakesSize = row.rectTakesSize;
    const bool allPages = CFeatureSwitchOn(row.feature);
    for (int i = 0; i < kPageCount; ++i) {
        if (i > 0 && !allPages) break;
        m_pPages[i] = CreateClassSkillPage(row.pages[i], this);
        if (i == 0) m_pCurrentPage = m_pPages[0];
        if (const CUISkillCommon* page = m_pPages[i]) {
            m_X = page->m_X;
            m_Y = page->m_Y;
            m_Width = page->m_Width;
            m_Height = page->m_Height;
        }
    }
    CopyLayout(m_pPages[0]);
    // Without its first page the window has nothing to show.
    if (!m_pPages[0]) m_Openable = 0;
    SetRect(m_X, m_Y, m_Width, m_Height);
}

bool CUISkillBase::CFeatureSwitchOn(uint32_t feature) {
    return CFeatureSwitch::Instance().IsEnabled(feature);
}

void CUISkillBase::ApplyPosition() {
    int x = m_X, y = m_Y;
    SnapWindowPosToScreen(x, y, m_Width, m_Height);
    m_X = x;
    m_Y = y;
    ArrangeControls();
    for (CUISkillCommon* page : m_pPages)
        if (page) page->SetPosition(m_X, m_Y);
    if (m_pGauge) m_pGauge->SetRect(m_pGauge->m_X, m_pGauge->m_Y, m_pGauge->m_Width, m_pGauge->m_Height);
}

void CUISkillBase::DragMove() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (!input) return;
    int x = input->GetMouseX() - m_DragOffsetX;
    int y = input->GetMouseY() - m_DragOffsetY;
    SnapWindowPosToScreen(x, y, m_Width, m_Height);
    m_X = x;
    m_Y = y;
    ApplyPosition();
}

bool CUISkillBase::IsPending(int32_t messageId) {
    const CPendingProtocolList* pending = CPendingProtocolList::GetInstance();
    return pending && pending->IsPending(messageId);
}

CUIBase* CUISkillBase::Dialog(int which) const {
    return which == 0 ? static_cast<CUIBase*>(m_pReinforceDlg.get()) : m_pReturnDlg.get();
}

bool CUISkillBase::OnLButtonDown() {
    if (IsPending(kReinforceMessage) || IsPending(kReturnMessage)) return true;
    if (CUIBase* dialog = Dialog(0)) return dialog->OnLButtonDown();
    if (CUIBase* dialog = Dialog(1)) return dialog->OnLButtonDown();
    if (m_pGauge && m_pGauge->IsVisible()) return false;
    return m_pCurrentPage && m_pCurrentPage->OnLButtonDown();
}

bool CUISkillBase::OnLButtonUp() {
    if (IsPending(kReinforceMessage)) return true;
    if (CUIBase* dialog = Dialog(0)) return dialog->OnLButtonUp();
    if (CUIBase* dialog = Dialog(1)) return dialog->OnLButtonUp();
    if (m_pGauge && m_pGauge->IsVisible()) return false;
    return m_pCurrentPage && m_pCurrentPage->OnLButtonUp();
}

bool CUISkillBase::OnMouseMove() {
    m_TooltipSkillId = 0;
    for (int i = 0; i < 2; ++i)
        if (CUIBase* dialog = Dialog(i)) dialog->OnMouseMove();
    if (m_pCurrentPage) m_pCurrentPage->OnMouseMove();
    return IsMouseOver();
}

bool CUISkillBase::OnRButtonDown() {
    if (m_pGauge && m_pGauge->IsVisible()) return false;
    return m_pCurrentPage && m_pCurrentPage->OnRButtonDown();
}

bool CUISkillBase::OnRButtonUp() {
    if (m_pGauge && m_pGauge->IsVisible()) return false;
    return m_pCurrentPage && m_pCurrentPage->OnRButtonUp();
}

void CUISkillBase::StepGauge(float elapsedSeconds) {
    m_pGauge->Update(elapsedSeconds);
    m_Elapsed += elapsedSeconds;
    if (m_Elapsed < m_OperationTime) return;
    // Nothing can be stored while the item operations are not built; the gauge only ends.
    ItemOperationsNotBuilt("the gauge ended");
    m_pGauge->Hide();
}

void CUISkillBase::Update(float elapsedSeconds) {
    if (m_pGauge && m_pGauge->IsVisible()) StepGauge(elapsedSeconds);
    for (int i = 0; i < 2; ++i)
        if (CUIBase* dialog = Dialog(i)) dialog->Update(elapsedSeconds);
    if (m_pCurrentPage) m_pCurrentPage->Update(elapsedSeconds);
}

void CUISkillBase::Draw() {
    if (m_pCurrentPage) m_pCurrentPage->Draw();
    if (m_TooltipSkillId != 0) {
        CSkillSlotManager* skills = LocalSkills();
        CUISkillWindowHooks& hooks = Hooks();
        if (skills && hooks.buildSkillTooltip)
            hooks.buildSkillTooltip(static_cast<uint32_t>(m_TooltipSkillId),
                                    skills->FindSkill(static_cast<uint32_t>(m_TooltipSkillId)));
    }
    if (m_pReinforceDlg) m_pReinforceDlg->Draw();
    if (m_pGauge && m_pGauge->IsVisible()) m_pGauge->Draw();
    if (m_pReturnDlg) m_pReturnDlg->Draw();
}

void CUISkillBase::Show() {
    if (m_pCurrentPage) m_pCurrentPage->Show();
}

void CUISkillBase::Hide() {
    if (m_pCurrentPage) m_pCurrentPage->Hide();
    for (std::unique_ptr<CUIChildDlg>* dialog : {&m_pReinforceDlg, &m_pReturnDlg}) {
        if (*dialog) (*dialog)->Hide();
        dialog->reset();
    }
    // A request already sent keeps its operation so that the reply still finds it.
    if (!IsPending(kReinforceMessage)) {
        CancelReinforce();
        ClearItemOperation();
    }
    if (!IsPending(kReturnMessage)) {
        CancelReturn();
        ClearItemOperation();
    }
    if (m_pGauge) m_pGauge->Hide();
    m_TooltipSkillId = 0;
}

bool CUISkillBase::SwitchToPage(int index) {
    CUISkillCommon* page = GetPage(index);
    if (!page) {
        ClientLogOnce("skill-window.missing-page", "skill window: page %d was not built; the tab is ignored",
                      index + 1);
        return false;
    }
    Hide();
    m_pCurrentPage = page;
    Show();
    return true;
}

void CUISkillBase::SetRect(int x, int y, int width, int height) {
    m_X = x;
    m_Y = y;
    if (m_RectTakesSize) {
        m_Width = width;
        m_Height = height;
    }
    ApplyPosition();
}

bool CUISkillBase::IsMouseOver() {
    for (int i = 0; i < 2; ++i)
        if (CUIBase* dialog = Dialog(i); dialog && dialog->IsMouseOver()) return true;
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    return input && IsPointInside(input->GetMouseX(), input->GetMouseY());
}

void CUISkillBase::KeepPositionOnResize() {
    RescaleToScreen();
    SetRect(m_X, m_Y, m_Width, m_Height);
}

void CUISkillBase::ResetToLayoutPosition() {
    if (m_pPages[0]) CopyLayout(m_pPages[0]);
    ApplyAnchor(m_AnchorKind);
    SetRect(m_X, m_Y, m_Width, m_Height);
}

void CUISkillBase::DrawSkillIcon(int32_t skillId, int x, int y, bool learned) {
    const CUITextureMgr* textures = CUITextureMgr::GetInstance();
    HalixTexture* icon = textures ? textures->GetSkillIconTexture(static_cast<uint32_t>(skillId)) : nullptr;
    if (!icon) return;
    UI2DBatcher& batcher = GetUI2DBatcher();
    CSkillSlotManager* skills = LocalSkills();
    if (learned) {
        if (m_ReturnSkill != 0 && m_ReturnSkill == skillId)
            batcher.DrawTextureColorEx(icon, x, y, 180, 200, 100, 100, kIconLayer, 0.0f, 1.0f);
        else
            batcher.DrawTexture(icon, x, y, kIconLayer);
        const LearnedSkill* record = skills ? skills->FindSkill(static_cast<uint32_t>(skillId)) : nullptr;
        HalixSystemClass* clock = HalixSystemClass::GetInstance();
        CUISkillWindowHooks& hooks = Hooks();
        if (record && record->m_State == LearnedSkill::kCooling && clock && hooks.drawSkillCoolTime) {
            const double elapsed = clock->GetElapsedTime() - record->m_fCoolDownStart;
            hooks.drawSkillCoolTime(record->GetSkillCoolTime(), static_cast<float>(elapsed * 1000.0), x, y);
        }
        return;
    }
    const CPlayer* player = LocalPlayer();
    const EntityStatRecord* stats = player ? player->GetStats() : nullptr;
    const bool learnable =
        skills && stats &&
        skills->CheckSkillPrerequisite(LocalTypeWord(), static_cast<uint16_t>(skillId), 0, stats->m_Level);
    if (learnable)
        batcher.DrawTexture(icon, x, y, kIconLayer);
    else
        batcher.DrawTextureColorEx(icon, x, y, 170, 100, 100, 100, kIconLayer, 0.0f, 1.0f);
}

bool CUISkillBase::CanReinforce(int32_t, int32_t, int32_t) {
    ItemOperationsNotBuilt("reinforce check");
    return false;
}

void CUISkillBase::PrepareReinforce(int32_t, int32_t, int32_t) {
    ItemOperationsNotBuilt("reinforce");
}

void CUISkillBase::CancelReinforce() {
    m_ReinforceSkill1 = m_ReinforceSkill2 = 0;
    m_ReinforceStep = 0;
    m_ReinforceInven = m_ReinforceSlot = -1;
}

void CUISkillBase::OpenReinforceConfirm() {
    ItemOperationsNotBuilt("reinforce confirm");
}

void CUISkillBase::PrepareReturn(int32_t, int32_t, int32_t) {
    ItemOperationsNotBuilt("return");
}

void CUISkillBase::CancelReturn() {
    m_ReturnSkill = 0;
}

void CUISkillBase::ClearItemOperation() {
    m_Elapsed = 0.0f;
}
