#include "windows/craft/CCompositionOptionItem.h"

#include <string>

#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CBiotic.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "platform/win32/Module.h"
#include "tables/CItemScript.h"
#include "tables/CItemScriptTable.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIIMECommon.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"
#include "windows/craft/CCompositionWindowMgr.h"
#include "windows/hud/CUIEffectMgr.h"
#include "windows/hud/CUIEffect_SF.h"
#include "windows/hud/CUIGauge.h"
#include "world/SceneGraphClass.h"

namespace {

const char* OptText(int32_t id) {
    const char* text = GameText(id);
    return text ? text : "";
}

void OptChat(int32_t id, int kind) {
    Services().Chat().AddSystemMessage(OptText(id), kind);
}

void OptSound(const char* name) {
    Services().Sound().PlayInterfaceSound(name);
}

// The local player's stat record, which holds its money.
EntityStatRecord* OptLocalStats() {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    const auto* player = dynamic_cast<CBiotic*>(graph ? graph->GetLocalPlayer() : nullptr);
    return player ? player->GetStats() : nullptr;
}

std::string OptOptionDataFolder() {
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    return (textures ? textures->GetProgramFolder() : win32::GetModuleFolder()) + "\\data";
}

const CItemScriptTable* OptScripts() {
    const HalixItemManager* items = HalixItemManager::GetInstance();
    return items ? items->GetScriptTable() : nullptr;
}

}  // namespace

void CompositionOptionItemRequest::Clear() {
    m_NpcType = m_NpcId = 0;
    for (GR_Item& record : m_Materials) record = GR_Item::Empty();
    m_ResultType = 0;
    m_MaterialCount = 0;
}

CCompositionOptionItem::CCompositionOptionItem(CCompositionWindowMgr* owner)
    : CCompositionSubBase(kLayout, owner, kType, kWindowId) {
    const std::string data = OptOptionDataFolder();
    m_pTable = std::make_unique<CItemOptionCombinationTable>(data.c_str(), OptScripts());
    m_Pages[0] = std::make_unique<CCompositionSubBase>(kLayout, owner, kType, kWindowId);
    m_Pages[1] = std::make_unique<CCompositionSubBase>(kSecondLayout, owner, kType, kWindowId);
    using T = CompositionHandlerTable;
    m_Handlers.RegisterHandler(T::kClick, kCloseB, [this] { Close(); });
    m_Handlers.RegisterHandler(T::kClick, kCompose, [this] { RequestConfirmation(); });
    m_Handlers.RegisterHandler(T::kClick, kClose, [this] { Close(); });
    m_Handlers.RegisterHandler(T::kClick, kPageSwitch, [this] { SwitchPage(); });
    m_Handlers.RegisterHandlerRange(T::kClick, kFirstEntry, kLastEntry, [this] { SelectEntry(); });
    m_Handlers.RegisterHandlerRange(T::kHover, kFirstEntry, kLastEntry, [this] { HoverEntry(); });
    m_Handlers.RegisterHandler(T::kHover, kTitle, [this] { DragMove(); });
    m_Handlers.RegisterHandler(T::kButtonDown, kTitle, [this] { BeginDrag(); });
}

CCompositionOptionItem::~CCompositionOptionItem() {
    ResetComposition();
}

const CItemOptionCombinationTable::Group* CCompositionOptionItem::PageEntries() const {
    return m_pTable ? m_pTable->FindGroup(m_PageKey) : nullptr;
}

int CCompositionOptionItem::EntryCount() const {
    const auto* entries = PageEntries();
    return entries ? static_cast<int>(entries->size()) : 0;
}

const ItemOptionCombinationEntry* CCompositionOptionItem::Entry(int index) const {
    const auto* entries = PageEntries();
    if (!entries || index < 0 || index >= static_cast<int>(entries->size())) return nullptr;
    return (*entries)[static_cast<size_t>(index)];
}

void CCompositionOptionItem::SetCostText(const char* text) {
    if (CCompositionSubBase* page = CurrentPage()) SetControlText(*page, kCostText, text ? text : "");
}

void CCompositionOptionItem::BeginDrag() {
    GrabWindow(*this, m_DragX, m_DragY);
    m_Dragging = 1;
}

void CCompositionOptionItem::DragMove() {
    CCompositionSubBase* page = CurrentPage();
    const CUIControlBase* title = page ? page->GetControl(kTitle) : nullptr;
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (!title || !title->m_Pressed || !input) return;
    int x = input->GetMouseX() - m_DragX;
    int y = input->GetMouseY() - m_DragY;
    SnapWindowPosToScreen(x, y, page->m_Width, page->m_Height);
    if (m_pOwner)
        m_pOwner->MoveAllWindows(x, y);
    else
        SetPosition(x, y);
}

