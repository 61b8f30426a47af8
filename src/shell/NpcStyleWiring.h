#pragma once
// The NPC windows for guild founding (127), entrance tickets (251, 340), the temple entrance (289), the
// style shops (225, 317) and the pet style shops (226, 318): their classes and the NPC menu's key setters.
// Their readers: RegisterGuildFoundMessages, RegisterTicketMessages, RegisterStyleShopMessages and
// RegisterPetStyleMessages.
void InstallNpcStyleWiring();
