#pragma once
// GL objects behind the renderer: compiled shader variants, uploaded meshes and textures,
// and the streamed buffers. Only the renderer uses it, always with its context current.
#include <epoxy/gl.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace mf {

class Material;
class Mesh;
class Shader;
class Texture;

// Values the engine gives every shader (the `mf_` uniforms), per camera.
struct FrameUniforms {
  glm::mat4 ViewProj{1.f};
  glm::vec3 CameraPos{0.f};
  glm::vec3 CameraForward{0.f, 0.f, 1.f};
  glm::vec4 ProjectionParams{0.3f, 1000.f, 0.001f, 0.f};
  glm::vec3 LightDir{0.f, 1.f, 0.f};
  glm::vec3 LightColor{1.f};
  glm::vec3 AmbientSky{0.5f};
  glm::vec3 AmbientGround{0.5f};
  glm::vec4 Rim{1.f, 1.f, 1.f, 0.f};
  float RimPower = 3.f;
  glm::vec4 Time{0.f};
  glm::vec2 ScreenSize{1.f};
  GLuint DepthTexture = 0;  // 0: a texture that reads as far everywhere
};

// One vertex of the CPU-built quads (text, particles).
struct QuadVertex {
  glm::vec3 Position;
  glm::vec2 Uv;
  glm::vec4 Color;
  glm::vec4 Extra;
  glm::vec4 Params;
};

struct GpuProgram {
  enum Engine { ViewProj, CameraPos, CameraForward, ProjectionParams, LightDir, LightColor, AmbientSky,
                AmbientGround, Rim, RimPower, Time, ScreenSize, DepthTexture, EngineCount };
  struct Uniform {
    int PropertyId = -1;
    GLint Location = -1;
    GLenum Type = 0;
    int Unit = -1;  // texture unit of a sampler
  };
  GLuint Id = 0;
  std::vector<Uniform> Uniforms;  // material and global values
  GLint EngineLocations[EngineCount];
  int DepthUnit = -1;
  uint64_t FrameStamp = 0;
};

class GlDevice {
public:
  GlDevice() = default;
  GlDevice(const GlDevice&) = delete;
  GlDevice& operator=(const GlDevice&) = delete;

  // Needs a current GL 3.3 core context; false (with one warning line) otherwise.
  bool Init();
  bool Ready() const { return _ready; }
  void Release();

  // The compiled variant; a variant that fails to compile is reported once and drawn with
  // a flat magenta program.
  GpuProgram& Program(const Shader& shader, uint32_t mask);
  // Whether that variant was compiled (or tried) already.
  bool HasProgram(const Shader& shader, uint32_t mask) const;
  // Binds the program and fills its uniforms: engine values, then material, global, default.
  void Use(GpuProgram& program, const FrameUniforms& frame, uint64_t frameStamp, const Material* material,
           const std::shared_ptr<Texture>& mainTextureOverride = nullptr);

  struct GpuMesh {
    GLuint Vao = 0, Vbo = 0, Ibo = 0;
    GLsizei IndexCount = 0;
    uint64_t Version = 0;
    std::weak_ptr<Mesh> Source;
  };
  GpuMesh& MeshFor(const std::shared_ptr<Mesh>& mesh);
  GLuint TextureFor(const std::shared_ptr<Texture>& texture);
  // Frees the GL copies of meshes and textures that nobody holds any more.
  void Purge();

  // Streams this frame's per-instance data (model matrix columns, tint: 20 floats each).
  void UploadInstances(const std::vector<float>& data);
  void BindInstances(size_t firstInstance);
  // Streams CPU-built quads (four vertices each) and binds their vertex array.
  void UploadQuads(const std::vector<QuadVertex>& vertices);
  void BindQuads() { glBindVertexArray(_quadVao); }

  GLuint WhiteTexture() { return TextureFor(_white); }

private:
  GLuint Compile(GLenum stage, const std::string& source, std::string& log);
  GLuint Link(const std::string& vertex, const std::string& fragment, std::string& log);
  void Introspect(GpuProgram& program);
  GpuProgram& ErrorProgram();

  bool _ready = false;
  std::map<std::pair<uint64_t, uint32_t>, GpuProgram> _programs;
  std::unique_ptr<GpuProgram> _error;
  std::unordered_map<uint64_t, GpuMesh> _meshes;
  struct GpuTexture {
    GLuint Id = 0;
    uint64_t Version = 0;
    std::weak_ptr<Texture> Source;
  };
  std::unordered_map<uint64_t, GpuTexture> _textures;
  std::shared_ptr<Texture> _white;
  GLuint _farDepth = 0;  // stands in for the depth texture of a camera without one
  GLuint _instanceVbo = 0;
  size_t _instanceCapacity = 0;
  GLuint _quadVao = 0, _quadVbo = 0, _quadIbo = 0;
  size_t _quadCapacity = 0;       // vertices the VBO holds
  size_t _quadIndexCapacity = 0;  // quads the index buffer covers
};

}  // namespace mf
