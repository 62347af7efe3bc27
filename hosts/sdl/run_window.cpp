// The desktop host. One thread: the program runs on it and calls WindowHost::wait
// whenever it waits for input with nothing waiting; the window's events are read there,
// and the screen is shown there when it changed. Between waits the program runs
// undisturbed, as on the machine; its drawings are short.
#include "hosts/sdl/run_window.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/files/trace_file.h"
#include "hosts/sdl/keys.h"
#include "hosts/sdl/pictures.h"
#include "hosts/sdl/view.h"
#include "hosts/sdl/x11_window.h"
#include "pc/machine.h"
#include "run/run.h"
#include "tobrelin_hand_rows.h"

namespace hosts {
namespace sdl {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr const char* kTitle = "Tobrelin";
constexpr auto kSaveGap = 1s;       // at most one saved picture per second
constexpr auto kLeaveHold = 2s;     // Ctrl+Alt+Q held this long leaves
constexpr auto kNoticeTime = 3s;    // how long the title tells of a save
constexpr int kSmallestSave = 640;  // saved pictures are at least 640 by 480

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Milliseconds to wait for `when` to come, rounded up so the wait does not end early.
int ms_until(Clock::time_point when, Clock::time_point now) {
  if (when <= now) return 0;
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(when - now).count();
  return static_cast<int>(std::min<long long>(ms, 1000 * 60 * 60));
}

class WindowHost final : public pc::Host {
 public:
  WindowHost(const Options& options, SDL_Window* window)
      : lock_(options.lock), window_(window), window_manager_(has_window_manager(window)) {
    if (const char* path = std::getenv("TOBRELIN_LATENCY_LOG"); path != nullptr && path[0] != '\0')
      latency_log_.reset(std::fopen(path, "w"));
    update_refresh();
  }

  void wait(pc::Input& input) override;

  // A fresh machine starts: show its first screen and forget the old one's pointer.
  void start_run() {
    shown_version_ = 0;
    last_mode_point_.reset();
    took_input_ = false;
  }
  [[nodiscard]] bool took_input() const { return took_input_; }
  [[nodiscard]] bool left() const { return left_; }

  // Full screen on the window's display, or back to the window it was.
  void set_fullscreen(bool on);

 private:
  void handle(const SDL_Event& e, pc::Input& input);
  void on_key_down(const SDL_KeyboardEvent& k, pc::Input& input);
  void deliver_key(std::uint16_t code, pc::Input& input, Uint32 timestamp);
  void flush_motion(pc::Input& input);
  void delivered(Uint32 timestamp);
  void present(pc::Input& input);
  void compose_rows(int first_row, int last_row);
  void save(pc::Input& input);
  void show_notice(const std::string& text, Clock::duration how_long);
  void update_refresh();
  void update_cursor(int x, int y);
  [[noreturn]] void leave();

  const bool lock_;
  SDL_Window* window_;
  const bool window_manager_;
  SDL_Rect windowed_{0, 0, 640, 480};  // where the window was before full screen
  KeyTranslator keys_;

  // What was delivered in this wait, and for the machine as a whole.
  bool delivered_ = false;
  bool took_input_ = false;
  bool left_ = false;

  // The pointer: motion in window coordinates waiting to be delivered, and the mode
  // pixel last given to the mouse driver.
  std::optional<SDL_Point> pending_motion_;
  Uint32 pending_motion_time_ = 0;
  std::optional<Point> last_mode_point_;
  std::optional<bool> cursor_shown_;

  // The screen: the frame last shown, the window's size and picture area, the picture
  // scaled to that area as colour numbers and as pixels for the window.
  std::uint64_t shown_version_ = 0;
  bool full_redraw_ = true;
  pc::Frame shown_;
  int window_w_ = 0, window_h_ = 0;
  Rect picture_;
  std::vector<std::uint8_t> scaled_;
  std::vector<std::uint32_t> pixels_;
  std::vector<int> columns_;  // source column of each picture column
  std::array<std::uint32_t, 16> colours_{};
  Surface pixels_surface_;
  // At most one presentation per display refresh: time is cut into refresh periods
  // from `refresh_start_` on, and a period holds one presentation at most. An input
  // that comes when its period has had one waits only for the next period to begin.
  Clock::duration refresh_ = std::chrono::microseconds(16667);
  Clock::time_point refresh_start_ = Clock::now();
  Clock::time_point next_present_{};

