/*
 * Breaks one placed item down into several others, with a reel animation between the server's
 * answer and its effect. Drop places the material, RequestExtraction sends it, and Unflat_2309
 * hands an accepted reply to OnExtractionResult, which plans when each result icon appears. Update
 * then drives Advance until FinishExtraction swaps the items and ResetExtraction empties the
 * window. m_Waiting covers request and animation together, while m_Animating marks only the second
 * part. FinishExtraction must run before ResetExtraction, because the reset wipes the stored
 * reply.
 */
#include "windows/craft/CUIEquipmentExtraction.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/ByteReader.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "core/StateID.h"
#include "entity/CPlayer.h"
#include "item/CraftSystemMgr.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemMessages.h"
#include "net/CEntityMessageRouter.h"
#include "platform/win32/Crt.h"
#include "tables/CTextTable.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"
#include "windows/hud/CUIEffectMgr.h"
#include "world/SceneGraphClass.h"

namespace {

// Neighbouring entries bound the reveal time of one record, in seconds: record 0 uses 8.5 and 8.0,
// record 1 uses 8.0 and 7.5. Eighteen entries therefore give seventeen intervals.
constexpr float kExtractionRevealTable[18] = {8.5f, 8.0f, 7.5f, 7.0f, 6.5f, 6.0f, 5.5f, 5.0f, 4.5f,
                                              4.0f, 3.5f, 3.0f, 2.5f, 2.0f, 1.5f, 1.0f, 0.5f, 0.1999998f};
// Seconds per reel frame, indexed by the whole second of the animation: the reel starts slowly, is
// fastest in the sixth second and slows down again.
constexpr float kExtractionPeriods[9] = {0.3f, 0.2f, 0.1f, 0.02f, 0.001f, 0.0001f, 0.1f, 0.2f, 0.3f};
constexpr uint32_t kExtractionIdleState = 0x60006;
constexpr int kExtractionStateMessage = 513;

void ExtractionChat(int32_t text, int kind) {
    Services().Chat().AddSystemMessage(GameText(text), kind);
}

}  // namespace

// Reads a result byte, a count byte and then a fixed array of records, each at 2 plus its index
// times the record size. All of them are read whatever the count says, so users of the reply must
// stop at count.
bool ReadExtractionReply(const uint8_t* body, size_t size, ExtractionReply& out) {
    out = ExtractionReply{};
    if (!body || size < ExtractionReply::kSize) return false;
    ByteReader r(body, size);
    out.result = r.U8();
    out.count = r.U8();
    // Cutting the count here keeps the later loops inside the item array even if the server names
    // more.
    if (out.count > ExtractionReply::kItems) {
        ClientLogOnce("extraction.count", "extraction: the reply names %d items, only %d fit; cut",
                      static_cast<int>(out.count), ExtractionReply::kItems);
        out.count = ExtractionReply::kItems;
    }
    for (size_t k = 0; k < out.items.size(); ++k) out.items[k] = ReadItemRecordAt(r, 2 + k * sizeof(GR_Item));
    return true;
}

CUIEquipmentExtraction::CUIEquipmentExtraction(CUIWindowMgr* windows)
    : CUIGameWindow(windows, kWindowId, "CUIEquipmentExtraction"), m_pWindows(windows) {
    if (!LoadCountedLayout(*this, kLayoutFile, kControlCount)) return;
    // UpdateGauge overwrites the control's width, so the full size from the layout has to be kept
    // for scaling. A failed layout load leaves before this point.
    if (const CUIControlBase* gauge = GetControl(kGauge)) {
        m_GaugeWidth = gauge->m_Width;
        m_GaugeHeight = gauge->m_Height;
    }
}

CUIEquipmentExtraction* CUIEquipmentExtraction::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CUIEquipmentExtraction*>(windows->FindWindowById(kWindowId)) : nullptr;
}

// Null means either that nothing is placed or that the placed item is no longer in the slots;
// callers treat both alike.
HalixItem* CUIEquipmentExtraction::GetMaterial() const {
    const HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    return slots && !m_Material.IsNull() ? slots->FindItemByID2(m_Material) : nullptr;
}

