// The game counters a special token raises. They read the token's kind off the
// block, so they are defined with the board; the counters themselves are the
// save's.
#include "demos/bms/board/block.h"
#include "demos/bms/save/achievements.h"

namespace {

// A special token's kind as the counters name it.
enum class Token { None, Slash, Bomb, Wild };

Token KindOf(const KL3Block& block) {
  if (block.IsClearHorLine() || block.IsClearVertLine()) return Token::Slash;
  if (block.IsColorBomb()) return Token::Bomb;
  if (block.IsWildcard()) return Token::Wild;
  return Token::None;
}

}  // namespace

void KL3Achievements::CountTokenFired(const KL3Block& token) {
  switch (KindOf(token)) {
    case Token::Slash: CountSlashTokenUsed(); break;
    case Token::Bomb: CountBombTokenUsed(); break;
    case Token::Wild: CountWildTokenUsed(); break;
    case Token::None: break;
  }
}

void KL3Achievements::CountTokenTriggered(const KL3Block& token, const KL3Block& by) {
  const Token partner = KindOf(by);
  switch (KindOf(token)) {
    case Token::Slash:
      if (partner == Token::Slash) CountComboSlashSlash();
      break;
    case Token::Bomb:
      if (partner == Token::Slash) CountComboSlashBomb();
      if (partner == Token::Bomb) CountComboBombBomb();
      break;
    case Token::Wild:
      // A triggered wildcard fires as well.
      CountWildTokenUsed();
      if (partner == Token::Slash) CountComboSlashWild();
      if (partner == Token::Bomb) CountComboBombWild();
      if (partner == Token::Wild) CountComboWildWild();
      break;
    case Token::None: break;
  }
}
