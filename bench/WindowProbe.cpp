// The reference programs the game's figures are compared with: a bare SDL2 window with an
// OpenGL 3.3 core context that only clears and swaps ("empty"), and the same window drawing
// one lit full-screen pass per frame ("lit"). Same context attributes and the same 60 Hz
// pace as the game, so that only the game's own work makes the difference.
// Usage: mintfall-probe empty|lit [--window WxH] [--frames N]
#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

// Vertices 0, 1 and 2 give p = (0,0), (2,0) and (0,2), hence corners (-1,-1), (3,-1) and (-1,3).
// The screen is the part where uv runs from 0 to 1; the rest is clipped. No vertex buffer is
// needed.
const char* const VertexSource = R"(#version 330 core
out vec2 uv;
void main() {
  // One triangle that covers the screen.
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.5, 1.0);
}
)";

// A lit surface: a normal from a gentle procedural relief, a sun, sky and ground ambient
// and a rim, about the arithmetic of the game's lit material.
const char* const FragmentSource = R"(#version 330 core
in vec2 uv;
out vec4 color;
uniform float time;
void main() {
  vec2 p = uv * 12.0;
  vec3 n = normalize(vec3(0.25 * sin(p.x + time), 0.25 * cos(p.y - time), 1.0));
  vec3 sun = normalize(vec3(0.4, 0.7, 0.6));
  vec3 view = vec3(0.0, 0.0, 1.0);
  float diffuse = max(dot(n, sun), 0.0);
  vec3 ambient = mix(vec3(0.25, 0.22, 0.2), vec3(0.45, 0.5, 0.6), n.y * 0.5 + 0.5);
  float rim = pow(1.0 - max(dot(n, view), 0.0), 3.0);
  float spec = pow(max(dot(reflect(-sun, n), view), 0.0), 24.0);
  vec3 albedo = vec3(0.56, 0.74, 0.68);
  color = vec4(albedo * (ambient + diffuse) + vec3(0.3) * rim + vec3(0.2) * spec, 1.0);
}
)";

// A shader that does not compile ends the program with status 1, so no frames are timed with it.
GLuint Compile(GLenum kind, const char* source) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    std::fprintf(stderr, "mintfall-probe: shader: %s\n", log);
    std::exit(1);
  }
  return s;
}

// Returns the exit status for main to pass on.
int Usage(const char* problem) {
  std::fprintf(stderr, "mintfall-probe: %s (usage: mintfall-probe empty|lit [--window WxH] [--frames N])\n", problem);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage("name the probe");
  const std::string mode = argv[1];
  if (mode != "empty" && mode != "lit") return Usage("the probe is 'empty' or 'lit'");
  int width = 540, height = 960;
  long frames = 600;
  for (int i = 2; i < argc; ++i) {
    // An option given last, without its value, fails the i + 1 test and ends up as an unknown
    // argument.
    if (!std::strcmp(argv[i], "--window") && i + 1 < argc) {
      // Both numbers must be read: "540x960" gives 2, "540" only 1.
      if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width < 1 || height < 1)
        return Usage("--window takes WxH");
    } else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) {
      // strtol yields 0 for text that is no number, which the next test turns away too.
      frames = std::strtol(argv[++i], nullptr, 10);
      if (frames < 1) return Usage("--frames takes a count of at least 1");
    } else {
      return Usage("unknown argument");
    }
  }

  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "mintfall-probe: %s\n", SDL_GetError());
    return 1;
  }
  // SDL reads these when it creates the window and context, so they must be set first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_Window* window = SDL_CreateWindow("mintfall-probe", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  // No context is tried without a window, so one branch reports either failure.
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "mintfall-probe: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetSwapInterval(1);

  // Program 0 marks the "empty" mode: the loop below tests it to decide whether to draw.
  GLuint program = 0, vao = 0;
  GLint timeAt = -1;
  if (mode == "lit") {
    program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER, VertexSource));
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER, FragmentSource));
    glLinkProgram(program);
    timeAt = glGetUniformLocation(program, "time");
    // A core profile draws nothing without a bound vertex array, even when the shader reads no
    // attributes.
    glGenVertexArrays(1, &vao);
  }

  using Clock = std::chrono::steady_clock;
  // One frame at 60 Hz, about 16.67 ms, rounded down to the clock's ticks.
  const auto pace = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
  bool quit = false;
  for (long frame = 0; frame < frames && !quit; ++frame) {
    const auto start = Clock::now();
    SDL_Event e;
    // Empties the whole queue; after a quit event the current frame is still drawn and swapped.
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) quit = true;
    int dw = 0, dh = 0;
    // The size in pixels, which can differ from the window's size on a high-density display.
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    glViewport(0, 0, dw, dh);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    // The triangle has the same depth in every frame and the default depth test passes only nearer
    // fragments, so without this clear the second frame would draw nothing.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (program) {
      glEnable(GL_DEPTH_TEST);
      glUseProgram(program);
      // Taken from the frame number, so each run draws the same series of pictures.
      glUniform1f(timeAt, static_cast<float>(frame) / 60.f);
      glBindVertexArray(vao);
      glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    SDL_GL_SwapWindow(window);
    // Sleeps only for what the swap has left over: after 4 ms of work, about 12.67 ms. The start
    // is taken anew in each frame, so a late frame is not made up for by shorter ones.
    if (Clock::now() < start + pace) std::this_thread::sleep_until(start + pace);
  }
  // Torn down in reverse order of creation, as the context belongs to the window.
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
