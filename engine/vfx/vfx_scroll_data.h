#pragma once
// A horizontal strip of image cards around one card in front: the front card
// is drawn full size in the middle of an area, the others smaller and
// slanted to either side, each with a fading mirror image below, and every
// card's corners glide toward their new places when the position changes.
// Positions and sizes are screen units; the position counts cards.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/ui/ui_sprite.h"

namespace vfx {

class VFXScrollData;

class VFXScrollEntry {
 public:
  // Which side of the front card the card sits on.
  struct eSide {
    enum Val : int32_t { Left = 0, Right = 1, Front = 2 };
  };
  // Top-left, bottom-left, bottom-right, top-right.
  static constexpr int32_t kCorners = 4;

  explicit VFXScrollEntry(VFXScrollData* owner) : m_Owner(owner) {}
  virtual ~VFXScrollEntry() = default;
  VFXScrollEntry(const VFXScrollEntry&) = delete;
  VFXScrollEntry& operator=(const VFXScrollEntry&) = delete;

  // The outline as debug lines; image cards draw their picture instead.
  virtual void Render(const math::Vec2& offset, float scale);
  virtual void Tick(float dt);
  virtual void SetIndex(int32_t index);
  virtual void SetPosition(float position);
  virtual void UpdateShape();

  // Edges included; x between the target left and right, y between the
  // higher top and the lower bottom of the current corners.
  bool Contains(const math::Vec2& point) const;
  // A, B, C', D of the mirror image below the card.
  void GetReflection(math::Vec2 out[kCorners]) const;

  VFXScrollData* m_Owner;
  math::Vec2 m_Corners[kCorners];
  math::Vec2 m_TargetCorners[kCorners];
  math::Vec2 m_ReflectionOffset;
  int32_t m_Index = 0;
  float m_Position = 0.0f;
  int32_t m_Side = eSide::Left;
};

class VFXScrollImageEntry : public VFXScrollEntry {
 public:
  static constexpr int32_t kGridRows = 10;
  static constexpr int32_t kGridColumns = 4;
  static constexpr int32_t kIndexCount = (kGridRows - 1) * (kGridColumns - 1) * 6;

  VFXScrollImageEntry(VFXScrollData* owner, const std::string& name);

  void Render(const math::Vec2& offset, float scale) override;
  void Tick(float dt) override;
  bool HasImage() const { return m_Image.HoldsImage(); }
  bool BindTexture() { return m_Image.BindTexture(0); }
  // Whether the card, mapped by (corner - offset) x scale, shows on screen.
  bool IsOnScreen(const math::Vec2& offset, float scale) const;

  std::string m_ImageName;
  ui::UISprite m_Image;
};

class VFXScrollData {
 public:
  VFXScrollData();
  virtual ~VFXScrollData();
  VFXScrollData(const VFXScrollData&) = delete;
  VFXScrollData& operator=(const VFXScrollData&) = delete;

  virtual void Clear();
  virtual void Render(const math::Vec2& offset, float scale);
  virtual void Tick(float dt);
  // Takes the card; its index becomes the number of cards before it.
  virtual void AddEntry(VFXScrollEntry* entry);
  virtual void AddImage(const std::string& name);

  // Immediate moves both positions; otherwise only the target, to a whole
  // card unless partial movement is on.
  void SetPosition(float position, bool immediate);
  // The first front card, or -1.
  int32_t GetCurrentIndex() const;
  // The front card when it holds the point, else the first that does; -1 for none.
  int32_t HitTest(const math::Vec2& point) const;
  // The order Render draws the cards in: right side outward-in, left side
  // outward-in, then the front card.
  std::vector<VFXScrollEntry*> GetDrawOrder() const;
  int32_t GetCount() const { return static_cast<int32_t>(m_Entries.size()); }

  std::vector<VFXScrollEntry*> m_Entries;
  float m_CurrentPosition = 0.0f;
  float m_TargetPosition = 0.0f;
  float m_Step;
  float m_SideWidthScale = 0.5f;
  float m_SideHeightScale = 0.5f;
  float m_CornerSpeed = 5.0f;
  float m_PositionSpeed = 5.0f;
  math::Vec2 m_AreaStart{0.0f, 0.0f};
  math::Vec2 m_AreaEnd{1.0f, 1.0f};
  math::Vec2 m_CardSize;
  bool m_PartialMovement = false;
};

}  // namespace vfx
