#include "hosts/sdl/presenter.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "pc/machine.h"

namespace hosts::sdl {

namespace {

// The smallest rectangle holding both (either may be empty).
Rect bounding(const Rect& a, const Rect& b) {
  if (a.w <= 0 || a.h <= 0) return b;
  if (b.w <= 0 || b.h <= 0) return a;
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect clipped(const Rect& r, int w, int h) {
  const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
  const int x1 = std::min(r.x + r.w, w), y1 = std::min(r.y + r.h, h);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

bool rows_meet(const Rect& r, int top, int bottom) { return r.h > 0 && r.y <= bottom && r.y + r.h - 1 >= top; }

}  // namespace

Presenter::Presenter(SDL_Window* window) : window_(window) { update_refresh(); }

void Presenter::set_notice(const NoticeImage* notice) {
  const std::uint64_t serial = notice != nullptr ? notice->serial : 0;
  if (notice == notice_ && serial == notice_serial_) return;
  notice_ = notice;
  notice_serial_ = serial;
  notice_dirty_ = true;
}

void Presenter::update_refresh() {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  int hz = 60;
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) hz = mode.refresh_rate;
  refresh_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hz));
  refresh_start_ = Clock::now();
  next_present_ = {};
}

void Presenter::resize_picture(int window_w, int window_h) {
  window_w_ = window_w;
  window_h_ = window_h;
  picture_ = picture_rect(window_w_, window_h_);
}

bool Presenter::present(const pc::Input& input) {
  pc::Frame frame = input.frame();
  shown_version_ = input.screen_version();
  const auto now = Clock::now();
  next_present_ = refresh_start_ + ((now - refresh_start_) / refresh_ + 1) * refresh_;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr)
    throw pc::HostStop{pc::status::host_failure, std::string("cannot draw in the window: ") + SDL_GetError()};

  const bool full = full_redraw_ || surface->w != window_w_ || surface->h != window_h_ || frame.width != shown_.width ||
                    frame.height != shown_.height || frame.palette != shown_.palette;
  if (surface->w != window_w_ || surface->h != window_h_) resize_picture(surface->w, surface->h);

  // The source rows that changed since the last frame shown.
  int first = 0, last = frame.height - 1;
  if (!full) {
    const auto row = [&](const pc::Frame& f, int y) {
      return f.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(f.width);
    };
    while (first <= last &&
           std::memcmp(row(frame, first), row(shown_, first), static_cast<std::size_t>(frame.width)) == 0)
      ++first;
    while (last >= first &&
           std::memcmp(row(frame, last), row(shown_, last), static_cast<std::size_t>(frame.width)) == 0)
      --last;
  }
  shown_ = std::move(frame);
  full_redraw_ = false;
  const bool picture_changed = full || first <= last;
  const bool notice_changed = notice_dirty_;
  notice_dirty_ = false;
  if (!picture_changed && !notice_changed) return false;  // the same picture again

  if (full) {
    const std::size_t area = static_cast<std::size_t>(picture_.w) * static_cast<std::size_t>(picture_.h);
    if (pixels_.size() != area || !pixels_surface_ || pixels_surface_->w != picture_.w ||
        pixels_surface_->h != picture_.h) {
      pixels_.assign(area, 0);
      pixels_surface_.reset(picture_.w > 0
                                ? SDL_CreateRGBSurfaceWithFormatFrom(pixels_.data(), picture_.w, picture_.h, 32,
                                                                     picture_.w * 4, SDL_PIXELFORMAT_XRGB8888)
                                : nullptr);
    }
    scaler_ = Scaler(shown_.width, shown_.height, picture_.w, picture_.h);
    for (std::size_t i = 0; i < colours_.size(); ++i) {
      const pc::Rgb c = shown_.palette[i];
      colours_[i] = (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
    }
  }
  if (shown_.width <= 0 || shown_.height <= 0 || !pixels_surface_) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_UpdateWindowSurface(window_);
    notice_drawn_ = {};
    return false;
  }

  SDL_Rect changed[2];
  int count = 0;
  int top = 0, bottom = -1;
  if (picture_changed) {
    changed[count++] = draw_rows(surface, first, last, full);
    top = changed[0].y - picture_.y;
    bottom = top + changed[0].h - 1;
  }
  // The notice goes over what was drawn: drawn again where the picture under it
  // changed, and where it was and is when it changed itself.
  const Rect now_at = notice_ ? clipped(notice_->at, picture_.w, picture_.h) : Rect{};
  if (notice_changed || rows_meet(now_at, top, bottom)) {
    const Rect area = notice_changed ? bounding(notice_drawn_, now_at) : now_at;
    if (area.w > 0 && area.h > 0) changed[count++] = draw_notice(surface, area);
    notice_drawn_ = now_at;
  }
  if (full) {
    SDL_UpdateWindowSurface(window_);
  } else if (count > 0) {
    SDL_UpdateWindowSurfaceRects(window_, changed, count);
  }
  return picture_changed;
}

