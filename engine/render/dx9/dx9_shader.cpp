/*
 * Runs pixel shader packages around ordinary drawing and carries their named values to the device.
 * Begin compiles the passes, remembers the shader it interrupts, and either binds the single pass
 * or redirects drawing into the first of two screen copies; End finishes the work and begins the
 * interrupted shader again. The setters ask ShouldStore whether a value goes straight to the
 * current pass or is kept for later. A package and its clones share pass programs by pointer, and
 * a registry of clones lets ReloadShader replace those pointers.
 */
#include "engine/render/dx9/dx9_shader.h"

#include <algorithm>

#include "engine/platform/gpu/device.h"
#include "engine/platform/gpu/pixel_shader.h"
#include "engine/render/dx9/dx9_graphics.h"
#include "engine/util/logger.h"

DX9Shader* DX9Shader::s_Current = nullptr;
DX9Shader* DX9Shader::s_CurrentSinglePass = nullptr;

namespace {

// Built on the first call, so it is ready however early a shader is cloned or destroyed. It holds
// plain pointers and owns none of the clones.
std::vector<DX9Shader*>& Registry() {
  static std::vector<DX9Shader*> s_Clones;
  return s_Clones;
}

// Drawn beyond the collected bounds, so filters that read neighbours see the edges.
constexpr float kMargin = 10.0f;

}  // namespace

const std::vector<DX9Shader*>& DX9Shader::Clones() { return Registry(); }

DX9Shader::DX9Shader(Dx9Graphics* graphics) : m_Graphics(graphics) {}

// End comes first, while the object is still whole, because it puts back the render target and the
// interrupted shader. For a shader that is not a clone the erase finds nothing to remove.
DX9Shader::~DX9Shader() {
  if (m_Active) End();
  if (s_Current == this) s_Current = nullptr;
  if (s_CurrentSinglePass == this) s_CurrentSinglePass = nullptr;
  std::vector<DX9Shader*>& clones = Registry();
  clones.erase(std::remove(clones.begin(), clones.end(), this), clones.end());
}

// A pass that was never tried counts as valid, which lets Begin get as far as compiling it. Once a
// pass was tried without a result, Begin stops here.
bool DX9Shader::IsValid() {
  if (!m_Passes[0]) return false;
  for (const ShaderProgram* pass : m_Passes) {
    if (pass && pass->m_Tried && !pass->m_Compiled) return false;
  }
  return true;
}

bool DX9Shader::SetPass(int32_t index, ShaderProgram* program) {
  if (index < 0 || index >= kMaxPasses) return false;
  m_Passes[index] = program;
  // The count follows the highest index set and never shrinks: setting pass 1 on an empty shader
  // gives a count of 2, yet IsValid stays false until pass 0 is filled.
  m_PassCount = std::max(m_PassCount, index + 1);
  return true;
}

ShaderProgram* DX9Shader::GetPass(int32_t index) const {
  return index >= 0 && index < kMaxPasses ? m_Passes[index] : nullptr;
}

gpu::PixelShader* DX9Shader::Program(int32_t index) const {
  ShaderProgram* pass = GetPass(index);
  return pass ? pass->m_Compiled.get() : nullptr;
}

// One pass being drawn takes values at once; everything else keeps them for
// the next application. A multi-pass shader outside Begin..End has no pass
// being drawn, so what is set then waits for the next Begin as well.
bool DX9Shader::ShouldStore() const { return !m_Sending && !(m_Active && m_PassCount == 1); }

// Only the argument matching kind is read: integer for Int, floats for the others, so the Int
// caller may pass a null floats.
void DX9Shader::SetNow(const std::string& name, eValue kind, const float* floats, int32_t integer) {
  gpu::PixelShader* pass = Program(m_CurrentPass);
  if (!pass) return;
  const int32_t handle = pass->GetConstantByName(name);
  if (handle < 0) return;  // the package does not use it
  int32_t result = 0;
  const char* suffix = ". Probably wrong type (tried float4)";
  switch (kind) {
    case eValue::Int:
      result = pass->SetInt(handle, integer);
      suffix = ". Probably wrong type (tried int)";
      break;
    case eValue::Float:
      result = pass->SetFloat(handle, floats[0]);
      suffix = ". Probably wrong type (tried float1)";
      break;
    case eValue::Float2: {
      // The device call takes four floats, so a pair such as (3, 5) is sent as (3, 5, 0, 0);
      // reading four from the caller's array would run past its end.
      const float v[4] = {floats[0], floats[1], 0.0f, 0.0f};
      result = pass->SetVector(handle, v);
      break;
    }
    case eValue::Float4: result = pass->SetVector(handle, floats); break;
  }
  if (result != 0) KL3_LOG(MSG_ERROR, "Failed to set pixel shader parameter ", name, suffix);
}

