#pragma once
// The data requests (0xD1xx) the client sends one after another when it enters the game. The list is
// built when the gate's key message arrives; the network layer sends the request at the current step
// and advances the step each time, and each reply triggers the next.
#include <cstdint>

// Builds the list of 18 requests. A list from an earlier login is cleared first, so a second login
// sends the same chain again rather than a doubled one.
void BuildInitialRequestChain();
int32_t GetInitialRequestStep();
void AdvanceInitialRequestStep();
void ResetInitialRequestStep();
// The id at index; 0 before the list is built, for a negative index or past its end.
uint32_t GetInitialRequestId(int32_t index);
// How many ids the list holds.
int32_t GetInitialRequestCount();

// The names the message functions use.
namespace MapLoginChain {
inline void Build() {
    BuildInitialRequestChain();
}
inline void Reset() {
    ResetInitialRequestStep();
}
}  // namespace MapLoginChain
