#pragma once
// What the slash-command handlers share: the local player, texts and feedback lines.
#include <cstdint>

class CPlayer;
class CUIChatBaseWindow;

// Null without a local player in the scene.
CPlayer* SlashLocalPlayer();
// Never null: the empty text without a text table or for an unknown id.
const char* SlashText(int32_t id);
// A feedback line to every chat window; until the chat window set exists the chat service takes it.
void SlashPrint(const char* text, int kind);
// Typed chat to the chat window set's SendChat (or the test seam of the slash-command processor).
void SlashSendChat(uint16_t kind, const char* text, const char* second, CUIChatBaseWindow* window);
