/*
 * Shows one row for each party member other than the local player and turns clicks on rows into a
 * selection and a target. SetRect builds the row buttons from the member count, while drawing and
 * clicking walk the party list afresh and skip the local player, so row k stands for the same
 * member in both as long as the list keeps its order. The layout describes a single row; the
 * others are that row shifted down by m_LayoutHeight. Members found in the scene graph are drawn
 * from their live entity, the rest from the party record alone.
 */
#include "windows/hud/CUIMiniPartyMemberStatus.h"

#include <algorithm>
#include <cstdio>

#include "core/CFeatureSwitch.h"
#include "entity/CBioticTarget.h"
#include "entity/CPlayer.h"
#include "entity/NetEntityClass2.h"
#include "item/HalixItem.h"
#include "item/HalixItemSlotManager.h"
#include "tables/CItemScript.h"
#include "ui/CUIControlButton.h"
#include "ui/CUIControlImage.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIControlDraw.h"
#include "ui/UIWindowFrame.h"
#include "windows/chat/CPartyData.h"
#include "windows/chat/CUIPartyWindow.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr int kRowFont = 2;
constexpr int kRowAlign = 3;
constexpr int kRowLayer = 2;
constexpr uint32_t kRowWhite = 0xFFFFFFFF;
constexpr uint32_t kRowLeaderColour = 0xFFFFAA00;
constexpr uint32_t kRowLeaderFeature = 159;
constexpr int32_t kRowTargetWindow = 20;
constexpr int kFaceBackground = 1, kFacePlaceholder = 2;

// Null when there is no scene graph or the entity found is of another type; callers take null to
// mean that the member is out of view.
NetEntityClass2* RowEntity(const HalixID2& key) {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    return graph ? dynamic_cast<NetEntityClass2*>(graph->FindEntity(key)) : nullptr;
}

constexpr int kRowFaceSlot = 7;
constexpr int kRowCostumeSlot = 28;
constexpr int32_t kRowGlassesKind = 22;
constexpr int32_t kRowEyeBandKind = 97;
constexpr int32_t kRowMaleValue = 60;
constexpr uint32_t kRowMaleBit = 0x80;

// The member's own worn item and its script; null when the member carries no item slots.
const HalixItem* RowEquipped(const NetEntityClass2& entity, int slot) {
    // An entity that is not a CPlayer ends in the null path here, so the portrait simply leaves
    // out accessory and costume.
    const auto* player = dynamic_cast<const CPlayer*>(&entity);
    const HalixItemSlotManager* slots = player ? player->GetItemSlots() : nullptr;
    return slots ? slots->GetItem(0, slot) : nullptr;
}

const CItemScript* RowScript(const HalixItem* item) {
    return item ? item->GetScript() : nullptr;
}

// Without a local player no key matches, so loops that use this to skip the player's own entry
// skip nobody.
bool IsLocalKey(const HalixID2& key) {
    const CPlayer* local = CPlayer::GetLocalPlayer();
    return local && local->GetID() == key;
}

}  // namespace

CUIMiniPartyMemberStatus::CUIMiniPartyMemberStatus(CUIWindowMgr* windows)
    : CUIBase(kWindowId), m_pWindows(windows) {
    LoadCountedLayout(*this, "Mini_Party.ui", kControlCount);
    m_pParty = &CPartyData::Instance();
}

CUIMiniPartyMemberStatus::~CUIMiniPartyMemberStatus() = default;

CUIMiniPartyMemberStatus* CUIMiniPartyMemberStatus::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CUIMiniPartyMemberStatus*>(windows->FindWindowById(kWindowId)) : nullptr;
}

// k is lowered only by members that are not the local player. With the list A, local, B and k = 1,
// A lowers k to 0, the local entry is passed over and B is returned. The pointer is borrowed from
// the party data, so use it at once and do not store it.
const CPartyMember* CUIMiniPartyMemberStatus::OtherMember(size_t k) const {
    if (!m_pParty) return nullptr;
    for (const auto& member : m_pParty->GetMembers()) {
        if (IsLocalKey(member->GetKey())) continue;
        if (k == 0) return member.get();
        --k;
    }
    return nullptr;
}

