/*
 * Lets the player try hairstyles and colours on a copy of their own character, then sends the
 * chosen look as a purchase. The shared base creates that copy in Show, renders it to a texture in
 * Update, draws the texture in Draw and removes the copy in Hide. The choice is held in
 * m_ChosenStyle and m_ChosenColour, where -1 means untouched, while the m_Previewed fields record
 * what the copy is wearing, because each swap needs both the old and the new part. The two windows
 * differ in layout, camera, and how they pay: one checks money, the other uses up an item and
 * holds the item request until it is settled. Replies reach them through the two static window
 * pointers.
 */
#include "windows/npc/CUIStyleShop.h"

#include <algorithm>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "core/PerformanceTime.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "entity/CSnapShot.h"
#include "entity/EntityTemplateDb.h"
#include "entity/HalixActorClass.h"
#include "item/CEquipManager.h"
#include "item/EntityEquipSide.h"
#include "item/HalixItem.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemMessages.h"
#include "net/EntityRecords.h"
#include "net/messages/ProtocolCatalogue.h"
#include "render/Halix3DClass.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixRenderResources.h"
#include "render/HalixTexture.h"
#include "tables/CStyleTable.h"
#include "tables/CTextTable.h"
#include "tables/EntityScript.h"
#include "tables/RaceSexIndex.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"
#include "windows/npc/CNpcTradeBase.h"
#include "world/HCamera.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr uint32_t kStylePreviewState = 0x60006;
// How far below the player, along y, the copy is placed.
constexpr float kStylePreviewDepth = 500.0f;
constexpr int kStyleResultKind = 12;
constexpr const char* kStyleEmpty = "Empty";

CUIStyleShop* g_pStyleShop = nullptr;
CUIStyleShopItem* g_pStyleShopItem = nullptr;

// A missing table or text gives an empty string, never a null pointer.
std::string StyleText(int32_t id) {
    const char* text = g_pTextTable ? g_pTextTable->GetText(id) : nullptr;
    return text ? text : "";
}

void StyleChat(int32_t id) {
    Services().Chat().AddSystemMessage(StyleText(id).c_str(), kStyleResultKind);
}

std::string StyleMoney(int64_t amount) {
    std::string out;
    FontClass::FormatMoney(out, amount);
    return out;
}

// Gives -1 when the type word does not belong to a player script; the callers take that as "no
// race and sex known".
int StyleRaceSexOf(uint32_t typeWord) {
    const auto* script = dynamic_cast<const PlayerScript*>(EntityTemplateDb::FindScript(typeWord));
    return script ? GetRaceSexIndex(script->m_ModelCode) : -1;
}

HalixRenderResources* StylePreviewResources() {
    Halix3DClass* system = Halix3DClass::Get();
    return system ? system->GetRenderResources() : nullptr;
}

// True while the device is lost; Draw then skips the whole window.
bool StyleDrawPaused() {
    Halix3DClass* system = Halix3DClass::Get();
    const HalixD3DDevice* device = system ? system->GetDevice() : nullptr;
    return device && device->IsLost();
}

// The local player's real look, read afresh on each use so that it follows a finished purchase.
// All fields stay 0 when there is no player.
struct StylePlayerLook {
    int32_t styleB = 0, key = 0, row = 0;
};

StylePlayerLook StyleLocalLook() {
    StylePlayerLook look;
    if (const CPlayer* player = CPlayer::GetLocalPlayer()) {
        look.styleB = player->GetLookValueB();
        look.key = player->GetStyleColour()[0];
        look.row = player->GetStyleColour()[1];
    }
    return look;
}

bool StyleLocateColour(const CStyleTable& table, int32_t flat, int32_t& key, int32_t& row) {
    return table.FindFlatRow(flat, key, row);
}

}  // namespace

// The table groups colours by key, while the window steps through them with one flat number. This
// and GetStyleColourRow give the two halves of that mapping; neither reports whether the flat
// number was found.
int32_t GetStyleColourKey(const CStyleTable& table, int32_t flat) {
    int32_t key = 0, row = 0;
    StyleLocateColour(table, flat, key, row);
    return key;
}

int32_t GetStyleColourRow(const CStyleTable& table, int32_t flat) {
    int32_t key = 0, row = 0;
    StyleLocateColour(table, flat, key, row);
    return row;
}

// ---- the shared machinery ----

