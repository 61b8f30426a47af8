/*
 * Runs the skill window around its class pages, and the two item operations started from it:
 * reinforcing a skill and returning one. Prepare stores item key and skill, a dialog asks for
 * confirmation, the gauge runs for m_OperationTime, then the request is sent and marked pending,
 * and the On...Result methods apply the reply and clear the operation. A non-null item key is what
 * marks an operation as held, and ClearItemOperation resets both operations at once. Input goes to
 * an open dialog before the current page, and a visible gauge keeps clicks from the page.
 */
#include "windows/skill/CUISkillBase.h"

#include "core/ByteReader.h"
#include "core/CFeatureSwitch.h"
#include "core/CTimer.h"
#include "core/ClientLog.h"
#include "core/HalixSystemClass.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "item/HalixItemSlotManager.h"
#include "item/SkillTables.h"
#include "net/CDisposer.h"
#include "net/CPendingProtocolList.h"
#include "skill/CSkillSlotManager.h"
#include "tables/CItemScript.h"
#include "tables/CTextTable.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/InputDeviceClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"
#include "windows/hud/CUIEffectMgr.h"
#include "windows/hud/CUIGauge.h"
#include "windows/skill/CUIClassSkillPages.h"
#include "windows/skill/CUISkillCommon.h"

namespace {

constexpr int kIconLayer = 2;

// Codes for CSkillSlotManager::ReportSkillError, which also receives the non-zero codes of the
// reinforcement replies.
constexpr int32_t kErrStep2OnStep0 = 4;
constexpr int32_t kErrStep2OnStep2 = 5;
constexpr int32_t kErrNoReturnSkill = 7;
constexpr int32_t kErrAlreadyStored = -46;
constexpr int32_t kErrPending = -47;
constexpr int32_t kErrFailed = -54;
constexpr int32_t kErrSucceeded = -55;
constexpr int32_t kErrNothingStored = -58;
constexpr int32_t kErrStep1OnReinforced = -61;
constexpr int32_t kErrNotLearned = -62;
constexpr int32_t kSkillItemCancelCode = -48;
constexpr int32_t kSkillReinforceKind = 52;
constexpr int32_t kSkillReinforceStepAttr = 88;
constexpr int32_t kSkillItemConfirmText = 80000;
constexpr int32_t kReturnBusyText = 4343, kReturnNotLearnedText = 4340;
constexpr int32_t kReturnDoneText = 4338, kReturnFailedText = 4339;
constexpr int32_t kReturnWarnText = 4334, kReturnRemoveText1 = 4335, kReturnRemoveText2 = 4336,
                  kReturnRemoveText3 = 4337;
constexpr int32_t kSkillItemRefusalKind = 6, kSkillItemResultKind = 12;
constexpr int32_t kSkillItemParagraphStyle = 13;

// Returns an empty text and not null when the table or the entry is missing, so callers may
// dereference or append the result directly.
const char* SkillWindowText(int32_t id) {
    const char* text = g_pTextTable ? g_pTextTable->GetText(id) : nullptr;
    return text ? text : "";
}

void SkillWindowChat(int32_t id, int kind) {
    if (const char* text = SkillWindowText(id); *text) Services().Chat().AddSystemMessage(text, kind);
}

void ReportSkillItemError(int32_t code) {
    CSkillSlotManager::ReportSkillError(code);
}

// The lifetime is set after the effect is added, on the manager and not on the single effect.
void PlaySkillItemResult(bool success) {
    Services().Sound().PlayInterfaceSound(success ? "suces.wav" : "fail.wav");
    if (CUIEffectMgr* effects = CUIEffectMgr::GetInstance()) {
        effects->AddEffect(success ? CUIEffect::kSuccess : CUIEffect::kFailure);
        effects->SetEffectsLifetime(2.0f);
    }
}

// The enchant glow on the local player; nothing when the effect table has no entry.
void PlaySkillEnchantEffect() {
    if (CPlayer* player = CPlayer::GetLocalPlayer()) player->PlayEnchantEffect();
}

HalixItemSlotManager* SkillWindowItems() {
    return HalixItemSlotManager::GetLocal();
}

// A null key gives null without asking the item manager, so callers may pass the key of an
// operation that is not held.
HalixItem* FindSkillItem(const HalixID2& key) {
    HalixItemSlotManager* items = SkillWindowItems();
    return items && !key.IsNull() ? items->FindItemByID2(key) : nullptr;
}

}  // namespace

