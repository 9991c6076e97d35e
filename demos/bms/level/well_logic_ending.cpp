/*
 * Runs the final fight as a numbered script on a timer. Tick counts down and calls RunStep, which
 * does the work of m_Step and usually names the next step and its delay through NextStep. Steps 0
 * to 4 bring in the actors, and step 5 then keeps the hero walking until OnPowersCombined hits the
 * villain. That call picks the branch: steps 6 and 7 move the sibling, fortify the floor and
 * return to 5, while steps 8 and 9 clear the floor and lead to the walk out. It also fills the
 * tile lists that steps 7 and 9 empty one tile at a time.
 */
#include "demos/bms/level/well_logic_ending.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/notification_manager.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/base/utils_above.h"
#include "demos/bms/board/block.h"
#include "demos/bms/board/block_portal.h"
#include "demos/bms/board/border.h"
#include "demos/bms/board/tiles.h"
#include "demos/bms/board/walker.h"
#include "demos/bms/board/well.h"
#include "demos/bms/gamedata/actor_data.h"
#include "demos/bms/level/well_uifx.h"
#include "demos/bms/save/achievements.h"
#include "demos/bms/save/save.h"
#include "demos/bms/walkers/boss.h"
#include "demos/bms/walkers/player.h"
#include "engine/ui/touch_scroll.h"
#include "engine/util/hash.h"
#include "engine/util/logger.h"
#include "engine/wx/wx_vfx.h"

namespace {

using Maker = KL3WellLogic* (*)(KL3Well* board);

KL3WellLogic* MakeEnding(KL3Well* board) { return new KL3WellLogicEnding(board); }

// The map is built on the first call. Its keys are hashed with the same flag as the lookup in
// CreateFromName; with different flags a name in another case would not be found.
const std::unordered_map<uint32_t, Maker>& Registry() {
  static const std::unordered_map<uint32_t, Maker> registry = {
      {util::HashString(KL3WellLogicEnding::kName, true), &MakeEnding},
  };
  return registry;
}

constexpr float kAppearRadius = 200.0f;
constexpr float kSealRadius = 300.0f;
constexpr float kMoveRadius = 300.0f;
constexpr int32_t kLightningPool = wx::eFXPool::Video;

// ---- what the ending asks of the hero, the villain and the start portal ----

void PlayerWalkTo(KL3Walker* player, int32_t x, int32_t y) {
  // The player must not be null. A walker of another class than KL3WalkerPlayer is sent with the
  // plain WalkTo.
  if (auto* hero = dynamic_cast<KL3WalkerPlayer*>(player))
    hero->MoveToCell(x, y, false);
  else
    player->WalkTo(x, y);
}

// Only KL3WalkerPlayer is asked how close its path is to the end; another walker counts as near
// once it has stopped moving.
bool IsNearPathEnd(const KL3Walker* player) {
  const auto* hero = dynamic_cast<const KL3WalkerPlayer*>(player);
  return hero != nullptr ? hero->IsNearPathEnd() : !player->IsMoving();
}

// OnPowersCombined reads m_Health straight after this to choose between another round and the
// fall. A walker that is not a KL3WalkerBigBad loses 1 a hit, so with 3 health it falls on the
// third.
void HitBoss(KL3Walker* boss) {
  if (auto* villain = dynamic_cast<KL3WalkerBigBad*>(boss))
    villain->OnBossHit();
  else
    boss->m_Health -= 1.0f;
}

// A null block or one that is not an entrance is left alone.
void ClosePortal(KL3Block* portal) {
  if (auto* door = dynamic_cast<KL3BlockEntrance*>(portal)) door->Close();
}

int32_t Manhattan(int32_t ax, int32_t ay, int32_t bx, int32_t by) { return std::abs(ax - bx) + std::abs(ay - by); }

}  // namespace

KL3WellLogic* KL3WellLogicEnding::CreateFromName(const std::string& name, KL3Well* board) {
  const auto& registry = Registry();
  const auto it = registry.find(util::HashString(name, true));
  return it != registry.end() ? it->second(board) : nullptr;
}

