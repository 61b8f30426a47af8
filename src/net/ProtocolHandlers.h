#pragma once
// Registers the message write and read functions of the login and gate, game and chat families
// with the dispatcher. Does nothing in local mode ("LOCALMODE" not 0).
// Minimal for now: the message families come with their issues; nothing is registered yet.
#include <cstdint>

// How many messages the last call registered.
int32_t RegisterProtocolHandlers();
