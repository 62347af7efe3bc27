// Saving the picture on the screen (Ctrl+Alt+S) into the user's pictures folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hosts::sdl {

// The pictures folder named by the text of a user-dirs.dirs file (its
// XDG_PICTURES_DIR line: "$HOME/..." or an absolute path, in double quotes), or
// nothing when the file names none or names it in a form the file may not use.
std::optional<std::string> pictures_dir_in_user_dirs(std::string_view text, std::string_view home);

// The folder for saved pictures: `env_pictures` (XDG_PICTURES_DIR) when set and
// absolute, else what `user_dirs` (the text of user-dirs.dirs, if there is one) names,
// else `home`/Pictures.
std::string pictures_folder(const char* env_pictures, std::string_view home,
                            const std::optional<std::string>& user_dirs);

// The text of user-dirs.dirs in the folder `config`, or nothing when it is missing,
// unreadable or not a file. Only its whole lines within the first kLongestUserDirs
// bytes are read; a longer file gets a one-line notice on standard error.
inline constexpr std::size_t kLongestUserDirs = 64 * 1024;
std::optional<std::string> read_user_dirs(const std::string& config);

// The same, from the environment and the user's files.
std::string pictures_folder_of_user();

// A picture as shown: 8-bit red, green and blue for each pixel, row by row.
struct RgbPicture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
};

struct SaveResult {
  std::string path;              // the picture written (on success)
  std::string reason;            // one line on failure, empty on success
  std::string recording_reason;  // why the recording was not written beside it
};

// The extension of a recording saved beside its picture.
inline constexpr std::string_view kRecordingExtension = ".recording";

// Writes `picture` into `folder` (created when missing) as tobrelin-DATE-TIME.png for
// the local time `when`, and `recording` (when given) beside it with the same name and
// kRecordingExtension, never over an existing file: a second picture within the same
// second gets "-2", "-3", ... Each file is written under a temporary name and renamed.
// The recording is written only once its picture is.
SaveResult save_picture(const RgbPicture& picture, const std::string& folder, const std::tm& when,
                        const std::string* recording = nullptr);

}  // namespace hosts::sdl