// The static is created on the first call, so hooks can be installed before any skill window
// exists, as InstallSkillWindows does.
CUISkillWindowHooks& CUISkillBase::Hooks() {
    static CUISkillWindowHooks s_Hooks;
    return s_Hooks;
}

// No page is created here: the derived constructor calls CreateClassPages afterwards. Until then
// there is no current page, and the handlers test for that.
CUISkillBase::CUISkillBase(CUIWindowMgr* windows, int x, int y, int width, int height, uint32_t typeWord)
    : CUIBase(kWindowId, x, y, width, height), m_pWindowMgr(windows), m_TypeWord(typeWord) {
    CreateGauge();
    ApplyPosition();
}

// The window owns its pages through plain pointers. m_pCurrentPage points at one of them and is
// not deleted separately.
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

// Zero stands for no local player; callers must not take it for a type.
uint32_t CUISkillBase::LocalTypeWord() {
    CPlayer* player = LocalPlayer();
    return player ? player->GetID().m_Type : 0;
}

void CUISkillBase::CreateGauge() {
    if (m_pGauge) return;
    m_pGauge = std::make_unique<CUIGauge>(this);
    m_pGauge->Hide();
}

// The first page is always attempted, the others only with the row's feature on. For the human row
// without feature 20 that leaves page 147 alone, and 148 and 149 are not created.
void CUISkillBase::CreateClassPages(const RaceRow& row) {
    m_RectTakesSize = row.rectTakesSize;
    const bool allPages = CFeatureSwitchOn(row.feature);
    for (int i = 0; i < kPageCount; ++i) {
        if (i > 0 && !allPages) break;
        m_pPages[i] = CreateClassSkillPage(row.pages[i], this);
        if (i == 0) m_pCurrentPage = m_pPages[0];
        // The window takes over the rectangle of the page. SetRect below ignores the size it is
        // given unless rectTakesSize is set, so the size has to be stored here.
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

// Places the window and everything in it. All pages are moved, not just the visible one, so that a
// tab switch shows the next page at the same spot.
void CUISkillBase::ApplyPosition() {
    int x = m_X, y = m_Y;
    SnapWindowPosToScreen(x, y, m_Width, m_Height);
    m_X = x;
    m_Y = y;
    ArrangeControls();
    for (CUISkillCommon* page : m_pPages)
        if (page) page->SetPosition(m_X, m_Y);
    // The gauge gets its own rectangle back; the call is there to run its placement again after
    // the window has moved.
    if (m_pGauge) m_pGauge->SetRect(m_pGauge->m_X, m_pGauge->m_Y, m_pGauge->m_Width, m_pGauge->m_Height);
}

// The drag offset is where the title was grabbed: with the mouse at x 500 and an offset of 20 the
// window goes to 480 before snapping.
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

// Without a pending list nothing counts as pending, so requests are not held back.
bool CUISkillBase::IsPending(int32_t messageId) {
    const CPendingProtocolList* pending = CPendingProtocolList::GetInstance();
    return pending && pending->IsPending(messageId);
}

// Index 0 is the reinforcement dialog, any other value the return dialog. The result is null while
// that dialog is closed.
CUIBase* CUISkillBase::Dialog(int which) const {
    return which == 0 ? static_cast<CUIBase*>(m_pReinforceDlg.get()) : m_pReturnDlg.get();
}

// A press while one of these two requests waits is swallowed, so no second operation can be
// started from the page. After that an open dialog takes the press, and a visible gauge refuses
// it.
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

// The tooltip skill is cleared before the page sees the move, so a tooltip lasts only as long as
// it is set again on each move. Dialogs and page all get the move, unlike a click.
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

// Expects a gauge, which Update has checked. The window counts the time itself, beside the gauge's
// own display, and sends once m_OperationTime is reached: if that were 3, steps of 0.5 would send
// on the sixth.
void CUISkillBase::StepGauge(float elapsedSeconds) {
    m_pGauge->Update(elapsedSeconds);
    m_Elapsed += elapsedSeconds;
    if (m_Elapsed < m_OperationTime) return;
    // The held item key tells which request is due. If neither is held, the gauge just disappears.
    if (!m_ReinforceItemId.IsNull())
        SendReinforce(m_ReinforceStep);
    else if (!m_ReturnItemId.IsNull())
        SendReturn();
    // Hiding also ends the timing, because Update steps only a visible gauge; left visible, it
    // would try to send again on the next frame.
    m_pGauge->Hide();
}

// Both clocks restart from zero, the gauge's and the window's. Without a gauge nothing would ever
// be sent, since the sending happens in StepGauge.
void CUISkillBase::StartGauge() {
    if (m_pGauge) {
        m_pGauge->m_Total = m_OperationTime;
        m_pGauge->m_Elapsed = 0.0f;
        m_pGauge->Show();
    }
    m_Elapsed = 0.0f;
    Services().Sound().PlayInterfaceSound("ing.wav");
}

// Result 1 confirms and starts the gauge, 2 refuses and gives the item back, and anything else
// leaves the dialog open.
void CUISkillBase::StepDialogs(float elapsedSeconds) {
    if (m_pReinforceDlg) {
        m_pReinforceDlg->Update(elapsedSeconds);
        // The pointer is tested again because the dialog's own Update may have led to its being
        // closed.
        const int32_t result = m_pReinforceDlg ? m_pReinforceDlg->GetResult() : 0;
        if (result == 1) {
            CloseReinforceDialog();
            StartGauge();
        } else if (result == 2) {
            // The cancel has to come before the clearing, since it needs the stored item key to
            // unlock the item.
            CancelReinforce();
            ClearItemOperation();
            CloseReinforceDialog();
        }
    }
    if (m_pReturnDlg) {
        m_pReturnDlg->Update(elapsedSeconds);
        const int32_t result = m_pReturnDlg ? m_pReturnDlg->GetResult() : 0;
        if (result == 1) {
            CloseReturnDialog();
            StartGauge();
        } else if (result == 2) {
            CancelReturn();
            ClearItemOperation();
            CloseReturnDialog();
        }
    }
}

// The gauge is stepped before the dialogs, so a gauge started by a confirmation in this frame does
// not have this frame's time counted against it.
void CUISkillBase::Update(float elapsedSeconds) {
    if (m_pGauge && m_pGauge->IsVisible()) StepGauge(elapsedSeconds);
    StepDialogs(elapsedSeconds);
    if (m_pCurrentPage) m_pCurrentPage->Update(elapsedSeconds);
}

// The order sets what covers what: the page lies lowest, then the reinforcement dialog, the gauge
// and the return dialog.
void CUISkillBase::Draw() {
    if (m_pCurrentPage) m_pCurrentPage->Draw();
    if (m_TooltipSkillId != 0) {
        CSkillSlotManager* skills = LocalSkills();
        CUISkillWindowHooks& hooks = Hooks();
        // The hook may get a null record, as the hovered skill need not be learned.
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

// Closes both dialogs and drops an operation that has not been sent, so hiding during the gauge
// cancels it. SwitchToPage comes through here as well, so a tab change has the same effect.
void CUISkillBase::Hide() {
    if (m_pCurrentPage) m_pCurrentPage->Hide();
    for (std::unique_ptr<CUIChildDlg>* dialog : {&m_pReinforceDlg, &m_pReturnDlg}) {
        if (*dialog) (*dialog)->Hide();
        dialog->reset();
    }
    // A request already sent keeps its operation so that the reply still finds it; the step-2
    // request 0x1613 is kept alike.
    const bool sent =
        IsPending(kReinforceMessage) || IsPending(kReinforce2Message) || IsPending(kReturnMessage);
    if (!sent) {
        // ReleaseItems has to run first: CancelReinforce ends by clearing both operations, after
        // which CancelReturn no longer finds the return item's key to unlock it.
        ReleaseItems();
        CancelReinforce();
        CancelReturn();
        ClearItemOperation();
    }
    if (m_pGauge) m_pGauge->Hide();
    m_TooltipSkillId = 0;
}

// A missing page leaves the current one in place. Hide must run before the pointer changes,
// because Hide and Show both act on m_pCurrentPage.
bool CUISkillBase::SwitchToPage(int index) {
    CUISkillCommon* page = GetPage(index);
    if (!page) {
        ClientLogOnce("skill-window.missing-page", "skill window: there is no page %d; the tab is ignored",
                      index + 1);
        return false;
    }
    Hide();
    m_pCurrentPage = page;
    Show();
    return true;
}

// Position is always taken, size only when the race row allows it: an elf window follows the given
// width and height, a human one keeps those of its pages.
void CUISkillBase::SetRect(int x, int y, int width, int height) {
    m_X = x;
    m_Y = y;
    if (m_RectTakesSize) {
        m_Width = width;
        m_Height = height;
    }
    ApplyPosition();
}

// An open dialog counts as part of the window even where it reaches beyond the window's rectangle.
bool CUISkillBase::IsMouseOver() {
    for (int i = 0; i < 2; ++i)
        if (CUIBase* dialog = Dialog(i); dialog && dialog->IsMouseOver()) return true;
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    return input && IsPointInside(input->GetMouseX(), input->GetMouseY());
}

// After the rescaling SetRect is called with the window's own values, so that pages, controls and
// gauge follow.
void CUISkillBase::KeepPositionOnResize() {
    RescaleToScreen();
    SetRect(m_X, m_Y, m_Width, m_Height);
}

// Takes the first page's layout again, whichever page is current, then applies the anchor. SetRect
// comes last to carry the result to the pages.
void CUISkillBase::ResetToLayoutPosition() {
    if (m_pPages[0]) CopyLayout(m_pPages[0]);
    ApplyAnchor(m_AnchorKind);
    SetRect(m_X, m_Y, m_Width, m_Height);
}

// Draws nothing without an icon texture. A learned skill is drawn plain, or tinted while it is the
// one held for a return, and gets the cooldown overlay on top. An unlearned one is drawn plain
// when its prerequisites are met and tinted otherwise.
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
            // The difference is multiplied by 1000 for the hook: 1.5 since the start of the
            // cooldown is passed as 1500.
            const double elapsed = clock->GetElapsedTime() - record->m_fCoolDownStart;
            hooks.drawSkillCoolTime(record->GetSkillCoolTime(), static_cast<float>(elapsed * 1000.0), x, y);
        }
        return;
    }
    const CPlayer* player = LocalPlayer();
    const EntityStatRecord* stats = player ? player->GetStats() : nullptr;
    // Without a player, stats or skill manager the skill counts as not learnable and is drawn
    // tinted.
    const bool learnable =
        skills && stats &&
        skills->CheckSkillPrerequisite(LocalTypeWord(), static_cast<uint16_t>(skillId), 0, stats->m_Level);
    if (learnable)
        batcher.DrawTexture(icon, x, y, kIconLayer);
    else
        batcher.DrawTextureColorEx(icon, x, y, 170, 100, 100, 100, kIconLayer, 0.0f, 1.0f);
}

// Null when the window does not exist or when the one under this id is not a skill window.
CUISkillBase* CUISkillBase::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CUISkillBase*>(windows->FindWindowById(kWindowId)) : nullptr;
}

