#include "engine/platform/gpu/fixed_function.h"

#include <cstring>
#include <string>

#include "engine/platform/gpu/gl.h"
#include "engine/util/logger.h"

namespace gpu {
namespace {

// Pre-transformed vertices are pixel positions whose pixel centres lie on whole
// numbers; GL puts centres on halves, so every position moves half a pixel.
// Rows are stored top first in every target, so no flip is needed here; the
// flip happens once, when the back buffer is shown in the window.
const char* kVertexSource = R"(#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv0;
layout(location = 3) in vec2 aUv1;
uniform int uPretransformed;
uniform vec4 uViewport;
uniform mat4 uWorldViewProj;
out vec4 vColor;
out vec2 vUv0;
out vec2 vUv1;
void main() {
  if (uPretransformed != 0) {
    float w = aPosition.w > 0.0 ? 1.0 / aPosition.w : 1.0;
    vec2 ndc = (aPosition.xy - uViewport.xy + 0.5) / uViewport.zw * 2.0 - 1.0;
    gl_Position = vec4(ndc * w, (aPosition.z * 2.0 - 1.0) * w, w);
  } else {
    vec4 p = uWorldViewProj * vec4(aPosition.xyz, 1.0);
    // Clip space has y up and depth 0..1; targets are stored top row first.
    gl_Position = vec4(p.x + p.w / uViewport.z, -p.y + p.w / uViewport.w, p.z * 2.0 - p.w, p.w);
  }
  vColor = aColor;
  vUv0 = aUv0;
  vUv1 = aUv1;
}
)";

// Stage values: x operation, y first argument, z second argument. An unbound
// stage samples as opaque white, so modulating with it leaves the diffuse colour.
const char* kFragmentSource = R"(#version 330 core
in vec4 vColor;
in vec2 vUv0;
in vec2 vUv1;
uniform sampler2D uTexture0;
uniform sampler2D uTexture1;
uniform ivec4 uColorStage[2];
uniform ivec4 uAlphaStage[2];
uniform ivec2 uTexInfo[2];
uniform vec4 uTFactor;
uniform ivec3 uAlphaTest;
out vec4 fragColor;

vec4 Argument(int a, vec4 current, vec4 tex) {
  int which = a & 15;
  vec4 v = which == 0 ? vColor : which == 1 ? current : which == 2 ? tex
         : which == 3 ? uTFactor : vec4(0.0);
  if ((a & 16) != 0) v = vec4(1.0) - v;
  if ((a & 32) != 0) v = vec4(v.a);
  return v;
}

vec4 Operation(int op, vec4 a1, vec4 a2, vec4 current) {
  if (op == 2) return a1;
  if (op == 3) return a2;
  if (op == 5) return a1 * a2 * 2.0;
  if (op == 6) return a1 * a2 * 4.0;
  if (op == 7) return a1 + a2;
  if (op == 16) return mix(a2, a1, current.a);
  if (op == 24) return vec4(clamp(dot(a1.rgb * 2.0 - 1.0, a2.rgb * 2.0 - 1.0), 0.0, 1.0));
  return a1 * a2;
}

vec2 Coordinates(int index) {
  return index == 0 ? vUv0 : index == 1 ? vUv1 : vec2(0.0);
}

bool Passes(float alpha) {
  float a = floor(alpha * 255.0 + 0.5);
  float r = float(uAlphaTest.z);
  int f = uAlphaTest.y;
  return f == 1 ? false : f == 2 ? a < r : f == 3 ? a == r : f == 4 ? a <= r
       : f == 5 ? a > r : f == 6 ? a != r : f == 7 ? a >= r : true;
}

void main() {
  vec4 tex0 = uTexInfo[0].x != 0 ? texture(uTexture0, Coordinates(uTexInfo[0].y)) : vec4(1.0);
  vec4 tex1 = uTexInfo[1].x != 0 ? texture(uTexture1, Coordinates(uTexInfo[1].y)) : vec4(1.0);
  vec4 current = vColor;
  for (int s = 0; s < 2; ++s) {
    ivec4 c = uColorStage[s];
    if (c.x <= 1) break;
    vec4 tex = s == 0 ? tex0 : tex1;
    vec3 rgb = Operation(c.x, Argument(c.y, current, tex), Argument(c.z, current, tex), current).rgb;
    ivec4 a = uAlphaStage[s];
    float alpha = a.x <= 1 ? current.a
                : Operation(a.x, Argument(a.y, current, tex), Argument(a.z, current, tex), current).a;
    if (c.x == 24) alpha = rgb.r;
    current = clamp(vec4(rgb, alpha), 0.0, 1.0);
  }
  if (uAlphaTest.x != 0 && !Passes(current.a)) discard;
  fragColor = current;
}
)";

uint32_t Compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char text[1024] = {};
    glGetShaderInfoLog(shader, sizeof(text) - 1, nullptr, text);
    KL3_LOG(MSG_ERROR, "Unable to compile the fixed-function program: ", text);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

