/*
 * Defines the boss enemies and registers a maker for each under its type name. They follow the
 * base's turn cycle and differ mainly in Act, where most spend a cooldown, alter cells through
 * KL3EnemyAction and reload the cooldown. The blocker bot boss heads for the hero instead of
 * wandering. The big bad counts its life in hits, and the hits taken also choose what it summons
 * and how wide its band attack is.
 */
#include "demos/bms/walkers/boss.h"

#include <cstdlib>

#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/board/block.h"
#include "demos/bms/board/tiles.h"
#include "demos/bms/board/well.h"
#include "demos/bms/board/well_logic.h"
#include "demos/bms/gamedata/actor_data.h"
#include "demos/bms/save/achievements.h"
#include "engine/num/hash.h"
#include "engine/num/random.h"
#include "engine/script/script_constants.h"
#include "engine/wx/wx_vfx.h"

namespace {

constexpr int32_t kFarAway = 1000;

template <typename T>
wx::WXVisBase* Make(wx::WXWell* well) {
  // Gives every boss class a plain function of the same signature, which is what RegisterType is
  // handed.
  return new T(well);
}

float ScriptConstant(const char* name, float fallback) {
  const script::ScriptConstants::ValueSet* value = script::ScriptConstants::Instance().Find(name);
  // A constant missing from the scripts is no error; the caller's fallback applies.
  return value != nullptr ? value->m_Data : fallback;
}

// The cooldown shared by the area bosses: true when this action attacks.
bool CooledDown(int32_t& cooldown) { return --cooldown <= 0; }

// Steps along rows and columns, not the straight line: from (1, 2) to (4, 6) is 7.
int32_t Distance(int32_t ax, int32_t ay, int32_t bx, int32_t by) { return std::abs(ax - bx) + std::abs(ay - by); }

// Every column through rows y - r..y + r (across), or every row through columns x - r..x + r.
template <typename Visit>
void ForBand(const KL3Well& board, bool across, int32_t x, int32_t y, int32_t r, Visit visit) {
  // The band is 2r + 1 cells wide and is not clipped to the board: with y = 0 and r = 1 it starts
  // at row -1, so the visitor must cope with cells outside.
  if (across) {
    for (int32_t cx = 0; cx < board.GetWidth(); ++cx)
      for (int32_t cy = y - r; cy <= y + r; ++cy) visit(cx, cy);
  } else {
    for (int32_t cy = 0; cy < board.GetHeight(); ++cy)
      for (int32_t cx = x - r; cx <= x + r; ++cx) visit(cx, cy);
  }
}

// The nine cells of the square around (x, y): its middle row, then the row above, then the row below.
template <typename Visit>
void ForSquare(int32_t x, int32_t y, Visit visit) {
  for (const int32_t dy : {0, -1, 1})
    for (int32_t dx = -1; dx <= 1; ++dx) visit(x + dx, y + dy);
}

bool HasFloor(const KL3Well& board, int32_t x, int32_t y) {
  const KL3Tile* tile = board.m_Tiles.GetTile(x, y);
  return tile != nullptr && !tile->IsHole();
}

// A named boss's kill counts once the player has come far enough (the counters check).
void CountKill(void (KL3Achievements::*count)()) {
  // Without an achievements object the kill goes uncounted.
  if (KL3Achievements* achievements = KL3Achievements::Get()) (achievements->*count)();
}

KL3Walker* HeroOf(const KL3Well& board) {
  wx::WXVisBase* hero = board.m_Player;
  // The cast is valid just for walkers, so the kind is checked first, and callers must handle
  // null.
  return hero != nullptr && hero->IsWalker() ? static_cast<KL3Walker*>(hero) : nullptr;
}

}  // namespace

// ---- imp boss ----

KL3WalkerImpBoss::KL3WalkerImpBoss(wx::WXWell* well) : KL3WalkerAI(well) { PlayAnimation("idle"); }

KL3WalkerImpBoss::~KL3WalkerImpBoss() { DropLight(m_Glow); }

