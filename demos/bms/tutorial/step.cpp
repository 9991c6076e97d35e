/*
 * Drives one tutorial step through Waiting, Ready, Active and Done, and holds what the different
 * kinds do in those states. Update runs the shared part: the start delay, the wait for other
 * messages, and the locking of all blocks before TickActive may reopen the step's own. State
 * changes go through SetState, which asks the manager for the screen, keeps and returns the view,
 * and calls OnStateChange before it stores the new state. Kinds that act on the board or listen to
 * it begin doing so in OnStateChange, and a step ends by asking for Done.
 */
#include "demos/bms/tutorial/step.h"

#include "demos/bms/board/graph.h"
#include "demos/bms/board/tiles.h"
#include "demos/bms/board/well.h"
#include "demos/bms/board/well_display.h"
#include "demos/bms/gamedata/iap_data.h"
#include "demos/bms/gamedata/level_data.h"
#include "demos/bms/gamedata/spell_data.h"
#include "demos/bms/gamedata/tutorial_data.h"
#include "demos/bms/gamedata/utils_data.h"
#include "demos/bms/save/save.h"
#include "demos/bms/tutorial/manager.h"
#include "demos/bms/tutorial/reward_port.h"
#include "demos/bms/tutorial/utils.h"
#include "demos/bms/tutorial/visuals.h"
#include "demos/bms/walkers/ai.h"
#include "demos/bms/walkers/player.h"
#include "engine/ui/touch_scroll.h"

using KL3TutorialUtils::CellOf;

namespace {

bool HeroAt(const KL3WalkerPlayer* hero, int32_t x, int32_t y) { return hero != nullptr && hero->m_X == x && hero->m_Y == y; }

}  // namespace

KL3Tutorial::KL3Tutorial(KL3Well* board, const KL3TutorialInfo* info)
    : m_Board(board), m_Info(info), m_Delay(info->m_StartDelay) {}

void KL3Tutorial::Update(float dt) {
  switch (m_State) {
    case eTutorialState::Waiting:
      m_Delay.Step(dt);
      if (m_Delay.HasElapsed()) SetState(eTutorialState::Ready);
      break;
    case eTutorialState::Ready:
      // One message at a time: the step's box waits for a notice or a popup
      // that holds the screen (a reward) to go.
      if (KL3TutorialUtils::OtherMessageShown()) break;
      TickReady(dt);
      break;
    case eTutorialState::Active:
      if (m_Info->m_HasCenterCamera && m_Info->m_CenterCamera.m_Space != eCoordSpace::None) KL3TutorialUtils::CenterCamera(m_Info->m_CenterCamera, *m_Board);
      // Locked afresh each frame and then opened by Unlock in TickActive, so blocks that arrived
      // since are held too. A kind whose TickActive does not call Unlock, such as the flyby, keeps
      // the whole board shut.
      KL3TutorialUtils::LockAllBlocks(*m_Board, true);
      TickActive(dt);
      break;
    default:
      break;
  }
}

// m_State is written only after the manager and OnStateChange have run, so both still see the old
// state. When the manager refuses Active, the step stays as it was.
void KL3Tutorial::SetState(int32_t state) {
  if (state == m_State) return;
  KL3TutorialManager& manager = KL3TutorialManager::Instance();
  const KL3LevelInfo* level = m_Board->GetLevelInfo();
  const bool dark = level != nullptr && level->m_IsDark;
  if (state == eTutorialState::Active) {
    if (!manager.SetCurrent(this)) return;
    if (dark) m_Board->SetLightingEnabled(false);
    // Must come before OnStateChange, where the flyby starts its flight: kept later, the view
    // might already be a moving one.
    if (TakesCamera()) KeepView();
  } else if (state == eTutorialState::Done) {
    if (m_Info->m_NotifyObjectives) m_Board->NotifyObjectives();
    // Only m_Connection is dropped here; a kind with a further connection releases it in
    // OnStateChange, as CastSpell does.
    m_Connection.Release();
    // Before the next step of the chain can take the view for its own.
    GiveViewBack();
    manager.FinishStep(this);
    if (dark) m_Board->SetLightingEnabled(true);
  }
  const int32_t old = m_State;
  OnStateChange(old, state);
  m_State = state;
  // Runs after m_State is stored. Were OnStateChange to call SetState(Done) itself, the inner call
  // would store Done and the outer one would then overwrite it with Active, on a step the manager
  // has already let go.
  if (m_FinishAtOnce && state == eTutorialState::Active) {
    m_FinishAtOnce = false;
    SetState(eTutorialState::Done);
  }
}

