/*
 * Smooths jagged edges in a drawn frame, but only inside one screen rectangle around the frame's
 * pieces. BeginRegion empties that rectangle, AddPiece and AddBox grow it, and Region turns it
 * into whole pixels. One of ResolveFromTexture, ResolveRects or SmoothInPlace then runs the shader
 * over it, reading from a texture that must not be the one being drawn to. The programs are built
 * on first need; when they cannot be, the frame is copied or left as it is.
 */
#include "engine/render/EdgeSmoothingPass.hpp"

#include <epoxy/gl.h>
#include <algorithm>
#include <cmath>

#include "engine/render/Mesh.hpp"
#include "engine/render/RenderLog.hpp"

namespace mf {

namespace {
// A rectangle of the target (uRect: x0, y0, x1, y1 in pixels) as two triangles.
const char* const Vertex = R"GLSL(#version 330 core
uniform vec4 uRect;
uniform vec2 uTexel;
void main() {
  int i = gl_VertexID;
  vec2 corner = vec2(i == 1 || i == 2 || i == 4 ? 1.0 : 0.0, i == 2 || i == 4 || i == 5 ? 1.0 : 0.0);
  vec2 pixel = mix(uRect.xy, uRect.zw, corner);
  gl_Position = vec4(pixel * uTexel * 2.0 - 1.0, 0.0, 1.0);
}
)GLSL";

// The frame as it is, for the pixels around the pieces.
const char* const CopyFragment = R"GLSL(#version 330 core
uniform sampler2D uScene;
out vec4 fragColor;
void main() { fragColor = vec4(texelFetch(uScene, ivec2(gl_FragCoord.xy), 0).rgb, 1.0); }
)GLSL";

// The contrast test skips flat areas: at a brightest luma of 0.9 the range must reach 0.108, and
// below about 0.33 the floor of 0.04 decides. The vector dir is the luma gradient turned by 90
// degrees, so it runs along the edge; reduce keeps its divisor above zero. Colour a averages two
// samples at a sixth of dir to either side, and b adds two at half of it. When b's luma leaves the
// range of the neighbourhood, its outer samples have met something else, and a is used.
const char* const Fragment = R"GLSL(#version 330 core
uniform sampler2D uScene;
uniform vec2 uTexel;
out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
  // The centre and its four diagonal neighbours, read without filtering (cheap in software).
  ivec2 p = ivec2(gl_FragCoord.xy), hi = textureSize(uScene, 0) - 1;
  vec3 m = texelFetch(uScene, p, 0).rgb;
  float lM = Luma(m);
  float lNW = Luma(texelFetch(uScene, clamp(p + ivec2(-1, -1), ivec2(0), hi), 0).rgb);
  float lNE = Luma(texelFetch(uScene, clamp(p + ivec2(1, -1), ivec2(0), hi), 0).rgb);
  float lSW = Luma(texelFetch(uScene, clamp(p + ivec2(-1, 1), ivec2(0), hi), 0).rgb);
  float lSE = Luma(texelFetch(uScene, clamp(p + ivec2(1, 1), ivec2(0), hi), 0).rgb);
  float lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
  float lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
  if (lMax - lMin < max(0.04, lMax * 0.12)) {  // no edge here
    fragColor = vec4(m, 1.0);
    return;
  }
  vec2 uv = gl_FragCoord.xy * uTexel;
  vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
  float reduce = max((lNW + lNE + lSW + lSE) * (0.25 / 8.0), 1.0 / 128.0);
  float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
  dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * uTexel;
  vec3 a = 0.5 * (texture(uScene, uv + dir * (1.0 / 3.0 - 0.5)).rgb + texture(uScene, uv + dir * (2.0 / 3.0 - 0.5)).rgb);
  vec3 b = a * 0.5 + 0.25 * (texture(uScene, uv - dir * 0.5).rgb + texture(uScene, uv + dir * 0.5).rgb);
  float lB = Luma(b);
  fragColor = vec4((lB < lMin || lB > lMax) ? a : b, 1.0);
}
)GLSL";