void KL3WalkerImpBoss::Tick(float dt) {
  KL3WalkerAI::Tick(dt);
  // The light does not follow by itself. Copying the position after the base tick gives it the
  // place the boss has at the end of that tick.
  if (m_Glow != nullptr) m_Glow->position = GetWorldPosition();
}

void KL3WalkerImpBoss::SetLightLayer(vfx::LightingScene* layer) {
  // The scale is set only after CarryLight reports success, as m_Glow is used without a null check
  // below.
  if (!CarryLight(m_Glow, layer, kGlowImage, kGlowColour)) return;
  m_Glow->scaleX = m_Glow->scaleY = kGlowScale;
}

void KL3WalkerImpBoss::Act() {
  KL3Well* board = GetBoard();
  // The cooldown is tested last, so a dead boss or one without a board does not use it up.
  // Reloaded with 3, it goes to 2, 1, 0 and attacks on the third action.
  if (m_Health <= 0.0f || board == nullptr || !CooledDown(m_Cooldown)) return;
  const bool across = num::Random::Instance().RangeInt(0, 1) == 1;
  const int32_t r = KL3Utils::GetConstantInt(&KL3GameConstants::BOSS_IMP_ATTACK_RADIUS);
  bool affected = false;
  // The |= still calls ThickenCell for each cell after one has succeeded; a short-circuiting ||
  // would stop at the first.
  ForBand(*board, across, m_X, m_Y, r,
          [&](int32_t x, int32_t y) { affected |= KL3EnemyAction::ThickenCell(*board, x, y, "effect_imp"); });
  // Reloaded even if no cell changed; Finish is told the difference through affected.
  m_Cooldown = KL3Utils::GetConstantInt(&KL3GameConstants::BOSS_IMP_ATTACK_COOLDOWN);
  KL3EnemyAction::Finish(*this, affected, false, GetWorldPosition());
}

void KL3WalkerImpBoss::Die() {
  KL3WalkerAI::Die();
  CountKill(&KL3Achievements::CountImpBossKilled);
}

// ---- ooze boss ----

KL3WalkerOozeBoss::KL3WalkerOozeBoss(wx::WXWell* well) : KL3WalkerAI(well) { PlayAnimation("idle"); }

void KL3WalkerOozeBoss::OnWalkStep() {
  KL3Well* board = GetBoard();
  // The base calls this between steps and once more just before Act, so the trail also covers the
  // cell where the walk ends.
  if (board != nullptr && KL3Utils::GetConstantInt(&KL3GameConstants::BOSS_OOZE_USE_TRACE_ATTACK) != 0)
    KL3EnemyAction::OozeCell(*board, m_X, m_Y);
}

void KL3WalkerOozeBoss::Act() {
  KL3Well* board = GetBoard();
  if (m_Health <= 0.0f || board == nullptr || !CooledDown(m_Cooldown)) return;
  // The trail replaces the square.
  if (KL3Utils::GetConstantInt(&KL3GameConstants::BOSS_OOZE_USE_TRACE_ATTACK) != 0) return;
  bool affected = false;
  ForSquare(m_X, m_Y, [&](int32_t x, int32_t y) { affected |= KL3EnemyAction::OozeCell(*board, x, y); });
  m_Cooldown = KL3Utils::GetConstantInt(&KL3GameConstants::BOSS_OOZE_ATTACK_COOLDOWN);
  KL3EnemyAction::Finish(*this, affected, false, GetWorldPosition());
}

void KL3WalkerOozeBoss::Die() {
  KL3WalkerAI::Die();
  CountKill(&KL3Achievements::CountOozeBossKilled);
}

// ---- yeti boss ----

KL3WalkerYetiBoss::KL3WalkerYetiBoss(wx::WXWell* well) : KL3WalkerAI(well) { PlayAnimation("idle"); }