// ---- notices ----

KL3EndingNotice::KL3EndingNotice() {
  // Both handlers are bound to this object's address, so it must stay where it was made; the
  // ending holds it through a unique_ptr.
  if (KL3NotificationManager* notices = KL3Utils::GetNotificationManager()) {
    m_ShownConnection =
        notices->m_OnShown.Connect(util::Delegate<void(KL3NotificationDesc*)>(this, &KL3EndingNotice::OnShown));
    m_HiddenConnection =
        notices->m_OnHidden.Connect(util::Delegate<void(KL3NotificationDesc*)>(this, &KL3EndingNotice::OnHidden));
  }
}

// The manager reports notices of other kinds here too, so the kind is checked before the flag is
// touched.
void KL3EndingNotice::OnShown(KL3NotificationDesc* desc) {
  if (desc != nullptr && desc->m_Kind == kKind) m_Done = false;
}

// This only raises the flag. Tick deletes the notice later, so the object is not destroyed inside
// its own callback.
void KL3EndingNotice::OnHidden(KL3NotificationDesc* desc) {
  if (desc != nullptr && desc->m_Kind == kKind) m_Done = true;
}

// ---- the ending ----

KL3WellLogicEnding::KL3WellLogicEnding(KL3Well* board) : m_Board(board) {}

KL3WellLogicEnding::~KL3WellLogicEnding() {
  // The board retires finished walkers itself.
  if (m_Boss != nullptr) m_Boss->m_Finished = true;
  if (m_Sibling != nullptr) m_Sibling->m_Finished = true;
}

// The count is shared by all endings and outlives each of them, so a replayed level goes on from
// where the last one stopped.
int32_t& KL3WellLogicEnding::BossHits() {
  static int32_t hits = 0;
  return hits;
}

// Null without a board, or when the board's player is not a KL3Walker; the callers check for it.
KL3Walker* KL3WellLogicEnding::Player() const {
  return m_Board != nullptr ? dynamic_cast<KL3Walker*>(m_Board->m_Player) : nullptr;
}

bool KL3WellLogicEnding::HeroIsSecond() { return KL3Save::SecondHeroChosen(); }

// Sibling has no picture of its own and takes the default branch, which shows whichever hero the
// profile does not play.
const char* KL3WellLogicEnding::PortraitIcon(int32_t portrait) {
  switch (portrait) {
    case ePortrait::Jorr: return "portrait_jorr";
    case ePortrait::Vix: return "portrait_vix";
    case ePortrait::Villain: return "portrait_morvane";
    default: return HeroIsSecond() ? "portrait_jorr" : "portrait_vix";
  }
}

void KL3WellLogicEnding::Start() {
  // The hero stays frozen until step 1 frees it, about half a second later: 0.1 s for the first
  // timer and 0.4 s after step 0.
  if (KL3Walker* player = Player()) player->m_Frozen = true;
  KL3WellUIFX* display = m_Board != nullptr ? m_Board->GetUIFX() : nullptr;
  if (display != nullptr && !display->IsInputBlocked())
    display->m_GoalsCountdown.m_Remaining = display->m_GoalsCountdown.m_Duration;
}

void KL3WellLogicEnding::FocusCamera(const math::Vec2& point, bool immediate) {
  TouchScroll* scroll = m_Board != nullptr ? m_Board->m_Scroll : nullptr;
  if (scroll == nullptr) return;
  scroll->ZoomTo(KL3Utils::GetConstant(&KL3GameConstants::DEFAULT_SCALE), immediate, true);
  // The scroll position is the view's corner, so half a view is taken off to centre the point. At
  // zoom 2 half a view is 0.5 / 2 = 0.25 on each axis. A zoom of zero or less counts as 1, which
  // avoids dividing by zero.
  const float zoom = scroll->m_Zoom > 0.0f ? scroll->m_Zoom : 1.0f;
  scroll->SetScrollPos(point - math::Vec2(0.5f, 0.5f) * (1.0f / zoom), immediate);
}