// The three item requests share this layout of 12 bytes: type 4, id 4, inventory 1, slot 1, skill
// 2. SendProtocol is given just the pointer, so the field order and widths must stay as they are.
std::vector<uint8_t> CUISkillBase::BuildSkillItemRequest(const HalixID2& item, uint8_t inventory,
                                                         uint8_t slot, uint16_t skillId) {
    ByteWriter w;
    w.U32(item.m_Type).U32(item.m_ID).U8(inventory).U8(slot).U16(skillId);
    return w.Bytes();
}

// Checks and reports but stores nothing. A step 2 item needs a bonus level that is neither 0 nor
// 2, so in the range kept here exactly 1; any other reinforcement item needs bonus level 0.
bool CUISkillBase::CanReinforce(int32_t skillId, int32_t inventory, int32_t slot) {
    if (skillId == 0) return false;
    if (m_ReinforceSkill1 != 0) {
        ReportSkillItemError(kErrAlreadyStored);
        return false;
    }
    CSkillSlotManager* skills = LocalSkills();
    const LearnedSkill* skill = skills ? skills->FindSkill(static_cast<uint32_t>(skillId)) : nullptr;
    if (!skill) {
        ReportSkillItemError(kErrNotLearned);
        return false;
    }
    HalixItemSlotManager* items = SkillWindowItems();
    const HalixItem* item = items ? items->GetItem(inventory, slot) : nullptr;
    // An empty slot or an item of another kind passes here; PrepareReinforce asks the item manager
    // about it and reports the wrong kind.
    if (!item || item->GetAttribute(kItemAttrKind) != kSkillReinforceKind) return true;
    if (item->GetAttribute(kSkillReinforceStepAttr) == 2) {
        if (skill->m_BonusLevel == 0) {
            ReportSkillItemError(kErrStep2OnStep0);
            return false;
        }
        if (skill->m_BonusLevel == 2) {
            ReportSkillItemError(kErrStep2OnStep2);
            return false;
        }
        return true;
    }
    if (skill->m_BonusLevel > 0) {
        ReportSkillItemError(kErrStep1OnReinforced);
        return false;
    }
    return true;
}

