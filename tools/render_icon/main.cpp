// render_icon: draws the game's icon with the game's own renderer, from the coin pieces the
// field uses, and writes one PNG with a transparent background per size:
//   render_icon FOLDER FILE SIZE...   ->   FOLDER/SIZE/FILE
// It needs a display for a GL 3.3 core context (run it under xvfb-run without one).
// Exit 0, or 1 with one line on stderr.
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/CommandLine.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/PngWriter.hpp"
#include "engine/render/Renderer.hpp"
#include "game/content/ContentDatabase.hpp"
#include "game/field/Coin.hpp"
#include "game/field/FieldPieces.hpp"

using namespace mf;
namespace fs = std::filesystem;

namespace {

constexpr int kSupersample = 2;  // drawn at twice the size, then averaged down
constexpr int kMaxSize = 1024;

int Fail(const std::string& problem) {
  std::fprintf(stderr, "render_icon: %s\n", problem.c_str());
  return 1;
}

// Three coins of the evolution chain in a stack, the top one showing its number, seen from
// above and in front as on the field.
void BuildScene(World& world, Camera*& camera) {
  FieldPieces::RegisterTemplates();
  const char* kinds[] = {"Coin 2", "Coin 5", "Coin 10"};
  // Each coin a little off the one below, so that all three metals show.
  const glm::vec3 spots[] = {{0.07f, 0.f, 0.05f}, {-0.06f, 0.1f, 0.f}, {0.f, 0.2f, -0.05f}};
  for (int i = 0; i < 3; ++i) {
    GameObject& spot = world.Create("Spot");
    spot.GetTransform().SetPosition(spots[i]);
    const CoinData& data = ContentDatabase::Instance().Coin(kinds[i]);
    if (Coin* coin = FieldPieces::CreateCoin(spot, &data)) coin->Initialize(&data);
  }
  GameObject& eye = world.Create("Camera");
  eye.GetTransform().SetPosition({0.f, 6.f, -4.2f});
  eye.GetTransform().LookAt({0.f, 0.1f, 0.f});
  camera = &eye.AddComponent<Camera>();
  camera->Mode = Projection::Orthographic;
  camera->OrthographicSize = 0.56f;
}

// One frame into an offscreen RGBA buffer of size x size; top row first.
bool RenderOnce(Renderer& renderer, World& world, int size, std::vector<uint8_t>& rgba) {
  GLuint fbo = 0, color = 0;
  glGenFramebuffers(1, &fbo);
  glGenRenderbuffers(1, &color);
  glBindRenderbuffer(GL_RENDERBUFFER, color);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size, size);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  int w = 0, h = 0;
  if (ok) {
    renderer.RenderFrame(world, size, size, fbo);
    ok = renderer.ReadPixels(rgba, w, h) && w == size && h == size;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteRenderbuffers(1, &color);
  glDeleteFramebuffers(1, &fbo);
  return ok;
}

// The picture over black and over white gives each pixel's coverage (what the white shows
// through) and its colour, however the renderer blended it; then it is averaged down.
std::vector<uint8_t> Matte(const std::vector<uint8_t>& black, const std::vector<uint8_t>& white, int big, int factor) {
  const int size = big / factor;
  std::vector<uint8_t> out(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float sum[4] = {0, 0, 0, 0};
      for (int dy = 0; dy < factor; ++dy)
        for (int dx = 0; dx < factor; ++dx) {
          size_t i = (static_cast<size_t>(y * factor + dy) * big + (x * factor + dx)) * 4;
          float shown = 0.f;
          for (int c = 0; c < 3; ++c) shown += (white[i + c] - black[i + c]) / 255.f;
          float alpha = std::clamp(1.f - shown / 3.f, 0.f, 1.f);
          for (int c = 0; c < 3; ++c) sum[c] += black[i + c] / 255.f;  // premultiplied by alpha
          sum[3] += alpha;
        }
      size_t o = (static_cast<size_t>(y) * size + x) * 4;
      const float n = static_cast<float>(factor * factor), alpha = sum[3] / n;
      for (int c = 0; c < 3; ++c)
        out[o + c] = static_cast<uint8_t>(alpha > 0.f ? std::clamp(sum[c] / n / alpha, 0.f, 1.f) * 255.f + 0.5f : 0.f);
      out[o + 3] = static_cast<uint8_t>(alpha * 255.f + 0.5f);
    }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return Fail("usage: render_icon FOLDER FILE SIZE...");
  const fs::path folder = argv[1];
  const std::string file = argv[2];
  std::vector<int> sizes;
  for (int i = 3; i < argc; ++i) {
    int64_t size = 0;
    if (std::string e = CommandLine::ParseInt(argv[i], 16, kMaxSize, size); !e.empty()) return Fail("SIZE " + e);
    sizes.push_back(static_cast<int>(size));
  }

  if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail(std::string("no display: ") + SDL_GetError());
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_Window* window = SDL_CreateWindow("render_icon", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) return Fail(std::string("no GL 3.3 core context: ") + SDL_GetError());

  int status = 0;
  {
    World world;
    Camera* camera = nullptr;
    BuildScene(world, camera);
    auto renderer = std::make_unique<Renderer>();
    renderer->SetMsaaSamples(4);
    for (int size : sizes) {
      const int big = size * kSupersample;
      std::vector<uint8_t> black, white;
      camera->ClearColor = {0.f, 0.f, 0.f, 1.f};
      bool ok = RenderOnce(*renderer, world, big, black);
      camera->ClearColor = {1.f, 1.f, 1.f, 1.f};
      ok = ok && RenderOnce(*renderer, world, big, white);
      if (!ok) {
        status = Fail("rendering " + std::to_string(size) + " px failed");
        break;
      }
      const fs::path path = folder / std::to_string(size) / file;
      std::error_code ec;
      fs::create_directories(path.parent_path(), ec);
      if (!PngWriter::WritePng(path.string(), size, size, Matte(black, white, big, kSupersample))) {
        status = 1;
        break;
      }
      std::printf("%s\n", path.string().c_str());
    }
    world.Clear();
    renderer.reset();
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return status;
}
