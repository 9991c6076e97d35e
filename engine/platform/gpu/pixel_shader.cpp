/*
 * Prepares fragment source and wraps a linked GL program whose uniforms are set by name. The
 * source rewrite works on text alone and has to happen before compiling; the constructor then
 * looks up the uniform it adds. The constructor also fills the list of constants, which does not
 * change afterwards, so a handle, being an index into it, stays good for the shader's life. A
 * setter makes the program current before writing and tells the device so through ProgramChanged.
 */
#include "engine/platform/gpu/pixel_shader.h"

#include "engine/platform/gpu/device.h"
#include "engine/platform/gpu/gl.h"
#include "engine/platform/gpu/gpu_types.h"

namespace gpu {
namespace {

// Bools count as Int because glUniform1i sets both. Matrices, integer vectors and other samplers
// become Other, which the setters refuse.
uint32_t TypeOf(GLenum type) {
  using T = PixelShader::eConstantType;
  switch (type) {
    case GL_INT:
    case GL_BOOL: return T::Int;
    case GL_FLOAT: return T::Float;
    case GL_FLOAT_VEC2: return T::Float2;
    case GL_FLOAT_VEC3: return T::Float3;
    case GL_FLOAT_VEC4: return T::Float4;
    case GL_SAMPLER_2D: return T::Sampler;
    default: return T::Other;
  }
}

bool IdentifierChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }

}  // namespace

// The name is replaced in the text because GLSL reserves macro names that begin with gl_. Source
// that never mentions it is returned unchanged and gains no uniform.
std::string UprightFragCoords(const std::string& source) {
  static const std::string kName = "gl_FragCoord";
  if (source.find(kName) == std::string::npos) return source;
  // After the #version line, which must stay first.
  size_t at = 0, line = 1;
  const size_t version = source.find("#version");
  if (version != std::string::npos) {
    const size_t end = source.find('\n', version);
    at = end == std::string::npos ? source.size() : end + 1;
    // Counts the lines kept in the head: with #version on the first line this ends at 2, the
    // number of the first line of the body.
    for (size_t i = 0; i < at; ++i) line += source[i] == '\n' ? 1 : 0;
  }
  std::string body;
  for (size_t i = at; i < source.size();) {
    // Matches whole identifiers only: gl_FragCoord.xy is replaced, while my_gl_FragCoord and
    // gl_FragCoord2 are left alone.
    const bool whole = source.compare(i, kName.size(), kName) == 0 && (i == 0 || !IdentifierChar(source[i - 1])) &&
                       (i + kName.size() >= source.size() || !IdentifierChar(source[i + kName.size()]));
    if (whole) {
      body += "kl3FragCoord";
      i += kName.size();
    } else {
      body += source[i++];
    }
  }
  std::string head = source.substr(0, at);
  // A #version line that ends the source without a newline would otherwise run into the uniform
  // declaration.
  if (!head.empty() && head.back() != '\n') head += '\n';
  // With an offset of 600 and a step of -1, a y of 0.5 reads as 599.5; an offset of 0 and a step
  // of 1 leave it as it is.
  return head + "uniform vec2 " + kRowFlipUniform + ";\n#define kl3FragCoord vec4(gl_FragCoord.x, " + kRowFlipUniform +
         ".x + " + kRowFlipUniform + ".y * gl_FragCoord.y, gl_FragCoord.zw)\n#line " + std::to_string(line) + "\n" +
         body;
}

PixelShader::PixelShader(Device* device, uint32_t program) : Resource(device, ePool::Managed, false), m_Program(program) {
  // glUniform1i acts on the current program, so this comes first. A name the program lacks gives
  // location -1, which GL ignores.
  glUseProgram(program);
  glUniform1i(glGetUniformLocation(program, "uTexture0"), 0);
  glUniform1i(glGetUniformLocation(program, "uTexture1"), 1);
  m_Viewport = glGetUniformLocation(program, "uViewport");
  m_RowFlip = glGetUniformLocation(program, kRowFlipUniform);
  GLint count = 0;
  glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
  for (GLint i = 0; i < count; ++i) {
    char name[256] = {};
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(program, GLuint(i), sizeof(name) - 1, nullptr, &size, &type, name);
    Constant c;
    c.m_Name = name;
    c.m_Type = TypeOf(type);
    // The active index i is not a location, so the location has to be asked for by name.
    c.m_Location = glGetUniformLocation(program, name);
    // The vertex stage's own inputs are not parameters of the package.
    if (c.m_Name == "uViewport" || c.m_Name == "uWorldViewProj" || c.m_Name == kRowFlipUniform) {
      continue;
    }
    m_Constants.push_back(c);
  }
}

PixelShader::~PixelShader() {
  Device* device = Owner();
  // Without an owner no GL call is made and the program is not deleted here.
  if (!device) return;
  device->Forget(this);
  glDeleteProgram(m_Program);
}

int32_t PixelShader::GetConstantByName(const std::string& name) const {
  for (size_t i = 0; i < m_Constants.size(); ++i) {
    if (m_Constants[i].m_Name == name) return int32_t(i);
  }
  return -1;
}

// Samplers are refused, so uTexture0 and uTexture1 keep the units 0 and 1 given by the
// constructor.
int32_t PixelShader::SetInt(int32_t handle, int32_t value) {
  if (!Owner() || handle < 0 || size_t(handle) >= m_Constants.size()) return eResult::InvalidCall;
  const Constant& c = m_Constants[size_t(handle)];
  glUseProgram(m_Program);
  // Comes before the type test, so the device is told even when the call is then refused, as the
  // program is current by then.
  Owner()->ProgramChanged();
  if (c.m_Type == eConstantType::Int) glUniform1i(c.m_Location, value);
  else if (c.m_Type == eConstantType::Float) glUniform1f(c.m_Location, float(value));
  else return eResult::InvalidCall;
  return eResult::Ok;
}

int32_t PixelShader::SetFloat(int32_t handle, float value) {
  if (!Owner() || handle < 0 || size_t(handle) >= m_Constants.size()) return eResult::InvalidCall;
  const Constant& c = m_Constants[size_t(handle)];
  // Tested before GL is touched, so a refusal here leaves the current program alone.
  if (c.m_Type != eConstantType::Float) return eResult::InvalidCall;
  glUseProgram(m_Program);
  Owner()->ProgramChanged();
  glUniform1f(c.m_Location, value);
  return eResult::Ok;
}

// The constant's type decides how many floats are read: {1, 2, 3, 4} sets a Float2 to 1, 2 and a
// Float to 1.
int32_t PixelShader::SetVector(int32_t handle, const float value[4]) {
  if (!Owner() || handle < 0 || size_t(handle) >= m_Constants.size() || !value) return eResult::InvalidCall;
  const Constant& c = m_Constants[size_t(handle)];
  glUseProgram(m_Program);
  Owner()->ProgramChanged();
  switch (c.m_Type) {
    case eConstantType::Float: glUniform1f(c.m_Location, value[0]); break;
    case eConstantType::Float2: glUniform2fv(c.m_Location, 1, value); break;
    case eConstantType::Float3: glUniform3fv(c.m_Location, 1, value); break;
    case eConstantType::Float4: glUniform4fv(c.m_Location, 1, value); break;
    default: return eResult::InvalidCall;
  }
  return eResult::Ok;
}

}  // namespace gpu
