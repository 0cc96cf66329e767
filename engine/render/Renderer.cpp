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
  struct Item {
    const std::shared_ptr<Mesh>* MeshRef;
    Material* Mat;
    glm::mat4 Model;
    glm::vec4 Tint;
    float Depth;
  };
  struct Run {
    size_t FirstInstance = 0;
    int Count = 0;
    const std::shared_ptr<Mesh>* MeshRef = nullptr;
    Material* Mat = nullptr;
    float FarDepth = 0.f;  // depth of the farthest point of any of its instances
  };
  struct Reach {
    uint64_t Version = 0;
    float Radius = 0.f;  // of the mesh's bounds around its origin
  };
  std::unordered_map<uint64_t, Reach> Reaches;  // by mesh id
  struct QuadBatch {
    size_t FirstQuad = 0;
    size_t Quads = 0;
    std::shared_ptr<Texture> Sprite;
    Material* Mat = nullptr;
  };
  std::vector<Item> Opaque, Blended;
  std::vector<float> Instances;
  std::vector<Run> OpaqueRuns, BlendedRuns;
  std::vector<QuadVertex> Quads;
  std::vector<QuadBatch> QuadBatches;
  struct Label {
    TextMesh* Text;
    size_t FontIndex;
  };
  std::vector<Label> Labels;
  std::vector<Font*> Fonts;  // in order of first use, one text batch each
  std::vector<Camera*> Cameras;
  Material TextMaterial{Shader::Find("Text"), "Text"};
  Material ParticleAlpha{Shader::Find("Particle"), "Particles"};
  Material ParticleAdd{Shader::Find("Particle"), "Particles (additive)"};
  std::shared_ptr<Texture> SoftSpot = Texture::SoftCircle();
};

Renderer::Renderer() : _device(std::make_unique<GlDevice>()), _depthCopy(std::make_unique<DepthCopy>()) {}

Renderer::~Renderer() {
  // Freeing GL objects needs the context; if it is already gone, so are they.
  if (SDL_GL_GetCurrentContext()) ReleaseGpuResources();
}

void Renderer::ReleaseGpuResources() {
  if (!_device->Ready()) return;
  ReleaseTargets();
  _depthCopy->Release();
  _smoothPass.Release();
  _device->Release();
  _rendered = false;
  _variantsChecked = 0;
  _variantsSoft = false;
}

bool Renderer::HasCompiled(const Shader& shader, uint32_t mask) const { return _device->HasProgram(shader, mask); }

void Renderer::ReleaseTargets() {
  if (_sceneFbo) glDeleteFramebuffers(1, &_sceneFbo);
  if (_sceneColor) glDeleteRenderbuffers(1, &_sceneColor);
  if (_sceneTexture) glDeleteTextures(1, &_sceneTexture);
  if (_sceneDepth) glDeleteRenderbuffers(1, &_sceneDepth);
  _sceneFbo = _sceneColor = _sceneDepth = _sceneTexture = 0;
  _width = _height = 0;
}

void Renderer::EnsureTargets(int width, int height) {
  GLint maxSamples = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  int samples = std::clamp(_msaa, 1, std::max(1, static_cast<int>(maxSamples)));
  const bool smooth = samples == 1 && _edgeSmoothing;
  if (_sceneFbo && width == _width && height == _height && samples == _targetSamples && smooth == _targetsSmooth)
    return;
  ReleaseTargets();
  _width = width;
  _height = height;
  _targetSamples = samples;
  _targetsSmooth = smooth;
  auto storage = [&](GLenum format) {
    if (samples > 1)
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    else
      glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
  };
  glGenFramebuffers(1, &_sceneFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, _sceneFbo);
  if (smooth) {
    // A texture the smoothing pass samples, filtered so it can read between texels.
    glGenTextures(1, &_sceneTexture);
    glBindTexture(GL_TEXTURE_2D, _sceneTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _sceneTexture, 0);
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
    _msaa = 1;
  }
}