CUIStyleShopBase::CUIStyleShopBase(CUIWindowMgr* windows, int32_t id, const char* layout,
                                   const Controls& controls)
    : CUIBase(id), m_pWindows(windows), m_Map(controls), m_pSnapshot(std::make_unique<HalixTexture>()) {
    // The texture needs the 3D system before it can be filled.
    if (Halix3DClass* system = Halix3DClass::Get())
        m_pSnapshot->SetRenderer(system, system->GetMultiRender());
    LoadCountedLayout(*this, layout, controls.count);
}

CUIStyleShopBase::~CUIStyleShopBase() {
    if (m_pSnapshot) m_pSnapshot->ReleaseTexture();
}

// Returns a reference, so the fallback for a number outside 0 to 11 is a static string that
// outlives the call.
const std::string& CUIStyleShopBase::GetText(int control) const {
    static const std::string kNone;
    return control >= 0 && control < 12 ? m_Texts[control] : kNone;
}

// The copy is looked up by key on every use and no pointer is kept, so a copy removed from the
// scene shows up as null.
CPlayer* CUIStyleShopBase::FindPreview() const {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    if (!graph || m_PreviewKey.IsNull()) return nullptr;
    return dynamic_cast<CPlayer*>(graph->FindEntity(m_PreviewKey));
}

// When this is true, the copy, its actor and the actor's model are all there; the swap code relies
// on it and uses GetActor without a further test.
bool CUIStyleShopBase::PreviewLoaded() const {
    const CPlayer* preview = FindPreview();
    HalixActorClass* actor = preview ? preview->GetActor() : nullptr;
    return actor && actor->CheckLoaded();
}

// Puts a copy of the local player into the scene under the player's type word and id 0, then
// resets the choice and the camera. If the copy cannot be made, the key stays null and the window
// works without a picture.
void CUIStyleShopBase::CreatePreview() {
    m_PreviewKey = HalixID2();
    const CPlayer* player = CPlayer::GetLocalPlayer();
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    // The copy has the player's type word: its race and sex pick the rows even while no copy is shown.
    m_PreviewType = player ? player->GetID().m_Type : 0;
    if (player && graph) {
        EntityCreateInfo record;
        record.m_ID = HalixID2(player->GetID().m_Type, 0);
        record.m_Position = player->GetPosition() - D3DXVECTOR3(0, kStylePreviewDepth, 0);
        record.m_Rotation = player->GetRotation();
        record.m_nHP = player->GetMaxHP();
        record.m_nMaxHP = player->GetMaxHP();
        record.m_nMP = player->GetMaxMP();
        record.m_nMaxMP = player->GetMaxMP();
        record.m_StyleNumber = static_cast<uint8_t>(player->GetLookValueA());
        record.m_StyleNumber2 = static_cast<uint8_t>(player->GetLookValueB());
        record.m_StyleKey = static_cast<uint8_t>(player->GetStyleColour()[0]);
        record.m_StyleRow = static_cast<uint8_t>(player->GetStyleColour()[1]);
        record.m_InitialState = StateID(kStylePreviewState);
        SceneGraphEntity* copy = graph->FindPlayerById(0);
        // A copy with id 0 may still be in the scene; it is used again, so there are never two
        // added from here.
        if (!copy) {
            graph->AddNetEntity(record, nullptr);
            copy = graph->FindPlayerById(0);
        }
        if (copy) m_PreviewKey = copy->GetSceneKey();
    }
    const int raceSex = player ? StyleRaceSexOf(m_PreviewType) : -1;
    // Even race and sex numbers count as male: 4 gives 1, 5 gives 0, and the unknown -1 gives 0.
    // Zoom uses this to pick its step sizes.
    m_Male = raceSex >= 0 && raceSex % 2 == 0 ? 1 : 0;
    ResetPreview();
}

