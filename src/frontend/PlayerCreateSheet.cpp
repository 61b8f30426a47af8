/*
 * Lets the player shape a new character: a preview figure with face and hair, a camera that zooms
 * per race, and the request that creates it. The chosen look is kept by PlayerCreateSheet2 and
 * read from there whenever it is needed. Enter may start an intro video, which replaces the whole
 * scene until it ends or a mouse button is used. Zooming overwrites the eye point stored in the
 * shared scene, so ResetZoom has to run before the sheet is left. After a request is sent, the
 * busy flag blocks buttons and further requests until OnCreateFailed or OnCreateSucceeded clears
 * it.
 */
#include "frontend/PlayerCreateSheet.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "core/ByteReader.h"
#include "core/PerformanceTime.h"
#include "frontend/CUICreateChar.h"
#include "frontend/CVideoTexture.h"
#include "frontend/FrontEndWindow.h"
#include "frontend/GateSceneAccess.h"
#include "frontend/GateSheetHooks.h"
#include "frontend/PlayerCreateSheet2.h"
#include "frontend/PlayerDisplayClass.h"
#include "net/CDisposer.h"
#include "net/ScreenChangeRequest.h"
#include "platform/win32/Paths.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/InputDeviceClass.h"
#include "world/HalixWorldClass.h"

namespace {

// clang-format off
const PlayerCreateSheet::RaceRow kCreateRaceRows[PlayerCreateSheet::kFaceCount + 2] = {
    {0, {0.0f, 0.0f, 0.0f}, 0},
    {0x0100, {0.0f, 1.5f, 4.0f}, 61},
    {0x0200, {0.0f, 1.5f, 4.0f}, 61},
    {0x0400, {1.1f, 1.5f, 4.0f}, 51},
    {0x0800, {1.1f, 1.5f, 4.0f}, 61},
    {0x8000, {2.1f, 2.2f, 4.0f}, 61},
    {0x2000, {-0.2f, 2.0f, -3.5f}, 61},
    {0x1000, {3.3f, 2.4f, -2.29f}, 61},
};
// clang-format on

HalixCamera* CreateSheetCamera() {
    Halix3DClass* system = Halix3DClass::Get();
    return system ? system->GetCamera() : nullptr;
}

}  // namespace

int PlayerCreateSheet::RaceSettingOf(uint32_t lookId) {
    // Only looks from 0x30000 to 0x3FFFF have a race; others give 0, which callers take as "no
    // setting". The first matching row wins: 0x30400 misses the bits 0x0100 and 0x0200, matches
    // 0x0400 and gives 3.
    if (lookId < 0x30000 || lookId > 0x3FFFF) return 0;
    for (int setting = 1; setting <= 7; ++setting)
        if (lookId & kCreateRaceRows[setting].raceBit) return setting;
    return 0;
}

const PlayerCreateSheet::RaceRow& PlayerCreateSheet::GetRaceRow(int setting) {
    // Settings outside 1 to 7 get row 0, whose zero maxSteps allows no zoom at all.
    return kCreateRaceRows[setting >= 1 && setting <= 7 ? setting : 0];
}

std::array<uint8_t, PlayerCreateSheet::kRecordSize> PlayerCreateSheet::BuildCreateRecord(
    const std::string& name, uint32_t lookId, int32_t face, int32_t hair, int32_t startPlace) {
    std::array<uint8_t, kRecordSize> record{};
    // A longer name is cut at kNameBytes; after a shorter one the rest of the field stays zero
    // from the initialisation.
    std::memcpy(record.data(), name.data(), std::min<size_t>(name.size(), kNameBytes));
    ByteWriter tail;
    tail.U32(lookId).U8(static_cast<uint8_t>(face)).U8(static_cast<uint8_t>(hair)).I32(startPlace);
    // The tail has a fixed place whatever the name's length: look from byte 21, face at 25, hair
    // at 26, start place from 27.
    std::memcpy(record.data() + 21, tail.Bytes().data(), tail.Size());
    return record;
}

// The scene is only borrowed, by the sheet and by its preview, and may be null; the window and the
// preview belong to the sheet.
PlayerCreateSheet::PlayerCreateSheet(int32_t id, DocFrameClass* frame, GateSceneAccess* scene)
    : SheetClass(id, frame), m_pScene(scene) {
    m_pWindow = new CUICreateChar(this);
    m_pPreview = std::make_unique<PlayerDisplayClass>(D3DXVECTOR3(0, 0, 0), scene);
}

