#pragma once
// What the display and diagnostic slash commands reach in the shell: the frame-rate display and the key
// movement flags of the game options, the user control manager's key control, and the diagnostic log
// library's lines for the chat.
void InstallDisplayCommandWiring();
