#pragma once
#include <memory>
#include <string>
#include <vector>

namespace mf {

class Shader;

// GLSL shared by the built-in shaders and available to the game's own: the engine's `mf_`
// uniforms, the vertex inputs, lighting and the world bend. Put it after your defines.
const std::string& CommonShaderCode();
// "Lit", "Unlit", "Text", "Particle" (see docs/rendering.md for their properties).
std::vector<std::shared_ptr<Shader>> MakeBuiltinShaders();

}  // namespace mf