void KL3WellLogicEnding::ShowWholeBoard() {
  TouchScroll* scroll = m_Board != nullptr ? m_Board->m_Scroll : nullptr;
  if (scroll != nullptr) scroll->ZoomTo(m_Board->GetStartZoom(), false, true);
}

void KL3WellLogicEnding::ShowNotice(const std::string& textKey, int32_t portrait) {
  // A line asked for while another is still up is dropped, not queued, so the steps leave time
  // between lines.
  if (m_Notice) return;
  // The notice starts listening before the line is queued, so it cannot miss the report that the
  // line was shown.
  m_Notice = std::make_unique<KL3EndingNotice>();
  KL3NotificationDesc desc(KL3EndingNotice::kKind);
  desc.m_Unique = true;
  desc.m_BodyKey = textKey;
  desc.m_Icon = PortraitIcon(portrait);
  if (KL3NotificationManager* notices = KL3Utils::GetNotificationManager()) notices->Queue(desc);
}

// The delay is stored as the duration too, so a step that does not call NextStep repeats at the
// same interval.
void KL3WellLogicEnding::NextStep(int32_t step, float seconds) {
  m_Step = step;
  m_StepTimer.m_Duration = m_StepTimer.m_Remaining = seconds;
}

void KL3WellLogicEnding::Tick(float dt) {
  m_StepTimer.Step(dt);
  // A finished line is released before the step runs, so that a line shown by this very step is
  // not refused.
  if (m_Notice && m_Notice->m_Done) m_Notice.reset();
  if (m_StepTimer.m_Remaining >= 0.0f) return;
  // Time past zero is dropped and one step at most runs per Tick: with a 0.02 s delay, a frame of
  // 0.5 s still handles a single tile.
  m_StepTimer.m_Remaining = m_StepTimer.m_Duration;
  RunStep();
}

