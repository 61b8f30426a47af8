#pragma once
// Where the map login chain stands: the request index (core/InitialRequestChain.h) and the sender of
// the next step, the step the loading sheet waits for and its 40-s time-out, the item part counter
// and the game-started flag. The chain's read and write functions live with their owner, the shell
// (shell/MapLoginMessages.h); the social and guild readers here send the next step too.
#include <cstdint>

inline constexpr uint32_t kMapLoginStepTimeoutMs = 40000;
inline constexpr int32_t kMapLoginTimeoutProtocol = 100;
// The gate frame's loading sheet, which shows the step; the step it shows while the map login is awaited.
inline constexpr int32_t kLoadingSheetId = 11;
inline constexpr int32_t kMapLoginStep = 53520;

// Set by the start-game reply; most chat and guild readers do nothing while it is clear.
inline uint8_t g_bGameStarted = 0;

// Sends the request at the chain's current index and advances the index in every case; past the end
// (or before the list is built) nothing is sent. 0 sent, 1 nothing sent.
int SendMapLoginStep();
// The item part counter: the body of each 0xD102 request.
uint32_t GetMapLoginItemPart();
void SetMapLoginItemPart(uint32_t part);
// The character level of the character reply (the timed-quest refresh asks for it).
uint8_t GetMapLoginLevel();
void SetMapLoginLevel(uint8_t level);

// The step the chain waits for (0 for none) and the time-out on the steady millisecond clock.
int32_t GetMapLoginWaitStep();
// Starts waiting for `step` now (0: waits for nothing). The loading sheet is told by the caller.
void SetMapLoginWaitStep(int32_t step);
// Reports the login failure once when the awaited step is older than 40 s; true when it did. The
// dispatcher's receive pump calls it every frame.
bool MapLoginPollTimeout();
// The loading sheet reported the time-out itself: the chain forgets the step so it is reported once.
void ClearMapLoginWait();
// Forgets the awaited step, the item part counter and the game-started flag (a new login).
void ResetMapLoginState();
