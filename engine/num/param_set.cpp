/*
 * Keeps named entries of four kinds and converts them to one line of text and back. The setters go
 * through Writable, which finds or creates the entry and settles whether it may change; Parse uses
 * those same setters with overwriting off. A number is held as a float and an integer together,
 * and the rounding mode links the two when a float is set. ToString gives each kind the shape by
 * which Parse recognises it.
 */
#include "engine/num/param_set.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/util/string_utils.h"

namespace num {
namespace {

// Converts without undefined behaviour: out-of-range values saturate and NaN gives 0.
int32_t SaturateToInt(double value) {
  // Only NaN differs from itself. Both range tests below would let it through to a cast that is
  // undefined for it.
  if (!(value == value)) return 0;
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int32_t>(value);
}

float ToFloat(const std::string& text) { return static_cast<float>(std::strtod(text.c_str(), nullptr)); }

// "inf", "-inf" and "nan" (any case, C library spellings too): the text a
// non-finite number is written as, which has no dot to mark it as a float.
bool IsNonFiniteText(const std::string& text) {
  const size_t start = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  if (start >= text.size()) return false;
  // Setting bit 0x20 lowers an ASCII letter. Demanding i or n here keeps digits out, so 1e999 does
  // not count although strtod reads it as infinity.
  const char first = static_cast<char>(text[start] | 0x20);
  if (first != 'i' && first != 'n') return false;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // The whole text must be consumed: "info" begins with inf but leaves the o behind, so it is
  // refused.
  return end == text.c_str() + text.size() && !std::isfinite(value);
}

// printf gives "-nan" for some NaNs; one spelling is enough for the reader.
std::string FloatText(float value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  return util::Format("%f", static_cast<double>(value));
}

int32_t ToInt(const std::string& text) {
  return SaturateToInt(static_cast<double>(std::strtoll(text.c_str(), nullptr, 10)));
}

}  // namespace

ParamSet::ParamSet(std::string_view text, int32_t rounding) : m_Rounding(rounding) {
  if (!text.empty()) Parse(text, false);
}

void ParamSet::Clear() { m_Entries.Clear(); }

void ParamSet::Copy(const ParamSet& other) {
  // Clear would empty the source if a set were copied onto itself.
  if (&other == this) return;
  Clear();
  m_Rounding = other.m_Rounding;
  m_Separators = other.m_Separators;
  m_QuotePairs = other.m_QuotePairs;
  for (uint32_t i = 0; i < other.m_Entries.Count(); ++i) {
    const ParamSetData* entry = other.m_Entries.ValueAt(i);
    if (entry) m_Entries.Add(entry->m_Name, new ParamSetData(*entry));
  }
}

ParamSet::ParamSetData* ParamSet::Writable(std::string_view name, int32_t kind, bool overwrite) {
  if (ParamSetData* existing = m_Entries.Find(name)) {
    // A setter cannot change an entry's kind: writing a string over a number gives null here even
    // with overwrite set, and the setter then does nothing.
    return overwrite && existing->m_Kind == kind ? existing : nullptr;
  }
  auto* entry = new ParamSetData();
  entry->m_Name.assign(name);
  entry->m_Kind = kind;
  m_Entries.Add(name, entry);
  return entry;
}

int32_t ParamSet::RoundToInt(float value) const {
  switch (m_Rounding) {
    // Adding one half and flooring sends ties upward: 2.5 gives 3 and -2.5 gives -2. The default
    // branch cuts the fraction, so -1.7 gives -1.
    case eRounding::Nearest: return SaturateToInt(std::floor(static_cast<double>(value) + 0.5));
    case eRounding::Up: return SaturateToInt(std::ceil(static_cast<double>(value)));
    default: return SaturateToInt(static_cast<double>(value));
  }
}

void ParamSet::SetString(std::string_view name, std::string_view text, bool overwrite) {
  if (ParamSetData* entry = Writable(name, eKind::String, overwrite)) entry->m_String.assign(text);
}

void ParamSet::SetFloat(std::string_view name, float value, bool overwrite) {
  if (ParamSetData* entry = Writable(name, eKind::Number, overwrite)) {
    entry->m_Float = value;
    entry->m_Int = RoundToInt(value);
  }
}

void ParamSet::SetInt(std::string_view name, int32_t value, bool overwrite) {
  if (ParamSetData* entry = Writable(name, eKind::Number, overwrite)) {
    entry->m_Int = value;
    entry->m_Float = static_cast<float>(value);
  }
}

ParamSet::ParamSetData* ParamSet::SetPair(std::string_view name, float x, float y, bool overwrite) {
  if (ParamSetData* entry = Writable(name, eKind::Pair, overwrite)) {
    entry->m_PairX = x;
    entry->m_PairY = y;
    return entry;
  }
  // A refused write still returns the entry held, which may be of another kind, so a result is no
  // proof that x and y were stored.
  return m_Entries.Find(name);
}

void ParamSet::SetFlag(std::string_view name) { Writable(name, eKind::Flag, false); }

float ParamSet::GetFloat(std::string_view name, float def) const {
  const ParamSetData* entry = m_Entries.Find(name);
  return entry && entry->m_Kind == eKind::Number ? entry->m_Float : def;
}

int32_t ParamSet::GetInt(std::string_view name, int32_t def) const {
  const ParamSetData* entry = m_Entries.Find(name);
  return entry && entry->m_Kind == eKind::Number ? entry->m_Int : def;
}

math::Vec2 ParamSet::GetPair(std::string_view name, const math::Vec2& def) const {
  const ParamSetData* entry = m_Entries.Find(name);
  if (!entry || entry->m_Kind != eKind::Pair) return def;
  return math::Vec2(entry->m_PairX, entry->m_PairY);
}

bool ParamSet::GetFlag(std::string_view name, bool def) const {
  const ParamSetData* entry = m_Entries.Find(name);
  return entry && entry->m_Kind == eKind::Flag ? true : def;
}

void ParamSet::Parse(std::string_view text, bool clear) {
  if (clear) Clear();
  if (text.empty()) return;
  std::vector<std::string> tokens;
  util::Tokenize(tokens, text, m_Separators, true, m_QuotePairs);
  std::string name, value;
  for (const std::string& token : tokens) {
    util::SplitBracket(token, name, value, '[', ']');
    if (name.empty()) continue;
    if (value.empty()) {
      SetFlag(name);
      continue;
    }
    // Quotes are looked for first, so parentheses and dots inside a string have no effect. The
    // first and last quote count. A value of '' gives an empty string and not a flag, since the
    // value itself is not empty.
    const size_t quote = value.find('\'');
    const size_t lastQuote = value.rfind('\'');
    if (quote != std::string::npos && lastQuote > quote) {
      SetString(name, std::string_view(value).substr(quote + 1, lastQuote - quote - 1), false);
      continue;
    }
    const size_t open = value.find('(');
    const size_t close = value.rfind(')');
    if (open != std::string::npos && close != std::string::npos && close > open) {
      std::vector<std::string> parts;
      util::Tokenize(parts, std::string_view(value).substr(open + 1, close - open - 1), ",;", true, "");
      // Exactly two parts make a pair; (1;2;3) is dropped without an entry.
      if (parts.size() == 2) SetPair(name, ToFloat(parts[0]), ToFloat(parts[1]), false);
      continue;
    }
    const size_t dot = value.rfind('.');
    // 1.0 is stored as a float and 1 as an integer; without a dot, only the non-finite spellings
    // take the float path.
    if ((dot != std::string::npos && dot > 0) || IsNonFiniteText(value)) SetFloat(name, ToFloat(value), false);
    else SetInt(name, ToInt(value), false);
  }
}

bool ParamSet::ToString(std::string& out) const {
  std::vector<std::string> texts;
  texts.reserve(m_Entries.Count());
  for (uint32_t i = 0; i < m_Entries.Count(); ++i) {
    const ParamSetData* entry = m_Entries.ValueAt(i);
    if (!entry) continue;
    std::string text = entry->m_Name;
    switch (entry->m_Kind) {
      case eKind::String: text += "['" + entry->m_String + "']"; break;
      case eKind::Number:
        // A float within 0.00001 of its integer form is written as that integer: 2.0 gives [2],
        // 1.5 gives [1.500000]. NaN fails the comparison and infinity is far from m_Int, so both
        // reach FloatText.
        if (std::fabs(static_cast<double>(entry->m_Float) - entry->m_Int) <= 0.00001)
          text += util::Format("[%d]", entry->m_Int);
        else
          text += "[" + FloatText(entry->m_Float) + "]";
        break;
      case eKind::Pair:
        text += "[(" + FloatText(entry->m_PairX) + ";" + FloatText(entry->m_PairY) + ")]";
        break;
      default: break;
    }
    if (!text.empty()) texts.push_back(std::move(text));
  }
  out = util::JoinStrings(texts, ",");
  return true;
}

}  // namespace num
