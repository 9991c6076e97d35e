/*
 * Turns a fixed-function state into GLSL text, compiles and links it on first need, and keeps the
 * program in a map. Apply is the entry point: it packs the state into a key, has Find fetch or
 * build the program when the key changes, makes it current, and lets Send upload the uniforms that
 * differ. The key holds what shapes the source text; colours, the alpha reference, viewport and
 * matrix are uniforms and cause no new program. A GL context must be current for everything but
 * generating the text and the key.
 */
#include "engine/platform/gpu/fixed_function.h"

#include <cstring>

#include "engine/platform/gpu/gl.h"
#include "engine/platform/gpu/gpu_types.h"
#include "engine/util/logger.h"

namespace gpu {
namespace {

// Pre-transformed vertices are pixel positions whose pixel centres lie on whole
// numbers; GL puts centres on halves, so every position moves half a pixel.
// Rows are stored top first in every target, so no flip is needed here; the
// flip happens once, when the back buffer is shown in the window.
const char* kVertexHeader = R"(#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv0;
layout(location = 3) in vec2 aUv1;
layout(location = 4) in float aSlot;
uniform vec4 uViewport;
uniform mat4 uWorldViewProj;
out vec4 vColor;
out vec2 vUv0;
out vec2 vUv1;
flat out float vSlot;
)";

// Position w holds the reciprocal of clip w, and a value of zero or less counts as w = 1.
// Multiplying x, y and z by w cancels GL's divide, so the pixel position survives while colours
// and coordinates still interpolate with perspective. In a 640-wide viewport at 0, pixel x = 0
// maps to 0.5 / 640 * 2 - 1, about -0.998, the centre of the first column.
const char* kScreenVertexMain = R"(void main() {
  float w = aPosition.w > 0.0 ? 1.0 / aPosition.w : 1.0;
  vec2 ndc = (aPosition.xy - uViewport.xy + 0.5) / uViewport.zw * 2.0 - 1.0;
  gl_Position = vec4(ndc * w, (aPosition.z * 2.0 - 1.0) * w, w);
  vColor = aColor;
  vUv0 = aUv0;
  vUv1 = aUv1;
  vSlot = aSlot;
}
)";

// Clip space has y up and depth 0..1, and pixel centres on whole numbers.
const char* kWorldVertexMain = R"(void main() {
  vec4 p = uWorldViewProj * vec4(aPosition.xyz, 1.0);
  gl_Position = vec4(p.x + p.w / uViewport.z, -p.y + p.w / uViewport.w, p.z * 2.0 - p.w, p.w);
  vColor = aColor;
  vUv0 = aUv0;
  vUv1 = aUv1;
  vSlot = aSlot;
}
)";

// Builds the GLSL expression for one stage argument. The low four bits pick the source, and a
// source not listed here, Specular included, reads as zero. Complement is applied before
// AlphaReplicate, so Texture with both bits gives one minus the texture's alpha in all four
// channels.
std::string Argument(uint32_t a) {
  std::string v;
  switch (a & 0xF) {
    case eTexArg::Diffuse: v = "vColor"; break;
    case eTexArg::Current: v = "current"; break;
    case eTexArg::Texture: v = "tex"; break;
    case eTexArg::TFactor: v = "uTFactor"; break;
    default: v = "vec4(0.0)"; break;
  }
  if (a & eTexArg::Complement) v = "(vec4(1.0) - " + v + ")";
  if (a & eTexArg::AlphaReplicate) v = "vec4((" + v + ").a)";
  return v;
}

std::string Operation(uint32_t op, const std::string& a1, const std::string& a2) {
  switch (op) {
    case eTexOp::SelectArg1: return a1;
    case eTexOp::SelectArg2: return a2;
    case eTexOp::Modulate2X: return "(" + a1 + " * " + a2 + " * 2.0)";
    case eTexOp::Modulate4X: return "(" + a1 + " * " + a2 + " * 4.0)";
    case eTexOp::Add: return "(" + a1 + " + " + a2 + ")";
    // Weights the first argument by current.a and the second by the rest; current is still the
    // previous stage's result here.
    case eTexOp::BlendCurrentAlpha: return "mix(" + a2 + ", " + a1 + ", current.a)";
    case eTexOp::DotProduct3:
      // Maps 0..1 channels to -1..1 before the dot product: (0.5, 0.5, 1.0) with itself becomes
      // (0, 0, 1) and gives 1.
      return "vec4(clamp(dot(" + a1 + ".rgb * 2.0 - 1.0, " + a2 + ".rgb * 2.0 - 1.0), 0.0, 1.0))";
    default: return "(" + a1 + " * " + a2 + ")";
  }
}

