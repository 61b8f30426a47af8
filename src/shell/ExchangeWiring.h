#pragma once
// The exchange windows: the NPC exchange window (its NPC from the NPC menu, the item library's answer
// hook) and the item exchange windows (their page and offer readers: RegisterExchangeMessages; the
// inventory's take answer through the item storage links); the money exchange windows and their
// message boxes over the bank window's numbers (MoneyExchangeLinks, the bank windows' to fill).
void InstallExchangeWiring();
