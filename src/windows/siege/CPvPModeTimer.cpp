/*
 * Keeps the non-normal PvP modes by entity serial in one function-local map shared by the static
 * methods.
 */
#include "windows/siege/CPvPModeTimer.h"

#include "core/ClientLog.h"
#include "entity/NetEntityClass2.h"

std::map<uint32_t, int32_t>& CPvPModeTimer::Modes() {
    static std::map<uint32_t, int32_t> modes;
    return modes;
}

int32_t CPvPModeTimer::GetMode(const NetEntityClass2* entity) {
    static bool logged = false;
    if (!logged) ClientLog("pvp: stand-in mode timer answers GetMode");
    logged = true;
    if (!entity) return 1;
    auto it = Modes().find(entity->GetID().m_ID);
    return it == Modes().end() ? 1 : it->second;
}

// With the map full, a known serial can still change its mode and mode 1 still frees a place; a
// new serial is dropped.
void CPvPModeTimer::SetMode(uint32_t serial, int32_t mode) {
    if (mode == 1) {
        Modes().erase(serial);
    } else if (Modes().count(serial) || Modes().size() < kMaxEntries) {
        Modes()[serial] = mode;
    }
}

void CPvPModeTimer::Clear() {
    Modes().clear();
}