// Puts the copy back into the player's own look and the camera back to its start. The chosen and
// previewed fields describe what has to be undone, so they are cleared after the swaps and not
// before.
void CUIStyleShopBase::ResetPreview() {
    const StylePlayerLook look = StyleLocalLook();
    // Saved before m_PreviewedStyle is overwritten, because the swap below needs the style the
    // copy is wearing now as its starting point.
    const int32_t shown = m_PreviewedStyle;
    if (const CPlayer* player = CPlayer::GetLocalPlayer()) m_PlayerStyleA = player->GetLookValueA();
    m_PlayerStyleB = look.styleB;
    m_PreviewedStyle = look.styleB;
    CEquipManager* equip = CEquipManager::GetInstance();
    CPlayer* preview = FindPreview();
    const bool loaded = equip && PreviewLoaded();
    if (m_ChosenStyle != -1 && loaded) {
        EntityEquipSide side(preview);
        equip->ChangeSecondStyle(&side, preview->GetActor()->GetActorInstance(), shown, look.styleB);
    }
    m_Rotation = D3DXVECTOR3(0, 0, 0);
    CameraPreset(m_PreviewType ? StyleRaceSexOf(m_PreviewType) : -1, m_Eye, m_Target);
    // There is a colour to take off only if one was really put on: m_PreviewedType stays -1 when
    // ApplyColour gave up early.
    if (m_ChosenColour != -1 && m_PreviewedType != -1 && loaded) {
        EntityEquipSide side(preview);
        equip->ChangeStyleColor(&side, preview->GetActor()->GetActorInstance(), m_PreviewedRow,
                                CStyleTable::GetTabIndex(m_PreviewedType), look.row,
                                CStyleTable::GetTabIndex(look.key));
    }
    m_ChosenStyle = -1;
    m_ChosenColour = -1;
    m_PreviewedType = m_PreviewedRow = -1;
    m_ZoomingIn = m_ZoomingOut = m_TurningUp = m_TurningDown = 0;
    m_ZoomSteps = 0;
    m_LastZoom = 0.0;
}

// Moves through the styles in a ring. With 5 rows, forward from 4 gives 5 % 5 = 0 and back from 0
// gives (0 + 4) % 5 = 4; adding count - 1 avoids a negative remainder. With nothing chosen yet,
// forward starts at 0 and back at the last row.
void CUIStyleShopBase::StepStyle(int delta) {
    const CStyleTable* table = g_pStyleTable;
    const int32_t count = table ? table->CommonRowCount() : 0;
    if (count <= 0) return;
    if (m_ChosenStyle < 0)
        m_ChosenStyle = delta > 0 ? 0 : count - 1;
    else
        m_ChosenStyle = (m_ChosenStyle + (delta > 0 ? 1 : count - 1)) % count;
    ApplyStyle();
}

void CUIStyleShopBase::ApplyStyle() {
    const CStyleTable* table = g_pStyleTable;
    // A race value of 0 means the row is not for this race and sex, so the model is left alone.
    if (!table || m_ChosenStyle < 0 || table->GetCommonRaceValue(m_PreviewType, m_ChosenStyle) == 0) return;
    CEquipManager* equip = CEquipManager::GetInstance();
    CPlayer* preview = FindPreview();
    if (!equip || !PreviewLoaded()) return;
    EntityEquipSide side(preview);
    equip->ChangeSecondStyle(&side, preview->GetActor()->GetActorInstance(), m_PreviewedStyle, m_ChosenStyle);
    // Updated just after a real swap, so it keeps matching the model even when an earlier call
    // returned without changing anything.
    m_PreviewedStyle = m_ChosenStyle;
}

// Looks for the next colour that fits the character's race and sex, skipping rows that do not.
// Each row is tried at most once, so the search ends even if none fits; the choice then falls back
// to -1 and a chat line says so.
void CUIStyleShopBase::StepColour(int delta) {
    CStyleTable* table = g_pStyleTable;
    const int32_t total = table ? table->KeyedRowCount() : 0;
    int32_t index = m_ChosenColour;
    for (int32_t tries = 0; tries < total; ++tries) {
        // With 3 rows, forward goes 2 to 0, and back goes 0 to 2. From -1 both directions start at
        // row 0.
        if (delta > 0)
            index = index + 1 > total - 1 ? 0 : index + 1;
        else
            index = index == -1 ? 0 : index == 0 ? total - 1 : index - 1;
        int32_t key = 0, row = 0;
        if (!StyleLocateColour(*table, index, key, row)) continue;
        if (table->GetRaceValue(m_PreviewType, key, row) != 0) {
            // Stored before the call because ApplyColour reads the choice from this field.
            m_ChosenColour = index;
            ApplyColour();
            return;
        }
    }
    m_ChosenColour = -1;
    StyleChat(kNoColourText);
}

