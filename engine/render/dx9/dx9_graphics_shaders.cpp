// Shader packages of the device: the compiled pass programs, the package file
// and the screen copies the multi-pass packages draw through.

#include <algorithm>
#include <cctype>

#include "engine/platform/gpu/device.h"
#include "engine/platform/gpu/pixel_shader.h"
#include "engine/render/dx9/dx9_graphics.h"
#include "engine/render/dx9/dx9_shader.h"
#include "engine/script/lua_table_iterator.h"
#include "engine/script/script_helper.h"
#include "engine/util/logger.h"
#include "engine/util/memory_reader.h"
#include "engine/vfs/vfs.h"

namespace {

const char* const kPackageFile = "shaders/shaderpackages.lua";

// The lambda takes an unsigned char because tolower is undefined for the negative values a plain
// char may hold.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// Accepts both kinds of slash and drops only the last extension: "shaders/blur.v2.glsl" gives
// "blur.v2". Upper and lower case are kept.
std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// Lua numbers arrive as doubles; whole ones are printed without decimals, so 2.0 reads "2" while
// 1.5 reads "1.500000".
std::string NumberText(double value) {
  const int64_t whole = int64_t(value);
  return double(whole) == value ? std::to_string(whole) : std::to_string(value);
}

}  // namespace

// Drops the old packages, stores the source text of each shader file under its base name, then
// builds the packages from the Lua file. Nothing is compiled by this method itself; CompileProgram
// does that for a program on request.
void Dx9Graphics::LoadShaderPackages() {
  if (!m_SupportsPS30 || !m_Device) return;
  m_Device->SetPixelShader(nullptr);
  // Has to be read before ReleaseShaderPackages empties the map, or a reload could not be told
  // from a first load.
  const bool reload = !m_Packages.empty();
  ReleaseShaderPackages();
  std::vector<std::string> files;
  vfs::VFS::Instance().ListFiles(files, "shaders", "glsl", true);
  for (const std::string& file : files) {
    const std::string name = BaseName(file);
    if (m_ShaderPrograms.count(name)) continue;  // the first of a name wins
    util::MemoryReader record;
    if (!vfs::VFS::Instance().GetFile(file, record) || !record.m_Data) {
      KL3_LOG(MSG_ERROR, "Shader file not found: ", file);
      continue;
    }
    // The entry is created only once the file has been read, so an unreadable file leaves its name
    // free for a later one with the same base name.
    ShaderProgram& program = m_ShaderPrograms[name];
    program.m_Path = file;
    program.m_Source.assign(reinterpret_cast<const char*>(record.m_Data), record.m_Size);
  }
  // Comes after the loop because the packages look up their programs by name in m_ShaderPrograms.
  ReadShaderPackages(kPackageFile);
  // Never keep a package that the release above deleted.
  m_DefaultFontOutline = GetShaderPackage("DefaultFontOutline");
  m_DefaultFontFill = GetShaderPackage("DefaultFontFill");
  if (reload) DX9Shader::ReloadShader(this);
}

// Compiles on first request and returns the stored result from then on. The program keeps
// ownership of the compiled shader.
gpu::PixelShader* Dx9Graphics::CompileProgram(ShaderProgram* program) {
  if (!program) return nullptr;
  // After a failed attempt m_Compiled is null, so later calls return null without compiling or
  // logging again. Only a fresh ShaderProgram, as made by LoadShaderPackages, gets another try.
  if (program->m_Tried) return program->m_Compiled.get();
  program->m_Tried = true;
  const std::string& path = program->m_Path;
  KL3_LOG(MSG_COMMENT, "Compiling shader ", path);
  std::unique_ptr<gpu::PixelShader> shader;
  std::string errors;
  if (!m_Device || m_Device->CreatePixelShader(program->m_Source, &shader, &errors) != 0 || !shader) {
    KL3_LOG(MSG_ERROR, "Shader compilation failed: ", errors);
    return nullptr;
  }
  KL3_LOG(MSG_COMMENT, "Constants for shader: ");
  int32_t i = 0;
  for (const gpu::PixelShader::Constant& c : shader->GetConstants()) {
    KL3_LOG(MSG_COMMENT, i++, " : ", c.m_Name, " type ", int32_t(c.m_Type));
  }
  KL3_LOG(MSG_COMMENT, "Successfully compiled and created shader ", path);
  program->m_Compiled = std::move(shader);
  // The text is not needed again, because m_Tried rules out a second compilation. clear alone
  // would keep the memory reserved.
  program->m_Source.clear();
  program->m_Source.shrink_to_fit();
  return program->m_Compiled.get();
}

