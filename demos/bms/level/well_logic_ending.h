#pragma once
// The final level's script: the hero enters, the villain appears and seals a
// passage, the hero's sibling appears, and every time the hero reaches the
// sibling their combined power strikes the villain; the sibling moves away
// and the floor fortifies until the last strike, after which the passage
// returns and the floor around the beaten villain is cleared.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "demos/bms/base/delegate_list.h"
#include "demos/bms/board/well_logic.h"
#include "engine/math/counter.h"

class KL3Tile;
class KL3Walker;
struct KL3NotificationDesc;

// A spoken line on its way: done once the notice of its kind has been shown
// and taken down at the end of its time.
class KL3EndingNotice {
 public:
  static constexpr int32_t kKind = 35;

  KL3EndingNotice();
  bool m_Done = false;

 private:
  void OnShown(KL3NotificationDesc* desc);
  void OnHidden(KL3NotificationDesc* desc);

  KL3DelegateList1<KL3NotificationDesc*>::Connection m_ShownConnection;
  KL3DelegateList1<KL3NotificationDesc*>::Connection m_HiddenConnection;
};

class KL3WellLogicEnding : public KL3WellLogic {
 public:
  static constexpr const char* kName = "ending";
  // The level logics the game registers, by name (case ignored); null for another name.
  static KL3WellLogic* CreateFromName(const std::string& name, KL3Well* board);
  static constexpr const char* kBossRecord = "BigBad1";
  static constexpr const char* kSiblingRecord = "Sibling1";
  static constexpr int32_t kBossX = 8;
  static constexpr int32_t kBossY = 14;
  static constexpr int32_t kSealColumn = 6;
  static constexpr int32_t kSealFirstRow = 12;
  static constexpr int32_t kSealLastRow = 15;
  // The step after the floor around the beaten villain is cleared.
  static constexpr int32_t kWalkOutStep = 10;

  struct ePortrait {
    enum Val : int32_t { Sibling = 0, Jorr = 1, Vix = 2, Villain = 3 };
  };

  explicit KL3WellLogicEnding(KL3Well* board);
  ~KL3WellLogicEnding() override;

  void Tick(float dt) override;
  void Start() override;
  bool IsFinished() const override { return m_Step > 7; }
  // From the hit that makes the villain cast to the last fortified or cleared tile.
  bool IsFullBoardSequence() const override { return m_Step >= 6 && m_Step <= 9; }
  // Only the walk out once the floor is cleared: until then the script keeps
  // sending the hero to the sibling, and a second walk would fight it.
  bool AllowsAutoFinish() const override { return m_Step >= kWalkOutStep; }
  // The exit is only a cell of the floor until the villain has fallen: a
  // hero who walks there around the fight has not won.
  bool AllowsExit() const override { return IsFinished(); }
  void OnPowersCombined() override;
  void OnBossDamaged() override;

  // The view at the default zoom with the point in its middle; nothing without a scroller.
  void FocusCamera(const math::Vec2& point, bool immediate);
  // Back out to the level's start view, which holds the whole board: the
  // player takes over with every cell in sight.
  void ShowWholeBoard();
  // Nothing while a notice is shown.
  void ShowNotice(const std::string& textKey, int32_t portrait);
  static const char* PortraitIcon(int32_t portrait);
  // The boss hits of every ending so far; the combine-powers notice goes with every fifth.
  static int32_t& BossHits();

  KL3Walker* m_Boss = nullptr;
  KL3Walker* m_Sibling = nullptr;
  bool m_BossHurtSaid = false;
  KL3Well* m_Board;
  std::vector<KL3Tile*> m_SealedTiles;
  std::vector<KL3Tile*> m_ClearTiles;
  std::vector<KL3Tile*> m_FortifyTiles;
  std::unique_ptr<KL3EndingNotice> m_Notice;
  math::Counter m_StepTimer{0.1f};
  int32_t m_Step = 0;

 private:
  void RunStep();
  void NextStep(int32_t step, float seconds);
  KL3Walker* Player() const;
  // A walker of the record's base type on the cell, on the board; null without the record.
  KL3Walker* Spawn(const char* record, int32_t x, int32_t y);
  void CreateBoss();
  // The shockwave, the animation and the sound of a walker appearing, and the view on it.
  void Appear(KL3Walker& walker, const char* animation, const math::Vec2& lookAbove);
  void Seal();
  // A cell on the board, not a hole, with no walker on it.
  bool IsFreeCell(int32_t x, int32_t y) const;
  // The cell itself when free, else the nearest free cell; false when the board has none.
  bool NearestFreeCell(int32_t& x, int32_t& y) const;
  void CreateSibling();
  void MoveSibling();
  void WalkPlayerToSibling();
  void RepathPlayer();
  bool PlayerNearPathEnd() const;
  // Fortifying and clearing take the last tile of their list, the nearest to the villain.
  void SortByBossDistance(std::vector<KL3Tile*>& tiles) const;
  void RebuildBorderAround(const KL3Tile* tile);
  void Shockwave(int32_t x, int32_t y, float radius);
  void PlaySound(const char* name);
  // The profile plays the second hero, so the sibling is the first.
  static bool HeroIsSecond();
};