PlayerCreateSheet::~PlayerCreateSheet() {
    DeleteVideo();
    delete m_pWindow;
}

uint32_t PlayerCreateSheet::GetChosenType() const {
    return PlayerCreateSheet2::GetChosenLook();
}

void PlayerCreateSheet::DeleteVideo() {
    if (!m_pVideo) return;
    m_pVideo.reset();
    m_bVideoShown = 0;
    // Render hides the scene while the video plays, so closing the video must bring it back.
    if (m_pScene) m_pScene->SetSceneHidden(false);
}

void PlayerCreateSheet::PlayIntroVideo() {
    const GateSheetHooks& hooks = GetGateSheetHooks();
    // The video is tried only when the launcher hook exists and returns 1.
    if (!hooks.launcherToken || hooks.launcherToken() != 1) return;
    const std::string path = FrontEndProgramFolder() + "\\avi";
    FILE* probe = win32::OpenRegularFile(path);
    if (!probe) return;
    std::fclose(probe);
    DeleteVideo();
    auto video = std::make_unique<CVideoTexture>(Halix3DClass::Get());
    // Kept only if it opens; otherwise m_pVideo stays null and the sheet shows its normal scene at
    // once.
    if (video->Open(path.c_str())) m_pVideo = std::move(video);
}

void PlayerCreateSheet::Enter() {
    g_ScreenChangeRequest.Clear();
    PlayIntroVideo();
    const uint32_t look = PlayerCreateSheet2::GetChosenLook();
    if (m_pWindow) m_pWindow->Prepare();
    m_pPreview->UpdatePlayer(HalixID2(look, 0), nullptr);
    const int setting = RaceSettingOf(look);
    // Without a race setting the camera and the preview's position are left as they were.
    if (setting && m_pScene) {
        const D3DXVECTOR3& eye = m_pScene->ScenePoint(GateSceneAccess::RaceEye(setting));
        if (HalixWorldClass* world = HalixWorldClass::GetInstance()) world->ReloadAreaAt(eye.x, eye.y, eye.z);
        if (HalixCamera* camera = CreateSheetCamera())
            camera->SetPositionAndRotation(&eye, &m_pScene->ScenePoint(GateSceneAccess::RaceAngles(setting)));
        const D3DXVECTOR3 spot =
            m_pScene->DropToGround(m_pScene->ScenePoint(GateSceneAccess::RaceSpot(setting)));
        // Home and current position are set to the same spot, so the figure starts out already at
        // home.
        m_pPreview->m_HomePosition = spot;
        m_pPreview->m_CurrentPosition = spot;
        m_pPreview->m_Direction = D3DXVECTOR3(0, 0, 0);
    }
    m_pPreview->SetState(PlayerDisplayClass::kStandHome);
    m_HoldTime = GetPerformanceTime();
}

void PlayerCreateSheet::ApplyCamera() {
    HalixCamera* camera = CreateSheetCamera();
    if (!camera || !m_pScene || !m_nZoomSetting) return;
    camera->SetPositionAndRotation(&m_pScene->ScenePoint(GateSceneAccess::RaceEye(m_nZoomSetting)),
                                   &m_pScene->ScenePoint(GateSceneAccess::RaceAngles(m_nZoomSetting)));
}

// Moves the eye one step closer to the row's limit. The eye is worked out from m_BaseEye and the
// step count instead of being added up, so zooming out retraces the same points. For setting 1,
// two steps put it at the base plus (0, 3, 8).
void PlayerCreateSheet::ZoomIn() {
    const int setting = RaceSettingOf(PlayerCreateSheet2::GetChosenLook());
    if (!setting || !m_pScene) return;
    const RaceRow& row = GetRaceRow(setting);
    // With maxSteps 61, a call at 60 steps still moves to 61, and a call at 61 returns.
    if (m_nCameraSteps > row.maxSteps - 1) return;
    D3DXVECTOR3& eye = m_pScene->ScenePoint(GateSceneAccess::RaceEye(setting));
    // The base must be taken before the eye is overwritten below, since that reference is the
    // scene's own stored point.
    if (m_nCameraSteps == 0 || m_nZoomSetting != setting) {
        m_nZoomSetting = setting;
        m_BaseEye = eye;
    }
    ++m_nCameraSteps;
    eye = m_BaseEye + row.step * static_cast<float>(m_nCameraSteps);
    ApplyCamera();
}

