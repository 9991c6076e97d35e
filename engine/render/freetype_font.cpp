/*
 * Turns font files into glyph bitmaps packed in one texture per font, by way of FreeType. Load
 * opens a primary face and its fall-backs, sizes the texture and cuts it into equal cells.
 * GetGlyph then hands a character a free cell, or the least recently used one, and marks it
 * pending; PrepareGlyphs renders the pending ones into m_Texels and uploads them in one batch, and
 * BindGlyphTexture sets the result for drawing. A glyph's metrics are therefore only right after
 * PrepareGlyphs. The FreeType library, the font file bytes and the use stamps are shared by all
 * fonts.
 */
#include "engine/render/freetype_font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <future>
#include <map>
#include <mutex>

#include "engine/lang/rules.h"
#include "engine/platform/gpu/gpu_types.h"
#include "engine/render/dynamic_image.h"
#include "engine/render/font_tables.h"
#include "engine/render/graphics.h"
#include "engine/util/engine_thread.h"
#include "engine/util/frame_timer.h"
#include "engine/util/logger.h"
#include "engine/util/memory_reader.h"
#include "engine/util/string_utils.h"
#include "engine/vfs/vfs.h"

namespace {

FT_Library g_Library = nullptr;
// Fonts that have counted themselves in InitFreeType; the destructor that brings this to zero
// shuts the library down.
int32_t g_LibraryUsers = 0;
std::string g_SystemFontsFolder = "/usr/share/fonts";
// While this is empty, LoadFace tries neither a fall-back face nor the system's face in place of a
// missing one. A change counts from the next Load on.
std::string g_FallbackFace;
// Frame time and order of the last glyph lookup, shared by every font.
float g_StampTime = -1.0f;
int32_t g_StampSequence = 0;

// The keys must be lower case, since MapFaceName lowers the name before it looks here.
const std::map<std::string, std::string>& FaceNameMap() {
  static const std::map<std::string, std::string> s_Map = {
      {"times new roman", "times"},
      {"kozuka gothic pro m", "KozGoPro-Medium"},
      {"kozuka mincho pro m", "KozMinPro-Medium"},
      {"kozuka gothic pro b", "KozGoPro-Bold"},
  };
  return s_Map;
}

// The file's bytes, from the archives or the disk; null when unreadable.
std::shared_ptr<std::vector<uint8_t>> ReadFontFile(const std::string& path, bool diskOnly) {
  util::MemoryReader record;
  const bool got = diskOnly ? vfs::ReadDiskFile(path, record) : vfs::VFS::Instance().GetFile(path, record);
  if (!got || !record.m_Data || record.m_Size == 0) return nullptr;
  // The bytes are copied because the reader is local to this call, while the faces need them for
  // as long as they are open.
  return std::make_shared<std::vector<uint8_t>>(record.m_Data, record.m_Data + record.m_Size);
}

// FreeType does not copy the memory it is given, so the caller has to keep the bytes alive until
// FT_Done_Face. The index picks a face within a collection; 0 is the first.
FT_Face OpenFace(const std::shared_ptr<std::vector<uint8_t>>& bytes, FT_Long index) {
  FT_Face face = nullptr;
  if (!g_Library || !bytes) return nullptr;
  if (FT_New_Memory_Face(g_Library, bytes->data(), static_cast<FT_Long>(bytes->size()), index, &face) != 0)
    return nullptr;
  return face;
}

// fontconfig's language tag for one of the game's language names.
const char* LanguageTag(const std::string& language) {
  static const std::pair<const char*, const char*> kTags[] = {
      {"chinese_traditional", "zh-tw"}, {"chinese_simplified", "zh-cn"}, {"chinese", "zh-cn"},
      {"japanese", "ja"},              {"korean", "ko"},                {"russian", "ru"},
      {"german", "de"},                {"french", "fr"},                {"spanish", "es"},
      {"italian", "it"},               {"polish", "pl"},                {"portuguese", "pt"},
  };
  // The whole name must match, ignoring case, so the order of the entries does not matter; an
  // unlisted language is treated as English.
  for (const auto& [name, tag] : kTags)
    if (util::EqualsIgnoreCase(language, name)) return tag;
  return "en";
}

// Reading the font configuration takes milliseconds at its first use; it can
// be started ahead (see ReadSystemFontsAhead) and is waited for here.
std::shared_future<void>& SystemFontsRead() {
  static std::shared_future<void> s_Read;
  return s_Read;
}

// The system's sans-serif face for the language, as a file path; empty when none.
std::string SystemFaceFor(const std::string& language) {
  // The task waited for runs only FcInit and takes no lock of this code, so waiting here with
  // g_SystemFaceMutex held cannot deadlock.
  if (SystemFontsRead().valid()) SystemFontsRead().wait();
  std::string path;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return path;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(LanguageTag(language)));
  // Fontconfig needs both substitutions made before FcFontMatch: the first applies the configured
  // rules, the second fills in what the pattern leaves open.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    FcChar8* file = nullptr;
    // The string belongs to the match, so it is copied into path before the match is destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) path = reinterpret_cast<char*>(file);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return path;
}