void CCompositionOptionItem::Close() {
    OptSound("click.wav");
    if (CUIWindowMgr* windows = m_pOwner ? m_pOwner->GetWindows() : nullptr)
        windows->CloseWindowById(CCompositionWindowMgr::kWindowId);
}

void CCompositionOptionItem::SelectEntry() {
    m_pSelected = nullptr;
    const CCompositionSubBase* page = CurrentPage();
    const int i = page ? page->GetClickedIndex() - kFirstEntry : -1;
    if (const ItemOptionCombinationEntry* entry = i >= 0 && i <= 30 ? Entry(i) : nullptr) {
        m_pSelected = entry;
        m_SelectedIndex = i;
        std::string cost;
        FontClass::FormatMoney(cost, entry->m_Value3);
        SetCostText(cost.c_str());
    } else {
        SetCostText("");
    }
}

void CCompositionOptionItem::HoverEntry() {
    const CCompositionSubBase* page = CurrentPage();
    const int i = page ? page->GetHoveredIndex() - kFirstEntry : -1;
    const ItemOptionCombinationEntry* entry = i >= 0 && i <= 30 ? Entry(i) : nullptr;
    m_pHovered = entry && entry->m_GroupKey == m_PageKey ? entry : nullptr;
}

void CCompositionOptionItem::SwitchPage() {
    const CCompositionSubBase* old = CurrentPage();
    m_Page = 1 - m_Page;
    if (old) CurrentPage()->SetPosition(old->m_X, old->m_Y);
    m_PageKey = m_Page;
    m_pSelected = nullptr;
    m_SelectedIndex = -1;
    SetCostText("");
}

bool CCompositionOptionItem::RequestConfirmation() {
    if (m_State != kStateIdle) return false;
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (!slots) return false;
    if (slots->IsRequestPending()) {
        OptChat(4201, 6);
        return false;
    }
    if (!m_pSelected) return false;
    // The request carries ten item records: a recipe asking for more (or none) cannot be sent.
    const int32_t count = m_pSelected->m_Value1;
    if (count < 1 || count > kMaxMaterials) {
        ClientLog("composition: option recipe %d asks for %d materials; refused", m_pSelected->m_ItemType,
                  count);
        return false;
    }
    const std::vector<HalixItem*> found =
        slots->CollectItemsOfType(static_cast<uint32_t>(m_pSelected->m_ItemType2), count);
    if (static_cast<int32_t>(found.size()) < count) {
        OptChat(625, 6);
        return false;
    }
    const EntityStatRecord* player = OptLocalStats();
    const int64_t cost = m_pSelected->m_Value3;
    if (!player || (cost > 0 && player->m_Money < static_cast<uint64_t>(cost))) {
        OptChat(7619, 6);
        return false;
    }
    m_Materials.clear();
    for (const HalixItem* item : found) m_Materials.push_back(item->GetID());
    const CItemScript* script = found.front()->GetScript();
    std::string money;
    FontClass::FormatMoney(money, cost);
    char text[1024] = {};
    if (g_pTextTable)
        g_pTextTable->FormatText(1500297, text, sizeof text, "%s,%d,%s", script ? script->m_Name.c_str() : "",
                                 count, money.c_str());
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    CUIMsgBox* box =
        boxes ? boxes->ShowMessageBox(0, kConfirmKind, HalixID2(), 0, 0, 0, 0, text, true, true, 0.0f)
              : nullptr;
    if (!box) {
        m_Materials.clear();
        return false;
    }
    box->CenterOnUpperScreen();
    box->SetText(OptText(626), 13);
    m_State = kStateWaiting;
    return true;
}

void CCompositionOptionItem::SendComposition() {
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (m_State != kStateWaiting || m_SentCount || !m_pSelected || !m_pOwner || !slots) return;
    CompositionOptionItemRequest request;
    request.Clear();
    request.m_NpcType = m_pOwner->GetNpc().m_Type;
    request.m_NpcId = m_pOwner->GetNpc().m_ID;
    request.m_ResultType = static_cast<uint32_t>(m_pSelected->m_ItemType);
    request.m_MaterialCount = static_cast<uint8_t>(m_Materials.size());
    bool complete = m_Materials.size() <= static_cast<size_t>(kMaxMaterials);
    for (size_t i = 0; complete && i < m_Materials.size(); ++i) {
        HalixItem* item = slots->FindItemByID2(m_Materials[i]);
        if (!item || item->IsInUse()) {
            // Not marked by this window: forgotten here, so the reset below leaves it alone.
            m_Materials.resize(i);
            complete = false;
            break;
        }
        item->GetItemGR(&request.m_Materials[i]);
        item->SetInUse(true);
    }
    if (!complete || !slots->SendPlainRequest(kRequestId, &request, sizeof request)) {
        ResetComposition();
        return;
    }
    m_SentCount = static_cast<int32_t>(m_Materials.size());
    m_pOwner->OnRequestSent(*this);
    m_pOwner->StartProgressGauge();
    if (CUIEffect_SF* animation = ResultAnimation()) animation->Show();
    OptSound("ing.wav");
}

