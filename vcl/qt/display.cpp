#include "vcl/qt/display.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QList>
#include <QString>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace vcl::qt {

namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// Whether Qt's Wayland platform plugin is where Qt looks for plugins.
bool HasWaylandPlugin() {
  QList<QByteArray> folders = qgetenv("QT_PLUGIN_PATH").split(':');
  folders.prepend(QLibraryInfo::path(QLibraryInfo::PluginsPath).toLocal8Bit());
  for (const QByteArray& folder : folders) {
    if (folder.isEmpty()) continue;
    if (QFileInfo::exists(QString::fromLocal8Bit(folder) + "/platforms/libqwayland-generic.so")) {
      return true;
    }
  }
  return false;
}

bool IsSocket(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// Whether a local X server answers for DISPLAY, given as ":N" or ":N.S" (or "unix:N"): at its
// abstract socket or at the one in /tmp/.X11-unix. Other forms (a host, a launchd path) are not
// checked: true.
bool LocalXServerAnswers(const std::string& display) {
  std::string rest = display;
  if (rest.starts_with("unix:")) rest = rest.substr(4);
  if (!rest.starts_with(':')) return true;
  const std::string number = rest.substr(1, rest.find('.') - 1);
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return true;
  const std::string path = "/tmp/.X11-unix/X" + number;
  for (const bool abstract : {true, false}) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return true;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // An abstract name starts with a NUL byte and is not NUL-terminated.
    const std::size_t offset = abstract ? 1 : 0;
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    const auto length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0;
    ::close(fd);
    if (connected) return true;
  }
  return false;
}

}  // namespace

std::string MissingDisplay() {
  if (!Variable("QT_QPA_PLATFORM").empty()) return "";
  const std::string wayland = Variable("WAYLAND_DISPLAY");
  const std::string x11 = Variable("DISPLAY");
  if (wayland.empty() && x11.empty()) {
    return "no graphical display: neither WAYLAND_DISPLAY nor DISPLAY is set; start the program "
           "from a desktop session";
  }
  if (!x11.empty()) {
    if (LocalXServerAnswers(x11) || !wayland.empty()) return "";
    return "no X server answers on DISPLAY=" + x11 + " and WAYLAND_DISPLAY is not set";
  }
  // Wayland alone.
  if (!HasWaylandPlugin()) {
    return "WAYLAND_DISPLAY is set but Qt's Wayland platform plugin is missing (Debian package "
           "qt6-wayland), and DISPLAY is not set";
  }
  const std::string runtime = Variable("XDG_RUNTIME_DIR");
  if (!wayland.starts_with('/') && runtime.empty()) {
    return "WAYLAND_DISPLAY is set but XDG_RUNTIME_DIR, the folder of its socket, is not";
  }
  const std::string socket = wayland.starts_with('/') ? wayland : runtime + "/" + wayland;
  if (!IsSocket(socket)) {
    return "no Wayland compositor at WAYLAND_DISPLAY=" + wayland + " (" + socket +
           " is not a socket), and DISPLAY is not set";
  }
  return "";
}

}  // namespace vcl::qt
