/*
 * Holds the GLSL of the built-in shaders and assembles it into Shader objects. Each stage's source
 * is the common block followed by a stage body; the lit and unlit fragments also get the
 * main-texture helper in between. Lit and Unlit share the mesh vertex stage, Text and Particle the
 * quad one, and both bend the world position before projecting it. The keyword lists given to Make
 * use the same names that the #ifdef blocks test, so the two must change together.
 */
#include "engine/render/BuiltinShaders.hpp"

#include <glm/glm.hpp>

#include "engine/render/Shader.hpp"
#include "engine/render/Texture.hpp"

namespace mf {

namespace {

// Bend example: with curvature 0.001, margin 10 and a scaled distance of 30, dist is 20 and the
// drop 0.4; waves vary that between 0.3 and 0.5. MfLinearEyeDepth undoes the projection: raw 0
// gives near and raw 1 gives far, and in between it is linear just for orthographic cameras.
// MfToneMap approaches 1 without passing it: a brightest channel of 1.0 becomes about 0.934, and
// the other channels shrink by the same factor. MfViewDir is constant for orthographic cameras
// because their view rays are parallel.
const char* const Common = R"GLSL(
uniform mat4 mf_ViewProj;
uniform vec3 mf_CameraPos;
uniform vec3 mf_CameraForward;
uniform vec4 mf_ProjectionParams;  // near, far, 1/far, 1 when orthographic
uniform vec3 mf_LightDir;          // toward the light
uniform vec3 mf_LightColor;
uniform vec3 mf_AmbientSky;
uniform vec3 mf_AmbientGround;
uniform vec4 mf_Rim;               // colour, strength
uniform float mf_RimPower;
uniform vec4 mf_Time;              // seconds, seconds / 20, sin, cos
uniform vec2 mf_ScreenSize;

// World bending, published by the game each frame.
uniform vec4 _CurveOrigin;
uniform vec4 _ReferenceDirection;
uniform float _Curvature;
uniform vec4 _Scale;
uniform float _FlatMargin;
uniform float _HorizonWaveFrequency;

// The world sinks away from the curve origin with the square of the distance beyond the flat
// margin; waves ripple the far ground across the reference direction.
vec3 MfBend(vec3 wp) {
#ifdef BEND_ON
  vec3 d = wp - _CurveOrigin.xyz;
  float dist = max(0.0, length(vec2(d.x * _Scale.x, d.z * _Scale.z)) - _FlatMargin);
  float drop = _Curvature * dist * dist;
#ifdef HORIZON_WAVES
  vec2 ref = _ReferenceDirection.xz;
  vec2 side = dot(ref, ref) > 1e-8 ? normalize(vec2(ref.y, -ref.x)) : vec2(1.0, 0.0);
  drop *= 1.0 + 0.25 * sin(dot(d.xz, side) * _HorizonWaveFrequency);
#endif
  wp.y -= drop;
#endif
  return wp;
}

uniform sampler2D _CameraDepthTexture;
// Distance along the view axis of a depth-buffer value.
float MfLinearEyeDepth(float raw) {
  float n = mf_ProjectionParams.x, f = mf_ProjectionParams.y;
  if (mf_ProjectionParams.w > 0.5) return n + raw * (f - n);
  float z = raw * 2.0 - 1.0;
  return 2.0 * n * f / (f + n - z * (f - n));
}

// A soft shoulder on the brightest channel: colours below it pass unchanged, brighter ones
// are scaled as a whole, so a highlight never clips one channel and shifts the hue.
vec3 MfToneMap(vec3 c) {
  const float knee = 0.82;
  float m = max(max(c.r, c.g), c.b);
  if (m <= knee) return c;
  float mapped = knee + (1.0 - knee) * (1.0 - exp(-(m - knee) / (1.0 - knee)));
  return c * (mapped / m);
}

vec3 MfViewDir(vec3 worldPos) {
  return mf_ProjectionParams.w > 0.5 ? -mf_CameraForward : normalize(mf_CameraPos - worldPos);
}
)GLSL";

// The model matrix arrives as four column attributes and the tint as a fifth. For a scale of (2,
// 1, 1) the cofactors are (1, 2, 2), so normal (1, 1, 0) becomes (1, 2, 0) and stays perpendicular
// to the stretched surface. A mirroring matrix has a negative determinant, which would turn the
// normal inward; `flip` undoes that. The result isn't unit length, so the fragment stage must
// normalize it. The normal ignores the bend; the position passed on includes it.
const char* const MeshVertex = R"GLSL(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec4 aTint;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec3 wp = (model * vec4(aPosition, 1.0)).xyz;
  // Cofactors: the inverse transpose up to scale, right under non-uniform scale.
  mat3 m = mat3(model);
  mat3 cof = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  float flip = dot(m[0], cross(m[1], m[2])) < 0.0 ? -1.0 : 1.0;
  vNormal = cof * aNormal * flip;
  wp = MfBend(wp);
  vWorldPos = wp;
  vUv = aUv;
  vColor = aColor * aTint;
  gl_Position = mf_ViewProj * vec4(wp, 1.0);
}
)GLSL";

