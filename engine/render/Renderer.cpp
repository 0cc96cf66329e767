/*
 * Draws a world's meshes, labels and particles through OpenGL, either whole into a given
 * framebuffer or just where the picture changed. Both ways run Begin, then Gather, which turns the
 * world into sorted lists in the shared Frame scratch, then DrawGathered, which replays those
 * lists clipped to rectangles. The composited way keeps its scene target between frames, hashes
 * the pieces on screen and the global state, and turns the differences from the last frame into
 * damage. It leaves the compositor a callback that resolves the scene later, so the scene target
 * and the gathered lists must still be this frame's when it runs.
 */
#include "engine/render/Renderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/DepthCopy.hpp"
#include "engine/render/DrawHash.hpp"
#include "engine/render/DrawHistory.hpp"
#include "engine/render/FrameCompositor.hpp"
#include "engine/render/Font.hpp"
#include "engine/render/GlDevice.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/RenderLog.hpp"
#include "engine/render/RenderSettings.hpp"
#include "engine/render/PngWriter.hpp"
#include "engine/render/Shader.hpp"
#include "engine/render/TextMesh.hpp"
#include "engine/render/Texture.hpp"
#include "engine/time/Clock.hpp"

namespace mf {

// Scratch lists of one frame, kept between frames so that a steady scene allocates nothing.
struct Renderer::Frame {
  // One mesh renderer as one camera sees it. MeshRef is a bare pointer to a shared_ptr and owns
  // nothing, so the shared_ptr it points to must outlive the frame's draws.
  struct Item {
    const std::shared_ptr<Mesh>* MeshRef;
    Material* Mat;
    glm::mat4 Model;
    glm::vec4 Tint;
    // Measured from the camera to the model's origin along the camera's forward axis, not in a
    // straight line; negative behind the camera.
    float Depth;
    PixelRect Rect;  // the pixels it can cover
  };
  // Neighbouring items with one mesh and one material, drawn by one instanced call. FirstInstance
  // counts instances, not floats: into Pass::Instances for gathered runs, into RectInstances for
  // the runs filtered per rectangle.
  struct Run {
    size_t FirstInstance = 0;
    int Count = 0;
    const std::shared_ptr<Mesh>* MeshRef = nullptr;
    Material* Mat = nullptr;
    float FarDepth = 0.f;  // depth of the farthest point of any of its instances
  };
  // Bounds of a mesh kept from frame to frame; Gather refreshes an entry when its version differs
  // from the mesh's.
  struct Reach {
    uint64_t Version = 0;
    float Radius = 0.f;  // of the mesh's bounds around its origin
    glm::vec3 Min{0.f}, Max{0.f};
  };
  std::unordered_map<uint64_t, Reach> Reaches;  // by mesh id
  // Neighbouring quads with one texture and one material, drawn by one call. Both counts are in
  // quads: four vertices and six indices each.
  struct QuadBatch {
    size_t FirstQuad = 0;
    size_t Quads = 0;
    std::shared_ptr<Texture> Sprite;
    Material* Mat = nullptr;
    bool Text = false;
  };
  // A label or a particle system inside a quad batch.
  struct QuadPiece {
    // Batch is an index into QuadBatches, while FirstQuad counts from the start of the pass's
    // whole quad stream, not from the start of the batch.
    size_t Batch = 0, FirstQuad = 0, Quads = 0;
    PixelRect Rect;
    // Hash of the texture and the vertices. The pass is not in it; CollectPieces mixes that in.
    uint64_t Signature = 0;
  };
  // FontIndex is the font's place in Fonts. Sorting by it brings labels that share an atlas
  // together, so one batch can draw them.
  struct Label {
    TextMesh* Text;
    size_t FontIndex;
  };
  // One camera's part of the frame.
  struct Pass {
    Camera* Cam = nullptr;
    FrameUniforms Fu;
    // Zero when the camera clears nothing, so that it draws over what the cameras before it left.
    GLbitfield Clear = 0;
    glm::vec4 ClearColor{0.f};
    bool DepthTexture = false;
    bool BlendedReadsDepth = false;  // a blended material samples the depth copy
    std::vector<Item> Opaque, Blended;
    // Twenty floats an instance, the opaque items first and the blended ones after them. With 5
    // opaque items, instance 6 is Blended[1]. DrawGathered relies on this layout to find an
    // instance's item.
    std::vector<float> Instances;
    std::vector<Run> OpaqueRuns, BlendedRuns;
    std::vector<QuadVertex> Quads;
    std::vector<QuadBatch> QuadBatches;
    std::vector<QuadPiece> QuadPieces;
    // Batches below this index hold text, those from it on hold particles; this is how later code
    // tells the two apart.
    size_t TextBatches = 0;
    // Per rectangle drawn: its runs and quads.
    std::vector<float> RectInstances;
    std::vector<Run> RectRuns;
    std::vector<QuadVertex> RectQuads;
    std::vector<QuadBatch> RectBatches;
    // One entry per rectangle. Rectangle i's opaque runs go from the previous run end to
    // RectBlendedStarts[i], its blended ones from there to RectRunEnds[i]. With 3 opaque and 1
    // blended run, then 2 opaque ones, the starts are 3 and 6 and the ends 4 and 6.
    std::vector<size_t> RectRunEnds, RectBlendedStarts, RectBatchEnds;
  };
  std::vector<Pass> Passes;
  // The passes in use this frame. Passes itself grows but does not shrink, so entries from here on
  // are left over from earlier frames and loops must stop at this count.
  size_t PassCount = 0;
  std::vector<Label> Labels;
  std::vector<Font*> Fonts;  // in order of first use, one text batch each
  std::vector<Camera*> Cameras;
  // Of this frame, by material: a few dozen at most, so a flat list that keeps its room.
  std::vector<std::pair<const Material*, uint64_t>> MaterialSignatures;
  bool ReadsTime = false;  // a shader drawn this frame reads mf_Time
  std::vector<DrawPiece> Pieces;
  Material TextMaterial{Shader::Find("Text"), "Text"};
  // Two materials on one shader, so that alpha and additive particles land in different batches.
  // DrawGathered picks the blend by comparing the batch's material with the address of
  // ParticleAdd, not by the material's own Blend.
  Material ParticleAlpha{Shader::Find("Particle"), "Particles"};
  Material ParticleAdd{Shader::Find("Particle"), "Particles (additive)"};
  std::shared_ptr<Texture> SoftSpot = Texture::SoftCircle();
};

// The Frame scratch is not made here: Begin makes it once the device has started.
Renderer::Renderer()
    : _device(std::make_unique<GlDevice>()),
      _depthCopy(std::make_unique<DepthCopy>()),
      _history(std::make_unique<DrawHistory>()),
      _sceneDamage(std::make_unique<DamageRegion>()) {}

Renderer::~Renderer() {
  // Freeing GL objects needs the context; if it is already gone, so are they.
  if (SDL_GL_GetCurrentContext()) ReleaseGpuResources();
}

// Forgets the results of earlier frames along with the GL objects: with the scene invalid the next
// composited frame is drawn whole, and with _rendered off ReadPixels refuses until a frame is
// drawn again. A device that is not ready leaves nothing to do.
void Renderer::ReleaseGpuResources() {
  if (!_device->Ready()) return;
  ReleaseTargets();
  _scene.Release();
  _checkScene.Release();
  _sceneValid = false;
  _history->Forget();
  _depthCopy->Release();
  _smoothPass.Release();
  _device->Release();
  _rendered = false;
  _variantsChecked = 0;
  _variantsSoft = false;
}

bool Renderer::HasCompiled(const Shader& shader, uint32_t mask) const { return _device->HasProgram(shader, mask); }

// The colour lives in a renderbuffer or in a texture, never both, so each name is tested by
// itself. This also zeroes _width and _height, which ReadPixels uses for its size; callers
// therefore set them after this call, not before.
void Renderer::ReleaseTargets() {
  if (_sceneFbo) glDeleteFramebuffers(1, &_sceneFbo);
  if (_sceneColor) glDeleteRenderbuffers(1, &_sceneColor);
  if (_sceneTexture) glDeleteTextures(1, &_sceneTexture);
  if (_sceneDepth) glDeleteRenderbuffers(1, &_sceneDepth);
  _sceneFbo = _sceneColor = _sceneDepth = _sceneTexture = 0;
  _width = _height = 0;
}

namespace {

// After a frame: the target bound, and the state the interface and the next frame expect.
void LeaveTargetBound(unsigned target) {
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  // Clearing depth obeys the depth mask, and blended draws turn it off. Left off, a later depth
  // clear would change nothing.
  glDepthMask(GL_TRUE);
}

}  // namespace

// Makes the off-screen target RenderFrame uses when it cannot draw straight into its own, and
// keeps it while the size, the sample count and the kind of colour storage stay the same.
void Renderer::EnsureTargets(int width, int height) {
  GLint maxSamples = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // The wish is held between 1 and the driver's limit: 8 asked with a limit of 4 gives 4, and 0
  // gives 1. The inner max keeps the clamp's upper bound from falling below its lower one.
  int samples = std::clamp(_msaa, 1, std::max(1, static_cast<int>(maxSamples)));
  // The smoothing pass samples the colour as a texture. Without it, or with multisampling, a
  // renderbuffer is enough, because the frame then reaches its target by a blit.
  const bool smooth = samples == 1 && _edgeSmoothing;
  if (_sceneFbo && width == _width && height == _height && samples == _targetSamples && smooth == _targetsSmooth)
    return;
  ReleaseTargets();
  _width = width;
  _height = height;
  _targetSamples = samples;
  _targetsSmooth = smooth;
  // Colour and depth go through the same helper because a framebuffer whose attachments differ in
  // sample count is incomplete.
  auto storage = [&](GLenum format) {
    if (samples > 1)
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    else
      glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
  };
  glGenFramebuffers(1, &_sceneFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, _sceneFbo);
  if (smooth) {
    _sceneTexture = EdgeSmoothingPass::AttachSampledColor(0, width, height);
  } else {
    glGenRenderbuffers(1, &_sceneColor);
    glBindRenderbuffer(GL_RENDERBUFFER, _sceneColor);
    storage(GL_RGBA8);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _sceneColor);
  }
  glGenRenderbuffers(1, &_sceneDepth);
  glBindRenderbuffer(GL_RENDERBUFFER, _sceneDepth);
  storage(GL_DEPTH24_STENCIL8);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _sceneDepth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    RenderWarning("scene framebuffer incomplete at " + std::to_string(samples) + " samples; multisampling off");
    // The lower setting stays, so a sample count the driver refuses is not tried again on the next
    // frame unless it is set anew.
    _msaa = 1;
  }
}

