/*
 * Runs the character selection of the gate: slots, 3D previews, click areas, dialogs and the
 * delete, seal and rename requests. Slot data lives in a global array that outlasts the sheet,
 * while previews, spots and click areas are held here under the same index. Enter sets up camera,
 * light and spots; when slot data is in place, UpdateCharacterSlots builds the previews, and
 * Render steps and draws them. A click goes through Select, which also moves the previews. m_bBusy
 * is set when a request has been sent and holds back clicks and further requests, and leaving the
 * sheet goes through g_ScreenChangeRequest.
 */
#include "frontend/SelectPlayerSheetClass3.h"

#include <cmath>
#include <cstring>
#include <string>

#include "core/CFeatureSwitch.h"
#include "core/CVariableManagerClass.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "frontend/CUISelectCharacter.h"
#include "frontend/FrontEndWindow.h"
#include "frontend/GateSceneAccess.h"
#include "frontend/GateSheetHooks.h"
#include "frontend/PlayerDisplayClass.h"
#include "net/CDisposer.h"
#include "net/LoginValues.h"
#include "net/ScreenChangeRequest.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlButton.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/EditControlClass.h"
#include "ui/FontClass.h"
#include "world/CMapPreference.h"
#include "world/EnviornmentSystemClass.h"
#include "world/HalixWorldClass.h"

namespace {

constexpr int32_t kSelectLocalCharacter = 27;
constexpr float kSelectClickHalfWidth = 40.0f;
constexpr float kSelectClickHeight = 200.0f;

// Local mode is on for any LOCALMODE value other than 0, and off when there is no variable
// manager.
bool SelectLocalMode() {
    CVariableManagerClass* variables = CVariableManagerClass::GetInstance();
    return variables && variables->GetFloat("LOCALMODE") != 0.0f;
}

bool SelectFeature(uint32_t feature) {
    return CFeatureSwitch::Instance().IsEnabled(feature);
}

HalixCamera* SelectCamera() {
    Halix3DClass* system = Halix3DClass::Get();
    return system ? system->GetCamera() : nullptr;
}

// A '#' in the name marks a character that must be renamed, but only while the feature is switched
// on. Select then offers the dialog, and EnterGame refuses to go on.
bool SelectNameNeedsChange(const GateCharacterSlot& slot) {
    return SelectFeature(SelectPlayerSheetClass3::kNameChangeFeature) && std::strchr(slot.name, '#');
}

// GetSlot returns this by reference for an index out of range, so it has to live as long as the
// program.
const GateCharacterSlot kSelectEmptySlot{};

}  // namespace

SelectPlayerSheetClass3::SelectPlayerSheetClass3(int32_t id, DocFrameClass* frame, GateSceneAccess* scene)
    : SheetClass(id, frame), m_pScene(scene) {
    m_pWindow = new CUISelectCharacter(this);
    // The spots must be known before the previews are made, since each preview takes its spot as
    // its home position.
    ComputeSpots();
    for (int i = 0; i < kGateCharacterSlots; ++i)
        m_Previews[static_cast<size_t>(i)] =
            std::make_unique<PlayerDisplayClass>(m_Spots[static_cast<size_t>(i)], scene);
    // The array is global and may still hold characters from an earlier sheet, so every slot is
    // marked empty before anything reads it.
    GateCharacterSlot* slots = GetGateCharacterSlots();
    for (int i = 0; i < kGateCharacterSlots; ++i) {
        slots[i].present = 0;
        slots[i].typeWord = 0xFFFFFFFFu;
        slots[i].state = 0;
        slots[i].furtherNumber1 = 0;
        for (auto& e : slots[i].equipment) e = GateCharacterSlot::Equipment();
    }
    // This comes last because it builds previews, which must already exist, and because the loop
    // above would empty the slots again.
    if (SelectLocalMode()) InitLocalSlots();
}

SelectPlayerSheetClass3::~SelectPlayerSheetClass3() {
    // Both box callbacks capture this sheet, so they are detached before it goes away.
    CloseWaitBox();
    // The slot message stays with the box manager until it ends; it must not call back into us.
    if (m_pLastMessageBox) m_pLastMessageBox->m_OnEnd = nullptr;
    delete m_pWindow;
}

