/*
 * Routes the mouse to a chat window's two popups and its resize frame, and places and draws them.
 * Press and Release answer with three states: nullopt leaves the event to the window, while true
 * and false both mean that a popup was open and dealt with it. Both ask the options popup first,
 * so while it is visible the line-count popup gets no click. The `resizing` flag is a reference to
 * the owner's own, which is why const methods can clear it.
 */
#include "windows/chat/ChatWindowPopups.h"

#include "ui/CMouseHandler.h"
#include "ui/CUIBase.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIFlexibleSizeWindow.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIWindowFrame.h"
#include "windows/chat/CChatOption.h"
#include "windows/chat/CUIChatWindowSize.h"

int ChatMouseX() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    return input ? input->GetMouseX() : 0;
}

int ChatMouseY() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    return input ? input->GetMouseY() : 0;
}

void ChatTakeMouse() {
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->SetUITookMouse(true);
}

std::unique_ptr<CUIFlexibleSizeWindow> BuildChatResizeFrame(CUIBase& window, int firstTexture, int maxWidth,
                                                            int maxHeight, const ChatFrameMargins& margins) {
    CUIControlBase* pieces[9];
    // The nine pieces are consecutive control ids: a firstTexture of 40 fetches 40 to 48.
    for (int i = 0; i < 9; ++i) pieces[i] = window.GetControl(firstTexture + i);
    auto frame = CreateNinePieceFrame(pieces, window.m_X, window.m_Y, window.m_Width, window.m_Height);
    if (!frame) return frame;
    // The limits arrive for the window, but the frame is smaller by its margins: a maxWidth of 400
    // with margins 10 and 6 gives 384.
    frame->m_MaxWidth = maxWidth - margins.left - margins.right;
    frame->m_MaxHeight = maxHeight - margins.top - margins.bottom;
    frame->SetResizable(false);
    return frame;
}

bool ChatPopups::IsMouseOver() const {
    const int x = ChatMouseX(), y = ChatMouseY();
    if (options && options->IsVisible() && options->IsPointInside(x, y)) return true;
    return sizePopup && sizePopup->IsVisible() && sizePopup->IsPointInside(x, y);
}

void ChatPopups::Draw() const {
    if (options && options->IsVisible()) options->Draw();
    if (sizePopup && sizePopup->IsVisible()) sizePopup->Draw();
}

void ChatPopups::Close() const {
    if (options) options->Hide();
    if (sizePopup) sizePopup->Hide();
    if (resizing && frame) frame->EndResize();
    // Cleared even when there is no frame, so no stale resize survives in the owner.
    resizing = false;
}

void ChatPopups::PlaceFrame(const CUIBase& window, bool rightHalf, const ChatFrameMargins& margins) const {
    if (!frame) return;
    // In the right half the frame starts at the window's own left edge. With width 300 and margins
    // 10 and 5 it is 295 wide there, against 285 in the left half.
    const int left = rightHalf ? 0 : margins.left;
    frame->SetRect(window.m_X + left, window.m_Y + margins.top, window.m_Width - left - margins.right,
                   window.m_Height - margins.top - margins.bottom);
}

void ChatPopups::ShowSizePopup() const {
    if (!sizePopup) return;
    sizePopup->Show();
    sizePopup->m_X = ChatMouseX();
    // Subtracting the height puts the popup's bottom edge at the pointer, so it opens upwards:
    // mouse y 500 and height 120 give 380.
    sizePopup->m_Y = ChatMouseY() - sizePopup->m_Height;
    sizePopup->ArrangeControls();
}

void ChatPopups::ToggleOptions(const CUIBase& owner) const {
    if (!options) return;
    if (options->IsVisible()) {
        options->Hide();
        return;
    }
    options->Show();
    options->PlaceNearOwner(ChatMouseX(), ChatMouseY(), options->m_Width, options->m_Height, owner.m_X,
                            owner.m_Y, owner.m_Width, owner.m_Height);
}

std::optional<bool> ChatPopups::Press() const {
    if (options && options->IsVisible()) {
        if (!options->IsPointInside(ChatMouseX(), ChatMouseY())) {
            options->Hide();
            // A miss is false and not nullopt, so the caller can tell that this press closed a
            // popup.
            return false;
        }
        options->OnLButtonDown();
        ChatTakeMouse();
        return true;
    }
    if (sizePopup && sizePopup->IsVisible()) {
        if (sizePopup->OnLButtonDown()) return true;
        sizePopup->Hide();
        return false;
    }
    return std::nullopt;
}

std::optional<bool> ChatPopups::Release(const std::function<void(int rows)>& fitRows) const {
    // A running resize ends before the popups are looked at, because the branches below return
    // early.
    if (resizing) {
        if (frame) frame->FinishResize();
        resizing = false;
    }
    if (options && options->IsVisible()) {
        if (!options->IsPointInside(ChatMouseX(), ChatMouseY())) {
            options->Hide();
            return false;
        }
        const bool result = options->OnLButtonUp();
        // The frame follows the lock box.
        if (frame) frame->SetResizable(!options->IsLocked());
        return result;
    }
    if (!sizePopup || !sizePopup->IsVisible()) return std::nullopt;
    const bool chosen = sizePopup->OnLButtonUp();
    // The popup hides after any release, chosen or not; an empty `fitRows` is allowed and skipped.
    if (chosen && fitRows) fitRows(sizePopup->m_LineCount);
    sizePopup->Hide();
    return chosen;
}
