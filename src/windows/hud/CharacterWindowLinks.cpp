/*
 * Holds one shared set of hooks, built on the first call.
 */
#include "windows/hud/CharacterWindowLinks.h"

CharacterWindowLinks& GetCharacterWindowLinks() {
    static CharacterWindowLinks links;
    return links;
}
