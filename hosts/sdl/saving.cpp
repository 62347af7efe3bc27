/*
 * Saves the shown screen with its recording and words the outcome as a notice. The frame is scaled
 * first, then written with or without the recording's script. Failures, exceptions included, are
 * gathered as text in one SaveResult, from which the notice is made.
 */
#include "hosts/sdl/saving.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>

#include "hosts/sdl/pictures.h"

namespace hosts::sdl {
namespace {
constexpr int kSmallestSave = 640;  // saved pictures are at least 640 by 480
}  // namespace

// The slash after the home part must match too: with home /home/user, /home/user/a.png becomes
// ~/a.png, but /home/user2/a.png stays. An empty home or a bare / changes nothing.
std::string with_home_as_tilde(const std::string& path, const std::string& home) {
  if (home.size() > 1 && path.size() > home.size() && path.starts_with(home) && path[home.size()] == '/')
    return "~" + path.substr(home.size());
  return path;
}

SaveNotice save_shown_picture(const pc::Frame& shown, const Rect& picture, const Recording& recording) {
  SaveResult r;
  try {
    RgbPicture scaled;
    // Width alone decides: a picture of 500 by 375 is saved as 640 by 480, one of 800 by 600 as it
    // is.
    scaled.width = picture.w >= kSmallestSave ? picture.w : kSmallestSave;
    scaled.height = picture.w >= kSmallestSave ? picture.h : kSmallestSave * 3 / 4;
    scaled.rgb = scale_to_rgb(shown, scaled.width, scaled.height);
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    if (recording.too_long()) {
      r = save_picture(scaled, pictures_folder_of_user(), local);
      // Set after the call, whose result would overwrite it.
      r.recording_reason = "the drawing is too long to keep its recording";
    } else {
      const std::string script = recording.script();
      r = save_picture(scaled, pictures_folder_of_user(), local, &script);
    }
  } catch (const std::exception& e) {
    // Whatever goes wrong with a file, the drawing on the screen goes on.
    r = SaveResult{"", e.what(), ""};
  }
  if (r.reason.empty()) {
    const char* home = std::getenv("HOME");
    const std::string saved = "Picture saved: " + with_home_as_tilde(r.path, home != nullptr ? home : "");
    if (r.recording_reason.empty()) return {saved, false};
    std::fprintf(stderr, "tobrelin: cannot save the recording: %s\n", r.recording_reason.c_str());
    return {saved + "; its recording not saved: " + r.recording_reason, true};
  }
  std::fprintf(stderr, "tobrelin: cannot save the picture: %s\n", r.reason.c_str());
  return {"Picture not saved: " + r.reason, true};
}

}  // namespace hosts::sdl
