#pragma once
// The card games: window 306's class and what the rest of the client asks of it.
void InstallCardGameWiring();
