/*
 * Builds and caches the OpenGL objects behind shaders, meshes and textures, and fills the streamed
 * vertex buffers. Init has to succeed first, with the context current. For a draw, Program finds
 * or links a shader variant, Use loads its uniforms and textures, and MeshFor or UploadQuads
 * supplies the geometry; instance data goes through UploadInstances and then BindInstances. Mesh
 * and texture copies are keyed by id and refreshed when the version differs, and Purge frees those
 * whose source object is gone.
 */
#include "engine/render/GlDevice.hpp"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/RenderLog.hpp"
#include "engine/render/Shader.hpp"
#include "engine/render/Texture.hpp"

namespace mf {

namespace {
// Five vec4 per instance, 80 bytes: four matrix columns at attributes 4 to 7 and one more vec4 at
// 8.
constexpr GLsizei InstanceStride = 20 * sizeof(float);

std::string FirstLines(const std::string& log) {
  std::string out = log.substr(0, log.find('\n'));
  return out.empty() ? "no log" : out;
}

// Takes the same position, instance matrix and view-projection inputs as the mesh path, so a mesh
// whose shader failed still shows in its place.
const char* const ErrorVertex = R"GLSL(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 mf_ViewProj;
void main() { gl_Position = mf_ViewProj * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0); }
)GLSL";
const char* const ErrorFragment = R"GLSL(#version 330 core
out vec4 fragColor;
void main() { fragColor = vec4(1.0, 0.0, 1.0, 1.0); }
)GLSL";

// Introspect stores a location under this index and Use reads it through GpuProgram's enumerators,
// so the names must stay in the order of that enum.
const char* EngineName(int e) {
  static const char* const names[] = {"mf_ViewProj",   "mf_CameraPos", "mf_CameraForward",  "mf_ProjectionParams",
                                      "mf_LightDir",   "mf_LightColor", "mf_AmbientSky",   "mf_AmbientGround",
                                      "mf_Rim",        "mf_RimPower",   "mf_Time",         "mf_ScreenSize",
                                      "_CameraDepthTexture"};
  return names[e];
}
}  // namespace

bool GlDevice::Init() {
  if (_ready) return true;
  // The version comes as major * 10 + minor, so 33 is 3.3. Too old a context leaves _ready false,
  // which makes Release a no-op.
  int version = epoxy_gl_version();
  if (version < 33) {
    RenderWarning("OpenGL " + std::to_string(version / 10) + "." + std::to_string(version % 10) +
                  " context; the renderer needs 3.3 core and draws nothing");
    return false;
  }
  _white = Texture::White();
  glGenBuffers(1, &_instanceVbo);
  glGenVertexArrays(1, &_quadVao);
  glGenBuffers(1, &_quadVbo);
  glGenBuffers(1, &_quadIbo);
  // The vertex array records the element buffer and, per attribute, the GL_ARRAY_BUFFER bound when
  // glVertexAttribPointer runs, so all three binds come before the attributes. Later refills of
  // the same buffers need no new setup.
  glBindVertexArray(_quadVao);
  glBindBuffer(GL_ARRAY_BUFFER, _quadVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadIbo);
  auto attrib = [](GLuint loc, GLint size, size_t offset) {
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, size, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offset));
  };
  attrib(0, 3, offsetof(QuadVertex, Position));
  attrib(2, 2, offsetof(QuadVertex, Uv));
  attrib(3, 4, offsetof(QuadVertex, Color));
  attrib(9, 4, offsetof(QuadVertex, Extra));
  attrib(10, 4, offsetof(QuadVertex, Params));
  glBindVertexArray(0);

  glGenTextures(1, &_farDepth);
  glBindTexture(GL_TEXTURE_2D, _farDepth);
  float far = 1.f;
  // One texel of depth 1, the far plane: Use binds it when the frame has no depth texture.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R32F, 1, 1, 0, GL_RED, GL_FLOAT, &far);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  _ready = true;
  return true;
}

void GlDevice::Release() {
  if (!_ready) return;
  for (auto& [key, p] : _programs) glDeleteProgram(p.Id);
  _programs.clear();
  if (_error) glDeleteProgram(_error->Id);
  _error.reset();
  for (auto& [id, m] : _meshes) {
    glDeleteVertexArrays(1, &m.Vao);
    glDeleteBuffers(1, &m.Vbo);
    glDeleteBuffers(1, &m.Ibo);
  }
  _meshes.clear();
  for (auto& [id, t] : _textures) glDeleteTextures(1, &t.Id);
  _textures.clear();
  glDeleteTextures(1, &_farDepth);
  glDeleteBuffers(1, &_instanceVbo);
  glDeleteVertexArrays(1, &_quadVao);
  glDeleteBuffers(1, &_quadVbo);
  glDeleteBuffers(1, &_quadIbo);
  // The upload methods allocate storage only when data exceeds these capacities, so stale values
  // would leave the buffers of a later Init without any.
  _instanceCapacity = _quadCapacity = _quadIndexCapacity = 0;
  _ready = false;
}

