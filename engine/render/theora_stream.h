#pragma once
// A video clip as an image: the texture shows the clip's current frame. The
// stream finds the clip by name in the video folders, asks the player's
// manager for it, takes each frame that falls due into its texture at Tick,
// tells its listeners when the clip ends, restarts it when asked, and can be
// sought, paused and held to a range of time. The backends make the texture
// (32-bit, 16-bit, or with the alpha packed beside the picture).

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/num/named_set.h"
#include "engine/num/notify_event.h"
#include "engine/render/image.h"

struct Vertex2D;

namespace video {
class Clip;
class Frame;
}

// A clip file the stream list knows.
struct StreamInfo {
  std::string m_Name;  // file name without folder and extension
  std::string m_Path;
  bool m_Valid = false;
  int32_t m_UseCount = 0;
};

class TheoraStream : public Image {
 public:
  TheoraStream();
  ~TheoraStream() override;

  bool Load(const std::string& name) override;
  bool Tick() override;
  bool SetAsTexture(uint32_t stage) override { return true; }
  TheoraStream* AsTheoraStream() override { return this; }
  virtual void ReleaseClip();
  virtual void Recreate();
  virtual bool HasFrame() { return m_Frame != nullptr; }
  // The picture's size in screen units.
  virtual math::Vec2* GetSize(math::Vec2* out);
  // Whether the screen-space vertices (a list of two triangles, or a strip or
  // fan of four) lay the texture's texels one to a pixel, unturned, each on a
  // pixel's centre: there, nearest sampling shows exactly the texels filtering
  // would, for a fraction of the rasteriser's work per pixel.
  bool ShownTexelForTexel(const Vertex2D* vertices, uint32_t count, int32_t kind) const;
  virtual void CreateTexture() = 0;
  virtual void SynchTexture() = 0;
  virtual void ReleaseTexture() = 0;

  bool IsFinished();
  bool Seek(float seconds);
  bool WaitForFrame(int32_t sleepMilliseconds, int32_t tries);
  void SetPaused(bool paused);
  bool GetAutoRestart() const { return m_AutoRestart; }
  void ResetRange(bool autoRestart);
  void Restart();
  bool HasClip() const { return m_Clip != nullptr; }

  // The player's manager: moved on once per frame by the game flow, deleted
  // at graphics shutdown, which takes every stream's clip with it.
  static void UpdateManager(float seconds);
  static void ShutdownManager();
  // The most decoding workers the clips get on a machine of that many cores
  // (0: not known); the player asks with the machine's own count.
  static int32_t MaxWorkers(uint32_t cores);
  static int32_t MaxWorkers();
  // Builds the stream list when there is none; then the record of the name, or null.
  static StreamInfo* FindStreamInfo(const std::string& name);
  static num::NamedSet<StreamInfo*>* GetStreamInfos() { return s_StreamInfos; }
  // Forgets the stream list, so the next load lists the folders again.
  static void ClearStreamInfos();
  // What the decoding threads read before they let a clip be heard: whether
  // the window has the focus and is not paused, and the volume (0..1). The
  // main thread sets both every frame; until then clips stay silent.
  static void SetSoundState(bool audible, float volume);
  static bool IsSoundAudible() { return s_SoundAudible.load(std::memory_order_relaxed); }
  static float GetSoundVolume() { return s_SoundVolume.load(std::memory_order_relaxed); }

  StreamInfo* m_Info = nullptr;
  video::Clip* m_Clip = nullptr;
  // The frame taken at the last Tick; set only while it goes into the texture.
  video::Frame* m_Frame = nullptr;
  float m_UScale = 1.0f;
  float m_VScale = 1.0f;
  int32_t m_Stride = 0;
  bool m_AutoRestart = true;
  bool m_Loaded = false;
  float m_Duration = 0.0f;
  float m_CurrentTime = 0.0f;
  float m_RangeStart = -1.0f;
  float m_RangeEnd = -1.0f;
  num::NotifyEvent<TheoraStream> m_OnEnd;
  std::string m_PendingName;
  float m_StartTime = 0.0f;
  bool m_WaitingForFirstFrame = true;
  bool m_EndNotified = false;
  bool m_Aborted = false;
  bool m_HasAlpha = false;

  // The texture's layout, chosen by PlanTexture for both backends.
  int32_t m_TextureWidth = 0;
  int32_t m_TextureHeight = 0;
  bool m_Uploaded = false;
  bool m_SixteenBit = false;
  bool m_HalfSize = false;

 protected:
  // Sizes, format and scales of a new texture, from the frame and the
  // device's flags; gives the texture format.
  uint32_t PlanTexture();
  void ComputeScales();
  // The frame's texels made straight into the texture's memory, rows
  // m_TextureWidth texels apart.
  void CopyFrame(void* destination);
  // The texels at the texture's top left that CopyFrame writes.
  uint32_t CoveredWidth() const;
  uint32_t CoveredHeight() const { return m_HalfSize ? (m_Height + 1) / 2 : m_Height; }

 private:
  static void BuildStreamInfos();

  // One row of texels, for the textures whose texels are packed from them.
  std::vector<uint32_t> m_Row;

  static num::NamedSet<StreamInfo*>* s_StreamInfos;
  static std::atomic<bool> s_SoundAudible;
  static std::atomic<float> s_SoundVolume;
};