void PlayerCreateSheet::ZoomOut() {
    // Uses the setting remembered by ZoomIn, because m_BaseEye belongs to that race.
    if (m_nCameraSteps <= 0 || !m_nZoomSetting || !m_pScene) return;
    --m_nCameraSteps;
    m_pScene->ScenePoint(GateSceneAccess::RaceEye(m_nZoomSetting)) =
        m_BaseEye + GetRaceRow(m_nZoomSetting).step * static_cast<float>(m_nCameraSteps);
    ApplyCamera();
}

void PlayerCreateSheet::ResetZoom() {
    if (m_nCameraSteps > 0 && m_nZoomSetting && m_pScene) {
        // Puts the unzoomed eye back into the scene; otherwise the next Enter would place the
        // camera at the zoomed point, and the next ZoomIn would take that as its base.
        m_pScene->ScenePoint(GateSceneAccess::RaceEye(m_nZoomSetting)) = m_BaseEye;
        ApplyCamera();
    }
    m_Pitch = m_Yaw = m_Roll = 0.0f;
    m_nCameraSteps = 0;
    m_bZoomInHeld = 0;
    m_bZoomOutHeld = 0;
}

void PlayerCreateSheet::StartZoomIn() {
    m_bZoomInHeld = 1;
    m_bZoomOutHeld = 0;
    m_HoldTime = GetPerformanceTime();
}

void PlayerCreateSheet::StartZoomOut() {
    m_bZoomOutHeld = 1;
    m_bZoomInHeld = 0;
    m_HoldTime = GetPerformanceTime();
}

void PlayerCreateSheet::StepAutoZoom() {
    // The hold time is not renewed after a step, so once the delay has passed, each Render call
    // moves one step until the limit clears the flag.
    const bool due = GetPerformanceTime() - m_HoldTime >= kAutoZoomDelay;
    if (m_bZoomInHeld) {
        const int setting = RaceSettingOf(PlayerCreateSheet2::GetChosenLook());
        // Row 0 gives 0 > -1 here, so a look without a race drops the hold at once.
        if (m_nCameraSteps > GetRaceRow(setting).maxSteps - 1)
            m_bZoomInHeld = 0;
        else if (due)
            ZoomIn();
    }
    if (m_bZoomOutHeld) {
        if (m_nCameraSteps <= 0)
            m_bZoomOutHeld = 0;
        else if (due)
            ZoomOut();
    }
}

void PlayerCreateSheet::SetFace(int32_t index) {
    int32_t face = index;
    // Stepping past either end wraps round: -1 gives the last face, and kFaceCount gives face 0.
    if (face < 0) face = kFaceCount - 1;
    if (face >= kFaceCount) face = 0;
    const GateSheetHooks& hooks = GetGateSheetHooks();
    if (hooks.changeFirstStyle && m_pPreview->GetEntity())
        hooks.changeFirstStyle(m_pPreview->GetEntity(), m_nFace, face);
    // Stored after the hook call, which needs the old face as well as the new one. Without a hook
    // or a preview entity, only the number changes.
    m_nFace = face;
}

void PlayerCreateSheet::SetHair(int32_t index) {
    int32_t hair = index;
    if (hair >= kHairCount) hair = 0;
    if (hair < 0) hair = kHairCount - 1;
    const GateSheetHooks& hooks = GetGateSheetHooks();
    if (hooks.changeSecondStyle && m_pPreview->GetEntity())
        hooks.changeSecondStyle(m_pPreview->GetEntity(), m_nHair, hair);
    m_nHair = hair;
}

void PlayerCreateSheet::SendCreateRequest() {
    if (!m_bBusy) {
        m_Name = m_WindowName.substr(0, 1023);
        m_Record =
            BuildCreateRecord(m_Name, PlayerCreateSheet2::GetChosenLook(), m_nFace, m_nHair, m_nStartPlace);
        CDisposer* disposer = CDisposer::GetInstance();
        // Busy is set only when the send returns 0, so after a failed send the player can try
        // again.
        if (disposer && disposer->SendProtocol(0xA001, m_Record.data()) == 0) m_bBusy = 1;
    }
    // Runs even when a request is already pending and nothing was sent.
    ResetZoom();
}

void PlayerCreateSheet::ShowErrorBox(const char* text) {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (!boxes) return;
    CUIMsgBox* box = boxes->ShowMessageBox(kBoxWindow, kBoxKind, HalixID2(), 0, 0, 0, 0, text ? text : "",
                                           true, false, kErrorBoxLifetime);
    if (box) box->CenterOnScreen();
}

