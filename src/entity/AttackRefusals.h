#pragma once
// The refusals of an attack request: each code's text id, its system voice and whether the text follows
// the level limit "30". Shared by the pursuit's own refusal and the chat window set's printer.
#include <cstdint>

struct AttackRefusal {
    int code;
    int32_t text;
    const char* voice;
    bool levelPrefix;
};

// The refusal of a code; null for a code without one.
inline const AttackRefusal* FindAttackRefusal(int code) {
    static constexpr AttackRefusal kAttackRefusals[] = {
        {1, 1618, "SystemVoice\\sys_voice08.wav", false},
        {2, 1619, "SystemVoice\\sys_voice10.wav", false},
        {5, 1631, nullptr, false},
        {6, 1620, "SystemVoice\\sys_voice32.wav", false},
        {10, 1621, nullptr, false},
        {11, 1622, nullptr, true},
        {12, 1615, "SystemVoice\\sys_voice31.wav", false},
        {14, 1623, "SystemVoice\\sys_voice08.wav", false},
        {15, 1624, nullptr, false},
        {16, 1625, nullptr, false},
        {17, 1626, "SystemVoice\\sys_voice09.wav", false},
        {18, 1617, "SystemVoice\\sys_voice33.wav", false},
        {19, 1627, nullptr, false},
        {20, 1628, nullptr, true},
        {21, 1629, nullptr, false},
        {22, 1630, nullptr, false},
        {25, 1400006, nullptr, false},
        {26, 1400010, nullptr, false},
        {27, 9064, nullptr, false},
        {30, 70295, nullptr, false},
        {32, 70302, nullptr, false},
        {33, 70285, nullptr, false},
    };
    for (const AttackRefusal& r : kAttackRefusals)
        if (r.code == code) return &r;
    return nullptr;
}