// Puts the chosen colour on the copy. It does nothing if the row is not for this race, has order
// -1, or the model is not loaded yet.
void CUIStyleShopBase::ApplyColour() {
    CStyleTable* table = g_pStyleTable;
    int32_t key = 0, row = 0;
    if (!table || !StyleLocateColour(*table, m_ChosenColour, key, row)) return;
    StyleRow found;
    table->GetRow(key, row, found);
    CEquipManager* equip = CEquipManager::GetInstance();
    CPlayer* preview = FindPreview();
    if (table->GetRaceValue(m_PreviewType, key, row) == 0 || found.order == -1 || !equip || !PreviewLoaded())
        return;
    int32_t fromType = m_PreviewedType, fromRow = m_PreviewedRow;
    // Nothing has been previewed yet, so the copy still wears the colour it was created with, and
    // that is what gets replaced. A key of 0 or below, or a negative row, means it has none, and
    // both halves become -1.
    if (fromType == -1) {
        const int32_t ownKey = preview->GetStyleColour()[0], ownRow = preview->GetStyleColour()[1];
        fromType = ownKey > 0 && ownRow >= 0 ? ownKey : -1;
        fromRow = ownKey > 0 && ownRow >= 0 ? ownRow : -1;
    }
    const int32_t type = static_cast<int32_t>(found.styleKey);
    EntityEquipSide side(preview);
    equip->ChangeStyleColor(&side, preview->GetActor()->GetActorInstance(), fromRow,
                            CStyleTable::GetTabIndex(fromType), row, CStyleTable::GetTabIndex(type));
    m_PreviewedType = type;
    m_PreviewedRow = row;
}

// Works out the look to buy and returns false if there is nothing to buy. The three outputs are
// written just before a true return, so a caller must not use them after false. A part the player
// did not touch is filled in from the current look, because the request carries the whole look.
bool CUIStyleShopBase::BuildPurchase(uint8_t& colourType, uint8_t& colourRow, uint16_t& style) {
    const StylePlayerLook look = StyleLocalLook();
    CStyleTable* table = g_pStyleTable;
    if (m_ChosenColour == -1) {
        if (m_ChosenStyle == -1 || m_ChosenStyle == look.styleB) {
            StyleChat(kSameLookText);
            return false;
        }
        // The style alone changes, so the present colour is sent along. With a current look of key
        // 2, row 3 and chosen style 7, the result is 2, 3, 7. If either colour half is negative,
        // both are sent as 0.
        colourType = static_cast<uint8_t>(look.key < 0 || look.row < 0 ? 0 : look.key);
        colourRow = static_cast<uint8_t>(look.key < 0 || look.row < 0 ? 0 : look.row);
        style = static_cast<uint16_t>(m_ChosenStyle);
        return true;
    }
    int32_t key = 0, row = 0;
    if (!table || !StyleLocateColour(*table, m_ChosenColour, key, row)) return false;
    const int32_t newStyle = m_ChosenStyle == -1 ? look.styleB : m_ChosenStyle;
    // Stepping back to the current colour and style still leaves a choice set, so the whole look
    // is compared here before anything is sent.
    if (key == look.key && row == look.row && newStyle == look.styleB) {
        StyleChat(kSameLookText);
        return false;
    }
    StyleRow found;
    table->GetRow(key, row, found);
    if (table->GetRaceValue(m_PreviewType, key, row) == 0 || found.order == -1) return false;
    colourType = static_cast<uint8_t>(found.styleKey);
    colourRow = static_cast<uint8_t>(row);
    style = static_cast<uint16_t>(newStyle);
    return true;
}

// Moves the camera closer for positive steps and back for negative ones. Eye and target rise by
// the same amount, so the slope of the view changes through the distance alone. Three male steps
// from z 320 give 320 - 3 * 15.5 = 273.5, with both heights up by 16.8.
void CUIStyleShopBase::Zoom(int steps) {
    const float z = m_Male ? 15.5f : 13.5f;
    const float y = m_Male ? 5.6f : 4.0f;
    m_Eye.z -= z * static_cast<float>(steps);
    m_Eye.y += y * static_cast<float>(steps);
    m_Target.y += y * static_cast<float>(steps);
    m_ZoomSteps += steps;
}

// Carries out a held zoom button, one step at most per direction and call, with at least
// kZoomInterval between steps. A hold ends by itself at either limit.
void CUIStyleShopBase::StepZoom(double now) {
    if (m_ZoomingIn) {
        // The test is "greater than", so the last inward step brings the counter to kMaxZoomSteps
        // + 1.
        if (m_ZoomSteps > kMaxZoomSteps) {
            m_ZoomingIn = 0;
        } else if (now - m_LastZoom >= kZoomInterval) {
            Zoom(1);
            m_LastZoom = now;
            if (m_ZoomSteps > kMaxZoomSteps) m_ZoomingIn = 0;
        }
    }
    if (m_ZoomingOut) {
        if (m_ZoomSteps <= 0) {
            m_ZoomingOut = 0;
        } else if (now - m_LastZoom >= kZoomInterval) {
            Zoom(-1);
            m_LastZoom = now;
            if (m_ZoomSteps <= 0) m_ZoomingOut = 0;
        }
    }
}

