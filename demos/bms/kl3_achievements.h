#pragma once
// The board's achievement counters. None counts below the level at which
// achievements unlock.

#include <cstdint>
#include <string>

namespace KL3Achievements {

// "max_match_length" rises to n when n is larger.
void RecordMatchLength(int32_t n);
// "match_count" + 1.
void CountMatch();
// "spell_" + the name in lower case + "_used" + 1.
void CountSpellUsed(const std::string& spell);
// The named counter + 1 (the special tokens' "used" and "combo" counters).
void Count(const char* name);

}  // namespace KL3Achievements