// Does no range check; the index must already be known to lie within the slots. GetSlot is the
// checked variant.
GateCharacterSlot& SelectPlayerSheetClass3::Slot(int32_t index) {
    return GetGateCharacterSlots()[index];
}

const GateCharacterSlot& SelectPlayerSheetClass3::GetSlot(int32_t index) const {
    if (index < 0 || index >= kGateCharacterSlots) return kSelectEmptySlot;
    return GetGateCharacterSlots()[index];
}

PlayerDisplayClass* SelectPlayerSheetClass3::GetPreview(int32_t index) const {
    if (index < 0 || index >= kGateCharacterSlots) return nullptr;
    return m_Previews[static_cast<size_t>(index)].get();
}

CUIControlButton* SelectPlayerSheetClass3::GetClickArea(int32_t index) const {
    if (index < 0 || index >= kGateCharacterSlots) return nullptr;
    return m_ClickAreas[static_cast<size_t>(index)].get();
}

const char* SelectPlayerSheetClass3::GetSlotName(int32_t index) const {
    return GetSlot(index).name;
}

// Fills the first three slots with fixed characters, ids 10 to 12, in place of received data, and
// then takes the same path as received data through UpdateCharacterSlots.
void SelectPlayerSheetClass3::InitLocalSlots() {
    static const char* const kNames[3] = {"localmode", "localmode2", "localmode3"};
    static const uint8_t kFaces[3] = {0, 2, 2};
    for (int i = 0; i < 3; ++i) {
        GateCharacterSlot& slot = Slot(i);
        slot = GateCharacterSlot();
        slot.present = 1;
        slot.id = static_cast<uint32_t>(10 + i);
        slot.typeWord = 0x30180;
        std::strncpy(slot.name, kNames[i], sizeof(slot.name) - 1);
        slot.level = 99;
        slot.appearance1 = 0;
        slot.appearance2 = kFaces[i];
        // 255 here makes UpdateCharacterSlots skip the style colour.
        slot.thirdPart = 255;
        slot.thirdVariant = 255;
    }
    UpdateCharacterSlots();
}

// Drops each scene spot to the ground. Without a scene all spots are the origin.
void SelectPlayerSheetClass3::ComputeSpots() {
    for (int i = 0; i < kGateCharacterSlots; ++i)
        m_Spots[static_cast<size_t>(i)] =
            m_pScene ? m_pScene->DropToGround(m_pScene->ScenePoint(GateSceneAccess::kCharacterSpot + i))
                     : D3DXVECTOR3(0, 0, 0);
}

void SelectPlayerSheetClass3::RefreshWindowButtons() {
    if (m_pWindow) m_pWindow->RefreshButtons();
}

// Prepares the sheet each time it is shown. The order matters: the camera is placed and the world
// area around its eye reloaded before the spots are dropped to the ground, and the click areas are
// projected only once the camera stands in its final place.
void SelectPlayerSheetClass3::Enter() {
    const GateSheetHooks& hooks = GetGateSheetHooks();
    // The fixed volumes are only a fallback, for when the options hook is missing or returns
    // false.
    if (!(hooks.applySoundOptions && hooks.applySoundOptions()) && hooks.setVolumes)
        hooks.setVolumes(1.0f, 0.36f, 1.0f);
    CloseWaitBox();
    // BuildClickAreas does nothing while the first area exists, so old areas must go or they would
    // keep the projection of an earlier camera.
    for (auto& area : m_ClickAreas) area.reset();
    m_nSelected = -1;
    RefreshWindowButtons();

    HalixCamera* camera = SelectCamera();
    if (camera && m_pScene) {
        // Only the far plane changes here; EnterGame sets it to the game's value on the way out.
        camera->SetProjection(camera->GetFov(), camera->GetViewportWidth(), camera->GetViewportHeight(),
                              camera->GetNearPlane(), kSelectFarPlane);
        camera->SetPositionAndRotation(&m_pScene->ScenePoint(GateSceneAccess::kSelectEye),
                                       &m_pScene->ScenePoint(GateSceneAccess::kSelectAngles));
        if (HalixWorldClass* world = HalixWorldClass::GetInstance()) {
            const D3DXVECTOR3& eye = *camera->GetEyePosition();
            world->ReloadAreaAt(eye.x, eye.y, eye.z);
        }
    }
    ComputeSpots();
    for (int i = 0; i < kGateCharacterSlots; ++i) {
        PlayerDisplayClass& preview = *m_Previews[static_cast<size_t>(i)];
        preview.m_HomePosition = m_Spots[static_cast<size_t>(i)];
        preview.m_CurrentPosition = m_Spots[static_cast<size_t>(i)];
        // This facing lasts only for previews without an entity. For the others SetState replaces
        // it with the direction from the spot to the camera's eye.
        if (camera) preview.m_Direction = -*camera->GetViewDirection();
        preview.SetState(PlayerDisplayClass::kStandHome);
    }

    // A missing file still applies: the scene gets the cleared values, not the last scene's light.
    CMapPreference preference;
    preference.Load(FrontEndProgramFolder() + "\\world\\pref\\ui.prf");
    preference.ApplyLightingAndFog(false);
    if (EnviornmentSystemClass* environment = EnviornmentSystemClass::GetInstance())
        environment->SetActive(false);

    m_bBusy = 0;
    // The box appears only while slot data is still awaited: UpdateCharacterSlots clears the flag,
    // and showing the box clears it too, so a later Enter does not bring it up again.
    if (!SelectLocalMode() && m_bShowWaitBox) {
        ShowWaitBox();
        m_bShowWaitBox = 0;
    }
    BuildClickAreas();
    m_SealPendingId = 0;
    m_SealPendingValue = 0;
}

