/*
 * Runs the point reset composition: two materials are turned into a skill or a stat reset item at
 * an NPC. The manager owns both pages, the point tables, the materials and the pending request;
 * the pages draw and pass clicks back to it. StartComposition sends the request and starts a
 * gauge, StoreCompositionResult keeps the reply, and ApplyCompositionResult carries it out once
 * the animation and the gauge time are over. If the window is hidden or has no gauge, the reply is
 * applied at once. While a request is pending, mouse input is blocked and the materials stay
 * marked in use.
 */
#include "windows/skill/CUIPointResetMgr.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "item/HalixItem.h"
#include "item/HalixItemBase.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "platform/win32/Module.h"
#include "tables/CItemScript.h"
#include "tables/CPointResetTable.h"
#include "tables/CTextTable.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIIMECommon.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/InputDeviceClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"
#include "windows/craft/CompositionRecords.h"
#include "windows/hud/CUIEffectMgr.h"
#include "windows/hud/CUIEffect_SF.h"
#include "windows/hud/CUIGauge.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr int32_t kResetGradeAttribute = 1;
constexpr int32_t kResetWrongGradeError = 82;
constexpr int32_t kResetNoPointsError = 78;
constexpr int kResetResultKind = 12;

void ResetSound(const char* name) {
    Services().Sound().PlayInterfaceSound(name);
}

void ResetChat(int32_t id, int kind) {
    const char* text = GameText(id);
    Services().Chat().AddSystemMessage(text ? text : "", kind);
}

// Silent when the item, its script or the sound name is missing.
void ResetScriptSound(const HalixItem* item) {
    const CItemScript* script = item ? item->GetScript() : nullptr;
    if (script && !script->m_Sound1.empty()) ResetSound(script->m_Sound1.c_str());
}

std::string ResetDataFolder() {
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    const std::string folder = textures ? textures->GetProgramFolder() : win32::GetModuleFolder();
    return folder + "\\data";
}

// What the point table asks of an item.
struct ResetPointItem {
    // Borrowed, not owned: the view is built on the stack for one table lookup and must not
    // outlive the item.
    const HalixItem* item;
    uint32_t GetType() const { return item->GetID().m_Type; }
    int32_t GetOption(int32_t id) const { return item->GetOption(id); }
    int32_t GetAttribute(int32_t id) const { return item->GetAttribute(id); }
};

// Accepts a null item or control and then draws nothing, so callers can pass the result of a
// lookup directly. The tooltip appears while the cursor is over the control.
void ResetDrawItemAt(HalixItem* item, const CUIControlBase* at) {
    HalixItemManager* catalogue = HalixItemManager::GetInstance();
    if (!item || !at || !catalogue) return;
    UI2DBatcher& batcher = GetUI2DBatcher();
    if (HalixTexture* icon = batcher.GetTexture(catalogue->GetItemIconHandle(item)))
        batcher.DrawTexture(icon, at->m_X, at->m_Y, 2);
    if (at->m_Hover) catalogue->ShowItemToolTip(item, 1, 1, 0, 0, -1);
}

}  // namespace

// ---- pages ----

CUIPointResetBase::CUIPointResetBase(CUIPointResetMgr* manager, int32_t windowId, const char* layout,
                                     uint32_t productType)
    : CUIBase(windowId), m_pManager(manager) {
    // The product is a sample item that belongs to no slot; Draw shows its icon and tooltip.
    // Without a catalogue or a script it stays null and its cell stays empty.
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    if (const CItemScript* script = catalogue ? catalogue->FindScript(productType) : nullptr)
        m_pProduct = std::make_unique<HalixItem>(HalixID2(productType, 1), script);
    LoadWindowLayout(*this, layout);
    ArrangeControls();
}

CUIPointResetBase::~CUIPointResetBase() = default;

CUISkillPointReset::CUISkillPointReset(CUIPointResetMgr* manager)
    : CUIPointResetBase(manager, kWindowId, "Collate_Skill.ui", kProductType) {}

CUIStatPointReset::CUIStatPointReset(CUIPointResetMgr* manager)
    : CUIPointResetBase(manager, kWindowId, "Collate_Stat.ui", kProductType) {}