// Returns 0 if either stage or the link fails, with nothing left allocated.
unsigned Compile(const char* fragment) {
  auto stage = [](GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      glDeleteShader(shader);
      return 0u;
    }
    return shader;
  };
  GLuint vs = stage(GL_VERTEX_SHADER, Vertex), fs = stage(GL_FRAGMENT_SHADER, fragment);
  GLuint program = 0;
  if (vs && fs) {
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
      glDeleteProgram(program);
      program = 0;
    }
  }
  // The program is already linked; GL keeps attached shaders alive until the program itself goes.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  return program;
}
}  // namespace

// Frees no GL objects: Release does that, and needs the context current.
EdgeSmoothingPass::~EdgeSmoothingPass() = default;

void EdgeSmoothingPass::BeginRegion(int width, int height) {
  _width = width;
  _height = height;
  // A maximum below the minimum marks the region as empty; AddBox and Region test for it.
  _minX = _minY = 0.f;
  _maxX = _maxY = -1.f;
}

void EdgeSmoothingPass::AddPiece(const glm::mat4& clipFromLocal, const Mesh& mesh) {
  if (_boxes.size() > 4096) _boxes.clear();  // meshes made and dropped at run time
  // A new entry starts with the version ~0, so the mesh's bounds are fetched on first use and
  // again whenever its version changes. The reference is taken after the clear above, which would
  // have invalidated it.
  Box& box = _boxes[mesh.Id()];
  if (box.Version != mesh.Version()) box = {mesh.Version(), mesh.BoundsMin(), mesh.BoundsMax()};
  AddBox(clipFromLocal, box.Min, box.Max);
}

void EdgeSmoothingPass::AddBox(const glm::mat4& clipFromLocal, const glm::vec3& lo, const glm::vec3& hi) {
  if (_width <= 0 || _height <= 0) return;
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose the corner: 5 (binary 101) takes hi.x, lo.y and hi.z.
    const glm::vec4 c = clipFromLocal * glm::vec4(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z, 1.f);
    // Dividing by a w near or below zero would fling the corner far away or mirror it, so the
    // whole box is dropped.
    if (c.w <= 1e-5f) return;  // reaches behind the camera
    // Maps -1..1 to pixels: at x/w = 0.5 and a width of 800 this is 0.75 * 800 = 600.
    const float x = (c.x / c.w * 0.5f + 0.5f) * static_cast<float>(_width);
    const float y = (c.y / c.w * 0.5f + 0.5f) * static_cast<float>(_height);
    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  }
  x0 = std::max(x0, 0.f), y0 = std::max(y0, 0.f);
  x1 = std::min(x1, static_cast<float>(_width)), y1 = std::min(y1, static_cast<float>(_height));
  if (x1 <= x0 || y1 <= y0) return;  // off screen
  // Measured after clipping: on a 1000 x 800 target the limit is 400000 pixels, so a box covering
  // 800 x 600 of it adds nothing.
  if ((x1 - x0) * (y1 - y0) > 0.5f * static_cast<float>(_width) * static_cast<float>(_height)) return;
  // The first box replaces the empty marker; a union with its zeros would stretch the region to
  // the corner of the screen.
  if (_maxX < _minX) {
    _minX = x0, _minY = y0, _maxX = x1, _maxY = y1;
    return;
  }
  _minX = std::min(_minX, x0), _minY = std::min(_minY, y0), _maxX = std::max(_maxX, x1), _maxY = std::max(_maxY, y1);
}