void SelectPlayerSheetClass3::ShowWaitBox() {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (!boxes) return;
    CUIMsgBox* box = boxes->ShowMessageBox(kBoxWindow, kBoxKind, HalixID2(), 0, 0, 0, 0,
                                           FrontEndText(kWaitText), false, false, 0.0f);
    if (!box) return;
    box->CenterOnScreen();
    m_pWaitBox = box;
    // When the box ends by itself the pointer is dropped, so neither the input checks nor
    // CloseWaitBox use a box that is gone.
    box->m_OnEnd = [this](int) { m_pWaitBox = nullptr; };
}

void SelectPlayerSheetClass3::CloseWaitBox() {
    CUIMsgBox* box = m_pWaitBox;
    // The pointer is cleared and the callback removed before closing, so the closing cannot call
    // back into this sheet.
    m_pWaitBox = nullptr;
    if (!box) return;
    box->m_OnEnd = nullptr;
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->CloseBox(box);
}

// Turns each character spot into a screen rectangle for the mouse by projecting two opposite
// corners of an upright box that faces the camera.
void SelectPlayerSheetClass3::BuildClickAreas() {
    if (m_ClickAreas[0]) return;
    HalixCamera* camera = SelectCamera();
    if (!camera || !m_pScene) return;
    const D3DXMATRIX& view = camera->GetView();
    // The first column of the view matrix is the camera's right axis in world space. Scaled to 40
    // units, it keeps the box square to the view whichever way the camera is turned.
    D3DXVECTOR3 axis(view._11, view._21, view._31);
    const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    if (length > 0.0f) axis = axis * (kSelectClickHalfWidth / length);
    for (int i = 0; i < kGateCharacterSlots; ++i) {
        const D3DXVECTOR3& spot = m_pScene->ScenePoint(GateSceneAccess::kCharacterSpot + i);
        // For a spot at (100, 0, 300) and an axis of (40, 0, 0) the corners are (60, 200, 300) and
        // (140, 0, 300): 80 units wide and 200 high.
        D3DXVECTOR3 upper = spot - axis;
        upper.y += kSelectClickHeight;
        D3DXVECTOR3 lower = spot + axis;
        // Puts the lower corner back at the height of the spot, in case the axis is tilted.
        lower.y = spot.y;
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        camera->WorldToScreen(&upper, &x1, &y1);
        camera->WorldToScreen(&lower, &x2, &y2);
        auto area = std::make_unique<CUIControlButton>();
        area->SetPosition(x1, y1);
        area->m_Width = std::abs(x2 - x1);
        area->m_Height = std::abs(y2 - y1);
        m_ClickAreas[static_cast<size_t>(i)] = std::move(area);
    }
}