// The row buttons are made nowhere else, so a change in party size reaches the clickable rows only
// through a new call. The width and height passed in last only when there are no rows; otherwise
// the rows decide the size: four members give three rows and a height of 3 * m_LayoutHeight.
void CUIMiniPartyMemberStatus::SetRect(int x, int y, int width, int height) {
    m_X = x;
    m_Y = y;
    m_Width = width;
    m_Height = height;
    m_RowButtons.clear();
    if (m_pParty) {
        const size_t count = m_pParty->GetMemberCount();
        // The count is unsigned, so an empty party is caught before 1 is subtracted, which would
        // otherwise wrap.
        const int rows = count > 0 ? static_cast<int>(count - 1) : 0;
        for (int k = 0; k < rows; ++k) {
            auto button = std::make_unique<CUIControlButton>();
            button->SetRect(x, y + k * m_LayoutHeight, m_LayoutWidth, m_LayoutHeight);
            m_RowButtons.push_back(std::move(button));
        }
        if (rows > 0) {
            m_Width = m_LayoutWidth;
            m_Height = rows * m_LayoutHeight;
        }
    }
    // Has to follow the row code, because it hangs the counter one pixel under the final m_Height.
    if (CUIPartyKillCount* counter = CUIPartyKillCount::Find()) counter->SetRect(x, y + m_Height + 1, 0, 0);
    ArrangeControls();
}

void CUIMiniPartyMemberStatus::Show() {
    CUIBase::Show();
    if (CFeatureSwitch::Instance().IsEnabled(kArrangeFeature)) ArrangePosition();
}

// Only the list's top left corner is compared with the pet window's right and bottom edges. With
// the pet window at (0, 100) and 200 by 60 in size, a list at (10, 120) passes both tests (10 <
// 200, 120 < 160) and moves to (0, 160), directly beneath it.
void CUIMiniPartyMemberStatus::ArrangePosition() {
    const CUIBase* pet = m_pWindows ? m_pWindows->FindWindowById(kPetStatusWindow) : nullptr;
    if (!pet || !pet->IsVisible()) return;
    if (m_X < pet->m_X + pet->m_Width && m_Y < pet->m_Y + pet->m_Height)
        SetRect(pet->m_X, pet->m_Y + pet->m_Height, m_Width, m_Height);
}

// A null entity leaves the present target and window alone, so a failed lookup may be passed
// straight in.
void CUIMiniPartyMemberStatus::TargetEntity(NetEntityClass2* entity) {
    CPlayer* local = CPlayer::GetLocalPlayer();
    if (!local || !entity) return;
    CPlayerTarget(local->GetBioticTarget()).SetTarget(entity);
    if (m_pWindows) m_pWindows->OpenWindowById(kRowTargetWindow, 0);
}

void CUIMiniPartyMemberStatus::SelectMemberAt(int position) {
    // The sign is tested before the cast, since a negative position would turn into a huge index.
    // Unlike a click on a row, this path does not touch m_SelectedMember.
    if (!m_pParty || position < 0 || static_cast<size_t>(position) >= m_pParty->GetMemberCount()) return;
    TargetEntity(RowEntity(m_pParty->GetMemberKeyAt(static_cast<size_t>(position))));
}

bool CUIMiniPartyMemberStatus::OnLButtonDown() {
    // Pressing the handle does not end the method: the rows are still asked, and the result tells
    // only whether a row took the press.
    if (CUIControlBase* handle = GetControl(kHandle); handle && handle->OnLButtonDown())
        GrabWindow(*this, m_DragX, m_DragY);
    for (const auto& button : m_RowButtons)
        if (button->OnLButtonDown()) return true;
    return false;
}

bool CUIMiniPartyMemberStatus::OnLButtonUp() {
    if (CUIControlBase* handle = GetControl(kHandle)) handle->OnLButtonUp();
    for (size_t k = 0; k < m_RowButtons.size(); ++k) {
        if (!m_RowButtons[k]->OnLButtonUp()) continue;
        const CPartyMember* member = OtherMember(k);
        if (!member) continue;
        // The selection is stored before the entity is looked up, so a member out of view is still
        // selected, with the position from the party record, although nothing is targeted and the
        // loop goes on.
        m_SelectedMember = member->GetKey();
        m_SelectedPosition = member->GetPosition();
        NetEntityClass2* entity = RowEntity(member->GetKey());
        if (!entity) continue;
        TargetEntity(entity);
        return true;
    }
    return false;
}