namespace {

constexpr int PrebakeGlyphsPerFrame = 2;

// Sets blending and depth writes together, so that no caller can change one and forget the other.
void ApplyBlend(BlendMode mode) {
  if (mode == BlendMode::Opaque) {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    return;
  }
  glEnable(GL_BLEND);
  // Blended pieces are still tested against depth but do not write it; otherwise a see-through
  // piece would hide whatever is drawn later behind it.
  glDepthMask(GL_FALSE);
  // White at half alpha over a grey of 0.2 gives 0.5 + 0.2 = 0.7 when additive and 0.5 + 0.1 = 0.6
  // when blended. Additive leaves the target's alpha as it was, while the other mode adds the
  // piece's coverage to it.
  if (mode == BlendMode::Additive)
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  else
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Appends 16 floats of matrix, column by column, and 4 of tint. The divisions by 20 and the copies
// of 20 floats elsewhere depend on exactly this size.
void PushInstance(std::vector<float>& out, const glm::mat4& m, const glm::vec4& tint) {
  const float* p = glm::value_ptr(m);
  out.insert(out.end(), p, p + 16);
  out.insert(out.end(), {tint.r, tint.g, tint.b, tint.a});
}

}  // namespace

namespace {

// How far the bend can move a point down, for screen bounds that hold once the shaders bend.
struct BendReach {
  // While this is off the other fields keep their defaults and Drop gives 0.
  bool On = false;
  float Most = 1.f, Margin = 0.f, Curvature = 0.f;
  glm::vec3 Origin{0.f};
  glm::vec4 Scale{1.f};
  static BendReach Now() {
    // Looked up on the first call and kept, so later frames do no search by name.
    static const int originId = Shader::PropertyToID("_CurveOrigin"), scaleId = Shader::PropertyToID("_Scale");
    static const int marginId = Shader::PropertyToID("_FlatMargin"), curvatureId = Shader::PropertyToID("_Curvature");
    BendReach b;
    b.On = Shader::IsKeywordEnabled("BEND_ON");
    if (!b.On) return b;
    // Waves widen the bound by a quarter: a drop of 4 is counted as 5.
    b.Most = Shader::IsKeywordEnabled("HORIZON_WAVES") ? 1.25f : 1.f;
    b.Origin = glm::vec3(Shader::GetGlobalVector(originId));
    b.Scale = Shader::GetGlobalVector(scaleId);
    b.Margin = Shader::GetGlobalFloat(marginId);
    b.Curvature = Shader::GetGlobalFloat(curvatureId);
    return b;
  }
  // The most a point can sink, from its scaled distance to the origin in the ground plane; its
  // height plays no part. Nothing sinks inside the flat margin, and beyond it the drop grows with
  // the square. With a margin of 10, a curvature of 0.01 and a scale of 1, a point 30 away gives
  // 0.01 * 20 * 20 = 4. The absolute value keeps the bound positive when the curvature is
  // negative.
  float Drop(const glm::vec3& p) const {
    if (!On) return 0.f;
    const glm::vec3 d = p - Origin;
    const float dist = std::max(0.f, glm::length(glm::vec2(d.x * Scale.x, d.z * Scale.z)) - Margin);
    return std::abs(Curvature * dist * dist * Most);
  }
};

// Screen bounds of projected points; the whole screen when one lies behind the camera; two
// pixels wider for the rasteriser's rounding.
class ScreenBox {
public:
  ScreenBox(const glm::mat4& viewProj, int width, int height) : _viewProj(viewProj), _width(width), _height(height) {}
  void Add(const glm::vec3& p) {
    ++_count;
    const glm::vec4 clip = _viewProj * glm::vec4(p, 1.f);
    // Dividing by a w of zero or less would throw the point to the wrong side of the screen. The
    // test is written negated so that a NaN fails it too and ends in the whole-screen answer.
    if (!(clip.w > 1e-6f)) {
      _behind = true;
      return;
    }
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    _lo = glm::min(_lo, ndc);
    _hi = glm::max(_hi, ndc);
  }
  // Turns the gathered limits into pixels: on a screen 800 wide, -0.5 to 0.5 becomes 200 to 600
  // and then 198 to 602. No points at all give an empty rectangle.
  PixelRect Finish() const {
    if (_behind) return {0, 0, _width, _height};
    if (_count == 0) return {};
    // Points close to the camera can project to enormous values, which would overflow the
    // conversion to int. Held to 2 either way they still land well off the screen, at -400 and
    // 1200 for a width of 800, and the intersection cuts the rest.
    auto pixel = [](float ndc, int size) { return (std::clamp(ndc, -2.f, 2.f) * 0.5f + 0.5f) * static_cast<float>(size); };
    PixelRect r{static_cast<int>(std::floor(pixel(_lo.x, _width))) - 2, static_cast<int>(std::floor(pixel(_lo.y, _height))) - 2,
                static_cast<int>(std::ceil(pixel(_hi.x, _width))) + 2, static_cast<int>(std::ceil(pixel(_hi.y, _height))) + 2};
    return r.Intersect({0, 0, _width, _height});
  }

private:
  glm::mat4 _viewProj;
  int _width, _height;
  int _count = 0;
  bool _behind = false;
  // The limits start inside out, so the first projected point replaces both.
  glm::vec2 _lo{1e30f}, _hi{-1e30f};
};

// The bent shape of points lies in the hull of the points and of the same points moved
// down by the most the bend moves any of them (the drop is convex over a box or a quad).
template <class PointAt>
PixelRect BentOnScreen(size_t count, PointAt&& at, const glm::mat4& viewProj, int width, int height,
                       const BendReach& bend) {
  ScreenBox box(viewProj, width, height);
  float drop = 0.f;
  for (size_t i = 0; i < count; ++i) {
    const glm::vec3 p = at(i);
    box.Add(p);
    drop = std::max(drop, bend.Drop(p));
  }
  // A second round is needed only when some point sinks. The lowered copies all use the largest
  // drop found: with drops of 0, 1 and 3, each point is added again 3 lower.
  if (drop > 0.f)
    for (size_t i = 0; i < count; ++i) box.Add(at(i) - glm::vec3(0.f, drop, 0.f));
  return box.Finish();
}

PixelRect BoxOnScreen(const glm::mat4& viewProj, const glm::mat4& model, const glm::vec3& lo, const glm::vec3& hi,
                      int width, int height, const BendReach& bend) {
  return BentOnScreen(
      8,
      [&](size_t i) {
        // The three low bits of i choose the corner: i = 5 is binary 101 and takes hi.x, lo.y and
        // hi.z. The corners are moved to the world first because the bend is measured there.
        return glm::vec3(model * glm::vec4(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z, 1.f));
      },
      viewProj, width, height, bend);
}

PixelRect QuadPieceOnScreen(const QuadVertex* vertices, size_t count, const glm::mat4& viewProj, int width, int height,
                            const BendReach& bend) {
  // The vertices are in world space already, so no model matrix is applied.
  return BentOnScreen(count, [&](size_t i) { return vertices[i].Position; }, viewProj, width, height, bend);
}

// What a material gives its shader, as one value: the shader and variant, render state and
// every value (textures by id and pixel version). Values are summed so their order is free.
uint64_t MaterialValues(const Material& m) {
  const Shader* shader = m.GetShader().get();
  DrawHash h(m.Id());
  h.Value(shader ? shader->Id() : 0).Value(shader ? shader->VariantMask(&m) : 0u);
  h.Value(static_cast<int>(m.Blend)).Value(m.DoubleSided).Value(m.SortOrder);
  uint64_t values = 0;
  for (const auto& [id, v] : m.Properties()) {
    // The property's id seeds its hash, so two properties that trade values give another sum
    // although the order of adding does not count.
    DrawHash e(static_cast<uint64_t>(id));
    e.Value(static_cast<int>(v.Type)).Value(v.Value);
    if (v.Texture) e.Value(v.Texture->Id()).Value(v.Texture->Version());
    values += e.Get();
  }
  return h.Value(values).Get();
}

// The parts of `a` outside `b`, as up to four rectangles.
void AddOutside(const PixelRect& a, const PixelRect& b, DamageRegion& out) {
  if (a.Empty()) return;
  const PixelRect i = a.Intersect(b);
  if (i.Empty()) {
    out.Add(a);
    return;
  }
  // Full-width strips below and above the overlap, then the pieces left and right of it, so the
  // parts do not overlap each other. For a = 0,0..10,10 and b = 4,4..20,20 the overlap is
  // 4,4..10,10: the first strip is 0,0..10,4, the third 0,4..4,10, and the other two have no area.
  out.Add({a.X0, a.Y0, a.X1, i.Y0});
  out.Add({a.X0, i.Y1, a.X1, a.Y1});
  out.Add({a.X0, i.Y0, i.X0, i.Y1});
  out.Add({i.X1, i.Y0, a.X1, i.Y1});
}

}  // namespace

// True means the target was made anew and the old pixels are gone, so whoever counts on kept
// content must draw all of it again.
bool Renderer::SceneTarget::Ensure(int width, int height) {
  if (Fbo && width == Width && height == Height) return false;
  Release();
  Width = width;
  Height = height;
  glGenFramebuffers(1, &Fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, Fbo);
  Color = EdgeSmoothingPass::AttachSampledColor(0, width, height);
  glGenRenderbuffers(1, &Depth);
  glBindRenderbuffer(GL_RENDERBUFFER, Depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, Depth);
  return true;
}

// Zeroed names make a second call do nothing and tell Ensure to build the target again.
void Renderer::SceneTarget::Release() {
  if (Fbo) glDeleteFramebuffers(1, &Fbo);
  if (Color) glDeleteTextures(1, &Color);
  if (Depth) glDeleteRenderbuffers(1, &Depth);
  Fbo = Color = Depth = 0;
  Width = Height = 0;
}

// The gate both ways of drawing pass first. False means nothing may be drawn or gathered this
// frame.
bool Renderer::Begin(World&, int width, int height) {
  _stats = {};
  Camera::SetScreenSize(width, height);
  if (!SDL_GL_GetCurrentContext()) {
    RenderWarning("RenderFrame without a current GL context; nothing is drawn");
    return false;
  }
  // A failed start is remembered, so it is not attempted again each frame.
  if (_failed || !_device->Init()) {
    _failed = true;
    return false;
  }
  if (!_frame) _frame = std::make_unique<Frame>();
  GlDevice& device = *_device;
  device.Purge();
  // World text's glyphs are baked ahead from the second frame on, a couple per frame, while
  // the opening curtain is up: a new number later on needs no bake and no atlas upload.
  if (_rendered) {
    if (Font* font = Font::Default().get(); font->PrebakePending()) font->PrebakeStep(PrebakeGlyphsPerFrame);
  }
  return true;
}

// Works out once what DrawGathered, CollectPieces and GlobalSignature read, so it must run before
// them. _smoothing has to be settled before the call, because the smoothing pass is told about the
// pieces here. No pixels are drawn.
void Renderer::Gather(World& world, int width, int height) {
  Frame& f = *_frame;
  GlDevice& device = *_device;
  f.MaterialSignatures.clear();
  f.ReadsTime = false;
  f.Cameras.clear();
  for (Camera* c : Camera::All())
    if (&c->GetWorld() == &world && c->IsActiveAndEnabled()) f.Cameras.push_back(c);
  // Lower Depth draws first and so ends up underneath. The stable sort keeps cameras of equal
  // Depth in their listed order.
  std::stable_sort(f.Cameras.begin(), f.Cameras.end(), [](Camera* a, Camera* b) { return a->Depth < b->Depth; });

  // One shader variant per frame for the keywords now set, before a first particle or text
  // needs it in play. Particles are drawn through the renderer's own materials, soft where a
  // camera keeps depth: that variant, and not the plain one.
  bool wantsDepth = false;
  for (Camera* c : f.Cameras) wantsDepth = wantsDepth || c->DepthTexture;
  if (_rendered && (_variantsChecked != Shader::GlobalKeywordsVersion() || _variantsSoft != wantsDepth)) {
    // The loop stops at the first missing program, which spreads the compiling over frames. The
    // state is marked as checked only after a round that finds none missing: three missing
    // variants take three frames, and the fourth marks it.
    bool compiled = false;
    for (const auto& shader : Shader::All()) {
      const Material* through = nullptr;
      if (shader == f.ParticleAlpha.GetShader()) {
        if (wantsDepth)
          f.ParticleAlpha.EnableKeyword("SOFT_PARTICLES");
        else
          f.ParticleAlpha.DisableKeyword("SOFT_PARTICLES");
        through = &f.ParticleAlpha;
      }
      uint32_t mask = shader->VariantMask(through);
      if (device.HasProgram(*shader, mask)) continue;
      device.Program(*shader, mask);
      compiled = true;
      break;
    }
    if (!compiled) {
      _variantsChecked = Shader::GlobalKeywordsVersion();
      _variantsSoft = wantsDepth;
    }
  }
  // Must come before the camera loop, since the meshes of all cameras add to one region.
  if (_smoothing) _smoothPass.BeginRegion(width, height);
  const BendReach bend = BendReach::Now();

  FrameUniforms base;
  Light* light = nullptr;
  // The first active light of this world is used and any others are ignored.
  for (Light* l : Light::All())
    if (&l->GetWorld() == &world && l->IsActiveAndEnabled()) {
      light = l;
      break;
    }
  if (light) {
    base.LightDir = -glm::normalize(light->GetTransform().Forward());
    base.LightColor = light->Color * light->Intensity;
  } else {
    glm::vec3 d = RenderSettings::DefaultLightDirection;
    // The shader gets the direction towards the light, the reverse of its travel: 0.35, -0.8, 0.45
    // becomes about -0.36, 0.81, -0.46. A zero vector cannot be normalised without producing NaN,
    // so it turns into light from straight above.
    base.LightDir = glm::length(d) > 0.f ? -glm::normalize(d) : glm::vec3(0, 1, 0);
    base.LightColor = RenderSettings::DefaultLightColor * RenderSettings::DefaultLightIntensity;
  }
  base.AmbientSky = RenderSettings::AmbientSky;
  base.AmbientGround = RenderSettings::AmbientGround;
  base.Rim = glm::vec4(RenderSettings::RimColor, RenderSettings::RimStrength);
  base.RimPower = RenderSettings::RimPower;
  float t = static_cast<float>(Time::GameTime());
  base.Time = {t, t / 20.f, std::sin(t), std::cos(t)};
  base.ScreenSize = {static_cast<float>(width), static_cast<float>(height)};

  // Called for the materials about to be drawn, so their programs exist before DrawGathered needs
  // them. A location below 0 means the program has no such uniform. One program that reads the
  // time is enough to put the time into GlobalSignature, and the scene is then redrawn whole
  // whenever time moves.
  auto noteProgram = [&](const Material& mat) -> GpuProgram& {
    const Shader& shader = *mat.GetShader();
    GpuProgram& program = device.Program(shader, shader.VariantMask(&mat));
    if (program.EngineLocations[GpuProgram::Time] >= 0) f.ReadsTime = true;
    return program;
  };

  f.PassCount = f.Cameras.size();
  // The list is not cut down when there are fewer cameras, so the vectors inside each pass keep
  // their room.
  if (f.Passes.size() < f.PassCount) f.Passes.resize(f.PassCount);
  for (size_t ci = 0; ci < f.PassCount; ++ci) {
    Camera* cam = f.Cameras[ci];
    Frame::Pass& p = f.Passes[ci];
    ++_stats.Cameras;
    p.Cam = cam;
    FrameUniforms& fu = p.Fu;
    fu = base;
    const Transform& ct = cam->GetTransform();
    glm::mat4 view = cam->ViewMatrix();
    fu.ViewProj = cam->ProjectionMatrix() * view;
    fu.CameraPos = ct.Position();
    fu.CameraForward = glm::normalize(ct.Forward());
    // Keeps near positive and far beyond it, so that 1 / farClip stays finite: 0 and 0 become
    // 0.0001 and 0.0011. This touches just the values handed to shaders; the projection matrix
    // comes from the camera as it is.
    float nearClip = std::max(cam->NearClip, 1e-4f), farClip = std::max(cam->FarClip, nearClip + 1e-3f);
    fu.ProjectionParams = {nearClip, farClip, 1.f / farClip, cam->IsOrthographic() ? 1.f : 0.f};
    fu.DepthTexture = 0;
    p.DepthTexture = cam->DepthTexture;
    p.Clear = 0;
    p.ClearColor = cam->ClearColor;
    if (cam->Clear == ClearMode::SolidColor)
      p.Clear = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
    else if (cam->Clear == ClearMode::DepthOnly)
      p.Clear = GL_DEPTH_BUFFER_BIT;

    // [SECTION] Gather meshes
    p.Opaque.clear();
    p.Blended.clear();
    for (MeshRenderer* r : MeshRenderer::All()) {
      if (&r->GetWorld() != &world || !r->IsActiveAndEnabled()) continue;
      const auto& mesh = r->GetMesh();
      Material* mat = r->GetMaterial().get();
      if (!mesh || !mat || mesh->Indices.empty() || r->Opacity() <= 0.f) continue;
      glm::mat4 model = r->GetTransform().LocalToWorld();
      glm::vec4 tint = r->Tint;
      tint.a *= r->Opacity();
      float depth = glm::dot(glm::vec3(model[3]) - fu.CameraPos, fu.CameraForward);
      // A tint that lets something through moves even an opaque material to the blended list,
      // where it is sorted by depth and drawn without writing it.
      bool blended = mat->IsBlended() || tint.a < 0.999f;
      if (f.Reaches.size() > 4096) f.Reaches.clear();  // meshes made and dropped at run time
      Frame::Reach& reach = f.Reaches[mesh->Id()];
      if (reach.Version != mesh->Version()) {
        // The radius is that of a sphere around the mesh's own origin, not around the middle of
        // its box. Bounds from -1,0,-2 to 3,2,1 give 3,2,2 and so about 4.12.
        reach = {mesh->Version(), glm::length(glm::max(glm::abs(mesh->BoundsMin()), glm::abs(mesh->BoundsMax()))),
                 mesh->BoundsMin(), mesh->BoundsMax()};
      }
      PixelRect rect = BoxOnScreen(fu.ViewProj, model, reach.Min, reach.Max, width, height, bend);
      (blended ? p.Blended : p.Opaque).push_back({&mesh, mat, model, tint, depth, rect});
      if (_smoothing) _smoothPass.AddPiece(fu.ViewProj * model, *mesh);
    }
    // Opaque pieces front to back, so hidden pixels fail the depth test before shading:
    // near to far inside each instanced run, and runs ordered by their farthest point, which
    // leaves big backdrops such as the ground for last.
    std::sort(p.Opaque.begin(), p.Opaque.end(), [](const Frame::Item& a, const Frame::Item& b) {
      // The material's SortOrder outranks everything. Shader, material and mesh follow so that
      // equal items become neighbours and buildRuns can join them; depth therefore orders items
      // within a run and not across runs.
      if (a.Mat->SortOrder != b.Mat->SortOrder) return a.Mat->SortOrder < b.Mat->SortOrder;
      if (a.Mat->GetShader() != b.Mat->GetShader()) return a.Mat->GetShader()->Id() < b.Mat->GetShader()->Id();
      if (a.Mat != b.Mat) return a.Mat->Id() < b.Mat->Id();
      if ((*a.MeshRef)->Id() != (*b.MeshRef)->Id()) return (*a.MeshRef)->Id() < (*b.MeshRef)->Id();
      return a.Depth < b.Depth;
    });
    // Stable, so that pieces at equal depth keep their listed order and do not change places in
    // the picture.
    std::stable_sort(p.Blended.begin(), p.Blended.end(), [](const Frame::Item& a, const Frame::Item& b) {
      if (a.Mat->SortOrder != b.Mat->SortOrder) return a.Mat->SortOrder < b.Mat->SortOrder;
      return a.Depth > b.Depth;  // far to near
    });
    // Consecutive items with the same mesh and material become one instanced run.
    auto buildRuns = [&](std::vector<Frame::Run>& runs, const std::vector<Frame::Item>& items) {
      runs.clear();
      for (const Frame::Item& item : items) {
        // Only neighbours are joined, because the order of the items must hold: blended items with
        // meshes A, B, A give three runs. The run starts at the instance count so far, which is
        // why the opaque list has to go in first.
        if (runs.empty() || runs.back().MeshRef->get() != item.MeshRef->get() || runs.back().Mat != item.Mat)
          runs.push_back({p.Instances.size() / 20, 0, item.MeshRef, item.Mat});
        PushInstance(p.Instances, item.Model, item.Tint);
        ++runs.back().Count;
      }
    };
    p.Instances.clear();
    buildRuns(p.OpaqueRuns, p.Opaque);
    buildRuns(p.BlendedRuns, p.Blended);
    // Walks p.Opaque in step with the runs, which works because they were built in that order; it
    // has to happen before the runs are sorted below.
    size_t at = 0;
    for (Frame::Run& run : p.OpaqueRuns) {
      const Frame::Reach& reach = f.Reaches[(*run.MeshRef)->Id()];
      run.FarDepth = -1e30f;
      for (int i = 0; i < run.Count; ++i, ++at) {
        const Frame::Item& item = p.Opaque[at];
        float scale = std::max({glm::length(glm::vec3(item.Model[0])), glm::length(glm::vec3(item.Model[1])),
                                glm::length(glm::vec3(item.Model[2]))});
        // The longest model axis bounds how far the radius can stretch: an origin at depth 10 with
        // radius 2 and axis scales 1, 3 and 1 reaches 10 + 2 * 3 = 16.
        run.FarDepth = std::max(run.FarDepth, item.Depth + reach.Radius * scale);
      }
    }
    // Moves the runs but not their instances, so each FirstInstance still points at the right
    // data. A ground reaching to 80 is drawn after a coin reaching to 12, unless SortOrder says
    // otherwise.
    std::stable_sort(p.OpaqueRuns.begin(), p.OpaqueRuns.end(), [](const Frame::Run& a, const Frame::Run& b) {
      if (a.Mat->SortOrder != b.Mat->SortOrder) return a.Mat->SortOrder < b.Mat->SortOrder;
      return a.FarDepth < b.FarDepth;
    });
    for (const Frame::Run& run : p.OpaqueRuns) noteProgram(*run.Mat);
    p.BlendedReadsDepth = false;
    // A DepthUnit of 0 or more marks a program that samples the depth copy. It matters only when
    // this camera has asked for one.
    for (const Frame::Run& run : p.BlendedRuns)
      if (noteProgram(*run.Mat).DepthUnit >= 0 && cam->DepthTexture) p.BlendedReadsDepth = true;

    // [SECTION] Gather text and particles into one quad stream
    p.Quads.clear();
    p.QuadBatches.clear();
    p.QuadPieces.clear();
    f.Labels.clear();
    f.Fonts.clear();
    for (TextMesh* tm : TextMesh::All()) {
      if (&tm->GetWorld() != &world || !tm->IsActiveAndEnabled() || tm->Text().empty()) continue;
      Font* font = tm->GetFont().get();
      if (tm->Layout().empty() || tm->Opacity() <= 0.f) continue;
      // Gives each font a slot at its first use, so that the number of text batches equals the
      // number of fonts.
      auto slot = std::find(f.Fonts.begin(), f.Fonts.end(), font);
      if (slot == f.Fonts.end()) slot = f.Fonts.insert(f.Fonts.end(), font);
      f.Labels.push_back({tm, static_cast<size_t>(slot - f.Fonts.begin())});
    }
    if (f.Fonts.size() > 1)
      std::stable_sort(f.Labels.begin(), f.Labels.end(),
                       [](const Frame::Label& a, const Frame::Label& b) { return a.FontIndex < b.FontIndex; });
    // Closes the quads added since firstQuad as one piece with its own screen bounds and hash. The
    // batch they belong to must already be the last one, since its texture goes into the hash. Any
    // change of place, colour or texture coordinates changes the vertex bytes and so the
    // signature.
    auto finishPiece = [&](size_t firstQuad, uint64_t seed) {
      const size_t count = p.Quads.size() / 4 - firstQuad;
      const QuadVertex* v = p.Quads.data() + firstQuad * 4;
      const Frame::QuadBatch& batch = p.QuadBatches.back();
      DrawHash h(seed);
      h.Value(batch.Sprite ? batch.Sprite->Id() : 0).Value(batch.Sprite ? batch.Sprite->Version() : 0);
      h.Bytes(v, count * 4 * sizeof(QuadVertex));
      p.QuadPieces.push_back({p.QuadBatches.size() - 1, firstQuad, count,
                              QuadPieceOnScreen(v, count * 4, fu.ViewProj, width, height, bend), h.Get()});
    };
    for (size_t i = 0; i < f.Labels.size(); ++i) {
      TextMesh* tm = f.Labels[i].Text;
      // The labels are sorted by font here, so a change of FontIndex is the one place where a new
      // atlas and therefore a new batch begins.
      if (i == 0 || f.Labels[i - 1].FontIndex != f.Labels[i].FontIndex)
        p.QuadBatches.push_back({p.Quads.size() / 4, 0, f.Fonts[f.Labels[i].FontIndex]->Atlas(), &f.TextMaterial, true});
      glm::mat4 m = tm->GetTransform().LocalToWorld();
      glm::vec4 color = tm->Color, outline = tm->OutlineColor;
      color.a *= tm->Opacity();
      outline.a *= tm->Opacity();
      glm::vec4 params(std::clamp(tm->OutlineWidth, 0.f, 0.45f), 0.f, 0.f, 0.f);
      const auto& quads = tm->Layout();
      size_t at = p.Quads.size();
      p.Quads.resize(at + quads.size() * 4);
      // Taken after the resize, which may move the vertices to new memory.
      QuadVertex* out = p.Quads.data() + at;
      for (const TextMesh::Quad& q : quads) {
        // The quad's corners in the world: origin plus the local x and y axes scaled.
        glm::vec3 x0 = glm::vec3(m[0]) * q.Min.x, x1 = glm::vec3(m[0]) * q.Max.x;
        // The translation is added to the y terms alone: each corner is one x term plus one y
        // term, and so contains it exactly once.
        glm::vec3 y0 = glm::vec3(m[1]) * q.Min.y + glm::vec3(m[3]), y1 = glm::vec3(m[1]) * q.Max.y + glm::vec3(m[3]);
        *out++ = {x0 + y0, {q.UvMin.x, q.UvMax.y}, color, outline, params};
        *out++ = {x1 + y0, {q.UvMax.x, q.UvMax.y}, color, outline, params};
        *out++ = {x1 + y1, {q.UvMax.x, q.UvMin.y}, color, outline, params};
        *out++ = {x0 + y1, {q.UvMin.x, q.UvMin.y}, color, outline, params};
      }
      p.QuadBatches.back().Quads += quads.size();
      _stats.TextQuads += static_cast<int>(quads.size());
      finishPiece(at / 4, 0x7e47);
    }
    p.TextBatches = p.QuadBatches.size();
    for (const Frame::QuadBatch& b : p.QuadBatches) noteProgram(*b.Mat);

    glm::quat camRot = ct.Rotation();
    // The camera's own axes in the world; quads built on them face the camera however it turns.
    glm::vec3 right = camRot * glm::vec3(1, 0, 0), up = camRot * glm::vec3(0, 1, 0);
    // Two rounds, alpha first and additive second, so that additive particles are drawn on top and
    // systems of one kind can share batches.
    for (int additive = 0; additive < 2; ++additive) {
      for (ParticleSystem* ps : ParticleSystem::All()) {
        if (&ps->GetWorld() != &world || !ps->IsActiveAndEnabled() || ps->Particles().empty()) continue;
        if (ps->Additive != (additive == 1)) continue;
        const std::shared_ptr<Texture>& sprite = ps->Sprite ? ps->Sprite : f.SoftSpot;
        Material* mat = additive ? &f.ParticleAdd : &f.ParticleAlpha;
        // Systems in a row with the same sprite and material share a batch. The first test keeps
        // the first particle from being put into the last text batch.
        if (p.QuadBatches.size() == p.TextBatches || p.QuadBatches.back().Sprite != sprite ||
            p.QuadBatches.back().Mat != mat)
          p.QuadBatches.push_back({p.Quads.size() / 4, 0, sprite, mat, false});
        bool local = ps->Space == ParticleSpace::Local;
        // World-space particles hold their final positions already. For local ones the transform
        // moves the centre, but it does not scale the size.
        glm::mat4 m = local ? ps->GetTransform().LocalToWorld() : glm::mat4(1.f);
        for (const auto& pt : ps->Particles()) {
          float life = std::clamp(pt.Age / pt.Lifetime, 0.f, 1.f);
          // The size runs in a straight line from Size to Size * EndSizeScale over the particle's
          // life. Size 2 with an end scale of 0.5 is 1.5 wide halfway through, so half is 0.75.
          float half = pt.Size * (1.f + (ps->EndSizeScale - 1.f) * life) * 0.5f;
          glm::vec4 c = pt.Color;
          if (ps->FadeOut) c.a *= 1.f - life;
          glm::vec3 centre = local ? glm::vec3(m * glm::vec4(pt.Position, 1.f)) : pt.Position;
          glm::vec3 r = right * half, u = up * half;
          p.Quads.push_back({centre - r - u, {0, 1}, c, {}, {}});
          p.Quads.push_back({centre + r - u, {1, 1}, c, {}, {}});
          p.Quads.push_back({centre + r + u, {1, 0}, c, {}, {}});
          p.Quads.push_back({centre - r + u, {0, 0}, c, {}, {}});
          ++p.QuadBatches.back().Quads;
          ++_stats.Particles;
          // Each particle is a piece of its own: sparkles spread over the field damage
          // only where they are.
          finishPiece(p.Quads.size() / 4 - 1, additive ? 0xadd : 0xa1fa);
        }
      }
    }
    if (p.QuadBatches.size() > p.TextBatches) {
      // The soft variant is what is drawn when the camera has a depth texture.
      Material& alpha = f.ParticleAlpha;
      Material& add = f.ParticleAdd;
      for (Material* m : {&alpha, &add}) {
        if (cam->DepthTexture)
          m->EnableKeyword("SOFT_PARTICLES");
        else
          m->DisableKeyword("SOFT_PARTICLES");
      }
      for (size_t i = p.TextBatches; i < p.QuadBatches.size(); ++i) noteProgram(*p.QuadBatches[i].Mat);
    }
  }
}

// Replays the gathered lists into fbo, touching pixels inside the rectangles alone. It changes
// just the per-rectangle lists, so it can run again in the same frame with other rectangles, as
// the self-check does.
void Renderer::DrawGathered(unsigned fbo, int width, int height, const std::vector<PixelRect>& rects) {
  Frame& f = *_frame;
  GlDevice& device = *_device;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(0, 0, width, height);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CW);  // left-handed world: front faces wind clockwise on screen
  glDepthMask(GL_TRUE);
  glEnable(GL_SCISSOR_TEST);
  // The scissor also limits glClear, so clearing one rectangle leaves the kept pixels around it
  // alone.
  auto scissor = [](const PixelRect& r) { glScissor(r.X0, r.Y0, r.X1 - r.X0, r.Y1 - r.Y0); };
  // With no camera there is no pass to clear anything, so the rectangles are made black here
  // instead of keeping an old picture.
  if (f.PassCount == 0) {
    glClearColor(0.f, 0.f, 0.f, 1.f);
    for (const PixelRect& r : rects) {
      scissor(r);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
  }

  for (size_t ci = 0; ci < f.PassCount; ++ci) {
    Frame::Pass& p = f.Passes[ci];
    ++_stamp;
    // Per rectangle, only the pieces that meet it, in the frame's order.
    p.RectInstances.clear();
    p.RectRuns.clear();
    p.RectQuads.clear();
    p.RectBatches.clear();
    p.RectRunEnds.clear();
    p.RectBlendedStarts.clear();
    p.RectBatchEnds.clear();
    const size_t opaqueCount = p.Opaque.size();
    auto filterRuns = [&](const std::vector<Frame::Run>& runs, const PixelRect& r) {
      for (const Frame::Run& run : runs) {
        Frame::Run* out = nullptr;
        for (int i = 0; i < run.Count; ++i) {
          // The runs may have been reordered but the instances were not, so k still names the
          // right item; from opaqueCount on it falls into the blended list.
          const size_t k = run.FirstInstance + static_cast<size_t>(i);
          const Frame::Item& item = k < opaqueCount ? p.Opaque[k] : p.Blended[k - opaqueCount];
          if (!item.Rect.Meets(r)) continue;
          // The run is copied when its first instance meets the rectangle, so a run with none adds
          // no draw call. The pointer stays good because nothing else is added to RectRuns before
          // this run is done.
          if (!out) {
            p.RectRuns.push_back({p.RectInstances.size() / 20, 0, run.MeshRef, run.Mat, run.FarDepth});
            out = &p.RectRuns.back();
          }
          const float* src = p.Instances.data() + k * 20;
          p.RectInstances.insert(p.RectInstances.end(), src, src + 20);
          ++out->Count;
        }
      }
    };
    for (const PixelRect& r : rects) {
      filterRuns(p.OpaqueRuns, r);
      p.RectBlendedStarts.push_back(p.RectRuns.size());
      filterRuns(p.BlendedRuns, r);
      p.RectRunEnds.push_back(p.RectRuns.size());
      size_t lastBatch = ~size_t{0};
      const size_t firstBatch = p.RectBatches.size();
      for (const Frame::QuadPiece& piece : p.QuadPieces) {
        if (!piece.Rect.Meets(r)) continue;
        const Frame::QuadBatch& batch = p.QuadBatches[piece.Batch];
        // Each rectangle starts a batch of its own even when the piece belongs to the same
        // gathered batch, because it is drawn under its own scissor. Within a rectangle the
        // surviving pieces are packed together, so one call still draws them.
        if (lastBatch != piece.Batch || p.RectBatches.size() == firstBatch) {
          p.RectBatches.push_back({p.RectQuads.size() / 4, 0, batch.Sprite, batch.Mat, batch.Text});
          lastBatch = piece.Batch;
        }
        const QuadVertex* src = p.Quads.data() + piece.FirstQuad * 4;
        p.RectQuads.insert(p.RectQuads.end(), src, src + piece.Quads * 4);
        p.RectBatches.back().Quads += piece.Quads;
      }
      p.RectBatchEnds.push_back(p.RectBatches.size());
    }
    // All rectangles are filtered before this point, so one upload serves the whole camera and no
    // buffer is rewritten between draws.
    device.UploadInstances(p.RectInstances);
    if (!p.RectQuads.empty()) device.UploadQuads(p.RectQuads);

    // A copy, because the depth texture changes from rectangle to rectangle and the gathered
    // values must stay as they are for another replay.
    FrameUniforms fu = p.Fu;
    auto drawRuns = [&](size_t from, size_t to, bool blendedPass) {
      // Program, blending and culling are set when the material changes. Starting from null makes
      // each call set them anew, whatever the quads of the previous rectangle left behind.
      const Material* lastMat = nullptr;
      for (size_t i = from; i < to; ++i) {
        const Frame::Run& run = p.RectRuns[i];
        Material* mat = run.Mat;
        if (mat != lastMat) {
          const Shader& shader = *mat->GetShader();
          GpuProgram& program = device.Program(shader, shader.VariantMask(mat));
          device.Use(program, fu, _stamp, mat);
          // An opaque material gets here through a see-through tint and has no blending of its
          // own, so it is drawn with alpha.
          ApplyBlend(blendedPass ? (mat->Blend == BlendMode::Opaque ? BlendMode::Alpha : mat->Blend) : BlendMode::Opaque);
          if (mat->DoubleSided)
            glDisable(GL_CULL_FACE);
          else
            glEnable(GL_CULL_FACE);
          lastMat = mat;
        }
        GlDevice::GpuMesh& gm = device.MeshFor(*run.MeshRef);
        if (gm.IndexCount == 0) continue;
        glBindVertexArray(gm.Vao);
        device.BindInstances(run.FirstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, gm.IndexCount, GL_UNSIGNED_INT, nullptr, run.Count);
        ++_stats.DrawCalls;
        ++_stats.Batches;
        _stats.Instances += run.Count;
      }
    };

    // Where the current rectangle's runs and batches begin: the ends of the one before it.
    size_t runFrom = 0, batchFrom = 0;
    for (size_t ri = 0; ri < rects.size(); ++ri) {
      const PixelRect& r = rects[ri];
      scissor(r);
      // The previous rectangle's depth copy need not cover this one, so it is not carried over.
      fu.DepthTexture = 0;
      if (p.Clear) {
        glClearColor(p.ClearColor.r, p.ClearColor.g, p.ClearColor.b, p.ClearColor.a);
        // The last rectangle may have ended on blended draws with depth writes off, and the depth
        // clear would then have no effect.
        glDepthMask(GL_TRUE);
        glClear(p.Clear);
      }
      drawRuns(runFrom, p.RectBlendedStarts[ri], false);
      // The depth copy is made once per camera, just before its first reader: a blended
      // material that reads it gets the whole rectangle, soft particles only the pixels they cover.
      bool depthCopied = false;
      auto copyDepth = [&](PixelRect rect) {
        _depthCopy->Copy(fbo, width, height, rect);
        // Bound again so that the following draws land in the target whatever the copy left bound.
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        fu.DepthTexture = _depthCopy->Texture();
        depthCopied = true;
      };
      // By now the rectangle's opaque pieces are in the depth buffer. Blended draws add nothing to
      // it, so the same copy still holds for the particles afterwards.
      if (p.BlendedReadsDepth && p.RectRunEnds[ri] > p.RectBlendedStarts[ri]) copyDepth(r);
      drawRuns(p.RectBlendedStarts[ri], p.RectRunEnds[ri], true);
      runFrom = p.RectRunEnds[ri];

      const size_t batchTo = p.RectBatchEnds[ri];
      if (p.DepthTexture && !depthCopied) {
        // Starts empty and grows over the particles that meet this rectangle; text is passed over
        // because its batches lie below TextBatches.
        PixelRect particles;
        for (const Frame::QuadPiece& piece : p.QuadPieces)
          if (piece.Batch >= p.TextBatches && piece.Rect.Meets(r)) particles = particles.Union(piece.Rect);
        if (!particles.Empty()) copyDepth(particles.Intersect(r));
      }
      if (batchTo > batchFrom) {
        // Labels can be turned or mirrored by their transform, so quads are drawn from both sides.
        glDisable(GL_CULL_FACE);
        for (size_t i = batchFrom; i < batchTo; ++i) {
          const Frame::QuadBatch& b = p.RectBatches[i];
          // Text lies on faces (coins, locks): pull it toward the camera so it wins the depth test.
          if (b.Text) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1.f, -4.f);
          } else {
            glDisable(GL_POLYGON_OFFSET_FILL);
          }
          const Shader& shader = *b.Mat->GetShader();
          GpuProgram& program = device.Program(shader, shader.VariantMask(b.Mat));
          device.Use(program, fu, _stamp, b.Mat, b.Sprite);
          // Text shares the alpha way; additive particles are known by their material's address.
          ApplyBlend(b.Mat == &f.ParticleAdd ? BlendMode::Additive : BlendMode::Alpha);
          device.BindQuads();
          // Six indices a quad, and the start is given in bytes: quad 10 begins at 10 * 6 * 4 =
          // 240.
          glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.Quads * 6), GL_UNSIGNED_INT,
                         reinterpret_cast<void*>(b.FirstQuad * 6 * sizeof(uint32_t)));
          ++_stats.DrawCalls;
        }
        // Without this the pull towards the camera would carry over to the next rectangle's
        // meshes.
        glDisable(GL_POLYGON_OFFSET_FILL);
      }
      batchFrom = batchTo;
    }
  }
  // A scissor left on would also cut the blits and passes that follow.
  glDisable(GL_SCISSOR_TEST);
}