  // Window chords and the title.
  std::optional<Clock::time_point> leave_at_;
  std::optional<Clock::time_point> notice_until_;
  std::optional<Clock::time_point> last_save_;
  bool fullscreen_ = false;

  // Input-to-screen latency, written when TOBRELIN_LATENCY_LOG names a file: for each
  // input that changed the screen, microseconds from its arrival to the end of the
  // presentation that first showed it.
  File latency_log_;
  std::vector<Clock::time_point> unshown_arrivals_;
  std::uint64_t version_at_delivery_ = 0;
};

void WindowHost::update_refresh() {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  int hz = 60;
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) hz = mode.refresh_rate;
  refresh_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hz));
  refresh_start_ = Clock::now();
  next_present_ = {};
}

void WindowHost::wait(pc::Input& input) {
  delivered_ = false;
  // Inputs of the last wait that the program has handled without changing the screen
  // are shown by no frame; they leave the latency figures.
  if (!unshown_arrivals_.empty() && input.screen_version() == version_at_delivery_) unshown_arrivals_.clear();
  for (;;) {
    auto now = Clock::now();
    const bool changed = input.screen_version() != shown_version_ || full_redraw_;
    if (changed && now >= next_present_) {
      present(input);
      now = Clock::now();
    }
    if (notice_until_ && now >= *notice_until_) {
      notice_until_.reset();
      SDL_SetWindowTitle(window_, kTitle);
    }
    if (leave_at_ && now >= *leave_at_) {
      const Uint8* held = SDL_GetKeyboardState(nullptr);
      const SDL_Keymod mod = SDL_GetModState();
      if ((mod & KMOD_CTRL) && (mod & KMOD_ALT) && held[SDL_GetScancodeFromKey(SDLK_q)]) leave();
      leave_at_.reset();
      SDL_SetWindowTitle(window_, kTitle);
    }

    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e, input);
    flush_motion(input);
    if (delivered_) {
      version_at_delivery_ = input.screen_version();
      return;
    }

    // Nothing for the program yet: sleep until an event comes or a timer is due.
    now = Clock::now();
    int timeout = -1;
    const auto due = [&](Clock::time_point when) {
      const int ms = ms_until(when, now);
      timeout = timeout < 0 ? ms : std::min(timeout, ms);
    };
    if (input.screen_version() != shown_version_ || full_redraw_) due(next_present_);
    if (notice_until_) due(*notice_until_);
    if (leave_at_) due(*leave_at_);
    const int got = timeout < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, std::max(timeout, 1));
    if (got == 1) handle(e, input);
  }
}

void WindowHost::delivered(Uint32 timestamp) {
  delivered_ = true;
  took_input_ = true;
  if (!latency_log_) return;
  // The event waited in SDL's queue since its timestamp (milliseconds of SDL_GetTicks).
  const auto queued = std::chrono::milliseconds(static_cast<Uint32>(SDL_GetTicks() - timestamp));
  unshown_arrivals_.push_back(Clock::now() - queued);
}

void WindowHost::deliver_key(std::uint16_t code, pc::Input& input, Uint32 timestamp) {
  flush_motion(input);  // keep the order of pointer and keys
  input.key(code);
  delivered(timestamp);
}

void WindowHost::flush_motion(pc::Input& input) {
  if (!pending_motion_) return;
  const SDL_Point p = *pending_motion_;
  pending_motion_.reset();
  if (shown_.width <= 0) return;
  const Point m = window_to_mode(p.x, p.y, picture_, shown_.width, shown_.height);
  // Many window pixels show one mode pixel; the driver hears only of real moves.
  if (last_mode_point_ && *last_mode_point_ == m) return;
  last_mode_point_ = m;
  input.mouse_move(m.x, m.y);
  delivered(pending_motion_time_);
}

