// ETC effects that the server and the windows switch on entities: the guild-relation mark, equipment
// effects and the two look modes.
#include <cstdint>

#include "core/ServiceHub.h"
#include "entity/NetEntityClass2.h"
#include "entity/NetEntityStateHooks.h"

namespace {

// Type goes in the upper half and id in the lower: 9 and 81 give 0x00090051. The mask keeps a
// negative or large id from spilling into the type.
uint32_t EtcKey(int32_t type, int32_t id) {
    return static_cast<uint32_t>(type) << 16 | (static_cast<uint32_t>(id) & 0xFFFF);
}

// Starting passes type and id as two values, while stopping needs the packed key from EtcKey.
bool StartEtc(NetEntityClass2* entity, int32_t type, int32_t id) {
    return Services().Skills().StartEntityEffect(entity, static_cast<uint32_t>(type),
                                                 static_cast<uint32_t>(id));
}

void StopEtc(NetEntityClass2* entity, int32_t type, int32_t id) {
    Services().Skills().Notice(entity, EntityStateNotice::kEtcEffectStop, EtcKey(type, id));
}

}  // namespace

// The flag is set only if the effect really started.
void NetEntityClass2::ShowGuildRelationMark() {
    if (StartEtc(this, 9, 81)) m_bGuildRelationMark = 1;
}

void NetEntityClass2::HideGuildRelationMark() {
    StopEtc(this, 9, 81);
    m_bGuildRelationMark = 0;
}

// Only the type is remembered, so the caller must pass the same id again to HideEquipEffect.
void NetEntityClass2::ShowEquipEffect(int32_t type, int32_t id) {
    if (StartEtc(this, type, id)) m_nEquipEffectType = type;
}

void NetEntityClass2::HideEquipEffect(int32_t type, int32_t id) {
    StopEtc(this, type, id);
    m_nEquipEffectType = 0;
}

// Keeps no record of the effect on the entity.
void NetEntityClass2::ShowEtcEffect(int32_t type, int32_t id) {
    StartEtc(this, type, id);
}

void NetEntityClass2::ShowLookEffectA() {
    if (StartEtc(this, 13, 99)) m_bLookEffectAShown = 1;
}

void NetEntityClass2::HideLookEffectA() {
    StopEtc(this, 13, 99);
    m_bLookEffectAShown = 0;
}

void NetEntityClass2::ShowLookEffectB() {
    if (StartEtc(this, 13, 100)) m_bLookEffectBShown = 1;
}

void NetEntityClass2::HideLookEffectB() {
    StopEtc(this, 13, 100);
    m_bLookEffectBShown = 0;
}

// The mode is stored first because ApplyPartsMode reads it from the field.
void NetEntityClass2::SetPartsMode(uint16_t mode) {
    m_nPartsMode = mode;
    ApplyPartsMode();
}

// Modes 1 and 2 exclude each other, so both effects are stopped before one starts; applying the
// same mode again restarts its effect. A mode above 2 stays stored but changes no effect.
void NetEntityClass2::ApplyPartsMode() {
    switch (m_nPartsMode) {
        case 1:
            HideLookEffectA();
            HideLookEffectB();
            ShowLookEffectA();
            break;
        case 2:
            HideLookEffectB();
            HideLookEffectA();
            ShowLookEffectB();
            break;
        case 0:
            HideLookEffects();
            break;
        default:
            break;
    }
}

// Stops only what is flagged as shown, and also resets the stored mode to 0.
void NetEntityClass2::HideLookEffects() {
    if (m_bLookEffectAShown) HideLookEffectA();
    if (m_bLookEffectBShown) HideLookEffectB();
    m_nPartsMode = 0;
}
