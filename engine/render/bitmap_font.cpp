/*
 * Builds a bitmap font by running a Lua script and turning its Font table into glyph records that
 * refer to one image. Setup and Reload both end in LoadFile, which drops the old glyphs and
 * images, runs the script in a Lua state of its own and fills m_Glyphs; BindGlyphTexture later
 * hands the main or the alternate image to the device. Two names carry over between calls:
 * m_ImageFile is the resource to release and m_FontFile the script that Reload runs again.
 */
#include "engine/render/bitmap_font.h"

#include <algorithm>

#include "engine/render/graphics.h"
#include "engine/render/image.h"
#include "engine/res/res_man.h"
#include "engine/script/lua_state.h"
#include "engine/script/script_helper.h"
#include "engine/util/logger.h"

namespace {

// Null without a graphics instance or with an empty name, so a script that sets no Img makes
// LoadFile return false.
Image* LoadImage(const std::string& file) {
  Graphics* graphics = Graphics::Instance();
  return graphics && !file.empty() ? graphics->LoadImageFromFile(file) : nullptr;
}

// A one-character Glyph string gives its first byte as a signed byte, so bytes
// from 0x80 give codes from 0xFF80; otherwise GlyphID.
uint16_t GlyphCode(const LuaPlus::LuaObject& entry) {
  namespace sh = script::ScriptHelper;
  const std::string glyph = sh::GetTableString(entry, "Glyph", "");
  if (!glyph.empty()) return static_cast<uint16_t>(static_cast<int16_t>(static_cast<int8_t>(glyph[0])));
  return static_cast<uint16_t>(sh::GetTableInt(entry, "GlyphID", 0));
}

}  // namespace

BitmapFont::BitmapFont(std::string name) : Font(std::move(name)) { m_IsBitmap = true; }

BitmapFont::~BitmapFont() = default;

bool BitmapFont::Setup(const std::string& face, int32_t, int32_t, bool, uint8_t, int32_t weight) {
  m_Face = face;
  m_File = face;
  m_Weight = weight;
  return LoadFile(face);
}

// An empty name leaves the present alternate image alone. A name for which LoadImage gives null
// clears it, and BindGlyphTexture then falls back to the main image.
void BitmapFont::SetAltImage(const std::string& file) {
  if (!file.empty()) m_AltImage.reset(LoadImage(file));
}

// Releases by the name in m_ImageFile, so it has to run before LoadFile overwrites that name;
// Reload keeps this order.
void BitmapFont::ReleaseResources() {
  // A font kept to the process's end goes after the resource manager.
  if (m_Image && res::ResMan::IsAlive()) res::ResMan::Instance().ReleaseResource(m_ImageFile);
}

void BitmapFont::Reload() {
  ReleaseResources();
  LoadFile(m_FontFile);
}

void BitmapFont::BindGlyphTexture(bool alternate) {
  Image* image = alternate && m_AltImage ? m_AltImage.get() : m_Image.get();
  Graphics* graphics = Graphics::Instance();
  if (image && graphics) graphics->SetTexture(0, image);
}

bool BitmapFont::LoadFile(const std::string& file) {
  namespace sh = script::ScriptHelper;
  m_FontFile = file;
  // A reload reads the file afresh, so an edited file shows its new glyphs.
  DeleteRecords();
  m_Image.reset();
  m_AltImage.reset();
  m_Height = 0;
  LuaPlus::LuaState* state = sh::CreateState(false);
  if (!state || !sh::DoFile(state, file)) {
    if (state) LuaPlus::LuaState::Destroy(state);
    KL3_LOG(MSG_ERROR, "Unable to load font file ", file, "!");
    return false;
  }
  bool loaded = false;
  {
    // The block closes before the state is destroyed, so the Lua objects in it, which refer to
    // that state, are gone first.
    LuaPlus::LuaObject globals = state->GetGlobals();
    m_LineSpace = sh::GetTableInt(globals, "Offset", 0);
    m_LinePreOffset = sh::GetTableInt(globals, "PreOffset", 0);
    m_ImageFile = sh::GetTableString(globals, "Img", "");
    m_Image.reset(LoadImage(m_ImageFile));
    if (m_Image) {
      loaded = true;
      m_AltImageFile = sh::GetTableString(globals, "AltImg", "");
      SetAltImage(m_AltImageFile);
      // At least 1, because the texture coordinates below are divided by these sizes.
      m_TextureWidth = static_cast<int32_t>(std::max<uint32_t>(m_Image->m_Width, 1));
      m_TextureHeight = static_cast<int32_t>(std::max<uint32_t>(m_Image->m_Height, 1));
      const float tw = static_cast<float>(m_TextureWidth), th = static_cast<float>(m_TextureHeight);
      const LuaPlus::LuaObject list = sh::GetTableObject(globals, "Font");
      const int count = list.IsTable() ? list.GetCount() : 0;
      for (int k = 1; k <= count; ++k) {
        const LuaPlus::LuaObject entry = list.GetByIndex(k);
        if (!entry.IsTable()) continue;
        const int32_t x = sh::GetTableInt(entry, "x", 0), y = sh::GetTableInt(entry, "y", 0);
        const int32_t w = sh::GetTableInt(entry, "w", 0), h = sh::GetTableInt(entry, "h", 0);
        // Entries without a code still count towards the height.
        m_Height = k == 1 ? h : std::max(m_Height, h);
        const uint16_t code = GlyphCode(entry);
        // GlyphCode gives 0 for an entry with neither Glyph nor GlyphID, so 0 cannot serve as a
        // code.
        if (code == 0) continue;
        // The first entry of a code wins; a later one is a fault of the file.
        if (m_Glyphs.Find(code)) {
          KL3_LOG(MSG_BADDATA, "Duplicated font glyph: ", static_cast<uint32_t>(code));
          continue;
        }
        FontGlyph* g = NewRecord();
        g->m_Code = code;
        g->m_X = x, g->m_Y = y, g->m_Width = w, g->m_Height = h;
        g->m_Offset = sh::GetTableInt(entry, "Offset", 0);
        g->m_PreOffset = sh::GetTableInt(entry, "PreOffset", 0);
        // The cell is given by two corners and stored as corner and size: u1 = 10 and u2 = 26 give
        // a width of 16.
        const int32_t u1 = sh::GetTableInt(entry, "u1", 0), v1 = sh::GetTableInt(entry, "v1", 0);
        g->m_CellX = u1, g->m_CellY = v1;
        g->m_CellWidth = sh::GetTableInt(entry, "u2", 0) - u1;
        g->m_CellHeight = sh::GetTableInt(entry, "v2", 0) - v1;
        // Pixels become fractions of the image: x = 64 and w = 16 in an image 256 wide give
        // m_LeftU 0.25 and m_USize 0.0625.
        g->m_LeftU = static_cast<float>(x) / tw, g->m_TopV = static_cast<float>(y) / th;
        g->m_USize = static_cast<float>(w) / tw, g->m_VSize = static_cast<float>(h) / th;
        // Width plus Offset: w = 12 with Offset 2 advances by 14, and a negative Offset draws the
        // next glyph closer.
        g->m_Advance = static_cast<float>(g->m_Offset + w);
        g->m_BearingX = static_cast<float>(g->m_PreOffset);
        g->m_BearingY = 0.0f;
        g->m_Pending = 0;
        g->m_LastUseTime = 0.0f;
        m_Glyphs.Add(g);
      }
    }
  }
  LuaPlus::LuaState::Destroy(state);
  m_GlyphsLoaded = loaded;
  return loaded;
}
