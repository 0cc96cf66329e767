/*
 * Paints small interface pictures in memory and hands them out as named sprites. Each picture is a
 * list of Fill calls: a shape function gives the signed distance from a point to its edge
 * (negative inside), and the canvas turns that into soft-edged colour over what is already there.
 * Later fills cover earlier ones, so the order of calls in a painter is its layering from back to
 * front. Get looks a name up in the painter table, runs the painter once on a fresh canvas, and
 * keeps the resulting sprite in a cache for later calls.
 */
#include "game/ui/ProceduralSprites.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <vector>

#include "engine/ui/Texture2D.hpp"

namespace mf {

namespace {
constexpr int Size = 128;
using Paint = std::function<void(class Canvas2D&)>;

// Signed distances in picture units (the picture spans -1..1, y up).
float Circle(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) - r; }
// `half` is the full half-size including the rounded corners: the box is shrunk by `round` and the
// distance is then grown by the same amount. With half.x 0.7 and round 0.16 the flat side still
// lies at x = 0.7. The length term measures outside the box, the min/max term inside it. `round`
// should not exceed the smaller half-size.
float Box(glm::vec2 p, glm::vec2 c, glm::vec2 half, float round) {
  glm::vec2 q = glm::abs(p - c) - half + glm::vec2(round);
  return glm::length(glm::max(q, glm::vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - round;
}
// `width` is half the stroke: r 0.5 with width 0.025 covers radii 0.475 to 0.525.
float Ring(glm::vec2 p, glm::vec2 c, float r, float width) { return std::abs(Circle(p, c, r)) - width; }
float Diamond(glm::vec2 p, glm::vec2 c, glm::vec2 half) {
  glm::vec2 q = glm::abs(p - c) / half;
  // The edge is exact, but the distance elsewhere is scaled to roughly picture units. Without the
  // scaling Fill would give the edge the wrong softness. For equal halves the factor 0.7 is close
  // to the true 1/sqrt(2); for uneven ones it is an approximation.
  return (q.x + q.y - 1.f) * std::min(half.x, half.y) * 0.7f;
}
// A box turned by `degrees` around its centre.
float TurnedBox(glm::vec2 p, glm::vec2 c, glm::vec2 half, float round, float degrees) {
  const float a = glm::radians(degrees), cs = std::cos(a), sn = std::sin(a);
  glm::vec2 d = p - c;
  // Turns the point backwards by the angle instead of turning the box, so positive degrees turn
  // the shape counterclockwise and the hammer's -40 leans an upright box to the right.
  return Box(glm::vec2(cs * d.x + sn * d.y, -sn * d.x + cs * d.y), {0.f, 0.f}, half, round);
}
// `r` is the distance to the flat sides, with flats at the top and bottom. The corners on the x
// axis reach further, to r / 0.866: the ice outline's 0.86 gives about 0.993, just inside the
// picture.
float Hexagon(glm::vec2 p, glm::vec2 c, float r) {
  glm::vec2 q = glm::abs(p - c);
  return std::max(q.x * 0.866025f + q.y * 0.5f, q.y) - r;
}

// A tiny painter: shapes composited front over back with a one-pixel soft edge.
class Canvas2D {
public:
  Canvas2D() : _pixels(static_cast<size_t>(Size * Size), glm::vec4(0.f)) {}

  // Samples the distance at every pixel centre and blends the colour over the stored one. Colours
  // are kept with straight, not premultiplied, alpha, which is why the blend divides by the
  // resulting alpha.
  void Fill(const std::function<float(glm::vec2)>& distance, glm::vec4 color) {
    const float pixel = 2.f / Size;
    for (int y = 0; y < Size; ++y)
      for (int x = 0; x < Size; ++x) {
        // Row 0 is the top of the picture, so y is flipped: pixel (0, 0) samples about (-0.992,
        // 0.992).
        glm::vec2 p{(x + 0.5f) * pixel - 1.f, 1.f - (y + 0.5f) * pixel};
        // The edge ramps over one pixel, 2/128 units: a centre exactly on the edge gets half
        // coverage, half a pixel inside gets full coverage, half a pixel outside gets none.
        float coverage = std::clamp(0.5f - distance(p) / pixel, 0.f, 1.f);
        if (coverage <= 0.f) continue;
        glm::vec4& dst = _pixels[static_cast<size_t>(y * Size + x)];
        float a = color.a * coverage;
        float outA = a + dst.a * (1.f - a);
        // The test avoids dividing zero by zero when a fully transparent colour falls on an empty
        // pixel.
        glm::vec3 rgb =
            outA > 0.f ? (glm::vec3(color) * a + glm::vec3(dst) * dst.a * (1.f - a)) / outA : glm::vec3(0.f);
        dst = glm::vec4(rgb, outA);
      }
  }

  // Gives RGBA bytes, top row first, 128 * 128 * 4 = 65536 in all. Channels are rounded rather
  // than cut off, so 0.5 becomes 128.
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> out;
    out.reserve(_pixels.size() * 4);
    for (const glm::vec4& c : _pixels)
      for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(std::lround(std::clamp(c[i], 0.f, 1.f) * 255.f)));
    return out;
  }

private:
  std::vector<glm::vec4> _pixels;
};

const glm::vec4 Outline{0.12f, 0.09f, 0.2f, 1.f};

// Discs of shrinking radius leave bands of the colours beneath: outline from 0.92 to 0.84, rim
// from 0.84 to 0.64, then the face. The mark ring and the translucent highlight must come last or
// the face would cover them.
void CoinPicture(Canvas2D& c, glm::vec4 face, glm::vec4 rim, glm::vec4 mark) {
  c.Fill([](glm::vec2 p) { return Circle(p, {0.f, 0.f}, 0.92f); }, Outline);
  c.Fill([](glm::vec2 p) { return Circle(p, {0.f, 0.f}, 0.84f); }, rim);
  c.Fill([](glm::vec2 p) { return Circle(p, {0.f, 0.f}, 0.64f); }, face);
  c.Fill([](glm::vec2 p) { return Ring(p, {0.f, 0.f}, 0.5f, 0.025f); }, mark);
  c.Fill([](glm::vec2 p) { return Circle(p, {-0.3f, 0.38f}, 0.1f); }, {1.f, 1.f, 1.f, 0.55f});
}

const std::map<std::string, Paint>& Painters() {
  static const std::map<std::string, Paint> painters = {
      {"Coin",
       [](Canvas2D& c) {
         CoinPicture(c, {0.96f, 0.96f, 0.96f, 1}, {0.8f, 0.8f, 0.82f, 1}, {0.7f, 0.7f, 0.72f, 1});
       }},
      {"BoosterCoin",
       [](Canvas2D& c) {
         CoinPicture(c, {1.f, 0.84f, 0.3f, 1}, {0.9f, 0.62f, 0.15f, 1}, {0.8f, 0.5f, 0.1f, 1});
       }},
      {"Hammer",
       [](Canvas2D& c) {
         // A mallet leaning right: the handle from the lower left, the head across its top.
         c.Fill([](glm::vec2 p) { return TurnedBox(p, {-0.12f, -0.18f}, {0.13f, 0.74f}, 0.1f, -40.f); }, Outline);
         c.Fill([](glm::vec2 p) { return TurnedBox(p, {-0.12f, -0.18f}, {0.07f, 0.68f}, 0.06f, -40.f); },
                {0.72f, 0.47f, 0.26f, 1});
         // This piece is centred 0.59 down the handle from the handle's middle, along the same 40
         // degree lean. Moving or turning the handle means recomputing this point.
         c.Fill([](glm::vec2 p) { return TurnedBox(p, {-0.5f, -0.63f}, {0.12f, 0.22f}, 0.08f, -40.f); },
                {0.85f, 0.25f, 0.27f, 1});
         c.Fill([](glm::vec2 p) { return TurnedBox(p, {0.3f, 0.34f}, {0.62f, 0.3f}, 0.14f, -40.f); }, Outline);
         c.Fill([](glm::vec2 p) { return TurnedBox(p, {0.3f, 0.34f}, {0.54f, 0.22f}, 0.1f, -40.f); },
                {0.66f, 0.69f, 0.78f, 1});
         // The offsets run along the head's long axis: 0.77 and 0.64 are the rounded cosine and
         // sine of 40 degrees. For s = 0.36 the band sits at about (0.577, 0.110), for -0.36 at
         // (0.023, 0.570).
         for (float s : {-0.36f, 0.36f})
           c.Fill([s](glm::vec2 p) { return TurnedBox(p, {0.3f + s * 0.77f, 0.34f - s * 0.64f}, {0.05f, 0.23f}, 0.f, -40.f); },
                  {0.95f, 0.7f, 0.25f, 1});
         c.Fill([](glm::vec2 p) { return TurnedBox(p, {0.16f, 0.46f}, {0.3f, 0.05f}, 0.04f, -40.f); },
                {1.f, 1.f, 1.f, 0.6f});
       }},
      {"MergeAll",
       [](Canvas2D& c) {
         // Three small coins drawn together onto a big one in the middle.
         for (glm::vec2 at : {glm::vec2(-0.62f, 0.5f), glm::vec2(0.62f, 0.5f), glm::vec2(0.f, -0.66f)}) {
           c.Fill([at](glm::vec2 p) { return Circle(p, at, 0.3f); }, Outline);
           c.Fill([at](glm::vec2 p) { return Circle(p, at, 0.23f); }, {0.62f, 0.86f, 1.f, 1});
           // The dot lies on the way to the picture's centre. For the lower coin it is at (0,
           // -0.363), and the big coin painted afterwards reaches down to -0.38, so only the dot's
           // lower part stays visible.
           glm::vec2 mid = at * 0.55f;
           c.Fill([mid](glm::vec2 p) { return Circle(p, mid, 0.07f); }, {1.f, 1.f, 1.f, 0.85f});
         }
         c.Fill([](glm::vec2 p) { return Circle(p, {0.f, 0.06f}, 0.44f); }, Outline);
         c.Fill([](glm::vec2 p) { return Circle(p, {0.f, 0.06f}, 0.36f); }, {0.55f, 0.42f, 0.95f, 1});
         c.Fill([](glm::vec2 p) { return Ring(p, {0.f, 0.06f}, 0.25f, 0.025f); }, {0.8f, 0.72f, 1.f, 1});
         c.Fill([](glm::vec2 p) { return Circle(p, {-0.14f, 0.22f}, 0.07f); }, {1.f, 1.f, 1.f, 0.6f});
       }},
      {"WoodenCoin",
       [](Canvas2D& c) {
         CoinPicture(c, {0.72f, 0.5f, 0.3f, 1}, {0.55f, 0.36f, 0.2f, 1}, {0.48f, 0.3f, 0.16f, 1});
         c.Fill([](glm::vec2 p) { return Ring(p, {0.05f, -0.05f}, 0.28f, 0.02f); }, {0.48f, 0.3f, 0.16f, 1});
       }},
      {"CrystalCoin",
       [](Canvas2D& c) {
         c.Fill([](glm::vec2 p) { return Diamond(p, {0.f, 0.f}, {0.72f, 0.95f}); }, Outline);
         c.Fill([](glm::vec2 p) { return Diamond(p, {0.f, 0.f}, {0.6f, 0.82f}); }, {0.45f, 0.85f, 1.f, 1});
         c.Fill([](glm::vec2 p) { return Diamond(p, {-0.15f, 0.2f}, {0.22f, 0.34f}); }, {0.85f, 0.97f, 1.f, 0.9f});
       }},
      {"BarrelShard",
       [](Canvas2D& c) {
         c.Fill([](glm::vec2 p) { return Box(p, {0.f, 0.f}, {0.42f, 0.8f}, 0.12f); }, Outline);
         c.Fill([](glm::vec2 p) { return Box(p, {0.f, 0.f}, {0.34f, 0.72f}, 0.08f); }, {0.7f, 0.45f, 0.24f, 1});
         c.Fill([](glm::vec2 p) { return Box(p, {0.f, 0.42f}, {0.36f, 0.06f}, 0.f); }, {0.35f, 0.35f, 0.4f, 1});
         c.Fill([](glm::vec2 p) { return Box(p, {0.f, -0.42f}, {0.36f, 0.06f}, 0.f); }, {0.35f, 0.35f, 0.4f, 1});
       }},
      {"Ice",
       [](Canvas2D& c) {
         c.Fill([](glm::vec2 p) { return Hexagon(p, {0.f, 0.f}, 0.86f); }, Outline);
         c.Fill([](glm::vec2 p) { return Hexagon(p, {0.f, 0.f}, 0.76f); }, {0.62f, 0.87f, 1.f, 1});
         c.Fill([](glm::vec2 p) { return Hexagon(p, {0.f, 0.f}, 0.5f); }, {0.8f, 0.95f, 1.f, 1});
         c.Fill([](glm::vec2 p) { return Box(p, {-0.25f, 0.3f}, {0.2f, 0.05f}, 0.04f); }, {1.f, 1.f, 1.f, 0.9f});
       }},
      {"Lock",
       [](Canvas2D& c) {
         // A distance of 1 means no coverage, so only the part of the ring from y = 0.1 upwards is
         // painted. The cut is hard-edged, but the body painted later reaches up to y = 0.2 and
         // hides it.
         c.Fill([](glm::vec2 p) { return p.y < 0.1f ? 1.f : Ring(p, {0.f, 0.18f}, 0.42f, 0.13f); }, Outline);
         c.Fill(
             [](glm::vec2 p) {
               return p.y < 0.1f ? 1.f : Ring(p, {0.f, 0.18f}, 0.42f, 0.06f);
             },
             {0.75f, 0.77f, 0.82f, 1});
         c.Fill([](glm::vec2 p) { return Box(p, {0.f, -0.35f}, {0.7f, 0.55f}, 0.16f); }, Outline);
         c.Fill([](glm::vec2 p) { return Box(p, {0.f, -0.35f}, {0.62f, 0.47f}, 0.12f); }, {1.f, 0.78f, 0.28f, 1});
         c.Fill([](glm::vec2 p) { return Circle(p, {0.f, -0.28f}, 0.12f); }, Outline);
         c.Fill([](glm::vec2 p) { return Box(p, {0.f, -0.5f}, {0.05f, 0.16f}, 0.02f); }, Outline);
       }},
      {"Barrel",
       [](Canvas2D& c) {
         c.Fill([](glm::vec2 p) { return Box(p, {0.f, 0.f}, {0.72f, 0.9f}, 0.3f); }, Outline);
         c.Fill([](glm::vec2 p) { return Box(p, {0.f, 0.f}, {0.64f, 0.82f}, 0.26f); }, {0.74f, 0.48f, 0.25f, 1});
         for (float y : {0.5f, -0.5f})
           c.Fill([y](glm::vec2 p) { return Box(p, {0.f, y}, {0.66f, 0.07f}, 0.f); }, {0.38f, 0.38f, 0.44f, 1});
         // The lines end at y = 0.36 either way, short of the bands' inner edges at 0.43.
         for (float x : {-0.3f, 0.f, 0.3f})
           c.Fill([x](glm::vec2 p) { return Box(p, {x, 0.f}, {0.015f, 0.36f}, 0.f); }, {0.55f, 0.34f, 0.17f, 1});
       }},
      {"Hand",
       // A pointing hand, the finger up; its tip is at (-0.3, 0.88) of the picture.
       [](Canvas2D& c) {
         const glm::vec4 skin{1.f, 0.93f, 0.84f, 1.f};
         // Both outlines go down before either skin fill. The finger and palm skins overlap
         // between y = -0.14 and 0.01, so they join into one shape; an outline painted between
         // them would draw a line across the joint.
         c.Fill([](glm::vec2 p) { return Box(p, {-0.3f, 0.35f}, {0.2f, 0.56f}, 0.19f); }, Outline);
         c.Fill([](glm::vec2 p) { return Box(p, {0.12f, -0.42f}, {0.58f, 0.5f}, 0.3f); }, Outline);
         c.Fill([](glm::vec2 p) { return Box(p, {-0.3f, 0.35f}, {0.13f, 0.49f}, 0.12f); }, skin);
         c.Fill([](glm::vec2 p) { return Box(p, {0.12f, -0.42f}, {0.51f, 0.43f}, 0.24f); }, skin);
         for (float x : {0.02f, 0.3f})
           c.Fill([x](glm::vec2 p) { return Box(p, {x, -0.12f}, {0.012f, 0.16f}, 0.f); }, {0.78f, 0.62f, 0.55f, 1});
       }},
  };
  return painters;
}
}  // namespace

// Paints nothing. False does not mean that Get fails, only that it would return the fallback
// shape.
bool ProceduralSprites::Has(const std::string& name) { return Painters().count(name) > 0; }

Sprite ProceduralSprites::Get(const std::string& name) {
  // Holds fallbacks as well as painted pictures. The map has no lock, so calls to Get must not
  // overlap across threads.
  static std::map<std::string, Sprite> painted;
  if (auto it = painted.find(name); it != painted.end()) return it->second;
  Sprite sprite;
  auto painter = Painters().find(name);
  if (painter == Painters().end()) {
    sprite = Sprite::RoundedRect(16.f);
  } else {
    Canvas2D canvas;
    painter->second(canvas);
    sprite = Sprite::FromTexture(Texture2D::FromPixels(Size, Size, canvas.Bytes()));
  }
  // The name has to be set before the sprite is copied into the cache, or later calls would get an
  // unnamed one.
  sprite.Name = name;
  return painted.emplace(name, sprite).first->second;
}

}  // namespace mf
