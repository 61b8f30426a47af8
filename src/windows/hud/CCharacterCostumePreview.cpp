/*
 * Stands a copy of the local player in the scene graph, renders it off screen and paints the
 * result into a window. Show creates the render target and the copy, and Hide takes both down. In
 * between, Update finds the copy by its key, moves the camera, renders, and dresses the copy once,
 * while Draw paints the latest picture. The mouse handlers mostly set and clear flags that Step
 * turns into camera movement. The copy can be absent at any lookup, so its users test for null.
 */
#include "windows/hud/CCharacterCostumePreview.h"

#include "core/PerformanceTime.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "entity/CSnapShot.h"
#include "entity/EntityObjectClass.h"
#include "entity/EntityTemplateDb.h"
#include "entity/HalixActorClass.h"
#include "item/CEquipManager.h"
#include "item/CInventorySlotManager.h"
#include "item/CPlayerItemSlotBaseManager.h"
#include "item/EntityEquipSide.h"
#include "item/HalixItemSlotManager.h"
#include "net/EntityRecords.h"
#include "render/Halix3DClass.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixRenderResources.h"
#include "render/HalixTexture.h"
#include "tables/EntityScript.h"
#include "tables/RaceSexIndex.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"
#include "world/HCamera.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr uint32_t kPreviewState = 0x60006;
constexpr float kPreviewDepth = 500.0f;

struct StartView {
    float x, eyeY, eyeZ, targetY;
};

// The single x serves both eye and target, so the camera looks straight along z. Kind 1 has its
// eye at 120 and target at 110 and looks slightly down; kind 8, with 115 and 125, looks slightly
// up. Kinds not listed, including -1, take the default.
StartView StartViewOf(int kind) {
    switch (kind) {
        case 1:
        case 7:
            return {0, 120, 300, 110};
        case 2:
            return {20, 100, 330, 100};
        case 3:
            return {0, 130, 310, 120};
        case 4:
            return {-5, 100, 320, 100};
        case 5:
            return {-5, 130, 300, 120};
        case 6:
            return {-7, 110, 360, 110};
        case 8:
            return {0, 115, 410, 125};
        case 9:
            return {0, 115, 400, 115};
        case 15:
            return {0, 110, 300, 110};
        default:
            return {0, 100, 320, 100};
    }
}

// The cast fails for a template that is missing or is no player script, and -1 then selects the
// default view.
int ModelKindOf(uint32_t typeWord) {
    const auto* script = dynamic_cast<const PlayerScript*>(EntityTemplateDb::FindScript(typeWord));
    return script ? GetRaceSexIndex(script->m_ModelCode) : -1;
}

HalixRenderResources* PreviewResources() {
    Halix3DClass* system = Halix3DClass::Get();
    return system ? system->GetRenderResources() : nullptr;
}

// With no system or device this is false: only a device that exists can be lost.
bool DeviceLost() {
    Halix3DClass* system = Halix3DClass::Get();
    const HalixD3DDevice* device = system ? system->GetDevice() : nullptr;
    return device && device->IsLost();
}

}  // namespace

CCharacterCostumePreview::CCharacterCostumePreview(CUIWindowMgr* windows)
    : CUIBase(kWindowId), m_pWindows(windows), m_pSnapshot(std::make_unique<HalixTexture>()) {
    if (Halix3DClass* system = Halix3DClass::Get())
        m_pSnapshot->SetRenderer(system, system->GetMultiRender());
    LoadCountedLayout(*this, "07_Style_Viewer.ui", kControlCount);
}

// Defined here, where HalixTexture is complete; the header only declares it, and the unique
// pointer needs the full type to delete it.
CCharacterCostumePreview::~CCharacterCostumePreview() {
    if (m_pSnapshot) m_pSnapshot->ReleaseTexture();
}

// Also clears the held buttons and the dressed mark, so a newly created copy starts undressed,
// unturned and at zoom step 0.
void CCharacterCostumePreview::ResetView(int modelKind) {
    const StartView start = StartViewOf(modelKind);
    m_Eye = D3DXVECTOR3(start.x, start.eyeY, start.eyeZ);
    m_Target = D3DXVECTOR3(start.x, start.targetY, 0);
    m_View = D3DXVECTOR3(0, 0, 0);
    // Even kinds zoom in larger steps; odd kinds and -1 use the smaller ones.
    m_LargeSteps = modelKind >= 0 && modelKind % 2 == 0 ? 1 : 0;
    m_ZoomingIn = m_ZoomingOut = m_TurningLeft = m_TurningRight = 0;
    m_Dressed = 0;
    m_ZoomSteps = 0;
    m_LastStep = 0.0;
}