// Every font falls back on the same system face: its path is asked of the
// font configuration once per language. A face's file, the content's or the
// system's, is read once and shared by the faces open on it (FreeType only
// reads the bytes); the content's are checked as they are read, and a damaged
// one is not kept.
std::mutex g_SystemFaceMutex;
// Every file read, by whether it came from the disk alone and its path, while
// a face uses it; and the files the living holds keep (see FontFileHold).
std::map<std::pair<bool, std::string>, std::weak_ptr<std::vector<uint8_t>>> g_FontFiles;
// Strong references that keep files in memory while at least one FontFileHold lives, even when no
// face uses them.
std::vector<std::shared_ptr<std::vector<uint8_t>>> g_HeldFontFiles;
int32_t g_FontFileHolds = 0;

std::string CachedSystemFaceFor(const std::string& language) {
  static std::map<std::string, std::string> s_Paths;
  std::lock_guard<std::mutex> lock(g_SystemFaceMutex);
  const auto found = s_Paths.find(language);
  if (found != s_Paths.end()) return found->second;
  // An empty path is remembered too, so a language without a system face is not asked about again.
  return s_Paths.emplace(language, SystemFaceFor(language)).first->second;
}

// Gives the bytes already in memory if a face or a hold still owns them, otherwise reads the file.
// The lock stays held over the read, so two threads asking for the same file do not both read it.
// Null means unreadable or, for content files, damaged.
std::shared_ptr<std::vector<uint8_t>> SharedFontFile(const std::string& path, bool diskOnly) {
  std::lock_guard<std::mutex> lock(g_SystemFaceMutex);
  std::weak_ptr<std::vector<uint8_t>>& slot = g_FontFiles[{diskOnly, path}];
  if (std::shared_ptr<std::vector<uint8_t>> bytes = slot.lock()) return bytes;
  std::shared_ptr<std::vector<uint8_t>> bytes = ReadFontFile(path, diskOnly);
  if (bytes && !diskOnly && !FontFileIsWhole(path, bytes->data(), bytes->size())) bytes.reset();
  // After a failure this stores an expired reference, so the next request tries the file again.
  slot = bytes;
  if (bytes && g_FontFileHolds > 0) g_HeldFontFiles.push_back(bytes);
  return bytes;
}

}  // namespace

// Keeps font files loaded between closing one set of faces and opening the next. The first hold
// collects the files in use at that moment; SharedFontFile adds those asked for later. Nested
// holds only raise the count.
FontFileHold::FontFileHold() {
  std::lock_guard<std::mutex> lock(g_SystemFaceMutex);
  if (g_FontFileHolds++ > 0) return;
  for (const auto& [key, file] : g_FontFiles) {
    if (std::shared_ptr<std::vector<uint8_t>> bytes = file.lock()) g_HeldFontFiles.push_back(bytes);
  }
}

FontFileHold::~FontFileHold() {
  // Declared outside the locked block so that the buffers are freed after the mutex is given up.
  std::vector<std::shared_ptr<std::vector<uint8_t>>> released;
  {
    std::lock_guard<std::mutex> lock(g_SystemFaceMutex);
    if (--g_FontFileHolds == 0) released.swap(g_HeldFontFiles);
  }
}

namespace {

struct Bitmap {
  int32_t left = 0, top = 0, width = 0, rows = 0, pitch = 0;
  const uint8_t* buffer = nullptr;
  uint8_t At(int32_t x, int32_t y) const {
    // Outside the bitmap the coverage is zero, so RenderGlyph can walk the joint box of outline
    // and fill without checking each one's bounds.
    if (x < 0 || y < 0 || x >= width || y >= rows || !buffer) return 0;
    return buffer[y * pitch + x];
  }
};

// A copy of the slot's glyph as a bitmap, stroked first when a stroker is given.
FT_Glyph RenderCopy(FT_GlyphSlot slot, FT_Stroker stroker, Bitmap* out) {
  FT_Glyph glyph = nullptr;
  if (FT_Get_Glyph(slot, &glyph) != 0) return nullptr;
  // The last argument lets FreeType replace the glyph and free the one before it. On failure the
  // pointer still names the old glyph, which is why it is released here.
  if (stroker && FT_Glyph_Stroke(&glyph, stroker, 1) != 0) {
    FT_Done_Glyph(glyph);
    return nullptr;
  }
  if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
    FT_Done_Glyph(glyph);
    return nullptr;
  }
  const FT_BitmapGlyph bitmap = reinterpret_cast<FT_BitmapGlyph>(glyph);
  out->left = bitmap->left;
  out->top = bitmap->top;
  out->width = static_cast<int32_t>(bitmap->bitmap.width);
  out->rows = static_cast<int32_t>(bitmap->bitmap.rows);
  out->pitch = bitmap->bitmap.pitch;
  out->buffer = bitmap->bitmap.buffer;
  if (out->pitch < 0) out->buffer = nullptr;  // bottom-up bitmaps do not come from the normal mode
  // The caller owns this glyph, and out->buffer points into it: call FT_Done_Glyph only once the
  // pixels have been read.
  return glyph;
}

}  // namespace