// Stores the operation that the dialog, the gauge and SendReinforce work from. An operation
// already held is left alone and reported.
void CUISkillBase::PrepareReinforce(int32_t skillId, int32_t inventory, int32_t slot) {
    if (!m_ReinforceItemId.IsNull()) {
        ReportSkillItemError(kErrAlreadyStored);
        return;
    }
    CSkillSlotManager* skills = LocalSkills();
    const LearnedSkill* skill = skills ? skills->FindSkill(static_cast<uint32_t>(skillId)) : nullptr;
    if (!skill) {
        ReportSkillItemError(kErrNotLearned);
        return;
    }
    HalixItemSlotManager* items = SkillWindowItems();
    HalixItem* item = items ? items->GetItem(inventory, slot) : nullptr;
    // Zero means the item cannot be used on this skill. The wrong kind is reported here and then
    // turned into zero as well, so that one test below covers both refusals.
    int32_t step = items ? items->CheckSkillReinforceItem(skill->m_BonusLevel, inventory, slot) : 0;
    if (step == HalixItemSlotManager::kSkillItemWrongKind) {
        ReportSkillItemError(step);
        step = 0;
    }
    m_ReinforceStep = step;
    // The step decides which of the two skill fields is filled, and SendReinforce reads the same
    // field back by the same step. On a refusal no skill and no item key is stored.
    if (!item || step == 0) return;
    (step == 1 ? m_ReinforceSkill1 : m_ReinforceSkill2) = skillId;
    m_ReinforceInven = inventory;
    m_ReinforceSlot = slot;
    m_ReinforceItemId = item->GetID();
}

