#pragma once

// Whether leaving asks first, decided once for every front end that can ask (the page's
// beforeunload). Plain C++, no toolkit.

#include "middle.h"

namespace lemvaro {

// Leaving (closing, reloading, navigating away) asks the player first while a game is running:
// it would be lost. Before the first start and after a win it leaves at once.
inline bool leavingAsksFirst(const Middle &middle) {
    return middle.gameRunning();
}

} // namespace lemvaro
