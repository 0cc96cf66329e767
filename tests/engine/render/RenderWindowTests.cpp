// Renders small scenes through a real GL 3.3 core context (run under Xvfb) and looks at pixels.
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include <cstdlib>
#include <filesystem>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/FrameCompositor.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/Primitives.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Shader.hpp"
#include "engine/render/TextMesh.hpp"
#include "engine/render/Texture.hpp"

using namespace mf;

namespace {
constexpr int W = 270, H = 480;

struct Pixel {
  int R, G, B;
};

// The hidden window and its GL context are shared by the whole suite, while each test gets its own
// world, camera and renderer. A test fills the world through Object, calls Render, and then looks
// up colours in the pixels that Render read back. Those pixels stay until the next read, so a
// value needed for comparison must be taken before rendering again.
class RenderWindowTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // A failure here is not a test failure: the context stays null and SetUp then skips each test.
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
    // SDL chooses the window's pixel format from these attributes, so they have to be set before
    // the window is created.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    s_window = SDL_CreateWindow("render test", 0, 0, W, H, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (s_window) s_context = SDL_GL_CreateContext(s_window);
  }
  static void TearDownTestSuite() {
    if (s_context) SDL_GL_DeleteContext(s_context);
    if (s_window) SDL_DestroyWindow(s_window);
    SDL_Quit();
  }
  void SetUp() override {
    // A skip in SetUp leaves out the test body but not TearDown, which is why TearDown checks the
    // context too.
    if (!s_context) GTEST_SKIP() << "no display for a GL 3.3 core context: " << SDL_GetError();
    renderer = std::make_unique<Renderer>();
    // Keywords and global values are static, and some tests here finish with them still set, such
    // as a curvature of 0.05 or the bend keyword. Each test therefore starts by clearing them.
    Shader::ResetGlobals();
    // The camera looks down at the field from the front, as in the game.
    auto& camGo = world.Create("camera");
    camGo.GetTransform().SetPosition({0, 8, -6});
    camGo.GetTransform().LookAt({0, 0, 0});
    camera = &camGo.AddComponent<Camera>();
    camera->Mode = Projection::Orthographic;
    camera->OrthographicSize = 4.f;
    camera->ClearColor = {0.2f, 0.6f, 0.9f, 1.f};
  }
  void TearDown() override {
    if (!s_context) return;
    // The world and the renderer go first, while the context is still current, so the error check
    // that follows also covers the GL calls made while they are released.
    world.Clear();
    renderer.reset();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }

  std::shared_ptr<Material> Colored(glm::vec4 color, const char* shader = "Lit") {
    auto m = std::make_shared<Material>(Shader::Find(shader));
    m->SetColor(color);
    return m;
  }
  // The world owns the object; the reference returned is for placing or changing it and ends when
  // the object is destroyed.
  GameObject& Object(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat, glm::vec3 pos) {
    auto& go = world.Create("thing");
    go.GetTransform().SetPosition(pos);
    go.AddComponent<MeshRenderer>(std::move(mesh), std::move(mat));
    return go;
  }
  // The ASSERT returns from this helper, not from the test that called it. Width and height come
  // from the read itself and At uses them to find its way through the pixels.
  void Render() {
    renderer->RenderFrame(world, W, H);
    ASSERT_TRUE(renderer->ReadPixels(pixels, width, height));
  }
  // The point must project inside the frame, because the result is used directly as a pixel index.
  // Screen y counts down from the top, and so do the rows of the pixels read back.
  Pixel At(glm::vec3 world) {
    glm::vec3 s = camera->WorldToScreenPoint(world);
    return At(static_cast<int>(s.x), static_cast<int>(s.y));
  }
  // Rows are tightly packed with four bytes per pixel, and alpha is dropped. In a frame 270 wide,
  // pixel (2, 2) starts at byte (2 * 270 + 2) * 4 = 2168.
  Pixel At(int x, int y) {
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
  int CountWhere(bool (*pred)(Pixel)) {
    int n = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) n += pred(At(x, y));
    return n;
  }

  static inline SDL_Window* s_window = nullptr;
  static inline SDL_GLContext s_context = nullptr;
  World world;
  Camera* camera = nullptr;
  std::unique_ptr<Renderer> renderer;
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
};

