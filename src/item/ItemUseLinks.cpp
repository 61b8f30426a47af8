/*
 * Holds the one hook table, built on the first call.
 */
#include "item/ItemUseLinks.h"

ItemUseLinks& GetItemUseLinks() {
    static ItemUseLinks links;
    return links;
}