bool KL3Tutorial::TakesCamera() const {
  return m_Info->m_HasCenterCamera && m_Info->m_CenterCamera.m_Space != eCoordSpace::None;
}

void KL3Tutorial::KeepView() {
  const TouchScroll* scroll = m_Board->m_Scroll;
  if (scroll == nullptr) return;
  m_HoldsView = true;
  // Where a glide under way was headed, else where the view stands.
  m_ViewPosition = scroll->m_State == TouchScroll::eState::ScrollingTo ? scroll->m_ScrollTarget : scroll->m_Position;
  m_ViewZoom = m_Board->GetZoom();
}

// The zoom at once, then a glide back: a step that zoomed or moved in on its
// cell would otherwise leave the player a view with rows beyond the bars.
void KL3Tutorial::GiveViewBack() {
  // The flag makes the view come back at most once, and not at all when KeepView found no scroll
  // or the step does not take the camera.
  if (!m_HoldsView) return;
  m_HoldsView = false;
  TouchScroll* scroll = m_Board->m_Scroll;
  if (scroll == nullptr) return;
  if (m_ViewZoom > 0.0f && m_ViewZoom != m_Board->GetZoom()) scroll->ZoomTo(m_ViewZoom, true, false);
  scroll->SetScrollPos(m_ViewPosition, false);
}

// The data holds cells as float vectors, so both coordinates go through CellOf before the
// comparison. An empty list unlocks nothing.
bool KL3Tutorial::IsUnlockedCell(int32_t x, int32_t y) const {
  for (const math::Vec2& cell : m_Info->m_UnlockedBlocks)
    if (CellOf(cell.x) == x && CellOf(cell.y) == y) return true;
  return false;
}

KL3WalkerPlayer* KL3Tutorial::Hero() const { return m_Board->GetPlayer(); }

bool KL3Tutorial::IsHeroIdle() const {
  const KL3WalkerPlayer* hero = Hero();
  return hero == nullptr || !hero->IsBusyAnimation();
}

void KL3Tutorial::Unlock() { KL3TutorialUtils::UnlockBlocks(*m_Board, *m_Info); }

// ---- 1 MatchBlocks ----

int32_t KL3TutorialMatchBlocks::GetType() const { return eTutorialType::MatchBlocks; }
void KL3TutorialMatchBlocks::TickReady(float /*dt*/) { SetState(eTutorialState::Active); }
void KL3TutorialMatchBlocks::TickActive(float /*dt*/) { Unlock(); }
void KL3TutorialMatchBlocks::OnStateChange(int32_t /*from*/, int32_t to) {
  if (to == eTutorialState::Active) m_Connection = m_Board->m_OnTurnEnded.Connect({this, &KL3TutorialMatchBlocks::OnMoveEnded});
}
void KL3TutorialMatchBlocks::OnMoveEnded() { SetState(eTutorialState::Done); }

// ---- 2 MoveCamera and 3 ShowDialog ----

void KL3TutorialGuardedEvent::TickActive(float dt) {
  Unlock();
  m_Timer.Step(dt);
}
// An event inside the guard time is dropped, not kept: a press 1.0 s after the step shows does
// nothing, while one at 2.0 s ends it.
void KL3TutorialGuardedEvent::OnEvent() {
  if (m_Timer.HasElapsed()) SetState(eTutorialState::Done);
}

int32_t KL3TutorialMoveCamera::GetType() const { return eTutorialType::MoveCamera; }
void KL3TutorialMoveCamera::TickReady(float dt) {
  m_Timer.Step(dt);
  if (!m_Timer.HasElapsed()) return;
  // Rewound before the step shows, because the same counter now serves as the guard. With 1.5 s
  // for each, a drag can end the step no sooner than 3 s after it became Ready. If another step
  // holds the screen, the request fails and a full 1.5 s passes before the next one.
  m_Timer.m_Remaining = m_Timer.m_Duration;
  SetState(eTutorialState::Active);
}
void KL3TutorialMoveCamera::OnStateChange(int32_t /*from*/, int32_t to) {
  KL3TutorialGuardedEvent* self = this;
  if (to == eTutorialState::Active) m_Connection = m_Board->m_OnUIEvent.Connect({self, &KL3TutorialGuardedEvent::OnEvent});
}