// The clamp keeps the index in the table: 4.7 s gives entry 4, and 12 s still gives entry 8.
float CUIEquipmentExtraction::FramePeriod(float elapsed) {
    const int second = std::clamp(static_cast<int>(elapsed), 0, 8);
    return kExtractionPeriods[second];
}

int CUIEquipmentExtraction::GetGaugeWidth() const {
    const CUIControlBase* gauge = GetControl(kGauge);
    return gauge ? gauge->m_Width : 0;
}

void CUIEquipmentExtraction::Show() {
    CUIBase::Show();
    m_NextFrameTime = kFirstFrameTime;
    m_FrameIndex = 0;
}

// With a request out but no answer yet, everything is kept, so that OnExtractionResult can still
// apply the reply to the hidden window.
void CUIEquipmentExtraction::Hide() {
    CUIBase::Hide();
    // Hidden mid-reel: the result is the server's already, so it is applied now.
    if (m_Animating) {
        FinishExtraction();
        ResetExtraction();
        return;
    }
    if (!m_Waiting) ResetExtraction();
}

void CUIEquipmentExtraction::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    ArrangeControls();
}

// Uses the straight distance on all three axes, with the limit included: offsets of 600, 800 and 0
// give exactly 1000 and still count as near. A missing scene, NPC or player counts as far away.
bool CUIEquipmentExtraction::IsNpcNear() const {
    const SceneGraphClass* scene = SceneGraphClass::GetInstance();
    if (!scene || m_Npc.IsNull()) return false;
    const SceneGraphEntity* npc = scene->FindEntity(m_Npc);
    const SceneGraphEntity* player = scene->GetLocalPlayer();
    if (!npc || !player) return false;
    const auto& a = npc->GetScenePosition();
    const auto& b = player->GetScenePosition();
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz) <= 1000.0;
}

// m_HoldsRequest lets this run twice in a row, as it does when ResetExtraction follows
// FinishExtraction. Without the flag the second call could release a request that some other
// window has made since.
void CUIEquipmentExtraction::ReleaseRequest() {
    if (!m_HoldsRequest) return;
    m_HoldsRequest = false;
    if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal()) {
        slots->ReleaseRequest();
        slots->SetBusyState(0);
    }
}

// Brings the window back to its empty state from any phase. The item sound plays only if the
// material still exists, so it stays silent after a finished extraction has deleted it.
void CUIEquipmentExtraction::ResetExtraction() {
    if (!CPlayer::GetLocalPlayer()) return;
    if (HalixItem* material = GetMaterial()) {
        if (const HalixItemManager* catalogue = HalixItemManager::GetInstance())
            catalogue->PlayItemSound(material->GetID().m_Type);
        material->SetInUse(false);
    }
    m_Material = HalixID2();
    m_Tooltip = false;
    ReleaseRequest();
    m_Waiting = false;
    m_WaitElapsed = 0.0f;
    // The reply and the reveal flags are wiped together, since Draw uses both to decide which
    // result icons to show.
    m_Result = ExtractionReply{};
    s_RevealTimes = {};
    s_Revealed = {};
    m_Animating = false;
    m_Elapsed = 0.0f;
}

void CUIEquipmentExtraction::RequestExtraction() {
    if (!CPlayer::GetLocalPlayer() || m_Waiting) return;
    HalixItem* material = GetMaterial();
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (!material || !slots) {
        ResetExtraction();
        return;
    }
    // Another request is still open, so nothing is sent, but the material stays placed and the
    // button can be pressed again.
    if (slots->IsRequestPending()) return;
    ByteWriter w;
    w.U32(material->GetID().m_Type).U32(material->GetID().m_ID);
    w.U8(static_cast<uint8_t>(material->GetInven())).U8(static_cast<uint8_t>(material->GetSlot()));
    // The waiting flags are set only after a successful send; a failed one leaves the item in its
    // slot and the window ready.
    if (!slots->SendPlainRequest(ExtractionReply::kMessage, w.Bytes().data(), w.Bytes().size())) return;
    slots->SetBusyState(kBusyCode);
    m_Waiting = true;
    m_HoldsRequest = true;
    m_WaitElapsed = 0.0f;
}

