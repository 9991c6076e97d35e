#pragma once
// Integrity of a TrueType/OpenType font file before FreeType opens it: every
// table of the file's directory must lie inside the file and match its
// checksum. FreeType reads damaged glyph data without complaint and draws
// garbage (or nothing), so damage is caught here and the font is not used.

#include <cstddef>
#include <cstdint>
#include <string>

// True when the bytes are a whole sfnt font (or a collection of them), or are
// not an sfnt font at all (FreeType judges other formats itself). False with
// `error` saying what is damaged otherwise.
bool FontTablesAreWhole(const uint8_t* data, size_t size, std::string& error);

// FontTablesAreWhole for a font file of the content, saying what is damaged in
// one MSG_BADDATA line naming the file (once per file and damage).
bool FontFileIsWhole(const std::string& path, const uint8_t* data, size_t size);