void DX9Shader::SetParameter(const std::string& name, int32_t value) {
  if (ShouldStore()) StoreParameter(name, value);
  else SetNow(name, eValue::Int, nullptr, value);
}

void DX9Shader::SetParameter(const std::string& name, const float value[4]) {
  if (ShouldStore()) StoreParameter(name, value);
  else SetNow(name, eValue::Float4, value, 0);
}

void DX9Shader::SetParameter2(const std::string& name, const float value[2]) {
  if (ShouldStore()) StoreParameter2(name, value);
  else SetNow(name, eValue::Float2, value, 0);
}

void DX9Shader::SetParameter(const std::string& name, float value) {
  if (ShouldStore()) StoreParameter(name, value);
  else SetNow(name, eValue::Float, &value, 0);
}

bool DX9Shader::Begin() {
  if (!IsValid()) return false;
  for (ShaderProgram* pass : m_Passes) {
    // Compiling comes before any state is touched, so a refused pass leaves the current shader and
    // render target as they were.
    if (pass && !m_Graphics->CompileProgram(pass)) return false;
  }
  gpu::Device* device = m_Graphics->GetGpuDevice();
  m_CurrentPass = 0;
  m_Active = true;
  // A shader begun twice must not record itself here, or its End would begin it once more and
  // leave it active.
  m_Previous = s_Current != this ? s_Current : nullptr;
  s_Current = this;
  if (m_PassCount == 1) {
    if (device) device->SetPixelShader(Program(0));
    // m_Active is already true, so with one pass ShouldStore answers false and setters called from
    // here on reach pass 0 directly.
    ApplyDefaults();
    ApplyParameters(false);
    m_Graphics->ApplyShaderParams();
    s_CurrentSinglePass = this;
    return true;
  }
  gpu::Surface* first = m_Graphics->GetPingPongSurface(0);
  gpu::Surface* second = m_Graphics->GetPingPongSurface(1);
  m_SavedTarget = device ? device->GetRenderTarget() : nullptr;
  if (device && first && second) {
    // The second copy is cleared first so that the first one is the bound target when Begin
    // returns; the caller's drawing then lands there.
    device->SetRenderTarget(second);
    m_Graphics->Clear(0, 1.0f, 0, true, true, true);
    device->SetRenderTarget(first);
    m_Graphics->Clear(0, 1.0f, 0, true, true, true);
  }
  m_Graphics->BeginBounds();
  return true;
}

