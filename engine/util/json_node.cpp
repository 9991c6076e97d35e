#include "engine/util/json_node.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

namespace util {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Any byte from 1 to 32 counts as white space; the terminating NUL does not.
const char* SkipSpace(const char* p) {
  while (static_cast<unsigned char>(*p - 1) < 32) ++p;
  return p;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Up to four hex digits at p, never reading at or past end. Returns the
// number of digits read; the code is only meaningful when that is 4.
int ReadHex4(const char* p, const char* end, uint32_t* code) {
  uint32_t v = 0;
  int n = 0;
  while (n < 4 && p + n < end) {
    const int h = HexValue(p[n]);
    if (h < 0) break;
    v = (v << 4) | static_cast<uint32_t>(h);
    ++n;
  }
  *code = v;
  return n;
}

char* WriteUtf8(char* out, uint32_t cp) {
  if (cp < 0x80) {
    *out++ = static_cast<char>(cp);
  } else if (cp < 0x800) {
    *out++ = static_cast<char>(0xC0 | (cp >> 6));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (cp >> 12));
    *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (cp >> 18));
    *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

// Decodes the escapes of [p, end) into out, which has room for end - p bytes:
// no escape decodes to more bytes than it takes in the text.
char* Unescape(const char* p, const char* end, char* out) {
  while (p < end) {
    if (*p != '\\') {
      *out++ = *p++;
      continue;
    }
    if (++p == end) break;
    const char c = *p++;
    switch (c) {
      case 'b': *out++ = '\b'; break;
      case 'f': *out++ = '\f'; break;
      case 'n': *out++ = '\n'; break;
      case 'r': *out++ = '\r'; break;
      case 't': *out++ = '\t'; break;
      case 'u': {
        uint32_t cp = 0;
        const int n = ReadHex4(p, end, &cp);
        p += n;
        if (n < 4 || cp == 0 || (cp >= 0xDC00 && cp <= 0xDFFF)) break;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
          // The low half must follow as a second escape; either way that
          // escape is used up.
          if (end - p < 2 || p[0] != '\\' || p[1] != 'u') break;
          p += 2;
          uint32_t low = 0;
          const int m = ReadHex4(p, end, &low);
          p += m;
          if (m < 4 || low < 0xDC00 || low > 0xDFFF) break;
          cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        out = WriteUtf8(out, cp);
        break;
      }
      default: *out++ = c; break;
    }
  }
  return out;
}

// A string's extent in the text: [begin, end) between the quotes, and the
// position after the closing quote. The end of the text closes the string as
// a quote would, also inside an escape.
struct RawText {
  const char* begin;
  const char* end;
  const char* after;
  bool escaped;

  size_t Room() const { return static_cast<size_t>(end - begin) + 1; }
};

RawText ScanString(const char* p) {
  RawText t;
  t.begin = ++p;
  t.escaped = false;
  for (;;) {
    const char c = *p;
    if (c == '"' || c == '\0') break;
    if (c == '\\') {
      t.escaped = true;
      if (*++p == '\0') break;
    }
    ++p;
  }
  t.end = p;
  t.after = *p == '"' ? p + 1 : p;
  return t;
}

// Writes the decoded text and its NUL into out, which has t.Room() bytes.
char* StoreText(const RawText& t, char* out) {
  char* tail = out + (t.end - t.begin);
  if (t.escaped) {
    tail = Unescape(t.begin, t.end, out);
  } else {
    std::memcpy(out, t.begin, static_cast<size_t>(t.end - t.begin));
  }
  *tail = '\0';
  return out;
}

int64_t TruncateToInt64(double v) {
  // 2^63 is exact in a double; anything at or beyond it saturates.
  constexpr double kLimit = 9223372036854775808.0;
  if (v >= kLimit) return std::numeric_limits<int64_t>::max();
  if (v <= -kLimit) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(v);
}

const char* ParseNumber(const char* p, JsonNode* node) {
  const char* start = p;
  const bool negative = *p == '-';
  if (negative) ++p;
  if (*p == '0') ++p;  // one leading zero is skipped: 0123 reads as 123
  uint64_t magnitude = 0;
  bool overflow = false;
  int32_t significant = 0;  // integer digits after any leading zeros
  while (IsDigit(*p)) {
    const uint64_t d = static_cast<uint64_t>(*p - '0');
    if (magnitude > (std::numeric_limits<uint64_t>::max() - d) / 10) overflow = true;
    else magnitude = magnitude * 10 + d;
    if (significant > 0 || d != 0) ++significant;
    ++p;
  }
  const bool anyDigit = p != start + (negative ? 1 : 0);
  bool fraction = false;
  int32_t fractionZeros = 0;  // zeros that open the fraction, for the range check below
  if (*p == '.' && IsDigit(p[1])) {
    fraction = true;
    ++p;
    while (*p == '0') { ++fractionZeros; ++p; }
    while (IsDigit(*p)) ++p;
  }
  const char* mantissaEnd = p;
  const char* numberEnd = p;
  int32_t exponent = 0;
  if (*p == 'e' || *p == 'E') {
    ++p;
    const bool expNegative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    const char* digits = p;
    while (IsDigit(*p)) {
      if (exponent < 100000) exponent = exponent * 10 + (*p - '0');
      ++p;
    }
    if (p != digits) numberEnd = p;
    if (expNegative) exponent = -exponent;
  }

  node->m_Type = eJsonType::Number;
  if (!fraction && exponent == 0) {
    if (negative) {
      constexpr uint64_t kMinMagnitude = uint64_t{1} << 63;
      node->m_ValueInt = overflow || magnitude >= kMinMagnitude
                             ? std::numeric_limits<int64_t>::min()
                             : -static_cast<int64_t>(magnitude);
    } else {
      node->m_ValueInt = overflow || magnitude > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                             ? std::numeric_limits<int64_t>::max()
                             : static_cast<int64_t>(magnitude);
    }
    if (!overflow) {
      const double v = static_cast<double>(magnitude);
      node->m_ValueDouble = negative ? -v : v;
      return p;
    }
    numberEnd = mantissaEnd;
  }

  double value = 0.0;
  if (anyDigit || fraction) {
    const auto [ptr, ec] = std::from_chars(start, numberEnd, value);
    if (ec == std::errc::result_out_of_range) {
      // Beyond the double range: infinity for huge literals, zero for tiny ones.
      const int32_t scale = significant > 0 ? exponent + significant : exponent - fractionZeros;
      value = scale > 0 ? std::numeric_limits<double>::infinity() : 0.0;
      if (negative) value = -value;
    } else if (ec != std::errc()) {
      value = 0.0;
    }
  }
  node->m_ValueDouble = value;
  if (fraction || exponent != 0) node->m_ValueInt = TruncateToInt64(value);
  return p;
}

bool HasPrefix(const char* p, const char* word) {
  while (*word) {
    if (*p++ != *word++) return false;
  }
  return true;
}

// Builds one tree in blocks of its own: a reply holds tens of thousands of
// small nodes, and taking them from a few blocks instead of one heap call
// each is what makes parsing fast. The root keeps the blocks.
class TreeBuilder {
 public:
  TreeBuilder() = default;
  TreeBuilder(const TreeBuilder&) = delete;
  TreeBuilder& operator=(const TreeBuilder&) = delete;
  ~TreeBuilder() { FreeBlocks(m_Blocks); }

  JsonNode* Build(const char* text) {
    const char* p = SkipSpace(text);
    JsonNode* root = ParseValue(p, 0, nullptr);
    if (!root) return nullptr;
    root->m_Blocks = std::exchange(m_Blocks, nullptr);
    return root;
  }

  static void FreeBlocks(void* blocks) {
    for (Block* b = static_cast<Block*>(blocks); b;) {
      Block* next = b->m_Next;
      std::free(b);
      b = next;
    }
  }

 private:
  struct Block {
    Block* m_Next;
  };
  static constexpr size_t kFirstBlock = 4096;
  static constexpr size_t kLargestBlock = 64 * 1024;  // stays below the size the heap maps on its own

  void* Allocate(size_t size) {
    size = (size + 7) & ~size_t{7};
    if (size > m_Left) {
      const size_t payload = size > m_NextSize - sizeof(Block) ? size : m_NextSize - sizeof(Block);
      Block* block = static_cast<Block*>(std::malloc(sizeof(Block) + payload));
      if (!block) return nullptr;
      block->m_Next = m_Blocks;
      m_Blocks = block;
      m_Free = reinterpret_cast<char*>(block + 1);
      m_Left = payload;
      if (m_NextSize < kLargestBlock) m_NextSize *= 2;
    }
    void* at = m_Free;
    m_Free += size;
    m_Left -= size;
    return at;
  }

  // A zeroed record with `extra` bytes for its string value, then its member name.
  JsonNode* NewNode(const RawText* name, size_t extra) {
    const size_t nameRoom = name ? name->Room() : 0;
    JsonNode* node = static_cast<JsonNode*>(Allocate(sizeof(JsonNode) + extra + nameRoom));
    if (!node) return nullptr;
    std::memset(node, 0, sizeof(JsonNode));
    if (name) node->m_Name = StoreText(*name, reinterpret_cast<char*>(node + 1) + extra);
    return node;
  }

  // The value at p as a new node named `name` (null outside objects); p moves
  // past it. Null on malformed text or no memory.
  JsonNode* ParseValue(const char*& p, int32_t depth, const RawText* name) {
    JsonNode* node = nullptr;
    switch (*p) {
      case 'n':
      case 'f':
      case 't': {
        const char* word = *p == 'n' ? "null" : *p == 'f' ? "false" : "true";
        if (!HasPrefix(p, word)) return nullptr;
        node = NewNode(name, 0);
        if (!node) return nullptr;
        node->m_Type = *p == 'n' ? eJsonType::Null : *p == 'f' ? eJsonType::False : eJsonType::True;
        node->m_ValueInt = *p == 't' ? 1 : 0;
        p += std::strlen(word);
        return node;
      }
      case '"': {
        const RawText text = ScanString(p);
        node = NewNode(name, text.Room());
        if (!node) return nullptr;
        node->m_Type = eJsonType::String;
        node->m_ValueString = StoreText(text, reinterpret_cast<char*>(node + 1));
        p = text.after;
        return node;
      }
      case '[':
      case '{': {
        if (depth >= JsonNode::kMaxDepth) return nullptr;
        node = NewNode(name, 0);
        if (!node) return nullptr;
        const bool object = *p == '{';
        node->m_Type = object ? eJsonType::Object : eJsonType::Array;
        return ParseChildren(p, node, depth, object) ? node : nullptr;
      }
      default:
        if (*p != '-' && !IsDigit(*p)) return nullptr;
        node = NewNode(name, 0);
        if (!node) return nullptr;
        p = ParseNumber(p, node);
        return node;
    }
  }

  // The elements or members up to the closing bracket, as the node's children.
  bool ParseChildren(const char*& p, JsonNode* node, int32_t depth, bool object) {
    const char close = object ? '}' : ']';
    p = SkipSpace(p + 1);
    if (*p == close) {
      ++p;
      return true;
    }
    JsonNode* last = nullptr;
    for (;;) {
      p = SkipSpace(p);
      RawText key;
      if (object) {
        if (*p != '"') return false;
        key = ScanString(p);
        p = SkipSpace(key.after);
        if (*p != ':') return false;
        p = SkipSpace(p + 1);
      }
      JsonNode* child = ParseValue(p, depth + 1, object ? &key : nullptr);
      if (!child) return false;
      if (last) {
        last->m_Next = child;
        child->m_Prev = last;
      } else {
        node->m_Child = child;
      }
      last = child;
      p = SkipSpace(p);
      if (*p == close) {
        ++p;
        return true;
      }
      if (*p != ',') return false;
      ++p;
    }
  }

  Block* m_Blocks = nullptr;
  char* m_Free = nullptr;
  size_t m_Left = 0;
  size_t m_NextSize = kFirstBlock;
};

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool NamesMatch(const char* a, const char* b) {
  if (!a || !b) return a == b;
  for (;; ++a, ++b) {
    if (LowerAscii(*a) != LowerAscii(*b)) return false;
    if (*a == '\0') return true;
  }
}

}  // namespace

JsonNode* JsonNode::Parse(const char* text) {
  if (!text) return nullptr;
  TreeBuilder builder;
  return builder.Build(text);
}

void JsonNode::Delete(JsonNode* node) {
  if (node) TreeBuilder::FreeBlocks(node->m_Blocks);
}

int32_t JsonNode::GetArraySize(const JsonNode* node) {
  int32_t count = 0;
  for (const JsonNode* c = node ? node->m_Child : nullptr; c; c = c->m_Next) ++count;
  return count;
}

JsonNode* JsonNode::GetArrayItem(const JsonNode* node, int32_t index) {
  JsonNode* c = node ? node->m_Child : nullptr;
  for (; c && index > 0; --index) c = c->m_Next;
  return c;
}

JsonNode* JsonNode::GetObjectItem(const JsonNode* node, const char* name) {
  for (JsonNode* c = node ? node->m_Child : nullptr; c; c = c->m_Next) {
    if (NamesMatch(c->m_Name, name)) return c;
  }
  return nullptr;
}

}  // namespace util
