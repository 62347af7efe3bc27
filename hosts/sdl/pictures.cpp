#include "hosts/sdl/pictures.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "hosts/files/png.h"

namespace hosts::sdl {
namespace fs = std::filesystem;

std::optional<std::string> pictures_dir_in_user_dirs(std::string_view text, std::string_view home) {
  std::optional<std::string> found;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
    if (!line.starts_with(kKey)) continue;
    std::string_view value = line.substr(kKey.size());
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
    value = value.substr(1, value.size() - 2);
    // The file allows only a path relative to the home folder or an absolute one.
    if (value == "$HOME" || value == "$HOME/") {
      found = std::string(home);
    } else if (value.starts_with("$HOME/")) {
      found = std::string(home) + std::string(value.substr(5));
    } else if (value.starts_with("/")) {
      found = std::string(value);
    }
  }
  return found;
}

std::string pictures_folder(const char* env_pictures, std::string_view home,
                            const std::optional<std::string>& user_dirs) {
  if (env_pictures != nullptr && env_pictures[0] == '/') return env_pictures;
  if (user_dirs)
    if (auto dir = pictures_dir_in_user_dirs(*user_dirs, home)) return *dir;
  return std::string(home) + "/Pictures";
}

std::string pictures_folder_of_user() {
  std::string home;
  if (const char* h = std::getenv("HOME"); h != nullptr && h[0] != '\0') {
    home = h;
  } else if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) {
    home = pw->pw_dir;
  }
  std::string config = home + "/.config";
  if (const char* c = std::getenv("XDG_CONFIG_HOME"); c != nullptr && c[0] == '/') config = c;
  std::optional<std::string> user_dirs;
  std::ifstream in(config + "/user-dirs.dirs", std::ios::binary);
  if (in) user_dirs.emplace(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return pictures_folder(std::getenv("XDG_PICTURES_DIR"), home, user_dirs);
}

SaveResult save_picture(const pc::Frame& picture, const std::string& folder, const std::tm& when) {
  SaveResult result;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec || !fs::is_directory(folder, ec)) {
    result.reason = "cannot use the folder " + folder + ": " + (ec ? ec.message() : "not a folder");
    return result;
  }
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &when);
  const std::string base = folder + "/tobrelin-" + stamp;
  std::string path = base + ".png";
  for (int n = 2; fs::exists(fs::symlink_status(path, ec)); ++n) path = base + "-" + std::to_string(n) + ".png";
  const std::string reason = hosts::write_png(picture, path);
  if (!reason.empty()) {
    result.reason = reason;
    return result;
  }
  result.path = path;
  return result;
}

}  // namespace hosts::sdl