void WindowHost::update_cursor(int x, int y) {
  // The hand is the pointer over the picture; over the bars beside it the system's
  // pointer shows where the mouse is. In the child lock it never shows.
  const bool inside = x >= picture_.x && x < picture_.x + picture_.w && y >= picture_.y && y < picture_.y + picture_.h;
  const bool show = !lock_ && !inside;
  if (cursor_shown_ == show) return;
  cursor_shown_ = show;
  SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void WindowHost::handle(const SDL_Event& e, pc::Input& input) {
  switch (e.type) {
    case SDL_QUIT:
      if (!lock_) leave();
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          if (!lock_) leave();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED: full_redraw_ = true; break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: update_refresh(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: leave_at_.reset(); break;
        default: break;
      }
      break;
    case SDL_KEYDOWN: on_key_down(e.key, input); break;
    case SDL_KEYUP:
      if (leave_at_ &&
          (e.key.keysym.sym == SDLK_q || e.key.keysym.sym == SDLK_LCTRL || e.key.keysym.sym == SDLK_RCTRL ||
           e.key.keysym.sym == SDLK_LALT || e.key.keysym.sym == SDLK_RALT)) {
        leave_at_.reset();
        SDL_SetWindowTitle(window_, kTitle);
      }
      break;
    case SDL_TEXTINPUT:
      for (const std::uint16_t code : keys_.text(e.text.text)) deliver_key(code, input, e.text.timestamp);
      break;
    case SDL_MOUSEMOTION:
      if (!pending_motion_) pending_motion_time_ = e.motion.timestamp;
      pending_motion_ = SDL_Point{e.motion.x, e.motion.y};
      update_cursor(e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      pc::MouseButton button;
      if (e.button.button == SDL_BUTTON_LEFT) {
        button = pc::MouseButton::left;
      } else if (e.button.button == SDL_BUTTON_RIGHT) {
        button = pc::MouseButton::right;
      } else if (e.button.button == SDL_BUTTON_MIDDLE) {
        button = pc::MouseButton::middle;
      } else {
        break;
      }
      // The button acts where it was pressed: move there first.
      if (!pending_motion_) pending_motion_time_ = e.button.timestamp;
      pending_motion_ = SDL_Point{e.button.x, e.button.y};
      flush_motion(input);
      input.mouse_button(button, e.type == SDL_MOUSEBUTTONDOWN);
      delivered(e.button.timestamp);
      break;
    }
    default: break;
  }
}

void WindowHost::on_key_down(const SDL_KeyboardEvent& k, pc::Input& input) {
  const KeyDown down = keys_.key_down(k.keysym.sym, k.keysym.scancode, k.keysym.mod);
  if (down.code) deliver_key(*down.code, input, k.timestamp);
  if (k.repeat != 0) return;  // chords act once per press
  switch (down.command) {
    case Command::toggle_fullscreen:
      if (lock_) break;  // the child lock stays full screen
      set_fullscreen(!fullscreen_);
      break;
    case Command::save_picture: save(input); break;
    case Command::leave:
      leave_at_ = Clock::now() + kLeaveHold;
      SDL_SetWindowTitle(window_, "Tobrelin - keep holding Ctrl+Alt+Q to leave");
      break;
    case Command::none: break;
  }
}

void WindowHost::set_fullscreen(bool on) {
  if (on == fullscreen_) return;
  fullscreen_ = on;
  full_redraw_ = true;
  if (window_manager_) {
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    return;
  }
  // No window manager to do it: a borderless window over the whole display.
  if (on) {
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_Rect bounds{0, 0, 0, 0};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0) return;
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
  } else {
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  }
}

[[noreturn]] void WindowHost::leave() {
  left_ = true;
  throw pc::HostStop{pc::status::window_closed, ""};
}

void WindowHost::show_notice(const std::string& text, Clock::duration how_long) {
  SDL_SetWindowTitle(window_, text.c_str());
  notice_until_ = Clock::now() + how_long;
}

void WindowHost::save(pc::Input& input) {
  const auto now = Clock::now();
  if (last_save_ && now - *last_save_ < kSaveGap) return;
  last_save_ = now;
  // The picture as the window shows it now, at least 640 by 480.
  if (input.screen_version() != shown_version_ || full_redraw_) present(input);
  pc::Frame picture;
  if (picture_.w >= kSmallestSave && picture_.w * picture_.h == static_cast<int>(scaled_.size())) {
    picture.width = picture_.w;
    picture.height = picture_.h;
    picture.pixels = scaled_;
    picture.palette = shown_.palette;
    picture.text = shown_.text;
  } else {
    picture = scale_frame(shown_, kSmallestSave, kSmallestSave * 3 / 4);
  }
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  const SaveResult r = save_picture(picture, pictures_folder_of_user(), local);
  if (r.reason.empty()) {
    const std::size_t slash = r.path.rfind('/');
    show_notice("Tobrelin - saved " + r.path.substr(slash + 1), kNoticeTime);
  } else {
    std::fprintf(stderr, "tobrelin: cannot save the picture: %s\n", r.reason.c_str());
    show_notice("Tobrelin - picture not saved: " + r.reason, 2 * kNoticeTime);
  }
}

