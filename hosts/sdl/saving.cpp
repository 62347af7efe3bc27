#include "hosts/sdl/saving.h"

#include <cstdio>
#include <ctime>

#include "hosts/sdl/pictures.h"

namespace hosts::sdl {
namespace {
using namespace std::chrono_literals;
constexpr auto kSaveGap = 1s;       // at most one saved picture per second
constexpr auto kNoticeTime = 3s;    // how long the notice of a save shows
constexpr int kSmallestSave = 640;  // saved pictures are at least 640 by 480
}  // namespace

std::optional<SaveNotice> PictureSaver::save(const pc::Frame& shown, const Rect& picture) {
  const auto now = Clock::now();
  if (last_save_ && now - *last_save_ < kSaveGap) return std::nullopt;
  last_save_ = now;
  const pc::Frame scaled = picture.w >= kSmallestSave ? scale_frame(shown, picture.w, picture.h)
                                                      : scale_frame(shown, kSmallestSave, kSmallestSave * 3 / 4);
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  const SaveResult r = save_picture(scaled, pictures_folder_of_user(), local);
  if (r.reason.empty()) {
    const std::size_t slash = r.path.rfind('/');
    return SaveNotice{"saved " + r.path.substr(slash + 1), kNoticeTime};
  }
  std::fprintf(stderr, "tobrelin: cannot save the picture: %s\n", r.reason.c_str());
  return SaveNotice{"picture not saved: " + r.reason, 2 * kNoticeTime};
}

}  // namespace hosts::sdl