// Rebuilds the preview of every occupied slot from the slot data, including those that have not
// changed, and stands them all at home. It may block, since UpdatePlayer waits for each model. The
// selection is left alone, so a caller that needs it cleared does that itself.
void SelectPlayerSheetClass3::UpdateCharacterSlots() {
    ComputeSpots();
    const GateSheetHooks& hooks = GetGateSheetHooks();
    for (int i = 0; i < kGateCharacterSlots; ++i) {
        const GateCharacterSlot& slot = Slot(i);
        // An empty slot is passed over with its old entity still in place; whoever empties a slot
        // has to release the entity, as ClearSelectedSlot does.
        if (!slot.present) continue;
        PlayerDisplayClass& preview = *m_Previews[static_cast<size_t>(i)];
        preview.UpdatePlayer(HalixID2(slot.typeWord, 0), slot.equipment);
        preview.m_HomePosition = m_Spots[static_cast<size_t>(i)];
        preview.m_CurrentPosition = m_Spots[static_cast<size_t>(i)];
        preview.m_Direction = D3DXVECTOR3(0, 0, 0);
        // Must follow UpdatePlayer, as SetState ignores a preview without an entity. It also
        // replaces the zero direction set above when there is a camera.
        preview.SetState(PlayerDisplayClass::kStandHome);
        EntityObjectClass* entity = preview.GetEntity();
        if (!entity) continue;
        if (hooks.changeSecondStyle) hooks.changeSecondStyle(entity, 0, slot.appearance1);
        if (hooks.changeFirstStyle) hooks.changeFirstStyle(entity, 0, slot.appearance2);
        // Both 0 and 255 mean that there is no third style to colour.
        if (slot.thirdPart != 0 && slot.thirdPart != 255 && hooks.changeStyleColor) {
            const int part = hooks.stylePartIndex ? hooks.stylePartIndex(slot.thirdPart) : slot.thirdPart;
            hooks.changeStyleColor(entity, -1, -1, slot.thirdVariant, part);
        }
    }
    // The slot data has arrived, so the wait ends here and the next Enter shows no box.
    CloseWaitBox();
    m_bShowWaitBox = 0;
}

bool SelectPlayerSheetClass3::AllSlotsUsed() const {
    for (int i = 0; i < kGateCharacterSlots; ++i)
        if (!GetSlot(i).present) return false;
    return true;
}

void SelectPlayerSheetClass3::GoToCreation() {
    g_ScreenChangeRequest.RequestSheet(ScreenChangeRequest::kCreatePlayer2, true);
}

// Makes a slot the selected one and sends the previous character home. The slot must be in range
// and occupied, which the callers check. If the same slot is selected again, its new state
// directly replaces the run home.
void SelectPlayerSheetClass3::Select(int32_t slot, int32_t previewState) {
    if (SelectedValid()) m_Previews[static_cast<size_t>(m_nSelected)]->SetState(PlayerDisplayClass::kRunHome);
    PlayFrontEndSound("click.wav");
    m_nSelected = slot;
    m_Previews[static_cast<size_t>(slot)]->SetState(previewState);
    if (SelectNameNeedsChange(Slot(slot))) OpenNameChangeDialog();
    if (m_pWindow) m_pWindow->EnablePickButtons();
}

// Picks the first occupied slot with this id whose state is 0. Without a match the selection stays
// as it is.
void SelectPlayerSheetClass3::SelectSlotById(uint32_t characterId, int32_t previewState) {
    for (int i = 0; i < kGateCharacterSlots; ++i) {
        const GateCharacterSlot& slot = Slot(i);
        if (slot.present && slot.id == characterId && slot.state == 0) {
            Select(i, previewState);
            return;
        }
    }
}

// Offers the press to one layer after another: the wait box blocks everything, then an open notice
// or name dialog takes all input, then a running request blocks the rest, and only then come the
// window and the click areas. ClickSlot follows the same order, so press and release reach the
// same layer.
bool SelectPlayerSheetClass3::LButtonDown() {
    if (m_pWaitBox) return false;
    if (m_pNoticeDialog) return m_pNoticeDialog->OnLButtonDown();
    if (m_pNameDialog) return m_pNameDialog->OnLButtonDown();
    if (m_bBusy) return false;
    if (m_pWindow && m_pWindow->OnLButtonDown()) return true;
    for (int i = 0; i < kGateCharacterSlots; ++i)
        if (i != m_nSelected && m_ClickAreas[static_cast<size_t>(i)] &&
            m_ClickAreas[static_cast<size_t>(i)]->OnLButtonDown())
            return true;
    return false;
}