int32_t KL3TutorialShowDialog::GetType() const { return eTutorialType::ShowDialog; }
void KL3TutorialShowDialog::TickReady(float /*dt*/) {
  if (IsHeroIdle()) SetState(eTutorialState::Active);
}
void KL3TutorialShowDialog::OnStateChange(int32_t /*from*/, int32_t to) {
  KL3TutorialGuardedEvent* self = this;
  if (to == eTutorialState::Active)
    m_Connection = m_Board->m_OnBoardPressed.Connect({self, &KL3TutorialGuardedEvent::OnEvent});
}

// ---- 4 GoToBlock ----

int32_t KL3TutorialGoToTile::GetType() const { return eTutorialType::GoToBlock; }
void KL3TutorialGoToTile::TickReady(float /*dt*/) { SetState(eTutorialState::Active); }
void KL3TutorialGoToTile::TickActive(float /*dt*/) {
  // Unlock comes before the check: once the step is done, FinishStep has relocked or freed the
  // blocks, and a later unlock would open the finished step's cells again.
  Unlock();
  const KL3WalkerPlayer* hero = Hero();
  if (hero != nullptr && hero->m_GoalX == CellOf(m_Info->m_GoToBlock.x) && hero->m_GoalY == CellOf(m_Info->m_GoToBlock.y))
    SetState(eTutorialState::Done);
}

// ---- 5 ArriveToBlock ----

int32_t KL3TutorialArriveToTile::GetType() const { return eTutorialType::ArriveToBlock; }
void KL3TutorialArriveToTile::TickReady(float /*dt*/) { SetState(eTutorialState::Active); }
void KL3TutorialArriveToTile::TickActive(float /*dt*/) {
  Unlock();
  if (HeroAt(Hero(), CellOf(m_Info->m_ArriveToBlock.x), CellOf(m_Info->m_ArriveToBlock.y))) SetState(eTutorialState::Done);
}

// ---- 6 CastSpell ----

int32_t KL3TutorialCastSpell::GetType() const { return eTutorialType::CastSpell; }
void KL3TutorialCastSpell::TickReady(float /*dt*/) {
  if (IsHeroIdle()) SetState(eTutorialState::Active);
}
void KL3TutorialCastSpell::TickActive(float /*dt*/) {
  Unlock();
  if (KL3WellDisplay* display = m_Board->GetDisplay()) display->DisableSlotsExcept(m_Spell);
}
// If the data names a red spell that sits in no slot and some slot holds another red one, that
// other spell's name is returned. Slots are searched from 0 up, so the lowest one of the colour
// wins. An empty result makes OnStateChange end the step at once.
std::string KL3TutorialCastSpell::ResolveSpell() const {
  const KL3WellDisplay* display = m_Board->GetDisplay();
  if (display == nullptr) return {};
  if (display->FindSpellSlot(m_Info->m_SpellToCast) != KL3WellDisplay::kNoSlot) return m_Info->m_SpellToCast;
  const KL3SpellInfo* wanted = KL3SpellData::Instance().FindByName(util::HashedName(m_Info->m_SpellToCast));
  if (wanted == nullptr) return {};
  for (int32_t i = 0; i < KL3WellDisplay::kSpellSlots; ++i) {
    const KL3SpellInfo* spell = display->GetSpellSlot(i).m_Spell;
    if (spell != nullptr && spell->m_Color.m_Hash == wanted->m_Color.m_Hash) return spell->m_Name.m_Name;
  }
  return {};
}
void KL3TutorialCastSpell::OnStateChange(int32_t /*from*/, int32_t to) {
  if (to == eTutorialState::Done) m_SpellConnection.Release();
  if (to != eTutorialState::Active) return;
  m_Spell = ResolveSpell();
  // A step whose spell the player does not have would wait for ever.
  if (m_Spell.empty()) {
    FinishAtOnce();
    return;
  }
  // Filled at once: the player may cast it the moment the step shows.
  if (KL3WellDisplay* display = m_Board->GetDisplay()) {
    display->DisableSlotsExcept(m_Spell);
    display->RefillSpellByName(m_Spell);
  }
  m_SpellConnection = m_Board->m_OnSpellCast.Connect({this, &KL3TutorialCastSpell::OnSpellCast});
}
void KL3TutorialCastSpell::OnSpellCast(const std::string& name) {
  if (util::HashString(name, true) == util::HashString(m_Spell, true)) SetState(eTutorialState::Done);
}