// [SECTION] Programs

GLuint GlDevice::Compile(GLenum stage, const std::string& source, std::string& log) {
  GLuint s = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buffer[2048] = {};
    glGetShaderInfoLog(s, sizeof(buffer) - 1, nullptr, buffer);
    log = buffer;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint GlDevice::Link(const std::string& vertex, const std::string& fragment, std::string& log) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, log);
  if (!vs) return 0;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, log);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Attached shaders are only flagged for deletion here and go away with the program, so neither
  // success nor failure needs further cleanup of them.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char buffer[2048] = {};
    glGetProgramInfoLog(p, sizeof(buffer) - 1, nullptr, buffer);
    log = buffer;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// Sorts the program's active uniforms into engine ones, filed by index, and material ones, kept in
// a list. 2D samplers get texture units from 0 in the order found: with _MainTex first and
// _CameraDepthTexture second, they take 0 and 1. The units are set once here, since a program
// keeps its uniform values.
void GlDevice::Introspect(GpuProgram& program) {
  std::fill(std::begin(program.EngineLocations), std::end(program.EngineLocations), -1);
  GLint count = 0;
  glGetProgramiv(program.Id, GL_ACTIVE_UNIFORMS, &count);
  glUseProgram(program.Id);
  int unit = 0;
  for (GLint i = 0; i < count; ++i) {
    char name[256] = {};
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(program.Id, static_cast<GLuint>(i), sizeof(name) - 1, nullptr, &size, &type, name);
    GLint loc = glGetUniformLocation(program.Id, name);
    if (loc < 0) continue;
    bool sampler = type == GL_SAMPLER_2D;
    int engine = -1;
    for (int e = 0; e < GpuProgram::EngineCount; ++e)
      if (std::string(name) == EngineName(e)) engine = e;
    if (engine >= 0) {
      program.EngineLocations[engine] = loc;
      if (engine == GpuProgram::DepthTexture) {
        program.DepthUnit = unit++;
        glUniform1i(loc, program.DepthUnit);
      }
      continue;
    }
    GpuProgram::Uniform u;
    u.PropertyId = Shader::PropertyToID(name);
    u.Location = loc;
    u.Type = type;
    if (sampler) {
      u.Unit = unit++;
      glUniform1i(loc, u.Unit);
    }
    program.Uniforms.push_back(u);
  }
}

GpuProgram& GlDevice::ErrorProgram() {
  if (!_error) {
    _error = std::make_unique<GpuProgram>();
    std::string log;
    _error->Id = Link(ErrorVertex, ErrorFragment, log);
    Introspect(*_error);
  }
  return *_error;
}

// Also true for a build that failed, as its entry stays with id 0. It tells whether Program would
// have to compile.
bool GlDevice::HasProgram(const Shader& shader, uint32_t mask) const {
  return _programs.count(std::make_pair(shader.Id(), mask)) > 0;
}

GpuProgram& GlDevice::Program(const Shader& shader, uint32_t mask) {
  auto key = std::make_pair(shader.Id(), mask);
  auto it = _programs.find(key);
  // A failed build is remembered, so its warning comes once and it is not compiled again each
  // frame.
  if (it != _programs.end()) return it->second.Id ? it->second : ErrorProgram();
  GpuProgram& program = _programs[key];
  std::string log;
  program.Id = Link(shader.VariantSource(shader.VertexSource(), mask), shader.VariantSource(shader.FragmentSource(), mask), log);
  if (!program.Id) {
    std::string keywords;
    for (size_t i = 0; i < shader.Keywords().size(); ++i)
      if (mask & (1u << i)) keywords += " " + shader.Keywords()[i];
    RenderWarning("shader " + shader.Name() + (keywords.empty() ? "" : " with" + keywords) +
                  " does not compile: " + FirstLines(log) + "; drawing it magenta");
    return ErrorProgram();
  }
  Introspect(program);
  return program;
}

