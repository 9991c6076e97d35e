/*
 * Loads sprite definitions from data scripts and works out which part of an image each animation
 * frame shows. SpriteSet::AddSet() reads a script's entries and passes them to CreateSprite(),
 * which loads the picture at once or leaves it to GetSprite() when loading on demand. LoadImage()
 * ends in Recalc(), which derives the texture edges and grid that GetFrameRect() and
 * GetFrameSize() depend on. Failed loads are remembered by a flag until DropImage() clears it, so
 * a missing file is not looked for at every use.
 */
#include "engine/ui/sprite_set.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/lang/lang_script.h"
#include "engine/render/dx9/dx9_surface.h"
#include "engine/render/graphics.h"
#include "engine/render/image.h"
#include "engine/render/surface.h"
#include "engine/res/res_man.h"
#include "engine/script/checked_fields.h"
#include "engine/script/script_helper.h"
#include "engine/ui/language_picture.h"
#include "engine/ui/ui_manager.h"
#include "engine/util/logger.h"
#include "engine/util/string_utils.h"
#include "engine/vfs/path.h"
#include "engine/vfs/vfs.h"

namespace ui {

namespace {

// While this is set, LoadImage() leaves a sprite without an image and without the Failed flag, and
// CreateSprite() accepts sprites whose picture has not been tried.
bool g_LoadingDeferred = false;

bool ContentHas(const std::string& path) {
  vfs::VFS& fs = vfs::VFS::Instance();
  // A picture also counts as present when only its .dds form exists: "a/b.png" is found through
  // "a/b.dds".
  return fs.FileExists(path) || fs.FileExists(vfs::StripExtension(path) + ".dds");
}

// The messages of one clip axis, given as it stands and the image's side along it.
struct ClipAxis {
  const char* atLeastSide;
  const char* overHalf;
  const char* negative;
};
constexpr ClipAxis kClipX = {" ClipX equal to or more than width!",
                             " ClipX more than half image width, could have cropped further!", " ClipX is negative!"};
constexpr ClipAxis kClipY = {" ClipY equal to or more than height!",
                             " ClipY more than half image height, could have cropped further!", " ClipY is negative!"};

// A square image cut on one side only needs no warning about the other.
void CheckClip(const SpriteInstance& s, const ClipAxis& axis, int32_t* clip, int32_t side, bool square,
               int32_t otherClip, int32_t otherSide) {
  const int32_t c = *clip;
  // A clip that takes the whole side would leave nothing to show, so it is reset, except for
  // localized sprites, which keep the value.
  if (c >= side) {
    KL3_LOG(MSG_ERROR, "Error: ", s.m_ImageFile, axis.atLeastSide);
    if (!s.Has(eSpriteFlags::Localized)) *clip = 0;
  } else if (c >= side / 2 && c >= 0) {
    // On a 256 by 256 image, ClipX 160 with ClipY 0 gives no warning, since the other side still
    // needs the full 256. With ClipY 128 or more it does.
    if (!(square && 2 * otherClip < otherSide)) KL3_LOG(MSG_WARNING, "Warning: ", s.m_ImageFile, axis.overHalf);
  } else if (c < 0) {
    *clip = 0;
    KL3_LOG(MSG_BADDATA, "Error: ", s.m_ImageFile, axis.negative);
  }
}

}  // namespace

std::string LanguagePicturePath(const std::string& before, const std::string& language, const std::string& after) {
  std::string path = before + language + after;
  if (ContentHas(path)) return path;
  // The English path is returned without checking that it exists; a missing file shows up when the
  // picture is loaded.
  return before + "english" + after;
}

void SetImageLoadingDeferred(bool deferred) { g_LoadingDeferred = deferred; }
bool IsImageLoadingDeferred() { return g_LoadingDeferred; }

SpriteInstance::~SpriteInstance() { delete m_Image; }

// Clearing Failed together with the image is what allows LoadImage() to try again.
void SpriteInstance::DropImage() {
  delete m_Image;
  m_Image = nullptr;
  m_Flags &= ~eSpriteFlags::Failed;
}

std::string SpriteInstance::GetImagePath() const {
  if (!Has(eSpriteFlags::Localized)) return m_ImageFile;
  // The folder in m_ImageFile is ignored for localized sprites: "Art/Title.png" in French is
  // looked up as "french/title.png", provided the current language is named "french".
  return LanguagePicturePath("", UIManager::Instance().m_CurrentLanguage,
                             "/" + util::ToLower(vfs::GetFileName(m_ImageFile)));
}

// Gives true on every path, so the result says nothing about success: look at m_Image instead.
// Without a Graphics instance the sprite is marked Failed too, until ResetFailed().
bool SpriteInstance::LoadImage() {
  // A deferred load is not a failure: the next use after the deferral loads.
  if (m_Image || Has(eSpriteFlags::Failed) || g_LoadingDeferred) return true;
  Graphics* graphics = Graphics::Instance();
  if (graphics) {
    // The mipmap switch is shared by all surfaces, so it is raised for this one load and then put
    // back to its earlier value.
    const bool mipmaps = DX9Surface::s_ForceMipmaps;
    if (Has(eSpriteFlags::ForceMipmap)) DX9Surface::s_ForceMipmaps = true;
    m_Image = graphics->LoadImageFromFile(GetImagePath());
    DX9Surface::s_ForceMipmaps = mipmaps;
  }
  if (!m_Image || !m_Image->GetSurface()) {
    delete m_Image;
    m_Image = nullptr;
    m_Flags |= eSpriteFlags::Failed;
    return true;
  }
  Recalc();
  return true;
}

void SpriteInstance::Recalc() {
  if (!m_Image) return;
  const int32_t w = static_cast<int32_t>(m_Image->m_Width), h = static_cast<int32_t>(m_Image->m_Height);
  m_Width = w;
  m_Height = h;
  uint32_t padX = 0, padY = 0;
  if (const Surface* surface = m_Image->GetSurface()) surface->GetPadding(&padX, &padY);
  // Starts from the given clip and not from m_ClipX, so repeated calls do not add the padding
  // twice. A 256 wide image with a given clip of 20 and padding of 12 gets 32, which puts the
  // right edge at 224 / 256 = 0.875.
  m_ClipX = m_GivenClipX + static_cast<int32_t>(padX);
  m_ClipY = m_GivenClipY + static_cast<int32_t>(padY);
  const bool square = w == h;
  // X is checked first, against the unchecked Y clip; the Y check then sees the X clip as already
  // corrected.
  CheckClip(*this, kClipX, &m_ClipX, w, square, m_ClipY, h);
  CheckClip(*this, kClipY, &m_ClipY, h, square, m_ClipX, w);
  // With no grid given, 8 frames become one row of 8, or one column when they run down. With a
  // grid, the count is cut to the cells there are: 10 frames on 3 by 3 become 9.
  if (m_FrameCount > 1 && m_FrameCount > m_GridU * m_GridV) {
    if (m_GridU == 1 && m_GridV == 1) {
      (Has(eSpriteFlags::DownColumns) ? m_GridV : m_GridU) = m_FrameCount;
    } else {
      m_FrameCount = m_GridU * m_GridV;
      KL3_LOG(MSG_BADDATA, "Error: ", m_ImageFile, " SpriteC or GridU/GridV are incorrect!");
    }
  }
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  const float numerator = SpriteSet::Instance().m_HalfTexel;
  m_HalfTexelU = numerator / fw;
  m_HalfTexelV = numerator / fh;
  m_Left = 0.0f;
  m_Top = 0.0f;
  m_Right = std::clamp((fw - static_cast<float>(m_ClipX)) / fw, 0.0f, 1.0f);
  m_Bottom = std::clamp((fh - static_cast<float>(m_ClipY)) / fh, 0.0f, 1.0f);
  // Only still pictures are flipped here. Swapping the edges of an animated one would make the
  // cell size negative and reverse the order of the cells, so GetFrameRect() flips each frame by
  // itself.
  if (m_FrameCount <= 1) {
    if (Has(eSpriteFlags::FlipU)) std::swap(m_Left, m_Right);
    if (Has(eSpriteFlags::FlipV)) std::swap(m_Top, m_Bottom);
  }
}

void SpriteInstance::ReleaseImageData() {
  if (m_Image && !Has(eSpriteFlags::Force)) res::ResMan::Instance().ReleaseResource(m_Image->m_Name);
}

void SpriteInstance::GetFrameRect(int32_t frame, math::Vec2* topLeft, math::Vec2* bottomRight) const {
  // Without an image the outputs are left untouched, so callers should set them beforehand.
  if (!m_Image) return;
  if (m_FrameCount <= 1) {
    *topLeft = math::Vec2(m_Left, m_Top);
    *bottomRight = math::Vec2(m_Right, m_Bottom);
    return;
  }
  // Any frame number is accepted: with 8 frames, 9 wraps to 1 and -1 to 7. The remainder of a
  // negative number is negative in C++, hence the correction.
  int32_t n = frame % m_FrameCount;
  if (n < 0) n += m_FrameCount;
  if (Has(eSpriteFlags::ReverseAnim)) n = m_FrameCount - n - 1;
  int32_t column, row;
  // Frame 6 on a 4 by 4 grid is column 1, row 2 when frames run down the columns, and column 2,
  // row 1 otherwise.
  if (Has(eSpriteFlags::DownColumns)) {
    column = n / m_GridV;
    row = n % m_GridV;
  } else {
    column = n % m_GridU;
    row = n / m_GridU;
  }
  const float cellW = (m_Right - m_Left) / static_cast<float>(m_GridU);
  const float cellH = (m_Bottom - m_Top) / static_cast<float>(m_GridV);
  *topLeft = math::Vec2(m_Left + static_cast<float>(column) * cellW, m_Top + static_cast<float>(row) * cellH);
  *bottomRight = *topLeft + math::Vec2(cellW, cellH);
  if (Has(eSpriteFlags::FlipU)) std::swap(topLeft->x, bottomRight->x);
  if (Has(eSpriteFlags::FlipV)) std::swap(topLeft->y, bottomRight->y);
}

void SpriteInstance::GetFrameRectAt(float seconds, math::Vec2* topLeft, math::Vec2* bottomRight) const {
  // The cast cuts off the fraction: at 10 frames per second, 0.37 seconds gives frame 3. A rate of
  // 0 stays on frame 0.
  GetFrameRect(static_cast<int32_t>(static_cast<float>(m_FramesPerSecond) * seconds), topLeft, bottomRight);
}

void SpriteInstance::GetFrameSize(math::Vec2* size) const {
  if (!m_Image) return;
  const GraphicsScreen& screen = Graphics::Screen();
  // The size is a fraction of the screen: 256 pixels on a 1024 wide screen give 0.25, and a grid
  // of 4 columns makes that 0.0625. The absolute value is needed because a flipped still picture
  // has its edges swapped.
  float x = std::fabs(m_Right - m_Left) * static_cast<float>(m_Image->m_Width) / static_cast<float>(screen.m_Width);
  float y = std::fabs(m_Bottom - m_Top) * static_cast<float>(m_Image->m_Height) / static_cast<float>(screen.m_Height);
  if (m_FrameCount > 1) {
    x /= static_cast<float>(m_GridU);
    y /= static_cast<float>(m_GridV);
  }
  *size = math::Vec2(x, y);
}

float SpriteInstance::GetDuration() const {
  const float count = static_cast<float>(m_FrameCount);
  // A rate of 0 would divide by zero, so the frame count itself then serves as the seconds.
  return m_FramesPerSecond == 0 ? count : count / static_cast<float>(m_FramesPerSecond);
}

bool SpriteInstance::Advance(int32_t* loops, float* time, float step, bool loop) const {
  const float duration = GetDuration();
  if (loop) {
    *time += step;
    // The step that completes a round gives false and counts a loop. Time restarts at zero, so
    // whatever ran past the end is not carried over.
    if (duration <= *time) {
      *time = 0.0f;
      ++*loops;
      return false;
    }
    return true;
  }
  // At exactly the duration the frame number would wrap to the first: 8 frames at 10 per second
  // end at 0.8, which is frame 8 and so 0. Just below it, frame 7 shows.
  if (*time >= duration) {
    *time = duration - 0.0001f;
    return true;
  }
  *time += step;
  if (*time < duration) return true;
  *time = duration;
  ++*loops;
  // For a still picture, reaching the end is not reported as a finish.
  return m_FrameCount <= 1;
}

SpriteSet& SpriteSet::Instance() {
  static SpriteSet s_Set;
  return s_Set;
}

SpriteSet::SpriteSet() {
  m_OwnsValues = 1;
  m_IgnoreCase = 1;
  m_LogDuplicates = 0;
}

bool SpriteSet::AddSet(const std::string& path, bool track) {
  if (track && std::find(m_LoadedFiles.begin(), m_LoadedFiles.end(), path) != m_LoadedFiles.end()) {
    KL3_LOG(MSG_LOAD, "Sprite set already loaded, ignoring: ", path);
    return false;
  }
  lang::ScriptState state = lang::RunDataScript(path);
  if (!state) {
    KL3_LOG(MSG_ERROR, "Unable to load Sprite set ", path, "!");
    return false;
  }
  // Added before the number is taken, so the sprites of a tracked file carry that file's own
  // index, starting at 0.
  if (track) m_LoadedFiles.push_back(path);
  const int32_t setNumber = static_cast<int32_t>(m_LoadedFiles.size()) - 1;
  std::vector<std::string> missing;
  namespace sh = script::ScriptHelper;
  sh::ForEachEntryTable(sh::GetGlobalTable(state.get(), "Sprites"), [&](const sh::LuaObject& entry) {
    const std::string name = sh::GetTableString(entry, "Name", "");
    const std::string file = sh::GetTableString(entry, "ImageFile", "");
    // The first definition of a name wins. Untracked files skip duplicates without a warning.
    if (const SpriteInstance* existing = Find(name)) {
      if (track) {
        KL3_LOG(MSG_WARNING, "Duplicate sprite found ", name, "(", file, "). Already exists as (",
                existing->m_ImageFile);
      }
      return;
    }
    // Each frame is a cell of the picture (a negative count runs down the
    // columns): more frames than a picture has pixels across is damage, and
    // the picture shows as one still frame.
    constexpr int32_t kMostFrames = 4096;
    const int32_t count = sh::GetTableObject(entry, "SpriteC").IsNil()
                              ? 0
                              : sh::GetCheckedInt(entry, "SpriteC", 1, -kMostFrames, kMostFrames);
    // An entry without SpriteC is passed over silently, as is one without a name or a file.
    if (count == 0 || name.empty() || file.empty()) return;
    const bool force = sh::GetTableBool(entry, "Force", false);
    // FrameTime is used as a rate in frames per second, not as a duration: the default of 10 shows
    // ten frames each second.
    SpriteInstance* sprite = CreateSprite(
        name, file, count, sh::GetTableInt(entry, "FrameTime", 10), sh::GetTableBool(entry, "FlipU", false),
        sh::GetTableBool(entry, "FlipV", false), sh::GetTableInt(entry, "ClipX", 0), sh::GetTableInt(entry, "ClipY", 0),
        force, setNumber, sh::GetTableBool(entry, "Localized", false), sh::GetTableBool(entry, "ReverseAnim", false),
        sh::GetTableInt(entry, "GridU", 0), sh::GetTableInt(entry, "GridV", 0),
        sh::GetTableBool(entry, "ForceMipmap", false));
    if (!sprite) {
      // Names already taken were sorted out above, so null here means that the picture could not
      // be loaded. The messages are gathered and logged after the whole table is read.
      missing.push_back("Missing Sprite " + name + " : " + file);
      return;
    }
    sprite->m_Width = sh::GetTableInt(entry, "Width", 0);
    sprite->m_Height = sh::GetTableInt(entry, "Height", 0);
    // Sprites left for later, or localized ones without a picture, end here and do not trigger the
    // loading callback.
    if (!sprite->m_Image) return;
    const UIManager& manager = UIManager::Instance();
    if (manager.m_LoadingCallback) manager.m_LoadingCallback(manager.m_LoadingUserData);
    if (force && sprite->m_Image->GetSurface()) sprite->m_Image->GetSurface()->m_Keep = true;
  });
  for (const std::string& line : missing) KL3_LOG(MSG_ERROR, line);
  return true;
}

SpriteInstance* SpriteSet::GetSprite(const std::string& name) {
  SpriteInstance* sprite = Find(name);
  // The sprite is returned even if this load fails, so a non-null result does not promise an
  // image.
  if (sprite && m_LoadOnDemand && !sprite->m_Image) sprite->LoadImage();
  return sprite;
}

SpriteInstance* SpriteSet::CreateSprite(const std::string& name, const std::string& imageFile, int32_t frameCount,
                                        int32_t framesPerSecond, bool flipU, bool flipV, int32_t clipX,
                                        int32_t clipY, bool force, int32_t setNumber, bool localized,
                                        bool reverseAnim, int32_t gridU, int32_t gridV, bool forceMipmap) {
  if (Find(name)) return nullptr;
  auto* sprite = new SpriteInstance();
  sprite->m_Name = name;
  sprite->m_ImageFile = imageFile;
  sprite->m_FrameCount = std::abs(frameCount);
  sprite->m_FramesPerSecond = std::abs(framesPerSecond);
  sprite->m_GridU = std::max(gridU, 1);
  sprite->m_GridV = std::max(gridV, 1);
  // The given clip is stored separately because Recalc() changes the working one.
  sprite->m_ClipX = sprite->m_GivenClipX = clipX;
  sprite->m_ClipY = sprite->m_GivenClipY = clipY;
  sprite->m_SetNumber = setNumber;
  uint32_t flags = 0;
  if (force) flags |= eSpriteFlags::Force;
  if (flipU) flags |= eSpriteFlags::FlipU;
  if (flipV) flags |= eSpriteFlags::FlipV;
  // The sign of the count only sets the direction: -8 means 8 frames running down the columns.
  if (frameCount < 0) flags |= eSpriteFlags::DownColumns;
  if (localized) flags |= eSpriteFlags::Localized;
  if (clipX == 0 && clipY == 0) flags |= eSpriteFlags::NoClip;
  if (reverseAnim) flags |= eSpriteFlags::ReverseAnim;
  if (forceMipmap) flags |= eSpriteFlags::ForceMipmap;
  sprite->m_Flags = flags;
  // A deferred load is made up at the sprite's first use, not a missing image.
  if ((!m_LoadOnDemand || force) && !g_LoadingDeferred) {
    sprite->LoadImage();
    // A localized sprite is kept without its picture, since UnloadLocalized() lets it be tried
    // again, perhaps in another language.
    if (!sprite->m_Image && !localized) {
      delete sprite;
      return nullptr;
    }
  }
  Add(name, sprite);
  return sprite;
}

void SpriteSet::Clear() {
  NamedSet::Clear();
  // Without this, AddSet() would refuse the same files as already loaded although their sprites
  // are gone.
  m_LoadedFiles.clear();
}

void SpriteSet::ResetFailed() {
  for (uint32_t i = 0; i < Count(); ++i) {
    SpriteInstance* s = ValueAt(i);
    if (s && s->Has(eSpriteFlags::Failed)) s->DropImage();
  }
}

// Meant to go with a change of language: the next load builds its path from the language current
// at that time. Sprites that had failed are retried as well.
void SpriteSet::UnloadLocalized() {
  for (uint32_t i = 0; i < Count(); ++i) {
    SpriteInstance* s = ValueAt(i);
    if (s && s->Has(eSpriteFlags::Localized)) s->DropImage();
  }
}

void SpriteSet::ReleaseImages(bool all) {
  for (uint32_t i = 0; i < Count(); ++i) {
    SpriteInstance* s = ValueAt(i);
    // Passing all overrides the user count, but ReleaseImageData() still leaves sprites with the
    // Force flag alone. The image object stays attached; just its resource is released.
    if (s && s->m_Image && (all || s->m_Users <= 0)) s->ReleaseImageData();
  }
}

}  // namespace ui
