#pragma once
// A read-only JSON tree for the web services' replies. Integers keep an exact
// 64-bit value beside the double because the server's ids and time stamps do
// not fit a double; member names are looked up without regard to case.

#include <cstdint>

namespace util {

struct eJsonType {
  enum Val : int32_t {
    False = 0,
    True = 1,
    Null = 2,
    Number = 3,
    String = 4,
    Array = 5,
    Object = 6,
    // A node that borrows its child and string value; the parser never sets it.
    IsReference = 0x100,
  };
};

struct JsonNode {
  // Deeper input is refused instead of running the recursion off the stack.
  static constexpr int32_t kMaxDepth = 512;

  JsonNode* m_Next;
  JsonNode* m_Prev;
  JsonNode* m_Child;
  int32_t m_Type;
  char* m_ValueString;
  int64_t m_ValueInt;
  double m_ValueDouble;
  char* m_Name;
  // Set on the root only: the blocks that hold every node and text of its tree.
  void* m_Blocks;

  // The first value in the text; what follows it is ignored. Null when the
  // text is null or malformed. The caller frees the tree with Delete.
  static JsonNode* Parse(const char* text);
  // Frees a whole tree given its root. The nodes of a tree share the root's
  // memory, so for an inner node this frees nothing, and no node of a tree
  // outlives its root.
  static void Delete(JsonNode* node);

  static int32_t GetArraySize(const JsonNode* node);
  // An index of 0 or less gives the first child; null past the end.
  static JsonNode* GetArrayItem(const JsonNode* node, int32_t index);
  // The first member whose name matches ignoring case; a null name finds a
  // child without a name.
  static JsonNode* GetObjectItem(const JsonNode* node, const char* name);
};

}  // namespace util