// Sampling costs a software rasteriser dearly, so only materials that set a main texture
// (the keyword comes with it) read one; the others are white there anyway.
const char* const MainTexture = R"GLSL(
uniform sampler2D _MainTex;
vec4 MfMainTex(vec2 uv) {
#ifdef MAIN_TEXTURE
  return texture(_MainTex, uv);
#else
  return vec4(1.0);
#endif
}
)GLSL";

// Back faces turn their normal round, so both sides of a thin surface are lit as seen. The wrap
// carries light past the edge: at dot(n, l) = 0 it is 0.4, which smooths to 0.352, and it reaches
// 0 near -0.67. The smoothstep on the highlight removes it where the surface faces away from the
// light. Highlight, rim and emission are added without the albedo, so they show on black surfaces
// too. Alpha bypasses the tone map.
const char* const LitFragment = R"GLSL(
uniform vec4 _Color;
uniform vec4 _EmissionColor;
uniform float _Gloss;
uniform float _Specular;
uniform float _RimScale;
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  vec4 albedo = _Color * vColor * MfMainTex(vUv);
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 v = MfViewDir(vWorldPos);
  vec3 l = mf_LightDir;
  // Wrapped, smoothed diffuse: shadows stay soft and coloured, never black.
  float wrap = clamp(dot(n, l) * 0.6 + 0.4, 0.0, 1.0);
  float diffuse = wrap * wrap * (3.0 - 2.0 * wrap);
  vec3 ambient = mix(mf_AmbientGround, mf_AmbientSky, n.y * 0.5 + 0.5);
  vec3 h = normalize(l + v);
  float spec = pow(max(dot(n, h), 0.0), max(_Gloss, 1.0)) * _Specular * smoothstep(0.0, 0.2, dot(n, l));
  float rim = pow(1.0 - clamp(dot(n, v), 0.0, 1.0), mf_RimPower) * mf_Rim.a * _RimScale;
  vec3 color = albedo.rgb * (ambient + mf_LightColor * diffuse) + mf_LightColor * spec + mf_Rim.rgb * rim +
               _EmissionColor.rgb;
  fragColor = vec4(MfToneMap(color), albedo.a);
}
)GLSL";

// No lighting and no tone map: with white colour and tint, a texture keeps its exact values.
const char* const UnlitFragment = R"GLSL(
uniform vec4 _Color;
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = _Color * vColor * MfMainTex(vUv); }
)GLSL";

// Text and particles arrive as world-space quads built on the CPU.
const char* const QuadVertex = R"GLSL(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 9) in vec4 aExtra;
layout(location = 10) in vec4 aParams;
out vec3 vWorldPos;
out vec2 vUv;
out vec4 vColor;
out vec4 vExtra;
out vec4 vParams;
void main() {
  vec3 wp = MfBend(aPosition);
  vWorldPos = wp;
  vUv = aUv;
  vColor = aColor;
  vExtra = aExtra;
  vParams = aParams;
  gl_Position = mf_ViewProj * vec4(wp, 1.0);
}
)GLSL";

// With an outline width of 0.2, `edge` is 0.3, so distances from 0.3 to 0.5 show the outline
// colour and higher ones the fill. `w` follows the screen-space rate of change, which keeps the
// edge about equally soft at different text sizes; its lower bound keeps the two smoothstep limits
// apart, since equal limits are undefined.
const char* const TextFragment = R"GLSL(
uniform sampler2D _MainTex;  // distance field: 0.5 on the outline
in vec3 vWorldPos;
in vec2 vUv;
in vec4 vColor;
in vec4 vExtra;   // outline colour
in vec4 vParams;  // outline width in distance units
out vec4 fragColor;
void main() {
  float d = texture(_MainTex, vUv).r;
  float w = clamp(fwidth(d) * 0.75, 1e-4, 0.25);
  float fill = smoothstep(0.5 - w, 0.5 + w, d);
  float edge = 0.5 - vParams.x;
  float outer = vParams.x > 0.0 ? smoothstep(edge - w, edge + w, d) : fill;
  vec4 color = mix(vExtra, vColor, fill);
  fragColor = vec4(color.rgb, color.a * outer);
  if (fragColor.a <= 0.003) discard;
}
)GLSL";

