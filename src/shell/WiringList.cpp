#include "shell/WiringCheck.h"

// What the running client still leaves empty, each with the subsystem that will install it and the
// function that will fill it. An entry leaves the list when its subsystem lands; nothing is added to it
// for a subsystem that is built.
const std::vector<WiringListEntry>& WiringList() {
    // clang-format off
    static const std::vector<WiringListEntry> list = {
        {"EntityMovementHooks.isAutoMode", "skill windows and automation (20)", "CUserCtrlManager::IsAutoMode"},
        // Message-box answers: the windows that own the questions.
        {"NetEntityPursuitHooks.openSiegeMenu", "guild war, siege and PvP (23)", "CUISiegeBuildingMenu::OpenForBuilding"},
        {"NetEntityPursuitHooks.templateAttackRange", "entities: template attack range (9)", "EntityTemplateDb::GetAttackRange"},
        {"ProjectileHandOffHooks.playSwingSound", "skills and combat effects (14)", "EffectSynthesizer::PlaySwingSound"},
        {"SkillUseCheckHooks.actorMarker", "entities: the monster's actor marker (9)", "HalixActorClass::GetActorMarker"},
        {"SkillUseCheckHooks.specialState", "entities: the special state byte (9)", "CBiotic::GetSpecialState"},
        // The baccarat table's side pages, picture sheet and room chat.
        // 0x1810 and 0x1829 (Flat_1810, Unflat_1810): no layout of their bodies is known yet.
        {"message 0x18", "HUD and common windows (15)", "RegisterVehicleStateMessages"},
        {"message 0x1A", "skills (14): social motions; items (12): the release item", "RegisterSocialMotionMessages"},
    };
    // clang-format on
    return list;
}