bool CUIMiniPartyMemberStatus::OnMouseMove() {
    const CUIControlBase* handle = GetControl(kHandle);
    if (handle && handle->m_Pressed) {
        const InputDeviceClass* input = InputDeviceClass::GetInstance();
        int x = (input ? input->GetMouseX() : 0) - m_DragX, y = (input ? input->GetMouseY() : 0) - m_DragY;
        SnapWindowPosToScreen(x, y, m_Width, m_Height);
        // Dragging goes through SetRect, so the row buttons are rebuilt at the new place and the
        // kill counter moves along with the list.
        SetRect(x, y, m_Width, m_Height);
    }
    for (int i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* c = GetControl(i)) c->OnMouseHover();
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    return input && IsPointInside(input->GetMouseX(), input->GetMouseY());
}

uint32_t CUIMiniPartyMemberStatus::NameColour(const HalixID2& key) const {
    return CFeatureSwitch::Instance().IsEnabled(kRowLeaderFeature) && m_pParty && m_pParty->IsLeader(key)
               ? kRowLeaderColour
               : kRowWhite;
}

// rowY is a distance from the first row, not a screen position; it is added to each image's own
// m_Y.
void CUIMiniPartyMemberStatus::DrawRowBack(int rowY) {
    for (int i = 0; i < GetBackControlCount(); ++i) {
        const auto* image = dynamic_cast<const CUIControlImage*>(GetBackControl(i));
        if (image) DrawTextureById(image->m_TextureId, image->m_X, image->m_Y + rowY);
    }
}

void CUIMiniPartyMemberStatus::DrawText(int control, int row, uint32_t colour, const char* text) {
    const CUIControlBase* c = GetControl(control);
    FontClass* fonts = FontClass::GetInstance();
    if (!c || !fonts) return;
    // The rectangle is shifted rather than the control, because all rows share the one control.
    const int dy = row * m_LayoutHeight;
    const RECT rect{c->m_X, c->m_Y + dy, c->m_X + c->m_Width, c->m_Y + dy + c->m_Height};
    fonts->PutStringToRectText(kRowFont, rect, kRowAlign, colour, kRowLayer, text);
}

// The fill is value / maximum of fullWidth: 50 of 200 at width 120 draws 30 pixels. The product is
// taken in 64 bits, as 50,000,000 * 120 would not fit in 32. Values below 0 or above the maximum
// are held to an empty or full bar, and a maximum of 0 draws nothing instead of dividing by it.
void CUIMiniPartyMemberStatus::DrawBar(int control, int row, int32_t value, int32_t maximum, int fullWidth) {
    const auto* image = dynamic_cast<const CUIControlImage*>(GetControl(control));
    if (!image || maximum <= 0) return;
    const int64_t fill =
        std::clamp<int64_t>(static_cast<int64_t>(fullWidth) * std::max(value, 0) / maximum, 0, fullWidth);
    UIDrawTexturePart(UIGetTexture(image->m_TextureId), static_cast<int>(fill), image->m_Height, image->m_X,
                      image->m_Y + row * m_LayoutHeight);
}

// No costume or no script counts as look 0, which lies outside the range, so the hair shows.
bool CUIMiniPartyMemberStatus::IsHairHiddenByCostume(const NetEntityClass2& entity) {
    const CItemScript* script = RowScript(RowEquipped(entity, kRowCostumeSlot));
    const int32_t image = script ? script->GetPackedField() : 0;
    return image >= 22 && image <= 24;
}

void CUIMiniPartyMemberStatus::DrawPlaceholder(int row) {
    const CUIControlBase* anchor = GetControl(kPortrait);
    CUIControlBase* picture = m_FaceMgr.GetControl(kFacePlaceholder);
    if (!anchor || !picture) return;
    picture->SetPosition(anchor->m_X, m_Y + row * m_LayoutHeight + picture->m_OffsetY);
    DrawControl(picture);
}

// Row 0 is labelled F2, row 1 F3 and so on.
void CUIMiniPartyMemberStatus::DrawHotKeyLabel(int row) {
    char label[16];
    std::snprintf(label, sizeof label, "F%d", row + 2);
    DrawText(kHotKey, row, kRowWhite, label);
}

