/*
 * Tracks the key-downs the game took: keyDown records each taken key once and flags those taken as
 * system keys, and keyUp then swallows their releases and the next release of Alt.
 */
#include "takenkeys.h"

#include <algorithm>

namespace lemvaro::keys {

bool TakenKeys::keyDown(const std::string &key, const Decision &decision, bool systemKey) {
    // A window-menu key reported as a system key (Alt+Space) stays the platform's, even when the
    // game consumed it.
    m_lastTaken = decision.consumed && !(decision.windowMenu && systemKey);
    if (!m_lastTaken)
        return false;
    if (std::find(m_held.begin(), m_held.end(), key) == m_held.end())
        m_held.push_back(key);
    if (systemKey)
        m_altTaken = true;
    return true;
}

bool TakenKeys::keyUp(const std::string &key, bool alt) {
    if (alt && m_altTaken) {
        m_altTaken = false;
        std::erase(m_held, key);
        return true;
    }
    return std::erase(m_held, key) > 0;
}

} // namespace lemvaro::keys
