#pragma once
// Where a picture of the language folders is found for a language.

#include <string>

namespace ui {

// The picture of a language folder: before + language + after when the
// content holds it, else the English folder's.
std::string LanguagePicturePath(const std::string& before, const std::string& language, const std::string& after);

}  // namespace ui