FreetypeFont::FreetypeFont(std::string name) : Font(std::move(name)) {
  m_UseFontShaders = true;
  m_Highlight = FontColor{1.0f, 1.0f, 0.0f, 1.0f};
}

FreetypeFont::~FreetypeFont() {
  // The faces must be closed first, because FT_Done_FreeType destroys every face still open in the
  // library and closing one afterwards would touch freed memory.
  UnloadFaces();
  if (m_Counted && --g_LibraryUsers == 0 && g_Library) {
    FT_Done_FreeType(g_Library);
    g_Library = nullptr;
  }
}

void FreetypeFont::ReadSystemFontsAhead() {
  // CachedSystemFaceFor holds the same mutex when it looks at the future, so it sees either none
  // or the finished assignment.
  std::lock_guard<std::mutex> lock(g_SystemFaceMutex);
  if (SystemFontsRead().valid()) return;
  SystemFontsRead() = util::StartAsync([] { FcInit(); }).share();
}

void FreetypeFont::SetSystemFontsFolder(const std::string& folder) { g_SystemFontsFolder = folder; }
const std::string& FreetypeFont::GetSystemFontsFolder() { return g_SystemFontsFolder; }
void FreetypeFont::SetFallbackFace(const std::string& name) { g_FallbackFace = name; }

std::string FreetypeFont::MapFaceName(const std::string& face) {
  auto it = FaceNameMap().find(util::ToLower(face));
  return it == FaceNameMap().end() ? face : it->second;
}

void FreetypeFont::CloseFace(Face& face) {
  // The face goes before its bytes, since FreeType may still read them while closing it.
  if (face.m_Face) FT_Done_Face(face.m_Face);
  face.m_Face = nullptr;
  face.m_Bytes.reset();
}

void FreetypeFont::UnloadFaces() {
  // Drops all that was derived from the faces before the faces themselves. The free list holds
  // plain pointers to glyph records, so it is emptied along with them, and both counts return to
  // zero for the next Load.
  ReleaseTexture();
  m_FreeCells.clear();
  DeleteRecords();
  m_PendingCount = 0;
  m_CellCount = 0;
  if (m_Primary) FT_Done_Face(m_Primary);
  m_Primary = nullptr;
  m_PrimaryBytes.reset();
  for (Face& f : m_Fallbacks) CloseFace(f);
  m_Fallbacks.clear();
}

void FreetypeFont::Reload() {
  // A copy, because Load assigns m_File. Before any Load the file name is empty and the face name
  // from the setup serves instead.
  const std::string file = m_File.empty() ? m_Face : m_File;
  Font::Setup(m_Face, m_Width, m_Height, m_DropShadow, m_SetupByte, m_Weight);
  Load(file, m_Width, m_Height, m_Weight, 0, false);
}

void FreetypeFont::Load(const std::string& face, int32_t width, int32_t height, int32_t weight, int32_t charSet,
                        bool) {
  UnloadFaces();
  m_Width = width;
  m_Height = height;
  m_Weight = weight;
  m_File = face;
  // On failure the font is left without cells, so GetGlyph finds no cell to give and PrepareGlyphs
  // stops at the missing primary face.
  if (!InitFreeType(MapFaceName(face))) return;
  SetCharMap(charSet, m_Primary);
  for (Face& f : m_Fallbacks) SetCharMap(charSet, f.m_Face);

  // All cells have one size, so the tallest face decides it; otherwise a fall-back glyph could
  // reach into the cell below. A size of zero must not get past the check, as the code after it
  // divides by c.
  int32_t c = m_CellSize;
  for (const Face& f : m_Fallbacks) c = std::max(c, f.m_CellHeight);
  if (c <= 0) {
    KL3_LOG(MSG_ERROR, "FreeType: the face of ", face, " has no height at size ", height);
    return;
  }
  m_CellSize = c;
  // Doubles height and width in turn until about 160 cells fit or both sides reach 2048. With c =
  // 30, 512 by 256 holds 17 * 8 = 136, too few; 512 by 512 holds 17 * 17 = 289 and is taken.
  int32_t w = 512, h = 256;
  while (!(w >= 2048 && h >= 2048) && ((h - 2) / c) * ((w - 2) / c) < 160) {
    if (w == h) w *= 2;
    else h *= 2;
  }
  m_TextureWidth = w;
  m_TextureHeight = h;
  // Cells start one texel in from the edge, and the last column and row that would fit stay
  // unused: with c = 30 and a 512 by 512 texture, i and j run from 0 to 15, which makes 256 cells.
  for (int32_t i = 0; i <= (w - 2) / c - 2; ++i) {
    for (int32_t j = 0; j <= (h - 2) / c - 2; ++j) {
      FontGlyph* cell = NewRecord();
      cell->m_CellX = 1 + i * c;
      cell->m_CellY = 1 + j * c;
      cell->m_CellWidth = cell->m_CellHeight = c;
      cell->m_LeftU = static_cast<float>(cell->m_CellX) / static_cast<float>(w);
      cell->m_TopV = static_cast<float>(cell->m_CellY) / static_cast<float>(h);
      cell->m_USize = static_cast<float>(c) / static_cast<float>(w);
      cell->m_VSize = static_cast<float>(c) / static_cast<float>(h);
      cell->m_Pending = 1;
      cell->m_LastUseTime = -1.0f;
      m_FreeCells.push_back(cell);
    }
  }
  m_CellCount = static_cast<int32_t>(m_FreeCells.size());
  // The texture is made when the first glyph needs it: most fonts are loaded
  // long before they draw, some never do.
}

