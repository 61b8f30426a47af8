#include "item/ItemMessages.h"

#include "item/ItemMoveMessages.h"
#include "item/ItemResultMessages.h"
#include "item/ItemSlotResultMessages.h"
#include "item/ItemUseMessages.h"

int RegisterItemMessages() {
    return RegisterItemMoveMessages() + RegisterItemResultMessages() + RegisterItemUseMessages() +
           RegisterItemSlotResultMessages();
}
