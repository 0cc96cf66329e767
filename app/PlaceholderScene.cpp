/*
 * Draws a simple picture straight with OpenGL through hooks on the main loop. Install registers
 * three callbacks: one builds the shader program and bakes the title into a texture, one draws
 * each frame, and one frees the GL objects. They share the GL names kept in the object, where 0
 * means "not there": Draw does nothing without a program and leaves out the title without its
 * texture. The background, coins and title all go through one four-vertex quad, and a mode uniform
 * picks how it is shaded.
 */
#include "app/PlaceholderScene.hpp"

#include <epoxy/gl.h>
#include <stb_truetype.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "engine/platform/FrameStats.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/MainLoop.hpp"

namespace mf {

namespace {

// One shader for everything: a quad given in pixels (rect = x, y, w, h, top-left origin);
// mode 0 = vertical gradient, 1 = coin disc, 2 = title texture.
const char* kVertex = R"(#version 330 core
uniform vec4 uRect;
uniform vec2 uScreen;
out vec2 vUv;
void main() {
  vec2 corner = vec2(gl_VertexID & 1, gl_VertexID >> 1);
  vUv = corner;
  vec2 p = uRect.xy + corner * uRect.zw;
  gl_Position = vec4(p.x / uScreen.x * 2.0 - 1.0, 1.0 - p.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// vUv.y is 0 at the top, so the gradient runs downwards. For a coin, r is 0 at the centre and 1 at
// the rim of the quad; fwidth(r) is about one pixel's change in r, which keeps the edge equally
// soft at any coin size.
const char* kFragment = R"(#version 330 core
uniform int uMode;
uniform vec4 uColor;
uniform float uTime;
uniform sampler2D uTexture;
in vec2 vUv;
out vec4 outColor;
void main() {
  if (uMode == 0) {
    vec3 top = vec3(0.12, 0.36, 0.42), bottom = vec3(0.05, 0.12, 0.20);
    outColor = vec4(mix(top, bottom, vUv.y), 1.0);
  } else if (uMode == 1) {
    vec2 d = vUv * 2.0 - 1.0;
    float r = length(d);
    float edge = fwidth(r);
    float disc = 1.0 - smoothstep(1.0 - edge, 1.0, r);
    float rim = smoothstep(0.72, 0.72 + edge, r);
    float shine = 0.15 * sin(uTime * 2.0 + d.x * 3.0);
    vec3 c = uColor.rgb * (0.85 + 0.25 * rim + shine * (1.0 - rim));
    outColor = vec4(c, disc * uColor.a);
  } else {
    float a = texture(uTexture, vUv).r;
    outColor = vec4(uColor.rgb, a * uColor.a);
  }
}
)";

// A failed compile is only logged; the shader name is returned either way, so the caller has one
// to attach and delete.
unsigned Compile(unsigned type, const char* source) {
  unsigned shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  int ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[512] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    Log::Warning("placeholder shader: {}", log);
  }
  return shader;
}

// An empty result stands alike for a missing, unreadable or zero-length file.
std::vector<unsigned char> ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// The callbacks capture this, so the object must outlive its hooks.
void PlaceholderScene::Install() {
  _hooks[0] = MainLoop::AddHook(FrameStage::GlStartup, [this](const FrameInfo&) { CreateGl(); });
  _hooks[1] = MainLoop::AddHook(FrameStage::Render3D, [this](const FrameInfo& f) {
    // Time is counted in frames, not read from a clock: frame 120 gives 2.0 seconds whatever the
    // real pace.
    Draw(f.DrawableWidth, f.DrawableHeight, static_cast<float>(f.Frame) / 60.f);
  });
  _hooks[2] = MainLoop::AddHook(FrameStage::GlShutdown, [this](const FrameInfo&) { DestroyGl(); });
}

void PlaceholderScene::Uninstall() {
  // Each id is zeroed as it is handed over, so a second call does not pass a stale one.
  for (auto& id : _hooks) MainLoop::RemoveHook(std::exchange(id, 0));
}

// Works in two passes: the first adds up the advances to size the bitmap, the second rasterises
// each glyph into it. Each char is taken as a whole codepoint, so the text must be ASCII. On
// failure _titleTexture keeps its value.
bool PlaceholderScene::BakeTitle(const std::string& text) {
  // The rounded display face when present, else DejaVu; without either the coins still show.
  std::vector<unsigned char> font;
  for (const char* path : {"/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
                           "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}) {
    font = ReadFile(path);
    if (!font.empty()) break;
  }
  // stb_truetype keeps a pointer into the font data, so the vector must live until the last glyph
  // is made.
  stbtt_fontinfo info;
  if (font.empty() || !stbtt_InitFont(&info, font.data(), stbtt_GetFontOffsetForIndex(font.data(), 0))) {
    Log::Warning("placeholder: no usable font (fonts-comfortaa or fonts-dejavu-core): drawing without the title");
    return false;
  }
  const float pixelHeight = 96.f;
  float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  float width = 0;
  for (char c : text) {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info, c, &advance, &bearing);
    width += static_cast<float>(advance) * scale;
  }
  // The 8 extra pixels are a border of 4 on each side, matched by the starting x and the baseline
  // below. Descent is negative, so ascent - descent is the full line height: about 96 + 8 = 104
  // pixels.
  _titleWidth = static_cast<int>(std::ceil(width)) + 8;
  _titleHeight = static_cast<int>(std::ceil((ascent - descent) * scale)) + 8;
  std::vector<unsigned char> bitmap(static_cast<size_t>(_titleWidth * _titleHeight), 0);
  float x = 4;
  int baseline = static_cast<int>(ascent * scale) + 4;
  for (char c : text) {
    int advance = 0, bearing = 0, x0, y0, x1, y1;
    stbtt_GetCodepointHMetrics(&info, c, &advance, &bearing);
    stbtt_GetCodepointBitmapBox(&info, c, scale, scale, &x0, &y0, &x1, &y1);
    // y0 is measured from the baseline and is negative for the parts above it.
    int px = static_cast<int>(x + bearing * scale), py = baseline + y0;
    // The rasteriser is told only the stride, not the bitmap's bounds, so a glyph that would stick
    // out is skipped whole.
    if (px >= 0 && py >= 0 && px + (x1 - x0) <= _titleWidth && py + (y1 - y0) <= _titleHeight)
      stbtt_MakeCodepointBitmap(
          &info, &bitmap[static_cast<size_t>(py) * static_cast<size_t>(_titleWidth) + static_cast<size_t>(px)], x1 - x0,
          y1 - y0, _titleWidth, scale, scale, c);
    x += static_cast<float>(advance) * scale;
  }
  glGenTextures(1, &_titleTexture);
  glBindTexture(GL_TEXTURE_2D, _titleTexture);
  // Rows are tightly packed, one byte a pixel. With the default alignment of 4, a width of 421
  // would be read as 424 bytes a row, slanting the picture and running past the buffer.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, _titleWidth, _titleHeight, 0, GL_RED, GL_UNSIGNED_BYTE, bitmap.data());
  // The default minifying filter expects mipmaps; with only level 0 uploaded the texture would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return true;
}

void PlaceholderScene::CreateGl() {
  unsigned vs = Compile(GL_VERTEX_SHADER, kVertex), fs = Compile(GL_FRAGMENT_SHADER, kFragment);
  _program = glCreateProgram();
  glAttachShader(_program, vs);
  glAttachShader(_program, fs);
  glLinkProgram(_program);
  // Attached shaders are only marked here; GL frees them along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  _locMode = glGetUniformLocation(_program, "uMode");
  _locRect = glGetUniformLocation(_program, "uRect");
  _locColor = glGetUniformLocation(_program, "uColor");
  _locScreen = glGetUniformLocation(_program, "uScreen");
  _locTime = glGetUniformLocation(_program, "uTime");
  glGenVertexArrays(1, &_vao);  // core profile draws need a bound VAO even without attributes
  BakeTitle("Mintfall");
}

void PlaceholderScene::Draw(int width, int height, float time) {
  // Also keeps a zero size from reaching the shader's division by uScreen.
  if (!_program || width <= 0 || height <= 0) return;
  glUseProgram(_program);
  glBindVertexArray(_vao);
  // Quads are layered by drawing order alone, so later ones must blend over earlier ones.
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUniform2f(_locScreen, static_cast<float>(width), static_cast<float>(height));
  glUniform1f(_locTime, time);
  auto quad = [&](int mode, float x, float y, float w, float h, float r, float g, float b, float a) {
    glUniform1i(_locMode, mode);
    glUniform4f(_locRect, x, y, w, h);
    glUniform4f(_locColor, r, g, b, a);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    FrameStats::AddDrawCalls(1);
  };
  float sw = static_cast<float>(width), sh = static_cast<float>(height);
  quad(0, 0, 0, sw, sh, 0, 0, 0, 1);

  // A small offset-row field of coins in the lower half.
  const float colours[4][3] = {
      {0.98f, 0.78f, 0.25f}, {0.55f, 0.85f, 0.45f}, {0.95f, 0.45f, 0.40f}, {0.45f, 0.70f, 0.98f}};
  float coin = sw / 7.f;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 5; ++col) {
      // Even rows run from -2.25 to 1.75 and odd rows from -1.75 to 2.25, so each pair of rows is
      // centred. With sw = 700 a coin is 100 wide and the pitch 110: the first centres are at
      // 102.5 and 157.5.
      float cx = sw * 0.5f + (static_cast<float>(col) - 2.25f + (row % 2 ? 0.5f : 0.f)) * coin * 1.1f;
      float cy = sh * 0.55f + static_cast<float>(row) * coin * 0.95f;
      // Row 0 takes colours 0, 3, 2, 1, 0 and row 1 takes 1, 0, 3, 2, 1, so neighbours in a row
      // differ.
      const float* c = colours[(row * 5 + col * 3) % 4];
      quad(1, cx - coin / 2, cy - coin / 2, coin, coin, c[0], c[1], c[2], 1);
    }

  if (_titleTexture) {
    float tw = sw * 0.7f, th = tw * static_cast<float>(_titleHeight) / static_cast<float>(_titleWidth);
    // uTexture is never set, and a sampler uniform starts at 0, hence unit 0.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _titleTexture);
    quad(2, (sw - tw) / 2 + 3, sh * 0.22f + 3, tw, th, 0, 0, 0, 0.35f);  // shadow
    quad(2, (sw - tw) / 2, sh * 0.22f, tw, th, 1.f, 0.93f, 0.62f, 1);
  }
  glBindVertexArray(0);
  glUseProgram(0);
}

void PlaceholderScene::DestroyGl() {
  if (_titleTexture) glDeleteTextures(1, &_titleTexture);
  if (_vao) glDeleteVertexArrays(1, &_vao);
  if (_program) glDeleteProgram(_program);
  // With the names back at 0, a later Draw returns at its first test.
  _titleTexture = _vao = _program = 0;
}

}  // namespace mf
