#include "hosts/sdl/presenter.h"

#include <cstring>
#include <string>
#include <utility>

#include "pc/machine.h"

namespace hosts::sdl {

Presenter::Presenter(SDL_Window* window) : window_(window) { update_refresh(); }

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
  if (!full && first > last) return false;  // the same picture again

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
    return false;
  }
  draw_rows(surface, first, last, full);
  return true;
}

void Presenter::draw_rows(SDL_Surface* surface, int first, int last, bool full) {
  scaler_.scale_rows(shown_.pixels.data(), first, last, pixels_.data(),
                     [this](std::uint8_t colour) { return colours_[colour & 0x0F]; });
  // The band of window rows that changed.
  const auto [top, bottom] = scaler_.rows_showing(first, last);
  SDL_Rect band{0, top, picture_.w, bottom - top + 1};
  SDL_Rect to{picture_.x, picture_.y + top, picture_.w, band.h};
  if (full) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  SDL_BlitSurface(pixels_surface_.get(), &band, surface, &to);
  if (full) {
    SDL_UpdateWindowSurface(window_);
  } else {
    to = SDL_Rect{picture_.x, picture_.y + top, picture_.w, band.h};
    SDL_UpdateWindowSurfaceRects(window_, &to, 1);
  }
}

}  // namespace hosts::sdl