void KL3WalkerYetiBoss::Act() {
  KL3Well* board = GetBoard();
  if (m_Health <= 0.0f || board == nullptr || !CooledDown(m_Cooldown)) return;
  const int32_t r = KL3Utils::GetConstantInt(&KL3GameConstants::BOSS_YETI_ATTACK_RADIUS);
  bool affected = false;
  // A square with sides of 2r + 1 around the boss, its own cell included: r = 2 gives 25 cells.
  for (int32_t x = m_X - r; x <= m_X + r; ++x)
    for (int32_t y = m_Y - r; y <= m_Y + r; ++y) affected |= KL3EnemyAction::IceCell(*board, x, y);
  m_Cooldown = KL3Utils::GetConstantInt(&KL3GameConstants::BOSS_YETI_ATTACK_COOLDOWN);
  KL3EnemyAction::Finish(*this, affected, false, GetWorldPosition());
}

void KL3WalkerYetiBoss::Die() {
  KL3WalkerAI::Die();
  CountKill(&KL3Achievements::CountYetiBossKilled);
}

// ---- spider boss ----

KL3WalkerSpiderBoss::KL3WalkerSpiderBoss(wx::WXWell* well) : KL3WalkerAI(well) { PlayAnimation("idle"); }

void KL3WalkerSpiderBoss::Act() {
  KL3Well* board = GetBoard();
  if (m_Health <= 0.0f || board == nullptr || !CooledDown(m_EggCooldown)) return;
  // Without an egg to lay the token stays, and the next action tries again.
  wx::WXBlock* egg = wx::WXBlock::CreateFromData(kEggData, board);
  if (egg == nullptr) return;
  // The block under the boss is marked dead before the egg is queued for the same cell, so the egg
  // does not compete with it.
  if (wx::WXBlock* under = board->GetBlock(m_X, m_Y)) under->SetDead();
  board->QueuePlacement(egg, m_X, m_Y, kEggDelay);
  m_EggCooldown = KL3Utils::GetConstantInt(&KL3GameConstants::BOSS_SPIDER_EGG_ATTACK_COOLDOWN);
  KL3EnemyAction::Finish(*this, true, false, GetWorldPosition());
}

void KL3WalkerSpiderBoss::OnRearm(bool /*hadActed*/) {
  // Webs wait until the base rearms the countdown, which happens after the action's own OnStepDone
  // call. The tile pointers must stay valid until then. Clearing the list keeps later rearms,
  // which may come while already counting, from laying the same webs again.
  for (KL3Tile* tile : m_PendingWebs) tile->SetWeb(true);
  m_PendingWebs.clear();
}

void KL3WalkerSpiderBoss::Die() {
  KL3WalkerAI::Die();
  CountKill(&KL3Achievements::CountSpiderBossKilled);
}

// ---- wizard boss ----

KL3WalkerWizardBoss::KL3WalkerWizardBoss(wx::WXWell* well) : KL3WalkerAI(well) { PlayAnimation("idle"); }

// Draws random cells up to h columns and rows away until one has floor and enough floor around it.
// x and y are written only on success.
bool KL3WalkerWizardBoss::FindTarget(int32_t h, int32_t& x, int32_t& y) const {
  const KL3Well* board = GetBoard();
  if (board == nullptr) return false;
  num::Random& random = num::Random::Instance();
  // The number of draws is limited to h * h + 1, so 10 for h = 3. Draws may repeat, so false means
  // none was hit, not that no such cell exists.
  for (int32_t draw = 0; draw <= h * h; ++draw) {
    const int32_t e = random.RangeInt(m_X - h, m_X + h);
    const int32_t g = random.RangeInt(m_Y - h, m_Y + h);
    if (!HasFloor(*board, e, g)) continue;
    int32_t floor = 0;
    ForSquare(e, g, [&](int32_t cx, int32_t cy) { floor += HasFloor(*board, cx, cy) ? 1 : 0; });
    // The centre is among the nine cells counted, so a target needs floor on at least four of its
    // eight neighbours.
    if (floor > 4) {
      x = e;
      y = g;
      return true;
    }
  }
  return false;
}