// Tells the item manager only when an item is held, but clears the operation in any case. The
// clearing also drops a held return operation.
void CUISkillBase::CancelReinforce() {
    if (HalixItemSlotManager* items = SkillWindowItems(); items && !m_ReinforceItemId.IsNull()) {
        // The item layer unlocks the item and drops the operation; nothing is consumed.
        items->SkillReinforceItemResult(kSkillItemCancelCode, m_ReinforceItemId.m_Type,
                                        m_ReinforceItemId.m_ID, 0);
        items->ReleaseRequest();
    }
    ClearItemOperation();
}

// An open dialog is replaced. Without a stored skill the error is reported and no dialog opens, so
// the gauge cannot start.
void CUISkillBase::OpenReinforceConfirm() {
    CloseReinforceDialog();
    if (m_ReinforceSkill1 == 0 && m_ReinforceSkill2 == 0) {
        ReportSkillItemError(kErrNothingStored);
        return;
    }
    m_pReinforceDlg = std::make_unique<CUIChildDlg>(
        kWindowId, 100, 100, 100, 100, SkillWindowText(kSkillItemConfirmText), 0, true, true, false);
    m_pReinforceDlg->Show();
    m_pReinforceDlg->CenterHorizontally();
}

// Holds an item for returning a skill and opens the confirmation with a text that fits the
// outcome. It is refused while either operation is held, since both share the gauge and the
// clearing.
void CUISkillBase::PrepareReturn(int32_t skillId, int32_t inventory, int32_t slot) {
    if (!m_ReinforceItemId.IsNull() || !m_ReturnItemId.IsNull()) {
        SkillWindowChat(kReturnBusyText, kSkillItemRefusalKind);
        return;
    }
    CSkillSlotManager* skills = LocalSkills();
    if (!skills || !skills->FindSkill(static_cast<uint32_t>(skillId))) {
        SkillWindowChat(kReturnNotLearnedText, kSkillItemRefusalKind);
        return;
    }
    HalixItemSlotManager* items = SkillWindowItems();
    HalixItem* item = items ? items->GetItem(inventory, slot) : nullptr;
    const SkillInfo* info = FindSkillInfo(static_cast<uint16_t>(skillId));
    if (!item || !info) return;
    // The callback lets the item manager ask whether the skill may be lowered, with the message
    // coming from the skill manager. Zero means refused, and the wrong kind is turned into zero
    // after its report.
    int32_t held = items->CheckSkillReturnItem(inventory, slot, [skills, skillId] {
        return skills->CanLowerSkillWithMessage(static_cast<uint16_t>(skillId));
    });
    if (held == HalixItemSlotManager::kSkillItemWrongKind) {
        ReportSkillItemError(held);
        held = 0;
    }
    if (held == 0) {
        // Nothing was stored: the item stays as it was.
        ClearItemOperation();
        return;
    }
    // The skill has to be stored before the dialog is opened, because OpenReturnConfirm refuses
    // while it is 0.
    m_ReturnSkill = skillId;
    m_ReturnItemId = item->GetID();
    OpenReturnConfirm("");
    if (!m_pReturnDlg) return;
    // The name field has a fixed size and may fill it without a terminator, so the length is
    // bounded by the field.
    const std::string name(info->textA, strnlen(info->textA, sizeof info->textA));
    // The answer for -1 picks the text: true gives the three removal paragraphs, false the single
    // warning. OnReturnResult makes the call with 1 once the reply reports success.
    if (skills->LowerSkillLevel(static_cast<uint16_t>(skillId), -1)) {
        m_pReturnDlg->SetMessage((name + SkillWindowText(kReturnRemoveText1)).c_str(),
                                 kSkillItemParagraphStyle);
        m_pReturnDlg->SetMessage(SkillWindowText(kReturnRemoveText2), kSkillItemParagraphStyle);
        m_pReturnDlg->SetMessage(SkillWindowText(kReturnRemoveText3), kSkillItemParagraphStyle);
    } else {
        m_pReturnDlg->SetMessage((name + SkillWindowText(kReturnWarnText)).c_str(), kSkillItemParagraphStyle);
    }
    // Centred again because the paragraphs were added after OpenReturnConfirm had placed the
    // dialog.
    m_pReturnDlg->CenterHorizontally();
}