void KL3WellLogicEnding::RunStep() {
  KL3Walker* player = Player();
  // The step numbers carry meaning outside this switch: IsFinished, IsFullBoardSequence and
  // AllowsAutoFinish compare m_Step with ranges, so renumbering a step changes their answers.
  switch (m_Step) {
    case 0:
      NextStep(1, 0.4f);
      break;
    case 1:
      if (player != nullptr) {
        FocusCamera(player->GetWorldPosition(), true);
        if (m_Board != nullptr) m_Board->StartPlay();
        // Undoes the freeze set in Start.
        player->m_Frozen = false;
        player->PlayAnimation("enter", true);
        if (m_Board != nullptr && m_Board->m_StartBlock != nullptr) ClosePortal(m_Board->m_StartBlock);
      }
      NextStep(2, 1.5f);
      break;
    case 2:
      CreateBoss();
      ShowNotice("bigbad_greeting", ePortrait::Villain);
      // The wait outlasts the villain's line, since ShowNotice would drop the sibling's greeting
      // in step 4 while it is up. With a lifetime of 3 s, step 3 comes after 3.5 s and step 4
      // after 4.5 s.
      NextStep(3, KL3Utils::GetConstant(&KL3GameConstants::NOTIFICATION_LIFETIME) + 0.5f);
      break;
    case 3:
      Seal();
      NextStep(4, 1.0f);
      break;
    case 4:
      CreateSibling();
      ShowNotice(HeroIsSecond() ? "bigbad_jorr_greeting" : "bigbad_vix_greeting", ePortrait::Sibling);
      // The actors have come in close up; the fight is played on the whole board.
      ShowWholeBoard();
      NextStep(5, 0.1f);
      break;
    case 5:
      // No next step is set, so this check repeats until OnPowersCombined moves the script to 6 or
      // 8. The hero gets a new walk only near the end of the old one.
      if (PlayerNearPathEnd()) WalkPlayerToSibling();
      break;
    case 6:
      if (m_Boss != nullptr) m_Boss->PlayAnimation("magic", true);
      MoveSibling();
      NextStep(7, 0.02f);
      break;
    case 7:
      if (m_FortifyTiles.empty()) {
        RepathPlayer();
        // Only the step changes, so the 0.02 s interval stays and step 5 now checks more often
        // than the 0.1 s it began with.
        m_Step = 5;
        break;
      }
      m_FortifyTiles.back()->SetLayer(1, true);
      m_FortifyTiles.pop_back();
      // A new path for about one tile in ten keeps the hero's way fairly current without a search
      // for each tile; the call made once the list is empty covers the rest.
      if (std::rand() % 10 == 0) RepathPlayer();
      break;
    case 8:
      if (m_Sibling != nullptr && m_Board != nullptr && m_Board->m_ExitBlock != nullptr) {
        // The wave marks the cell the sibling leaves, so it comes before SetCell.
        Shockwave(m_Sibling->m_X, m_Sibling->m_Y, kAppearRadius);
        // The sibling waits one row past the exit's target: for a target of (4, 9) it stands on
        // (4, 10). The hero's walk to the sibling thus leads to the exit.
        m_Sibling->SetCell(m_Board->m_ExitBlock->m_TargetCell[0], m_Board->m_ExitBlock->m_TargetCell[1] + 1);
        if (PlayerNearPathEnd()) WalkPlayerToSibling();
      }
      NextStep(9, 0.02f);
      break;
    case 9:
      if (m_ClearTiles.empty()) {
        WalkPlayerToSibling();
        // Only the walk out is left: the board finishes the level by itself,
        // as it does once nothing but walking remains. Its checks until now
        // came while this script still directed the hero.
        m_Step = kWalkOutStep;
        if (m_Board != nullptr) {
          m_Board->m_Moved = true;  // the cleared floor: every way is searched again
          // Queued only after m_Step has become kWalkOutStep, because AllowsAutoFinish answers
          // false before that.
          m_Board->QueueAutoFinishCheck(nullptr);
        }
        break;
      }
      {
        KL3Tile* tile = m_ClearTiles.back();
        tile->SetIce(false);
        tile->SetOoze(false);
        tile->SetWeb(false);
        // Layer 0 is the cleared state, so a tile that only had ice, ooze or web skips the layer
        // change.
        if (tile->m_Layer != 0) tile->SetLayer(0, true);
        m_ClearTiles.pop_back();
      }
      if (std::rand() % 10 == 0) RepathPlayer();
      break;
    default:
      break;
  }
}

KL3Walker* KL3WellLogicEnding::Spawn(const char* record, int32_t x, int32_t y) {
  const KL3WalkerInfo* info = KL3WalkerData::Instance().Find(record);
  if (info == nullptr || m_Board == nullptr) return nullptr;
  // The cell is checked before anything is created, so a failure here leaves nothing to delete.
  if (m_Board->m_Tiles.GetTile(x, y) == nullptr) {
    KL3_LOG(MSG_BADDATA, "The ending's ", record, " has no cell at ", x, ", ", y, " on this board");
    return nullptr;
  }
  wx::WXVisBase* object = wx::WXVisBase::CreateFromName(info->m_BaseType.m_Name, m_Board);
  auto* walker = dynamic_cast<KL3Walker*>(object);
  if (walker == nullptr) {
    // The record's base type can name an object that is not a walker. It has not been added to the
    // board yet, so it is deleted here.
    delete object;
    return nullptr;
  }
  // The data and the cell are set before the board gets the walker, and OnPlaced runs once it is
  // on the board.
  walker->SetData(record);
  walker->SetCell(x, y);
  m_Board->AddObject(walker);
  walker->OnPlaced();
  return walker;
}

void KL3WellLogicEnding::CreateBoss() {
  // An existing villain is kept, so a second call does not add another.
  if (m_Boss != nullptr) return;
  m_Boss = Spawn(kBossRecord, kBossX, kBossY);
  if (m_Boss != nullptr) Appear(*m_Boss, "magic", math::Vec2(0.0f, 0.3f));
}