// These tests compare channels with each other, not with exact shades, so lighting may darken or
// brighten a piece. The camera's usual clear colour, about 51, 153, 230, passes none of them:
// Greenish fails because its blue is higher than its green.
bool Reddish(Pixel p) { return p.R > 120 && p.R > p.G + 50 && p.R > p.B + 50; }
bool Greenish(Pixel p) { return p.G > 100 && p.G > p.R + 40 && p.G > p.B + 30; }
bool White(Pixel p) { return p.R > 220 && p.G > 220 && p.B > 220; }
bool Magenta(Pixel p) { return p.R > 240 && p.G < 16 && p.B > 240; }
}  // namespace

TEST_F(RenderWindowTest, CoinAndTileAppearWhereTheCameraPutsThem) {
  for (Projection mode : {Projection::Orthographic, Projection::Perspective}) {
    SCOPED_TRACE(mode == Projection::Orthographic ? "orthographic, multisampled" : "perspective, direct");
    camera->Mode = mode;
    // The two passes together cover both projections and both ways of drawing, with four samples
    // and with one.
    renderer->SetMsaaSamples(mode == Projection::Orthographic ? 4 : 1);
    auto& coin = Object(Primitives::Coin(0.6f, 0.2f), Colored({0.9f, 0.2f, 0.15f, 1}), {1.5f, 0.1f, 0});
    auto& tile = Object(Primitives::SlotTile(0.8f, 0.2f), Colored({0.2f, 0.75f, 0.3f, 1}), {-1.5f, 0, 1});
    Render();
    EXPECT_TRUE(Reddish(At({1.5f, 0.2f, 0}))) << "the coin's face";
    EXPECT_TRUE(Greenish(At({-1.5f, 0.2f, 1}))) << "the tile's top";
    Pixel corner = At(2, 2);
    // The top left corner shows the bare clear colour: 0.2 * 255 is 51 and 0.9 * 255 is about 230.
    EXPECT_NEAR(corner.R, 51, 2);
    EXPECT_NEAR(corner.B, 230, 2);
    EXPECT_FALSE(Reddish(At({-1.5f, 0.2f, 1})));
    EXPECT_GT(CountWhere(Reddish), 300);
    world.Destroy(&coin);
    world.Destroy(&tile);
    // The pieces of the first pass must be gone before the second adds its own in the same places,
    // or a piece left over could make the second pass succeed.
    world.FlushDestroyed();
  }
  auto path = std::filesystem::temp_directory_path() / "mintfall_render_window.png";
  EXPECT_TRUE(renderer->SaveScreenshot(path.string()));
  EXPECT_GT(std::filesystem::file_size(path), 100u);
  std::filesystem::remove(path);
}

TEST_F(RenderWindowTest, SameMeshAndMaterialDrawInstancedAndTextInOneBatch) {
  auto coinMesh = Primitives::Coin(0.15f, 0.05f);
  auto tileMesh = Primitives::SlotTile(0.2f, 0.05f);
  std::shared_ptr<Material> coinMats[2] = {Colored({0.95f, 0.8f, 0.2f, 1}), Colored({0.3f, 0.5f, 0.95f, 1})};
  auto tileMat = Colored({0.9f, 0.9f, 0.85f, 1});
  for (int i = 0; i < 200; ++i) {
    // Twenty columns by ten rows, 0.35 apart. For i = 43 that is column 3 and row 2, so x is -2.25
    // and z is -0.9.
    glm::vec3 p{(i % 20) * 0.35f - 3.3f, 0.05f, (i / 20) * 0.35f - 1.6f};
    Object(coinMesh, coinMats[i % 2], p);
    // The numbers run from 10 to 99, so each label has exactly two digits, which the quad count
    // below depends on.
    auto& label = world.Create("number").AddComponent<TextMesh>(std::to_string(i % 90 + 10));
    label.GetTransform().SetPosition(p + glm::vec3(0, 0.03f, 0));
    label.GetTransform().SetEulerAngles({90, 0, 0});  // lying on the coin's face
    label.SetSize(0.15f);
    if (i < 40) Object(tileMesh, tileMat, p - glm::vec3(0, 0.05f, 0));
  }
  Render();
  // An orthographic size of 4 shows 8 units over 480 pixels, so 270 pixels show 2.25 units to
  // either side. Columns 3 to 16, with x from -2.25 to 2.3, reach into that: 14 columns by 10 rows
  // of coins and 2 rows of tiles make 168. Text is not left out this way: 200 labels of two digits
  // give 400 quads.
  const Renderer::Stats& s = renderer->LastStats();
  // The field is wider than this window: the renderers wholly off screen are left out.
  EXPECT_EQ(s.Instances, 168);
  EXPECT_EQ(s.TextQuads, 400);
  EXPECT_EQ(s.DrawCalls, 4) << "two coin materials, one tile material, one text batch";
  EXPECT_GT(CountWhere(White), 200) << "the numbers show";
}