bool FreetypeFont::InitFreeType(const std::string& name) {
  if (!g_Library) {
    if (FT_Init_FreeType(&g_Library) != 0) {
      g_Library = nullptr;
      KL3_LOG(MSG_ERROR, "FreeType: Init Failed");
      return false;
    }
    KL3_LOG(MSG_INIT, "FreeType: Init Success");
  }
  // Load can run many times on one font, but each font counts as one user of the library.
  if (!m_Counted) {
    m_Counted = true;
    ++g_LibraryUsers;
  }
  if (!LoadFace(name)) return false;
  SetPixelSizes(m_Primary, m_Width, m_Height, &m_CellSize, &m_Baseline);
  LoadAltFace(m_Width, m_Height);
  return true;
}

bool FreetypeFont::LoadFace(const std::string& name) {
  struct Candidate {
    std::string path;
    bool diskOnly;
  };
  std::vector<Candidate> candidates;
  // A name such as "times" becomes fonts/times.ttf, .otf and .ttc from the content, then the same
  // three in the system fonts folder. The order in the list is the order of preference.
  const auto addNamed = [&candidates](const std::string& named) {
    // A name with its folder and extension (as the font description gives it) is tried as it stands first.
    if (named.find('.') != std::string::npos) candidates.push_back({named, false});
    for (const char* ext : {"ttf", "otf", "ttc"}) candidates.push_back({"fonts/" + named + "." + ext, false});
    for (const char* ext : {"ttf", "otf", "ttc"})
      candidates.push_back({GetSystemFontsFolder() + "/" + named + "." + ext, true});
  };
  addNamed(name);
  // Candidates below this index belong to the requested face; the rest are substitutes, which the
  // log reports as an error even when they open.
  const size_t own = candidates.size();
  // A missing or damaged face must not make its texts vanish: they are drawn
  // in the fall-back face (the game ships it).
  if (!g_FallbackFace.empty() && g_FallbackFace != name) addNamed(g_FallbackFace);
  // Where there is a fall-back face, last the system's face for the language,
  // for when the fall-back face itself is damaged.
  if (!g_FallbackFace.empty()) {
    const std::string system = CachedSystemFaceFor(lang::Rules::Instance().GetLanguage());
    if (!system.empty()) candidates.push_back({system, true});
  }
  for (size_t i = 0; i < candidates.size(); ++i) {
    const Candidate& c = candidates[i];
    // The content's own faces must be whole; the system's are the system's.
    std::shared_ptr<std::vector<uint8_t>> bytes = SharedFontFile(c.path, c.diskOnly);
    // Nothing could be read, or the content's file failed its check; either way the next candidate
    // gets its turn.
    if (!bytes) continue;
    FT_Face face = OpenFace(bytes, 0);
    if (!face) {
      // Most candidates are guesses at a name's folder and extension; only a
      // file that is there and will not open is worth a line.
      if (i < own) KL3_LOG(MSG_ERROR, "FreeType error: ", 1, " (", c.path, ")");
      continue;
    }
    m_Primary = face;
    m_PrimaryBytes = bytes;
    m_FacePath = c.path;
    if (i < own) {
      KL3_LOG(MSG_INIT, "Loaded font : ", c.path);
    } else {
      KL3_LOG(MSG_ERROR, "Font ", name, " could not be opened; its texts use the fall-back face ", c.path);
    }
    return true;
  }
  KL3_LOG(MSG_ERROR, "Failed to initialize font ", name);
  return false;
}