void GlDevice::Use(GpuProgram& program, const FrameUniforms& f, uint64_t frameStamp, const Material* material,
                   const std::shared_ptr<Texture>& mainTextureOverride) {
  glUseProgram(program.Id);
  const GLint* e = program.EngineLocations;
  // Frame values stay in the program object, so a program takes them once per stamp. A caller that
  // changes FrameUniforms, say for a second camera, has to pass a new stamp.
  if (program.FrameStamp != frameStamp) {
    program.FrameStamp = frameStamp;
    if (e[GpuProgram::ViewProj] >= 0) glUniformMatrix4fv(e[GpuProgram::ViewProj], 1, GL_FALSE, glm::value_ptr(f.ViewProj));
    if (e[GpuProgram::CameraPos] >= 0) glUniform3fv(e[GpuProgram::CameraPos], 1, glm::value_ptr(f.CameraPos));
    if (e[GpuProgram::CameraForward] >= 0) glUniform3fv(e[GpuProgram::CameraForward], 1, glm::value_ptr(f.CameraForward));
    if (e[GpuProgram::ProjectionParams] >= 0)
      glUniform4fv(e[GpuProgram::ProjectionParams], 1, glm::value_ptr(f.ProjectionParams));
    if (e[GpuProgram::LightDir] >= 0) glUniform3fv(e[GpuProgram::LightDir], 1, glm::value_ptr(f.LightDir));
    if (e[GpuProgram::LightColor] >= 0) glUniform3fv(e[GpuProgram::LightColor], 1, glm::value_ptr(f.LightColor));
    if (e[GpuProgram::AmbientSky] >= 0) glUniform3fv(e[GpuProgram::AmbientSky], 1, glm::value_ptr(f.AmbientSky));
    if (e[GpuProgram::AmbientGround] >= 0) glUniform3fv(e[GpuProgram::AmbientGround], 1, glm::value_ptr(f.AmbientGround));
    if (e[GpuProgram::Rim] >= 0) glUniform4fv(e[GpuProgram::Rim], 1, glm::value_ptr(f.Rim));
    if (e[GpuProgram::RimPower] >= 0) glUniform1f(e[GpuProgram::RimPower], f.RimPower);
    if (e[GpuProgram::Time] >= 0) glUniform4fv(e[GpuProgram::Time], 1, glm::value_ptr(f.Time));
    if (e[GpuProgram::ScreenSize] >= 0) glUniform2fv(e[GpuProgram::ScreenSize], 1, glm::value_ptr(f.ScreenSize));
  }
  // Outside the stamp test because texture units belong to the context, not the program: another
  // program may have bound its own texture to this unit since.
  if (program.DepthUnit >= 0) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(program.DepthUnit));
    glBindTexture(GL_TEXTURE_2D, f.DepthTexture ? f.DepthTexture : _farDepth);
  }
  static const int mainTexId = Shader::PropertyToID("_MainTex");
  const Shader* shader = material ? material->GetShader().get() : nullptr;
  for (const GpuProgram::Uniform& u : program.Uniforms) {
    const ShaderValue* v = nullptr;
    if (material) {
      auto& props = material->Properties();
      auto it = props.find(u.PropertyId);
      if (it != props.end()) v = &it->second;
    }
    // The material's own value wins, then the global one, then the shader's default; with none of
    // them a sampler reads white and a number is zero.
    if (!v) v = Shader::Global(u.PropertyId);
    if (!v && shader) v = shader->Default(u.PropertyId);
    if (u.Unit >= 0) {
      std::shared_ptr<Texture> tex = v ? v->Texture : nullptr;
      if (u.PropertyId == mainTexId && mainTextureOverride) tex = mainTextureOverride;
      // The unit is selected before TextureFor, which may itself bind a texture to the active unit
      // while uploading.
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.Unit));
      glBindTexture(GL_TEXTURE_2D, tex ? TextureFor(tex) : TextureFor(_white));
      continue;
    }
    glm::vec4 value = v ? v->Value : glm::vec4(0.f);
    // Values are held as vec4 and narrower types take the leading components; an int is cut
    // towards zero, so 2.7 sends 2.
    switch (u.Type) {
      case GL_FLOAT: glUniform1f(u.Location, value.x); break;
      case GL_FLOAT_VEC2: glUniform2f(u.Location, value.x, value.y); break;
      case GL_FLOAT_VEC3: glUniform3f(u.Location, value.x, value.y, value.z); break;
      case GL_FLOAT_VEC4: glUniform4fv(u.Location, 1, glm::value_ptr(value)); break;
      case GL_INT:
      case GL_BOOL: glUniform1i(u.Location, static_cast<int>(value.x)); break;
      default: break;  // matrices and arrays are not material values
    }
  }
}

// [SECTION] Meshes and textures