bool CUIPointResetBase::OnLButtonDown() {
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control || !control->OnLButtonDown()) continue;
        if (i == kTitle) GrabWindow(*this, m_GrabX, m_GrabY);
        return true;
    }
    return false;
}

bool CUIPointResetBase::OnLButtonUp() {
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control) continue;
        if (control->OnLButtonUp()) {
            // A page without a manager still consumes the click but acts on nothing.
            if (!m_pManager) return true;
            switch (i) {
                case kClose:
                case kCloseB:
                    ResetSound("click.wav");
                    if (CUIWindowMgr* windows = m_pManager->GetOwner())
                        windows->CloseWindowById(CUIPointResetMgr::kWindowId);
                    break;
                case kTab:
                    // The manager hides this page and shows the other one, so the scan must end
                    // here, as it does with the return below the switch.
                    m_pManager->SelectPage(OtherPageId());
                    ResetSound("click.wav");
                    break;
                case kMaterial0:
                case kMaterial1:
                    // The two material cells have consecutive control indexes, so subtracting the
                    // first gives the material index 0 or 1.
                    m_pManager->RemoveMaterial(i - kMaterial0);
                    break;
                case kStart:
                    m_pManager->StartComposition();
                    ResetSound("click.wav");
                    break;
                default:
                    break;
            }
            return true;
        }
        // Reached when the control did not take the release as a click of its own. A drop on a
        // material cell lays the held item in it; on other controls the release is just consumed.
        if (control->OnLButtonUpInside()) {
            if (m_pManager && (i == kMaterial0 || i == kMaterial1)) m_pManager->PutMaterial(i - kMaterial0);
            return true;
        }
    }
    return false;
}

bool CUIPointResetBase::OnMouseMove() {
    const CUIControlBase* title = GetControl(kTitle);
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (title && title->m_Pressed && input) {
        int x = input->GetMouseX() - m_GrabX;
        int y = input->GetMouseY() - m_GrabY;
        SnapWindowPosToScreen(x, y, m_Width, m_Height);
        // Dragging goes through the manager so that the hidden page moves too and the window does
        // not jump when the tab is changed.
        if (m_pManager)
            m_pManager->MovePages(x, y);
        else
            SetPosition(x, y);
    }
    for (int i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* control = GetControl(i)) control->OnMouseHover();
    return CUIBase::IsMouseOver();
}

bool CUIPointResetBase::OnMouseWheel(int) {
    // The wheel is reported as used while the cursor is over the page, though nothing scrolls.
    return CUIBase::IsMouseOver();
}

void CUIPointResetBase::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    ArrangeControls();
}

void CUIPointResetBase::OnResetResult(bool flag) {
    if (!flag) ResetChat(2802, kResetResultKind);
}

void CUIPointResetBase::Draw() {
    if (CUIIMECommon::IsDeviceLost()) return;
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    // The rate is worked out again on each draw, so it follows the materials without any notice
    // from the manager.
    if (auto* rate = dynamic_cast<CUIControlTextBox*>(GetControl(kRate))) {
        char text[32] = {};
        std::snprintf(text, sizeof text, "%03.02f%%", m_pManager ? m_pManager->GetRatePercent() : 0.0f);
        rate->SetText(text);
    }
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control) continue;
        // The item is drawn before its control, so the control lies on top of the icon.
        if (m_pManager && (i == kMaterial0 || i == kMaterial1))
            ResetDrawItemAt(m_pManager->GetMaterial(i - kMaterial0), control);
        else if (i == kProduct)
            ResetDrawItemAt(m_pProduct.get(), control);
        DrawControl(control);
    }
}

// ---- manager ----

CUIPointResetMgr::CUIPointResetMgr(CUIWindowMgr* owner)
    : CUIGameWindow(owner, kWindowId, "CUIPointResetMgr"), m_pOwner(owner) {
    m_pTables = std::make_unique<CPointResetTable>();
    // A failed load is logged and the window is still built.
    if (!m_pTables->Load(ResetDataFolder().c_str()))
        ClientLog("point reset: the point tables under \\data did not all load");
    // Both pages are made up front and live as long as the manager. The stat page is current
    // first, and the manager takes its size from it.
    m_pSkillPage = std::make_unique<CUISkillPointReset>(this);
    m_pStatPage = std::make_unique<CUIStatPointReset>(this);
    m_pCurrent = m_pStatPage.get();
    m_Width = m_pCurrent->m_Width;
    m_Height = m_pCurrent->m_Height;
}