// Every row places the shared face pictures at its own slot before drawing them. The costume that hides
// the hair is the member's own (the player's portrait in the mini status reads the player's).
void CUIMiniPartyMemberStatus::DrawMemberPortrait(const NetEntityClass2& entity, int row) {
    const CUIControlBase* anchor = GetControl(kPortrait);
    if (!anchor) return;
    const int top = m_Y + row * m_LayoutHeight;
    // Tells whether the picture existed; the answers for background, face and hair decide below
    // whether the placeholder is needed.
    auto place = [&](CUIControlBase* picture) {
        if (!picture) return false;
        picture->SetPosition(anchor->m_X, top + picture->m_OffsetY);
        DrawControl(picture);
        return true;
    };
    const uint32_t type = entity.GetID().m_Type;
    // The order of the calls is the layering: later pictures cover earlier ones, from the
    // background through face, style, accessory and hair to the costume piece.
    const bool back = place(m_FaceMgr.GetControl(kFaceBackground));
    const bool face = place(m_FaceMgr.GetFaceControl(type, entity.GetStyleNumber2(), true));
    if (CFeatureSwitch::Instance().IsEnabled(CFaceMgr::kStyleFeature))
        place(m_FaceMgr.GetStyleControl(type, entity.GetStyleKey(), entity.GetStyleRow(), true));
    const HalixItem* accessory = RowEquipped(entity, kRowFaceSlot);
    if (const CItemScript* script = RowScript(accessory)) {
        const int32_t kind = accessory->GetAttribute(kItemAttrKind);
        if (kind == kRowGlassesKind)
            place(m_FaceMgr.GetGlassesControl(script->GetPackedField(), true, script->m_LookList,
                                              (type & kRowMaleBit) != 0));
        else if (kind == kRowEyeBandKind)
            place(m_FaceMgr.GetEyeBandControl(script->GetPackedField(), true));
    }
    const bool hairHidden = IsHairHiddenByCostume(entity);
    const bool hair = !hairHidden && place(m_FaceMgr.GetHairControl(type, entity.GetStyleNumber(), true));
    if (const CItemScript* costume = RowScript(RowEquipped(entity, kRowCostumeSlot)))
        place(m_FaceMgr.GetHalloweenControl(costume->GetPackedField(), true,
                                            costume->GetAttribute(kRowMaleValue) != 0));
    // A missing background, face or hair brings the placeholder and key label on top of what was
    // drawn. Hair hidden by a costume is no such gap, so that case leaves first.
    if (back && face && hair) return;
    if (hairHidden) return;
    DrawPlaceholder(row);
    DrawHotKeyLabel(row);
}

void CUIMiniPartyMemberStatus::DrawMemberInView(const CPartyMember& member, const NetEntityClass2& entity,
                                                int row) {
    // The portrait goes first so that the row's back images are laid over it, and bars and texts
    // over those.
    DrawMemberPortrait(entity, row);
    DrawRowBack(row * m_LayoutHeight);
    const auto* hp = dynamic_cast<const CUIControlImage*>(GetControl(kHpBar));
    // Both bars are scaled to the HP image's width; the MP image's own width plays no part.
    const int width = hp ? hp->m_Width : 0;
    DrawBar(kHpBar, row, entity.GetHP(), entity.GetMaxHP(), width);
    DrawBar(kMpBar, row, entity.GetMP(), entity.GetMaxMP(), width);
    const EntityStatRecord* stats = entity.GetStats();
    char level[16];
    // The entity's stats are preferred for the level, with the party record as fallback.
    std::snprintf(level, sizeof level, "%d", stats ? stats->m_Level : member.GetLevel());
    DrawText(kLevel, row, kRowWhite, level);
    DrawText(kName, row, NameColour(member.GetKey()), entity.GetName().c_str());
}

// Without an entity there are no HP or MP values to read, so no bars are drawn.
void CUIMiniPartyMemberStatus::DrawMemberOutOfView(const CPartyMember& member, int row) {
    DrawPlaceholder(row);
    DrawRowBack(row * m_LayoutHeight);
    DrawHotKeyLabel(row);
    char level[16];
    std::snprintf(level, sizeof level, "%d", member.GetLevel());
    DrawText(kLevel, row, kRowWhite, level);
    DrawText(kName, row, NameColour(member.GetKey()), member.GetName().c_str());
}

void CUIMiniPartyMemberStatus::Draw() {
    if (m_pParty) {
        int row = 0;
        for (const auto& member : m_pParty->GetMembers()) {
            if (IsLocalKey(member->GetKey())) continue;
            if (const NetEntityClass2* entity = RowEntity(member->GetKey()))
                DrawMemberInView(*member, *entity, row);
            else
                DrawMemberOutOfView(*member, row);
            // Counts only the rows drawn, which keeps the numbering equal to that of OtherMember.
            ++row;
        }
    }
    if (CUIPartyKillCount* counter = CUIPartyKillCount::Find()) counter->Draw();
}
