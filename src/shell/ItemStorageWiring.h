#pragma once
// The shop, bank, warehouse, storage and trade links of the item slot managers, and the pick-up of
// ground items.
void InstallItemStorageLinks();
