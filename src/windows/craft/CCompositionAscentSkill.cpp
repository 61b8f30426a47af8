/*
 * Gathers five stones and a fee for one ascent-skill request, then shows and applies the reply. A
 * click on compose fills m_Stones and passes through StartComposition to RequestComposition, which
 * sends the ids and sets m_RequestPending. The reply reaches StoreCompositionResult; a visible
 * window waits for Update to see the gauge and animation finish, while a hidden one applies it at
 * once. ApplyCompositionResult deletes the stones, settles the fee and ends in ResetComposition,
 * which hands the shared request state back to the slot manager. Mouse events go to the base class
 * first or last depending on whether a handler needs the new m_ClickedIndex.
 */
#include "windows/craft/CCompositionAscentSkill.h"

#include <string>

#include "core/ServiceHub.h"
#include "entity/CBiotic.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "tables/CItemScript.h"
#include "tables/CItemScriptTable.h"
#include "tables/CReservedDefTable.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIIMECommon.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIWindowFrame.h"
#include "windows/craft/CCompositionWindowMgr.h"
#include "windows/hud/CUIEffectMgr.h"
#include "windows/hud/CUIEffect_SF.h"
#include "windows/hud/CUIGauge.h"
#include "world/SceneGraphClass.h"

namespace {

const char* AscentText(int32_t id) {
    const char* text = GameText(id);
    return text ? text : "";
}

void AscentChat(int32_t id, int kind) {
    Services().Chat().AddSystemMessage(AscentText(id), kind);
}

void AscentSound(const char* name) {
    Services().Sound().PlayInterfaceSound(name);
}

// Null when there is no scene, no local player or the player is not a CBiotic; callers treat that
// as having no money record.
EntityStatRecord* AscentStats() {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    const auto* player = dynamic_cast<CBiotic*>(graph ? graph->GetLocalPlayer() : nullptr);
    return player ? player->GetStats() : nullptr;
}

}  // namespace

CCompositionAscentSkill::CCompositionAscentSkill(CCompositionWindowMgr* owner)
    : CCompositionSubBase(kLayout, owner, kType, kWindowId) {
    using T = CompositionHandlerTable;
    m_Handlers.RegisterHandler(T::kClick, kCloseB, [this] { OnCloseClicked(); });
    m_Handlers.RegisterHandler(T::kClick, kCompose, [this] { OnComposeClicked(); });
    m_Handlers.RegisterHandler(T::kClick, kClose, [this] { OnCloseClicked(); });
    // Hover handlers are run with m_ClickedIndex, not the hovered index, so this one fires after
    // the title was pressed and keeps firing when the pointer outruns the title bar.
    m_Handlers.RegisterHandler(T::kHover, kTitle, [this] { OnTitleDrag(); });
    m_Handlers.RegisterHandler(T::kButtonDown, kTitle, [this] { OnTitleDown(); });
}

// The reset clears the in-use marks of a pending request and calls the owner, so a non-null owner
// has to outlive this window.
CCompositionAscentSkill::~CCompositionAscentSkill() {
    ResetComposition();
}

// Gives -1 without the table. Callers test for a fee above 0 before they compare or subtract, so
// -1 charges nothing.
int64_t CCompositionAscentSkill::Fee() {
    return g_pReservedDefTable ? g_pReservedDefTable->GetInt(kFeeSection, kFeeIndex) : -1;
}

void CCompositionAscentSkill::OnTitleDown() {
    GrabWindow(*this, m_DragX, m_DragY);
}

// The stored drag offset is subtracted from the pointer: with an offset of 10 and the pointer at x
// 250, the window is asked to go to 240 before snapping. The m_Pressed test ends the drag, because
// m_ClickedIndex can still name the title after the release.
void CCompositionAscentSkill::OnTitleDrag() {
    const CUIControlBase* title = GetControl(kTitle);
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (!title || !title->m_Pressed || !input) return;
    int x = input->GetMouseX() - m_DragX;
    int y = input->GetMouseY() - m_DragY;
    SnapWindowPosToScreen(x, y, m_Width, m_Height);
    if (m_pOwner)
        m_pOwner->MoveAllWindows(x, y);
    else
        SetPosition(x, y);
}

void CCompositionAscentSkill::OnCloseClicked() {
    AscentSound("click.wav");
    if (CUIWindowMgr* windows = m_pOwner ? m_pOwner->GetWindows() : nullptr)
        windows->CloseWindowById(CCompositionWindowMgr::kWindowId);
    // Makes the next draw rebuild the info list, so the fee is read afresh when the window is
    // shown again.
    m_Refresh = 1;
}

