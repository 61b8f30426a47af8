/*
 * Shows the fixed picture of the tutorial area with an arrow at the local player's place. Update
 * turns the player's world position into pixel offsets from the area's left and bottom edges; Draw
 * adds them to the origin taken from the map box and turns the arrow to the camera's heading. The
 * origin is in screen coordinates, so Show and a title drag take it again. Offsets of zero mean
 * that no arrow is drawn.
 */
#include "windows/maps/CUIWorldMap_Tutorial.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "core/CFeatureSwitch.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixTexture.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIWindowMgr.h"
#include "ui/InputDeviceClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"
#include "windows/maps/CWorldMapManager.h"
#include "windows/maps/MapTextures.h"
#include "windows/maps/ZeravMapManager.h"
#include "world/CRegionAttrMap.h"

namespace {

const char* const kTutorialMapTextures[] = {"minimap_charpos.gtx", "minimap_charpos_light.gtx",
                                            "minimap_point_npc.gtx", "minimap_point_quest.gtx"};

// Pixels of the picture per world unit.
const float kTutorialMapScale = std::bit_cast<float>(0x3BC96900u);

// Offsets on the picture are small; a far or broken position gives none.
int TutorialPictureOffset(float scale, float distance) {
    // Negative and NaN distances become 0, as std::max returns its first argument when the
    // comparison fails. The fraction is cut off: scale 0.5 and distance 7 give 3.
    const double v = static_cast<double>(scale) * std::max(0.0, static_cast<double>(distance));
    return std::isfinite(v) && v < 1e6 ? static_cast<int>(v) : 0;
}

}  // namespace

CUIWorldMap_Tutorial::CUIWorldMap_Tutorial(CUIWindowMgr* windows) : CUIBase(kWindowId), m_pWindows(windows) {
    if (!LoadCountedLayout(*this, "WorldMap_T.ui", kControlCount)) return;
    // Kept before anything moves the window, because ResetToLayoutPosition puts these values back.
    m_LayoutX = m_X;
    m_LayoutY = m_Y;
    m_LayoutW = m_Width;
    m_LayoutH = m_Height;
    m_LayoutAnchor = m_AnchorKind;
    SetupMapOrigin();
    if (!CFeatureSwitch::Instance().IsEnabled(50))
        if (CUIControlBase* search = GetControl(kStoreSearch)) {
            search->SetEnable(false);
            search->SetVisible(false);
        }
    LoadTextures();
}

void CUIWorldMap_Tutorial::LoadTextures() {
    // Slots follow the order of the name table; Draw takes slot 0 for the arrow.
    for (size_t i = 0; i < m_Textures.size(); ++i)
        m_Textures[i] =
            LoadMapTexture(std::string("\\bitmaps\\interface4\\Minimap\\") + kTutorialMapTextures[i]);
}

// Reads the box's current place, so a drag must call this after SetRect. Without a box the old
// origin stays.
void CUIWorldMap_Tutorial::SetupMapOrigin() {
    const CUIControlBase* box = GetMapBox();
    if (!box) return;
    m_OriginX = box->m_X + kOriginOffsetX;
    m_OriginY = box->m_Y;
    m_ExtraX = 0;
    m_BottomMargin = kBottomMargin;
    m_ScaleX = kTutorialMapScale;
    m_ScaleZ = kTutorialMapScale;
}

void CUIWorldMap_Tutorial::TrackPlayer() {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    CRegionAttrMap* regions = GetRegionAttrMap();
    const ZeravMapManager* maps = ZeravMapManager::GetInstance();
    if (!player || !regions || !maps) return;
    // Cleared before the area lookup, so a position in no known area hides the arrow. A missing
    // player, region map or map manager returns earlier and leaves the last offsets.
    m_MarkerX = 0;
    m_MarkerY = 0;
    const D3DXVECTOR3& p = player->GetScenePosition();
    const MinimapRoomEntry* area = maps->FindAreaRect(regions->GetAreaCodeAt(p.x, p.z));
    if (!area) return;
    m_MarkerX = TutorialPictureOffset(m_ScaleX, p.x - area->L);
    m_MarkerY = TutorialPictureOffset(m_ScaleZ, p.z - area->B);
}

void CUIWorldMap_Tutorial::Update(float) {
    if (!IsMapDeviceLost()) TrackPlayer();
}

