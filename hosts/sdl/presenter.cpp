#include "hosts/sdl/presenter.h"

#include <algorithm>
#include <string>

#include "pc/machine.h"

namespace hosts::sdl {
namespace {

// Changed rows this close together are drawn as one band: fewer, larger updates.
constexpr int kJoinGap = 8;

// Pixels of 32 bits whose channels are whole bytes: the scaler writes them directly.
bool byte_channels(const SDL_PixelFormat& f) {
  const auto byte_aligned = [](Uint32 mask, Uint8 shift, Uint8 loss) {
    return mask != 0 && shift % 8 == 0 && loss == 0;
  };
  return f.BytesPerPixel == 4 && byte_aligned(f.Rmask, f.Rshift, f.Rloss) && byte_aligned(f.Gmask, f.Gshift, f.Gloss) &&
         byte_aligned(f.Bmask, f.Bshift, f.Bloss);
}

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

}  // namespace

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

void Presenter::set_notice(const NoticeImage* notice) {
  const std::uint64_t serial = notice != nullptr ? notice->serial : 0;
  if (notice == notice_ && serial == notice_serial_) return;
  notice_ = notice;
  notice_serial_ = serial;
  notice_dirty_ = true;
}

bool Presenter::present(pc::Input& input) {
  const pc::FrameView frame = input.take_frame();
  shown_version_ = input.screen_version();
  text_ = frame.text;
  const auto now = Clock::now();
  next_present_ = refresh_start_ + ((now - refresh_start_) / refresh_ + 1) * refresh_;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr)
    throw pc::HostStop{pc::status::host_failure, std::string("cannot draw in the window: ") + SDL_GetError()};

  const bool full = full_redraw_ || surface->w != window_w_ || surface->h != window_h_ || frame.width != mode_w_ ||
                    frame.height != mode_h_ || frame.palette != palette_;
  full_redraw_ = false;
  bool notice_changed = notice_dirty_;
  notice_dirty_ = false;
  const bool picture_changed = full || frame.first_changed <= frame.last_changed;
  if (full) {
    start_picture(surface, frame);
  } else if (!picture_changed && !notice_changed) {
    return false;  // the same picture again
  }
  if (frame.width <= 0 || frame.height <= 0 || picture_.w <= 0) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_UpdateWindowSurface(window_);
    notice_drawn_ = {};
    return false;
  }

  // The changed rows in bands, each drawn and sent to the screen on its own, only as
  // wide as the change.
  rects_.clear();
  const int left = full ? 0 : frame.first_changed_column, right = full ? frame.width - 1 : frame.last_changed_column;
  const auto changed = [&](int y) { return full || frame.changed[static_cast<std::size_t>(y)] != 0; };
  for (int y = full ? 0 : frame.first_changed; y <= (full ? frame.height - 1 : frame.last_changed);) {
    if (!changed(y)) {
      ++y;
      continue;
    }
    int last = y;
    for (int next = y + 1; next <= frame.last_changed && next - last <= kJoinGap; ++next)
      if (changed(next)) last = next;
    if (full) last = frame.height - 1;
    draw_rows(surface, frame, y, last, left, right);
    y = last + 1;
  }
  if (notice_ != nullptr) {
    const Rect key{picture_.w, picture_.h, notice_->at.w, notice_->at.h};
    if (notice_->id != placed_id_ || !(key == placed_for_)) {
      const Placement placed = place_notice(frame);
      notice_place_ = placed.at;
      notice_step_ = placed.step;
      placed_id_ = notice_->id;
      placed_for_ = key;
      notice_changed = true;
    }
  }
  draw_notice(surface, frame, notice_changed);
  if (full) {
    SDL_UpdateWindowSurface(window_);
  } else if (!rects_.empty()) {
    SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
  }
  return picture_changed;
}