CUIPointResetMgr::~CUIPointResetMgr() {
    // m_pCurrent points into one of the two pages and owns nothing, so it is cleared before they
    // are destroyed.
    m_pCurrent = nullptr;
    m_pSkillPage.reset();
    m_pStatPage.reset();
    m_pGauge.reset();
}

CUIPointResetMgr* CUIPointResetMgr::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CUIPointResetMgr*>(windows->FindWindowById(kWindowId)) : nullptr;
}

// Measures the straight distance in all three axes; exactly kNpcReach still counts as near. A null
// id, or an NPC or player not in the scene, counts as not near.
bool CUIPointResetMgr::IsNearNpc(const HalixID2& npc) {
    const SceneGraphClass* scene = SceneGraphClass::GetInstance();
    if (!scene || npc.IsNull()) return false;
    const SceneGraphEntity* found = scene->FindEntity(npc);
    const SceneGraphEntity* player = scene->GetLocalPlayer();
    if (!found || !player) return false;
    const D3DXVECTOR3& a = found->GetScenePosition();
    const D3DXVECTOR3& b = player->GetScenePosition();
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz) <= kNpcReach;
}

// Gives 0 without an item or tables, which PutMaterial treats as an item without points.
int32_t CUIPointResetMgr::GetItemPoints(const HalixItem* item) const {
    if (!item || !m_pTables) return 0;
    const ResetPointItem view{item};
    return m_pTables->GetResetValue(&view);
}

// Materials are held by key and looked up on each call, so an item that has gone reads as an empty
// cell. An index other than 0 or 1 gives null.
HalixItem* CUIPointResetMgr::GetMaterial(int index) const {
    const HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (!CPlayer::GetLocalPlayer() || !slots || index < 0 || index > 1) return nullptr;
    const HalixID2& id = m_Materials[static_cast<size_t>(index)];
    return id.IsNull() ? nullptr : slots->FindItemByID2(id);
}

// One material is enough to show a rate. The points count in ten-thousandths of a percent: 150000
// and 100000 add up to 250000, shown as 25.00%.
float CUIPointResetMgr::GetRatePercent() const {
    float sum = 0.0f;
    for (int i = 0; i < 2; ++i)
        if (const HalixItem* item = GetMaterial(i)) sum += static_cast<float>(GetItemPoints(item));
    return sum * 0.0001f;
}

// Unlike the shown rate, this needs both materials and is 0 with one missing. The request carries
// it as a whole number.
float CUIPointResetMgr::GetMaterialValueSum() const {
    const HalixItem* a = GetMaterial(0);
    const HalixItem* b = GetMaterial(1);
    if (!a || !b) return 0.0f;
    return static_cast<float>(GetItemPoints(a)) + static_cast<float>(GetItemPoints(b));
}

bool CUIPointResetMgr::PutMaterial(int index) {
    // A filled cell is not replaced: its material has to be taken out first.
    if (!CPlayer::GetLocalPlayer() || index < 0 || index > 1 || GetMaterial(index)) return false;
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    HalixItem* held = mouse ? mouse->GetHeldItem() : nullptr;
    if (!held) return false;
    if (held->GetInven() == 0) {
        mouse->ResetHeld();
        return false;
    }
    // An item another window or request holds must not be laid in twice.
    if (held->IsInUse()) return false;
    const CItemScript* script = held->GetScript();
    const int32_t grade = script ? script->GetAttribute(kResetGradeAttribute) : 0;
    // Grades 3, 4 and 11 are accepted. An item without a script counts as grade 0 and is refused
    // with the same error.
    if (grade != 3 && grade != 4 && grade != 11) {
        HalixItemManager::ShowItemErrorCode(kResetWrongGradeError);
        return false;
    }
    if (GetItemPoints(held) <= 0) {
        HalixItemManager::ShowItemErrorCode(kResetNoPointsError);
        return false;
    }
    // The cell keeps the key and the in-use mark keeps the item from being laid in the other cell
    // as well. The mouse lets go last, when the item is already registered here.
    m_Materials[static_cast<size_t>(index)] = held->GetID();
    ResetScriptSound(held);
    held->SetInUse(true);
    mouse->ResetHeld();
    return true;
}

