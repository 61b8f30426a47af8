#pragma once
// One server command with its per-target results, owned by the command manager.
// Minimal for now: only the words the swing timing reads (the command issue fills the rest).
#include <cstdint>

struct NetCommandRecord {
    int32_t m_FirstWord = 0;
    int32_t m_ActionId = 0;
    uint8_t m_ActionKind = 0;
};