Presenter::Placement Presenter::place_notice(const pc::FrameView& frame) const {
  // At its own size first, then at one pixel per font pixel; at its own size over the
  // picture's foot when neither has the room.
  const int scale = std::max(1, notice_->scale);
  for (int step = 1; step <= scale; step = step == scale ? scale + 1 : scale) {
    const int w = notice_->at.w / step, h = notice_->at.h / step, m = notice_->margin / step;
    const int x = (picture_.w - w) / 2;
    // On the bars beside the picture, below it first, when they have the room.
    const int below = window_h_ - picture_.y - picture_.h, above = picture_.y;
    if (below >= h + m) return {{x, picture_.h + (below - h) / 2, w, h}, step};
    if (above >= h + m) return {{x, -above + (above - h) / 2, w, h}, step};
    // Else on rows where the program has drawn nothing under the notice's columns,
    // half a margin from what it drew, a band that reaches a black bar going on into
    // it: the lowest band with the room.
    if (frame.width <= 0 || frame.height <= 0 || frame.pixels == nullptr || picture_.w <= 0 || w <= 0) break;
    const int c0 = std::max(0, source_of(std::max(x, 0), picture_.w, frame.width) - 1);
    const int c1 = std::min(frame.width - 1, source_of(std::min(x + w, picture_.w) - 1, picture_.w, frame.width) + 1);
    const auto blank = [&](int row) {
      const std::uint8_t* p = frame.pixels + static_cast<std::ptrdiff_t>(row) * frame.width;
      for (int c = c0 + 1; c <= c1; ++c)
        if ((p[c] & 0x0F) != (p[c0] & 0x0F)) return false;
      return true;
    };
    const auto black = [&](int row) {
      return frame.palette[frame.pixels[static_cast<std::ptrdiff_t>(row) * frame.width + c0] & 0x0F] == pc::Rgb{};
    };
    const int gap = std::max(1, m / 2);
    int band_end = -1;  // the last row of the blank band being looked at, from below
    for (int row = frame.height - 1; row >= -1; --row) {
      if (row >= 0 && blank(row)) {
        if (band_end < 0) band_end = row;
        continue;
      }
      if (band_end < 0) continue;
      const bool at_foot = band_end == frame.height - 1, at_head = row == -1;
      auto [top, bottom] = scaler_.rows_showing(row + 1, band_end);
      top = at_head && black(0) ? -above + gap : top + gap;
      bottom = at_foot && black(band_end) ? picture_.h + below - 1 - gap / 2 : bottom - gap;
      if (bottom - top + 1 >= h) {
        // At the foot of the band reaching the picture's foot; else in the middle.
        const int y = at_foot ? bottom - h + 1 : top + (bottom - top + 1 - h) / 2;
        return {{x, y, w, h}, step};
      }
      band_end = -1;
    }
  }
  return {notice_->at, 1};
}

void Presenter::draw_notice(SDL_Surface* surface, const pc::FrameView& frame, bool notice_changed) {
  // In window coordinates: the notice may lie on the bars.
  const Rect now_at =
      notice_ != nullptr
          ? clipped(Rect{picture_.x + notice_place_.x, picture_.y + notice_place_.y, notice_place_.w, notice_place_.h},
                    window_w_, window_h_)
          : Rect{};
  // Drawn again where it changed, or where the picture under it was drawn again.
  bool under_drawn = false;
  for (const SDL_Rect& r : rects_)
    if (now_at.h > 0 && r.y <= now_at.y + now_at.h - 1 && r.y + r.h - 1 >= now_at.y) under_drawn = true;
  if (!notice_changed && !under_drawn) return;
  const Rect area = clipped(notice_changed ? bounding(notice_drawn_, now_at) : now_at, window_w_, window_h_);
  notice_drawn_ = now_at;
  if (area.w <= 0 || area.h <= 0) return;
  // What is under it first (the bars' black, the picture's rows), so that the notice
  // is mixed over it once.
  const SDL_Rect whole{area.x, area.y, area.w, area.h};
  SDL_FillRect(surface, &whole, SDL_MapRGB(surface->format, 0, 0, 0));
  const Rect in_picture =
      clipped(Rect{area.x - picture_.x, area.y - picture_.y, area.w, area.h}, picture_.w, picture_.h);
  if (in_picture.h > 0) {
    const auto [first, last] = scaler_.sources_of(in_picture.y, in_picture.y + in_picture.h - 1);
    draw_rows(surface, frame, first, last, 0, frame.width - 1);
  }
  rects_.push_back(whole);
  if (now_at.w <= 0) return;
  const std::uint32_t* pixels = notice_->pixels.data();
  const int w = notice_place_.w, h = notice_place_.h;
  if (notice_step_ > 1) {
    reduced_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        reduced_[static_cast<std::size_t>(y * w + x)] =
            notice_->pixels[static_cast<std::size_t>(y * notice_step_ * notice_->at.w + x * notice_step_)];
    pixels = reduced_.data();
  }
  SDL_Surface* image =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels), w, h, 32, w * 4, SDL_PIXELFORMAT_XRGB8888);
  if (image == nullptr) return;
  if (notice_->alpha < 255) {
    SDL_SetSurfaceBlendMode(image, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceAlphaMod(image, static_cast<Uint8>(std::clamp(notice_->alpha, 0, 255)));
  }
  SDL_Rect to{picture_.x + notice_place_.x, picture_.y + notice_place_.y, w, h};
  SDL_BlitSurface(image, nullptr, surface, &to);
  SDL_FreeSurface(image);
}