namespace {

constexpr int PrebakeGlyphsPerFrame = 2;

void ApplyBlend(BlendMode mode) {
  if (mode == BlendMode::Opaque) {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    return;
  }
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  if (mode == BlendMode::Additive)
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  else
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// The pixels that quads can cover once the shaders bend them. The bend moves a point only
// up or down, by at most a quarter more than its plain drop when the horizon waves ripple
// it, so each corner and its most bent place bound it. The whole screen when a corner lies
// behind the camera.
PixelRect QuadsOnScreen(const QuadVertex* vertices, size_t count, const glm::mat4& viewProj, int width, int height) {
  static const int originId = Shader::PropertyToID("_CurveOrigin"), scaleId = Shader::PropertyToID("_Scale");
  static const int marginId = Shader::PropertyToID("_FlatMargin"), curvatureId = Shader::PropertyToID("_Curvature");
  const bool bend = Shader::IsKeywordEnabled("BEND_ON");
  const float most = Shader::IsKeywordEnabled("HORIZON_WAVES") ? 1.25f : 1.f;
  const glm::vec3 origin(Shader::GetGlobalVector(originId));
  const glm::vec4 scale = Shader::GetGlobalVector(scaleId);
  const float margin = Shader::GetGlobalFloat(marginId), curvature = Shader::GetGlobalFloat(curvatureId);
  glm::vec2 lo(1e30f), hi(-1e30f);
  auto add = [&](const glm::vec3& p) {
    const glm::vec4 clip = viewProj * glm::vec4(p, 1.f);
    if (!(clip.w > 1e-6f)) return false;
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    lo = glm::min(lo, ndc);
    hi = glm::max(hi, ndc);
    return true;
  };
  for (size_t i = 0; i < count; ++i) {
    const glm::vec3& p = vertices[i].Position;
    if (!add(p)) return {0, 0, width, height};
    if (!bend) continue;
    const glm::vec3 d = p - origin;
    const float dist = std::max(0.f, glm::length(glm::vec2(d.x * scale.x, d.z * scale.z)) - margin);
    const float drop = curvature * dist * dist * most;
    if (drop != 0.f && !add(p - glm::vec3(0.f, drop, 0.f))) return {0, 0, width, height};
  }
  if (count == 0) return {};
  // A pixel of margin for the rasteriser's rounding.
  auto pixel = [](float ndc, int size) { return (std::clamp(ndc, -2.f, 2.f) * 0.5f + 0.5f) * static_cast<float>(size); };
  return {static_cast<int>(std::floor(pixel(lo.x, width))) - 1, static_cast<int>(std::floor(pixel(lo.y, height))) - 1,
          static_cast<int>(std::ceil(pixel(hi.x, width))) + 1, static_cast<int>(std::ceil(pixel(hi.y, height))) + 1};
}

void PushInstance(std::vector<float>& out, const glm::mat4& m, const glm::vec4& tint) {
  const float* p = glm::value_ptr(m);
  out.insert(out.end(), p, p + 16);
  out.insert(out.end(), {tint.r, tint.g, tint.b, tint.a});
}

}  // namespace

void Renderer::RenderFrame(World& world, int width, int height, unsigned targetFramebuffer) {
  _stats = {};
  width = std::max(width, 1);
  height = std::max(height, 1);
  Camera::SetScreenSize(width, height);
  if (!SDL_GL_GetCurrentContext()) {
    RenderWarning("RenderFrame without a current GL context; nothing is drawn");
    return;
  }
  if (_failed || !_device->Init()) {
    _failed = true;
    return;
  }
  if (!_frame) _frame = std::make_unique<Frame>();
  Frame& f = *_frame;
  GlDevice& device = *_device;
  _target = targetFramebuffer;
  device.Purge();
  // World text's glyphs are baked ahead from the second frame on, a couple per frame, while
  // the opening curtain is up: a new number later on needs no bake and no atlas upload.
  if (_rendered) {
    if (Font* font = Font::Default().get(); font->PrebakePending()) font->PrebakeStep(PrebakeGlyphsPerFrame);
  }

  f.Cameras.clear();
  bool wantsDepth = false;
  for (Camera* c : Camera::All())
    if (&c->GetWorld() == &world && c->IsActiveAndEnabled()) {
      f.Cameras.push_back(c);
      wantsDepth = wantsDepth || c->DepthTexture;
    }
  std::stable_sort(f.Cameras.begin(), f.Cameras.end(), [](Camera* a, Camera* b) { return a->Depth < b->Depth; });

  // Likewise one shader variant per frame for the keywords now set, before a first
  // particle or text needs it in play. Particles are drawn through the renderer's own
  // materials, soft where a camera keeps depth: that variant, and not the plain one.
  if (_rendered && (_variantsChecked != Shader::GlobalKeywordsVersion() || _variantsSoft != wantsDepth)) {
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

  // Without multisampling, draw straight into the target: a resolve blit would make a
  // software driver finish the whole frame before the call returns. The edge smoothing then
  // works in place, and a depth copy is taken from the target itself when its depth buffer
  // has a format the copy can take.
  _smoothing = _msaa <= 1 && _edgeSmoothing && _smoothPass.Available();
  _direct = _msaa <= 1 && (!wantsDepth || _depthCopy->CanCopyFrom(_target));
  if (_direct) {
    if (_sceneFbo) ReleaseTargets();
    _width = width;
    _height = height;
  } else {
    EnsureTargets(width, height);
  }
  if (_smoothing) _smoothPass.BeginRegion(width, height);
  unsigned drawFbo = _direct ? _target : _sceneFbo;
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo);
  glViewport(0, 0, width, height);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CW);  // left-handed world: front faces wind clockwise on screen
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  if (f.Cameras.empty()) {
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  FrameUniforms fu;
  Light* light = nullptr;
  for (Light* l : Light::All())
    if (&l->GetWorld() == &world && l->IsActiveAndEnabled()) {
      light = l;
      break;
    }
  if (light) {
    fu.LightDir = -glm::normalize(light->GetTransform().Forward());
    fu.LightColor = light->Color * light->Intensity;
  } else {
    glm::vec3 d = RenderSettings::DefaultLightDirection;
    fu.LightDir = glm::length(d) > 0.f ? -glm::normalize(d) : glm::vec3(0, 1, 0);
    fu.LightColor = RenderSettings::DefaultLightColor * RenderSettings::DefaultLightIntensity;
  }
  fu.AmbientSky = RenderSettings::AmbientSky;
  fu.AmbientGround = RenderSettings::AmbientGround;
  fu.Rim = glm::vec4(RenderSettings::RimColor, RenderSettings::RimStrength);
  fu.RimPower = RenderSettings::RimPower;
  float t = static_cast<float>(Time::GameTime());
  fu.Time = {t, t / 20.f, std::sin(t), std::cos(t)};
  fu.ScreenSize = {static_cast<float>(width), static_cast<float>(height)};

  for (Camera* cam : f.Cameras) {
    ++_stamp;
    ++_stats.Cameras;
    const Transform& ct = cam->GetTransform();
    glm::mat4 view = cam->ViewMatrix();
    fu.ViewProj = cam->ProjectionMatrix() * view;
    fu.CameraPos = ct.Position();
    fu.CameraForward = glm::normalize(ct.Forward());
    float nearClip = std::max(cam->NearClip, 1e-4f), farClip = std::max(cam->FarClip, nearClip + 1e-3f);
    fu.ProjectionParams = {nearClip, farClip, 1.f / farClip, cam->IsOrthographic() ? 1.f : 0.f};
    fu.DepthTexture = 0;

    GLbitfield clear = 0;
    if (cam->Clear == ClearMode::SolidColor) {
      glClearColor(cam->ClearColor.r, cam->ClearColor.g, cam->ClearColor.b, cam->ClearColor.a);
      clear = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
    } else if (cam->Clear == ClearMode::DepthOnly) {
      clear = GL_DEPTH_BUFFER_BIT;
    }
    if (clear) {
      glDepthMask(GL_TRUE);
      glClear(clear);
    }

    // [SECTION] Gather meshes
    f.Opaque.clear();
    f.Blended.clear();
    for (MeshRenderer* r : MeshRenderer::All()) {
      if (&r->GetWorld() != &world || !r->IsActiveAndEnabled()) continue;
      const auto& mesh = r->GetMesh();
      Material* mat = r->GetMaterial().get();
      if (!mesh || !mat || mesh->Indices.empty() || r->Opacity() <= 0.f) continue;
      glm::mat4 model = r->GetTransform().LocalToWorld();
      glm::vec4 tint = r->Tint;
      tint.a *= r->Opacity();
      float depth = glm::dot(glm::vec3(model[3]) - fu.CameraPos, fu.CameraForward);
      bool blended = mat->IsBlended() || tint.a < 0.999f;
      (blended ? f.Blended : f.Opaque).push_back({&mesh, mat, model, tint, depth});
      if (_smoothing) _smoothPass.AddPiece(fu.ViewProj * model, *mesh);
    }
    // Opaque pieces front to back, so hidden pixels fail the depth test before shading:
    // near to far inside each instanced run, and runs ordered by their farthest point, which
    // leaves big backdrops such as the ground for last.
    std::sort(f.Opaque.begin(), f.Opaque.end(), [](const Frame::Item& a, const Frame::Item& b) {
      if (a.Mat->SortOrder != b.Mat->SortOrder) return a.Mat->SortOrder < b.Mat->SortOrder;
      if (a.Mat->GetShader() != b.Mat->GetShader()) return a.Mat->GetShader()->Id() < b.Mat->GetShader()->Id();
      if (a.Mat != b.Mat) return a.Mat->Id() < b.Mat->Id();
      if ((*a.MeshRef)->Id() != (*b.MeshRef)->Id()) return (*a.MeshRef)->Id() < (*b.MeshRef)->Id();
      return a.Depth < b.Depth;
    });
    std::stable_sort(f.Blended.begin(), f.Blended.end(), [](const Frame::Item& a, const Frame::Item& b) {
      if (a.Mat->SortOrder != b.Mat->SortOrder) return a.Mat->SortOrder < b.Mat->SortOrder;
      return a.Depth > b.Depth;  // far to near
    });
    // Consecutive items with the same mesh and material become one instanced run.
    auto buildRuns = [&](std::vector<Frame::Run>& runs, const std::vector<Frame::Item>& items) {
      runs.clear();
      for (const Frame::Item& item : items) {
        if (runs.empty() || runs.back().MeshRef->get() != item.MeshRef->get() || runs.back().Mat != item.Mat)
          runs.push_back({f.Instances.size() / 20, 0, item.MeshRef, item.Mat});
        PushInstance(f.Instances, item.Model, item.Tint);
        ++runs.back().Count;
      }
    };
    f.Instances.clear();
    buildRuns(f.OpaqueRuns, f.Opaque);
    buildRuns(f.BlendedRuns, f.Blended);
    size_t at = 0;
    for (Frame::Run& run : f.OpaqueRuns) {
      const Mesh& mesh = **run.MeshRef;
      if (f.Reaches.size() > 4096) f.Reaches.clear();  // meshes made and dropped at run time
      Frame::Reach& reach = f.Reaches[mesh.Id()];
      if (reach.Version != mesh.Version()) {
        reach = {mesh.Version(), glm::length(glm::max(glm::abs(mesh.BoundsMin()), glm::abs(mesh.BoundsMax())))};
      }
      run.FarDepth = -1e30f;
      for (int i = 0; i < run.Count; ++i, ++at) {
        const Frame::Item& item = f.Opaque[at];
        float scale = std::max({glm::length(glm::vec3(item.Model[0])), glm::length(glm::vec3(item.Model[1])),
                                glm::length(glm::vec3(item.Model[2]))});
        run.FarDepth = std::max(run.FarDepth, item.Depth + reach.Radius * scale);
      }
    }
    std::stable_sort(f.OpaqueRuns.begin(), f.OpaqueRuns.end(), [](const Frame::Run& a, const Frame::Run& b) {
      if (a.Mat->SortOrder != b.Mat->SortOrder) return a.Mat->SortOrder < b.Mat->SortOrder;
      return a.FarDepth < b.FarDepth;
    });
    device.UploadInstances(f.Instances);

    auto drawRuns = [&](const std::vector<Frame::Run>& runs, bool blendedPass) {
      const Material* lastMat = nullptr;
      for (const Frame::Run& run : runs) {
        Material* mat = run.Mat;
        if (mat != lastMat) {
          const Shader& shader = *mat->GetShader();
          GpuProgram& program = device.Program(shader, shader.VariantMask(mat));
          device.Use(program, fu, _stamp, mat);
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
    drawRuns(f.OpaqueRuns, false);

    // The depth copy is made once per camera, just before its first reader: a blended
    // material that reads it gets the whole screen, soft particles only the pixels they cover.
    bool depthCopied = false;
    auto copyDepth = [&](PixelRect rect) {
      _depthCopy->Copy(drawFbo, width, height, rect);
      fu.DepthTexture = _depthCopy->Texture();
      depthCopied = true;
    };
    if (cam->DepthTexture)
      for (const Frame::Run& run : f.BlendedRuns) {
        const Shader& shader = *run.Mat->GetShader();
        if (device.Program(shader, shader.VariantMask(run.Mat)).DepthUnit < 0) continue;
        copyDepth({0, 0, width, height});
        break;
      }
    drawRuns(f.BlendedRuns, true);

    // [SECTION] Gather text and particles into one quad stream
    f.Quads.clear();
    f.QuadBatches.clear();
    f.Labels.clear();
    f.Fonts.clear();
    for (TextMesh* tm : TextMesh::All()) {
      if (&tm->GetWorld() != &world || !tm->IsActiveAndEnabled() || tm->Text().empty()) continue;
      Font* font = tm->GetFont().get();
      if (tm->Layout().empty() || tm->Opacity() <= 0.f) continue;
      auto slot = std::find(f.Fonts.begin(), f.Fonts.end(), font);
      if (slot == f.Fonts.end()) slot = f.Fonts.insert(f.Fonts.end(), font);
      f.Labels.push_back({tm, static_cast<size_t>(slot - f.Fonts.begin())});
    }
    if (f.Fonts.size() > 1)
      std::stable_sort(f.Labels.begin(), f.Labels.end(),
                       [](const Frame::Label& a, const Frame::Label& b) { return a.FontIndex < b.FontIndex; });
    for (size_t i = 0; i < f.Labels.size(); ++i) {
      TextMesh* tm = f.Labels[i].Text;
      if (i == 0 || f.Labels[i - 1].FontIndex != f.Labels[i].FontIndex)
        f.QuadBatches.push_back({f.Quads.size() / 4, 0, f.Fonts[f.Labels[i].FontIndex]->Atlas(), &f.TextMaterial});
      glm::mat4 m = tm->GetTransform().LocalToWorld();
      glm::vec4 color = tm->Color, outline = tm->OutlineColor;
      color.a *= tm->Opacity();
      outline.a *= tm->Opacity();
      glm::vec4 params(std::clamp(tm->OutlineWidth, 0.f, 0.45f), 0.f, 0.f, 0.f);
      const auto& quads = tm->Layout();
      size_t at = f.Quads.size();
      f.Quads.resize(at + quads.size() * 4);
      QuadVertex* out = f.Quads.data() + at;
      for (const TextMesh::Quad& q : quads) {
        // The quad's corners in the world: origin plus the local x and y axes scaled.
        glm::vec3 x0 = glm::vec3(m[0]) * q.Min.x, x1 = glm::vec3(m[0]) * q.Max.x;
        glm::vec3 y0 = glm::vec3(m[1]) * q.Min.y + glm::vec3(m[3]), y1 = glm::vec3(m[1]) * q.Max.y + glm::vec3(m[3]);
        *out++ = {x0 + y0, {q.UvMin.x, q.UvMax.y}, color, outline, params};
        *out++ = {x1 + y0, {q.UvMax.x, q.UvMax.y}, color, outline, params};
        *out++ = {x1 + y1, {q.UvMax.x, q.UvMin.y}, color, outline, params};
        *out++ = {x0 + y1, {q.UvMin.x, q.UvMin.y}, color, outline, params};
      }
      f.QuadBatches.back().Quads += quads.size();
      _stats.TextQuads += static_cast<int>(quads.size());
    }
    size_t textBatches = f.QuadBatches.size();

    glm::quat camRot = ct.Rotation();
    glm::vec3 right = camRot * glm::vec3(1, 0, 0), up = camRot * glm::vec3(0, 1, 0);
    for (int additive = 0; additive < 2; ++additive) {
      for (ParticleSystem* ps : ParticleSystem::All()) {
        if (&ps->GetWorld() != &world || !ps->IsActiveAndEnabled() || ps->Particles().empty()) continue;
        if (ps->Additive != (additive == 1)) continue;
        const std::shared_ptr<Texture>& sprite = ps->Sprite ? ps->Sprite : f.SoftSpot;
        Material* mat = additive ? &f.ParticleAdd : &f.ParticleAlpha;
        if (f.QuadBatches.size() == textBatches || f.QuadBatches.back().Sprite != sprite ||
            f.QuadBatches.back().Mat != mat)
          f.QuadBatches.push_back({f.Quads.size() / 4, 0, sprite, mat});
        bool local = ps->Space == ParticleSpace::Local;
        glm::mat4 m = local ? ps->GetTransform().LocalToWorld() : glm::mat4(1.f);
        for (const auto& p : ps->Particles()) {
          float life = std::clamp(p.Age / p.Lifetime, 0.f, 1.f);
          float half = p.Size * (1.f + (ps->EndSizeScale - 1.f) * life) * 0.5f;
          glm::vec4 c = p.Color;
          if (ps->FadeOut) c.a *= 1.f - life;
          glm::vec3 centre = local ? glm::vec3(m * glm::vec4(p.Position, 1.f)) : p.Position;
          glm::vec3 r = right * half, u = up * half;
          f.Quads.push_back({centre - r - u, {0, 1}, c, {}, {}});
          f.Quads.push_back({centre + r - u, {1, 1}, c, {}, {}});
          f.Quads.push_back({centre + r + u, {1, 0}, c, {}, {}});
          f.Quads.push_back({centre - r + u, {0, 0}, c, {}, {}});
          ++f.QuadBatches.back().Quads;
          ++_stats.Particles;
        }
      }
    }

    if (cam->DepthTexture && !depthCopied && f.QuadBatches.size() > textBatches) {
      const size_t first = f.QuadBatches[textBatches].FirstQuad * 4;
      copyDepth(QuadsOnScreen(f.Quads.data() + first, f.Quads.size() - first, fu.ViewProj, width, height));
    }

    if (!f.Quads.empty()) {
      device.UploadQuads(f.Quads);
      glDisable(GL_CULL_FACE);
      bool soft = cam->DepthTexture;
      if (soft) {
        f.ParticleAlpha.EnableKeyword("SOFT_PARTICLES");
        f.ParticleAdd.EnableKeyword("SOFT_PARTICLES");
      } else {
        f.ParticleAlpha.DisableKeyword("SOFT_PARTICLES");
        f.ParticleAdd.DisableKeyword("SOFT_PARTICLES");
      }
      for (size_t i = 0; i < f.QuadBatches.size(); ++i) {
        const Frame::QuadBatch& b = f.QuadBatches[i];
        bool text = i < textBatches;
        // Text lies on faces (coins, locks): pull it toward the camera so it wins the depth test.
        if (text) {
          glEnable(GL_POLYGON_OFFSET_FILL);
          glPolygonOffset(-1.f, -4.f);
        } else {
          glDisable(GL_POLYGON_OFFSET_FILL);
        }
        const Shader& shader = *b.Mat->GetShader();
        GpuProgram& program = device.Program(shader, shader.VariantMask(b.Mat));
        device.Use(program, fu, _stamp, b.Mat, b.Sprite);
        ApplyBlend(b.Mat == &f.ParticleAdd ? BlendMode::Additive : BlendMode::Alpha);
        device.BindQuads();
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.Quads * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(b.FirstQuad * 6 * sizeof(uint32_t)));
        ++_stats.DrawCalls;
      }
      glDisable(GL_POLYGON_OFFSET_FILL);
    }
  }

  // [SECTION] Resolve into the target, smoothing the edges on the way
  if (_smoothing && !_direct && _sceneTexture) {
    if (_smoothPass.ResolveFromTexture(_sceneFbo, _sceneTexture, _target, width, height)) ++_stats.DrawCalls;
  } else if (!_direct) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _sceneFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _target);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  } else if (_smoothing && _smoothPass.SmoothInPlace(_target, width, height)) {
    ++_stats.DrawCalls;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, _target);
  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  _rendered = true;
}

bool Renderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  if (!_rendered || !SDL_GL_GetCurrentContext()) return false;
  width = _width;
  height = _height;
  rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _target);
  glReadBuffer(_target == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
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