// Does nothing for an empty cell or an item that has gone; in the second case the key stays
// behind.
void CUIPointResetMgr::RemoveMaterial(int index) {
    HalixItem* item = GetMaterial(index);
    if (!item) return;
    ResetScriptSound(item);
    item->SetInUse(false);
    m_Materials[static_cast<size_t>(index)] = HalixID2();
}

void CUIPointResetMgr::ClearResult() {
    m_Result.fill(0);
    m_ResultStored = false;
}

void CUIPointResetMgr::ResetComposition() {
    if (!CPlayer::GetLocalPlayer()) return;
    RemoveMaterial(0);
    RemoveMaterial(1);
    // Drops keys whose items no longer exist, which RemoveMaterial leaves in place.
    m_Materials = {};
    ClearResult();
    CloseGauge();
    if (CUIEffect_SF* animation = ResultAnimation()) animation->Hide();
}

void CUIPointResetMgr::SelectPage(int32_t pageId) {
    if (m_pCurrent && m_pCurrent->GetId() == pageId) return;
    if (m_pCurrent) m_pCurrent->Hide();
    // While a request is pending the materials belong to it, so changing the page must not release
    // them.
    if (!m_RequestPending) ResetComposition();
    // An id that is neither page leaves the current one selected, and it is simply shown again.
    if (pageId == CUISkillPointReset::kWindowId)
        m_pCurrent = m_pSkillPage.get();
    else if (pageId == CUIStatPointReset::kWindowId)
        m_pCurrent = m_pStatPage.get();
    if (m_pCurrent) m_pCurrent->Show();
}

void CUIPointResetMgr::StartComposition() {
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    // Refused while this window or the slot manager still waits for a reply.
    if (!CPlayer::GetLocalPlayer() || !slots || slots->IsRequestPending() || m_RequestPending) return;
    if (!GetMaterial(0) || !GetMaterial(1)) {
        ResetComposition();
        return;
    }
    // The gauge and the animation start after the request has really gone out; on failure
    // RequestComposition has already cleaned up.
    if (!RequestComposition()) return;
    StartProgressGauge();
    if (CUIEffect_SF* animation = ResultAnimation()) animation->Show();
}

bool CUIPointResetMgr::RequestComposition() {
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (!m_pCurrent || !slots ||
        (m_pCurrent->GetId() != CUISkillPointReset::kWindowId &&
         m_pCurrent->GetId() != CUIStatPointReset::kWindowId)) {
        ResetComposition();
        return false;
    }
    HalixItem* a = GetMaterial(0);
    HalixItem* b = GetMaterial(1);
    if (!a || !b) {
        ResetComposition();
        return false;
    }
    // Request layout: NPC key in bytes 0-7, page in byte 8 (1 for skill, 0 for stat), a material
    // reference at 9 and at 19, and the sum of points in bytes 29-32.
    uint8_t body[kRequestSize] = {};
    std::memcpy(body, &m_Npc.m_Type, 4);
    std::memcpy(body + 4, &m_Npc.m_ID, 4);
    body[8] = m_pCurrent->GetId() == CUISkillPointReset::kWindowId ? 1 : 0;
    const CompositionMaterialRef refs[2] = {CompositionMaterialRef::Of(a), CompositionMaterialRef::Of(b)};
    std::memcpy(body + 9, &refs[0], sizeof refs[0]);
    std::memcpy(body + 19, &refs[1], sizeof refs[1]);
    const auto sum = static_cast<int32_t>(GetMaterialValueSum());
    std::memcpy(body + 29, &sum, 4);
    // The record of an earlier composition must never be taken for this one's reply.
    ClearResult();
    if (!slots->SendPlainRequest(kRequestId, body, sizeof body)) {
        ResetComposition();
        return false;
    }
    // Set after a successful send. From here on input is blocked and StoreCompositionResult
    // accepts a reply.
    m_RequestPending = 1;
    return true;
}

