// The window asks SDL for X events only to see its own destruction. Any other X event
// let through would be queued, and queuing during a wait makes SDL send itself one more
// X event to wake up: the filter must pass the destruction and nothing else of X.
#include <gtest/gtest.h>

#include <string>

// After the test framework: Xlib's headers define macros (None, Bool) that it uses as names.
#include <SDL.h>
#include <SDL_syswm.h>

#include "hosts/sdl/x11_window.h"

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

constexpr unsigned long kOurs = 0x400007;

struct Case {
  std::string name;
  int x_type;           // the X event's type; 0: an SDL event of type `sdl_type`
  unsigned long about;  // the window the X event is about
  Uint32 sdl_type;
  bool kept;
};

class X11EventFilter : public testing::TestWithParam<Case> {};

TEST_P(X11EventFilter, KeepsOnlyTheWindowsDestruction) {
  const Case& c = GetParam();
  SDL_SysWMmsg message{};
  SDL_VERSION(&message.version);
  message.subsystem = SDL_SYSWM_X11;
  message.msg.x11.event.type = c.x_type;
  if (c.x_type == DestroyNotify) {
    message.msg.x11.event.xdestroywindow.window = c.about;
  } else {
    message.msg.x11.event.xany.window = c.about;
  }
  SDL_Event e{};
  e.type = c.x_type != 0 ? Uint32{SDL_SYSWMEVENT} : c.sdl_type;
  if (c.x_type != 0) e.syswm.msg = &message;
  EXPECT_EQ(hosts::sdl::x11_event_kept(e, kOurs), c.kept);
}

INSTANTIATE_TEST_SUITE_P(
    Events, X11EventFilter,
    testing::Values(Case{"OurWindowDestroyed", DestroyNotify, kOurs, 0, true},
                    Case{"AnotherWindowDestroyed", DestroyNotify, kOurs + 1, 0, false},
                    Case{"WakeUpMessage", ClientMessage, kOurs, 0, false}, Case{"KeyPress", KeyPress, kOurs, 0, false},
                    Case{"Expose", Expose, kOurs, 0, false}, Case{"Unmapped", UnmapNotify, kOurs, 0, false},
                    Case{"SdlKeyDown", 0, 0, SDL_KEYDOWN, true}, Case{"SdlMotion", 0, 0, SDL_MOUSEMOTION, true},
                    Case{"SdlWindowEvent", 0, 0, SDL_WINDOWEVENT, true}, Case{"SdlQuit", 0, 0, SDL_QUIT, true}),
    [](const testing::TestParamInfo<Case>& row) { return row.param.name; });

TEST(X11EventFilter, DropsAMessageFromAnotherSubsystemOrNone) {
  SDL_SysWMmsg message{};
  message.subsystem = SDL_SYSWM_WAYLAND;
  SDL_Event e{};
  e.type = SDL_SYSWMEVENT;
  e.syswm.msg = &message;
  EXPECT_FALSE(hosts::sdl::x11_event_kept(e, kOurs));
  e.syswm.msg = nullptr;
  EXPECT_FALSE(hosts::sdl::x11_event_kept(e, kOurs));
}

}  // namespace
#endif