void CCompositionOptionItem::CancelComposition() {
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance(); boxes && boxes->IsKindOpen(kConfirmKind))
        boxes->CloseBoxes(0, kConfirmKind, true);
    // Only the question was open: nothing went out.
    if (m_State == kStateWaiting && !m_SentCount) {
        m_Materials.clear();
        m_State = kStateIdle;
        m_SelectedIndex = -1;
        m_pSelected = nullptr;
    }
}

bool CCompositionOptionItem::TakesReply(CompositionReply kind) const {
    return kind == CompositionReply::OptionItem && m_State == kStateWaiting && m_SentCount > 0;
}

void CCompositionOptionItem::StoreCompositionResult(const CompositionResult& result) {
    if (CUIEffect_SF* animation = ResultAnimation()) animation->Start(result.Succeeded());
    const uint8_t code = result.Code();
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (code != 0) {
        if (m_pOwner) m_pOwner->PrintResultText(code, 0);
    } else {
        int64_t amount = 0;
        for (int i = 7; i >= 0; --i) amount = (amount << 8) | result.bytes[608 + i];
        // Every code-0 result pays, whether or not the item can be made.
        if (EntityStatRecord* player = OptLocalStats(); player && amount > 0)
            player->m_Money = player->m_Money > static_cast<uint64_t>(amount) ? player->m_Money - amount : 0;
        else if (amount < 0)
            ClientLog("composition: an option result asks for %lld money; not taken",
                      static_cast<long long>(amount));
        m_ResultItem = result.Succeeded() ? result.Item(0) : GR_Item::Empty();
        if (slots)
            for (const HalixID2& id : m_Materials)
                if (HalixItem* item = slots->FindItemByID2(id))
                    slots->DeleteSlotItem(item, __LINE__, __FILE__, "CompositionOptionItem");
        m_Materials.clear();
    }
    m_Success = result.Succeeded() ? 1 : 0;
    m_State = kStateStored;
    m_pSelected = nullptr;
    m_SelectedIndex = -1;
    if (!IsVisible()) ApplyCompositionResult();
}

void CCompositionOptionItem::ApplyCompositionResult() {
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (m_Success) {
        const HalixItemManager* catalogue = HalixItemManager::GetInstance();
        HalixItem* made = nullptr;
        if (m_ResultItem.id != 0 && catalogue && slots)
            made = catalogue->CreateAndAddItem(m_ResultItem, *slots, true);
        OptSound("suces.wav");
        OptChat(615, 6);
        if (CUIEffectMgr* effects = CUIEffectMgr::GetInstance()) {
            effects->AddEffect(CUIEffect::kSuccess);
            effects->SetEffectsLifetime(2.0f);
        }
        Services().Sound().PlaySystemVoice("SystemVoice\\sys_voice22.wav");
        if (const CItemScript* script = made ? made->GetScript() : nullptr;
            script && !script->m_Sound1.empty())
            OptSound(script->m_Sound1.c_str());
    } else {
        OptSound("fail.wav");
        OptChat(601, 12);
        if (CUIEffectMgr* effects = CUIEffectMgr::GetInstance()) {
            effects->AddEffect(CUIEffect::kFailure);
            effects->SetEffectsLifetime(2.0f);
        }
        Services().Sound().PlaySystemVoice("SystemVoice\\sys_voice21.wav");
    }
    ResetComposition();
}

void CCompositionOptionItem::ResetComposition() {
    const bool sent = m_SentCount > 0;
    // Marks were set only at the send; a send refused part-way marked what is still listed.
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (slots)
        for (const HalixID2& id : m_Materials)
            if (HalixItem* item = slots->FindItemByID2(id); item && (sent || m_State == kStateWaiting))
                item->SetInUse(false);
    m_Materials.clear();
    if (sent && slots) slots->ReleaseRequest();
    m_SentCount = 0;
    if (m_pOwner) m_pOwner->CloseProgressGauge();
    m_State = kStateIdle;
    m_pHovered = nullptr;
    m_GaugeDone = 0;
    m_ResultItem = GR_Item::Empty();
    SetCostText("");
    if (m_pOwner) m_pOwner->OnCompositionFinished(*this);
}

