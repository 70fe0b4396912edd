#pragma once

#include <QAbstractButton>
#include <QObject>

#include "platform/user_interface.h"

namespace platform {

// A click runs the window's handler guarded: nothing escapes into the event loop.
template <class Window>
void OnClick(QAbstractButton* button, Window* window, void (Window::*handler)()) {
  QObject::connect(button, &QAbstractButton::clicked, window,
                   [window, handler] { RunHandler([&] { (window->*handler)(); }); });
}

}  // namespace platform
