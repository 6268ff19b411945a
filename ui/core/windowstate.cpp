#include "windowstate.h"

namespace lemvaro::windowstate {

Action Keeper::found(State state, bool ownSize) {
    Action action;
    if (allowed(state) != state) {
        // The state goes first: the window system may hold the window to the size it gave.
        action.leaveState = true;
        m_leaving = m_sizeFollowsState;
    } else if (!ownSize) {
        action.ownSize = !m_leaving;
    } else {
        m_leaving = false;
    }
    return action;
}

} // namespace lemvaro::windowstate