// Draws the whole world into the given framebuffer with no use of earlier frames. It either draws
// straight into it or goes through the off-screen target and resolves at the end.
void Renderer::RenderFrame(World& world, int width, int height, unsigned targetFramebuffer) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (!Begin(world, width, height)) return;
  _target = targetFramebuffer;
  // Asked here although Gather looks at the cameras again, because the choice of target depends on
  // it and must be made first.
  bool wantsDepth = false;
  for (Camera* c : Camera::All())
    if (&c->GetWorld() == &world && c->IsActiveAndEnabled()) wantsDepth = wantsDepth || c->DepthTexture;

  // Without multisampling, draw straight into the target: a resolve blit would make a
  // software driver finish the whole frame before the call returns. The edge smoothing then
  // works in place, and a depth copy is taken from the target itself when its depth buffer
  // has a format the copy can take.
  _smoothing = _msaa <= 1 && _edgeSmoothing && _smoothPass.Available();
  _direct = _msaa <= 1 && (!wantsDepth || _depthCopy->CanCopyFrom(_target));
  if (_direct) {
    // Frees the off-screen target when it is not needed; the sizes are set afterwards because
    // releasing zeroes them.
    if (_sceneFbo) ReleaseTargets();
    _width = width;
    _height = height;
  } else {
    EnsureTargets(width, height);
  }
  Gather(world, width, height);
  unsigned drawFbo = _direct ? _target : _sceneFbo;
  DrawGathered(drawFbo, width, height, {PixelRect{0, 0, width, height}});

  // [SECTION] Resolve into the target, smoothing the edges on the way
  if (_smoothing && !_direct && _sceneTexture) {
    if (_smoothPass.ResolveFromTexture(_sceneFbo, _sceneTexture, _target, width, height)) ++_stats.DrawCalls;
  } else if (!_direct) {
    // This blit also averages the samples of a multisampled scene, for which source and
    // destination rectangles must have the same size.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _sceneFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _target);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  } else if (_smoothing && _smoothPass.SmoothInPlace(_target, width, height)) {
    ++_stats.DrawCalls;
  }
  LeaveTargetBound(_target);
  _rendered = true;
  _sceneValid = false;  // the composited path's scene no longer follows
}