// Any earlier return dialog is closed first, and a null message is shown as an empty one.
void CUISkillBase::OpenReturnConfirm(const char* message) {
    CloseReturnDialog();
    if (m_ReturnSkill == 0) {
        ReportSkillItemError(kErrNothingStored);
        return;
    }
    m_pReturnDlg = std::make_unique<CUIChildDlg>(kWindowId, 100, 100, 100, 100, message ? message : "", 0,
                                                 true, true, false);
    m_pReturnDlg->Show();
    m_pReturnDlg->CenterHorizontally();
}

// Frees the item if it can still be found. The drag state is reset even when it cannot, as long as
// a key was held.
void CUISkillBase::CancelReturn() {
    if (HalixItem* item = FindSkillItem(m_ReturnItemId)) item->SetInUse(false);
    if (HalixItemSlotManager* items = SkillWindowItems(); items && !m_ReturnItemId.IsNull())
        items->ResetDragState();
    ClearItemOperation();
}

// Resets both operations together. It only forgets them: an item still marked in use has to be
// released before, because its key is lost here.
void CUISkillBase::ClearItemOperation() {
    m_ReinforceItemId = HalixID2();
    m_ReturnItemId = HalixID2();
    m_ReinforceInven = m_ReinforceSlot = -1;
    m_ReinforceSkill1 = m_ReinforceSkill2 = m_ReturnSkill = 0;
    m_ReinforceStep = 0;
}