// Draws a random reveal time for each record and starts the animation. A second reply during the
// animation is ignored, as it would replace the result being shown and restart the reel.
void CUIEquipmentExtraction::OnExtractionResult(const ExtractionReply& reply) {
    if (!m_Waiting || m_Animating) {
        ClientLogOnce("extraction.unasked", "extraction: a result nobody waits for; ignored");
        return;
    }
    m_Result = reply;
    s_RevealTimes = {};
    s_Revealed = {};
    const int count = std::min<int>(reply.count, ExtractionReply::kItems);
    for (int k = 0; k < count; ++k) {
        // Records past the table's end share its last interval.
        const int p = std::min(k, 16);
        const float P = kExtractionRevealTable[p];
        const float B = kExtractionRevealTable[p + 1];
        const float r1 = static_cast<float>(win32::CrtRand()), r2 = static_cast<float>(win32::CrtRand());
        const float r3 = static_cast<float>(win32::CrtRand()), r4 = static_cast<float>(win32::CrtRand());
        // Shifts the lower bound by a random amount between -0.7 and +0.7. For record 0, with B at
        // 8.0, e lies between 7.3 and 8.7, so it can pass P at 8.5; that is why the two are put in
        // order next.
        const float e = B + 1.4f * std::fabs(r1 - r2) / 32767.0f - 0.7f;
        const float lo = std::min(P, e), hi = std::max(P, e);
        // The second pair of random numbers picks a point between the bounds: with 7.3 and 8.5 and
        // a share of one half, t is 7.9.
        float t = lo + std::fabs(r3 - r4) / 32767.0f * (hi - lo);
        // Keeps reveals more than half a second before the end, so the last icon is seen before
        // the window closes. The lower limit matters for the final interval, where e can fall to
        // about -0.5.
        if (t >= kLength - 0.5f) t = kLength - 0.5f - 0.001f;
        if (t <= 0.0f) t = 0.1f;
        s_RevealTimes[static_cast<size_t>(k)] = t;
    }
    // The table gives the first record the latest time, so sorting turns the order round: times of
    // 7.9 and 7.2 become 7.2 for record 0 and 7.9 for record 1. Only the first count entries are
    // sorted, as the unused zeros behind them would otherwise move to the front.
    std::sort(s_RevealTimes.begin(), s_RevealTimes.begin() + count);
    m_Animating = true;
    m_Elapsed = 0.0f;
    m_NextFrameTime = kFirstFrameTime;
    Services().Sound().PlayInterfaceSound("crystal_item_extraction.wav");
    // The window was hidden while it waited, so no Update can be relied on to play the reel and
    // the result is applied at once.
    if (!IsVisible()) {
        FinishExtraction();
        ResetExtraction();
    }
}

// Steps at most one reel frame per call, so a period shorter than the time between calls amounts
// to one frame per call. Passing kLength finishes the extraction and then clears the window.
void CUIEquipmentExtraction::Advance(float dt) {
    m_Elapsed += dt;
    if (m_Elapsed >= m_NextFrameTime) {
        m_NextFrameTime += FramePeriod(m_Elapsed);
        m_FrameIndex = (m_FrameIndex + 1) % kFrames;
    }
    const int count = std::min<int>(m_Result.count, ExtractionReply::kItems);
    for (int k = 0; k < count; ++k)
        if (s_RevealTimes[static_cast<size_t>(k)] < m_Elapsed) s_Revealed[static_cast<size_t>(k)] = 1;
    UpdateGauge();
    if (m_Elapsed > kLength) {
        FinishExtraction();
        ResetExtraction();
    }
}

// Handles one phase per call: animation, waiting or idle. The NPC distance is checked only when
// idle, so walking away does not cut off a request or its animation.
void CUIEquipmentExtraction::Update(float elapsedSeconds) {
    if (m_Animating) {
        Advance(elapsedSeconds);
        return;
    }
    if (m_Waiting) {
        m_WaitElapsed += elapsedSeconds;
        if (m_WaitElapsed >= kReplyTimeout) {
            ClientLog("extraction: no answer in %.0f s; the item is let go", kReplyTimeout);
            // Clears m_Waiting too, so an answer that comes after the time-out is ignored by
            // OnExtractionResult.
            ResetExtraction();
        }
        return;
    }
    if (!IsNpcNear() && m_pWindows) m_pWindows->RequestCloseWindow(kWindowId);
}