bool CCompositionOptionItem::OnLButtonDown() {
    CCompositionSubBase* page = CurrentPage();
    if (!page) return false;
    page->OnLButtonDown();
    m_Handlers.Run(CompositionHandlerTable::kButtonDown, page->GetClickedIndex());
    return false;
}

bool CCompositionOptionItem::OnLButtonUp() {
    m_Dragging = 0;
    CCompositionSubBase* page = CurrentPage();
    if (!page) return false;
    page->OnLButtonUp();
    if (m_State != kStateIdle) return false;
    m_Handlers.Run(CompositionHandlerTable::kClick, page->GetClickedIndex());
    return false;
}

bool CCompositionOptionItem::OnMouseMove() {
    m_pHovered = nullptr;
    CCompositionSubBase* page = CurrentPage();
    if (!page) return false;
    if (!m_Dragging) page->OnMouseMove();
    m_HoveredIndex = page->GetHoveredIndex();
    m_Handlers.Run(CompositionHandlerTable::kHover, m_Dragging ? kTitle : m_HoveredIndex);
    return false;
}

bool CCompositionOptionItem::IsMouseOver() {
    if (m_Dragging) return true;
    CCompositionSubBase* page = CurrentPage();
    return page ? page->IsMouseOver() : CUIBase::IsMouseOver();
}

void CCompositionOptionItem::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    for (auto& page : m_Pages)
        if (page) page->SetPosition(x, y);
}

void CCompositionOptionItem::Update(float elapsedSeconds) {
    if (CCompositionSubBase* page = CurrentPage(); page && !page->IsMouseOver()) m_pHovered = nullptr;
    CUIGauge* gauge = m_pOwner ? m_pOwner->GetGauge() : nullptr;
    if (!gauge) return;
    gauge->Update(elapsedSeconds);
    CUIEffect_SF* animation = ResultAnimation();
    if (!animation || !animation->IsVisible()) return;
    if (gauge->IsFull()) m_GaugeDone = 1;
    if (!animation->IsDone() && !(m_GaugeDone && m_State == kStateStored)) {
        animation->Update(elapsedSeconds);
    } else if (m_GaugeDone) {
        m_GaugeDone = 0;
        animation->Hide();
        if (m_State == kStateStored) ApplyCompositionResult();
    }
}

void CCompositionOptionItem::Draw() {
    if (CUIIMECommon::IsDeviceLost()) return;
    CCompositionSubBase* page = CurrentPage();
    if (!page) return;
    for (int i = 0; i < page->GetBackControlCount(); ++i) page->DrawControl(page->GetBackControl(i));
    for (int i = 0; i < page->GetControlCount(); ++i) page->DrawControl(page->GetControl(i));
    HalixItemManager* catalogue = HalixItemManager::GetInstance();
    UI2DBatcher& batcher = GetUI2DBatcher();
    for (int i = 0; catalogue && i < EntryCount() && kFirstEntry + i <= kLastEntry; ++i) {
        const ItemOptionCombinationEntry* entry = Entry(i);
        CUIControlBase* at = page->GetControl(kFirstEntry + i);
        if (!entry || !at) continue;
        HalixTexture* icon =
            batcher.GetTexture(catalogue->GetIconHandleByID(static_cast<uint32_t>(entry->m_ItemType)));
        if (!icon) continue;
        if (entry == m_pSelected) {
            batcher.DrawTextureColorEx(icon, at->m_X, at->m_Y, 255, 100, 100, 100, 2, 0.0f, 1.0f);
            if (CUIControlBase* frame = at->GetChild(1)) page->DrawControl(frame);
        } else {
            batcher.DrawTexture(icon, at->m_X, at->m_Y, 2);
        }
    }
    if (catalogue && m_pHovered)
        catalogue->ShowItemTypeToolTip(static_cast<uint32_t>(m_pHovered->m_ItemType), 0, 0, 0, nullptr,
                                       nullptr, 0, 0.0);
    if (CUIEffect_SF* animation = ResultAnimation(); animation && animation->IsVisible()) animation->Draw();
}

void CCompositionOptionItem::Hide() {
    if (CCompositionSubBase* page = CurrentPage()) page->Hide();
    CUIBase::Hide();
    if (m_State == kStateStored) {
        ApplyCompositionResult();
    } else if (m_State == kStateIdle) {
        if (CUIEffect_SF* animation = ResultAnimation()) animation->Hide();
        m_SelectedIndex = -1;
        if (m_pOwner) m_pOwner->CloseProgressGauge();
        m_pHovered = nullptr;
        m_GaugeDone = 0;
    }
}
