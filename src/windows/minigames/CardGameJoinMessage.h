#pragma once
// The card-table join result (0x0328) and what it needs of the card game window (306): its table pane
// is cleared, and on a successful join the window opens with the pane holding the three values.
// Stand-in for now: the mini-games are not built, so no card game window registers itself; the join
// result's texts are printed and the first result that finds no window logs that.
#include <cstddef>
#include <cstdint>

#include "net/CPacketWriter.h"

class CardGameTableLink {
public:
    static constexpr size_t kJoinResultSize = 13;
    virtual ~CardGameTableLink() = default;
    virtual void ClearTablePane() = 0;
    // Opens window 306 with the table pane showing the three values.
    virtual void OpenWithTable(int32_t valueA, int32_t valueB, int32_t valueC) = 0;

    // The card game window while it exists (it registers itself; null clears).
    static CardGameTableLink* Find();
    static void Set(CardGameTableLink* window);
};

int Unflat_0328(CPacketReader* reader);
int RegisterCardGameJoinMessages();
