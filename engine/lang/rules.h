#pragma once
// Where a wrapped line may end, per language: a Latin rule for most languages,
// one for Russian, and the Japanese line-start/line-end (kinsoku) rule. The
// character tests are our own tables on UTF-16 units, so no C-library locale
// can change where a line breaks.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lang {

class RuleData {
 public:
  virtual ~RuleData() = default;
  // Walks back from the candidate end to the first position after the line
  // start where a break is allowed; the candidate itself when none is.
  virtual int32_t FindBreak(std::u16string_view text, int32_t from, int32_t to) const;
  // May a line end before the character at position? Positions at or past the
  // end of the text see no character there.
  virtual bool CanBreakAt(std::u16string_view text, int32_t position) const = 0;

  int32_t m_Hint = -1;
};

class Rule_GenericLatin : public RuleData {
 public:
  bool CanBreakAt(std::u16string_view text, int32_t position) const override;
};

class Rule_GenericRussian : public RuleData {
 public:
  bool CanBreakAt(std::u16string_view text, int32_t position) const override;
};

class Rule_KinsokuShori : public RuleData {
 public:
  Rule_KinsokuShori();
  bool CanBreakAt(std::u16string_view text, int32_t position) const override;

 private:
  // Words that may not be split from an ideograph before them.
  std::vector<std::u16string> m_Words;
};

// Classification shared by the rules (and exposed for the tests).
bool IsAsciiLetter(char16_t c);
bool IsAsciiDigit(char16_t c);
// Letters of the alphabetic scripts and of East Asian writing in the BMP.
bool IsWideLetter(char16_t c);

class Rules {
 public:
  static Rules& Instance();
  Rules(const Rules&) = delete;
  Rules& operator=(const Rules&) = delete;

  // Picks the rule for the language and sets the current language number.
  void SetLanguage(const std::string& name);
  int32_t FindBreak(std::u16string_view text, int32_t from, int32_t to) const;

  // Null before the first language is set.
  const RuleData* GetRule() const { return m_Rule.get(); }
  const std::string& GetLanguage() const { return m_Language; }

 private:
  Rules() = default;

  std::unique_ptr<RuleData> m_Rule;
  std::string m_Language;
};

}  // namespace lang
