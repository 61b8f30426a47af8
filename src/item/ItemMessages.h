#pragma once
// Puts every item message reader (moves, use, special-item results, slot results) into the message
// catalogue; returns how many ids took them.
int RegisterItemMessages();
