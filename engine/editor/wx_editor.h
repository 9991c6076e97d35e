#pragma once
// The board's level editor: outlines the grid, grows and shrinks it from the
// keyboard (A/Z rows, S/X columns, ten at a time with Ctrl), deletes the
// block under a right click and offers one brush that places blocks of any
// record of the block data. The game's board derives its own editor from it
// and narrows the brush's records through GetTokenFilter.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/editor/base/editor_brush.h"
#include "engine/editor/base/editor_main.h"
#include "engine/math/vector.h"

namespace wx {

class WXBlock;
struct WXBlockInfo;
class WXWell;

class WXEditor : public editor::EditorMain {
 public:
  // Accepts or refuses a block record for a brush.
  using TokenFilter = std::function<bool(const WXBlockInfo&)>;

  static constexpr const char* kHelp =
      "[1]: Place Token\n[F9]: Save tac map \n[F10]:Load tac map \nA/Z : add/remove a row (CTRL +/- 10)\nS/X : "
      "add/remove a column (CTRL +/- 10)";
  static constexpr const char* kBlockBrushName = "WXBlockBrush";
  static constexpr uint32_t kOutlineColour = 0xffc8c800u;

  explicit WXEditor(WXWell* well);

  void Tick(float dt) override;
  void Render(const math::Vec2& camera, float zoom) override;
  bool OnKeyDown(int32_t key) override;
  bool OnRightClick(const math::Vec2& position) override;
  // Empty: every block record is offered.
  virtual TokenFilter GetTokenFilter(const std::string& brushName) const;

  WXWell* GetWell() const;
  // The block records the brush of that name offers, in the data set's order.
  std::vector<std::string> AcceptedTokens(const std::string& brushName) const;
};

// The editor's brushes for a board.
class WXEditorBrush : public editor::EditorBrush {
 public:
  using EditorBrush::EditorBrush;

  WXEditor* GetEditor() const { return static_cast<WXEditor*>(m_Owner); }
  WXWell* GetWell() const { return GetEditor()->GetWell(); }
  // The pointer on the board, in world units.
  math::Vec2 PointerWorld() const;
  // The cell under the pointer (truncated toward zero).
  void PointerCell(int32_t* x, int32_t* y) const;
};

class WXBlockBrush : public WXEditorBrush {
 public:
  static constexpr const char* kHelp =
      "LMB : place token\nRMB : delete token\nENTER: Change token\nUp/Down: cycle token sub-type\nLeft/Right: "
      "cycle token rotation\nA: toggle auto on/off\n";
  static constexpr uint32_t kCellBoxColour = 0xffffff00u;

  explicit WXBlockBrush(editor::EditorMain* owner);
  ~WXBlockBrush() override;

  void Render(const math::Vec2& camera, float zoom) override;
  void Tick(float dt) override;
  void OnLeftClick() override;
  bool OnRightClick(const math::Vec2& position) override;
  bool OnKey(int32_t key) override;
  bool PaintsWhileHeld() const override { return m_Auto; }
  void OnSelect(const std::string& entry) override { SetToken(entry); }

  bool IsAuto() const { return m_Auto; }
  void SetToken(const std::string& name);

  WXBlock* m_Preview = nullptr;
  std::string m_TokenName;
  bool m_Auto = false;
};

editor::EditorBrush* CreateBlockBrush(editor::EditorMain* owner);

}  // namespace wx