void KL3WellLogicEnding::Appear(KL3Walker& walker, const char* animation, const math::Vec2& lookAbove) {
  Shockwave(walker.m_X, walker.m_Y, kAppearRadius);
  walker.PlayAnimation(animation, true);
  PlaySound("mage_appear");
  // The offset is subtracted from the walker's position: the villain's (0, 0.3) centres the view
  // 0.3 lower in y than its position, the sibling's (0, 0) right on it.
  FocusCamera(walker.GetWorldPosition() - lookAbove, true);
}

void KL3WellLogicEnding::RebuildBorderAround(const KL3Tile* tile) {
  KL3Border* border = m_Board->GetBorder();
  if (border == nullptr) return;
  // A changed tile can alter the edges of its neighbours, so the 3 by 3 block around it is
  // updated. For tile (6, 12) that is columns 5 to 7 and rows 11 to 13, without the cells that are
  // off the board.
  for (int32_t y = tile->m_Y - 1; y <= tile->m_Y + 1; ++y)
    for (int32_t x = tile->m_X - 1; x <= tile->m_X + 1; ++x)
      if (m_Board->m_Tiles.GetTile(x, y) != nullptr) border->UpdateCell(x, y);
}

void KL3WellLogicEnding::Seal() {
  if (m_Board == nullptr) return;
  for (int32_t y = kSealFirstRow; y <= kSealLastRow; ++y) {
    // A board smaller than the level this was made for has fewer cells to seal.
    KL3Tile* tile = m_Board->m_Tiles.GetTile(kSealColumn, y);
    if (tile == nullptr) continue;
    tile->MakeHole();
    // A block standing on the new hole is removed with the floor.
    if (wx::WXBlock* block = m_Board->GetBlock(kSealColumn, y)) block->Kill();
    // Remembered so that OnPowersCombined can give these same tiles back when the villain falls.
    m_SealedTiles.push_back(tile);
  }
  for (const KL3Tile* tile : m_SealedTiles) RebuildBorderAround(tile);
  Shockwave(kSealColumn, 14, kSealRadius);
  // The hero's path may have led through the passage that has just closed.
  RepathPlayer();
  if (m_Boss != nullptr) {
    m_Boss->SetFacingLeft(false);
    m_Boss->PlayAnimation("evillaugh", true);
  }
  PlaySound("map_gate_unlock");
}

bool KL3WellLogicEnding::IsFreeCell(int32_t x, int32_t y) const {
  const KL3Tile* tile = m_Board->m_Tiles.GetTile(x, y);
  if (tile == nullptr || tile->IsHole()) return false;
  for (const wx::WXVisBase* object : m_Board->m_Objects.Items()) {
    // The check also makes the static_cast below valid, since the list holds objects of other
    // kinds.
    if (!object->IsWalker()) continue;
    const auto* walker = static_cast<const KL3Walker*>(object);
    if (walker->m_X == x && walker->m_Y == y) return false;
  }
  return true;
}

bool KL3WellLogicEnding::NearestFreeCell(int32_t& x, int32_t& y) const {
  if (m_Board == nullptr) return false;
  if (IsFreeCell(x, y)) return true;
  // The nearest by steps; the first found (columns outer, rows inner) wins a tie.
  const KL3Tiles& tiles = m_Board->m_Tiles;
  // A best of -1 means nothing found yet, as a distance is never negative. If it is still -1 after
  // the loops, x and y keep the caller's values.
  int32_t best = -1, bestX = x, bestY = y;
  for (int32_t cx = 0; cx < tiles.GetWidth(); ++cx)
    for (int32_t cy = 0; cy < tiles.GetHeight(); ++cy) {
      if (!IsFreeCell(cx, cy)) continue;
      const int32_t d = Manhattan(cx, cy, x, y);
      if (best >= 0 && d >= best) continue;
      best = d;
      bestX = cx;
      bestY = cy;
    }
  if (best < 0) return false;
  x = bestX;
  y = bestY;
  return true;
}

