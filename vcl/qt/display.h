// Whether the session offers a display that the program can show its window on. Internal to the
// Qt backend.
#pragma once

#include <string>

namespace vcl::qt {

// Why no window can be shown, in one line that names the variable or the package missing; empty
// when a display is at hand, as far as can be told before connecting, or when QT_QPA_PLATFORM
// chooses the platform. Qt itself would abort with a generic message in these cases.
std::string MissingDisplay();

}  // namespace vcl::qt