void CUIWorldMap_Tutorial::Draw() {
    if (IsMapDeviceLost()) return;
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (int i = 0; i < GetControlCount(); ++i)
        if (i != kMapBox && i != kNameText) DrawControl(GetControl(i));
    const CUIControlBase* box = GetMapBox();
    HalixTexture* arrow = GetMapTexture(m_Textures[0]);
    if (!box || m_MarkerX <= 0 || m_MarkerY <= 0 || !arrow) return;
    float heading = 0;
    if (Halix3DClass* system = Halix3DClass::Get())
        if (HalixCamera* camera = system->GetCamera()) {
            const D3DXVECTOR3 view = *camera->GetViewDirection();
            // Only the ground direction counts. acos gives 0 to pi and the sign of x picks the
            // side: view (1, 0, 0) gives +pi/2, (-1, 0, 0) gives -pi/2. The clamp keeps rounding
            // from pushing acos out of its range, and a view straight up or down leaves heading 0.
            const float length = std::sqrt(view.x * view.x + view.z * view.z);
            if (length > 0) {
                heading = std::acos(std::clamp(view.z / length, -1.0f, 1.0f));
                if (view.x < 0) heading = -heading;
            }
        }
    const int x = m_ExtraX + m_OriginX + m_MarkerX - arrow->GetWidth() / 2;
    // World z grows upwards while screen y grows downwards, so the offset is taken off the
    // picture's bottom edge. Origin 100, box height 600, arrow height 32, margin 38 and offset 200
    // give 100 + 600 - 16 - 38 - 200 = 446.
    const int y = m_OriginY + box->m_Height - arrow->GetHeight() / 2 - m_BottomMargin - m_MarkerY;
    GetUI2DBatcher().DrawTextureColorEx(arrow, x, y, 255, 255, 255, 255, 2, heading, 1.0f);
}

bool CUIWorldMap_Tutorial::OnLButtonDown() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonDown);
    if (index < 0) return false;
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (index == kTitleBar && input) {
        // Distance from the window's corner to the cursor, which OnMouseMove takes off again: a
        // window at 100 grabbed at 130 keeps 30, so a cursor at 150 puts it at 120.
        m_GrabX = input->GetMouseX() - m_X;
        m_GrabY = input->GetMouseY() - m_Y;
    }
    return true;
}

bool CUIWorldMap_Tutorial::OnLButtonUp() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (index < 0) return false;
    if (index == kClose) {
        Services().Sound().PlayInterfaceSound("click.wav");
        if (m_pWindows) m_pWindows->CloseWindowById(kWindowId);
    } else if (index == kClickOnly) {
        Services().Sound().PlayInterfaceSound("click.wav");
    }
    return true;
}

bool CUIWorldMap_Tutorial::OnMouseMove() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    const CUIControlBase* title = GetControl(kTitleBar);
    if (input && title && title->m_Pressed) {
        const int x = input->GetMouseX() - m_GrabX, y = input->GetMouseY() - m_GrabY;
        SetRect(x, y, m_Width, m_Height);
        if (m_pWindows)
            if (auto* world =
                    dynamic_cast<CWorldMapManager*>(m_pWindows->FindWindowById(CWorldMapManager::kWindowId)))
                world->MoveMapWindows(x, y);
        // The map box has moved with the window, so the arrow would be drawn at the old place
        // without this.
        SetupMapOrigin();
    }
    for (CUIControlBase* control : m_Controls)
        if (control && control->OnMouseHover()) return true;
    return CUIBase::IsMouseOver();
}

void CUIWorldMap_Tutorial::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    ArrangeControls();
}

bool CUIWorldMap_Tutorial::IsMouseOver() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    return input && IsPointInside(input->GetMouseX(), input->GetMouseY());
}

void CUIWorldMap_Tutorial::KeepPositionOnResize() {
    const auto [x, y] = RescaleToScreen();
    SetRect(x, y, m_Width, m_Height);
}

void CUIWorldMap_Tutorial::ResetToLayoutPosition() {
    m_X = m_LayoutX;
    m_Y = m_LayoutY;
    m_Width = m_LayoutW;
    m_Height = m_LayoutH;
    // The anchor works on the restored layout values, and SetRect comes last so that the controls
    // are arranged for the final position.
    ApplyAnchor(m_LayoutAnchor);
    SetRect(m_X, m_Y, m_Width, m_Height);
}