void CUIEquipmentExtraction::UpdateGauge() {
    CUIControlBase* gauge = GetControl(kGauge);
    if (!gauge || !m_Animating) return;
    // Scales from the remembered full width, not the current one: halfway through kLength a gauge
    // of 200 is drawn 100 wide. The clamp covers the last step, which may go past kLength.
    const int width =
        std::clamp(static_cast<int>(m_Elapsed / kLength * static_cast<float>(m_GaugeWidth)), 0, m_GaugeWidth);
    gauge->m_Width = width;
    gauge->m_Height = m_GaugeHeight;
}

// Applies the stored reply: the material goes, the results are added, the request is released and
// the player gets the state message. It leaves the reveal data and the reply for ResetExtraction.
void CUIEquipmentExtraction::FinishExtraction() {
    Services().Sound().PlayInterfaceSound("suces.wav");
    ExtractionChat(6548, 12);
    if (CUIEffectMgr* effects = CUIEffectMgr::GetInstance()) {
        effects->AddEffect(CUIEffect::kSuccess);
        effects->SetEffectsLifetime(2.0f);
    }
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    if (HalixItem* material = GetMaterial(); material && slots && m_Result.result == 0) {
        material->SetInUse(false);
        // Emptied before the delete, so that GetMaterial returns null from here on and the
        // following reset does not touch the deleted item.
        m_Material = HalixID2();
        slots->DeleteSlotItem(material, __LINE__, kSourceName, "Delete Equipment Extraction");
    }
    const int count = std::min<int>(m_Result.count, ExtractionReply::kItems);
    if (slots && catalogue)
        for (int k = 0; k < count; ++k) {
            const GR_Item& record = m_Result.items[static_cast<size_t>(k)];
            // A record of type 0 is an empty place within the count and creates nothing.
            if (record.type != 0) catalogue->CreateAndAddItem(record, *slots, false);
        }
    ReleaseRequest();
    // Cleared before the close is requested, because Hide would run this method again if it still
    // saw an animation.
    m_Animating = false;
    m_Waiting = false;
    if (m_pWindows && IsVisible()) m_pWindows->RequestCloseWindow(kWindowId);
    if (CPlayer* local = CPlayer::GetLocalPlayer())
        if (CEntityMessageRouter* router = CEntityMessageRouter::GetInstance())
            router->SendEntityMessage(kExtractionStateMessage, local->GetID(), local->GetID(),
                                      StateID(kExtractionIdleState));
}

bool CUIEquipmentExtraction::OnLButtonDown() {
    return PressFirstControl(kTitle, m_DragX, m_DragY) >= 0;
}

bool CUIEquipmentExtraction::OnLButtonUp() {
    for (int index = 0; index < GetControlCount(); ++index) {
        CUIControlBase* control = GetControl(index);
        if (!control) continue;
        if (control->OnLButtonUp()) {
            if (index == kClose || index == kCloseLower) {
                // While waiting, which includes the animation, the click is swallowed and the
                // window stays open.
                if (m_Waiting) return true;
                ResetExtraction();
                Services().Sound().PlayInterfaceSound("click.wav");
                if (m_pWindows) m_pWindows->CloseWindowById(kWindowId);
            } else if (index == kExtract) {
                if (m_Waiting) return false;
                RequestExtraction();
            } else if (index == kSlot && !m_Waiting) {
                // A click on the slot takes the placed item out again, but not once its request
                // has been sent.
                ResetExtraction();
            }
            return true;
        }
        if (control->OnLButtonUpInside()) {
            if (index == kSlot) Drop();
            return true;
        }
    }
    return false;
}