// ---- 7 AddReward ----

int32_t KL3TutorialAddReward::GetType() const { return eTutorialType::AddReward; }
void KL3TutorialAddReward::TickReady(float /*dt*/) {
  if (IsHeroIdle()) SetState(eTutorialState::Active);
}
void KL3TutorialAddReward::OnStateChange(int32_t /*from*/, int32_t to) {
  if (to != eTutorialState::Active) return;
  KL3IapInfo* offer = KL3Utils::FindRewardIap(m_Info->m_Reward);
  KL3Save* save = KL3Save::GetCurrent();
  KL3TutorialRewardPort* rewards = KL3TutorialRewardPort::Get();
  KL3RewardUI* screen = rewards != nullptr ? rewards->OpenRewardScreen() : nullptr;
  // A null port gives a null screen, so past this test rewards is set as well. Without an offer,
  // with the reward already held or with no screen, nothing is granted and the step ends.
  if (offer == nullptr || (save != nullptr && save->HasReward(offer->m_ID)) || screen == nullptr) {
    // Done once this change has gone through.
    FinishAtOnce();
    return;
  }
  // Recorded before the screen opens, so that a later run of the step finds the reward and does
  // not grant it again. Without a save the screen still shows.
  if (save != nullptr) save->AddReward(offer->m_ID);
  // Connected before ShowReward so that no close can be missed.
  m_Connection = rewards->Closed(*screen).Connect({this, &KL3TutorialAddReward::OnClosed});
  rewards->ShowReward(*screen, offer, false);
}
void KL3TutorialAddReward::OnClosed() { SetState(eTutorialState::Done); }

// ---- 8 SetPath ----

int32_t KL3TutorialSetPath::GetType() const { return eTutorialType::SetPath; }
void KL3TutorialSetPath::TickReady(float /*dt*/) {
  const KL3WalkerPlayer* hero = Hero();
  if (hero != nullptr && (hero->IsBusyAnimation() || hero->IsPlayingAnimation("enter"))) return;
  SetState(eTutorialState::Active);
}
void KL3TutorialSetPath::OnStateChange(int32_t /*from*/, int32_t to) {
  if (to != eTutorialState::Active) return;
  if (KL3WalkerPlayer* hero = Hero()) {
    const int32_t x = CellOf(m_Info->m_GoToBlock.x);
    const int32_t y = CellOf(m_Info->m_GoToBlock.y);
    // A cell without a block gives no move; the hero gets OnSettled instead. Either way the step
    // does not wait for the outcome.
    if (m_Board->GetBlock(x, y) != nullptr)
      hero->MoveToCell(x, y, false);
    else
      hero->OnSettled();
  }
  FinishAtOnce();
}

// ---- 9 OpenMinimap ----

int32_t KL3TutorialOpenMinimap::GetType() const { return eTutorialType::OpenMinimap; }
void KL3TutorialOpenMinimap::TickReady(float /*dt*/) {
  if (IsHeroIdle()) SetState(eTutorialState::Active);
}
void KL3TutorialOpenMinimap::OnStateChange(int32_t /*from*/, int32_t to) {
  if (to != eTutorialState::Active) return;
  KL3WellDisplay* display = m_Board->GetDisplay();
  if (display != nullptr) display->OpenMinimap();
  // The popup count tells whether the minimap came up. If it did not, the step ends at once, for
  // TickActive would have no popup to see closing.
  m_Opened = display != nullptr && display->GetPopupCount() > 0;
  // The step's words are about the minimap: they show over it.
  if (m_Opened)
    if (KL3TutorialDefaultVis* visuals = KL3TutorialManager::Instance().GetVisuals()) visuals->BringTextToFront();
  if (!m_Opened) FinishAtOnce();
}
void KL3TutorialOpenMinimap::TickActive(float /*dt*/) {
  Unlock();
  // The display lets go of its minimap popup once it has closed.
  const KL3WellDisplay* display = m_Board->GetDisplay();
  if (m_Opened && (display == nullptr || display->GetPopupCount() == 0)) SetState(eTutorialState::Done);
}