// Both depths are measured along the camera's forward axis, so their difference is in world units:
// geometry 0.1 behind the particle gives a factor of 0.4, and 0.25 or more leaves it at full
// strength. texelFetch uses the fragment's own pixel, so the depth texture must match the render
// target pixel for pixel.
const char* const ParticleFragment = R"GLSL(
uniform sampler2D _MainTex;
in vec3 vWorldPos;
in vec2 vUv;
in vec4 vColor;
in vec4 vExtra;
in vec4 vParams;
out vec4 fragColor;
void main() {
  vec4 c = vColor * texture(_MainTex, vUv);
#ifdef SOFT_PARTICLES
  // Fade where the billboard cuts into opaque geometry.
  float scene = MfLinearEyeDepth(texelFetch(_CameraDepthTexture, ivec2(gl_FragCoord.xy), 0).r);
  float self = dot(vWorldPos - mf_CameraPos, mf_CameraForward);
  c.a *= clamp((scene - self) / 0.25, 0.0, 1.0);
#endif
  if (c.a <= 0.003) discard;
  fragColor = c;
}
)GLSL";

// The common block goes first because GLSL needs functions and uniforms declared before the bodies
// use them.
std::shared_ptr<Shader> Make(const char* name, const char* vertex, const char* fragment,
                             std::vector<std::string> keywords) {
  std::string common = Common;
  return std::make_shared<Shader>(name, common + vertex, common + fragment, std::move(keywords));
}

}  // namespace

// Copied once, on the first call; the reference stays valid until static destruction.
const std::string& CommonShaderCode() {
  static const std::string code = Common;
  return code;
}

// Each call builds new Shader objects.
std::vector<std::shared_ptr<Shader>> MakeBuiltinShaders() {
  const std::vector<std::string> bend = {"BEND_ON", "HORIZON_WAVES"};
  const std::vector<std::string> mesh = {"BEND_ON", "HORIZON_WAVES", "MAIN_TEXTURE"};
  const std::string litFragment = std::string(MainTexture) + LitFragment,
                    unlitFragment = std::string(MainTexture) + UnlitFragment;
  auto lit = Make("Lit", MeshVertex, litFragment.c_str(), mesh);
  lit->SetDefault("_Color", ShaderValue::Of(glm::vec4(1.f)));
  lit->SetDefault("_Gloss", ShaderValue::Of(28.f));
  lit->SetDefault("_Specular", ShaderValue::Of(0.18f));
  lit->SetDefault("_RimScale", ShaderValue::Of(1.f));
  // Weighs x and z equally in the bend distance. A zero _Scale would make that distance 0, and
  // with a margin of 0 or more nothing would bend.
  lit->SetDefault("_Scale", ShaderValue::Of(glm::vec4(1.f, 0.f, 1.f, 0.f)));
  auto unlit = Make("Unlit", MeshVertex, unlitFragment.c_str(), mesh);
  unlit->SetDefault("_Color", ShaderValue::Of(glm::vec4(1.f)));
  unlit->SetDefault("_Scale", ShaderValue::Of(glm::vec4(1.f, 0.f, 1.f, 0.f)));
  // Text and Particle sample their texture unconditionally, so MAIN_TEXTURE isn't among their
  // keywords.
  auto text = Make("Text", QuadVertex, TextFragment, bend);
  text->SetDefault("_Scale", ShaderValue::Of(glm::vec4(1.f, 0.f, 1.f, 0.f)));
  auto particle = Make("Particle", QuadVertex, ParticleFragment, {"BEND_ON", "HORIZON_WAVES", "SOFT_PARTICLES"});
  particle->SetDefault("_Scale", ShaderValue::Of(glm::vec4(1.f, 0.f, 1.f, 0.f)));
  // The waves ripple the bend's drop: without the bend they change nothing.
  for (const auto& shader : {lit, unlit, text, particle}) shader->SetKeywordNeeds("HORIZON_WAVES", "BEND_ON");
  return {lit, unlit, text, particle};
}

}  // namespace mf