void KL3WellLogicEnding::CreateSibling() {
  if (m_Sibling != nullptr) return;
  KL3Walker* player = Player();
  // A hero on (5, 12) gives (8, 8) as the first choice.
  int32_t x = player != nullptr ? player->m_X + 3 : 0;
  int32_t y = player != nullptr ? player->m_Y - 4 : 0;
  // Where the hero stands elsewhere than the level intends, the place beside
  // it may be off the board or taken: the sibling comes on the nearest free cell.
  if (!NearestFreeCell(x, y)) return;
  m_Sibling = Spawn(kSiblingRecord, x, y);
  if (m_Sibling == nullptr) return;
  m_Sibling->SetFacingLeft(true);
  Appear(*m_Sibling, "enter", math::Vec2(0.0f, 0.0f));
  // The hero sets off at once; step 5 only renews this walk.
  WalkPlayerToSibling();
}

void KL3WellLogicEnding::MoveSibling() {
  KL3Walker* player = Player();
  if (m_Boss == nullptr || player == nullptr || m_Sibling == nullptr) return;
  KL3Tiles& tiles = m_Board->m_Tiles;
  const auto open = [&tiles](int32_t x, int32_t y) {
    const KL3Tile* tile = tiles.GetTile(x, y);
    return tile != nullptr && !tile->IsHole();
  };
  const KL3Tile* best = nullptr;
  int32_t bestScore = -1;
  // Starting at column 8 keeps the cell and its left neighbour, column 7 at the lowest, to the
  // right of the sealed column 6.
  for (int32_t x = 8; x < tiles.GetWidth(); ++x)
    for (int32_t y = 0; y < tiles.GetHeight(); ++y) {
      // The cell and its four direct neighbours must all be floor, so the sibling is not put
      // against a hole or the board's edge.
      if (!open(x, y) || !open(x - 1, y) || !open(x + 1, y) || !open(x, y - 1) || !open(x, y + 1)) continue;
      // The cell with the largest sum of steps to the villain and to the hero wins, the first one
      // on a tie. With the villain on (8, 14) and the hero on (10, 10), cell (12, 5) scores 13 + 7
      // = 20.
      const int32_t score =
          Manhattan(x, y, m_Boss->m_X, m_Boss->m_Y) + Manhattan(x, y, player->m_X, player->m_Y);
      if (score <= bestScore) continue;
      bestScore = score;
      best = tiles.GetTile(x, y);
    }
  // The level is made so that a cell always qualifies; without one the sibling stays.
  if (best == nullptr) return;
  m_Sibling->SetCell(best->m_X, best->m_Y);
  Shockwave(best->m_X, best->m_Y, kMoveRadius);
  PlaySound("mage_appear");
  WalkPlayerToSibling();
  // The line is asked for on the first move only; later rounds move the sibling without it.
  if (!m_BossHurtSaid) {
    m_BossHurtSaid = true;
    ShowNotice("bigbad_that_hurt", ePortrait::Sibling);
  }
}

void KL3WellLogicEnding::SortByBossDistance(std::vector<KL3Tile*>& tiles) const {
  if (m_Boss == nullptr) return;
  const int32_t bx = m_Boss->m_X, by = m_Boss->m_Y;
  // The farthest tiles go first because the steps take from the back, where removal is cheap.
  // Distances 2, 9 and 5 become 9, 5, 2, and the tile at 2 is handled first. Equal distances keep
  // their board order.
  std::stable_sort(tiles.begin(), tiles.end(), [bx, by](const KL3Tile* a, const KL3Tile* b) {
    return Manhattan(a->m_X, a->m_Y, bx, by) > Manhattan(b->m_X, b->m_Y, bx, by);
  });
}