EdgeSmoothingPass::PixelRect EdgeSmoothingPass::Region() const {
  if (_maxX < _minX) return {};
  // Two pixels beyond the pieces: the ground's side of their outline is smoothed too.
  constexpr float Margin = 2.f;
  // Rounded outwards so that partly covered pixels count: 10.4 to 20.2 becomes 8 to 23 with the
  // margin. The margin can reach past the target, hence the clipping after it.
  PixelRect r{static_cast<int>(std::floor(_minX - Margin)), static_cast<int>(std::floor(_minY - Margin)),
              static_cast<int>(std::ceil(_maxX + Margin)), static_cast<int>(std::ceil(_maxY + Margin))};
  r.X0 = std::max(r.X0, 0), r.Y0 = std::max(r.Y0, 0);
  r.X1 = std::min(r.X1, _width), r.Y1 = std::min(r.Y1, _height);
  return r;
}

bool EdgeSmoothingPass::EnsureProgram() {
  // A non-zero _program means that both programs and the vertex array exist, as it is set back to
  // 0 when either compile fails.
  if (_program) return true;
  if (_failed) return false;
  _program = Compile(Fragment);
  _copyProgram = _program ? Compile(CopyFragment) : 0;
  if (!_program || !_copyProgram) {
    RenderWarning("the edge smoothing pass does not compile; edges stay as drawn");
    if (_program) glDeleteProgram(_program);
  if (_copyProgram) glDeleteProgram(_copyProgram);
    _program = 0;
    // Remembered so that a failing compile and its warning are not repeated every frame.
    _failed = true;
    return false;
  }
  // The core profile draws nothing without a bound vertex array, even though the corners come from
  // gl_VertexID alone.
  glGenVertexArrays(1, &_vao);
  // Uniform values stay with their program, so the sampler is set once, to the unit BindFor uses.
  for (unsigned program : {_program, _copyProgram}) {
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uScene"), 0);
  }
  return true;
}

// Sets up the state shared by all Quad calls of one resolve. Depth writes are off afterwards and
// the callers turn them on again; the depth test, blending, culling and scissor stay disabled.
void EdgeSmoothingPass::BindFor(unsigned scene, unsigned target, int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_FALSE);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, scene);
  glBindVertexArray(_vao);
}

void EdgeSmoothingPass::Quad(unsigned program, int width, int height, const PixelRect& r) {
  // Lets callers pass bands that have shrunk to nothing, as when the region touches a side of the
  // target.
  if (r.Empty()) return;
  glUseProgram(program);
  glUniform2f(glGetUniformLocation(program, "uTexel"), 1.f / static_cast<float>(width), 1.f / static_cast<float>(height));
  glUniform4f(glGetUniformLocation(program, "uRect"), static_cast<float>(r.X0), static_cast<float>(r.Y0),
              static_cast<float>(r.X1), static_cast<float>(r.Y1));
  glDrawArrays(GL_TRIANGLES, 0, 6);
}

void EdgeSmoothingPass::Draw(unsigned scene, unsigned target, int width, int height, const PixelRect& region,
                             bool copyAround) {
  BindFor(scene, target, width, height);
  // All in one go into the target: a software driver finishes its work at every change of
  // target, which separate copies would bring.
  if (copyAround) {
    // Bottom and top bands take the full width, left and right ones only the region's height, so
    // no pixel is drawn twice. For a region of (20, 10) to (60, 50) in 100 x 80 they hold 1000,
    // 3000, 800 and 1600 pixels, which with the region's 1600 make 8000.
    Quad(_copyProgram, width, height, {0, 0, width, region.Y0});
    Quad(_copyProgram, width, height, {0, region.Y1, width, height});
    Quad(_copyProgram, width, height, {0, region.Y0, region.X0, region.Y1});
    Quad(_copyProgram, width, height, {region.X1, region.Y0, width, region.Y1});
  }
  Quad(_program, width, height, region);
  glDepthMask(GL_TRUE);
}

