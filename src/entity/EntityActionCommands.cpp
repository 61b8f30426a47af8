/*
 * Holds the single hook set that installers and users share.
 */
#include "entity/EntityActionCommands.h"

EntityActionHooks& GetEntityActionHooks() {
    static EntityActionHooks hooks;
    return hooks;
}