// Checks everything that can be refused locally before sending. Each refusal empties m_Stones, so
// the list holds either no ids or exactly the five of the current request.
void CCompositionAscentSkill::OnComposeClicked() {
    AscentSound("click.wav");
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (m_RequestPending || !slots) return;
    // The first five free stones in inventory and slot order; a stone another window holds is passed over.
    HalixItem* found[64] = {};
    const int matching = slots->CollectItemsOfKind(kStoneKind, found, 64, kStoneAttrA, 0, kStoneAttrB, 0);
    m_Stones.clear();
    // Both bounds are needed: the loop must stop at the number of matches and at the end of the
    // 64-entry array.
    for (int i = 0; i < matching && i < 64 && m_Stones.size() < AscentSkillRequest::kStones; ++i)
        if (found[i] && !found[i]->IsInUse()) m_Stones.push_back(found[i]->GetID());
    if (m_Stones.size() < AscentSkillRequest::kStones) {
        m_Stones.clear();
        AscentChat(616, 6);
        return;
    }
    const EntityStatRecord* stats = AscentStats();
    const int64_t fee = Fee();
    // The fee > 0 test comes before the cast, since -1 cast to unsigned would become a huge price
    // that nobody could pay.
    if (!stats || (fee > 0 && stats->m_Money < static_cast<uint64_t>(fee))) {
        m_Stones.clear();
        AscentChat(7619, 6);
        return;
    }
    if (!StartComposition()) m_Stones.clear();
}

bool CCompositionAscentSkill::StartComposition() {
    if (!RequestComposition()) return false;
    if (m_pOwner) m_pOwner->StartProgressGauge();
    if (CUIEffect_SF* animation = ResultAnimation()) animation->Show();
    AscentSound("ing.wav");
    return true;
}

// Refuses while the slot manager has any request out, whichever window sent it. On false nothing
// has been marked or changed here, so the caller only has to drop its list of ids.
bool CCompositionAscentSkill::RequestComposition() {
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    if (!slots || !m_pOwner || slots->IsRequestPending()) return false;
    const CItemScriptTable* scripts = catalogue ? catalogue->GetScriptTable() : nullptr;
    const CItemScript* product = scripts ? scripts->FindScript(kProductType) : nullptr;
    if (!product || m_Stones.size() != AscentSkillRequest::kStones) return false;
    AscentSkillRequest request;
    request.m_NpcId = m_pOwner->GetNpc().m_ID;
    request.m_ItemType = static_cast<uint32_t>(product->m_Type);
    std::vector<HalixItem*> stones;
    for (size_t i = 0; i < m_Stones.size(); ++i) {
        // Ids are looked up again at send time, because an item may have gone or been taken since
        // it was gathered. The pointers are kept only for the marking below.
        HalixItem* stone = slots->FindItemByID2(m_Stones[i]);
        if (!stone || stone->IsInUse()) return false;
        request.m_Stones[i] = CompositionMaterialRef::Of(stone);
        stones.push_back(stone);
    }
    if (!slots->SendPlainRequest(kRequestId, &request, sizeof request)) return false;
    // Marked while the request is out, so that no other window takes them.
    for (HalixItem* stone : stones) stone->SetInUse(true);
    slots->SetBusyState(kBusyCode);
    m_RequestPending = 1;
    m_pOwner->OnRequestSent(*this);
    return true;
}

// The pending test keeps a reply from reaching a window that has sent nothing.
bool CCompositionAscentSkill::TakesReply(CompositionReply kind) const {
    return kind == CompositionReply::AscentSkill && m_RequestPending;
}

// Keeps a copy of the reply because a visible window applies it later, from Update. A hidden
// window would not get through the animation, so it applies the reply right away.
void CCompositionAscentSkill::StoreCompositionResult(const CompositionResult& result) {
    m_ResultStored = 1;
    m_Result = result;
    m_Success = result.bytes[1] == 1 ? 1 : 0;
    if (!IsVisible()) {
        ApplyCompositionResult();
        return;
    }
    if (CUIEffect_SF* animation = ResultAnimation()) animation->Start(result.bytes[1] != 0);
}