// One hash of what can change pixels without changing any piece: cameras, light, clears, shader
// globals and the smoothing and sample settings. A different value makes the whole scene be
// redrawn. Gather must have run, since the passes and ReadsTime come from it.
uint64_t Renderer::GlobalSignature() const {
  const Frame& f = *_frame;
  DrawHash h(f.PassCount);
  for (size_t ci = 0; ci < f.PassCount; ++ci) {
    const Frame::Pass& p = f.Passes[ci];
    const FrameUniforms& fu = p.Fu;
    h.Value(fu.ViewProj).Value(fu.CameraPos).Value(fu.CameraForward).Value(fu.ProjectionParams);
    h.Value(fu.LightDir).Value(fu.LightColor).Value(fu.AmbientSky).Value(fu.AmbientGround).Value(fu.Rim);
    h.Value(fu.RimPower).Value(fu.ScreenSize).Value(p.Clear).Value(p.ClearColor).Value(p.DepthTexture);
    // Added just when a drawn shader reads it; otherwise the passing of time alone would force a
    // full redraw of a still scene.
    if (f.ReadsTime) h.Value(fu.Time);
  }
  h.Value(Shader::GlobalKeywordsVersion()).Value(Shader::GlobalValuesSignature());
  h.Value(_smoothing).Value(_msaa);
  return h.Get();
}

