/*
 * Works out which folder the user's pictures belong in, and writes a screen picture there with an
 * optional recording beside it. The choice of folder works on text and values handed in; reading
 * the environment, the password database and the configuration file is left to the functions that
 * gather those values. Saving is separate from that lookup: it takes a folder as an argument and
 * reports failures as text in its result. No state is kept between calls.
 */
#include "hosts/sdl/pictures.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "hosts/files/output_file.h"
#include "hosts/files/png.h"

namespace hosts::sdl {
namespace fs = std::filesystem;

// Goes through every line, so the last usable one wins: a later line in a form not allowed leaves
// an earlier find in place.
std::optional<std::string> pictures_dir_in_user_dirs(std::string_view text, std::string_view home) {
  std::optional<std::string> found;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // For a last line without a newline this is one past the end of the text, which ends the loop.
    start = end + 1;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
    if (!line.starts_with(kKey)) continue;
    std::string_view value = line.substr(kKey.size());
    // The length test rejects a lone quote, which would pass as both the opening and the closing
    // one.
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
    value = value.substr(1, value.size() - 2);
    // The file allows only a path relative to the home folder or an absolute one.
    if (value == "$HOME" || value == "$HOME/") {
      found = std::string(home);
    } else if (value.starts_with("$HOME/")) {
      // Dropping the five characters of "$HOME" keeps the slash: with home "/home/a", "$HOME/Pics"
      // gives "/home/a/Pics".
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

std::optional<std::string> read_user_dirs(const std::string& config) {
  // Only a readable file counts: a folder or anything else by that name names nothing.
  const std::string path = config + "/user-dirs.dirs";
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  // The file is a few lines; whatever it holds, only so much is read.
  std::string text(kLongestUserDirs + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer sets the end and fail bits in the normal course, so only the
  // bad bit counts as a read error.
  if (in.bad()) return std::nullopt;
  text.resize(static_cast<std::size_t>(in.gcount()));
  // The buffer has one byte more than the limit: 65536 bytes read is a file that just fits, 65537
  // means there is more.
  if (text.size() > kLongestUserDirs) {
    text.resize(kLongestUserDirs);
    text.resize(text.rfind('\n') + 1);  // whole lines only (none: npos + 1 is 0)
    std::fprintf(stderr, "tobrelin: %s is longer than 64 KiB; only its first 64 KiB were read\n", path.c_str());
  }
  return text;
}

std::string pictures_folder_of_user() {
  std::string home;
  // An empty HOME counts as unset, and the password database is asked instead.
  if (const char* h = std::getenv("HOME"); h != nullptr && h[0] != '\0') {
    home = h;
  } else if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) {
    home = pw->pw_dir;
  }
  std::string config = home + "/.config";
  if (const char* c = std::getenv("XDG_CONFIG_HOME"); c != nullptr && c[0] == '/') config = c;
  return pictures_folder(std::getenv("XDG_PICTURES_DIR"), home, read_user_dirs(config));
}

SaveResult save_picture(const RgbPicture& picture, const std::string& folder, const std::tm& when,
                        const std::string* recording) {
  SaveResult result;
  // Three bytes a pixel: 320 by 200 needs exactly 192000. The sides are widened before
  // multiplying, so the product is not worked out in int.
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.rgb.size() != static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 3) {
    result.reason = "the screen is empty";
    return result;
  }
  std::error_code ec;
  // One wording per cause, whichever step finds it.
  if (fs::exists(folder, ec) && !fs::is_directory(folder, ec)) {
    result.reason = folder + " is not a folder";
    return result;
  }
  // exists() follows the link while symlink_status() looks at the link itself, so both together
  // pick out a link whose target is gone.
  if (fs::is_symlink(fs::symlink_status(folder, ec)) && !fs::exists(folder, ec)) {
    result.reason = folder + " is a link to " + fs::read_symlink(folder, ec).string() + ", which does not exist";
    return result;
  }
  fs::create_directories(folder, ec);
  if (ec || !fs::is_directory(folder, ec)) {
    result.reason = "cannot make the folder " + folder + (ec ? ": " + ec.message() : std::string());
    return result;
  }
  char stamp[32];
  // With a four-digit year the stamp is 17 characters, well within the buffer.
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &when);
  const std::string base = folder + "/tobrelin-" + stamp;
  // A name free for both the picture and its recording.
  std::string name = base;
  // Looks at the entry itself, so a link leading nowhere also counts as taken.
  const auto taken = [&ec](const std::string& path) { return fs::exists(fs::symlink_status(path, ec)); };
  // If only the recording's name is in use, the picture moves on to "-2" as well, so the pair
  // keeps one name.
  for (int n = 2; taken(name + ".png") || taken(name + std::string(kRecordingExtension)); ++n)
    name = base + "-" + std::to_string(n);
  const std::string path = name + ".png";
  const std::string reason = hosts::write_true_colour_png(path, picture.width, picture.height, 3, picture.rgb.data());
  if (!reason.empty()) {
    result.reason = reason;
    return result;
  }
  result.path = path;
  if (recording != nullptr) {
    const std::string fault = hosts::write_file(name + std::string(kRecordingExtension), [recording](std::FILE* f) {
      if (std::fwrite(recording->data(), 1, recording->size(), f) != recording->size())
        return std::string("write failed");
      return std::string();
    });
    // The picture is already written, so this leaves `path` set and `reason` empty: the save still
    // counts as a success.
    if (!fault.empty()) result.recording_reason = fault;
  }
  return result;
}

}  // namespace hosts::sdl
