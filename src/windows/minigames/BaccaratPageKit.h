#pragma once
// Small helpers shared by the baccarat pages.
#include <cstdint>
#include <string>

class CUIBase;

namespace baccaratpage {

constexpr const char* kClickSound = "MiniCardGame\\b_click_01.wav";
constexpr const char* kCoinSound = "MiniCardGame\\b_coin_change.wav";

void Click();
// Text n printed as a chat system line of the kind.
void Say(int32_t textId, int kind);
// FormatMoney of the amount into text control `index` of the window (skipped when it is not a text box).
void SetMoneyText(CUIBase& window, int index, int64_t amount);
// The window centred on the screen, its controls arranged again.
void Centre(CUIBase& window);
// The index of the first control that takes a release or press, -1 for none.
int FirstTaking(CUIBase& window, bool down);
// Every control's hover, then whether the mouse lies in the window.
bool HoverAll(CUIBase& window);
bool MouseOnWindow(const CUIBase& window);
// The local player's world money, 0 without a player.
int64_t LocalMoney();

}  // namespace baccaratpage