TEST_F(RenderWindowTest, WorldTextIsReadable) {
  Object(Primitives::Quad(6, 6), Colored({0, 0, 0, 1}, "Unlit"), {0, 0, 0}).GetTransform().LookAt({0, 8, -6});
  // A quad faces -Z: turn it toward the camera, and the text with it.
  auto& back = world.Create("text");
  back.GetTransform().SetPosition({0, 0.01f, 0});
  auto& face = world.Create("face", &back.GetTransform());
  face.GetTransform().SetLocalPosition({0, 0, 0});
  // The direction is the one in which the camera looks, from (0, 8, -6) to the origin. Local +Z
  // therefore points away from the camera and the readable -Z side toward it; the child object
  // takes this rotation over.
  back.GetTransform().SetRotation(glm::quatLookAtLH(glm::normalize(glm::vec3(0, -8, 6)), {0, 1, 0}));
  auto& text = face.AddComponent<TextMesh>("88");
  text.SetSize(2.5f);
  Render();
  int white = CountWhere(White);
  EXPECT_GT(white, 1500) << "two big digits";
  // The upper limit catches glyphs drawn as solid blocks or a frame that is white throughout,
  // which the lower limit alone would let through.
  EXPECT_LT(white, W * H / 3);
  // Centred on its anchor: the white pixels balance around the anchor's screen point.
  glm::vec2 sum(0.f);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (White(At(x, y))) sum += glm::vec2(x, y);
  glm::vec2 centroid = sum / static_cast<float>(white);
  glm::vec3 anchor = camera->WorldToScreenPoint(back.GetTransform().Position());
  EXPECT_NEAR(centroid.x, anchor.x, 4.f);
  EXPECT_NEAR(centroid.y, anchor.y, 8.f);
}

TEST_F(RenderWindowTest, BlendingOpacityAndParticles) {
  auto& coin = Object(Primitives::Box({3, 0.2f, 3}), Colored({1, 0, 0, 1}, "Unlit"), {0, 0, 0});
  auto* r = coin.GetComponent<MeshRenderer>();
  r->SetOpacity(0.5f);
  Render();
  Pixel half = At(glm::vec3(0, 0.1f, 0));
  // Half of 255 plus half of the background's 51 is 153. Blue comes from the background alone,
  // half of 230, or 115.
  EXPECT_NEAR(half.R, (255 + 51) / 2, 6) << "half red over the clear colour";
  EXPECT_NEAR(half.B, 230 / 2, 6);
  r->SetOpacity(0.f);
  Render();
  EXPECT_EQ(renderer->LastStats().Instances, 0) << "fully transparent objects are skipped";

  auto& fx = world.Create("fx").AddComponent<ParticleSystem>();
  fx.GetTransform().SetPosition({0, 0.5f, 0});
  fx.Additive = true;
  fx.StartSpeed = {0, 0};
  fx.StartSize = {1.5f, 1.5f};
  fx.Shape = ParticleShape::Point;
  // With no speed, a point shape and no simulation step, the eight particles lie exactly on top of
  // each other, so their light adds up in one place.
  fx.Emit(8);
  Render();
  EXPECT_EQ(renderer->LastStats().Particles, 8);
  // The box is still in the world at zero opacity and costs no draw call, so the one counted here
  // belongs to the particles.
  EXPECT_EQ(renderer->LastStats().DrawCalls, 1) << "all particles in one batch";
  EXPECT_TRUE(White(At({0, 0.5f, 0}))) << "eight additive spots saturate";
}