void FreetypeFont::SetPixelSizes(FT_FaceRec_* face, int32_t width, int32_t height, int32_t* cellHeight,
                                 int32_t* baseline) {
  *cellHeight = 0;
  *baseline = 0;
  // A width of 0 tells FreeType to use the height for both. On any failure the cell height stays
  // 0, which Load checks for.
  if (!face || height <= 0 || FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(std::max(width, 0)),
                                                 static_cast<FT_UInt>(height)) != 0)
    return;
  const double upem = face->units_per_EM > 0 ? face->units_per_EM : 2048.0;
  // Font units become pixels, cut to whole numbers. With 1000 units per em, yMax 900, yMin -300,
  // descender -200, height 20 and border 1: a = 18, b = 6, d = 4, so the cell height is 18 + 6 + 2
  // = 26 and the baseline 1 + 18 - 4 = 15, or 21 when m_BaseLineYType is 1.
  const int32_t a = static_cast<int32_t>(static_cast<double>(face->bbox.yMax) * height / upem);
  const int32_t b = static_cast<int32_t>(static_cast<double>(-face->bbox.yMin) * height / upem);
  const int32_t d = static_cast<int32_t>(static_cast<double>(-face->descender) * height / upem);
  const int32_t t = static_cast<int32_t>(m_BorderThickness);
  *cellHeight = a + b - static_cast<int32_t>(m_BorderThickness * -2.0f);
  *baseline = t + a - d + (m_BaseLineYType == 1 ? b : 0);
}

void FreetypeFont::LoadAltFace(int32_t width, int32_t height) {
  // Face 0 is the primary one, so the collection's others start at 1; a file with a single face
  // skips the loop. They share the primary's bytes.
  for (FT_Long index = 1; m_Primary && index < m_Primary->num_faces; ++index) {
    FT_Face face = OpenFace(m_PrimaryBytes, index);
    if (!face) continue;
    KL3_LOG(MSG_INIT, "Loading additional face ", index, " from primary font '", m_FacePath, "'");
    Face f{face, m_PrimaryBytes, 0, 0};
    SetPixelSizes(face, width, height, &f.m_CellHeight, &f.m_Baseline);
    m_Fallbacks.push_back(f);
  }
  // The system's face for the current language fills what the game's faces lack.
  const std::string path = CachedSystemFaceFor(lang::Rules::Instance().GetLanguage());
  if (path.empty()) return;
  std::shared_ptr<std::vector<uint8_t>> bytes = SharedFontFile(path, true);
  FT_Face face = OpenFace(bytes, 0);
  if (!face) return;
  KL3_LOG(MSG_INIT, "Loading alt font ", path);
  Face f{face, bytes, 0, 0};
  SetPixelSizes(face, width, height, &f.m_CellHeight, &f.m_Baseline);
  // Goes in last, so RenderGlyph asks it only after the faces of the primary file.
  m_Fallbacks.push_back(f);
}

// Selects the character map through which LoadGlyph will look up codes. Tries the charset's own
// encoding, then a matching map of platform 3, then that platform's map with id 1, then whatever
// Unicode map FreeType finds. Other charset values keep the map chosen when the face was opened.
void FreetypeFont::SetCharMap(int32_t charSet, FT_FaceRec_* face) {
  if (!face) return;
  FT_Encoding encoding;
  FT_UShort wanted;
  switch (charSet) {
    case 128: encoding = FT_ENCODING_SJIS, wanted = 2; break;
    case 129: encoding = FT_ENCODING_JOHAB, wanted = 6; break;
    case 134: encoding = FT_ENCODING_PRC, wanted = 3; break;
    case 136: encoding = FT_ENCODING_BIG5, wanted = 4; break;
    default: return;
  }
  if (face->charmap && face->charmap->encoding == encoding) return;
  if (FT_Select_Charmap(face, encoding) == 0) return;
  FT_CharMap remembered = nullptr;
  for (FT_Int k = std::min<FT_Int>(face->num_charmaps, 16) - 1; k >= 0; --k) {
    FT_CharMap map = face->charmaps[k];
    if (map->encoding != FT_ENCODING_UNICODE || map->platform_id != 3) continue;
    if (map->encoding_id == wanted && FT_Set_Charmap(face, map) == 0) return;
    // The walk runs backwards without stopping here, so of several such maps the one with the
    // lowest index remains.
    if (map->encoding_id == 1) remembered = map;
  }
  if (remembered && FT_Set_Charmap(face, remembered) == 0) return;
  if (const FT_Error error = FT_Select_Charmap(face, FT_ENCODING_UNICODE)) {
    KL3_LOG(MSG_WARNING, "Error ", error, " setting charmap for face '", face->family_name ? face->family_name : "",
            "' !!");
  }
}

FontGlyph* FreetypeFont::GetGlyph(uint16_t code) {
  const float t = util::FrameTimer::Instance().m_TotalTime;
  // Lookups at the same time value are told apart by the sequence: three in one frame get 0, 1 and
  // 2, and the next frame starts again at 0.
  if (t > g_StampTime) {
    g_StampTime = t;
    g_StampSequence = 0;
  } else {
    ++g_StampSequence;
  }
  FontGlyph* g = m_Glyphs.Find(code);
  if (!g) g = GetFreeGlyph(code);
  if (g) {
    // A reused record still carries the stamp of its former character; without a new one it would
    // be the first to be evicted again. The result can be null when the font has no cells.
    g->m_LastUseTime = g_StampTime;
    g->m_LastUseSequence = g_StampSequence;
  }
  return g;
}

