/* The least a window program costs through SDL2: the floor that scripts/bench-peers
 * measures the window against. A 640x480 window filled once; each key or mouse event
 * redraws one small rectangle (where the pointer is, in the next colour for a key) and
 * sends only that rectangle; otherwise it sleeps in SDL_WaitEvent. Closing the window
 * or Escape ends it. */
#include <SDL.h>
#include <stdio.h>

enum { kWidth = 640, kHeight = 480, kSide = 8 };

static Uint32 colour(const SDL_Surface* surface, unsigned n) {
  static const Uint8 rgb[6][3] = {{255, 0, 0}, {0, 160, 0}, {0, 0, 255}, {255, 200, 0}, {160, 0, 160}, {0, 0, 0}};
  const Uint8* c = rgb[n % 6];
  return SDL_MapRGB(surface->format, c[0], c[1], c[2]);
}

int main(void) {
  /* The window's pixels go to the X server as they are, as Tobrelin's do: SDL would
   * otherwise draw them through its 3D renderer. */
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    fprintf(stderr, "floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight, 0);
  SDL_Surface* surface = window != NULL ? SDL_GetWindowSurface(window) : NULL;
  if (surface == NULL) {
    fprintf(stderr, "floor: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 255, 255, 255));
  SDL_UpdateWindowSurface(window);

  unsigned ink = 0;
  int x = kWidth / 2, y = kHeight / 2;
  SDL_Event e;
  while (SDL_WaitEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: goto done;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_ESCAPE) goto done;
        ++ink;
        break;
      case SDL_MOUSEMOTION:
        x = e.motion.x;
        y = e.motion.y;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        x = e.button.x;
        y = e.button.y;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
          surface = SDL_GetWindowSurface(window);
          if (surface != NULL) SDL_UpdateWindowSurface(window);
        }
        continue;
      default: continue;
    }
    surface = SDL_GetWindowSurface(window);
    if (surface == NULL) break;
    const SDL_Rect r = {x - kSide / 2, y - kSide / 2, kSide, kSide};
    SDL_FillRect(surface, &r, colour(surface, ink));
    SDL_UpdateWindowSurfaceRects(window, &r, 1);
  }
done:
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