// Unlocks the held items but keeps their keys, so the cancel calls after it can still use them.
// The drag state is reset only if an item was found.
void CUISkillBase::ReleaseItems() {
    bool held = false;
    for (const HalixID2* key : {&m_ReturnItemId, &m_ReinforceItemId})
        if (HalixItem* item = FindSkillItem(*key)) {
            item->SetInUse(false);
            held = true;
        }
    if (HalixItemSlotManager* items = SkillWindowItems(); items && held) items->ResetDragState();
}

void CUISkillBase::CloseReinforceDialog() {
    if (m_pReinforceDlg) m_pReinforceDlg->Hide();
    m_pReinforceDlg.reset();
}

void CUISkillBase::CloseReturnDialog() {
    if (m_pReturnDlg) m_pReturnDlg->Hide();
    m_pReturnDlg.reset();
}

// Steps other than 1 and 2 send nothing. Each step has its own message and skill field, so a
// pending step 1 request does not block step 2.
void CUISkillBase::SendReinforce(int32_t step) {
    if (step != 1 && step != 2) return;
    const int32_t message = step == 1 ? kReinforceMessage : kReinforce2Message;
    const int32_t skill = step == 1 ? m_ReinforceSkill1 : m_ReinforceSkill2;
    if (IsPending(message)) {
        ReportSkillItemError(kErrPending);
        return;
    }
    if (skill == 0) {
        ReportSkillItemError(kErrNothingStored);
        return;
    }
    if (m_ReinforceItemId.IsNull()) return;
    const std::vector<uint8_t> request =
        BuildSkillItemRequest(m_ReinforceItemId, static_cast<uint8_t>(m_ReinforceInven),
                              static_cast<uint8_t>(m_ReinforceSlot), static_cast<uint16_t>(skill));
    CDisposer* disposer = CDisposer::GetInstance();
    // A result of 0 means sent. On failure the operation is cancelled at once, because no reply
    // will come to clear it.
    if (!disposer || disposer->SendProtocol(static_cast<uint16_t>(message), request.data()) != 0) {
        // Not sent: nothing waits for a reply, so the item goes back.
        ClientLog("skill window: the reinforcement request 0x%04X was not sent", message);
        CancelReinforce();
        return;
    }
    // Marked pending only after the send succeeded; earlier, a failed send would leave the window
    // waiting and swallowing clicks.
    if (CPendingProtocolList* pending = CPendingProtocolList::GetInstance()) pending->AddPending(message);
}

// The same order as SendReinforce: pending, stored skill, item, send, mark as pending.
void CUISkillBase::SendReturn() {
    if (IsPending(kReturnMessage)) {
        ReportSkillItemError(kErrPending);
        return;
    }
    if (m_ReturnSkill == 0) {
        ReportSkillItemError(kErrNoReturnSkill);
        return;
    }
    // The item is found again by its key and its present place is sent: if it moved from slot 3 to
    // slot 7 since it was chosen, the request says 7. An item that is gone cancels the operation.
    const HalixItem* item = FindSkillItem(m_ReturnItemId);
    if (!item) {
        CancelReturn();
        return;
    }
    const std::vector<uint8_t> request =
        BuildSkillItemRequest(item->GetID(), static_cast<uint8_t>(item->GetInven()),
                              static_cast<uint8_t>(item->GetSlot()), static_cast<uint16_t>(m_ReturnSkill));
    CDisposer* disposer = CDisposer::GetInstance();
    if (!disposer || disposer->SendProtocol(kReturnMessage, request.data()) != 0) {
        ClientLog("skill window: the return request 0x%04X was not sent", kReturnMessage);
        CancelReturn();
        return;
    }
    if (CPendingProtocolList* pending = CPendingProtocolList::GetInstance())
        pending->AddPending(kReturnMessage);
}