SDL_Rect Presenter::draw_rows(SDL_Surface* surface, int first, int last, bool full) {
  scaler_.scale_rows(shown_.pixels.data(), first, last, pixels_.data(),
                     [this](std::uint8_t colour) { return colours_[colour & 0x0F]; });
  // The band of window rows that changed.
  const auto [top, bottom] = scaler_.rows_showing(first, last);
  SDL_Rect band{0, top, picture_.w, bottom - top + 1};
  SDL_Rect to{picture_.x, picture_.y + top, picture_.w, band.h};
  if (full) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  SDL_BlitSurface(pixels_surface_.get(), &band, surface, &to);
  return SDL_Rect{picture_.x, picture_.y + top, picture_.w, band.h};
}

SDL_Rect Presenter::draw_notice(SDL_Surface* surface, const Rect& area) {
  // The picture under `area`, with the notice mixed over it.
  const auto w = static_cast<std::size_t>(area.w);
  mixed_.resize(w * static_cast<std::size_t>(area.h));
  for (int y = 0; y < area.h; ++y)
    std::copy_n(pixels_.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(area.y + y) *
                                                                  static_cast<std::size_t>(picture_.w) +
                                                              static_cast<std::size_t>(area.x)),
                w, mixed_.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * w));
  if (notice_ != nullptr) {
    const Rect& n = notice_->at;
    const Rect both = clipped(Rect{n.x - area.x, n.y - area.y, n.w, n.h}, area.w, area.h);
    const auto a = static_cast<std::uint32_t>(std::clamp(notice_->alpha, 0, 255));
    for (int y = both.y; y < both.y + both.h; ++y)
      for (int x = both.x; x < both.x + both.w; ++x) {
        std::uint32_t& under = mixed_[static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)];
        const std::uint32_t over =
            notice_->pixels[static_cast<std::size_t>(y + area.y - n.y) * static_cast<std::size_t>(n.w) +
                            static_cast<std::size_t>(x + area.x - n.x)];
        std::uint32_t mix = 0;
        for (const int shift : {0, 8, 16}) {
          const std::uint32_t u = (under >> shift) & 0xFF, o = (over >> shift) & 0xFF;
          mix |= ((o * a + u * (255 - a)) / 255) << shift;
        }
        under = mix;
      }
  }
  SDL_Surface* mixed =
      SDL_CreateRGBSurfaceWithFormatFrom(mixed_.data(), area.w, area.h, 32, area.w * 4, SDL_PIXELFORMAT_XRGB8888);
  SDL_Rect to{picture_.x + area.x, picture_.y + area.y, area.w, area.h};
  if (mixed != nullptr) {
    SDL_BlitSurface(mixed, nullptr, surface, &to);
    SDL_FreeSurface(mixed);
  }
  return SDL_Rect{picture_.x + area.x, picture_.y + area.y, area.w, area.h};
}

}  // namespace hosts::sdl
