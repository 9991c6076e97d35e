#pragma once
// The player drags from the hero to draw where it should walk: the route is
// previewed while the pointer moves and the hero is sent on release.

#include <cstdint>
#include <string>

#include "engine/wx/wx_game_brush.h"

class KL3Path;
class KL3Tile;
class KL3WalkerPlayer;
class KL3Well;

class KL3BrushDragPlayer : public wx::WXGameBrush {
 public:
  static constexpr int32_t kKind = 2;
  static constexpr uint32_t kPreviewColour = 0x96FFFFFFu;

  KL3BrushDragPlayer(KL3Well* well, KL3WalkerPlayer* player, int32_t pointerId);
  ~KL3BrushDragPlayer() override;
  KL3BrushDragPlayer(const KL3BrushDragPlayer&) = delete;
  KL3BrushDragPlayer& operator=(const KL3BrushDragPlayer&) = delete;

  void Start(const math::Vec2& position) override;
  void Move(const math::Vec2& position) override;
  void End(const math::Vec2& position) override;
  int32_t GetKind() const override { return kKind; }
  void RenderOverlay(const math::Vec2& camera, float zoom) override;
  void Tick(float /*dt*/) override {}
  std::string GetCursorName() const override { return "pointer"; }

  KL3Well* m_Board;
  KL3WalkerPlayer* m_Player;
  KL3Tile* m_Target = nullptr;
  // A path of the hero's graph that only shows the route.
  KL3Path* m_Preview = nullptr;
};