bool SelectPlayerSheetClass3::ClickSlot() {
    if (m_pWaitBox) return false;
    if (m_pNoticeDialog) return m_pNoticeDialog->OnLButtonUp();
    if (m_pNameDialog) return m_pNameDialog->OnLButtonUp();
    if (m_bBusy) return false;
    if (m_pWindow && m_pWindow->OnLButtonUp()) return true;
    for (int i = 0; i < kGateCharacterSlots; ++i) {
        CUIControlButton* area = m_ClickAreas[static_cast<size_t>(i)].get();
        // The selected slot is skipped, so a click on its home area does not start its run again.
        if (i == m_nSelected || !area || !area->OnLButtonUpInside()) continue;
        const GateCharacterSlot& slot = Slot(i);
        if (slot.present && slot.state == 0) Select(i, PlayerDisplayClass::kRunToFront);
        // The click counts as used even when the slot is empty or its state forbids selecting it.
        return true;
    }
    return false;
}

bool SelectPlayerSheetClass3::MouseMove() {
    if (m_pWaitBox) return false;
    if (m_pNoticeDialog) return m_pNoticeDialog->OnMouseMove();
    if (m_pNameDialog) return m_pNameDialog->OnMouseMove();
    if (m_pWindow) m_pWindow->OnMouseMove();
    return false;
}

// Advances the dialogs first and the rest only when they let it through: an unanswered dialog
// returns early, which also holds back the automatic selection, the automatic start and the
// window's own update.
void SelectPlayerSheetClass3::Update(double elapsed) {
    const float dt = static_cast<float>(elapsed);
    if (m_pNoticeDialog) {
        m_pNoticeDialog->Update(dt);
        if (m_pNoticeDialog->GetResult() == 0) return;
        if (m_pNoticeDialog->GetResult() == CUIChildDlg::kOk) {
            m_pNoticeDialog->SetResult(0);
            m_pNoticeDialog->Hide();
            // Once the notice is confirmed the same call goes on, so a name dialog beneath it
            // becomes active without losing a frame.
            m_pNoticeDialog.reset();
        }
    }
    if (m_pNameDialog && SelectFeature(kNameChangeFeature)) {
        m_pNameDialog->Update(dt);
        const int32_t answer = m_pNameDialog->GetResult();
        if (answer == 0) return;
        if (answer == CUIChildDlg::kOk) {
            char typed[EditControlClass::kTextBytes] = {};
            if (EditControlClass* edit = m_pNameDialog->GetEditBox()) edit->GetText(typed);
            const std::string name = std::string(typed).substr(0, 63);
            // A rejected name opens a notice on top and leaves the name dialog open for another
            // try.
            if (ValidateNewName(name.c_str()) && !m_bBusy && SelectedValid()) {
                // The 0xE007 body is the character id in 4 bytes, then up to 20 bytes of name; the
                // last byte always stays zero. "Ann" fills bytes 4 to 6 and leaves the remainder
                // zero.
                struct {
                    uint8_t bytes[25];
                } body{};
                const uint32_t id = Slot(m_nSelected).id;
                std::memcpy(body.bytes, &id, 4);
                std::memcpy(body.bytes + 4, name.data(), std::min<size_t>(name.size(), 20));
                CDisposer* disposer = CDisposer::GetInstance();
                // A result of 0 means the request was sent. Only then are the name and slot
                // remembered and the sheet locked, so a failed send can be tried again at once.
                if (disposer && disposer->SendProtocol(0xE007, &body) == 0) {
                    m_NewName = name.substr(0, 20);
                    m_nNameChangeSlot = m_nSelected;
                    m_bBusy = 1;
                }
            }
            if (m_pNameDialog) {
                // Resetting the result keeps the same confirmation from being handled again on the
                // next update.
                m_pNameDialog->SetResult(0);
                m_pNameDialog->ClearInput();
            }
        } else if (answer == CUIChildDlg::kCancel) {
            CloseNameChangeDialog();
        }
    }
    // The id is used once and cleared even when no slot matches. The character appears directly at
    // the front instead of running there.
    if (m_SelectNextId != 0) {
        SelectSlotById(m_SelectNextId, PlayerDisplayClass::kStandFront);
        m_SelectNextId = 0;
    }
    CVariableManagerClass* variables = CVariableManagerClass::GetInstance();
    if (!m_pWaitBox && variables) {
        // CharacterIndex counts from 1, so 3 selects slot 2 and enters the game at once. While the
        // wait box is open the value stays untouched and is acted on later.
        const float index = variables->GetFloat("CharacterIndex");
        if (index > 0.0f) {
            if (index <= 4.0f) {
                m_nSelected = static_cast<int32_t>(index) - 1;
                EnterGame();
            }
            // Resetting the variable makes it work once; a value above 4 is dropped here without
            // effect.
            variables->SetFloat("CharacterIndex", 0.0f);
        }
    }
    if (m_pWindow) m_pWindow->Update(dt);
}

