/*
 * Lowers the resource budgets for machines with little memory, first by physical and then by
 * display memory. The caller passes in budgets holding the defaults and gets them back adjusted;
 * the chosen class reaches other code only once somebody passes it to SetMemoryClass.
 */
#include "shell/MemoryBudgets.h"

#include <algorithm>
#include <atomic>

#include "core/CVariableManagerClass.h"
#include "core/DxDiagInfo.h"

namespace {
// Atomic, so it can be read on one thread while another sets it.
std::atomic<int32_t> g_MemoryClass{3};

constexpr uint64_t kLowMemory = 0x1F400000;   // 500 MB
constexpr uint64_t kHighMemory = 0x3E800000;  // 1000 MB
}  // namespace

int32_t GetMemoryClass() {
    return g_MemoryClass.load();
}

void SetMemoryClass(int32_t memoryClass) {
    g_MemoryClass.store(memoryClass);
}

void ChooseMemoryBudgets(const DxDiagInfo* info, MemoryBudgets* budgets, std::string* sysinfo) {
    if (!info || !budgets) return;
    if (const DxDiagSystemInfo* system = info->GetSystemInfo()) {
        uint64_t physical = system->ullPhysicalMemory;
        // A machine that does not say (0) counts as a small one: low budgets only trim sooner.
        if (physical > kLowMemory && physical < kHighMemory) {
            // In megabytes: 40 common, 50 texture, 40 vertex and 14 sound.
            budgets->common = 0x2800000;
            budgets->texture = 0x3200000;
            budgets->vertex = 0x2800000;
            budgets->sound = 0xE00000;
            // The minimum keeps a lower class that is already set.
            budgets->memoryClass = std::min(budgets->memoryClass, 2);
        } else if (physical < kLowMemory) {
            budgets->common = 0x1E00000;
            budgets->texture = 0x2800000;
            budgets->vertex = 0x2800000;
            budgets->sound = 0xE00000;
            budgets->memoryClass = std::min(budgets->memoryClass, 1);
        }
    }
    for (const auto& device : info->GetDisplayDevices()) {
        const std::string& text = device->szDisplayMemoryLocalized;
        if (sysinfo) *sysinfo += "vmem" + text;
        size_t m = text.find('M');
        if (m == std::string::npos) continue;
        // "64.0 MB" -> "64.0": the cut falls before the character in front of the "M".
        std::string number = text.substr(0, m == 0 ? 0 : m - 1);
        // "64.0 MB" gives 64, which falls in the second band: 50 MB of texture and a class of at
        // most 2. Above 100 nothing changes.
        double megabytes = CrtAtof(number);
        if (megabytes <= 33.0) {
            budgets->texture = 0x2800000;
            budgets->vertex = 0x2800000;
            budgets->memoryClass = std::min(budgets->memoryClass, 1);
        } else if (megabytes <= 100.0) {
            budgets->texture = 0x3200000;
            budgets->vertex = 0x2800000;
            budgets->memoryClass = std::min(budgets->memoryClass, 2);
        }
        // The first readable device decides, even if it changed nothing; later ones are neither
        // judged nor added to sysinfo.
        break;
    }
}
