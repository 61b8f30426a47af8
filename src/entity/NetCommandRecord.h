#pragma once
// One server command with its per-target results, owned by the command manager. The record is
// defined beside the manager (the network layer fills and queues it); entities include it from here.
#include "net/NetCommand.h"
