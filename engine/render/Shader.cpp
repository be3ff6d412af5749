/*
 * Keeps the table of built-in shaders and turns an entry into a GL program the first time it is
 * needed. Find hands out shared Shader objects without touching GL; Program compiles on demand,
 * and starts over when gl::Generation shows that the context has been replaced. Compile puts a
 * common header before the embedded sources, links them and gives the samplers fixed texture
 * units. UniformLocation works with the program as it stands, so Program has to be called first.
 */
#include "engine/render/Shader.h"

#include "engine/core/Log.h"
#include "engine/render/EmbeddedShaders.h"
#include "engine/render/GL.h"

namespace engine {
namespace {

ShaderProperty Col(std::string name, Vector4 v) {
  return {std::move(name), ShaderPropertyType::Color, v, ""};
}
ShaderProperty Flt(std::string name, float v) {
  return {std::move(name), ShaderPropertyType::Float, Vector4(v, 0, 0, 0), ""};
}
// The default is the name of a texture, from the same set that Renderer::BuiltinTexture accepts,
// and not a picture.
ShaderProperty Tex(std::string name, std::string def = "white") {
  return {std::move(name), ShaderPropertyType::Texture, Vector4(0), std::move(def)};
}

// The order of the texture entries decides their units: _MainTex gets 0, _MetallicGlossMap 1,
// _OcclusionMap 2 and _EmissionMap 3.
std::vector<ShaderProperty> LitProperties() {
  return {Col("_Color", {1, 1, 1, 1}),
          Tex("_MainTex"),
          Flt("_Metallic", 0.0f),
          Flt("_Roughness", 0.5f),
          Tex("_MetallicGlossMap"),
          Tex("_OcclusionMap"),
          Col("_EmissionColor", {0, 0, 0, 1}),
          Tex("_EmissionMap"),
          Flt("_Cutoff", 0.0f)};
}

std::vector<Shader::Desc> BuiltIns() {
  RenderState opaque;
  RenderState transparent{3000, BlendMode::Alpha, false, true, CullMode::Back};
  RenderState fullscreen{2000, BlendMode::Opaque, false, false, CullMode::Off};
  auto deckProps = LitProperties();
  // Added at the end, so it takes unit 4 and the lit textures keep theirs.
  deckProps.push_back(Tex("_GripTape", "clear"));
  std::vector<Shader::Desc> d;
  d.push_back({"Standard", "mesh_vert.glsl", "lit_frag.glsl", {}, LitProperties(), opaque});
  // Shares both source files with "Standard"; the GRIPTAPE define is what selects the different
  // code.
  d.push_back({"Custom/Deck", "mesh_vert.glsl", "lit_frag.glsl", {"GRIPTAPE"}, deckProps, opaque});
  d.push_back({"Unlit",
               "mesh_vert.glsl",
               "unlit_frag.glsl",
               {},
               {Col("_Color", {1, 1, 1, 1}), Tex("_MainTex")},
               opaque});
  d.push_back({"Unlit/Transparent",
               "mesh_vert.glsl",
               "unlit_frag.glsl",
               {},
               {Col("_Color", {1, 1, 1, 1}), Tex("_MainTex")},
               transparent});
  RenderState shadow = transparent;
  shadow.cull = CullMode::Off;
  shadow.renderQueue = 2900;  // after the opaque parts, before other see-through things
  d.push_back({"Custom/BlobShadow",
               "mesh_vert.glsl",
               "blob_shadow_frag.glsl",
               {},
               {Col("_Color", {0, 0, 0, 0.55f}), Flt("_Inner", 0.0f)},
               shadow});
  RenderState occl = opaque;
  occl.renderQueue = 1999;
  d.push_back({"Custom/Occlusion", "mesh_vert.glsl", "occlusion_frag.glsl", {}, {}, occl});
  RenderState ui{3000, BlendMode::Alpha, false, false, CullMode::Off};
  d.push_back({"UI/Default", "ui_vert.glsl", "ui_frag.glsl", {}, {Tex("_MainTex")}, ui});
  d.push_back({"Custom/RenderDepth",
               "fullscreen_vert.glsl",
               "render_depth_frag.glsl",
               {},
               {Tex("_MainTex"), Tex("_CameraDepthTexture"), Flt("_DepthLevel", 0.5f),
                Flt("_DepthFrom", 0.5f), Flt("_DepthScale", 1.0f)},
               fullscreen});
  d.push_back(
      {"Hidden/Blit", "fullscreen_vert.glsl", "blit_frag.glsl", {}, {Tex("_MainTex")}, fullscreen});
  d.push_back({"Hidden/Present",
               "fullscreen_vert.glsl",
               "present_frag.glsl",
               {},
               {Tex("_MainTex")},
               fullscreen});
  return d;
}

// Resolves #include "file" lines against the embedded files (one level is enough here).
std::string Expand(std::string_view file) {
  // The lines below are views into this copy, so it has to live until the loop ends. An empty
  // source gives an empty result.
  std::string src(EmbeddedShaderSource(file));
  std::string out;
  size_t pos = 0;
  while (pos < src.size()) {
    size_t end = src.find('\n', pos);
    if (end == std::string::npos) end = src.size();
    std::string_view line(src.data() + pos, end - pos);
    if (line.rfind("#include \"", 0) == 0) {
      // The text up to and including the opening quote is 10 characters long. For #include
      // "a.glsl" the closing quote is at 16, so 6 characters are taken. Without a closing quote
      // the rest of the line is the name. The included text is expanded in turn, so files must not
      // include each other in a circle.
      size_t q = line.find('"', 10);
      out += Expand(line.substr(10, q == std::string_view::npos ? line.npos : q - 10));
    } else {
      out.append(line);
    }
    out += '\n';
    pos = end + 1;
  }
  return out;
}

// Returns 0 after logging the reason; otherwise the caller owns the shader and must delete it.
GLuint CompileStage(GLenum stage, const std::string& text, const std::string& what) {
  GLuint s = glCreateShader(stage);
  const char* p = text.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // Zero-filled so that it is a valid string even if GL writes nothing; longer logs are cut to
    // fit.
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::Error("Shader " + what + " does not compile: " + log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

Shader::Shader(Desc desc) : desc_(std::move(desc)) {}

Shader::~Shader() {
  // A program belongs to the context it was made in. After a context change the same number may
  // name something else, so it must not be deleted then.
  if (program_ && gl::ContextAlive() && glGeneration_ == gl::Generation())
    glDeleteProgram(program_);
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
  // Built once, on the first call, and kept until the process ends. Callers asking for the same
  // name therefore share one Shader and its compiled program.
  static std::vector<std::shared_ptr<Shader>> shaders = [] {
    std::vector<std::shared_ptr<Shader>> v;
    for (auto& d : BuiltIns()) v.push_back(std::make_shared<Shader>(std::move(d)));
    return v;
  }();
  for (auto& s : shaders)
    if (s->name() == name) return s;
  return nullptr;
}

// The result points into this shader's own description and is valid as long as the shader is.
const ShaderProperty* Shader::FindProperty(std::string_view name) const {
  for (auto& p : desc_.properties)
    if (p.name == name) return &p;
  return nullptr;
}

bool Shader::isSupported() { return Program() != 0; }

unsigned Shader::Program() {
  if (glGeneration_ != gl::Generation()) {
    // The old number is dropped without a GL delete because its context is gone. Locations belong
    // to a program too, so the cache goes with it.
    program_ = 0;
    tried_ = false;
    uniforms_.clear();
    glGeneration_ = gl::Generation();
  }
  // A failed compile is not repeated for each draw. Without a context nothing is marked as tried,
  // so a later call can still compile.
  if (!program_ && !tried_ && gl::ContextAlive()) Compile();
  return program_;
}

bool Shader::Compile() {
  tried_ = true;
  // GLSL wants #version first, so this precedes the defines and the source, and the shader files
  // must not carry a #version of their own.
  std::string header = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
  for (auto& d : desc_.defines) header += "#define " + d + "\n";
  std::string vsText = Expand(desc_.vertexFile), fsText = Expand(desc_.fragmentFile);
  // Expand gives an empty text for an empty source and a lone newline for a single blank line;
  // both count as missing.
  if (vsText.size() <= 1 || fsText.size() <= 1) {
    Log::Error("Shader " + desc_.name + ": source file missing");
    return false;
  }
  GLuint vs =
      CompileStage(GL_VERTEX_SHADER, header + vsText, desc_.name + " (" + desc_.vertexFile + ")");
  GLuint fs = CompileStage(GL_FRAGMENT_SHADER, header + fsText,
                           desc_.name + " (" + desc_.fragmentFile + ")");
  // Both stages are compiled before this check, so errors in both reach the log in one go.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  GLuint prog = glCreateProgram();
  glAttachShader(prog, vs);
  glAttachShader(prog, fs);
  glLinkProgram(prog);
  // While attached, the shaders are just marked for deletion; GL frees them together with the
  // program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(prog, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(prog, sizeof log, nullptr, log);
    Log::Error("Shader " + desc_.name + " does not link: " + log);
    glDeleteProgram(prog);
    return false;
  }
  program_ = prog;
  // Samplers take fixed units in property order.
  glUseProgram(prog);
  int unit = 0;
  for (auto& p : desc_.properties)
    if (p.type == ShaderPropertyType::Texture) {
      GLint loc = glGetUniformLocation(prog, p.name.c_str());
      if (loc >= 0) glUniform1i(loc, unit);
      // Counts even when the linker has dropped the sampler. If _OcclusionMap is unused,
      // _EmissionMap still gets unit 3, so units follow from the property list alone.
      ++unit;
    }
  return true;
}

int Shader::UniformLocation(const std::string& uniform) {
  auto it = uniforms_.find(uniform);
  if (it != uniforms_.end()) return it->second;
  // A name the program lacks gives -1, which is cached as well; GL ignores uniform calls with that
  // location.
  int loc = program_ ? glGetUniformLocation(program_, uniform.c_str()) : -1;
  uniforms_.emplace(uniform, loc);
  return loc;
}

}  // namespace engine
