#pragma once
// The social-motion broadcast: the server tells every player near an actor which emote it plays.
#include "net/CPacketWriter.h"

// 20 bytes: actor key (type, id), target key (type, id), motion code.
int Unflat_1A0F(CPacketReader* reader);

// Puts the reader above into the catalogue and marks the social-motion request the action bar sends.
int RegisterSocialMotionMessages();
