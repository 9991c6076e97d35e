#pragma once
// Named sprites: rectangles of images, optionally animations laid out as a
// grid of frames, read from sprite-set scripts (a global array "Sprites").
// Everything that shows an image by name asks the registry first; a name that
// is no sprite is taken as an image file by the caller.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/num/named_set.h"

class Image;

namespace ui {

// While set, UI sprites only keep the names they are given and their images
// load on their first tick; scenes that make many sprites at once set it.
void SetImageLoadingDeferred(bool deferred);
bool IsImageLoadingDeferred();

struct eSpriteFlags {
  enum Val : uint32_t {
    Force = 1u << 0,
    FlipU = 1u << 1,
    FlipV = 1u << 2,
    DownColumns = 1u << 3,  // frames run down the columns first
    Failed = 1u << 4,
    Localized = 1u << 5,
    NoClip = 1u << 6,  // neither clip given
    ReverseAnim = 1u << 7,
    ForceMipmap = 1u << 8,
  };
};

class SpriteInstance {
 public:
  SpriteInstance() = default;
  ~SpriteInstance();
  SpriteInstance(const SpriteInstance&) = delete;
  SpriteInstance& operator=(const SpriteInstance&) = delete;

  // Loads unless loaded, failed or deferred; true.
  bool LoadImage();
  // The texture rectangle from the loaded image, its clips checked.
  void Recalc();
  // The image file, or for a localised sprite the current language's copy.
  std::string GetImagePath() const;
  void ReleaseImageData();
  // Frame n's texture rectangle; nothing written without an image.
  void GetFrameRect(int32_t frame, math::Vec2* topLeft, math::Vec2* bottomRight) const;
  void GetFrameRectAt(float seconds, math::Vec2* topLeft, math::Vec2* bottomRight) const;
  // One frame's size in screen units; nothing written without an image.
  void GetFrameSize(math::Vec2* size) const;
  // Advances an animation clock; true while the animation runs.
  bool Advance(int32_t* loops, float* time, float step, bool loop) const;
  // Frame count over frames per second (the frame count alone without a rate).
  float GetDuration() const;
  // Drops the image and clears the failure, so that the next use loads again.
  void DropImage();

  bool Has(uint32_t flag) const { return (m_Flags & flag) != 0; }

  // Names are kept whole, however long.
  std::string m_Name;
  std::string m_ImageFile;
  Image* m_Image = nullptr;  // owned
  float m_Left = 0.0f;
  float m_Top = 0.0f;
  float m_Right = 0.0f;
  float m_Bottom = 0.0f;
  float m_HalfTexelU = 0.0f;
  float m_HalfTexelV = 0.0f;
  int32_t m_FrameCount = 0;
  int32_t m_FramesPerSecond = 0;
  int32_t m_GridU = 1;
  int32_t m_GridV = 1;
  int32_t m_ClipX = 0;  // given clip plus the texture's padding
  int32_t m_ClipY = 0;
  int32_t m_GivenClipX = 0;
  int32_t m_GivenClipY = 0;
  uint32_t m_Flags = 0;
  int32_t m_SetNumber = -1;
  int32_t m_Users = 0;
  int32_t m_Width = 0;
  int32_t m_Height = 0;
};

class SpriteSet : public num::NamedSet<SpriteInstance*> {
 public:
  static SpriteSet& Instance();

  // Reads one sprite-set file; with track set a file is read once and
  // duplicate names are reported. False when the file did not run or was
  // read already.
  bool AddSet(const std::string& path, bool track);
  // Loads the sprite's image first under load-on-demand; null when absent.
  SpriteInstance* GetSprite(const std::string& name);
  SpriteInstance* CreateSprite(const std::string& name, const std::string& imageFile, int32_t frameCount,
                               int32_t framesPerSecond, bool flipU, bool flipV, int32_t clipX, int32_t clipY,
                               bool force, int32_t setNumber, bool localized, bool reverseAnim, int32_t gridU,
                               int32_t gridV, bool forceMipmap);
  // Deletes every sprite with its image and forgets the files read.
  void Clear();
  void ResetFailed();
  void UnloadLocalized();
  // Releases the data of images that are not kept; unless all, only of sprites nobody shows.
  void ReleaseImages(bool all);

  const std::vector<std::string>& GetLoadedFiles() const { return m_LoadedFiles; }

  std::vector<std::string> m_LoadedFiles;
  bool m_LoadOnDemand = false;
  float m_HalfTexel = 0.5f;

 private:
  SpriteSet();
};

}  // namespace ui
