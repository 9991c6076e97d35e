/*
 * Holds what the effect kinds share: the factory that makes them by type name, loading and saving
 * through Lua files, the playback keys, and the limits on file names and particle counts. Load
 * checks the path, runs the file in a temporary Lua state and passes that state to the kind's
 * LoadState; SaveToFile goes the other way through SaveState.
 */
#include "engine/cutscene/vfx_entry.h"

#include <algorithm>
#include <memory>

#include "engine/cutscene/part_cutscene.h"
#include "engine/cutscene/ui_cutscene.h"
#include "engine/cutscene/vfx_p2d.h"
#include "engine/cutscene/vfx_snow_layer.h"
#include "engine/cutscene/video.h"
#include "engine/script/lua_state.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/util/logger.h"

namespace cutscene {

VFXEntry::Factory& VFXEntry::GetFactory() {
  // Built before the registration below, which fills it directly: calling GetFactory from that
  // initialiser would enter its own initialisation again.
  static VFXEntry::Factory s_Factory;
  // The kinds of this module are known from the first use on.
  static const bool s_Registered = [] {
    s_Factory.Register("video", &Video::Create, false);
    s_Factory.Register("uianim", &UICutscene::Create, false);
    s_Factory.Register("SnowVFX", &VFXSnowLayer::Create, false);
    s_Factory.Register("PartCutscene", &ParticleSystem::Create, false);
    s_Factory.Register("P2DVFX", &VFXP2D::Create, false);
    return true;
  }();
  (void)s_Registered;
  return s_Factory;
}

bool IsEntryPath(const std::string& path) {
  if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) return false;
  if (path.size() >= 2 && path[1] == ':') return false;  // a drive letter
  size_t start = 0;
  // Whole segments are compared, so "fx/../a" is refused and "fx/a..b" passes.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (path.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

void VFXEntry::OnPlaybackKey(int32_t key) {
  constexpr int32_t kKeyL = 76, kKeyP = 80, kKeyR = 82;
  switch (key) {
    case kKeyL:
      m_Looping = !m_Looping;
      break;
    case kKeyP:
      m_Paused = !m_Paused;
      break;
    case kKeyR:
      SetTime(0.0f);
      break;
    default:
      break;
  }
}

int32_t BoundParticleCount(int32_t count, const char* what) {
  constexpr int32_t kMaxParticles = 10000;
  if (count >= 0 && count <= kMaxParticles) return count;
  const int32_t bounded = std::clamp(count, 0, kMaxParticles);
  KL3_LOG(MSG_BADDATA, what, " ", count, " bounded to ", bounded);
  return bounded;
}

bool VFXEntry::SaveToFile(const std::string& path) {
  script::WriteLua writer;
  if (!writer.Open(path)) return false;
  return SaveState(writer);
}

bool VFXEntry::Load(const std::string& path) {
  // Clearing comes first, so a refused or failing file does not leave the former content in place.
  Clear();
  if (!IsEntryPath(path)) {
    KL3_LOG(MSG_BADDATA, "Refused cutscene file name ", path);
    return false;
  }
  // Entry files build tables and call nothing, so no standard library is bound.
  LuaPlus::LuaState* state = script::ScriptHelper::CreateState(false);
  const bool ran = state != nullptr && script::ScriptHelper::DoFile(state, path);
  if (ran) {
    m_Name = path;
    LoadState(state);
  } else {
    KL3_LOG(MSG_ERROR, "\t Error loading VFX system ", GetEntryType(), " file from ", path);
  }
  // The state ends here on either outcome, so LoadState has to copy what it needs and keep no Lua
  // object.
  if (state != nullptr) LuaPlus::LuaState::Destroy(state);
  return ran;
}

}  // namespace cutscene
