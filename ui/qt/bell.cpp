#include "bell.h"

#include <QApplication>

#include <canberra.h>

namespace lemvaro {

Bell::Bell(WindowSystem system) {
    if (system != WindowSystem::Wayland)
        return;
    ca_context *context = nullptr;
    if (ca_context_create(&context) != CA_SUCCESS)
        return;
    m_sound.reset(context);
    ca_context_change_props(context, CA_PROP_APPLICATION_NAME, "Lemvaro", CA_PROP_APPLICATION_ID,
                            "org.lemvaro.Lemvaro", nullptr);
}

Bell::~Bell() = default;

void Bell::Free::operator()(ca_context *context) const {
    ca_context_destroy(context);
}

void Bell::ring() {
    if (!m_sound) {
        QApplication::beep();
        return;
    }
    // The theme's window-system bell, or its plain bell where it has none. The sound plays
    // on while the game goes on.
    ca_context_play(m_sound.get(), 0, CA_PROP_EVENT_ID, "bell-window-system",
                    CA_PROP_EVENT_DESCRIPTION, "Bell", nullptr);
}

} // namespace lemvaro