const char* Coordinates(uint32_t index) { return index == 0 ? "vUv0" : index == 1 ? "vUv1" : "vec2(0.0)"; }

// The alpha test compares the 8-bit alpha with the reference.
const char* Comparison(uint32_t func) {
  // The names a and r must match the locals that FragmentSource declares before the test.
  switch (func) {
    case eCmp::Never: return "false";
    case eCmp::Less: return "a < r";
    case eCmp::Equal: return "a == r";
    case eCmp::LessEqual: return "a <= r";
    case eCmp::Greater: return "a > r";
    case eCmp::NotEqual: return "a != r";
    case eCmp::GreaterEqual: return "a >= r";
    default: return nullptr;  // always passes
  }
}

// Packs a stage into bits 0 to 36, leaving the bits from 37 up to KeyOf. Operations take 5 bits
// and arguments 6, four for the source and two for the modifiers. Colour Modulate (4) of Texture
// (2) and Current (1) gives 4 + (2 << 5) + (1 << 11) = 2116. A new field that changes the
// generated source must be added here, or two different states would share one program.
uint64_t PackStage(const FixedFunction::Stage& s) {
  // Indices from 2 up all generate vec2(0.0), so they share one key value.
  const uint64_t coords = s.texCoordIndex < 2 ? s.texCoordIndex : 2;
  return uint64_t(s.colorOp & 0x1F) | uint64_t(s.colorArg1 & 0x3F) << 5 | uint64_t(s.colorArg2 & 0x3F) << 11 |
         uint64_t(s.alphaOp & 0x1F) << 17 | uint64_t(s.alphaArg1 & 0x3F) << 22 |
         uint64_t(s.alphaArg2 & 0x3F) << 28 | coords << 34 | uint64_t(s.hasTexture ? 1 : 0) << 36;
}

// Splits ARGB into RGBA floats: 0x80FF4000 gives about (1.0, 0.251, 0.0, 0.502).
void UnpackColor(uint32_t argb, float out[4]) {
  out[0] = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
  out[1] = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
  out[2] = static_cast<float>(argb & 0xFF) / 255.0f;
  out[3] = static_cast<float>(argb >> 24) / 255.0f;
}

uint32_t Compile(GLenum kind, const char* source) { return CompileShader(kind, source, "fixed-function"); }

}  // namespace

uint32_t CompileShader(uint32_t kind, const char* source, const char* what) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char text[1024] = {};
    glGetShaderInfoLog(shader, sizeof(text) - 1, nullptr, text);
    KL3_LOG(MSG_ERROR, "Unable to compile the ", what, " program: ", text);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

uint32_t LinkProgram(uint32_t vertexShader, uint32_t fragmentShader, const char* what) {
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertexShader);
  glAttachShader(program, fragmentShader);
  glLinkProgram(program);
  // While attached, a shader is only flagged by glDeleteShader; detaching lets the caller's delete
  // really free it.
  glDetachShader(program, vertexShader);
  glDetachShader(program, fragmentShader);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char text[1024] = {};
    glGetProgramInfoLog(program, sizeof(text) - 1, nullptr, text);
    KL3_LOG(MSG_ERROR, "Unable to link the ", what, " program: ", text);
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