void KL3WalkerWizardBoss::Act() {
  KL3Well* board = GetBoard();
  if (m_Health <= 0.0f || board == nullptr || !CooledDown(m_Cooldown)) return;
  int32_t e = 0, g = 0;
  // No cooldown without a target: the next action tries again.
  if (!FindTarget(KL3Utils::GetConstantInt(&KL3GameConstants::BOSS_WIZARD_ATTACK_HALF_RANGE), e, g)) return;
  bool affected = false;
  ForSquare(e, g, [&](int32_t x, int32_t y) { affected |= KL3EnemyAction::ThickenCell(*board, x, y, nullptr); });
  m_Cooldown = KL3Utils::GetConstantInt(&KL3GameConstants::BOSS_WIZARD_ATTACK_COOLDOWN);
  // The finish is given the target cell's position, not the boss's own as with the imp, ooze, yeti
  // and spider bosses.
  KL3EnemyAction::Finish(*this, affected, false, board->GetCellPosition(e, g));
}

void KL3WalkerWizardBoss::Die() {
  KL3WalkerAI::Die();
  CountKill(&KL3Achievements::CountWizardBossKilled);
}

// ---- blocker bot boss ----

KL3WalkerBbotBoss::KL3WalkerBbotBoss(wx::WXWell* well) : KL3WalkerBbot(well) { m_MoveClass = 3; }

KL3Walker* KL3WalkerBbotBoss::Hero() const {
  const KL3Well* board = GetBoard();
  return board != nullptr ? HeroOf(*board) : nullptr;
}

bool KL3WalkerBbotBoss::HeroClose(const KL3Walker& hero) const {
  // A square test, not a sum of distances: a hero two columns and two rows away is close, one
  // three columns away in the same row is not.
  return std::abs(hero.m_X - m_X) <= 2 && std::abs(hero.m_Y - m_Y) <= 2;
}

// Replaces the base's random stretch with a path to the hero. If the hero is close or absent, no
// steps are left, and as OnTurnEnd marks the action pending afterwards, the boss can act without
// walking.
void KL3WalkerBbotBoss::BeginMove() {
  KL3Walker* hero = Hero();
  if (hero == nullptr || HeroClose(*hero)) {
    m_StepsLeft = 0;
    return;
  }
  GoTo(hero->m_X, hero->m_Y);
  // The path may be longer than one turn's walk, so the step count limits how much of it is used.
  m_StepsLeft = m_MaxMove;
}

void KL3WalkerBbotBoss::OnWalkStep() {
  const KL3Walker* hero = Hero();
  // Checked after each step, so the boss halts as soon as the hero is near instead of walking the
  // rest of its steps.
  if (hero == nullptr || !HeroClose(*hero)) return;
  Stop();
  m_StepsLeft = 0;
}

void KL3WalkerBbotBoss::Act() {
  if (m_Health <= 0.0f) return;
  // Drops whatever remains of the path when the steps ran out before the hero was reached.
  Stop();
  ScrambleAndFinish(KL3Utils::GetConstantInt(&KL3GameConstants::BOSS_BBOT_ATTACK_RADIUS));
  KL3EnemyAction::PlaySound(*this, "blockerbots_magic");
}

// ---- big bad ----

KL3WalkerBigBad::KL3WalkerBigBad(wx::WXWell* well)
    : KL3WalkerAI(well),
      m_MaxHits(static_cast<int32_t>(ScriptConstant("BIG_BAD_m_MaxHits", 5.0f))),
      m_AttackCooldown(static_cast<int32_t>(ScriptConstant("BIG_BAD_ATTACK_COOLDOWN", 2.0f))),
      m_HighHealth(ScriptConstant("BIGBAD_HIGH_HEALTH", 0.66f)),
      m_MediumHealth(ScriptConstant("BIGBAD_MEDIUM_HEALTH", 0.4f)),
      m_SpawnCount(static_cast<int32_t>(ScriptConstant("BIGBAD_SPAWN_COUNT", 2.0f))) {
  m_Inactive = true;
  SetFacingLeft(true);
  // Starts at full life, one health point per hit: 5 with the fallback.
  m_Health = m_MaxHealth = static_cast<float>(m_MaxHits);
  PlayAnimation("idle");
}