// A non-zero code is an error that is only reported, without sound or effect. With code 0 the
// attempt took place and success tells how it ended. The operation is cleared in every case, which
// allows the next one.
void CUISkillBase::OnReinforceResult(int32_t code, bool success) {
    CSkillSlotManager* skills = LocalSkills();
    if (code != 0) {
        ReportSkillItemError(code);
    } else {
        LearnedSkill* skill = skills && m_ReinforceSkill1
                                  ? skills->FindSkill(static_cast<uint32_t>(m_ReinforceSkill1))
                                  : nullptr;
        // The bonus level is raised locally and stops at 2. Without a stored or learned skill the
        // result is still shown, but no level changes.
        if (success && skill && skill->m_BonusLevel < 2) ++skill->m_BonusLevel;
        PlaySkillItemResult(success);
        ReportSkillItemError(success ? kErrSucceeded : kErrFailed);
    }
    ClearItemOperation();
}

// Works like the step 1 reply but also keeps the expiry. A success on bonus level 1 makes it 2 and
// stores the given expiry; a failure sets the expiry to 0 and leaves the bonus level as it is.
void CUISkillBase::OnReinforce2Result(int32_t code, bool success, uint32_t expiry) {
    CSkillSlotManager* skills = LocalSkills();
    if (code != 0) {
        ReportSkillItemError(code);
    } else {
        LearnedSkill* skill = skills && m_ReinforceSkill2
                                  ? skills->FindSkill(static_cast<uint32_t>(m_ReinforceSkill2))
                                  : nullptr;
        if (success) {
            if (skill) {
                if (skill->m_BonusLevel < 2) ++skill->m_BonusLevel;
                skill->m_ReinforceExpiry = expiry;
            }
            PlaySkillItemResult(true);
            ReportSkillItemError(kErrSucceeded);
            PlaySkillEnchantEffect();
        } else {
            if (skill) skill->m_ReinforceExpiry = 0;
            PlaySkillItemResult(false);
            ReportSkillItemError(kErrFailed);
        }
    }
    ClearItemOperation();
}

// Looks through the slots of all existing pages and stops at the first hit. An expiry of 0 means
// none and is passed over, while one already in the past counts as soon.
bool CUISkillBase::HasEnchantExpiringSoon() const {
    const CSkillSlotManager* skills = LocalSkills();
    const CTimer* timer = CTimer::GetInstance();
    if (!skills || !timer) return false;
    const int64_t now = static_cast<int64_t>(timer->GetCurrentServerSeconds());
    constexpr int64_t kNoticeSeconds = 86400;
    for (int page = 0; page < kPageCount; ++page) {
        const CUISkillCommon* common = GetPage(page);
        for (int slot = 0; common && slot < common->GetSlotCount(); ++slot) {
            const int32_t id = common->GetSlotSkill(slot);
            const LearnedSkill* skill = id > 0 ? skills->FindSkill(static_cast<uint32_t>(id)) : nullptr;
            // With an expiry of 200000 the notice begins at 113600, which is 86400 seconds
            // earlier. The subtraction is done in 64 signed bits, so an expiry of 100 gives -86300
            // and does not wrap to a huge value.
            if (skill && skill->m_ReinforceExpiry > 0 &&
                static_cast<int64_t>(skill->m_ReinforceExpiry) - kNoticeSeconds <= now)
                return true;
        }
    }
    return false;
}

// Success lowers the skill and a plain failure shows its text; a non-zero code shows nothing here
// and just ends the operation.
void CUISkillBase::OnReturnResult(int32_t code, bool success) {
    if (code == 0 && success) {
        PlaySkillItemResult(true);
        PlaySkillEnchantEffect();
        SkillWindowChat(kReturnDoneText, kSkillItemResultKind);
        // The skill is lowered before the clearing below, which sets m_ReturnSkill to 0.
        if (CSkillSlotManager* skills = LocalSkills(); skills && m_ReturnSkill != 0)
            skills->LowerSkillLevel(static_cast<uint16_t>(m_ReturnSkill), 1);
    } else if (code == 0) {
        PlaySkillItemResult(false);
        SkillWindowChat(kReturnFailedText, kSkillItemResultKind);
    }
    ClearItemOperation();
}
