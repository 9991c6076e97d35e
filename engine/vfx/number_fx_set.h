#pragma once
// Score numbers that pop up and fly from a start point to an end point, drawn
// from a digit strip (ui::UINumber) in large batches of quads. Each number
// lives in an entry of a fixed pool; its owner is told when one finishes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/ui/ui_number.h"
#include "engine/vfx/effect_man.h"

namespace vfx {

class NumberFXSet;

class NumberFXEntry {
 public:
  struct eMode {
    enum Val : int32_t {
      Fly = 0,       // flies the whole way, growing to 1.5 halfway
      Burst = 1,     // swells to 3, then flies from 30 % of its life
      Pop = 2,       // pops in place for the hold time, then flies small
      PopFade = 3,   // as Pop, fading out while it flies
    };
  };

  explicit NumberFXEntry(NumberFXSet* owner) : m_Owner(owner) {}
  virtual ~NumberFXEntry() = default;
  NumberFXEntry(const NumberFXEntry&) = delete;
  NumberFXEntry& operator=(const NumberFXEntry&) = delete;

  virtual void Start(int32_t value, int32_t glyphCount, const math::Vec2& start, const math::Vec2& end, float duration,
                     bool fade);
  // Tells the set's owner that the number is done.
  virtual void Finish();
  // True when the number finished in this step.
  virtual bool Update(float dt);

  bool IsFree() const { return m_TimeLeft <= 0.0f; }
  // Elapsed fraction of the life, 0..1.
  float Progress() const;
  // The colour drawn, faded over the last 70 % of the life when asked.
  uint32_t DrawColour() const;

  NumberFXSet* m_Owner;
  int32_t m_Value = 0;
  int32_t m_GlyphCount = 0;
  math::Vec2 m_Start;
  math::Vec2 m_End;
  math::Vec2 m_Position;
  float m_TimeLeft = -1.0f;
  float m_Duration = -1.0f;
  float m_Scale = 1.0f;
  uint32_t m_Colour = 0xFFFFFFFFu;
  bool m_Fade = false;
  float m_HoldTime = 1.0f;
  int32_t m_Mode = eMode::Fly;
};

class NumberFXSet : public SFXSet {
 public:
  // Vertices drawn in one batch at most.
  static constexpr int32_t kBatchVertices = 20000;

  explicit NumberFXSet(EffectMan* owner) : SFXSet(owner) {}
  ~NumberFXSet() override;

  void Render(const math::Vec2& camera, float zoom) override;
  void Tick(float dt) override;
  // Loads the number file and makes that many free entries; returns the count.
  virtual int32_t Load(const std::string& file, int32_t slots);
  virtual void StartEntry(NumberFXEntry& entry, int32_t value, const math::Vec2& start, const math::Vec2& end);
  virtual int32_t SetSlots(int32_t count);

  // False, with a log line when every slot is alive, when no entry is free.
  bool AddNumber(int32_t value, const math::Vec2& start, const math::Vec2& end, uint32_t colour, float duration,
                 bool fade, int32_t mode);

  const ui::UINumber& GetNumber() const { return m_Number; }
  const std::vector<std::unique_ptr<NumberFXEntry>>& GetEntries() const { return m_Entries; }
  int32_t GetActiveCount() const { return m_ActiveCount; }

  float m_Duration = 1.0f;
  float m_HoldTime = 1.0f;
  float m_Growth = 1.0f;
  bool m_Fade = false;

 private:
  ui::UINumber m_Number;
  int32_t m_ActiveCount = 0;
  int32_t m_LastSlot = 0;
  std::vector<std::unique_ptr<NumberFXEntry>> m_Entries;
};

}  // namespace vfx
