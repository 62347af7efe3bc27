#include "hosts/sdl/one_lock.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace hosts::sdl {

OneLock::~OneLock() {
  if (socket_ >= 0) close(socket_);
}

bool OneLock::take(const std::string& display, std::string& why) {
  // A name in Linux's abstract socket space: it belongs to the socket, not to a file,
  // so a lock that ends in any way (a crash, SIGKILL) leaves nothing stale behind.
  const std::string name = "tobrelin-lock/" + std::to_string(getuid()) + "/" + display;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (name.size() + 1 > sizeof address.sun_path) {
    why = "the display name is too long";
    return false;
  }
  std::memcpy(address.sun_path + 1, name.data(), name.size());  // sun_path[0] stays 0
  const int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) {
    why = std::string("cannot make the lock's socket: ") + std::strerror(errno);
    return false;
  }
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  if (bind(s, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
    const int error = errno;
    close(s);
    why = error == EADDRINUSE ? "a child lock is already running on display " + display +
                                    "; leave it first (hold Ctrl+Alt+Q for two seconds)"
                              : std::string("cannot take the child lock: ") + std::strerror(error);
    return false;
  }
  socket_ = s;
  return true;
}

std::string lock_display_name(const char* video_driver) {
  const auto env = [](const char* name) {
    const char* v = std::getenv(name);
    return std::string(v != nullptr ? v : "");
  };
  if (video_driver != nullptr && std::strcmp(video_driver, "wayland") == 0) {
    const std::string named = env("WAYLAND_DISPLAY");
    return named.empty() ? "wayland-0" : named;
  }
  // ":0", ":0.0" and "unix:0" are one display; the screen number does not matter.
  std::string display = env("DISPLAY");
  const std::size_t colon = display.rfind(':');
  if (colon != std::string::npos) {
    const std::size_t dot = display.find('.', colon);
    if (dot != std::string::npos) display.resize(dot);
    if (display.starts_with("unix:")) display.erase(0, 4);
  }
  return display;
}

}  // namespace hosts::sdl