FontGlyph* FreetypeFont::GetFreeGlyph(uint16_t code) {
  const float now = util::FrameTimer::Instance().m_TotalTime;
  // Allows the overload message once for each new time value, however many glyphs are evicted in
  // that frame.
  if (now > m_LastFreeGlyphTime) {
    m_LastFreeGlyphTime = now;
    m_OverloadArmed = true;
  }
  FontGlyph* g = nullptr;
  if (!m_FreeCells.empty()) {
    g = m_FreeCells.back();
    m_FreeCells.pop_back();
  } else {
    for (FontGlyph* candidate : m_Glyphs.InOrder()) {
      // Control glyphs and records without a cell have no texture space to give away.
      if (candidate->m_Control || candidate->m_CellWidth == 0) continue;
      // The oldest time loses, and the sequence breaks a tie: of two glyphs last used at 5.0 with
      // sequences 7 and 3, the one with 3 goes.
      if (!g || candidate->m_LastUseTime < g->m_LastUseTime ||
          (candidate->m_LastUseTime == g->m_LastUseTime && candidate->m_LastUseSequence < g->m_LastUseSequence))
        g = candidate;
    }
    if (!g) return nullptr;
    // If even the least recently used glyph was used in this frame, the frame needs more
    // characters than there are cells, and one that may still have to be drawn is overwritten.
    if (m_OverloadArmed && g->m_LastUseTime == now) {
      KL3_LOG(MSG_ERROR, "FreeTypeFont glyph texture overloaded!");
      m_OverloadArmed = false;
    }
    // Must come before the code changes, as the table looks records up by code. The record itself
    // is reused, so a pointer kept from an earlier GetGlyph now stands for the new character.
    m_Glyphs.Remove(g);
    if (g->m_Pending) --m_PendingCount;  // counted again below
  }
  g->m_Code = code;
  g->m_Offset = g->m_PreOffset = 0;
  g->m_Pending = 1;
  m_Glyphs.Add(g);
  ++m_PendingCount;
  return g;
}

// Leaves the glyph in the face's single slot, where the next load on that face overwrites it. When
// the selected map lacks the code, the other maps among the first 16 are tried, last to first.
bool FreetypeFont::LoadGlyph(FT_FaceRec_* face, uint16_t code, int32_t loadFlags) {
  if (!face) return false;
  FT_UInt index = FT_Get_Char_Index(face, code);
  if (index == 0 && face->num_charmaps > 1) {
    FT_CharMap before = face->charmap;
    for (FT_Int k = std::min<FT_Int>(face->num_charmaps, 16) - 1; k >= 0 && index == 0; --k) {
      if (face->charmaps[k] == before || FT_Set_Charmap(face, face->charmaps[k]) != 0) continue;
      index = FT_Get_Char_Index(face, code);
    }
    const bool loaded = index != 0 && FT_Load_Glyph(face, index, loadFlags) == 0;
    // Puts SetCharMap's choice back, or the following characters would be looked up in the wrong
    // map. The loaded glyph is not affected by this.
    if (before) FT_Set_Charmap(face, before);
    return loaded;
  }
  // Index 0 is the face's missing-glyph box: not this character.
  return index != 0 && FT_Load_Glyph(face, index, loadFlags) == 0;
}

void FreetypeFont::PrepareGlyphs(bool) {
  if (m_PendingCount == 0 || !m_Primary) return;
  int32_t loadFlags = 0;
  // 0 turns hinting off, 2 forces FreeType's automatic hinter, and other values use the default
  // hinting.
  if (m_Hinting == 0) loadFlags = FT_LOAD_NO_HINTING | FT_LOAD_NO_AUTOHINT;
  else if (m_Hinting == 2) loadFlags = FT_LOAD_FORCE_AUTOHINT;
  StartTextureCache();
  for (FontGlyph* g : m_Glyphs.InOrder()) {
    if (!g->m_Pending || g->m_Control) continue;
    if (!RenderGlyph(g, loadFlags)) {
      // No face has it: it takes no space and is not tried again.
      KL3_LOG(MSG_WARNING, "FreeType: no face of ", m_Name, " has the character ", static_cast<uint32_t>(g->m_Code));
      g->m_Width = g->m_Height = 0;
      g->m_Advance = g->m_BearingX = g->m_BearingY = g->m_VerticalAdvance = 0.0f;
      g->m_Pending = 0;
    }
  }
  EndTextureCache();
  m_PendingCount = 0;
}

