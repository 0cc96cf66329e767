#pragma once
#include <vector>

struct SDL_Window;

// The colour (r, g, b) the X server shows at (x, y) of a window: what is on screen, not what
// a GL buffer holds. Empty off X11.
std::vector<int> ShownPixel(SDL_Window* window, int x, int y);
