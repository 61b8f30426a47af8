/*
 * Holds the client on this sheet while the selected character number is 0 and the wait limit is
 * not reached, then stops the sounds and requests the loading sheet once. Local mode skips both
 * the wait and the once-only flag.
 */
#include "frontend/ConnectGameSheetClass2.h"

#include "core/CVariableManagerClass.h"
#include "core/ServiceHub.h"
#include "frontend/FrontEndWindow.h"
#include "net/LoginValues.h"
#include "net/NetMessageBoxes.h"
#include "net/ScreenChangeRequest.h"

namespace {

bool ConnectSheetLocalMode() {
    CVariableManagerClass* variables = CVariableManagerClass::GetInstance();
    return variables && variables->GetFloat("LOCALMODE") != 0.0f;
}

}  // namespace

void ConnectGameSheetClass2::Process(double elapsed) {
    if (!ConnectSheetLocalMode()) {
        if (g_SelectedCharacterNumber == 0) {
            m_WaitingTime += static_cast<float>(elapsed);
            if (m_WaitingTime < kConnectWaitLimit) return;
            NetMessageBoxes::Instance().ShowNetworkError(
                HalixID2(NetMessageBoxes::kErrorKeyType, kConnectErrorCode), -1);
            // Asks for the shutdown only while the countdown is below 1.
            if (m_WaitingTime < kConnectQuitLimit) RequestClientQuit();
        }
        if (m_bGoneOn) return;
        // Set before the request so that later calls outside local mode return early.
        m_bGoneOn = 1;
        Services().Sound().StopAllSounds();
    }
    // Drops a screen request left from earlier before placing the new one.
    g_ScreenChangeRequest.Clear();
    g_ScreenChangeRequest.RequestSheet(ScreenChangeRequest::kLoading, true);
}