// Turning adds a fixed angle per call and does not use the time; with both flags set the two turns
// cancel out.
void CUIStyleShopBase::StepCamera(double now) {
    StepZoom(now);
    if (m_TurningUp) m_Rotation.y += kTurnStep;
    if (m_TurningDown) m_Rotation.y -= kTurnStep;
}

// Writes the names of the choice into the controls and, in the window with prices, works out
// m_Cost. Buy depends on that value, so it calls this first.
void CUIStyleShopBase::UpdateTexts() {
    CStyleTable* table = g_pStyleTable;
    const StylePlayerLook look = StyleLocalLook();
    std::string style = kStyleEmpty, colour = kStyleEmpty;
    int64_t stylePrice = 0, colourPrice = 0;
    if (table && m_ChosenStyle >= 0) {
        // The style's name is the unkeyed row's.
        const std::string name = table->GetStyleName(m_ChosenStyle);
        if (!name.empty()) style = name;
        // The style the player already has costs nothing; the same goes for the colour below. A
        // new style at 500 with the current colour therefore totals 500.
        if (m_ChosenStyle != look.styleB) stylePrice = table->GetCommonRowPrice(m_ChosenStyle);
    }
    int32_t key = 0, row = 0;
    if (table && StyleLocateColour(*table, m_ChosenColour, key, row)) {
        const std::string name = table->GetRowName(key, row);
        if (!name.empty()) colour = name;
        if (key != look.key || row != look.row) colourPrice = table->GetRowPrice(key, row);
    }
    SetControlText(*this, kStyleName, style);
    SetControlText(*this, kColourName, colour);
    m_Texts[kStyleName] = style;
    m_Texts[kColourName] = colour;
    // The item window stops here: its layout has no price controls, and its m_Cost is not touched.
    if (!m_Map.prices) return;
    m_Cost = stylePrice + colourPrice;
    m_Texts[CUIStyleShop::kStylePrice] = stylePrice ? StyleMoney(stylePrice) : "0";
    m_Texts[CUIStyleShop::kColourPrice] = colourPrice ? StyleMoney(colourPrice) : "0";
    m_Texts[CUIStyleShop::kTotal] = StyleMoney(m_Cost);
    for (int control : {CUIStyleShop::kStylePrice, CUIStyleShop::kColourPrice, CUIStyleShop::kTotal})
        SetControlText(*this, control, m_Texts[control]);
}

// Zoom and turn buttons just set a flag; StepCamera does the moving on each update while the flag
// is set.
bool CUIStyleShopBase::OnLButtonDown() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonDown);
    if (index < 0) return false;
    if (index == kTitle) {
        GrabWindow(*this, m_DragX, m_DragY);
    } else if (index == m_Map.zoomIn) {
        m_ZoomingIn = 1;
    } else if (index == m_Map.zoomOut) {
        m_ZoomingOut = 1;
    } else if (index == m_Map.turnUp || index == m_Map.turnDown) {
        // Close up, a turn first backs the camera off by three steps.
        if (m_ZoomSteps >= kTurnJumpSteps) Zoom(-3);
        (index == m_Map.turnUp ? m_TurningUp : m_TurningDown) = 1;
    }
    return true;
}

bool CUIStyleShopBase::OnLButtonUp() {
    // A hold ends with any release over the window, also one that slid off its button.
    if (m_ZoomSteps < kTurnJumpSteps) m_TurningUp = m_TurningDown = 0;
    m_ZoomingIn = m_ZoomingOut = 0;
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (index < 0) return false;
    // Both close controls share one path.
    if (index == kClose || index == m_Map.close2) {
        CloseWithClick(*this, m_pWindows);
    } else if (index == kStylePrev || index == kStyleNext) {
        StepStyle(index == kStyleNext ? 1 : -1);
    } else if (index == kColourPrev || index == kColourNext) {
        StepColour(index == kColourNext ? 1 : -1);
    } else if (index == m_Map.buy) {
        Buy();
    } else if (index == m_Map.reset) {
        ResetPreview();
    }
    return true;
}

bool CUIStyleShopBase::OnMouseMove() {
    FollowDragHandle(*this, GetControl(kTitle), m_DragX, m_DragY);
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return IsMouseOver();
}