void Presenter::start_picture(SDL_Surface* surface, const pc::FrameView& frame) {
  window_w_ = surface->w;
  window_h_ = surface->h;
  notice_drawn_ = {};  // all of the window is drawn afresh
  picture_ = picture_rect(window_w_, window_h_);
  mode_w_ = frame.width;
  mode_h_ = frame.height;
  palette_ = frame.palette;
  scaler_ = Scaler(frame.width, frame.height, picture_.w, picture_.h);
  direct_ = byte_channels(*surface->format);
  converted_surface_.reset();
  converted_.clear();
  if (!direct_ && picture_.w > 0) {
    converted_.assign(static_cast<std::size_t>(picture_.w) * static_cast<std::size_t>(picture_.h), 0);
    converted_surface_.reset(SDL_CreateRGBSurfaceWithFormatFrom(converted_.data(), picture_.w, picture_.h, 32,
                                                                picture_.w * 4, SDL_PIXELFORMAT_XRGB8888));
  }
  for (std::size_t i = 0; i < colours_.size(); ++i) {
    const pc::Rgb c = palette_[i];
    colours_[i] = direct_ ? SDL_MapRGB(surface->format, c.r, c.g, c.b)
                          : (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
  }
  // Black bars beside the picture; the picture itself is drawn over next.
  const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
  const SDL_Rect bars[] = {{0, 0, window_w_, picture_.y},
                           {0, picture_.y + picture_.h, window_w_, window_h_ - picture_.y - picture_.h},
                           {0, picture_.y, picture_.x, picture_.h},
                           {picture_.x + picture_.w, picture_.y, window_w_ - picture_.x - picture_.w, picture_.h}};
  for (const SDL_Rect& bar : bars)
    if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, black);
}

void Presenter::draw_rows(SDL_Surface* surface, const pc::FrameView& frame, int first, int last, int left, int right) {
  const auto [top, bottom] = scaler_.rows_showing(first, last);
  const auto [x0, x1] = scaler_.columns_showing(left, right);
  if (top > bottom || x0 > x1) return;
  SDL_Rect to{picture_.x + x0, picture_.y + top, x1 - x0 + 1, bottom - top + 1};
  if (direct_) {
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    auto* origin = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(picture_.y) * surface->pitch +
                   static_cast<std::size_t>(picture_.x) * 4;
    scaler_.scale_area(frame.pixels, first, last, left, right, reinterpret_cast<std::uint32_t*>(origin),
                       static_cast<std::size_t>(surface->pitch) / 4, colours_);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  } else if (converted_surface_) {
    scaler_.scale_area(frame.pixels, first, last, left, right, converted_.data(), static_cast<std::size_t>(picture_.w),
                       colours_);
    SDL_Rect band{x0, top, to.w, to.h};
    SDL_BlitSurface(converted_surface_.get(), &band, surface, &to);
  }
  rects_.push_back(to);
}

}  // namespace hosts::sdl
