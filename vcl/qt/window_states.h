// What a window of fixed size does with a request to fill the screen. Internal to the Qt backend.
#pragma once

class QWidget;

namespace vcl::qt {

// Keeps `window` (a top-level widget of fixed size) in its own size: a request to maximize it or
// make it full screen is taken back at once. Qt 6.4 on a Wayland compositor without server-side
// decorations draws its own title bar with a maximize button whatever the window's flags; the
// compositor answers that button with the screen's size, which a fixed-size window cannot take,
// and ends the connection. Taken back in the same batch of requests, the maximize never reaches
// a configured state. Idempotent; call before the window is shown.
void HoldFixedSize(QWidget& window);

}  // namespace vcl::qt