void UnpackColor(uint32_t argb, float out[4]) {
  out[0] = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
  out[1] = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
  out[2] = static_cast<float>(argb & 0xFF) / 255.0f;
  out[3] = static_cast<float>(argb >> 24) / 255.0f;
}

}  // namespace

bool FixedFunction::Build() {
  const uint32_t vs = Compile(GL_VERTEX_SHADER, kVertexSource);
  const uint32_t fs = Compile(GL_FRAGMENT_SHADER, kFragmentSource);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  m_Program = glCreateProgram();
  glAttachShader(m_Program, vs);
  glAttachShader(m_Program, fs);
  glLinkProgram(m_Program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(m_Program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char text[1024] = {};
    glGetProgramInfoLog(m_Program, sizeof(text) - 1, nullptr, text);
    KL3_LOG(MSG_ERROR, "Unable to link the fixed-function program: ", text);
    glDeleteProgram(m_Program);
    m_Program = 0;
    return false;
  }
  glUseProgram(m_Program);
  glUniform1i(glGetUniformLocation(m_Program, "uTexture0"), 0);
  glUniform1i(glGetUniformLocation(m_Program, "uTexture1"), 1);
  m_ColorStage = glGetUniformLocation(m_Program, "uColorStage");
  m_AlphaStage = glGetUniformLocation(m_Program, "uAlphaStage");
  m_TexInfo = glGetUniformLocation(m_Program, "uTexInfo");
  m_TFactor = glGetUniformLocation(m_Program, "uTFactor");
  m_AlphaTest = glGetUniformLocation(m_Program, "uAlphaTest");
  m_Pretransformed = glGetUniformLocation(m_Program, "uPretransformed");
  m_Viewport = glGetUniformLocation(m_Program, "uViewport");
  m_WorldViewProj = glGetUniformLocation(m_Program, "uWorldViewProj");
  m_HasUpload = false;
  return true;
}

void FixedFunction::Drop() {
  m_Program = 0;
  m_HasUpload = false;
}

void FixedFunction::Apply(const State& state) {
  if (!m_Program) return;
  const bool all = !m_HasUpload;
  Upload(state, all);
  // The matrix is only sent for transformed draws; remember what the program really holds.
  float held[16];
  std::memcpy(held, m_Uploaded.worldViewProj, sizeof(held));
  const bool sentMatrix = all || !state.pretransformed;
  m_Uploaded = state;
  if (!sentMatrix) std::memcpy(m_Uploaded.worldViewProj, held, sizeof(held));
  m_HasUpload = true;
}

void FixedFunction::Upload(const State& s, bool all) {
  const State& u = m_Uploaded;
  bool stagesChanged = all;
  for (int i = 0; i < 2 && !stagesChanged; ++i) {
    const Stage& a = s.stages[i];
    const Stage& b = u.stages[i];
    stagesChanged = a.colorOp != b.colorOp || a.colorArg1 != b.colorArg1 || a.colorArg2 != b.colorArg2 ||
                    a.alphaOp != b.alphaOp || a.alphaArg1 != b.alphaArg1 || a.alphaArg2 != b.alphaArg2 ||
                    a.texCoordIndex != b.texCoordIndex || a.hasTexture != b.hasTexture;
  }
  if (stagesChanged) {
    GLint color[8], alpha[8], info[4];
    for (int i = 0; i < 2; ++i) {
      const Stage& st = s.stages[i];
      const GLint c[4] = {GLint(st.colorOp), GLint(st.colorArg1), GLint(st.colorArg2), 0};
      const GLint a[4] = {GLint(st.alphaOp), GLint(st.alphaArg1), GLint(st.alphaArg2), 0};
      std::memcpy(color + 4 * i, c, sizeof(c));
      std::memcpy(alpha + 4 * i, a, sizeof(a));
      info[2 * i] = st.hasTexture ? 1 : 0;
      info[2 * i + 1] = GLint(st.texCoordIndex);
    }
    glUniform4iv(m_ColorStage, 2, color);
    glUniform4iv(m_AlphaStage, 2, alpha);
    glUniform2iv(m_TexInfo, 2, info);
  }
  if (all || s.textureFactor != u.textureFactor) {
    float c[4];
    UnpackColor(s.textureFactor, c);
    glUniform4fv(m_TFactor, 1, c);
  }
  if (all || s.alphaTest != u.alphaTest || s.alphaFunc != u.alphaFunc || s.alphaRef != u.alphaRef) {
    glUniform3i(m_AlphaTest, s.alphaTest ? 1 : 0, GLint(s.alphaFunc), GLint(s.alphaRef & 0xFF));
  }
  if (all || s.pretransformed != u.pretransformed) glUniform1i(m_Pretransformed, s.pretransformed ? 1 : 0);
  if (all || std::memcmp(s.viewport, u.viewport, sizeof(s.viewport)) != 0) glUniform4fv(m_Viewport, 1, s.viewport);
  if (all || (!s.pretransformed && std::memcmp(s.worldViewProj, u.worldViewProj, sizeof(s.worldViewProj)) != 0)) {
    glUniformMatrix4fv(m_WorldViewProj, 1, GL_FALSE, s.worldViewProj);
  }
}

}  // namespace gpu