std::string FixedFunction::FragmentSource(const State& state) {
  bool sampled[2] = {false, false};
  // Must stop at the same stage as the generating loop below, or the text could read a coordinate
  // that was never declared.
  for (int s = 0; s < 2 && state.stages[s].colorOp > eTexOp::Disable; ++s) {
    const uint32_t index = state.stages[s].texCoordIndex;
    if (state.stages[s].hasTexture && index < 2) sampled[index] = true;
  }
  // Both slots are sampled, so coordinate derivatives stay those of uniform control flow.
  const bool slotted = state.slots > 1 && state.stages[0].hasTexture && state.stages[0].colorOp > eTexOp::Disable;
  // Only what is read is declared, so unused coordinates are never interpolated.
  std::string src =
      "#version 330 core\n"
      "in vec4 vColor;\n" + std::string(sampled[0] ? "in vec2 vUv0;\n" : "") + (sampled[1] ? "in vec2 vUv1;\n" : "") +
      "uniform sampler2D uTexture0;\nuniform sampler2D uTexture1;\n" +
      std::string(slotted ? "flat in float vSlot;\nuniform sampler2D uSlot1;\n" : "") +
      "uniform vec4 uTFactor;\nuniform int uAlphaRef;\n"
      "out vec4 fragColor;\n"
      "void main() {\n"
      "  vec4 current = vColor;\n"
      "  vec4 tex;\n";
  for (int s = 0; s < 2; ++s) {
    const Stage& st = state.stages[s];
    // A disabled stage ends the chain.
    if (st.colorOp <= eTexOp::Disable) break;
    // An unbound stage samples as opaque white, so modulating with it leaves the other argument.
    if (s == 0 && slotted) {
      const std::string c = Coordinates(st.texCoordIndex);
      src += "  {\n    vec4 t0 = texture(uTexture0, " + c + ");\n    vec4 t1 = texture(uSlot1, " + c +
             ");\n    tex = vSlot < 0.5 ? t0 : t1;\n  }\n";
    } else {
      src += st.hasTexture ? "  tex = texture(uTexture" + std::to_string(s) + ", " + Coordinates(st.texCoordIndex) + ");\n"
                           : std::string("  tex = vec4(1.0);\n");
    }
    // Colour and alpha go into locals first, so the alpha operation still sees the old current
    // rather than this stage's new colour.
    src += "  {\n    vec3 rgb = " + Operation(st.colorOp, Argument(st.colorArg1), Argument(st.colorArg2)) + ".rgb;\n";
    // The dot product fills alpha as well, so the stage's alpha operation is ignored.
    if (st.colorOp == eTexOp::DotProduct3) {
      src += "    float alpha = rgb.r;\n";
    } else if (st.alphaOp <= eTexOp::Disable) {
      src += "    float alpha = current.a;\n";
    } else {
      src += "    float alpha = " + Operation(st.alphaOp, Argument(st.alphaArg1), Argument(st.alphaArg2)) + ".a;\n";
    }
    // Each stage saturates before the next one reads it: Modulate2X of 0.8 and 0.9 gives 1.44,
    // stored as 1.0.
    src += "    current = clamp(vec4(rgb, alpha), 0.0, 1.0);\n  }\n";
  }
  if (state.alphaTest) {
    if (const char* test = Comparison(state.alphaFunc)) {
      src += "  float a = floor(current.a * 255.0 + 0.5);\n  float r = float(uAlphaRef);\n";
      src += std::string("  if (!(") + test + ")) discard;\n";
    }
  }
  src += "  fragColor = current;\n}\n";
  return src;
}

FixedFunction::Key FixedFunction::KeyOf(const State& s) {
  // Bit 0 is the enable and the function sits above it: GreaterEqual (7) gives 1 | 14 = 15. With
  // the test off the function is left out, so it cannot split otherwise equal states.
  const uint64_t test = s.alphaTest ? (1u | (s.alphaFunc & 0xF) << 1) : 0u;
  const uint64_t slots = s.slots > 1 && s.stages[0].hasTexture ? 1 : 0;
  return {PackStage(s.stages[0]) | uint64_t(s.pretransformed ? 1 : 0) << 37 | slots << 38,
          PackStage(s.stages[1]) | test << 37};
}

uint32_t FixedFunction::VertexShader(bool pretransformed) {
  uint32_t& shader = pretransformed ? m_ScreenVertexShader : m_WorldVertexShader;
  // A refused compile leaves the member at 0, so the next program that needs this stage tries
  // again.
  if (!shader) {
    shader = Compile(GL_VERTEX_SHADER,
                     (std::string(kVertexHeader) + (pretransformed ? kScreenVertexMain : kWorldVertexMain)).c_str());
  }
  return shader;
}

