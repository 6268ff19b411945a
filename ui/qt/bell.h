#pragma once

#include "platform.h"

#include <memory>

struct ca_context;

namespace lemvaro {

// The desktop's beep. On X11 the X bell, which the desktop turns into its sound; the
// toolkit's Wayland platform has no bell, so there the sound theme's bell event plays
// through the desktop's sound server (libcanberra).
class Bell {
  public:
    explicit Bell(WindowSystem system);
    ~Bell();
    Bell(const Bell &) = delete;
    Bell &operator=(const Bell &) = delete;

    void ring();

  private:
    struct Free {
        void operator()(ca_context *context) const;
    };
    std::unique_ptr<ca_context, Free> m_sound; // only where the toolkit has no bell
};

} // namespace lemvaro