GlDevice::GpuMesh& GlDevice::MeshFor(const std::shared_ptr<Mesh>& mesh) {
  GpuMesh& g = _meshes[mesh->Id()];
  // Changes to Vertices or Indices reach the GPU only when the mesh's version changes too.
  if (g.Version == mesh->Version()) return g;
  if (!g.Vao) {
    glGenVertexArrays(1, &g.Vao);
    glGenBuffers(1, &g.Vbo);
    glGenBuffers(1, &g.Ibo);
    glBindVertexArray(g.Vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.Vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.Ibo);
    auto attrib = [](GLuint loc, GLint size, size_t offset) {
      glEnableVertexAttribArray(loc);
      glVertexAttribPointer(loc, size, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offset));
    };
    attrib(0, 3, offsetof(Vertex, Position));
    attrib(1, 3, offsetof(Vertex, Normal));
    attrib(2, 2, offsetof(Vertex, Uv));
    attrib(3, 4, offsetof(Vertex, Color));
    // Locations 4 to 8 advance once per instance. They get no pointer here; BindInstances has to
    // set it, with this vertex array bound, before a draw.
    for (GLuint loc = 4; loc <= 8; ++loc) {
      glEnableVertexAttribArray(loc);
      glVertexAttribDivisor(loc, 1);
    }
  } else {
    // This also brings back the mesh's index buffer, which the upload to GL_ELEMENT_ARRAY_BUFFER
    // below depends on.
    glBindVertexArray(g.Vao);
  }
  glBindBuffer(GL_ARRAY_BUFFER, g.Vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->Vertices.size() * sizeof(Vertex)),
               mesh->Vertices.data(), GL_STATIC_DRAW);
  // Indices past the vertex list would read outside the buffer: drop such triangles.
  std::vector<uint32_t> safe;
  safe.reserve(mesh->Indices.size());
  // One or two indices left over at the end are ignored; the check below rounds 8 down to 6 so
  // that they raise no warning.
  for (size_t i = 0; i + 2 < mesh->Indices.size(); i += 3) {
    uint32_t a = mesh->Indices[i], b = mesh->Indices[i + 1], c = mesh->Indices[i + 2];
    size_t n = mesh->Vertices.size();
    if (a < n && b < n && c < n) safe.insert(safe.end(), {a, b, c});
  }
  if (safe.size() != mesh->Indices.size() / 3 * 3)
    RenderWarning("mesh " + mesh->Name + " has indices beyond its vertices; those triangles are not drawn");
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(safe.size() * sizeof(uint32_t)), safe.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  g.IndexCount = static_cast<GLsizei>(safe.size());
  g.Version = mesh->Version();
  // Source does not keep the mesh alive; Purge tests it to find copies whose mesh is gone.
  g.Source = mesh;
  return g;
}

namespace {
// Levels 1 and up, each pixel the mean of the 2x2 block above it (edges of odd sizes repeat).
void UploadMipmaps(const Texture& texture) {
  // Works on the texture bound by TextureFor and relies on its unpack alignment of 1. The chain
  // has to go down to 1x1, or mipmap filtering would find the texture incomplete: 8x4 gives 4x2,
  // 2x1 and 1x1.
  const int channels = texture.BytesPerPixel();
  const GLenum format = channels == 1 ? GL_RED : GL_RGBA, internal = channels == 1 ? GL_R8 : GL_RGBA8;
  std::vector<uint8_t> above(texture.Pixels()), below;
  int w = texture.Width(), h = texture.Height();
  for (int level = 1; w > 1 || h > 1; ++level) {
    const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    below.resize(static_cast<size_t>(nw) * static_cast<size_t>(nh) * static_cast<size_t>(channels));
    for (int y = 0; y < nh; ++y) {
      const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
      for (int x = 0; x < nw; ++x) {
        // The clamp takes effect once a side is down to 1: both columns are then 0 and that pixel
        // counts twice.
        const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
        for (int c = 0; c < channels; ++c) {
          auto at = [&](int px, int py) {
            return static_cast<int>(above[(static_cast<size_t>(py) * static_cast<size_t>(w) + static_cast<size_t>(px)) *
                                              static_cast<size_t>(channels) +
                                          static_cast<size_t>(c)]);
          };
          const int sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
          // Adding 2 rounds to nearest: 255, 255, 0 and 0 sum to 510 and give 128.
          below[(static_cast<size_t>(y) * static_cast<size_t>(nw) + static_cast<size_t>(x)) *
                    static_cast<size_t>(channels) +
                static_cast<size_t>(c)] = static_cast<uint8_t>((sum + 2) / 4);
        }
      }
    }
    glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(internal), nw, nh, 0, format, GL_UNSIGNED_BYTE, below.data());
    above.swap(below);
    w = nw;
    h = nh;
  }
}
}  // namespace