// Returns true for a usable name and otherwise opens a notice with the reason. Results 1 to 6
// choose their own text, such as 1000004 for 5, and others get 1000008. Without a font object
// there is no check and the name passes.
bool SelectPlayerSheetClass3::ValidateNewName(const char* name) {
    FontClass* font = FontClass::GetInstance();
    const int result = font ? font->ValidateName(name) : 0;
    if (result == 0) return true;
    int32_t text = 1000008;
    switch (result) {
        case 1:
        case 2:
            text = 1000002;
            break;
        case 3:
        case 4:
            text = 1000007;
            break;
        case 5:
            text = 1000004;
            break;
        case 6:
            text = 1000009;
            break;
        default:
            break;
    }
    ShowNoticeDialog(FrontEndText(text));
    return false;
}

void SelectPlayerSheetClass3::ShowNoticeDialog(const char* text) {
    m_pNoticeDialog =
        std::make_unique<CUIChildDlg>(kDialogWindow, 100, 100, 100, 100, text, 0, true, false, false);
    m_pNoticeDialog->CenterHorizontally(200);
    m_pNoticeDialog->Show();
}

void SelectPlayerSheetClass3::OpenNameChangeDialog() {
    m_pNameDialog.reset();
    m_pNameDialog = std::make_unique<CUIChildDlg>(kDialogWindow, 100, 100, 100, 100, FrontEndText(206), 0,
                                                  true, true, true, false, 20);
    m_pNameDialog->CenterOnScreen();
    m_pNameDialog->Show();
}

void SelectPlayerSheetClass3::CloseNameChangeDialog() {
    if (!m_pNameDialog) return;
    m_pNameDialog->Hide();
    m_pNameDialog.reset();
}

// Starts the game with the selected character. Nothing happens without a selection or when the
// slot's state is not 0, and a name that must be changed opens the rename dialog with a notice
// over it instead.
void SelectPlayerSheetClass3::EnterGame() {
    if (!SelectedValid()) return;
    const GateCharacterSlot& slot = Slot(m_nSelected);
    if (SelectNameNeedsChange(slot)) {
        ShowNoticeDialog(FrontEndText(210));
        OpenNameChangeDialog();
        return;
    }
    if (slot.state != 0) return;
    g_SelectedCharacterNumber = static_cast<int32_t>(slot.id);
    Services().Screens().SetLoginStep(kMapLoginStep);
    // Drops any sheet change still pending, so that only the request to connect remains.
    g_ScreenChangeRequest.Clear();
    // Has to follow the assignment from the slot, since local mode replaces that id with a fixed
    // one.
    if (SelectLocalMode()) g_SelectedCharacterNumber = kSelectLocalCharacter;
    g_ScreenChangeRequest.RequestSheet(ScreenChangeRequest::kConnectGame, true);
    // Undoes what Enter set for this sheet: the far plane goes to the game's distance and the
    // environment is switched on again.
    if (HalixCamera* camera = SelectCamera()) camera->SetFarPlane(kGameFarPlane);
    if (EnviornmentSystemClass* environment = EnviornmentSystemClass::GetInstance())
        environment->SetActive(true);
}