TEST_F(RenderWindowTest, KeywordsSwitchCompiledVariantsAtRunTime) {
  auto ground = Primitives::Plane(12, 12, 24);
  Object(ground, Colored({0.3f, 0.8f, 0.3f, 1}), {0, 0, 0});
  camera->Mode = Projection::Perspective;
  Render();
  // This is a copy, since each later Render overwrites the pixels. The comparisons with it are
  // exact to the byte.
  std::vector<uint8_t> flat = pixels;
  Shader::SetGlobalVector("_CurveOrigin", {0, 0, -6, 0});
  Shader::SetGlobalFloat("_Curvature", 0.05f);
  Shader::SetGlobalVector("_Scale", {1, 0, 1, 0});
  Shader::EnableKeyword("BEND_ON");
  Render();
  EXPECT_NE(pixels, flat) << "the ground bends away";
  // Keyword and value are tested apart: first the keyword on with zero curvature, then the keyword
  // off with a curvature that did bend the ground before.
  Shader::SetGlobalFloat("_Curvature", 0.f);
  Render();
  EXPECT_EQ(pixels, flat) << "zero curvature draws flat even with the keyword on";
  Shader::DisableKeyword("BEND_ON");
  Shader::SetGlobalFloat("_Curvature", 0.05f);
  Render();
  EXPECT_EQ(pixels, flat) << "keyword off: no bending whatever the values";
}

TEST_F(RenderWindowTest, VariantsAreCompiledAheadAsTheyWillBeDrawn) {
  Object(Primitives::Coin(0.5f, 0.1f), Colored({0.9f, 0.7f, 0.2f, 1}), {0, 0, 0});
  camera->DepthTexture = true;  // particles under it are drawn soft
  Shader::EnableKeyword("HORIZON_WAVES");
  // The scene holds a coin but no particles and no text, so a variant of those shaders can be
  // present below only if it was compiled ahead. Several frames are drawn before looking.
  for (int i = 0; i < 8; ++i) Render();
  const Shader& particle = *Shader::Find("Particle");
  EXPECT_TRUE(renderer->HasCompiled(particle, 4u)) << "soft, before any particle is drawn";
  EXPECT_FALSE(renderer->HasCompiled(particle, 0u)) << "the plain variant is never drawn under this camera";
  // Mask 6 is the soft bit, 4, plus the waves bit, 2. The waves keyword is on, but without the
  // bend it is dropped from the mask, which leaves 4.
  EXPECT_FALSE(renderer->HasCompiled(particle, 6u)) << "waves without the bend are the same program";
  EXPECT_TRUE(renderer->HasCompiled(*Shader::Find("Text"), 0u));
}

TEST_F(RenderWindowTest, BrokenShaderIsReportedOnceAndDrawnMagenta) {
  auto broken = std::make_shared<Shader>("Broken", "void main() { nonsense; }", "void main() {}");
  Object(Primitives::Box({2, 2, 2}), std::make_shared<Material>(broken), {0, 0, 0});
  // The capture starts before the first frame because the shader is compiled for drawing, not when
  // it is constructed.
  testing::internal::CaptureStderr();
  Render();
  Render();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("shader Broken does not compile"), std::string::npos) << err;
  // Two frames were drawn but a single line break is expected, so the report must be one line long
  // and must not be repeated for the second frame.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
  EXPECT_TRUE(Magenta(At(glm::vec3(0, 1, 0))));
}

TEST_F(RenderWindowTest, DepthTextureCameraAndMultipleCameras) {
  camera->DepthTexture = true;
  Object(Primitives::Sphere(1.f), Colored({0.9f, 0.2f, 0.15f, 1}), {0, 0, 0});
  auto& fx = world.Create("fx").AddComponent<ParticleSystem>();
  fx.Shape = ParticleShape::Point;
  fx.StartSpeed = {0, 0};
  fx.Emit(3);
  auto& overlayGo = world.Create("overlay camera");
  overlayGo.GetTransform().SetPosition({0, 0, -10});
  auto& overlay = overlayGo.AddComponent<Camera>();
  // The higher depth puts this camera after the first. It clears depth only, so the colours
  // already drawn stay wherever it draws nothing itself.
  overlay.Depth = 1.f;
  overlay.Clear = ClearMode::DepthOnly;
  Render();
  EXPECT_EQ(renderer->LastStats().Cameras, 2);
  EXPECT_TRUE(Reddish(At({0, 0.9f, 0}))) << "the second camera draws over the first without clearing it";
}

