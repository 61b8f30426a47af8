#pragma once
// The four resource memory budgets handed to the 3D start-up, and the memory class the option store
// reads, chosen from the machine's physical and display memory.
#include <cstdint>
#include <string>

class DxDiagInfo;

struct MemoryBudgets {
    uint32_t common = 0x3C00000;
    uint32_t texture = 0x5000000;
    uint32_t vertex = 0x3C00000;
    uint32_t sound = 0x1900000;
    // Only ever lowered: 3, 2 or 1.
    int32_t memoryClass = 3;
};

// Applies the physical-memory rule, then the first display device whose memory text has an "M".
// Each device's text is appended to *sysinfo as "vmem" + text. Without information nothing changes.
void ChooseMemoryBudgets(const DxDiagInfo* info, MemoryBudgets* budgets, std::string* sysinfo);

// The process-wide memory class (3 until the game client manager chooses).
int32_t GetMemoryClass();
void SetMemoryClass(int32_t memoryClass);