void KL3WalkerBigBad::SetData(const std::string& data) {
  KL3WalkerAI::SetData(data);
  // Its life is counted in hits, not in the record's health.
  m_MaxHealth = static_cast<float>(m_MaxHits);
  // Hits already taken survive a reload of the data: with 5 hits at most and 2 taken, health is 3.
  m_Health = static_cast<float>(m_MaxHits - m_HitsTaken);
}

void KL3WalkerBigBad::Render(const math::Vec2& origin, float zoom) {
  // Hidden while the lightning strikes it.
  if (m_Well != nullptr && m_Well->m_VFX != nullptr &&
      m_Well->m_VFX->IsPlaying(static_cast<int32_t>(num::HashString("fx_lightning_down", true))))
    return;
  KL3WalkerAI::Render(origin, zoom);
}

// The amount is ignored and no health is lost here. The boss laughs and the board's logic is told;
// its life goes down through OnBossHit.
void KL3WalkerBigBad::Damage(float /*amount*/) {
  PlayAnimation("evillaugh");
  KL3Well* board = GetBoard();
  if (board != nullptr && board->GetLogic() != nullptr) board->GetLogic()->OnBossDamaged();
}

void KL3WalkerBigBad::OnBossHit() {
  ++m_HitsTaken;
  if (m_HitsTaken > m_MaxHits) {
    Kill();
    return;
  }
  // Health is worked out anew from the hit count, which is the value that matters; changing
  // m_Health elsewhere would last just until the next hit.
  m_Health = static_cast<float>(m_MaxHits - m_HitsTaken);
  m_MaxHealth = static_cast<float>(m_MaxHits);
  if (m_Health > 0.0f) PlayAnimation("gethit");
}

std::string KL3WalkerBigBad::SummonName() const {
  // The share of hits still left. With 5 hits and the fallback limits, one hit taken gives 0.8 and
  // the high summon, two give 0.6 and the medium one, four give 0.2 and the low one.
  const float health = m_MaxHits > 0 ? 1.0f - static_cast<float>(m_HitsTaken) / static_cast<float>(m_MaxHits) : 0.0f;
  KL3GameConstant KL3GameConstants::*name = &KL3GameConstants::BIGBAD_LOW_SUMMON;
  if (health >= m_HighHealth) {
    name = &KL3GameConstants::BIGBAD_HIGH_SUMMON;
  } else if (health >= m_MediumHealth) {
    name = &KL3GameConstants::BIGBAD_MEDIUM_SUMMON;
  }
  const KL3GameConstants* constants = KL3Utils::GetGameConstants();
  const char* text = constants != nullptr ? (constants->*name).GetString() : nullptr;
  // Missing constants or text become an empty name, on which Summon does nothing.
  return text != nullptr ? text : "";
}

// Finds the floor cell nearest the hero that is still more than kSpawnClearance from both hero and
// boss. Only columns to the right of the boss are searched, and among equally near cells the first
// one found wins.
bool KL3WalkerBigBad::FindSpawnCell(int32_t& x, int32_t& y) const {
  const KL3Well* board = GetBoard();
  const KL3Walker* hero = board != nullptr ? HeroOf(*board) : nullptr;
  if (hero == nullptr) return false;
  // Serves both as the starting minimum and as the mark for nothing found, so it must exceed any
  // distance on a board.
  int32_t best = kFarAway;
  for (int32_t cx = m_X + 1; cx < board->GetWidth(); ++cx)
    for (int32_t cy = 0; cy < board->GetHeight(); ++cy) {
      if (!HasFloor(*board, cx, cy) || Distance(cx, cy, m_X, m_Y) <= kSpawnClearance) continue;
      const int32_t toHero = Distance(cx, cy, hero->m_X, hero->m_Y);
      if (toHero <= kSpawnClearance || toHero >= best) continue;
      best = toHero;
      x = cx;
      y = cy;
    }
  return best < kFarAway;
}