// Sends the 4-byte id of the selected slot as the whole body and returns true if the send
// succeeded. The selection must be valid, as it indexes the slots unchecked.
bool SelectPlayerSheetClass3::SendCharacterRequest(uint16_t message) {
    const uint32_t id = Slot(m_nSelected).id;
    CDisposer* disposer = CDisposer::GetInstance();
    return disposer && disposer->SendProtocol(message, &id) == 0;
}

void SelectPlayerSheetClass3::RequestDelete(int32_t slot) {
    if (m_bBusy || slot < 0 || slot >= kGateCharacterSlots) return;
    if (Slot(slot).state != 0) return;
    // The id sent is that of the slot just checked, and the answer empties that same slot.
    const uint32_t id = Slot(slot).id;
    CDisposer* disposer = CDisposer::GetInstance();
    if (!disposer || disposer->SendProtocol(0xA002, &id) != 0) return;
    // Stored only after a successful send; ClearSelectedSlot uses it in preference to the
    // selection and then sets it back to -1.
    m_nDeleteSlot = slot;
    m_bBusy = 1;
}

void SelectPlayerSheetClass3::RequestSeal() {
    if (m_bBusy || !SelectedValid() || Slot(m_nSelected).state != 0) return;
    // Forgets an earlier pending seal first, so its value cannot be shown while the new answer is
    // awaited.
    m_SealPendingId = 0;
    m_SealPendingValue = 0;
    if (SendCharacterRequest(0xA004)) m_bBusy = 1;
}

void SelectPlayerSheetClass3::RequestSealConfirm() {
    if (m_bBusy || !SelectedValid() || Slot(m_nSelected).state != 0) return;
    if (SendCharacterRequest(0xA003)) m_bBusy = 1;
}

// The stored seal value belongs to one character id, so it counts only while that character is
// selected and its state is still 0. GetSealPendingValue gives 0 in every other case.
bool SelectPlayerSheetClass3::IsSealPendingSelected() const {
    if (!SelectedValid()) return false;
    const GateCharacterSlot& slot = GetSlot(m_nSelected);
    return slot.state == 0 && slot.id == m_SealPendingId;
}

uint64_t SelectPlayerSheetClass3::GetSealPendingValue() const {
    return IsSealPendingSelected() ? m_SealPendingValue : 0;
}

void SelectPlayerSheetClass3::ShowGateError(int32_t code) {
    ScreenServices& screens = Services().Screens();
    // The error box appears only while the gate frame is current, so an answer that arrives after
    // leaving it shows nothing.
    if (screens.CurrentFrameId() == kGateFrameId) screens.ShowLoginErrorBox(code);
}

void SelectPlayerSheetClass3::ShowNotice(int32_t textId) {
    ShowSlotMessage(FrontEndText(textId));
}

void SelectPlayerSheetClass3::ShowSlotMessage(const char* text) {
    // The text is kept before a box is attempted, so the last message can be read even when no box
    // manager exists.
    m_LastMessage = text ? text : "";
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (!boxes) return;
    CUIMsgBox* box = boxes->ShowMessageBox(kBoxWindow, kBoxKind, HalixID2(), 0, 0, 0, 0,
                                           m_LastMessage.c_str(), true, false, kSlotMessageLifetime);
    if (!box) return;
    box->CenterOnScreen();
    // Shifts the centred box up by 90.
    box->SetPosition(box->m_X, box->m_Y - 90);
    m_pLastMessageBox = box;
    box->m_OnEnd = [this](int) { m_pLastMessageBox = nullptr; };
}