void CUIStyleShopBase::Update(float) {
    CPlayer* preview = FindPreview();
    // The actor may exist before its model is loaded; the idle animation is requested in either
    // case, but rendering waits for CheckLoaded.
    HalixActorClass* actor = preview ? preview->GetActor() : nullptr;
    if (actor && actor->GetCurrentAnimation() != kIdleAnimation)
        actor->PlayAnimation(kIdleAnimation, true, nullptr);
    // Runs ahead of the rendering, so the picture taken below already has this frame's zoom and
    // turn.
    StepCamera(GetPerformanceTime());
    if (!actor || !actor->CheckLoaded()) return;
    if (CSnapShot* snapshot = CSnapShot::GetInstance())
        snapshot->RenderEntity(kRenderTarget, preview, m_Eye, m_Target, m_Rotation);
}

// Shows the picture that Update rendered, at the place of the picture control. Until a snapshot
// has been drawn, the window appears with its controls alone.
void CUIStyleShopBase::Draw() {
    if (StyleDrawPaused()) return;
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    // Has to come before the controls are drawn, so that they show the texts of the present
    // choice.
    UpdateTexts();
    for (CUIControlBase* control : m_Controls) DrawControl(control);
    const CSnapShot* snapshot = CSnapShot::GetInstance();
    HalixRenderResources* resources = StylePreviewResources();
    const CUIControlBase* picture = GetControl(kPicture);
    if (!PreviewLoaded() || !snapshot || !snapshot->GetDrawn() || !resources || !picture) return;
    if (!SetSnapShotTexture(kRenderTarget, m_pSnapshot.get())) return;
    GetUI2DBatcher().DrawTexture(m_pSnapshot.get(), picture->m_X, picture->m_Y, 2);
}

void CUIStyleShopBase::Show() {
    // The render target is created here and released in Hide, so it exists only around the time
    // the window is shown.
    if (HalixRenderResources* resources = StylePreviewResources())
        resources->CreateRenderTarget(kRenderTarget);
    // Cleared before CreatePreview, whose ResetPreview would otherwise try to take an earlier
    // session's style off the new copy.
    m_ChosenStyle = m_ChosenColour = -1;
    CreatePreview();
    CUIBase::Show();
}

// Undoes Show: the copy leaves the scene and its key is cleared, so later FindPreview calls return
// null. The window's texture is released before the render target it was filled from.
void CUIStyleShopBase::Hide() {
    if (SceneGraphClass* graph = SceneGraphClass::GetInstance(); graph && !m_PreviewKey.IsNull())
        graph->DeleteNetEntity(m_PreviewKey);
    m_PreviewKey = HalixID2();
    if (m_pSnapshot) m_pSnapshot->ReleaseTexture();
    if (HalixRenderResources* resources = StylePreviewResources())
        resources->ReleaseRenderTarget(kRenderTarget);
    CUIBase::Hide();
}

void CUIStyleShopBase::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    ArrangeControls();
}

// ---- the style shop (money) ----

CUIStyleShop::CUIStyleShop(CUIWindowMgr* windows)
    : CUIStyleShopBase(windows, kWindowId, "Style_Shop.ui", {19, 12, 13, 14, 15, 16, 17, 18, true}) {
    g_pStyleShop = this;
}

CUIStyleShop::~CUIStyleShop() {
    // A window that has since registered itself in the pointer is left in place.
    if (g_pStyleShop == this) g_pStyleShop = nullptr;
}

CUIStyleShop* CUIStyleShop::Find() {
    return g_pStyleShop;
}

// Race and sex 8 and 9 have their own views here; the other numbers use the item window's table.
void CUIStyleShop::CameraPreset(int raceSex, D3DXVECTOR3& eye, D3DXVECTOR3& target) const {
    if (raceSex == 8) {
        eye = D3DXVECTOR3(0, 115, 410);
        target = D3DXVECTOR3(0, 125, 0);
    } else if (raceSex == 9) {
        eye = D3DXVECTOR3(0, 115, 400);
        target = D3DXVECTOR3(0, 115, 0);
    } else {
        CUIStyleShopItem::GetCameraPreset(raceSex, eye, target);
    }
}

// Result codes come from the server, except that Buy passes 3 itself when the money is short. An
// unlisted code prints two lines.
void CUIStyleShop::ShowStyleError(uint8_t result) {
    switch (result) {
        case 3:
            StyleChat(5602);
            break;
        case 7:
            StyleChat(5605);
            break;
        case 8:
            StyleChat(5607);
            break;
        default:
            StyleChat(5601);
            StyleChat(5603);
            break;
    }
}