bool EdgeSmoothingPass::ResolveRects(unsigned sceneFbo, unsigned scene, unsigned target, int width, int height,
                                     const std::vector<PixelRect>& rects) {
  const PixelRect region = Region();
  if (region.Empty() || !EnsureProgram()) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    // A blit is cut by the scissor test, which would drop parts of the rectangles.
    glDisable(GL_SCISSOR_TEST);
    for (const PixelRect& r : rects)
      glBlitFramebuffer(r.X0, r.Y0, r.X1, r.Y1, r.X0, r.Y0, r.X1, r.Y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    return false;
  }
  BindFor(scene, target, width, height);
  for (const PixelRect& r : rects) {
    // The rectangle's part in the region through the pass, the four bands around it copied.
    const PixelRect in = r.Intersect(region);
    if (in.Empty()) {
      Quad(_copyProgram, width, height, r);
      continue;
    }
    Quad(_copyProgram, width, height, {r.X0, r.Y0, r.X1, in.Y0});
    Quad(_copyProgram, width, height, {r.X0, in.Y1, r.X1, r.Y1});
    Quad(_copyProgram, width, height, {r.X0, in.Y0, in.X0, in.Y1});
    Quad(_copyProgram, width, height, {in.X1, in.Y0, r.X1, in.Y1});
    Quad(_program, width, height, in);
  }
  glDepthMask(GL_TRUE);
  return true;
}

bool EdgeSmoothingPass::ResolveFromTexture(unsigned sceneFbo, unsigned scene, unsigned target, int width, int height) {
  const PixelRect r = Region();
  // The region is tested first, so a frame with nothing to smooth compiles nothing.
  const bool pass = !r.Empty() && EnsureProgram();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
  auto copy = [](int x0, int y0, int x1, int y1) {
    if (x1 > x0 && y1 > y0) glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  };
  if (!pass) {
    copy(0, 0, width, height);
    return false;
  }
  // The frame around the region as it is, the region through the pass.
  Draw(scene, target, width, height, r, true);
  return true;
}

// Expects the framebuffer to be bound already. A texture passed in keeps its name but loses its
// contents, and the caller owns the one returned.
unsigned EdgeSmoothingPass::AttachSampledColor(unsigned texture, int width, int height) {
  GLuint id = texture;
  if (!id) glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The default minifying filter expects mipmaps, and without them the texture would be
  // incomplete. Linear filtering also lets the pass sample between pixels.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, id, 0);
  return id;
}

bool EdgeSmoothingPass::SmoothInPlace(unsigned target, int width, int height) {
  const PixelRect region = Region();
  if (region.Empty()) return false;
  if (!EnsureProgram()) return false;
  // The copy is kept between frames and gets new storage only when the target's size changes.
  if (!_copy || width != _copyWidth || height != _copyHeight) {
    if (!_copyFbo) glGenFramebuffers(1, &_copyFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _copyFbo);
    _copy = AttachSampledColor(_copy, width, height);
    _copyWidth = width;
    _copyHeight = height;
  }
  // Only the region and the pixels around it that the pass reads along an edge.
  constexpr int Reach = ReadReach;
  // A region from 100 to 200 is copied from 91 to 209. The rest of the copy may hold an older
  // frame, but the pass does not read that far.
  const int x0 = std::max(region.X0 - Reach, 0), y0 = std::max(region.Y0 - Reach, 0);
  const int x1 = std::min(region.X1 + Reach, width), y1 = std::min(region.Y1 + Reach, height);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _copyFbo);
  glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // Nothing is copied around the region, because the target already holds those pixels.
  Draw(_copy, target, width, height, region, false);
  return true;
}

void EdgeSmoothingPass::Release() {
  if (_program) glDeleteProgram(_program);
  if (_copyProgram) glDeleteProgram(_copyProgram);
  if (_vao) glDeleteVertexArrays(1, &_vao);
  if (_copy) glDeleteTextures(1, &_copy);
  if (_copyFbo) glDeleteFramebuffers(1, &_copyFbo);
  // Zeroed names make the next use create the objects anew. The region and the cached boxes hold
  // no GL objects and are kept.
  _program = _copyProgram = _vao = _copy = _copyFbo = 0;
  _copyWidth = _copyHeight = 0;
}

}  // namespace mf
