#pragma once
// A sub-board: a rectangle of the board, tiles and blocks with it, lifted out,
// slid across the board in one piece and set down elsewhere. It carries its own
// tile grid and border, throws dust and loops a sound while it moves. The board
// never makes one itself: a level or tool creates it, loads or cuts it and
// starts its move.

#include <cstdint>
#include <string>
#include <vector>

#include "demos/bms/board/tiles.h"
#include "engine/math/counter.h"
#include "engine/math/vector.h"
#include "engine/script/lua_object.h"
#include "engine/wx/wx_border.h"

class KL3SubWell;
class KL3Well;
namespace script {
class WriteLua;
}
namespace wx {
class WXBlock;
}

// Frames the sub-board's own floor: edge cells are its floor cells next to a
// hole or to the outside.
class KL3SubwellBorderController : public wx::BorderController {
 public:
  KL3SubwellBorderController(KL3SubWell* subWell, std::string borderName);

  int32_t GetWidth() const override;
  int32_t GetHeight() const override;
  math::Vec2 GetCellSize() const override;
  math::Vec2 GetCellPosition(int32_t x, int32_t y) const override;
  std::string GetBorderName() const override { return m_BorderName; }
  bool IsBorderCell(int32_t x, int32_t y) const override;
  // No local tile, or a hole.
  bool IsBoardCell(int32_t x, int32_t y) const override;

  KL3SubWell* m_SubWell;  // not owned
  std::string m_BorderName;
};

class KL3SubWell {
 public:
  struct eState {
    enum Val : int32_t { Unset = 0, Waiting = 1, Moving = 2, Arrived = 3, SetDown = 4 };
  };
  static constexpr const char* kMoveSound = "mw_begin";
  static constexpr const char* kEndSound = "mw_end";
  static constexpr const char* kDustEffect = "dust";
  static constexpr int32_t kDustPerBurst = 10;
  static constexpr float kPlaceDelay = 0.01f;

  explicit KL3SubWell(KL3Well* board);
  virtual ~KL3SubWell();
  KL3SubWell(const KL3SubWell&) = delete;
  KL3SubWell& operator=(const KL3SubWell&) = delete;

  virtual void Tick(float dt);
  virtual void Render(const math::Vec2& offset, float zoom);
  // Corners in any order; the blocks on the rectangle go with it.
  virtual void CutFromBoard(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  virtual void SetDown(int32_t x, int32_t y);
  virtual int32_t GetWidth() const { return m_Width; }
  virtual int32_t GetHeight() const { return m_Height; }
  virtual void GetCellSize(float* width, float* height) const;
  virtual void CellToPixel(int32_t x, int32_t y, math::Vec2* out) const;
  virtual void GetBorderName(std::string* out) const;

  void Load(const LuaPlus::LuaObject& table);
  void Save(script::WriteLua& writer) const;
  void StartMove();
  bool ContainsCell(int32_t x, int32_t y) const;
  bool ContainsPoint(const math::Vec2& screen) const;
  math::Vec2 GetCentre() const;
  wx::WXBlock* FindBlock(int32_t x, int32_t y) const;
  void SetFrom(int32_t x, int32_t y);
  void SetTo(int32_t x, int32_t y) {
    m_ToX = x;
    m_ToY = y;
  }
  void RenderDebug(const math::Vec2& offset, float zoom);

  int32_t GetState() const { return m_State; }
  const math::Vec2& GetPosition() const { return m_Position; }
  const std::vector<wx::WXBlock*>& GetBlocks() const { return m_Blocks; }
  float GetMoveTime() const { return m_MoveTimer.m_Duration; }

  KL3Tiles m_Tiles;
  KL3Well* m_Well;
  wx::WXBorder* m_Border = nullptr;
  float m_CellWidth = 0.0f;
  float m_CellHeight = 0.0f;
  int32_t m_FromX = 0;
  int32_t m_FromY = 0;
  int32_t m_ToX = 0;
  int32_t m_ToY = 0;
  bool m_ApplyOnArrival = true;
  int32_t m_Color = 2;

 private:
  math::Vec2 BoardCell(int32_t x, int32_t y) const;
  void BuildBorder();
  void ThrowDust();
  // Blocks it still carries: those set down left it already.
  void DeleteBlocks();

  std::vector<wx::WXBlock*> m_Blocks;
  int32_t m_Width = 0;
  int32_t m_Height = 0;
  math::Vec2 m_Position{0.0f, 0.0f};
  math::Counter m_MoveTimer{0.0f};
  int32_t m_State = eState::Unset;
  math::Counter m_DustTimer{0.01f};
  uint32_t m_MoveSound = 0;
};