void CUIStyleShop::OnStyleResult(uint8_t result) {
    if (result == 0)
        StyleChat(kDoneText);
    else
        ShowStyleError(result);
}

void CUIStyleShop::Buy() {
    // Refreshes m_Cost, which would otherwise be the sum from the last drawn frame.
    UpdateTexts();
    if (CNpcTradeBase::PlayerMoney() < m_Cost) {
        ShowStyleError(3);
        return;
    }
    uint8_t type = 0, row = 0;
    uint16_t style = 0;
    if (!BuildPurchase(type, row, style)) return;
    ByteWriter w;
    // Eight bytes: NPC id (4), colour type (1), colour row (1), style (2).
    w.U32(m_Npc.m_ID).U8(type).U8(row).U16(style);
    HalixItemSlotManager::SendUnlockedRequest(kBuyRequest, w.Bytes().data(), w.Bytes().size());
}

// ---- the style item window ----

CUIStyleShopItem::CUIStyleShopItem(CUIWindowMgr* windows)
    : CUIStyleShopBase(windows, kWindowId, "07_Style.ui", {16, 9, 10, 11, 12, 13, 14, 15, false}) {
    g_pStyleShopItem = this;
}

CUIStyleShopItem::~CUIStyleShopItem() {
    if (g_pStyleShopItem == this) g_pStyleShopItem = nullptr;
}

CUIStyleShopItem* CUIStyleShopItem::Find() {
    return g_pStyleShopItem;
}

// Eye and target share the same x, so the camera looks straight along z. Race and sex 5 gives eye
// (-5, 130, 300) and target (-5, 120, 0); numbers without a case, -1 among them, keep the default
// set before the switch.
void CUIStyleShopItem::GetCameraPreset(int raceSex, D3DXVECTOR3& eye, D3DXVECTOR3& target) {
    struct Preset {
        float x, eyeY, targetY, eyeZ;
    };
    Preset p{0, 100, 100, 320};
    switch (raceSex) {
        case 1:
        case 7:
            p = {0, 120, 110, 300};
            break;
        case 2:
            p = {20, 100, 100, 330};
            break;
        case 3:
            p = {0, 130, 120, 310};
            break;
        case 4:
            p = {-5, 100, 100, 320};
            break;
        case 5:
            p = {-5, 130, 120, 300};
            break;
        case 6:
            p = {-7, 110, 110, 360};
            break;
        case 15:
            p = {0, 110, 110, 300};
            break;
        default:
            break;
    }
    eye = D3DXVECTOR3(p.x, p.eyeY, p.eyeZ);
    target = D3DXVECTOR3(p.x, p.targetY, 0);
}

// The window remembers the item's id and searches the bags each time, so an item that has gone
// yields null.
HalixItem* CUIStyleShopItem::GetItem() const {
    const HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    return slots && !m_Item.IsNull() ? slots->FindItemByID2(m_Item) : nullptr;
}

// Two codes have texts of their own in this window; the others share the money shop's.
void CUIStyleShopItem::ShowStyleError(uint8_t result) {
    if (result == 13)
        StyleChat(1101);
    else if (result == 14)
        StyleChat(3305);
    else
        CUIStyleShop::ShowStyleError(result);
}

// Ends the wait when the reply was too short to read. The window stays open and the item is kept,
// and the request is released so that other item actions can go on.
void CUIStyleShopItem::EndWait() {
    m_Awaiting = 0;
    if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal()) slots->ReleaseRequest();
}

void CUIStyleShopItem::OnStyleResult(uint8_t result) {
    // A refusal keeps the item request until the window closes: one try per opening.
    if (result != 0) {
        ShowStyleError(result);
        return;
    }
    // Cleared before the window closes, so that Hide does not release the request a second time.
    m_Awaiting = 0;
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (slots) slots->ReleaseRequest();
    StyleChat(kDoneText);
    HalixItem* item = GetItem();
    // The item was fetched just above because GetItem needs this id. With the id cleared, a Hide
    // during the closing finds no item and leaves its in-use mark alone; the item is consumed
    // after that.
    m_Item = HalixID2();
    if (m_pWindows) m_pWindows->CloseWindowById(kWindowId);
    if (slots && item) slots->ConsumeStyleShopItem(item);
}