void KL3WellLogicEnding::OnPowersCombined() {
  if (m_Boss == nullptr || m_Board == nullptr) return;
  // The hit comes first, as the health left afterwards decides the branch.
  HitBoss(m_Boss);
  KL3Tiles& tiles = m_Board->m_Tiles;
  if (m_Boss->m_Health > 0.0f) {
    // The second before step 6 lets the strike play before the sibling moves away.
    NextStep(6, 1.0f);
    m_FortifyTiles.clear();
    for (KL3Tile& tile : tiles.m_Tiles) {
      if (tile.IsHole() || !tile.IsFree(0)) continue;
      const auto* block = dynamic_cast<const KL3Block*>(m_Board->GetBlock(tile.m_X, tile.m_Y));
      // Only tiles that hold a block able to move are fortified; empty cells and fixed blocks are
      // passed over.
      if (block != nullptr && block->CanMove()) m_FortifyTiles.push_back(&tile);
    }
  } else {
    NextStep(8, 2.0f);
    // The passage is restored before the clear list is gathered below, so the list is built from
    // the floor with these tiles back in it.
    for (KL3Tile* tile : m_SealedTiles) {
      tile->SetLayer(1, true);
      RebuildBorderAround(tile);
    }
    m_SealedTiles.clear();
    m_ClearTiles.clear();
    for (KL3Tile& tile : tiles.m_Tiles)
      if (!tile.IsHole() && !tile.IsFree(0)) m_ClearTiles.push_back(&tile);
    m_Boss->PlayAnimation("die", true);
    // The villain falls here rather than through a walker's death: the wizard's defeat counts here.
    if (KL3Achievements* achievements = KL3Achievements::Get()) achievements->CountWizardBossKilled();
  }
  SortByBossDistance(m_FortifyTiles);
  SortByBossDistance(m_ClearTiles);

  KL3Walker* player = Player();
  if (m_Sibling != nullptr) m_Sibling->PlayAnimation("magic", true);
  if (player != nullptr) player->PlayAnimation("magic", true);
  wx::WXVFX* effects = m_Board->m_VFX;
  // The next step and the lists are already set, so without effects the script goes on and only
  // the lightning is left out.
  if (effects == nullptr) return;
  effects->PlayFX(kLightningPool, "fx_lightning_down", wx::eFXAnchor::World, m_Boss->GetWorldPosition(), nullptr,
                  1.0f, false, nullptr);
  // The upward bolt rises midway between the two: for positions (2, 4) and (4, 8) that is (3, 6).
  if (m_Sibling != nullptr && player != nullptr)
    effects->PlayFX(kLightningPool, "fx_lightning_up", wx::eFXAnchor::World,
                    (m_Sibling->GetWorldPosition() + player->GetWorldPosition()) * 0.5f, nullptr, 0.0f, false,
                    nullptr);
}

void KL3WellLogicEnding::OnBossDamaged() {
  int32_t& hits = BossHits();
  const bool say = hits == 0;
  // The count runs 0, 1, 2, 3, 4 and back to 0, and the line is asked for at 0: on hits 1, 6, 11
  // and so on.
  hits = (hits + 1) % 5;
  if (say) ShowNotice("bigbad_combine_powers", ePortrait::Sibling);
}

void KL3WellLogicEnding::WalkPlayerToSibling() {
  KL3Walker* player = Player();
  if (player != nullptr && m_Sibling != nullptr) PlayerWalkTo(player, m_Sibling->m_X, m_Sibling->m_Y);
}

// False while there is no hero or no sibling, so step 5 then simply waits.
bool KL3WellLogicEnding::PlayerNearPathEnd() const {
  const KL3Walker* player = Player();
  return player != nullptr && m_Sibling != nullptr && IsNearPathEnd(player);
}

void KL3WellLogicEnding::RepathPlayer() {
  // This is the call Spawn makes for a walker just set down, used here to have the hero take its
  // way anew after the floor has changed.
  if (KL3Walker* player = Player()) player->OnPlaced();
}

void KL3WellLogicEnding::Shockwave(int32_t x, int32_t y, float radius) {
  if (m_Board != nullptr) m_Board->TriggerFX(x, y, radius, 0);
}

void KL3WellLogicEnding::PlaySound(const char* name) { wx::PlayBoardSample(name); }