// Moves the eye toward the target and raises both by the same amount, which keeps their height
// difference. Kind 2 starts at z 330 and height 100; after 10 large steps it is at z 175 and
// height 156. Negative steps undo this exactly in count and direction.
void CCharacterCostumePreview::Zoom(int steps) {
    const float z = m_LargeSteps ? 15.5f : 13.5f;
    const float y = m_LargeSteps ? 5.6f : 4.0f;
    m_Eye.z -= z * static_cast<float>(steps);
    m_Eye.y += y * static_cast<float>(steps);
    m_Target.y += y * static_cast<float>(steps);
    m_ZoomSteps += steps;
}

// Both zoom directions share m_LastStep, so at most one zoom step happens per call; with both
// buttons held, zooming in goes first. ResetView sets the time to 0, which lets the first step
// follow a press without waiting.
void CCharacterCostumePreview::Step(double now) {
    if (m_ZoomingIn && now - m_LastStep >= kZoomInterval) {
        Zoom(1);
        m_LastStep = now;
        // Tested after the step with a strict comparison, so a button held from step 0 stops at
        // 17, not 16.
        if (m_ZoomSteps > kMaxZoomSteps) m_ZoomingIn = 0;
    }
    if (m_ZoomingOut) {
        // Checked before stepping as well as after, so a press at the start view cannot move the
        // camera further back.
        if (m_ZoomSteps <= 0) {
            m_ZoomingOut = 0;
        } else if (now - m_LastStep >= kZoomInterval) {
            Zoom(-1);
            m_LastStep = now;
            if (m_ZoomSteps <= 0) m_ZoomingOut = 0;
        }
    }
    // A turn advances on each call and does not wait for the zoom interval. Holding both buttons
    // cancels out.
    if (m_TurningLeft) m_View.y += kTurnStep;
    if (m_TurningRight) m_View.y -= kTurnStep;
}

// Looks the copy up afresh each time instead of keeping a pointer, because the scene graph owns it
// and may have removed it.
EntityObjectClass* CCharacterCostumePreview::FindPreview() const {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    if (!graph || m_PreviewKey.IsNull()) return nullptr;
    return dynamic_cast<EntityObjectClass*>(graph->FindEntity(m_PreviewKey));
}

void CCharacterCostumePreview::CreatePreviewEntity() {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    if (!player || !graph) return;
    EntityCreateInfo record;
    // Takes the player's type, so the model matches, but the number 0, by which the copy is found
    // again below.
    record.m_ID = HalixID2(player->GetID().m_Type, 0);
    // Places the copy 500 units below the player, away from the player's own spot.
    record.m_Position = player->GetPosition() - D3DXVECTOR3(0, kPreviewDepth, 0);
    record.m_Rotation = player->GetRotation();
    record.m_nHP = player->GetHP();
    record.m_nMaxHP = player->GetMaxHP();
    record.m_nMP = player->GetMP();
    record.m_nMaxMP = player->GetMaxMP();
    record.m_StyleNumber = static_cast<uint8_t>(player->GetLookValueA());
    record.m_StyleNumber2 = static_cast<uint8_t>(player->GetLookValueB());
    record.m_StyleKey = static_cast<uint8_t>(player->GetStyleColour()[0]);
    record.m_StyleRow = static_cast<uint8_t>(player->GetStyleColour()[1]);
    record.m_InitialState = StateID(kPreviewState);
    SceneGraphEntity* copy = graph->FindPlayerById(0);
    // A copy that already exists is reused, so showing the window again does not add a second one.
    if (!copy) {
        graph->AddNetEntity(record, nullptr);
        copy = graph->FindPlayerById(0);
    }
    if (!copy) return;
    m_PreviewKey = copy->GetSceneKey();
    // Must follow creation: it clears m_Dressed, and Update then dresses this copy.
    ResetView(ModelKindOf(record.m_ID.m_Type));
}

// Puts the player's own items on the copy's model without creating new ones. Empty slots are
// skipped, and nothing happens unless the equip manager, the player's slots and the actor all
// exist.
void CCharacterCostumePreview::DressPreviewEntity(EntityObjectClass* preview) {
    CEquipManager* equip = CEquipManager::GetInstance();
    const CPlayer* player = CPlayer::GetLocalPlayer();
    const HalixItemSlotManager* slots = player ? player->GetItemSlots() : nullptr;
    HalixActorClass* actor = preview ? preview->GetActor() : nullptr;
    if (!equip || !slots || !actor) return;
    EntityEquipSide side(preview);
    for (int slot : kCostumeSlots)
        if (HalixItem* item = slots->GetItem(CPlayerItemSlotBaseManager::kEquipInven, slot))
            equip->EquipItem(&side, actor->GetActorInstance(), item, nullptr, slot, true);
}

