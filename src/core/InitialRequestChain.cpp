/*
 * Holds the ordered list of request ids and a separate step counter, both in one function-local
 * static. Building the list leaves the step alone, so a caller that wants to start again from the
 * first id must also reset it. Nothing here locks.
 */
#include "core/InitialRequestChain.h"

#include <cstddef>
#include <vector>

namespace {

struct InitialRequestChainState {
    std::vector<uint32_t> ids;
    int32_t step = 0;
};

InitialRequestChainState& InitialRequestChain() {
    static InitialRequestChainState s_Chain;
    return s_Chain;
}

// Position is the step: 0xD102 stands five times and so fills steps 2 to 6, with 0xD103 at step 7.
constexpr uint32_t kInitialRequestIds[] = {0xD101, 0xD109, 0xD102, 0xD102, 0xD102, 0xD102,
                                           0xD102, 0xD103, 0xD104, 0xD107, 0xD108, 0xD112,
                                           0xD10B, 0xD10C, 0xD10D, 0xD10F, 0xD111, 0xD10E};

}  // namespace

void BuildInitialRequestChain() {
    std::vector<uint32_t>& ids = InitialRequestChain().ids;
    // Replaced, not appended: a second login in one run would otherwise run every request twice.
    ids.assign(std::begin(kInitialRequestIds), std::end(kInitialRequestIds));
}

int32_t GetInitialRequestStep() {
    return InitialRequestChain().step;
}

void AdvanceInitialRequestStep() {
    ++InitialRequestChain().step;
}

void ResetInitialRequestStep() {
    InitialRequestChain().step = 0;
}

uint32_t GetInitialRequestId(int32_t index) {
    const std::vector<uint32_t>& ids = InitialRequestChain().ids;
    // With 18 ids, index 17 gives 0xD10E and index 18 gives 0.
    if (index < 0 || static_cast<size_t>(index) >= ids.size()) return 0;
    return ids[static_cast<size_t>(index)];
}

int32_t GetInitialRequestCount() {
    return static_cast<int32_t>(InitialRequestChain().ids.size());
}