void PlayerCreateSheet::OnCreateFailed(int32_t result) {
    // Result -100 has its own text; every other failure shares 1000006.
    ShowErrorBox(FrontEndText(result == -100 ? 1000001 : 1000006));
    m_bBusy = 0;
}

void PlayerCreateSheet::OnCreateSucceeded() {
    m_bBusy = 0;
    g_ScreenChangeRequest.RequestSheet(ScreenChangeRequest::kSelectPlayer, true);
    m_nFace = 0;
    m_nHair = 0;
    DeleteVideo();
}

void PlayerCreateSheet::GoToClassChoice() {
    g_ScreenChangeRequest.RequestSheet(ScreenChangeRequest::kCreatePlayer2, true);
    m_nFace = 0;
    m_nHair = 0;
    DeleteVideo();
    ResetZoom();
}

void PlayerCreateSheet::Update(double elapsed) {
    if (m_pWindow) {
        m_pWindow->Update(static_cast<float>(elapsed));
        if (m_bBusy) m_pWindow->Update(static_cast<float>(elapsed));
    }
    // The end of the video closes it as a click would.
    if (m_pVideo && m_pVideo->Update() == 0) DeleteVideo();
}

void PlayerCreateSheet::Render(double) {
    StepAutoZoom();
    if (m_pVideo) {
        // Held until the return below, so the frame is copied and drawn under one lock.
        std::lock_guard<std::recursive_mutex> lock(m_pVideo->GetLock());
        m_pVideo->CopyFrameToTexture();
        HalixCamera* camera = CreateSheetCamera();
        const float width = camera ? camera->GetViewportWidth() : 1024.0f;
        const float height = camera ? camera->GetViewportHeight() : 768.0f;
        m_pVideo->DrawCentred(width, height);
        m_bVideoShown = 1;
        if (m_pScene) m_pScene->SetSceneHidden(true);
        // Neither the preview nor the window is drawn while the video is on screen.
        return;
    }
    m_bVideoShown = 0;
    if (m_pScene) m_pScene->SetSceneHidden(false);
    m_pPreview->ShowAt(0.0f, 0.0f, 0.0f, m_Pitch, m_Yaw, m_Roll);
    if (Halix3DClass* system = Halix3DClass::Get()) system->RenderSceneObjects(false, 0.0f, nullptr);
    if (m_pWindow) m_pWindow->Draw();
}

bool PlayerCreateSheet::MouseButton(int button) {
    // While an answer is awaited, no button reaches the window or closes the video.
    if (m_bBusy) return false;
    if (m_pVideo) {
        DeleteVideo();
        // The click that closes the video is used up and does not reach the window beneath.
        return false;
    }
    if (!m_pWindow) return false;
    switch (button) {
        case 0:
            return m_pWindow->OnLButtonDown();
        case 1:
            return m_pWindow->OnLButtonUp();
        case 2:
            if (!m_pWindow->OnRButtonDown()) return false;
            // Dragging starts only if the window took the press, and the current mouse position
            // becomes the reference for the first move.
            m_bDragging = 1;
            if (InputDeviceClass* input = InputDeviceClass::GetInstance()) m_nLastMouseX = input->GetMouseX();
            return true;
        // Every button value other than 0, 1 and 2 is handled as the right button's release.
        default:
            if (!m_pWindow->OnRButtonUp()) return false;
            m_bDragging = 0;
            return true;
    }
}

void PlayerCreateSheet::OnMouseMove() {
    if (m_pVideo) return;
    if (m_pWindow) m_pWindow->OnMouseMove();
    if (!m_bDragging) return;
    InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (!input) return;
    const int32_t x = input->GetMouseX();
    // Only the direction counts, not the distance: moving from 300 to 301 or from 300 to 350 turns
    // the figure by one kDragStep.
    m_Yaw += x > m_nLastMouseX ? -kDragStep : kDragStep;
    m_nLastMouseX = x;
}

void PlayerCreateSheet::OnMouseWheel(int32_t delta) {
    // The wheel takes over from a held zoom, which would otherwise go on stepping in Render.
    m_bZoomInHeld = 0;
    m_bZoomOutHeld = 0;
    if (delta < 1)
        ZoomOut();
    else
        ZoomIn();
    if (m_pWindow) m_pWindow->OnMouseWheel(delta);
}

uint32_t PlayerCreateSheet::GetChosenLookId() const {
    return PlayerCreateSheet2::GetChosenLook();
}