void WindowHost::compose_rows(int first_row, int last_row) {
  // Destination rows that show source rows first_row..last_row; a row that shows the
  // same source row as the one above it is a copy of it.
  int previous_source = -1;
  for (int y = 0; y < picture_.h; ++y) {
    const int sy = source_of(y, picture_.h, shown_.height);
    if (sy < first_row || sy > last_row) {
      previous_source = -1;
      continue;
    }
    const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(picture_.w);
    if (sy == previous_source) {
      std::copy_n(scaled_.begin() + static_cast<std::ptrdiff_t>(at - static_cast<std::size_t>(picture_.w)), picture_.w,
                  scaled_.begin() + static_cast<std::ptrdiff_t>(at));
      std::copy_n(pixels_.begin() + static_cast<std::ptrdiff_t>(at - static_cast<std::size_t>(picture_.w)), picture_.w,
                  pixels_.begin() + static_cast<std::ptrdiff_t>(at));
      continue;
    }
    previous_source = sy;
    const std::uint8_t* src =
        shown_.pixels.data() + static_cast<std::size_t>(sy) * static_cast<std::size_t>(shown_.width);
    for (int x = 0; x < picture_.w; ++x) {
      const std::uint8_t colour = src[columns_[static_cast<std::size_t>(x)]] & 0x0F;
      scaled_[at + static_cast<std::size_t>(x)] = colour;
      pixels_[at + static_cast<std::size_t>(x)] = colours_[colour];
    }
  }
}

void WindowHost::present(pc::Input& input) {
  pc::Frame frame = input.frame();
  shown_version_ = input.screen_version();
  const auto now = Clock::now();
  next_present_ = refresh_start_ + ((now - refresh_start_) / refresh_ + 1) * refresh_;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr)
    throw pc::HostStop{pc::status::host_failure, std::string("cannot draw in the window: ") + SDL_GetError()};

  bool full = full_redraw_ || surface->w != window_w_ || surface->h != window_h_ || frame.width != shown_.width ||
              frame.height != shown_.height || frame.palette != shown_.palette;
  if (surface->w != window_w_ || surface->h != window_h_) {
    window_w_ = surface->w;
    window_h_ = surface->h;
    picture_ = picture_rect(window_w_, window_h_);
  }
  if (frame.width != shown_.width || frame.height != shown_.height) last_mode_point_.reset();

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
  if (!full && first > last) return;  // the same picture again

  const std::size_t area = static_cast<std::size_t>(picture_.w) * static_cast<std::size_t>(picture_.h);
  if (full) {
    if (scaled_.size() != area || !pixels_surface_ || pixels_surface_->w != picture_.w ||
        pixels_surface_->h != picture_.h) {
      scaled_.assign(area, 0);
      pixels_.assign(area, 0);
      pixels_surface_.reset(picture_.w > 0
                                ? SDL_CreateRGBSurfaceWithFormatFrom(pixels_.data(), picture_.w, picture_.h, 32,
                                                                     picture_.w * 4, SDL_PIXELFORMAT_XRGB8888)
                                : nullptr);
    }
    columns_.resize(static_cast<std::size_t>(std::max(picture_.w, 0)));
    for (int x = 0; x < picture_.w; ++x) columns_[static_cast<std::size_t>(x)] = source_of(x, picture_.w, shown_.width);
    for (std::size_t i = 0; i < colours_.size(); ++i) {
      const pc::Rgb c = shown_.palette[i];
      colours_[i] = (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
    }
  }
  if (shown_.width <= 0 || shown_.height <= 0 || !pixels_surface_) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_UpdateWindowSurface(window_);
    return;
  }
  compose_rows(first, last);

  // The band of window rows that changed.
  int top = 0;
  while (top < picture_.h && source_of(top, picture_.h, shown_.height) < first) ++top;
  int bottom = picture_.h - 1;
  while (bottom >= top && source_of(bottom, picture_.h, shown_.height) > last) --bottom;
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

  if (latency_log_ && !unshown_arrivals_.empty()) {
    const auto shown_at = Clock::now();
    for (const auto arrival : unshown_arrivals_)
      std::fprintf(
          latency_log_.get(), "%lld\n",
          static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(shown_at - arrival).count()));
    std::fflush(latency_log_.get());
    unshown_arrivals_.clear();
  }
}

