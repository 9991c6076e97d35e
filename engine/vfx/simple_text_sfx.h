#pragma once
// Short texts in one font that pop up over the game: each rises and fades
// over its life, and with overlap avoidance a new text waits, its clock
// stopped, until it covers no text already shown.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/counter.h"
#include "engine/math/vector.h"
#include "engine/vfx/effect_man.h"

class Font;

namespace vfx {

class SimpleTextSFX : public SFXSet {
 public:
  struct eMode {
    enum Val : int32_t {
      Linear = 0,      // fades over the whole life
      InHoldOut = 1,   // fades in, holds, fades out over the display time
    };
  };

  struct Slot {
    std::u16string m_Text;
    math::Vec2 m_Position;
    math::Vec2 m_Size;  // measured at scale 1 when added
    math::Counter m_Timer{0.0f};
    bool m_Active = false;
    bool m_Waiting = false;
    uint32_t m_Colour = 0xFFFFFFFFu;
  };

  SimpleTextSFX(EffectMan* owner, const std::string& fontName, float displayTime, int32_t slotCount, bool floating,
                bool avoidOverlap);

  void Render(const math::Vec2& camera, float zoom) override;
  void Tick(float dt) override;

  // Nothing for an empty text, without any font, or when every slot is in use.
  void AddText(const std::u16string& text, const math::Vec2& position, uint32_t colour);
  // The localised string of the key, else the key itself.
  void AddTextByKey(const std::string& key, const math::Vec2& position, uint32_t colour);
  void RefreshFont();

  // Where a slot is drawn before the camera is taken off.
  math::Vec2 DrawPosition(const Slot& slot, float zoom) const;
  bool Overlaps(const Slot& slot, float zoom) const;
  float Alpha(const Slot& slot) const;

  const std::vector<Slot>& GetSlots() const { return m_Slots; }
  int32_t GetActiveCount() const { return m_ActiveCount; }
  Font* GetFont() const { return m_Font; }

  float m_RiseDistance = 0.1f;
  bool m_Floating = false;
  bool m_Fade = true;
  bool m_Centred = true;
  bool m_AvoidOverlap = false;
  float m_DisplayTime = 0.0f;
  float m_HoldTime = 0.0f;
  float m_FadeInTime = 0.0f;
  int32_t m_Mode = eMode::Linear;

 private:
  // The next inactive slot after the cursor, or -1.
  int32_t NextFreeSlot();
  float LifeTime() const { return m_FadeInTime + m_HoldTime + m_DisplayTime; }

  int32_t m_ActiveCount = 0;
  int32_t m_Cursor = 0;
  std::vector<Slot> m_Slots;
  std::string m_FontName;
  Font* m_Font = nullptr;
};

}  // namespace vfx