void CUIPointResetMgr::StartProgressGauge() {
    // A gauge left from an earlier run is closed first, so there is one at a time.
    CloseGauge();
    m_pGauge = std::make_unique<CUIGauge>(nullptr);
    m_pGauge->m_Total = m_GaugeSeconds;
    m_pGauge->m_Elapsed = 0.0f;
    m_pGauge->Show();
    m_GaugeElapsed = 0.0f;
    ResetSound("ing.wav");
}

void CUIPointResetMgr::CloseGauge() {
    if (!m_pGauge) return;
    m_pGauge->Hide();
    m_pGauge.reset();
}

void CUIPointResetMgr::StoreCompositionResult(const uint8_t* record, size_t size) {
    if (!m_RequestPending) {
        ClientLogOnce("pointreset.unasked", "point reset: a 0x1416 reply nobody waits for is dropped");
        return;
    }
    // A short record is dropped and the request stays pending.
    if (!record || size < kResultSize) return;
    std::memcpy(m_Result.data(), record, kResultSize);
    m_ResultStored = true;
    // Hidden while waiting: nothing will run the gauge, so the result is applied now.
    if (!IsVisible() || !m_pGauge) {
        ApplyCompositionResult();
        return;
    }
    // The reply decides which ending the animation plays. The items themselves change later, when
    // Update calls ApplyCompositionResult.
    if (CUIEffect_SF* animation = ResultAnimation()) animation->Start(m_Result[1] != 0);
}

// Carries out the stored reply. Byte 0 is an error code, byte 1 tells success from failure, and
// the product record starts at byte 2. The pending flag is cleared before the outcome is looked
// at, so each later path leaves the window ready for input again.
void CUIPointResetMgr::ApplyCompositionResult() {
    if (!CPlayer::GetLocalPlayer()) return;
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    CloseGauge();
    m_RequestPending = 0;
    if (!m_ResultStored || !slots) {
        ResetComposition();
        return;
    }
    const int32_t code = m_Result[0];
    // An error code means no composition took place: the materials are released, not deleted.
    if (code != 0) {
        ResetComposition();
        HalixItemManager::ShowItemErrorCode(code);
        return;
    }
    // With code 0 both materials are used up, whether the composition then succeeded or failed.
    for (int i = 0; i < 2; ++i) {
        if (HalixItem* item = GetMaterial(i))
            slots->DeleteSlotItem(item, __LINE__, __FILE__, "PointResetItem Composition");
        m_Materials[static_cast<size_t>(i)] = HalixID2();
    }
    const uint8_t success = m_Result[1];
    if (success == 0) {
        ResetSound("fail.wav");
        ResetChat(601, kResetResultKind);
        if (CUIEffectMgr* effects = CUIEffectMgr::GetInstance()) {
            effects->AddEffect(CUIEffect::kFailure);
            effects->SetEffectsLifetime(2.0f);
        }
        Services().Sound().PlaySystemVoice("SystemVoice\\sys_voice21.wav");
    } else if (success == 1) {
        GR_Item product = GR_Item::Empty();
        ByteReader r(m_Result.data() + 2, kResultSize - 2);
        const HalixItemManager* catalogue = HalixItemManager::GetInstance();
        // The product is added to the slots after the materials are deleted. A missing catalogue
        // or an unreadable record gives null, and the failure is logged instead of announced.
        HalixItem* made = catalogue && ReadGRItem(r, product)
                              ? catalogue->CreateAndAddItem(product, *slots, false)
                              : nullptr;
        if (made) {
            ResetSound("suces.wav");
            ResetChat(602, kResetResultKind);
            if (m_pCurrent) m_pCurrent->OnResetResult(false);
            if (CUIEffectMgr* effects = CUIEffectMgr::GetInstance()) {
                effects->AddEffect(CUIEffect::kSuccess);
                effects->SetEffectsLifetime(2.0f);
            }
            Services().Sound().PlaySystemVoice("SystemVoice\\sys_voice22.wav");
            catalogue->PlayItemSound(made->GetID().m_Type);
        } else {
            ClientLog("point reset: the product of the reply could not be made");
        }
    }
    // Marks the record as used, so a later Hide does not apply it a second time.
    m_ResultStored = false;
}