Surface window_icon() {
  constexpr int kSize = 64;
  static const std::vector<std::uint8_t> rgba = hand_icon(kHandRows, kSize);
  return Surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), kSize, kSize, 32, kSize * 4,
                                                    SDL_PIXELFORMAT_RGBA32));
}

// The first window size: the largest multiple of 320 by 240 (at least 640 by 480)
// that leaves a margin of the desktop free.
SDL_Point first_window_size() {
  SDL_Rect usable{0, 0, 0, 0};
  SDL_Point size{640, 480};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return size;
  for (int k = 3; 320 * k <= usable.w * 9 / 10 && 240 * k <= usable.h * 9 / 10; ++k) size = SDL_Point{320 * k, 240 * k};
  return size;
}

}  // namespace
}  // namespace sdl

int run_window(const Options& options) {
  if (options.input_script || options.input_file) {
    std::fprintf(stderr, "tobrelin: --input and --input-file need --headless\n");
    return pc::status::bad_usage;
  }
  // A drawing program left open should not keep the screen saver away.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (options.lock) {
    // The child lock: the keyboard goes to the window with the mouse, the window stays
    // up when it loses the focus, and SDL turns no signal into a close request (a
    // grown-up at a terminal can still end the process).
    SDL_SetHint(SDL_HINT_GRAB_KEYBOARD, "1");
    SDL_SetHint(SDL_HINT_ALLOW_ALT_TAB_WHILE_GRABBED, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "tobrelin: cannot open a window (%s); run tobrelin --headless to run without one\n",
                 SDL_GetError());
    return pc::status::no_display;
  }
  const SDL_Point size = sdl::first_window_size();
  SDL_Window* window = SDL_CreateWindow(sdl::kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (window == nullptr) {
    std::fprintf(stderr, "tobrelin: cannot open a window (%s); run tobrelin --headless to run without one\n",
                 SDL_GetError());
    SDL_Quit();
    return pc::status::no_display;
  }
  SDL_SetWindowMinimumSize(window, 320, 240);
  if (const sdl::Surface icon = sdl::window_icon()) SDL_SetWindowIcon(window, icon.get());
  sdl::WindowHost host(options, window);
  if (options.fullscreen || options.lock) host.set_fullscreen(true);
  SDL_ShowWindow(window);
  if (options.lock) {
    sdl::ask_to_grab_keyboard(window);
    SDL_SetWindowKeyboardGrab(window, SDL_TRUE);
    SDL_SetWindowMouseGrab(window, SDL_TRUE);
    SDL_ShowCursor(SDL_DISABLE);
  }
  SDL_StartTextInput();

  // The trace is opened only now that the window is up: a run that cannot start
  // leaves the file as it was.
  TraceFile trace(options.trace_path);
  if (const std::string fault = trace.open(); !fault.empty()) {
    std::fprintf(stderr, "tobrelin: %s\n", fault.c_str());
    SDL_DestroyWindow(window);
    SDL_Quit();
    return pc::status::host_failure;
  }
  int status = 0;
  for (;;) {
    host.start_run();
    pc::Machine machine(options.machine, host);
    trace.attach(machine);
    ProgramArgs args(options.program_args);
    status = pc::run_program(machine, dos::main, args.argc(), args.argv());
    // In the child lock a drawing that ends starts again at once. A run that failed or
    // ended without waiting for a key (the help text, a display error) would only
    // end again, so it ends the lock.
    if (!options.lock || host.left() || status != 0 || !host.took_input()) break;
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  if (const std::string fault = trace.finish(); !fault.empty()) {
    std::fprintf(stderr, "tobrelin: %s\n", fault.c_str());
    return pc::status::host_failure;
  }
  return status;
}

}  // namespace hosts