bool CCharacterCostumePreview::OnLButtonDown() {
    for (int index = 0; index < GetControlCount(); ++index) {
        CUIControlBase* control = GetControl(index);
        // The first control that takes the press ends the search, so a press starts one action at
        // most.
        if (!control || !control->OnLButtonDown()) continue;
        switch (index) {
            case kTitle:
                GrabWindow(*this, m_DragX, m_DragY);
                break;
            case kTurnLeft:
            case kTurnRight:
                // Close up, a turn first backs the camera off by three steps: 17 becomes 14. That
                // is below the limit of 15, so the release handler will then clear the turn flag.
                if (m_ZoomSteps >= kTurnJumpSteps) Zoom(-3);
                (index == kTurnLeft ? m_TurningLeft : m_TurningRight) = 1;
                break;
            case kZoomIn:
                m_ZoomingIn = 1;
                break;
            case kZoomOut:
                m_ZoomingOut = 1;
                break;
            default:
                break;
        }
        return true;
    }
    return false;
}

bool CCharacterCostumePreview::OnLButtonUp() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    switch (index) {
        case kClose:
            Services().Sound().PlayInterfaceSound("click.wav");
            if (m_pWindows)
                m_pWindows->CloseWindowById(kWindowId);
            else
                Hide();
            break;
        case kTurnLeft:
        case kTurnRight:
            // Pairs with the press handler, which lowers the zoom before it sets the flag.
            if (m_ZoomSteps < kTurnJumpSteps) (index == kTurnLeft ? m_TurningLeft : m_TurningRight) = 0;
            break;
        case kZoomIn:
            m_ZoomingIn = 0;
            break;
        case kZoomOut:
            m_ZoomingOut = 0;
            break;
        default:
            break;
    }
    return index >= 0;
}

bool CCharacterCostumePreview::OnMouseMove() {
    FollowDragHandle(*this, GetControl(kTitle), m_DragX, m_DragY);
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return IsMouseOver();
}

void CCharacterCostumePreview::Update(float) {
    EntityObjectClass* preview = FindPreview();
    HalixActorClass* actor = preview ? preview->GetActor() : nullptr;
    // Asks for the idle animation only when another one is current, not every frame.
    if (actor && actor->GetCurrentAnimation() != kIdleAnimation)
        actor->PlayAnimation(kIdleAnimation, true, nullptr);
    // Runs before the loading check, so the buttons already work on the camera while the model
    // loads.
    Step(GetPerformanceTime());
    // Rendering and dressing both need a loaded model; until then each frame ends here and tries
    // again.
    if (!actor || !actor->CheckLoaded()) return;
    if (CSnapShot* snapshot = CSnapShot::GetInstance())
        snapshot->RenderEntity(kRenderTarget, preview, m_Eye, m_Target, m_View);
    // Comes after the render, so the first picture shows the copy before its costume is on. The
    // mark is set after one attempt and stays until ResetView.
    if (!m_Dressed) {
        DressPreviewEntity(preview);
        m_Dressed = 1;
    }
}

void CCharacterCostumePreview::Draw() {
    if (DeviceLost()) return;
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (CUIControlBase* control : m_Controls) DrawControl(control);
    // The picture is drawn after the controls, so it lies on top of its box. Until the model is
    // loaded and a snapshot has been drawn, only the window itself appears.
    EntityObjectClass* preview = FindPreview();
    HalixActorClass* actor = preview ? preview->GetActor() : nullptr;
    const CSnapShot* snapshot = CSnapShot::GetInstance();
    HalixRenderResources* resources = PreviewResources();
    const CUIControlBase* picture = GetControl(kPicture);
    if (!actor || !actor->CheckLoaded() || !snapshot || !snapshot->GetDrawn() || !resources || !picture)
        return;
    if (!SetSnapShotTexture(kRenderTarget, m_pSnapshot.get())) return;
    GetUI2DBatcher().DrawTexture(m_pSnapshot.get(), picture->m_X, picture->m_Y, 2);
}

void CCharacterCostumePreview::Show() {
    // The target is created before the copy, so it is there when Update first renders.
    if (HalixRenderResources* resources = PreviewResources()) resources->CreateRenderTarget(kRenderTarget);
    CreatePreviewEntity();
    CUIBase::Show();
}

// Undoes Show. Clearing the key makes FindPreview return null, so a later Update or Draw leaves
// the deleted copy alone. A call without a copy skips the deletion.
void CCharacterCostumePreview::Hide() {
    if (SceneGraphClass* graph = SceneGraphClass::GetInstance(); graph && !m_PreviewKey.IsNull())
        graph->DeleteNetEntity(m_PreviewKey);
    m_PreviewKey = HalixID2();
    if (m_pSnapshot) m_pSnapshot->ReleaseTexture();
    if (HalixRenderResources* resources = PreviewResources()) resources->ReleaseRenderTarget(kRenderTarget);
    CUIBase::Hide();
}

void CCharacterCostumePreview::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    ArrangeControls();
}