// Empties a slot after its deletion was answered, then rebuilds the remaining previews, clears the
// selection and unlocks the sheet. The slot remembered by RequestDelete is taken first and the
// selected one only if none was remembered.
void SelectPlayerSheetClass3::ClearSelectedSlot() {
    const int32_t index = m_nDeleteSlot >= 0 ? m_nDeleteSlot : m_nSelected;
    m_nDeleteSlot = -1;
    if (index >= 0 && index < kGateCharacterSlots) {
        GateCharacterSlot& slot = Slot(index);
        slot.typeWord = 0xFFFFFFFFu;
        slot.present = 0;
        slot.state = 0;
        slot.furtherNumber1 = 0;
        for (uint32_t& v : slot.values) v = 0;
        for (auto& e : slot.equipment) e = GateCharacterSlot::Equipment();
        // Needed because UpdateCharacterSlots skips empty slots and would leave the deleted
        // character's entity in memory.
        m_Previews[static_cast<size_t>(index)]->ReleaseEntity();
    } else {
        ClientLogOnce("select.delete-none", "deletion answer without a selected character");
    }
    UpdateCharacterSlots();
    m_nSelected = -1;
    RefreshWindowButtons();
    // Unlocks even when no slot was found, otherwise the sheet would accept no more clicks.
    m_bBusy = 0;
}

void SelectPlayerSheetClass3::OnCharacterCheck(int32_t result, uint32_t id, uint32_t low, uint32_t high) {
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // A high of 1 and a low of 2 give 0x100000002.
    OnSealStartAnswer(result, id, static_cast<uint64_t>(high) << 32 | low);
}

// Sorts the first seal answer: 0 asks for the confirmation, the pending result stores the id and
// value before the window's dialog opens, because that dialog's data is read from them, and
// anything else is treated as a final failure.
void SelectPlayerSheetClass3::OnSealStartAnswer(int32_t result, uint32_t characterId, uint64_t value) {
    if (result == 0) {
        RequestSealConfirm();
    } else if (result == kSealPendingResult) {
        m_SealPendingId = characterId;
        m_SealPendingValue = value;
        if (m_pWindow) m_pWindow->ShowSealDialog();
    } else {
        OnSealAnswer(result, characterId);
    }
}

void SelectPlayerSheetClass3::OnSealAnswer(int32_t result, uint32_t characterId) {
    int32_t found = -1;
    // Id 0 never matches, so an answer without a character cannot hit an empty slot whose id is 0.
    for (int i = 0; i < kGateCharacterSlots && found < 0 && characterId != 0; ++i)
        if (Slot(i).id == characterId) found = i;
    if (found < 0) {
        ShowGateError(20);
        return;
    }
    if (result == 0) {
        ShowSlotMessage(FrontEndText(2031));
        // State 1 keeps the slot from being selected, deleted or entered, and Render adds a text
        // to its name.
        Slot(found).state = 1;
        m_Previews[static_cast<size_t>(found)]->SetState(PlayerDisplayClass::kRunHome);
        m_nSelected = -1;
        m_SealPendingId = 0;
        m_SealPendingValue = 0;
    } else if (result >= -1117 && result <= -1115) {
        ShowGateError(result);
    } else if (result >= -1114 && result <= -1101) {
        // -1114 shows 33 down to -1101 showing 20.
        ShowGateError(-result - 1081);
    } else {
        ShowGateError(19);
    }
}

// Steps and draws the previews, then the other scene objects, then the interface. The dialogs come
// last with the notice on top, matching the order in which they receive the mouse.
void SelectPlayerSheetClass3::Render(double elapsed) {
    for (int i = 0; i < kGateCharacterSlots; ++i) {
        const GateCharacterSlot& slot = Slot(i);
        PlayerDisplayClass& preview = *m_Previews[static_cast<size_t>(i)];
        if (!slot.present || !preview.GetEntity()) continue;
        // The state machine advances here and not in Update, so characters keep moving while a
        // dialog holds Update back. Stepping before Show draws this frame's position.
        preview.Step(static_cast<float>(elapsed));
        preview.Show();
        std::string label = slot.name;
        bool timer = false;
        if (slot.state == 1) {
            // State 1 only extends the label, while state 101 also shows furtherNumber1 as a
            // countdown in seconds above the name.
            label += FrontEndText(2042);
        } else if (slot.state == 101) {
            label += FrontEndText(2058);
            timer = true;
        }
        preview.DrawLabel(label.c_str(), timer, static_cast<int32_t>(slot.furtherNumber1));
    }
    if (Halix3DClass* system = Halix3DClass::Get()) system->RenderSceneObjects(false, 0.0f, nullptr);
    if (m_pWindow) m_pWindow->Draw();
    if (m_pNameDialog) m_pNameDialog->Draw();
    if (m_pNoticeDialog) m_pNoticeDialog->Draw();
}
