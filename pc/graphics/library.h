// The graphics library's inside: adapters and their modes, the indexed framebuffer and
// the drawing primitives. The program reaches it through pc/graphics/graphics.h.
#pragma once

#include "pc/host.h"
#include "pc/machine.h"

namespace pc {

class Graphics {
 public:
  Graphics(Adapter adapter, Machine& machine);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  // True while a graphics mode is on (between initgraph and closegraph, apart from
  // restorecrtmode).
  [[nodiscard]] bool active() const;

  // The picture of the graphics mode now on.
  [[nodiscard]] Frame frame() const;

  struct State;  // defined in library.cpp

 private:
  State* state_;
  friend State& state_of(Graphics&);
};

}  // namespace pc