void CUIStyleShopItem::Buy() {
    HalixItem* item = GetItem();
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    // One item request runs at a time, so a second press while the first waits for its reply sends
    // nothing.
    if (!item || !slots || slots->IsRequestPending()) return;
    uint8_t type = 0, row = 0;
    uint16_t style = 0;
    if (!BuildPurchase(type, row, style)) return;
    ByteWriter w;
    // Fourteen bytes: item type (4), item id (4), inventory (1), slot (1), colour type (1), colour
    // row (1), style (2).
    w.U32(item->GetID().m_Type).U32(item->GetID().m_ID);
    w.U8(static_cast<uint8_t>(item->GetInven())).U8(static_cast<uint8_t>(item->GetSlot()));
    w.U8(type).U8(row).U16(style);
    // Set only if the request went out, so that Hide releases a request this window started and
    // not someone else's.
    if (slots->SendPlainRequest(kUseRequest, w.Bytes().data(), w.Bytes().size())) m_Awaiting = 1;
}

void CUIStyleShopItem::Show() {
    if (const HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal())
        if (!slots->GetStyleUseItem().IsNull()) m_Item = slots->GetStyleUseItem();
    CUIStyleShopBase::Show();
}

void CUIStyleShopItem::Hide() {
    // Closing the window while still waiting, or after a refusal, gives the item request back
    // here.
    if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal(); slots && m_Awaiting)
        slots->ReleaseRequest();
    m_Awaiting = 0;
    // Takes off the in-use mark of an item that was not spent.
    if (HalixItem* item = GetItem()) item->SetInUse(false);
    CUIStyleShopBase::Hide();
}

// ---- messages ----

int Unflat_1A0C(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 1, "style shop");
    if (body.empty()) return 0;
    if (CUIStyleShop* shop = CUIStyleShop::Find()) shop->OnStyleResult(body[0]);
    return 0;
}

// Whatever arrives, the wait has to be settled: a cut reply ends it, a full one goes to the
// window, and with no window the request is released directly.
int Unflat_1A1D(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 1, "style item");
    if (CUIStyleShopItem* window = CUIStyleShopItem::Find()) {
        if (body.empty())
            window->EndWait();
        else
            window->OnStyleResult(body[0]);
    } else if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal()) {
        slots->ReleaseRequest();
    }
    return 0;
}

// Announces a player's new look: type (4), id (4), colour key (1), colour row (1), style (2), 12
// bytes in all. It is for any player in the scene, not just the local one.
int Unflat_1A0D(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 12, "style change");
    if (body.empty()) return 0;
    ByteReader r(body.data(), body.size());
    const uint32_t type = r.U32();
    const uint32_t id = r.U32();
    const uint8_t key = r.U8();
    const uint8_t row = r.U8();
    const int16_t style = r.I16();
    // The style is signed in the message; a negative one is dropped before it can be stored as a
    // look.
    if (style < 0) {
        ClientLogOnce("style change negative", "style change: style %d is not a style; dropped", style);
        return 0;
    }
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    auto* player = graph ? dynamic_cast<CPlayer*>(graph->FindEntity(HalixID2(type, id))) : nullptr;
    if (!player) return 0;
    // The values are stored even if the model is not loaded; the visible change and the effect
    // below need a loaded actor.
    player->SetLookValueB(style);
    player->SetStyleColour(key, row);
    HalixActorClass* actor = player->GetActor();
    if (actor && actor->CheckLoaded() && actor->GetActorInstance()) {
        player->ApplyLookValueB(nullptr);
        player->ApplyStyleColour(nullptr);
        Services().Skills().PlayEtcEffect(player, 3, 64);
    }
    // For the local player this notice also counts as success. The money shop reports it if its
    // window object exists; otherwise the same text is printed directly.
    if (player == CPlayer::GetLocalPlayer()) {
        if (CUIStyleShop* shop = CUIStyleShop::Find())
            shop->OnStyleResult(0);
        else
            StyleChat(CUIStyleShopBase::kDoneText);
    }
    return 0;
}

int RegisterStyleShopMessages() {
    static const MessageFunctions kFunctions[] = {
        {0x1A0C, nullptr, nullptr, "Unflat_1A0C", Unflat_1A0C},
        {0x1A0D, nullptr, nullptr, "Unflat_1A0D", Unflat_1A0D},
        {0x1A1D, nullptr, nullptr, "Unflat_1A1D", Unflat_1A1D},
    };
    // The requests these windows send are marked separately from the readers above, which handle
    // what arrives.
    static const uint16_t kSent[] = {CUIStyleShop::kBuyRequest, CUIStyleShopItem::kUseRequest};
    MarkSentMessages("style shops", kSent);
    return RegisterMessageFunctions(kFunctions);
}