GLuint GlDevice::TextureFor(const std::shared_ptr<Texture>& texture) {
  GpuTexture& g = _textures[texture->Id()];
  // A hit returns without binding anything, so the caller binds the id itself.
  if (g.Id && g.Version == texture->Version()) return g.Id;
  if (!g.Id) glGenTextures(1, &g.Id);
  glBindTexture(GL_TEXTURE_2D, g.Id);
  bool r8 = texture->Format() == TextureFormat::R8;
  // Rows are packed tightly; the default alignment of 4 would read a 5-pixel R8 row as 8 bytes and
  // skew the image.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, r8 ? GL_R8 : GL_RGBA8, texture->Width(), texture->Height(), 0, r8 ? GL_RED : GL_RGBA,
               GL_UNSIGNED_BYTE, texture->Pixels().data());
  bool linear = texture->Filter == TextureFilter::Linear;
  // Mipmaps are averaged here rather than by glGenerateMipmap: a software driver compiles a
  // blit shader for that on first use, a long frame in the middle of play.
  if (texture->Mipmaps) UploadMipmaps(*texture);
  // Filter and wrap are applied only during an upload, so changing them takes a new version as
  // well.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  texture->Mipmaps ? (linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST)
                                   : (linear ? GL_LINEAR : GL_NEAREST));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
  GLint wrap = texture->Wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  g.Version = texture->Version();
  g.Source = texture;
  return g.Id;
}

void GlDevice::Purge() {
  for (auto it = _meshes.begin(); it != _meshes.end();) {
    if (it->second.Source.expired()) {
      glDeleteVertexArrays(1, &it->second.Vao);
      glDeleteBuffers(1, &it->second.Vbo);
      glDeleteBuffers(1, &it->second.Ibo);
      it = _meshes.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = _textures.begin(); it != _textures.end();) {
    if (it->second.Source.expired()) {
      glDeleteTextures(1, &it->second.Id);
      it = _textures.erase(it);
    } else {
      ++it;
    }
  }
}

// [SECTION] Streamed buffers

void GlDevice::UploadInstances(const std::vector<float>& data) {
  glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
  size_t bytes = data.size() * sizeof(float);
  // The buffer is rewritten in place and only reallocated to grow: a software driver has
  // consumed the vertex data by the time a draw call returns, and orphaning would make it
  // allocate and clear new storage every frame.
  if (bytes > _instanceCapacity) {
    // Doubling keeps reallocations rare: with room for 800 bytes, a need of 880 makes 1600.
    _instanceCapacity = std::max(bytes, _instanceCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceCapacity), nullptr, GL_STREAM_DRAW);
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data.data());
}

// Points attributes 4 to 8 of the bound vertex array at a run of instances, so the mesh's array
// must be bound first. The byte offset selects the run because core 3.3 has no draw call with a
// base instance: with firstInstance 3 the run starts at byte 240 and attribute 5 at 256.
void GlDevice::BindInstances(size_t firstInstance) {
  glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
  size_t base = firstInstance * InstanceStride;
  for (GLuint k = 0; k < 5; ++k)
    glVertexAttribPointer(4 + k, 4, GL_FLOAT, GL_FALSE, InstanceStride,
                          reinterpret_cast<void*>(base + k * 4 * sizeof(float)));
}

void GlDevice::UploadQuads(const std::vector<QuadVertex>& vertices) {
  glBindVertexArray(_quadVao);
  size_t quads = vertices.size() / 4;
  // Counted in quads, while _quadCapacity counts bytes. The indices depend only on the number of
  // quads, so they are rewritten only to grow.
  if (quads > _quadIndexCapacity) {
    _quadIndexCapacity = std::max<size_t>(quads, _quadIndexCapacity * 2);
    std::vector<uint32_t> idx;
    idx.reserve(_quadIndexCapacity * 6);
    for (uint32_t q = 0; q < _quadIndexCapacity; ++q) {
      uint32_t b = q * 4;
      // A quad's corners go around its edge and form two triangles sharing a diagonal: quad 1
      // gives 4, 5, 6 and 4, 6, 7.
      idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
  }
  glBindBuffer(GL_ARRAY_BUFFER, _quadVbo);
  size_t bytes = vertices.size() * sizeof(QuadVertex);
  if (bytes > _quadCapacity) {  // rewritten in place like the instances
    _quadCapacity = std::max(bytes, _quadCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_quadCapacity), nullptr, GL_STREAM_DRAW);
  }
  // The quad vertex array is still bound on return, ready for the draw.
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
}

}  // namespace mf