// The result points into m_ShaderPrograms and becomes invalid when ReleaseShaderPackages clears
// that map.
ShaderProgram* Dx9Graphics::FindShaderProgram(const std::string& baseName) {
  auto it = m_ShaderPrograms.find(baseName);
  return it == m_ShaderPrograms.end() ? nullptr : &it->second;
}

// Expects a global table of packages, each holding numbered passes. An entry Blur = { [1] = {
// Fragment = "blurx", Radius = 2.0 } } gives package "Blur", whose first pass uses the program
// "blurx" and has a parameter "Radius".
void Dx9Graphics::ReadShaderPackages(const std::string& file) {
  namespace sh = script::ScriptHelper;
  LuaPlus::LuaState* state = sh::CreateState(false);
  if (!state || !sh::DoFile(state, file)) {
    if (state) LuaPlus::LuaState::Destroy(state);
    KL3_LOG(MSG_ERROR, "Unable to load shader package data ", file);
    return;
  }
  {
    // The enclosing block ends the life of this object, and of the iterators, before the state
    // they refer to is destroyed.
    const LuaPlus::LuaObject packages = state->GetGlobal("ShaderPackages");
    if (!packages.IsTable()) {
      KL3_LOG(MSG_ERROR, "Unable to load shader package data - no ShaderPackages table");
    } else {
      for (LuaPlus::LuaTableIterator it(packages); it.IsValid(); it.Next()) {
        if (!it.GetKey().IsString() || !it.GetValue().IsTable()) continue;
        const std::string name = it.GetKey().GetString();
        KL3_LOG(MSG_COMMENT, "Parsing shader package ", name);
        auto shader = std::make_unique<DX9Shader>(this);
        shader->SetName(name);
        for (LuaPlus::LuaTableIterator pass(it.GetValue()); pass.IsValid(); pass.Next()) {
          if (!pass.GetKey().IsNumber() || !pass.GetValue().IsTable()) continue;
          const double number = pass.GetKey().GetNumber();
          KL3_LOG(MSG_COMMENT, "  Pass #", NumberText(number));
          // Three slots; a number outside them would name no pass.
          if (number < 1.0 || number > DX9Shader::kMaxPasses || double(int32_t(number)) != number) {
            KL3_LOG(MSG_BADDATA, "Pass ", NumberText(number), " of shader package ", name,
                    " is outside 1..3 and is skipped");
            continue;
          }
          const int32_t n = int32_t(number);
          ShaderProgram* program = nullptr;
          std::vector<ShaderParameter> parameters;
          for (LuaPlus::LuaTableIterator entry(pass.GetValue()); entry.IsValid(); entry.Next()) {
            if (!entry.GetKey().IsString()) continue;
            const std::string key = entry.GetKey().GetString();
            // Only the keywords are compared in lower case; a parameter keeps its original
            // spelling as its name.
            const std::string lower = Lower(key);
            // Vertex and geometry entries are accepted but ignored, so they are not mistaken for
            // parameters.
            if (lower == "vertex" || lower == "geometry") continue;
            if (lower == "fragment") {
              if (!entry.GetValue().IsString()) continue;
              const std::string fragment = entry.GetValue().GetString();
              KL3_LOG(MSG_COMMENT, "Shader = ", fragment);
              // The name must match the shader's base name exactly, including case and without
              // extension. When it is not found, the pass is still set, with a null program.
              program = FindShaderProgram(fragment);
              if (!program) KL3_LOG(MSG_ERROR, "    Pixel shader ", fragment, " isn't compiled");
              continue;
            }
            ShaderParameter parameter;
            parameter.m_Name = key;
            if (ReadShaderParameter(entry.GetValue(), &parameter) == eParameterRead::Read) {
              parameters.push_back(parameter);
            } else {
              KL3_LOG(MSG_BADDATA, "Parameter in definition for ", name, "[", n, "].", key,
                      " is invalid (must be float or array of floats)");
            }
          }
          // Lua counts the passes 1 to 3, the slots run from 0 to 2.
          shader->SetPass(n - 1, program);
          // The pass collected last supplies the defaults.
          shader->AddParameters(parameters, true);
        }
        if (shader->IsValid()) {
          m_Packages[name] = std::move(shader);
          KL3_LOG(MSG_COMMENT, "  Package ready");
        } else {
          KL3_LOG(MSG_COMMENT, "  Package discarded (no valid shader sets)");
        }
      }
    }
  }
  LuaPlus::LuaState::Destroy(state);
}