void FixedFunction::Release() {
  // Refused entries have name 0, which glDeleteProgram ignores.
  for (auto& entry : m_Programs) glDeleteProgram(entry.second.name);
  m_Programs.clear();
  if (m_ScreenVertexShader) glDeleteShader(m_ScreenVertexShader);
  if (m_WorldVertexShader) glDeleteShader(m_WorldVertexShader);
  m_ScreenVertexShader = m_WorldVertexShader = 0;
  // It points into the map just cleared; null also makes the next Apply look up and bind again,
  // whatever key is remembered.
  m_Current = nullptr;
}

FixedFunction::Program* FixedFunction::Find(const State& state) {
  const Key key = KeyOf(state);
  auto it = m_Programs.find(key);
  // A program the driver refused is kept without a name: it was logged once
  // and is not compiled again at every draw.
  if (it != m_Programs.end()) return it->second.name ? &it->second : nullptr;
  Program p;
  const uint32_t vs = VertexShader(state.pretransformed);
  const uint32_t fs = vs ? Compile(GL_FRAGMENT_SHADER, FragmentSource(state).c_str()) : 0;
  if (fs) {
    p.name = LinkProgram(vs, fs, "fixed-function");
    // The fragment stage serves this one program, while the vertex stage stays for others to link
    // with.
    glDeleteShader(fs);
  }
  if (!p.name) {
    m_Programs.emplace(key, p);
    return nullptr;
  }
  // glUniform calls write to the current program, so the new one is bound while its samplers get
  // their texture units.
  glUseProgram(p.name);
  glUniform1i(glGetUniformLocation(p.name, "uTexture0"), 0);
  glUniform1i(glGetUniformLocation(p.name, "uTexture1"), 1);
  glUniform1i(glGetUniformLocation(p.name, "uSlot1"), 2);
  // A uniform the linked program does not use has location -1, which glUniform calls ignore, so
  // Send needs no checks.
  p.textureFactor = glGetUniformLocation(p.name, "uTFactor");
  p.alphaRef = glGetUniformLocation(p.name, "uAlphaRef");
  p.viewport = glGetUniformLocation(p.name, "uViewport");
  p.worldViewProj = glGetUniformLocation(p.name, "uWorldViewProj");
  // Puts back the program m_Current names, because a caller may not go on to switch.
  if (m_Current) glUseProgram(m_Current->name);
  return &m_Programs.emplace(key, p).first->second;
}

void FixedFunction::Apply(const State& state) {
  const Key key = KeyOf(state);
  // The null check matters after Forget, which leaves the key matching although another program is
  // bound.
  if (key != m_CurrentKey || !m_Current) {
    Program* program = Find(state);
    if (!program) return;  // logged; the last good program stays
    // Map entries do not move when others are inserted, so this pointer holds until Release.
    m_Current = program;
    m_CurrentKey = key;
    glUseProgram(program->name);
  }
  Send(*m_Current, state);
}

// Each program keeps its own uniforms; send only what this one has not seen.
void FixedFunction::Send(Program& p, const State& s) {
  const bool all = !p.hasSent;
  // A reference, not a copy: each field is compared before the line that updates it.
  const State& u = p.sent;
  if (all || s.textureFactor != u.textureFactor) {
    float c[4];
    UnpackColor(s.textureFactor, c);
    glUniform4fv(p.textureFactor, 1, c);
    p.sent.textureFactor = s.textureFactor;
  }
  if (all || s.alphaRef != u.alphaRef) {
    glUniform1i(p.alphaRef, GLint(s.alphaRef & 0xFF));
    p.sent.alphaRef = s.alphaRef;
  }
  if (all || std::memcmp(s.viewport, u.viewport, sizeof(s.viewport)) != 0) {
    glUniform4fv(p.viewport, 1, s.viewport);
    std::memcpy(p.sent.viewport, s.viewport, sizeof(s.viewport));
  }
  // Only the programs for transformed vertices have a matrix.
  if (!s.pretransformed && (all || std::memcmp(s.worldViewProj, u.worldViewProj, sizeof(s.worldViewProj)) != 0)) {
    // GL_FALSE takes the sixteen floats column by column, so a translation sits in elements 12 to
    // 14.
    glUniformMatrix4fv(p.worldViewProj, 1, GL_FALSE, s.worldViewProj);
    std::memcpy(p.sent.worldViewProj, s.worldViewProj, sizeof(s.worldViewProj));
  }
  p.hasSent = true;
}

}  // namespace gpu