// Keeps both pages and the manager at one position, whichever page is visible.
void CUIPointResetMgr::MovePages(int x, int y) {
    if (m_pSkillPage) m_pSkillPage->SetPosition(x, y);
    if (m_pStatPage) m_pStatPage->SetPosition(x, y);
    m_X = x;
    m_Y = y;
}

CUIEffect_SF* CUIPointResetMgr::ResultAnimation() const {
    return m_pOwner ? dynamic_cast<CUIEffect_SF*>(m_pOwner->FindWindowById(CUIEffect_SF::kWindowId))
                    : nullptr;
}

bool CUIPointResetMgr::OnLButtonDown() {
    // No click reaches a page while a composition runs, so materials cannot be taken out or the
    // tab changed under a pending request.
    if (m_pGauge || m_RequestPending || !m_pCurrent) return false;
    return m_pCurrent->OnLButtonDown();
}

bool CUIPointResetMgr::OnLButtonUp() {
    if (m_pGauge || m_RequestPending || !m_pCurrent) return false;
    return m_pCurrent->OnLButtonUp();
}

bool CUIPointResetMgr::OnMouseMove() {
    if (m_pGauge || m_RequestPending || !m_pCurrent) return false;
    return m_pCurrent->OnMouseMove();
}

void CUIPointResetMgr::Update(float elapsedSeconds) {
    if (m_pGauge) {
        m_pGauge->Update(elapsedSeconds);
        m_GaugeElapsed += elapsedSeconds;
        CUIEffect_SF* animation = ResultAnimation();
        // The animation advances until it is done; the result then waits until the gauge time has
        // passed too. With a gauge of 5 seconds and an animation done after 3, it is applied at 5.
        if (animation && animation->IsVisible()) {
            if (!animation->IsDone()) {
                animation->Update(elapsedSeconds);
            } else if (m_GaugeElapsed >= m_GaugeSeconds) {
                animation->Hide();
                ApplyCompositionResult();
            }
        }
    }
    if (m_pCurrent) m_pCurrent->Update(elapsedSeconds);
    // Walking away from the NPC closes the window, but not while a gauge is running.
    if (!IsNearNpc(m_Npc) && !m_pGauge && m_pOwner) m_pOwner->RequestCloseWindow(kWindowId);
}

void CUIPointResetMgr::Draw() {
    // The order sets the layers: page at the bottom, then gauge, then the result animation.
    if (m_pCurrent) m_pCurrent->Draw();
    if (m_pGauge) m_pGauge->Draw();
    if (CUIEffect_SF* animation = ResultAnimation(); animation && animation->IsVisible()) animation->Draw();
}

void CUIPointResetMgr::Show() {
    CUIBase::Show();
    if (m_pCurrent) m_pCurrent->Show();
}

void CUIPointResetMgr::Hide() {
    CUIBase::Hide();
    if (m_pCurrent) m_pCurrent->Hide();
    // The reply is here but its animation has not finished. Update may not run for a hidden
    // window, so the result is applied now.
    if (m_RequestPending && m_ResultStored) {
        ApplyCompositionResult();
    } else if (m_RequestPending) {
        // The reply is still to come: it is applied when it arrives, the materials stay marked till then.
        CloseGauge();
    } else {
        // With nothing pending, closing gives both materials back and clears the old result.
        ResetComposition();
    }
    if (CUIEffect_SF* animation = ResultAnimation()) animation->Hide();
}

void CUIPointResetMgr::SetRect(int x, int y, int width, int height) {
    // The pages keep their own size; only their position follows the new rectangle.
    MovePages(x, y);
    CUIBase::SetRect(x, y, width, height);
    if (m_pGauge) m_pGauge->SetRect(m_pGauge->m_X, m_pGauge->m_Y, m_pGauge->m_Width, m_pGauge->m_Height);
}

bool CUIPointResetMgr::IsMouseOver() {
    // The visible page stands in for the whole window, since the manager has no controls of its
    // own here.
    return m_pCurrent && m_pCurrent->IsMouseOver();
}
