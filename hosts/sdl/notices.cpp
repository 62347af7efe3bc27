/*
 * Shows one short message at a time over the picture and in the window title, with an optional
 * progress bar and fade. show() stores the text and its times, due() gives the next moment worth
 * waking for, tick() turns the clock into fade and progress, and image() draws the result through
 * wrap_notice() and draw_notice(). Changes to the notice raise version_, which tells image() that
 * its cached drawing is stale.
 */
#include "hosts/sdl/notices.h"

#include <algorithm>

#include "hosts/sdl/window.h"
#include "pc/console/cp437.h"
#include "pc/console/font.h"

namespace hosts::sdl {
namespace {

constexpr auto kStep = std::chrono::milliseconds(100);  // fades and bars move in steps this long
constexpr std::uint32_t kBox = 0x181818, kBorder = 0x909090, kLetters = 0xFFFFFF, kBar = 0x55FF55;
constexpr int kMaxLines = 3;
constexpr int kMaxColumns = 76;

}  // namespace

std::vector<std::string> wrap_notice(std::string_view text, int columns, int max_lines) {
  std::vector<std::string> lines;
  if (columns <= 0 || max_lines <= 0) return lines;
  const auto width = static_cast<std::size_t>(columns);
  while (!text.empty()) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    if (text.empty()) break;
    std::size_t take = std::min(width, text.size());
    if (take < text.size()) {
      // Break at the last space that fits, if there is one.
      const std::size_t space = text.substr(0, width + 1).rfind(' ');
      // The search looks one character past the width, so a word that ends exactly there still
      // fits: "save the picture" breaks after "the" at 8 columns, but after "save" at 7.
      if (space != std::string_view::npos && space > 0) take = space;
    }
    if (static_cast<int>(lines.size()) == max_lines - 1 && take < text.size()) {
      // The last line there is room for: what does not fit ends in "...".
      std::string last(text.substr(0, std::min(width, text.size())));
      // Room is made for the dots, so the line keeps to the width; at 3 columns or fewer only dots
      // are left.
      last.resize(width > 3 ? width - 3 : 0);
      lines.push_back(last + std::string(std::min<std::size_t>(3, width), '.'));
      return lines;
    }
    lines.emplace_back(text.substr(0, take));
    text.remove_prefix(take);
  }
  return lines;
}

NoticeImage draw_notice(std::string_view text, int picture_w, int picture_h, std::optional<double> progress) {
  NoticeImage out;
  // Pixels per font pixel: the letters grow with the picture, rounded to whole pixels.
  const int s = std::max(1, std::min((picture_w + 320) / 640, (picture_h + 240) / 480));
  const int gw = pc::kGlyphWidth * s, gh = pc::kGlyphHeight * s;
  const int pad = 6 * s, margin = 8 * s, border = s;
  const int columns = std::min(kMaxColumns, (picture_w - 2 * margin - 2 * pad) / gw);
  // The bar is 4 * s high, with one more pad to part it from the text.
  const int bar = progress ? 4 * s + pad : 0;
  const int room_lines = (picture_h - 2 * margin - 2 * pad - bar) / gh;
  const std::vector<std::string> lines = wrap_notice(text, columns, std::min(kMaxLines, room_lines));
  // A picture too small for one column or one line leaves nothing to draw, and image() then
  // returns null.
  if (lines.empty()) return out;
  std::size_t longest = 0;
  for (const std::string& line : lines) longest = std::max(longest, line.size());
  out.at.w = static_cast<int>(longest) * gw + 2 * pad;
  out.at.h = static_cast<int>(lines.size()) * gh + 2 * pad + bar;
  out.at.x = (picture_w - out.at.w) / 2;
  out.at.y = picture_h - out.at.h - margin;
  out.margin = margin;
  out.scale = s;
  const auto w = static_cast<std::size_t>(out.at.w);
  out.pixels.assign(w * static_cast<std::size_t>(out.at.h), kBox);
  // The right and bottom edges are exclusive and nothing is clipped, so callers must stay inside
  // the box.
  const auto fill = [&](int x0, int y0, int x1, int y1, std::uint32_t colour) {
    for (int y = y0; y < y1; ++y)
      std::fill_n(out.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * w + x0), x1 - x0,
                  colour);
  };
  fill(0, 0, out.at.w, border, kBorder);
  fill(0, out.at.h - border, out.at.w, out.at.h, kBorder);
  fill(0, 0, border, out.at.h, kBorder);
  fill(out.at.w - border, 0, out.at.w, out.at.h, kBorder);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const int top = pad + static_cast<int>(n) * gh;
    for (std::size_t c = 0; c < lines[n].size(); ++c) {
      const auto& glyph = pc::console_font[static_cast<unsigned char>(lines[n][c])];
      const int left = pad + static_cast<int>(c) * gw;
      for (int gy = 0; gy < pc::kGlyphHeight; ++gy)
        for (int gx = 0; gx < pc::kGlyphWidth; ++gx)
          if (glyph[gy] & (0x80 >> gx))
            fill(left + gx * s, top + gy * s, left + (gx + 1) * s, top + (gy + 1) * s, kLetters);
    }
  }
  if (progress) {
    const int y0 = out.at.h - pad - 4 * s, inner = out.at.w - 2 * pad;
    const int done = static_cast<int>(std::clamp(*progress, 0.0, 1.0) * inner);
    fill(pad, y0, pad + inner, y0 + 4 * s, kBorder);
    fill(pad, y0, pad + done, y0 + 4 * s, kBar);
  }
  return out;
}