// ---- 10 ActivateWalker ----

int32_t KL3TutorialActivateWalker::GetType() const { return eTutorialType::ActivateWalker; }
void KL3TutorialActivateWalker::TickReady(float /*dt*/) {
  if (IsHeroIdle()) SetState(eTutorialState::Active);
}
void KL3TutorialActivateWalker::OnStateChange(int32_t /*from*/, int32_t to) {
  if (to != eTutorialState::Active) return;
  const int32_t x = CellOf(m_Info->m_GoToBlock.x);
  const int32_t y = CellOf(m_Info->m_GoToBlock.y);
  for (wx::WXVisBase* object : m_Board->m_Objects.Items()) {
    // The first enemy on the cell that is a KL3WalkerAI acts, and the search stops there; other
    // objects on the cell are passed over. When none is found, the step ends at once.
    if (!object->IsWalker() || !object->IsEnemy() || object->m_X != x || object->m_Y != y) continue;
    if (auto* enemy = dynamic_cast<KL3WalkerAI*>(object)) {
      m_Walker = enemy;
      enemy->Act();
      return;
    }
  }
  FinishAtOnce();
}
void KL3TutorialActivateWalker::TickActive(float /*dt*/) {
  Unlock();
  const KL3Walker* walker = LiveWalker();
  if (walker == nullptr || !walker->IsPlayingAnimation("magic")) SetState(eTutorialState::Done);
}
// m_Walker is a plain pointer that may outlive its object, so it is looked up among the board's
// objects before it is used.
KL3Walker* KL3TutorialActivateWalker::LiveWalker() const {
  for (wx::WXVisBase* object : m_Board->m_Objects.Items())
    if (object == m_Walker) return m_Walker;
  return nullptr;
}

// ---- 11 CameraFlyby ----

KL3TutorialCameraFlyby::~KL3TutorialCameraFlyby() {
  // The path is destroyed through the graph that made it, so the step must go while its board
  // still lives. m_Path is null if the flight never started.
  if (m_Path == nullptr) return;
  if (KL3Graph* graph = m_Board->GetGraph(0)) graph->DestroyPath(m_Path);
}
int32_t KL3TutorialCameraFlyby::GetType() const { return eTutorialType::CameraFlyby; }
void KL3TutorialCameraFlyby::TickReady(float /*dt*/) {
  const KL3WalkerPlayer* hero = Hero();
  if (hero != nullptr && (hero->IsMoving() || hero->IsBusyAnimation() || hero->IsPlayingAnimation("enter"))) return;
  SetState(eTutorialState::Active);
}
void KL3TutorialCameraFlyby::OnStateChange(int32_t /*from*/, int32_t to) {
  if (to != eTutorialState::Active) return;
  KL3Graph* graph = m_Board->GetGraph(0);
  if (graph != nullptr && m_Path == nullptr) m_Path = graph->CreatePath();
  // The flight starts where the view stands. Each waypoint adds a point, but only one that hits a
  // tile joins the drawn path: with three waypoints, one of them off the tiles, the camera gets
  // four points and the path two tiles.
  std::vector<math::Vec2> points{m_Board->ViewCentre()};
  for (const KL3Coord& waypoint : m_Info->m_PathWaypoints) {
    math::Vec2 point;
    KL3TutorialUtils::TranslateCoord(point, waypoint, m_Board, math::Vec2(0.0f, 0.0f), 1.0f, false);
    points.push_back(point);
    if (KL3Tile* tile = m_Board->m_Tiles.GetTileAtPos(point); tile != nullptr && m_Path != nullptr) m_Path->Append(tile);
  }
  m_Board->FlyCamera(points);
}
void KL3TutorialCameraFlyby::TickActive(float /*dt*/) {
  if (m_Board->m_CameraCutscene == nullptr) SetState(eTutorialState::Done);
}
void KL3TutorialCameraFlyby::Render(const math::Vec2& offset, float zoom) {
  // The path outlasts the step's end and goes only with the destructor, so the state decides
  // whether it is drawn.
  if (GetState() == eTutorialState::Active && m_Info->m_DrawPath && m_Path != nullptr)
    m_Path->Draw(offset, zoom, kPathColour, false, 1.0f);
}
