#pragma once
// The board minimap: the whole board of the running level in a rectangle of a
// screen. The floor and its outline are rendered once into an off-screen image
// (again only when the device lost it), with icons for the entrance and exit,
// switches, treasures, cages, keys, every walker and the hero on top. A click
// on a cell or an icon scrolls the board's camera there.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_widget.h"

class ImageCache;
class KL3Well;
namespace wx {
class WXBlock;
}

struct KL3MapIcon {
  int32_t m_X = 0;
  int32_t m_Y = 0;
  std::string m_Name;
  ui::UISprite m_Sprite;
  int32_t m_Width = 1;
  int32_t m_Height = 1;
  float m_Scale = 1.0f;
  bool m_Centred = true;
};

class KL3WellMap {
 public:
  struct eCell {
    enum Val : int32_t { Nothing = 0, Floor = 1, Outline = 2 };
  };
  static constexpr uint32_t kCaptureSide = 1024;
  static constexpr uint32_t kCaptureBits = 32;
  static constexpr uint32_t kBatchQuads = 101;
  static constexpr float kKeyIconScale = 20.0f;
  static constexpr float kWalkerIconScale = 32.0f;

  KL3WellMap(KL3Well* board, ui::UIWidget* widget);
  ~KL3WellMap();
  KL3WellMap(const KL3WellMap&) = delete;
  KL3WellMap& operator=(const KL3WellMap&) = delete;

  void UpdateRect();
  void Build();
  void CacheMap();
  void Tick(float dt);
  void Render();
  // Whether the click was used.
  bool OnClick(const math::Vec2& point);
  void FocusCell(int32_t x, int32_t y);

  // The walker icon of a walker kind.
  static const char* WalkerIconName(int32_t kind);

  int32_t GetCell(int32_t x, int32_t y) const;
  const std::vector<std::unique_ptr<KL3MapIcon>>& GetIcons() const { return m_Icons; }
  ImageCache* GetCapture() const { return m_Capture; }
  float GetScale() const { return m_Scale; }
  const math::Vec2& GetStep() const { return m_Step; }
  const math::Vec2& GetTopLeft() const { return m_TopLeft; }
  const math::Vec2& GetBottomRight() const { return m_BottomRight; }

  bool m_Enabled = false;

 private:
  void ReleaseCapture();
  // The floor into the capture; only inside the device's scene.
  void DrawCapture();
  void AddIcon(const wx::WXBlock* block, const std::string& icon, float scale);
  // The middle of a cell on the map, from its top-left.
  math::Vec2 CellMiddle(int32_t x, int32_t y) const;
  // The drawn rectangle of an icon.
  void GetIconRect(KL3MapIcon& icon, math::Vec2* min, math::Vec2* max);
  bool HasPlayer() const;

  ui::UIWidget* m_Widget;
  ImageCache* m_Capture = nullptr;
  bool m_Captured = false;
  KL3Well* m_Board;
  std::vector<std::unique_ptr<KL3MapIcon>> m_Icons;
  int32_t m_Width = 0;
  int32_t m_Height = 0;
  std::vector<int32_t> m_Cells;
  math::Vec2 m_CaptureCell{0.0f, 0.0f};
  math::Vec2 m_Step{0.0f, 0.0f};
  float m_Scale = 0.0f;
  math::Vec2 m_TopLeft{0.1f, 0.1f};
  math::Vec2 m_BottomRight{0.8f, 0.8f};
  ui::UISprite m_EdgeSprite;
  ui::UISprite m_FloorSprite;
  ui::UISprite m_PlayerIcon;
};

// Hosts a board minimap in a layout.
class KL3MapWidget : public ui::UIWidget {
 public:
  explicit KL3MapWidget(ui::UIWidget* parent = nullptr, const std::string& name = std::string())
      : UIWidget(parent, name) {}

  // The name of the map widget a box holds.
  static constexpr const char* kBoxChildName = "__MAP_POPUP";
  // The box's map widget, made to fill the box the first time; null without a box.
  static KL3MapWidget* InBox(ui::UIWidget* box);
  // Shows a fresh, enabled map of the board (none for null); the caller keeps it.
  std::unique_ptr<KL3WellMap> ShowBoard(KL3Well* board);

  // Builds the map when not null; the caller keeps it.
  void SetWellMap(KL3WellMap* map);
  KL3WellMap* GetWellMap() const { return m_Map; }

  bool Tick(float dt) override;
  bool Render(bool force) override;
  bool OnMouseRelease(const math::Vec2& point, bool right) override;

 private:
  KL3WellMap* m_Map = nullptr;
};
