// The board and goal helpers of the utilities: nearness of cells, distance
// orderings, the critter goal table, cage keys, the localised web links and
// hex text.
#include <cstdlib>
#include <string_view>

#include "demos/bms/base/utils.h"
#include "demos/bms/board/block.h"
#include "demos/bms/board/tiles.h"
#include "demos/bms/board/well.h"
#include "engine/app/game_app.h"
#include "engine/app/window_handler.h"
#include "engine/lang/strman.h"
#include "engine/util/logger.h"
#include "engine/util/utf8.h"
#include "engine/wx/wx_block.h"
#include "engine/wx/wx_vis_base.h"

namespace {

struct CritterGoal {
  std::string_view m_Kind;
  const char* m_Icon;
  const char* m_NoteBody;
  int32_t m_IconIndex;
};

constexpr int32_t kNoGoalIconIndex = 36;

constexpr CritterGoal kCritterGoals[] = {
    {"imp", "goal_icon_critter_imp_01", "gnote_defeat_imp_body", 14},
    {"ooze", "goal_icon_critter_ooze_01", "gnote_defeat_ooze_body", 16},
    {"yeti", "goal_icon_critter_yeti_01", "gnote_defeat_yeti_body", 17},
    {"bossimp", "goal_icon_boss_imp_01", "gnote_defeat_bossimp_body", 18},
    {"bossyeti", "goal_icon_boss_yeti_01", "gnote_defeat_bossyeti_body", 21},
    {"bossooze", "goal_icon_boss_ooze_01", "gnote_defeat_bossooze_body", 20},
    {"bosswizard", "goal_icon_boss_wizard_01", "gnote_defeat_bosswizard_body", 22},
    {"spider", "goal_icon_critter_spider_01", "gnote_defeat_spider_body", 15},
    {"bossspider", "goal_icon_boss_spider_01", "gnote_defeat_bossspider_body", 19},
    {"bbot", "goal_icon_critter_blockerminion_01", "gnote_defeat_bbot_body", 23},
    {"bossbbot", "goal_icon_boss_blockerbot_01", "gnote_defeat_bossbbot_body", 24},
    {"sandworm", "goal_icon_sandworm_01", "gnote_defeat_sandworm_body", 25},
};

// Case-sensitive and whole: "Imp" is not "imp".
const CritterGoal* FindCritterGoal(const std::string& kind) {
  for (const CritterGoal& goal : kCritterGoals)
    if (goal.m_Kind == kind) return &goal;
  return nullptr;
}

float SquaredDistance(const KL3Utils::DistanceOrder& order, const math::Vec2& p) {
  const float dx = p.x - order.m_X;
  const float dy = p.y - order.m_Y;
  return dx * dx + dy * dy;
}

WindowHandler* LinkWindowHandler() {
  if (GameApp* app = GameApp::Instance()) return app->GetWindowHandler();
  KL3UtilsHost* host = KL3Utils::GetHost();
  return host != nullptr ? host->GetStandInWindowHandler() : nullptr;
}

}  // namespace

namespace KL3Utils {

bool IsWithinRange(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t n) {
  return std::abs(x1 - x2) <= n && std::abs(y1 - y2) <= n;
}

bool AreCellsWithinRange(const KL3Tile* a, const KL3Tile* b, int32_t n) {
  return a != nullptr && b != nullptr && IsWithinRange(a->m_X, a->m_Y, b->m_X, b->m_Y, n);
}

bool IsBlockNearBottleneck(const wx::WXBlock* bottleneck, const wx::WXBlock* block, int32_t n) {
  return bottleneck != nullptr && block != nullptr &&
         IsWithinRange(bottleneck->m_TargetCell[0], bottleneck->m_TargetCell[1], block->m_TargetCell[0],
                       block->m_TargetCell[1], n);
}

DistanceOrder MakeDistanceOrder(const math::Vec2& origin, bool nearestFirst) {
  return DistanceOrder{origin.x, origin.y, nearestFirst};
}

bool CompareDistance(const DistanceOrder& order, const math::Vec2& a, const math::Vec2& b) {
  const float da = SquaredDistance(order, a);
  const float db = SquaredDistance(order, b);
  return order.m_NearestFirst ? da < db : da > db;
}

bool CompareVisByDistance(const DistanceOrder& order, const wx::WXBlock* a, const wx::WXBlock* b) {
  return CompareDistance(order, a->m_Position, b->m_Position);
}

bool CompareVisByDistance(const DistanceOrder& order, const wx::WXVisBase* a, const wx::WXVisBase* b) {
  return CompareDistance(order, a->GetWorldPosition(), b->GetWorldPosition());
}

bool CompareCellsByDistance(const DistanceOrder& order, int32_t ax, int32_t ay, int32_t bx, int32_t by) {
  const KL3Well* well = GetWell();
  if (well == nullptr) return false;
  const KL3Tiles& tiles = well->m_Tiles;
  const math::Vec2 half = tiles.m_CellSize * 0.5f;
  return CompareDistance(order, tiles.GetCellPosition(ax, ay) + half, tiles.GetCellPosition(bx, by) + half);
}

bool CollectBlocksWithKeyId(const std::vector<KL3Block*>& blocks, int32_t keyID, std::vector<KL3Block*>& out) {
  out.clear();
  for (KL3Block* block : blocks)
    if (block != nullptr && block->GetCageKeyID() == keyID) out.push_back(block);
  return !out.empty();
}

const char* GetCritterGoalIcon(const std::string& kind) {
  const CritterGoal* goal = FindCritterGoal(kind);
  return goal != nullptr ? goal->m_Icon : nullptr;
}

const char* GetDefeatNoteBody(const std::string& kind) {
  const CritterGoal* goal = FindCritterGoal(kind);
  return goal != nullptr ? goal->m_NoteBody : nullptr;
}

int32_t GetCritterGoalIconIndex(const std::string& kind) {
  const CritterGoal* goal = FindCritterGoal(kind);
  return goal != nullptr ? goal->m_IconIndex : kNoGoalIconIndex;
}

const char* GetDefeatNoteHeader(const std::string& kind) {
  return kind.find("boss") != std::string::npos ? "gnote_defeat_boss_header" : "gnote_defeat_critter_header";
}

void OpenLocalizedLink(const std::string& key) {
  WindowHandler* handler = LinkWindowHandler();
  if (handler == nullptr) return;
  const std::u16string text = lang::StrMan::Instance().GetEither(key, "");
  if (text.empty()) {
    KL3_LOG(MSG_WARNING, "The link ", key, " has no address");
    return;
  }
  // The handler opens web addresses alone and refuses (and logs) the rest.
  handler->OpenLink(util::WideToUtf8(text));
}

void OpenTermsLink() { OpenLocalizedLink("TERMS_LINK"); }
void OpenVendrelPcLink() { OpenLocalizedLink("VENDREL_PC_LINK"); }
void OpenPrivacyLink() { OpenLocalizedLink("PRIVACY_LINK"); }
void OpenVideoLink() { OpenLocalizedLink("VIDEO_LINK"); }

std::string ToHex(const uint8_t* bytes, size_t length) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  if (bytes == nullptr) return out;
  out.reserve(length * 2);
  for (size_t i = 0; i < length; ++i) {
    out.push_back(kDigits[bytes[i] >> 4]);
    out.push_back(kDigits[bytes[i] & 0x0F]);
  }
  return out;
}

}  // namespace KL3Utils