void DX9Shader::End() {
  // An End without a running Begin drops the stored values and forgets the current shader, but
  // touches neither the device nor m_Previous.
  if (!IsValid() || !m_Active) {
    m_Values.clear();
    s_Current = s_CurrentSinglePass = nullptr;
    return;
  }
  m_Active = false;
  gpu::Device* device = m_Graphics->GetGpuDevice();
  if (m_PassCount > 1) {
    math::Vec2 min, max;
    m_Graphics->EndBounds(&min, &max);
    gpu::Surface* surfaces[2] = {m_Graphics->GetPingPongSurface(0), m_Graphics->GetPingPongSurface(1)};
    gpu::Texture* textures[2] = {m_Graphics->GetPingPongTexture(0), m_Graphics->GetPingPongTexture(1)};
    const bool drawn = min.x < 9999.0f && min.y < 9999.0f;
    if (drawn && device && surfaces[0] && surfaces[1]) {
      const GraphicsScreen& screen = Graphics::Screen();
      // The bounds limit the passes to the part drawn on: x from 100 to 200 becomes 90 to 210.
      min = min - math::Vec2(kMargin, kMargin);
      max = max + math::Vec2(kMargin, kMargin);
      // Bounds are back-buffer pixels; the quad builder works in screen units
      // and adds the game area's margin, which the bounds already hold.
      const math::Vec2 uv0(min.x * screen.m_InvWidth, min.y * screen.m_InvHeight);
      const math::Vec2 uv1(max.x * screen.m_InvWidth, max.y * screen.m_InvHeight);
      Vertex2D quad[6];
      const int32_t offsetX = screen.m_PixelOffsetX, offsetY = screen.m_PixelOffsetY;
      // The offsets are zeroed just for BuildQuad and must be put back, since the screen state is
      // shared with other drawing.
      Graphics::Screen().m_PixelOffsetX = Graphics::Screen().m_PixelOffsetY = 0;
      Graphics::BuildQuad(quad, uv0, uv1 - uv0, uv0, uv1, 0xFFFFFFFFu);
      Graphics::Screen().m_PixelOffsetX = offsetX;
      Graphics::Screen().m_PixelOffsetY = offsetY;
      m_Graphics->SetShaderParams(float(m_Graphics->GetWidth()), float(m_Graphics->GetHeight()));
      // Each pass reads the copy the last one wrote. With three passes: 0 to 1, 1 to 0, 0 to 1;
      // the swap after the last leaves source at 1, the copy holding the result. The caller's
      // drawing is in copy 0, hence the start values.
      int32_t target = 1, source = 0;
      for (int32_t p = 0; p < m_PassCount; ++p) {
        m_CurrentPass = p;
        device->SetRenderTarget(surfaces[target]);
        m_Graphics->Clear(0, 1.0f, 0, true, true, true);
        m_Graphics->SetGpuTexture(0, textures[source]);
        device->SetPixelShader(Program(p));
        ApplyDefaults();
        m_Sending = true;  // the values reach this pass at once
        ApplyParameters(false);
        m_Graphics->ApplyShaderParams();
        m_Sending = false;
        m_Graphics->DrawVertex2D(quad, 6, 3);
        std::swap(target, source);
      }
      m_CurrentPass = m_PassCount;
      if (m_SavedTarget) device->SetRenderTarget(m_SavedTarget);
      m_Graphics->SetGpuTexture(0, textures[source]);
      // The result is already shaded, so it goes onto the saved target without a pixel shader.
      device->SetPixelShader(nullptr);
      m_Graphics->DrawVertex2D(quad, 6, 3);
      m_Graphics->SetGpuTexture(0, nullptr);
    } else if (device && m_SavedTarget) {
      device->SetRenderTarget(m_SavedTarget);
    }
    m_SavedTarget = nullptr;
  }
  // Cleared before the interrupted shader begins again, so that its Begin does not record this one
  // as its own predecessor.
  s_Current = s_CurrentSinglePass = nullptr;
  if (m_Previous) {
    DX9Shader* previous = m_Previous;
    m_Previous = nullptr;
    previous->Begin();
  } else if (device) {
    device->SetPixelShader(nullptr);
  }
}

// Copies the defaults and the name but shares the pass programs, so a program compiled through one
// clone is ready for the others. The name matters later: ReloadShader finds the package by it.
Shader* DX9Shader::Clone() {
  auto* clone = new DX9Shader(m_Graphics);
  clone->m_PassCount = m_PassCount;
  clone->AddParameters(m_Defaults, true);
  for (int32_t i = 0; i < kMaxPasses; ++i) clone->m_Passes[i] = m_Passes[i];
  clone->m_Name = m_Name;
  Registry().push_back(clone);
  return clone;
}

void DX9Shader::ReloadShader(Dx9Graphics* graphics) {
  for (DX9Shader* clone : Registry()) {
    auto* package = static_cast<DX9Shader*>(graphics->GetShaderPackage(clone->m_Name));
    if (!package) continue;
    KL3_LOG(MSG_COMMENT, "Reloading ", clone->m_Name);
    // Only program pointers are replaced; the clone keeps its own pass count, defaults and values.
    for (int32_t i = 0; i < clone->m_PassCount && i < kMaxPasses; ++i) clone->m_Passes[i] = package->m_Passes[i];
  }
}