// The first face that has the character wins: the primary, then the fall-backs in list order.
// False means none has it, and the glyph is then still pending.
bool FreetypeFont::RenderGlyph(FontGlyph* glyph, int32_t loadFlags) {
  FT_Face face = nullptr;
  if (LoadGlyph(m_Primary, glyph->m_Code, loadFlags)) {
    face = m_Primary;
  } else {
    for (Face& f : m_Fallbacks) {
      if (LoadGlyph(f.m_Face, glyph->m_Code, loadFlags)) {
        face = f.m_Face;
        break;
      }
    }
  }
  if (!face) return false;
  FT_GlyphSlot slot = face->glyph;

  Bitmap outline, fill;
  FT_Glyph outlineGlyph = nullptr;
  if (m_Border) {
    FT_Stroker stroker = nullptr;
    if (FT_Stroker_New(g_Library, &stroker) == 0) {
      // Outline coordinates count 64 to a pixel, so a thickness of 1 gives a radius of 66,
      // slightly over one pixel.
      const auto radius = static_cast<FT_Fixed>(m_BorderThickness * 0.001f * 65536.0f + 0.5f);
      FT_Stroker_Set(stroker, radius, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
      outlineGlyph = RenderCopy(slot, stroker, &outline);
      FT_Stroker_Done(stroker);
    }
  }
  FT_Glyph fillGlyph = RenderCopy(slot, nullptr, &fill);
  // The metrics are in 64ths of a pixel and the integer division drops the fraction: 650 becomes
  // 10.
  glyph->m_BearingX = static_cast<float>(slot->metrics.horiBearingX / 64);
  glyph->m_BearingY = 0.0f;
  glyph->m_Advance = static_cast<float>(slot->metrics.horiAdvance / 64);
  glyph->m_VerticalAdvance = static_cast<float>(slot->metrics.vertAdvance / 64);

  // If the stroker or its bitmap fails, the glyph is drawn without a border rather than lost.
  const bool withOutline = outlineGlyph != nullptr;
  int32_t fillDx = 0, fillDy = 0;
  Bitmap combined = fill;
  if (withOutline) {
    // Moves both bitmaps right until the outline starts at 0. With the outline at -1 and the fill
    // at 0, they end at 0 and 1, so fillDx becomes 1 and the fill stays centred in its border.
    if (outline.left < 0) {
      fill.left -= outline.left;
      outline.left = 0;
    }
    fillDx = fill.width < outline.width ? fill.left - outline.left : 0;
    fillDy = fill.rows < outline.rows ? outline.top - fill.top : 0;
    combined.left = outline.left;
    combined.top = outline.top;
    combined.width = std::max(outline.width, fill.width);
    combined.rows = std::max(outline.rows, fill.rows);
  }
  std::vector<uint16_t> pixels(static_cast<size_t>(std::max(combined.width, 0)) * std::max(combined.rows, 0));
  for (int32_t y = 0; y < combined.rows; ++y) {
    for (int32_t x = 0; x < combined.width; ++x) {
      uint16_t v;
      if (withOutline) {
        const uint8_t f = fill.At(x - fillDx, y - fillDy);
        // The high byte is the coverage of border and fill together, the low byte that of the fill
        // alone: a border texel of coverage 200 is 0xC800. Without a border the low byte is always
        // 0xFF. CopyGlyphBitmap unpacks both.
        v = static_cast<uint16_t>((std::max(outline.At(x, y), f) << 8) | f);
      } else {
        v = static_cast<uint16_t>((fill.At(x, y) << 8) | 0xFF);
      }
      pixels[static_cast<size_t>(y) * combined.width + x] = v;
    }
  }
  // A positive left offset is built into the cell, so it is taken out of the bearing to avoid
  // counting it twice. With a negative one the bitmap starts at the cell's edge and the bearing
  // keeps the offset.
  int32_t left = std::max(combined.left, 0);
  if (withOutline && m_BorderAlignment) glyph->m_BearingX += static_cast<float>(left - fill.left);
  glyph->m_BearingX -= static_cast<float>(left);
  int32_t top = combined.top;
  // A glyph reaching above the cell is lowered to its top row, and the bearing takes up the
  // difference: with top 22 and baseline 20, m_BearingY drops by 2 and top becomes 20.
  if (top > m_Baseline) {
    glyph->m_BearingY -= static_cast<float>(top - m_Baseline);
    top = m_Baseline;
  }
  glyph->m_Width = left + combined.width;
  glyph->m_Height = m_CellSize - 1;
  // The bitmap's rows start at the baseline less its top, in the quad as in the cell.
  const int32_t firstRow = m_Baseline - top;
  // The inked rows with one spare row on either side: baseline 20, top 15 and 10 rows give
  // firstRow 5, ink top 4 and ink bottom 16. A blank glyph such as a space has 0 for both.
  glyph->m_InkTop = combined.rows > 0 ? std::max(firstRow - 1, 0) : 0;
  glyph->m_InkBottom = combined.rows > 0 ? std::max(firstRow + combined.rows + 1, 0) : 0;
  glyph->m_USize = static_cast<float>(combined.width) / static_cast<float>(m_TextureWidth);
  glyph->m_VSize = static_cast<float>(combined.rows) / static_cast<float>(m_TextureHeight);
  glyph->m_Pending = 0;
  CopyGlyphBitmap(glyph, pixels.data(), combined.width, combined.rows, left, top);
  // Released only now, because outline and fill read their pixels from these glyphs.
  if (outlineGlyph) FT_Done_Glyph(outlineGlyph);
  if (fillGlyph) FT_Done_Glyph(fillGlyph);
  return true;
}

bool FreetypeFont::CreateTexture() {
  ReleaseTexture();
  Graphics* graphics = Graphics::Instance();
  DynamicImage* image = graphics ? graphics->CreateDynamicImage(static_cast<uint16_t>(m_TextureWidth),
                                                               static_cast<uint16_t>(m_TextureHeight), 32)
                                 : nullptr;
  if (!image) {
    KL3_LOG(MSG_ERROR, "Unable to create Font texture : ", graphics ? "the device made no texture" : "no device");
    return false;
  }
  m_Texture.reset(image);
  // The device's dynamic texture starts cleared, as the texels do; the batch
  // that asked for the texture sends them.
  m_Texels.assign(static_cast<size_t>(m_TextureWidth) * m_TextureHeight, 0u);
  return true;
}

bool FreetypeFont::ReleaseTexture() {
  m_Texture.reset();
  // Assigning a new vector gives the memory back, which clear() would not do.
  m_Texels = std::vector<uint32_t>();
  m_TextureOpen = false;
  return true;
}

bool FreetypeFont::StartTextureCache() {
  if (!m_Texture && (m_TextureWidth <= 0 || m_TextureHeight <= 0 || !CreateTexture())) return false;
  m_TextureOpen = true;
  return true;
}

bool FreetypeFont::EndTextureCache() {
  // Sends the whole texel array, once for each batch and not for each glyph.
  if (m_TextureOpen && m_Texture) m_Texture->Update(m_Texels.data());
  m_TextureOpen = false;
  return true;
}

bool FreetypeFont::CopyGlyphBitmap(FontGlyph* glyph, const uint16_t* bitmap, int32_t width, int32_t height,
                                   int32_t xOffset, int32_t yOffset) {
  if (!m_Texture || m_Texels.empty()) return false;
  const int32_t tw = m_TextureWidth, th = m_TextureHeight;
  // Wipes the whole cell first, since a smaller glyph would otherwise leave parts of the evicted
  // one showing around it.
  for (int32_t row = 0; row < glyph->m_CellHeight; ++row) {
    const int32_t y = glyph->m_CellY + row;
    if (y < 0 || y >= th) continue;
    for (int32_t col = 0; col < glyph->m_CellWidth; ++col) {
      const int32_t x = glyph->m_CellX + col;
      if (x >= 0 && x < tw) m_Texels[static_cast<size_t>(y) * tw + x] = 0;
    }
  }
  Graphics* graphics = Graphics::Instance();
  const bool shaders = graphics && graphics->HasDefaultFontShaders();
  // The vertical ramp the font shaders read; a height that is a multiple of
  // 256 takes the ramp of 255 rows, so nothing divides by zero.
  const int32_t rampRows = height % 256 == 0 ? 255 : height % 256;
  for (int32_t i = 0; i < height; ++i) {
    // Row 0 lands at the baseline less the glyph's top: cell row 1, baseline 20 and top 15 give y
    // = 6. The clamp keeps rows beyond the texture inside the array.
    const int32_t y = std::clamp(glyph->m_CellY + m_Baseline + i - yOffset, 0, th - 1);
    const int32_t x0 = std::clamp(xOffset + glyph->m_CellX, 0, tw - 1);
    // For a glyph of 10 rows the step is 255 / 10 = 25, so the ramp runs from 0 in the first row
    // to 225 in the last.
    const uint32_t ramp = static_cast<uint32_t>((255 / rampRows) * i) % 256;
    for (int32_t j = 0; j < width; ++j) {
      const int32_t x = x0 + j;
      if (x >= tw) break;
      const uint16_t v = bitmap[static_cast<size_t>(i) * width + j];
      const uint32_t l = v & 0xFFu, h = v >> 8;
      // A border texel 0xC800 with ramp 50 becomes 0xC832FF00 for the font shaders; without them
      // it is 0xC8000000, the fill coverage repeated as grey below the alpha.
      m_Texels[static_cast<size_t>(y) * tw + x] =
          shaders ? (h << 24) | (ramp << 16) | ((255 - l) << 8) | l : (h << 24) | (l << 16) | (l << 8) | l;
    }
  }
  return true;
}

void FreetypeFont::BindGlyphTexture(bool) {
  Graphics* graphics = Graphics::Instance();
  // Text drawn before any glyph was rendered still binds the (empty) texture.
  if (!m_Texture && m_Primary && m_CellCount > 0) CreateTexture();
  if (!m_Texture || !graphics) return;
  graphics->SetTexture(0, m_Texture.get());
  graphics->SetShaderParams(static_cast<float>(m_TextureWidth), static_cast<float>(m_TextureHeight));
  // Stage 1 is emptied and switched off so that a texture left there by earlier drawing does not
  // blend into the text.
  graphics->SetTexture(1, nullptr);
  graphics->SetTexStage(1, gpu::eTextureStageState::ColorOp, static_cast<int32_t>(gpu::eTexOp::Disable));
  graphics->SetTexStage(1, gpu::eTextureStageState::AlphaOp, static_cast<int32_t>(gpu::eTexOp::Disable));
}