// The order is deliberate: the device lets go of the pixel shader first, then the packages go, and
// only then the programs their passes point to. The two font pointers lead into m_Packages, so
// they must not outlive it.
void Dx9Graphics::ReleaseShaderPackages() {
  if (DX9Shader::s_Current && m_Device) m_Device->SetPixelShader(nullptr);
  m_Packages.clear();
  m_ShaderPrograms.clear();
  m_DefaultFontOutline = m_DefaultFontFill = nullptr;
}

// Returns a clone, separate from the shared package that GetShaderPackage gives out and m_Packages
// owns. An unknown name gives null.
Shader* Dx9Graphics::FindShaderPackage(const std::string& name) {
  Shader* package = GetShaderPackage(name);
  return package ? package->Clone() : nullptr;
}

Shader* Dx9Graphics::GetActiveShader() { return DX9Shader::s_Current; }

Shader* Dx9Graphics::GetShaderPackage(const std::string& name) {
  auto it = m_Packages.find(name);
  return it == m_Packages.end() ? nullptr : it->second.get();
}

// Does nothing without a current shader or while either side of the texture size is still zero.
void Dx9Graphics::ApplyShaderParams() {
  if (DX9Shader::s_Current && m_TextureWidth > 0.0f && m_TextureHeight > 0.0f) {
    DX9Shader::s_Current->SetTexelSize(m_TextureWidth, m_TextureHeight);
  }
}

gpu::Surface* Dx9Graphics::GetPingPongSurface(int32_t index) {
  if (index < 0 || index >= 2) return nullptr;
  // The copies are made on first request, and only if they are due and neither exists yet. The
  // result can still be null if making them did not succeed.
  if (m_FrameCopiesDue && !m_FrameCopies[0].texture && !m_FrameCopies[1].texture) MakeFrameCopies();
  return m_FrameCopies[index].surface;
}

gpu::Texture* Dx9Graphics::GetPingPongTexture(int32_t index) {
  // Going through GetPingPongSurface first gives the copies their chance to be made before the
  // texture is read.
  return GetPingPongSurface(index) ? m_FrameCopies[index].texture.get() : nullptr;
}

// Binds a texture that has no Image behind it. The stage's entry is cleared so that DrawVertex2D
// and SetTexture do not go on using the previous image; the caller passes the size to the shader
// itself.
void Dx9Graphics::SetGpuTexture(uint32_t stage, gpu::Texture* texture) {
  if (!m_Device) return;
  ++m_TextureBinds[0];
  m_Device->SetTexture(stage, texture);
  if (stage < 2) m_StageImages[stage] = nullptr;
}