void KL3WalkerBigBad::Summon() {
  KL3Well* board = GetBoard();
  const std::string name = SummonName();
  if (board == nullptr || name.empty()) return;
  for (int32_t i = 0; i < m_SpawnCount; ++i) {
    int32_t x = 0, y = 0;
    // Ends the loop rather than skipping one summon, since without a cell there is nowhere to put
    // the others either.
    if (!FindSpawnCell(x, y)) break;
    const KL3WalkerInfo* info = KL3WalkerData::Instance().FindByName(num::HashedName(name));
    if (info == nullptr) continue;
    // The summon's name finds the record, and the record's base type picks the class to create;
    // SetData then gets the summon's name, not the type's.
    wx::WXVisBase* walker = wx::WXVisBase::CreateFromName(info->m_BaseType.m_Name, board);
    if (walker == nullptr) continue;
    walker->SetData(name);
    // Data and cell are set before the walker joins the board, and OnPlaced comes last, when it
    // has both and is on the board.
    walker->SetCell(x, y);
    board->AddObject(walker);
    walker->OnPlaced();
    board->TriggerFX(x, y, kSummonShockwave, 0);
    KL3EnemyAction::PlayEffect(*board, "summon1_power", GetWorldPosition(), m_FacingLeft);
    PlayAnimation("magic");
  }
}

void KL3WalkerBigBad::BandAttack() {
  KL3Well* board = GetBoard();
  if (board == nullptr) return;
  // An even draw between a band of rows and a band of columns. The radius is 2 at first, five
  // lines wide, and after three hits it is 5, eleven lines wide.
  const bool across = num::Random::Instance().RangeInt(0, 1) == 1;
  bool affected = false;
  // The band widens with every hit taken.
  ForBand(*board, across, m_X, m_Y, m_HitsTaken + 2,
          [&](int32_t x, int32_t y) { affected |= KL3EnemyAction::ThickenCell(*board, x, y, "effect_imp"); });
  // A band that changed nothing shows no effect and no animation, though Act still reloads the
  // cooldown.
  if (!affected) return;
  KL3EnemyAction::PlayEffect(*board, "imp2_power", GetWorldPosition(), m_FacingLeft);
  PlayAnimation("magic");
}

void KL3WalkerBigBad::Act() {
  if (m_Health <= 0.0f || !CooledDown(m_Cooldown)) return;
  if (std::rand() % 2 == 0) {
    Summon();
  } else {
    BandAttack();
  }
  // Unlike the spider and wizard bosses, which keep their turn when they find nothing to do, this
  // one pays the cooldown even if the summon or band came to nothing. With the fallback of 2 it
  // attacks on every second action.
  m_Cooldown = m_AttackCooldown;
}

// The strings are the type names by which CreateFromName finds a maker, as Summon does with a
// record's base type, so renaming one here means renaming it in the records too.
void KL3RegisterBossKinds() {
  wx::WXVisBase::RegisterType("BOSSIMP", &Make<KL3WalkerImpBoss>);
  wx::WXVisBase::RegisterType("BOSSOOZE", &Make<KL3WalkerOozeBoss>);
  wx::WXVisBase::RegisterType("BOSSYETI", &Make<KL3WalkerYetiBoss>);
  wx::WXVisBase::RegisterType("BOSSSPIDER", &Make<KL3WalkerSpiderBoss>);
  wx::WXVisBase::RegisterType("BOSSWIZARD", &Make<KL3WalkerWizardBoss>);
  wx::WXVisBase::RegisterType("BOSSBBOT", &Make<KL3WalkerBbotBoss>);
  wx::WXVisBase::RegisterType("BIGBAD", &Make<KL3WalkerBigBad>);
}