// Lists what is on screen as signature and rectangle pairs for the history. Blended items and
// quads stay in drawing order, because swapping two see-through pieces changes the picture.
void Renderer::CollectPieces(std::vector<DrawPiece>& out) {
  Frame& f = *_frame;
  auto materialOf = [&](const Material* m) {
    // Many items share a material, so its values are hashed once a frame. Gather empties the list,
    // and a material changed since the last frame is hashed anew.
    for (const auto& [mat, signature] : f.MaterialSignatures)
      if (mat == m) return signature;
    f.MaterialSignatures.emplace_back(m, MaterialValues(*m));
    return f.MaterialSignatures.back().second;
  };
  // The pass is part of the hash, so one mesh seen by two cameras makes two different pieces.
  // Model and tint are in it too, so moving or fading a piece counts as a change.
  auto itemSignature = [&](const Frame::Item& item, size_t pass, bool blended) {
    const Mesh& mesh = **item.MeshRef;
    return DrawHash(materialOf(item.Mat))
        .Value(mesh.Id())
        .Value(mesh.Version())
        .Value(item.Model)
        .Value(item.Tint)
        .Value(blended)
        .Value(pass)
        .Get();
  };
  for (size_t ci = 0; ci < f.PassCount; ++ci) {
    const Frame::Pass& p = f.Passes[ci];
    // Marks where this camera's pieces begin, so that the sort below leaves those of earlier
    // cameras in place.
    const size_t start = out.size();
    for (const Frame::Item& item : p.Opaque)
      if (!item.Rect.Empty()) out.push_back({itemSignature(item, ci, false), item.Rect});
    // Depth-tested: their order does not change a pixel, so they are compared as a set.
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(),
              [](const DrawPiece& a, const DrawPiece& b) { return a.Signature < b.Signature; });
    for (const Frame::Item& item : p.Blended)
      if (!item.Rect.Empty()) out.push_back({itemSignature(item, ci, true), item.Rect});
    for (const Frame::QuadPiece& piece : p.QuadPieces)
      if (!piece.Rect.Empty()) out.push_back({DrawHash(piece.Signature).Value(ci).Get(), piece.Rect});
  }
}