// Stones are used up on success and on failure alike. They are deleted and the list emptied before
// ResetComposition, so the reset finds no marks to clear but still releases the request, as
// m_RequestPending is set until then.
void CCompositionAscentSkill::ApplyCompositionResult() {
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (!slots) return;
    for (HalixID2& id : m_Stones) {
        if (HalixItem* stone = slots->FindItemByID2(id))
            slots->DeleteSlotItem(stone, __LINE__, __FILE__, "AncientSkill");
        id = HalixID2();
    }
    m_Stones.clear();
    const auto payFee = [this] {
        const int64_t fee = Fee();
        // The money is unsigned, so the subtraction stops at zero: 300 with a fee of 500 becomes 0
        // instead of wrapping round.
        if (EntityStatRecord* stats = AscentStats(); stats && fee > 0)
            stats->m_Money = stats->m_Money > static_cast<uint64_t>(fee) ? stats->m_Money - fee : 0;
    };
    if (m_Success) {
        const HalixItemManager* catalogue = HalixItemManager::GetInstance();
        HalixItem* made = catalogue ? catalogue->CreateAndAddItem(m_Result.Item(0), *slots, false) : nullptr;
        if (made) {
            payFee();
            AscentSound("suces.wav");
            AscentChat(615, 6);
            if (CUIEffectMgr* effects = CUIEffectMgr::GetInstance()) {
                effects->AddEffect(CUIEffect::kSuccess);
                effects->SetEffectsLifetime(2.0f);
            }
            Services().Sound().PlaySystemVoice("SystemVoice\\sys_voice22.wav");
            if (const CItemScript* script = made->GetScript(); script && !script->m_Sound1.empty())
                AscentSound(script->m_Sound1.c_str());
        }
    } else {
        payFee();
        AscentSound("fail.wav");
        AscentChat(601, 12);
        if (CUIEffectMgr* effects = CUIEffectMgr::GetInstance()) {
            effects->AddEffect(CUIEffect::kFailure);
            effects->SetEffectsLifetime(2.0f);
        }
        Services().Sound().PlaySystemVoice("SystemVoice\\sys_voice21.wav");
    }
    ResetComposition();
}

void CCompositionAscentSkill::ResetComposition() {
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    // Read before the flag is cleared below. Only a window with its own request out may clear the
    // marks or release the slot manager's request state, which other windows share.
    const bool pending = m_RequestPending != 0;
    if (slots && pending)
        for (const HalixID2& id : m_Stones)
            if (HalixItem* stone = slots->FindItemByID2(id)) stone->SetInUse(false);
    m_Stones.clear();
    m_Result = CompositionResult(CompositionReply::AscentSkill);
    m_ResultStored = 0;
    m_Success = 0;
    m_RequestPending = 0;
    if (slots && pending) slots->ReleaseRequest();
    if (m_pOwner) {
        m_pOwner->CloseProgressGauge();
        m_pOwner->OnCompositionFinished(*this);
    }
}

bool CCompositionAscentSkill::OnLButtonDown() {
    CCompositionSubBase::OnLButtonDown();
    m_Handlers.Run(CompositionHandlerTable::kButtonDown, m_ClickedIndex);
    return false;
}

bool CCompositionAscentSkill::OnLButtonUp() {
    CCompositionSubBase::OnLButtonUp();
    m_Handlers.Run(CompositionHandlerTable::kClick, m_ClickedIndex);
    return false;
}

// Handlers run before the base class here, as they depend on the index left by the last press or
// release and not on the hover index the base is about to set.
bool CCompositionAscentSkill::OnMouseMove() {
    m_Handlers.Run(CompositionHandlerTable::kHover, m_ClickedIndex);
    CCompositionSubBase::OnMouseMove();
    return false;
}

// AdvanceResultRoll stands first so that it runs every frame; it is what moves the gauge and the
// animation.
void CCompositionAscentSkill::Update(float elapsedSeconds) {
    if (AdvanceResultRoll(elapsedSeconds) && m_ResultStored) ApplyCompositionResult();
}

// Called on every draw but does its work only when m_Refresh is set. The flag is cleared after the
// list is found, so a missing list leaves the rebuild due for a later frame.
void CCompositionAscentSkill::RefreshInfoList() {
    if (!m_Refresh) return;
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kInfoList));
    if (!list) return;
    list->Clear();
    list->SetTopRow(0);
    m_Refresh = 0;
    list->m_CentredColumns = 1;
    list->AddText(AscentText(617), 13, 0, 15, 0, 0, 2);
    std::string fee;
    FontClass::FormatMoney(fee, Fee());
    char line[1024] = {};
    if (g_pTextTable) g_pTextTable->FormatText(1500289, line, sizeof line, "%s", fee.c_str());
    list->AddText(line, 13, 0, 15, 0, 0, 2);
}

void CCompositionAscentSkill::Draw() {
    if (CUIIMECommon::IsDeviceLost()) return;
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    for (int i = 0; i < GetControlCount(); ++i) DrawControl(GetControl(i));
    RefreshInfoList();
    if (CUIEffect_SF* animation = ResultAnimation(); animation && animation->IsVisible()) animation->Draw();
}

// A stored result is applied now rather than lost with the animation. If a request is still
// unanswered the reset is skipped: the stones stay marked and StoreCompositionResult finishes the
// job when the reply comes.
void CCompositionAscentSkill::Hide() {
    CUIBase::Hide();
    if (CUIEffect_SF* animation = ResultAnimation()) animation->Hide();
    if (m_ResultStored) ApplyCompositionResult();
    m_Refresh = 1;
    if (!m_RequestPending) ResetComposition();
}
