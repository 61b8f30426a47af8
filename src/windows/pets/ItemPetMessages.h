#pragma once
// The item-pet message family (0x0101-0x0124): the requests the pet windows and the pet send and the
// readers of the server's replies and notices, each checked against its fixed body size first.
#include <cstdint>
#include <vector>

#include "core/HalixID2.h"
#include "net/CPacketWriter.h"
#include "platform/d3d9/D3DXMath.h"

class HalixItem;

// The local player's active pet item: the one inventory pet item equal to window 48's summoned item.
HalixItem* FindActivePetItem();
// The ten-byte pet item body {type, id, inventory, slot}.
std::vector<uint8_t> PetItemBody(const HalixItem& item);

bool SendSelectedItemPet();
bool RequestItemPetInfo();
bool RequestItemPetHealing();
bool SendItemPetAutoHeal();
bool RequestItemPetTeleport();
bool RequestItemPet010A();
bool SendItemPetPosition();
bool SendItemPetLootOption(uint32_t mask);
bool SendItemPetLootMove(uint32_t state, const D3DXVECTOR3& pet, const D3DXVECTOR3& target);
bool SendItemPetPickUp(const HalixID2& groundItem);
// The pick-up of that ground item got no answer: the item slots' request it holds is let go.
void AbandonItemPetPickUp(const HalixID2& groundItem);
bool SendPetRevivalAtNpc(uint32_t npcId, const HalixItem& pet);
bool SendPetRevivalItem(const HalixItem& revival, const HalixItem& pet);
bool SendPetRebirthCountUp(const HalixItem& pet, const HalixItem& count);

// The body sizes of the readers, by id (0 for an id the family does not read).
size_t ItemPetBodySize(uint16_t id);
int RegisterItemPetMessages();
