#pragma once
// The explain windows in the running client: the item (42), skill (43), menu (44), pet (45, feature 44)
// and socket item (341) explain windows and the slot booster (336) the socket window opens; the skill
// window's right-click reaches the skill explain window.
void InstallItemExplainWiring();
// The slot booster's reply reader (0x2310).
void RegisterExplainWindowMessages();