void Notices::show(const std::string& text, std::optional<Clock::duration> how_long,
                   std::optional<Clock::duration> progress_for) {
  SDL_SetWindowTitle(window_, (std::string(kTitle) + " - " + text).c_str());
  // From here on one byte is one character, so string sizes count columns and a byte picks its
  // glyph.
  text_ = pc::cp437::from_utf8(text);
  shown_at_ = Clock::now();
  fade_at_.reset();
  // Without how_long there is no fade, and the notice stays until clear() or the next show().
  if (how_long) fade_at_ = shown_at_ + *how_long;
  progress_for_ = progress_for;
  alpha_ = 255;
  progress_ = 0;
  // version_ moves with each change of look, shown_ only with a new notice.
  ++version_;
  ++shown_;
}

void Notices::clear() {
  if (text_.empty() && !fade_at_) return;
  text_.clear();
  fade_at_.reset();
  progress_for_.reset();
  ++version_;
  SDL_SetWindowTitle(window_, kTitle);
}

std::optional<Clock::time_point> Notices::due() const {
  if (text_.empty()) return std::nullopt;
  std::optional<Clock::time_point> next;
  const auto step_after = [&](Clock::time_point from) {
    const auto now = Clock::now();
    // Gives the first step boundary after now: 250 ms after `from` makes 2 + 1 steps, so 300 ms.
    // Exactly 200 ms also gives 300, so a caller that waits for it does not wake again at once.
    const auto steps = now < from ? 0 : (now - from) / kStep + 1;
    return from + steps * kStep;
  };
  // A full bar needs no more wake-ups.
  if (progress_for_ && progress_ < 1) next = step_after(shown_at_);
  if (fade_at_) {
    const auto fade = Clock::now() < *fade_at_ ? *fade_at_ : step_after(*fade_at_);
    next = next ? std::min(*next, fade) : fade;
  }
  return next;
}

void Notices::tick(Clock::time_point now) {
  if (text_.empty()) return;
  if (fade_at_ && now >= *fade_at_ + kFade) {
    clear();
    return;
  }
  int alpha = 255;
  // Whole steps only: if kFade were five steps, two steps in would give 255 - 510 / 5 = 153.
  if (fade_at_ && now >= *fade_at_) alpha = static_cast<int>(255 - 255 * ((now - *fade_at_) / kStep) / (kFade / kStep));
  // Elapsed time is cut to whole steps too: 250 ms of 1000 gives 200 / 1000 = 0.2.
  double progress = progress_;
  if (progress_for_)
    progress = std::min(
        1.0, static_cast<double>(((now - shown_at_) / kStep) * kStep.count()) /
                 static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(*progress_for_).count()));
  // Ticks within one step leave version_ alone, so they cause no redraw.
  if (alpha != alpha_ || progress != progress_) {
    alpha_ = alpha;
    progress_ = progress;
    ++version_;
  }
}

const NoticeImage* Notices::image(int picture_w, int picture_h) {
  if (text_.empty()) return nullptr;
  if (image_version_ != version_ || image_w_ != picture_w || image_h_ != picture_h) {
    image_ = draw_notice(text_, picture_w, picture_h, progress_for_ ? std::optional<double>(progress_) : std::nullopt);
    image_.alpha = alpha_;
    // The serial is new for each drawing, while the id stays the same through one notice's fade
    // and progress.
    image_.serial = ++serial_;
    image_.id = shown_;
    image_version_ = version_;
    image_w_ = picture_w;
    image_h_ = picture_h;
  }
  // Points into the cache, whose contents the next redraw replaces.
  return image_.pixels.empty() ? nullptr : &image_;
}

}  // namespace hosts::sdl