void Renderer::ResolveInto(const SceneTarget& scene, unsigned target, const std::vector<PixelRect>& rects) {
  if (_smoothing && _smoothPass.ResolveRects(scene.Fbo, scene.Color, target, scene.Width, scene.Height, rects))
    ++_stats.DrawCalls;
  else if (!_smoothing) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene.Fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    // A scissor applies to blits as well and would cut the rectangles short.
    glDisable(GL_SCISSOR_TEST);
    for (const PixelRect& r : rects)
      glBlitFramebuffer(r.X0, r.Y0, r.X1, r.Y1, r.X0, r.Y0, r.X1, r.Y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  LeaveTargetBound(target);
}

// Brings the kept scene up to date by redrawing the damaged rectangles alone, then reports to the
// compositor which parts of the window change. The copy into the composed frame happens later, in
// the layer callback.
void Renderer::RenderComposited(World& world, int width, int height, FrameCompositor& compositor) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (!Begin(world, width, height)) return;
  _target = 0;  // screenshots read the window, which gets the composed frame
  if (_msaa > 1) {
    // Multisampled frames are drawn whole, into the composed frame, as RenderFrame does.
    compositor.Damage().AddAll();
    // The callback holds the world by reference, so the world must still exist when the compositor
    // runs it.
    compositor.SetLayer(FrameCompositor::Layer::World,
                        [this, &world, width, height](unsigned target, const std::vector<PixelRect>&, bool) {
                          RenderFrame(world, width, height, target);
                          // RenderFrame has set _target to the composed frame; it goes back to the
                          // window so that ReadPixels reads from there.
                          _target = 0;
                        });
    return;
  }
  // These targets belong to RenderFrame. Releasing them zeroes the size, so it is set again right
  // after.
  if (_sceneFbo) ReleaseTargets();
  _width = width;
  _height = height;
  _direct = false;
  _smoothing = _edgeSmoothing && _smoothPass.Available();
  // A new target holds none of the earlier frames, so the kept scene cannot be built upon.
  if (_scene.Ensure(width, height)) _sceneValid = false;
  Gather(world, width, height);
  Frame& f = *_frame;
  f.Pieces.clear();
  CollectPieces(f.Pieces);
  const uint64_t global = GlobalSignature();
  DamageRegion& sceneDamage = *_sceneDamage;
  sceneDamage.Reset(width, height);
  // The whole scene is damaged when there is nothing valid to keep, when something global changed,
  // or when a full redraw is asked for.
  if (!_sceneValid || global != _lastGlobal || compositor.FullRedraw()) sceneDamage.AddAll();
  // Called even when all is damaged already, so that the history is given each frame's pieces in
  // turn.
  _history->Compare(f.Pieces, sceneDamage);
  _lastGlobal = global;
  const std::vector<PixelRect>& rects = sceneDamage.Rects();
  // An unchanged scene needs no drawing at all; the kept target still holds it.
  if (!rects.empty()) DrawGathered(_scene.Fbo, width, height, rects);
  _sceneValid = true;
  // The part of the screen redrawn, from 0 to 1: 200 by 100 pixels of 800 by 600 give about 0.04.
  // Width and height are at least 1 here, so the division holds.
  _sceneShare = static_cast<double>(sceneDamage.Area()) / (static_cast<double>(width) * height);
  _rendered = true;

  // The composed frame changes where the scene did, widened by what the smoothing reads
  // around a pixel, and where the smoothed region itself grew or shrank.
  DamageRegion& damage = compositor.Damage();
  const int reach = _smoothing ? EdgeSmoothingPass::ReadReach : 0;
  if (sceneDamage.All())
    damage.AddAll();
  else
    for (const PixelRect& r : rects) damage.Add(r.Grown(reach));
  const PixelRect region = _smoothing ? _smoothPass.Region() : PixelRect{};
  // Pixels that enter or leave the smoothed region change even if the scene under them did not.
  // Both differences are added: a region growing from 200 to 240 pixels wide damages just the new
  // strip of 40.
  if (region != _lastRegion) {
    AddOutside(region, _lastRegion, damage);
    AddOutside(_lastRegion, region, damage);
    _lastRegion = region;
  }
  // The callback keeps a pointer to this renderer, which must therefore still be alive when the
  // compositor calls it.
  compositor.SetLayer(FrameCompositor::Layer::World,
                      [this, width, height](unsigned target, const std::vector<PixelRect>& drawn, bool fresh) {
                        if (!fresh) {
                          ResolveInto(_scene, target, drawn);
                          return;
                        }
                        // A fresh picture leaves the kept scene out: the gathered lists are drawn
                        // whole into a second target, so a pixel that partial redrawing missed
                        // would show as a difference.
                        _checkScene.Ensure(width, height);
                        DrawGathered(_checkScene.Fbo, width, height, {PixelRect{0, 0, width, height}});
                        ResolveInto(_checkScene, target, drawn);
                      });
}

// Gives the last frame as four bytes a pixel, top row first. It is false, with the outputs
// untouched, before the first frame or without a GL context.
bool Renderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  if (!_rendered || !SDL_GL_GetCurrentContext()) return false;
  width = _width;
  height = _height;
  rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _target);
  // Framebuffer 0 is the window, whose new frame lies in the back buffer until the swap; any other
  // target is read from its first colour attachment.
  glReadBuffer(_target == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0);
  // Rows must lie packed to fit the buffer. With an alignment of 8 left set, a width of 3 would
  // take 16 bytes a row instead of 12 and run past the end.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // OpenGL returns the bottom row first, while image files begin at the top.
  PngWriter::FlipRows(rgba, width, height);
  return true;
}

bool Renderer::SaveScreenshot(const std::string& path) {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!ReadPixels(rgba, w, h)) {
    RenderWarning("screenshot " + path + ": nothing has been rendered");
    return false;
  }
  return PngWriter::WritePng(path, w, h, rgba);
}

}  // namespace mf
