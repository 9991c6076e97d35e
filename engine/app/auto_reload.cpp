/*
 * Keeps a table from key code to action, filled with two actions at construction, and looks a
 * pressed key up in it.
 */
#include "engine/app/auto_reload.h"

#include "engine/render/font_manager.h"
#include "engine/res/res_man.h"

namespace {

void ReloadFonts(void*) { FontManager::Instance().RestoreFonts(); }
// Locked resources stay; everything else gives its data back.
void ReleaseResources(void*) { res::ResMan::Instance().ReleaseUnused(true); }

}  // namespace

AutoReload& AutoReload::Instance() {
  static AutoReload s_Reload;
  return s_Reload;
}

AutoReload::AutoReload(input::Keyboard* keyboard) : input::KeyboardListener(keyboard) {
  AddReload('F', &ReloadFonts, nullptr);
  AddReload('I', &ReleaseResources, nullptr);
}

void AutoReload::AddReload(int32_t keyCode, Callback callback, void* user) {
  const uint32_t key = static_cast<uint32_t>(keyCode);
  // A second registration for a key is dropped before anything is allocated.
  if (m_Reloads.Find(key)) return;
  m_Reloads.AddHashed(key, new ReloadData{keyCode, callback, user});
}

void AutoReload::KeyDown(const input::KeyState& key) {
  // Both modifiers are tested first, so ordinary typing does not reach the table.
  if (!input::IsCtrlDown() || !input::IsAltDown()) return;
  const ReloadData* entry = m_Reloads.Find(static_cast<uint32_t>(key.m_Code));
  if (entry && entry->m_Callback) entry->m_Callback(entry->m_User);
}