TEST_F(RenderWindowTest, OnlyMaterialsWithAMainTextureSampleIt) {
  auto material = Colored({1, 1, 1, 1}, "Unlit");
  Object(Primitives::Plane(6, 6, 1), material, {0, 0, 0});
  // The object shares this material, so changing it here changes what the next frame draws. The
  // white base colour leaves the texture's own colours as they are.
  material->SetMainTexture(Texture::Checker());
  Render();
  EXPECT_GT(CountWhere(Magenta), 500) << "the checker's magenta squares";
  EXPECT_GT(CountWhere(White), 500) << "and its white ones";
  material->SetMainTexture(nullptr);
  Render();
  EXPECT_EQ(CountWhere(Magenta), 0) << "no texture: the plain colour";
  EXPECT_GT(CountWhere(White), 500);
}

TEST_F(RenderWindowTest, SoftParticlesReadTheDepthWhereverTheyAreDrawn) {
  // A framebuffer whose depth the copy can take, so the scene is drawn straight into it;
  // the test window's own 16-bit depth makes the renderer draw offscreen first.
  GLuint fbo = 0, color = 0, depth = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glGenRenderbuffers(1, &color);
  glBindRenderbuffer(GL_RENDERBUFFER, color);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, W, H);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, W, H);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
  // An incomplete framebuffer ends the test here, since nothing drawn into it could be compared.
  ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));

  Object(Primitives::Plane(40, 40, 40), Colored({0.1f, 0.1f, 0.1f, 1}, "Unlit"), {0, 0, 0});
  auto& fx = world.Create("fx").AddComponent<ParticleSystem>();
  fx.Shape = ParticleShape::Point;
  fx.StartSpeed = {0, 0};
  fx.StartSize = {3.f, 3.f};
  fx.StartLifetime = {100.f, 100.f};
  // Low enough that the lower part of the spot comes within the fading distance of the
  // ground, high enough that its centre stays clear of it.
  const glm::vec3 at{0, 0.65f, 2};
  // Seen from at, this point lies 0.6 down and 0.8 toward the camera. That offset is one unit long
  // and at a right angle to the view direction (0, -0.8, 0.6), so it falls on the lower part of a
  // spot 3 units wide, just 0.05 above the ground.
  const glm::vec3 lowerPart{0, 0.05f, 1.2f};
  fx.GetTransform().SetPosition(at);
  fx.Emit(1);
  // Under the bend the spot sinks well below where it would stand unbent.
  const glm::vec4 curveOrigin{0, 0, -4, 0};
  // The drop is the curvature times the squared distance from the origin of the curve. From z = -4
  // to the spot at z = 2 that is 6, squared 36, so the spot sinks by 0.12 * 36 = 4.32.
  const float curvature = 0.12f, drop = curvature * 36.f;
  struct Case {
    const char* What;
    unsigned Target;
    bool Bent;
  };
  for (const Case& c : {Case{"window, flat", 0, false}, Case{"own framebuffer, flat", fbo, false},
                        Case{"window, bent", 0, true}, Case{"own framebuffer, bent", fbo, true}}) {
    SCOPED_TRACE(c.What);
    Shader::SetGlobalVector("_CurveOrigin", curveOrigin);
    Shader::SetGlobalFloat("_Curvature", curvature);
    Shader::SetGlobalVector("_Scale", {1, 0, 1, 0});
    if (c.Bent)
      Shader::EnableKeyword("BEND_ON");
    else
      Shader::DisableKeyword("BEND_ON");
    // The camera projects plain world points and knows nothing of the bend, so the drop has to be
    // taken off by hand to find the pixel where the spot really appears.
    const glm::vec3 centre = at - glm::vec3(0, c.Bent ? drop : 0.f, 0);
    // Besides returning a copy, this leaves the frame in pixels, which is where At looks.
    auto frame = [&](bool soft) {
      camera->DepthTexture = soft;
      renderer->RenderFrame(world, W, H, c.Target);
      EXPECT_TRUE(renderer->ReadPixels(pixels, width, height));
      return pixels;
    };
    const std::vector<uint8_t> hard = frame(false);
    // Both colours of the hard frame must be taken before the soft frame replaces the pixels.
    const Pixel hardCentre = At(centre);
    const Pixel hardContact = At(lowerPart);
    frame(true);
    EXPECT_GT(hardCentre.R, 100) << "the spot shows over the dark ground";
    EXPECT_NEAR(At(centre).R, hardCentre.R, 8) << "far above the ground the spot stays whole";
    // The contact point is given for flat ground and is not moved with the bend, so it marks the
    // meeting place in the flat cases only.
    if (!c.Bent) {
      EXPECT_LT(At(lowerPart).R + 30, hardContact.R) << "it fades where it meets the ground";
    }
  }
  // Deleting a framebuffer that is bound puts the binding back to the window's own, so the
  // clean-up needs no separate unbind.
  glDeleteFramebuffers(1, &fbo);
  glDeleteRenderbuffers(1, &color);
  glDeleteRenderbuffers(1, &depth);
}

