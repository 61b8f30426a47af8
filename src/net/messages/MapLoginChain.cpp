/*
 * Keeps the state of the map login and sends its requests one at a time. SendMapLoginStep takes
 * the current id from the initial request chain, moves the chain on and sends the request with the
 * payload that id needs. Separately, a wait step can be set together with its start time, and
 * MapLoginPollTimeout has to be called repeatedly to notice that it ran out. The state is one
 * static object without a lock.
 */
#include "net/messages/MapLoginChain.h"

#include "core/InitialRequestChain.h"
#include "core/ServiceHub.h"
#include "net/CDisposer.h"
#include "net/LoginValues.h"
#include "net/messages/KeepAliveMessage.h"
#include "platform/win32/Time.h"

namespace {

struct MapLoginState {
    uint32_t itemPart = 0;
    int32_t waitStep = 0;
    uint32_t waitSinceMs = 0;
    uint8_t level = 0;
};

MapLoginState& MapLogin() {
    static MapLoginState s_State;
    return s_State;
}

}  // namespace

uint32_t GetMapLoginItemPart() {
    return MapLogin().itemPart;
}

void SetMapLoginItemPart(uint32_t part) {
    MapLogin().itemPart = part;
}

uint8_t GetMapLoginLevel() {
    return MapLogin().level;
}

void SetMapLoginLevel(uint8_t level) {
    MapLogin().level = level;
}

int32_t GetMapLoginWaitStep() {
    return MapLogin().waitStep;
}

void SetMapLoginWaitStep(int32_t step) {
    MapLoginState& s = MapLogin();
    s.waitStep = step;
    s.waitSinceMs = win32::timeGetTime();
}

bool MapLoginPollTimeout() {
    MapLoginState& s = MapLogin();
    // Step 0 means that nothing is being waited for.
    if (s.waitStep == 0) return false;
    // Unsigned subtraction stays right when the millisecond clock wraps: from 0xFFFFFFF0 to 0x10
    // gives 32.
    if (win32::timeGetTime() - s.waitSinceMs < kMapLoginStepTimeoutMs) return false;
    const int32_t step = s.waitStep;
    // Cleared before the report, so one wait is reported once; step keeps the number for it.
    s.waitStep = 0;
    ScreenServices& screens = Services().Screens();
    screens.SetLoginStep(0);
    screens.ReportLoginFail(kMapLoginTimeoutProtocol, step);
    return true;
}

void ClearMapLoginWait() {
    MapLogin().waitStep = 0;
}

void ResetMapLoginState() {
    MapLogin() = MapLoginState();
    g_bGameStarted = 0;
    ResetKeepAlive();
}

int SendMapLoginStep() {
    const uint32_t id = GetInitialRequestId(GetInitialRequestStep());
    // The chain moves on before the disposer is looked up, so a step that could not be sent is not
    // repeated by the next call.
    AdvanceInitialRequestStep();
    CDisposer* disposer = CDisposer::GetInstance();
    if (!disposer) return 1;
    uint32_t value = 0;
    switch (id) {
        case 0xD101:
            value = static_cast<uint32_t>(g_SelectedCharacterNumber);
            return disposer->SendProtocol(0xD101, &value);
        case 0xD102:
            value = MapLogin().itemPart;
            return disposer->SendProtocol(0xD102, &value);
        case 0xD10F:
            return disposer->SendProtocol(0xD10F, &value);
        case 0xD103:
        case 0xD104:
        case 0xD105:
        case 0xD106:
        case 0xD107:
        case 0xD108:
        case 0xD109:
        case 0xD10A:
        case 0xD10B:
        case 0xD10C:
        case 0xD10D:
        case 0xD10E:
        case 0xD111:
        case 0xD112:
            return disposer->SendProtocol(static_cast<uint16_t>(id), nullptr);
        default:
            return 1;
    }
}