// Places the held item as material if it passes the checks. An item from bag 0 is simply let go
// from the mouse, whereas the two refusals with a message leave it held.
void CUIEquipmentExtraction::Drop() {
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    HalixItem* held = mouse ? mouse->GetHeldItem() : nullptr;
    // A placed item stays until it is taken out by a click.
    if (!slots || slots->IsRequestPending() || m_Waiting || GetMaterial() || !held || held->IsInUse()) return;
    if (held->GetInven() == 0) {
        mouse->ResetHeld();
        return;
    }
    if (CFeatureSwitch::Instance().IsEnabled(150) && held->GetAttribute(78) > 0) {
        ExtractionChat(6526, 6);
        return;
    }
    const CraftSystemMgr* craft = CraftSystemMgr::GetInstance();
    // Only item types with a decomposition entry can be placed, so an unsuitable item is turned
    // away before any request is made.
    if (!craft || !craft->FindDecomposition(static_cast<int32_t>(held->GetID().m_Type))) {
        ExtractionChat(6526, 6);
        return;
    }
    held->SetInUse(true);
    m_Material = held->GetID();
    mouse->ResetHeld();
}

bool CUIEquipmentExtraction::OnMouseMove() {
    FollowDragHandle(*this, GetControl(kTitle), m_DragX, m_DragY);
    m_Tooltip = false;
    // The loop has no early exit, so each control gets its hover update. If several report the
    // mouse, the last one decides about the tooltip.
    for (int index = 0; index < GetControlCount(); ++index) {
        CUIControlBase* control = GetControl(index);
        if (control && control->OnMouseHover()) m_Tooltip = index == kSlot && GetMaterial();
    }
    return IsMouseOver();
}

void CUIEquipmentExtraction::Draw() {
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    // The reel frames are separate controls, of which only the current one is drawn. It goes
    // first, so the other controls are painted over it; the loop below skips the whole frame
    // range.
    DrawControl(
        GetControl(m_Animating ? kFirstFrame + std::clamp(m_FrameIndex, 0, kFrames - 1) : kFirstFrame));
    for (int index = 0; index < GetControlCount(); ++index)
        if (index < kFirstFrame || index >= kFirstFrame + kFrames) DrawControl(GetControl(index));
    HalixItemManager* catalogue = HalixItemManager::GetInstance();
    if (!catalogue) return;
    UI2DBatcher& batcher = GetUI2DBatcher();
    auto drawAt = [&](ResHandle handle, int index) {
        const CUIControlBase* at = GetControl(index);
        HalixTexture* texture = at ? batcher.GetTexture(handle) : nullptr;
        if (texture) batcher.DrawTexture(texture, at->m_X, at->m_Y, 2);
    };
    HalixItem* material = GetMaterial();
    if (material) drawAt(catalogue->GetItemIconHandle(material), kSlot);
    const int count = std::min<int>(m_Result.count, ExtractionReply::kItems);
    // Only the first kShownResults records have a place in the window; FinishExtraction still
    // creates those beyond them.
    for (int k = 0; k < kShownResults && k < count; ++k)
        if (s_Revealed[static_cast<size_t>(k)])
            drawAt(catalogue->GetIconHandleByID(m_Result.items[static_cast<size_t>(k)].type),
                   kFirstResult + k);
    if (m_Tooltip && material) catalogue->ShowItemToolTip(material, 1, 1, 0, 0, -1);
}

// Splits the answer: a refused or unreadable one resets the window, an accepted one starts the
// animation. OnExtractionResult is therefore called here only with a result code of 0, the value
// FinishExtraction needs to delete the material.
int Unflat_2309(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, ExtractionReply::kSize, "extraction");
    CUIEquipmentExtraction* window = CUIEquipmentExtraction::Find();
    ExtractionReply reply;
    if (!ReadExtractionReply(body.data(), body.size(), reply) || reply.result != 0) {
        // A cut reply counts as a refusal: the item must not stay held.
        if (window) window->ResetExtraction();
        if (!body.empty())
            if (const HalixItemManager* catalogue = HalixItemManager::GetInstance())
                catalogue->ShowSocketResult(reply.result);
        return 0;
    }
    if (window) window->OnExtractionResult(reply);
    return 0;
}