TEST_F(RenderWindowTest, EdgeSmoothingBlendsSilhouettesBeforeTheFrameIsRead) {
  // A white box turned on a dark ground: its slanted edges are stairs, unless smoothed.
  // Drawn straight into the target, and through the scene buffer a depth copy needs.
  camera->ClearColor = {0.f, 0.f, 0.f, 1.f};
  auto& ground = Object(Primitives::Box({60.f, 0.1f, 60.f}), Colored({0.1f, 0.1f, 0.1f, 1}, "Unlit"), {0, -0.5f, 0});
  auto& box = Object(Primitives::Box({3.f, 0.2f, 3.f}), Colored({1, 1, 1, 1}, "Unlit"), {0, 0, 0});
  box.GetTransform().SetEulerAngles({0.f, 33.f, 0.f});
  (void)ground;
  // The box is 255, the ground about 26 and the background 0, so a red value from 41 to 214 can
  // only be a mixture. An edge pixel half covered by the box would be about 140.
  auto inBetween = [&] {
    int n = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const Pixel p = At(x, y);
        n += p.R > 40 && p.R < 215;
      }
    return n;
  };
  for (bool depthCopy : {false, true}) {
    SCOPED_TRACE(depthCopy ? "through the scene buffer" : "straight into the target");
    camera->DepthTexture = depthCopy;
    renderer->SetEdgeSmoothing(false);
    Render();
    // The count without smoothing is the baseline, taken in the same mode, so the check measures
    // what the pass adds and not what the scene already had.
    const int hard = inBetween();
    const Pixel far = At(5, 5);
    renderer->SetEdgeSmoothing(true);
    Render();
    const int smooth = inBetween();
    EXPECT_GT(smooth, hard + 100) << "edge pixels take shades between the box and the ground";
    EXPECT_TRUE(White(At({0.f, 0.1f, 0.f}))) << "inside the box nothing changes";
    const Pixel stillFar = At(5, 5);
    // Pixel has no comparison of its own, so the channels are tied together. The match is exact
    // because the corner lies far from the box.
    EXPECT_EQ(std::tie(far.R, far.G, far.B), std::tie(stillFar.R, stillFar.G, stillFar.B))
        << "the ground beyond the pieces is copied as drawn";
  }
  renderer->SetEdgeSmoothing(false);
}

