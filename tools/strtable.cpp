// Builds a binary string table from a text source:
//   strtable <source.txt> <table.bin>
//
// Source format (UTF-8, an optional byte-order mark is skipped):
//   # a comment line
//   KEY = text
// - One entry per line; blank lines and lines starting with '#' are skipped.
// - The key is everything before the first '=', the text everything after
//   it; blanks and tabs around both are dropped.
// - Escapes in the text: \n line feed, \t tab, \s a space (for one at either
//   end), \\ a backslash. Any other backslash sequence is an error.
// - Keys are unique ignoring the case of A-Z (the game looks them up that way);
//   texts may not be empty; keys and texts stay below 4096 UTF-16 units.
// Any error is reported as "source:line N: ..." and nothing is written.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/lang/str_table_writer.h"
#include "engine/util/disk.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: strtable <source.txt> <table.bin>\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "strtable: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> errors;
  const std::vector<lang::StringTableEntry> entries = lang::ParseStringSource(source, errors);
  for (const std::string& e : errors) std::fprintf(stderr, "%s:%s\n", argv[1], e.c_str());
  if (!errors.empty()) return 1;

  const std::vector<uint8_t> table = lang::BuildStringTable(entries);
  // Written beside the target and renamed, so a failed run leaves no half table.
  const std::string target = argv[2];
  const std::string temp = target + ".tmp";
  util::DeleteFile(temp);
  if (!util::CreatePathAndWrite(temp, table.data(), static_cast<uint32_t>(table.size()))) {
    std::fprintf(stderr, "strtable: cannot write %s\n", temp.c_str());
    return 1;
  }
  if (!util::RenameFile(temp, target)) {
    std::fprintf(stderr, "strtable: cannot write %s\n", target.c_str());
    return 1;
  }
  std::printf("strtable: %zu strings in %s\n", entries.size(), target.c_str());
  return 0;
}