namespace {
// Reads the window's back buffer directly, so it sees what was composed there whichever renderer
// drew it. Nothing swaps buffers in these tests, so the finished frame is still in it. GL returns
// the bottom row first, unlike the renderer's own read, so these results are compared only with
// each other.
std::vector<uint8_t> WindowPixels() {
  std::vector<uint8_t> rgba(static_cast<size_t>(W) * H * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the window may have no alpha
  return rgba;
}

// Rectangles count y up from the bottom and screen points count it down from the top, so a point
// at screen y 0 is row 479. The right and top limits are exclusive, so neighbouring rectangles do
// not share a pixel.
bool CoversPoint(const std::vector<PixelRect>& rects, glm::vec3 screen) {
  const int x = static_cast<int>(screen.x), y = H - 1 - static_cast<int>(screen.y);  // bottom-left origin
  for (const PixelRect& r : rects)
    if (x >= r.X0 && x < r.X1 && y >= r.Y0 && y < r.Y1) return true;
  return false;
}
}  // namespace

TEST_F(RenderWindowTest, ComposedFramesRedrawOnlyWhatChangedAndEqualAFullRedraw) {
  renderer->SetEdgeSmoothing(true);
  camera->DepthTexture = true;  // as the game's camera: soft particles read the depth copy
  FrameCompositor compositor;
  compositor.SetSelfCheck(1);
  auto red = Colored({0.9f, 0.2f, 0.15f, 1});
  Object(Primitives::Coin(0.6f, 0.2f), red, {-1.5f, 0.1f, 0});
  Object(Primitives::Coin(0.6f, 0.2f), red, {-1.5f, 0.1f, 1.8f});  // keeps the smoothed region wide
  auto& moving = Object(Primitives::Coin(0.6f, 0.2f), Colored({0.2f, 0.75f, 0.3f, 1}), {1.5f, 0.1f, 0});
  auto& text = world.Create("label");
  text.GetTransform().SetPosition({0, 0.3f, -2.f});
  text.AddComponent<TextMesh>("42").SetSize(0.8f);
  // The order matters: the frame is opened with its size, the renderer hands its part to the
  // compositor, and Compose then brings the result to the window.
  auto frame = [&] {
    compositor.BeginFrame(W, H);
    renderer->RenderComposited(world, W, H, compositor);
    compositor.Compose();
  };
  // A second renderer draws the same world whole, without touching what the first one remembers
  // from frame to frame. It needs the same smoothing setting, or the images would differ along the
  // edges.
  auto full = [&] {
    Renderer whole;
    whole.SetEdgeSmoothing(true);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    whole.RenderFrame(world, W, H);
    std::vector<uint8_t> out = WindowPixels();
    whole.ReleaseGpuResources();
    return out;
  };
  frame();
  EXPECT_DOUBLE_EQ(compositor.LastShare(), 1.0) << "the first frame is drawn whole";
  frame();
  EXPECT_TRUE(compositor.LastRects().empty()) << "nothing moved";
  EXPECT_EQ(WindowPixels(), full()) << "the kept frame is presented again, as a full redraw draws it";

  // The steps build on each other: the moved coin's new place is used by the three steps after the
  // first, so they cannot be reordered. Damaged may be a place just left: the first step checks
  // where the coin was, since the ground there must be drawn again. The colour step looks at the
  // second of the two coins that share the material.
  struct Step {
    const char* What;
    std::function<void()> Change;
    glm::vec3 Damaged, Untouched;  // world points
  } steps[] = {
      {"a coin moves", [&] { moving.GetTransform().SetPosition({1.5f, 0.1f, 1.2f}); }, {1.5f, 0.1f, 0}, {-1.5f, 0.1f, 0}},
      {"a shared material's colour", [&] { red->SetColor({0.95f, 0.5f, 0.1f, 1}); }, {-1.5f, 0.2f, 1.8f}, {1.5f, 0.2f, 1.2f}},
      {"a text changes", [&] { text.GetComponent<TextMesh>()->SetText("43"); }, {0, 0.3f, -2.f}, {1.5f, 0.2f, 1.2f}},
      {"a piece goes", [&] { moving.SetActive(false); }, {1.5f, 0.2f, 1.2f}, {-1.5f, 0.2f, 0}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.What);
    step.Change();
    frame();
    EXPECT_GT(compositor.LastShare(), 0.0);
    // Some redrawing is required, but less than half the window, so falling back to a whole redraw
    // would fail here even though its picture would be right.
    EXPECT_LT(compositor.LastShare(), 0.5);
    EXPECT_TRUE(CoversPoint(compositor.LastRects(), camera->WorldToScreenPoint(step.Damaged)));
    // The streamed text is built only if the check fails; it lists the rectangles and the point in
    // the same bottom-up coordinates.
    EXPECT_FALSE(CoversPoint(compositor.LastRects(), camera->WorldToScreenPoint(step.Untouched))) << [&] {
      std::string rects;
      for (const PixelRect& r : compositor.LastRects())
        rects += std::to_string(r.X0) + "," + std::to_string(r.Y0) + "-" + std::to_string(r.X1) + "," + std::to_string(r.Y1) + " ";
      const glm::vec3 p = camera->WorldToScreenPoint(step.Untouched);
      return rects + "point " + std::to_string(p.x) + "," + std::to_string(H - 1 - p.y);
    }();
    EXPECT_EQ(WindowPixels(), full());
  }
  // A shift of a tenth of a unit is enough: the image may change anywhere, so no part of the kept
  // frame can be used again.
  camera->GetTransform().SetPosition({0, 8, -5.9f});
  frame();
  EXPECT_DOUBLE_EQ(compositor.LastShare(), 1.0) << "the camera moved: everything changes";
  compositor.SetFullRedraw(true);
  frame();
  EXPECT_DOUBLE_EQ(compositor.LastShare(), 1.0) << "forced";
  EXPECT_EQ(compositor.Check().Mismatched, 0) << compositor.CheckSummary();
  // With the self-check at 1 each composed frame is compared: two at the start, four steps, the
  // moved camera and the forced redraw make eight.
  EXPECT_EQ(compositor.Check().Compared, 8);
  compositor.Release();
}

TEST_F(RenderWindowTest, TheSelfCheckReportsTheFirstFrameThatDiffersFromAFullRedraw) {
  FrameCompositor compositor;
  compositor.SetSelfCheck(1);
  // A layer that paints a square, but reports only a corner of it when its colour changes.
  glm::vec4 colour(0.f, 0.f, 1.f, 1.f);
  const PixelRect square{0, 0, 50, 50};
  // The layer repaints just the rectangles it is given. The scissor limits each clear, first to
  // the whole rectangle in black and then to its overlap with the square in the current colour. It
  // is switched off at the end so that it does not cut later drawing.
  auto layer = [&](unsigned target, const std::vector<PixelRect>& rects, bool) {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glEnable(GL_SCISSOR_TEST);
    for (const PixelRect& r : rects) {
      glScissor(r.X0, r.Y0, r.X1 - r.X0, r.Y1 - r.Y0);
      glClearColor(0.f, 0.f, 0.f, 1.f);
      glClear(GL_COLOR_BUFFER_BIT);
      const PixelRect in = r.Intersect(square);
      if (in.Empty()) continue;
      glScissor(in.X0, in.Y0, in.X1 - in.X0, in.Y1 - in.Y0);
      glClearColor(colour.r, colour.g, colour.b, colour.a);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
  };
  // Frame 1 paints the whole square blue. Frame 2 turns it red but reports a 10 x 10 corner, so
  // 2500 - 100 = 2400 pixels stay blue. Frame 3 reports nothing and keeps them, so frames 2 and 3
  // both differ from a full redraw.
  for (int frame = 1; frame <= 3; ++frame) {
    if (frame == 2) colour = {1.f, 0.f, 0.f, 1.f};
    compositor.BeginFrame(W, H);
    if (frame == 2) compositor.Damage().Add({0, 0, 10, 10});
    compositor.SetLayer(FrameCompositor::Layer::World, layer);
    compositor.Compose();
  }
  const FrameCompositor::CheckReport& check = compositor.Check();
  EXPECT_EQ(check.Compared, 3);
  EXPECT_EQ(check.Mismatched, 2) << "the stale part stays wrong until it is redrawn";
  EXPECT_EQ(check.FirstFrame, 2);
  // The rectangle encloses the differing pixels. The repainted corner is correct, but the rest of
  // the square still reaches all four of its sides, so the result is the full square.
  EXPECT_EQ(check.FirstRect, square);
  // Blue against red differs by the full 255 in two channels.
  EXPECT_EQ(check.FirstMaxDifference, 255);
  EXPECT_EQ(check.WorstDifference, 255);
  EXPECT_GE(check.DifferingPixels, 2 * (50 * 50 - 10 * 10)) << "the stale part, in both frames";
  EXPECT_NE(compositor.CheckSummary().find("first at frame 2, pixels 0,0 to 50,50"), std::string::npos)
      << compositor.CheckSummary();
  compositor.Release();
}
