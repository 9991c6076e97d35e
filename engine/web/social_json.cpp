/*
 * Holds a parsed reply tree and reads typed values from it. Set parses text into a tree the
 * wrapper owns, while Borrow and the child walks make wrappers that point into that tree and leave
 * freeing it to the owner. The typed getters find their node through Member and choose by its
 * kind, giving the caller's default when the member is absent or its kind has no reading.
 */
#include "engine/web/social_json.h"

#include <charconv>
#include <cstring>

#include "engine/util/json_node.h"
#include "engine/util/logger.h"

namespace web {

namespace {

// Bits above the low byte are dropped before any comparison, so a type of 0x106 counts as 6.
int32_t Kind(const util::JsonNode* node) { return node->m_Type & 0xFF; }

bool IsContainer(const util::JsonNode* node) {
  return node != nullptr && (Kind(node) == util::eJsonType::Array || Kind(node) == util::eJsonType::Object);
}

// The whole text must be the number: from_chars stops early on "12a" and
// refuses "" and values out of range.
template <typename T>
bool ReadWhole(const char* text, T& out) {
  if (text == nullptr || *text == '\0') return false;
  const char* end = text + std::strlen(text);
  const auto [stop, error] = std::from_chars(text, end, out);
  // Trailing text leaves stop short of end. Leading blanks and a plus sign fail as well, and
  // "2147483648" is out of range for an int32_t.
  return error == std::errc() && stop == end;
}

}  // namespace

bool SocialJSON::Set(const std::string& text, bool logErrors) {
  // Clearing first means a failed Set leaves the wrapper empty, and wrappers borrowed from the
  // previous tree must be gone by now.
  Clear();
  const char* start = text.c_str();
  if (*start == '\'') ++start;
  // A lone apostrophe ends here too: start is 1 past the beginning and the size is 1, so nothing
  // is logged.
  if (static_cast<size_t>(start - text.c_str()) == text.size()) return false;
  // The parser reads up to the first NUL, so a reply holding one is not
  // what it would see; it is malformed, whatever came before the NUL.
  util::JsonNode* root = text.find('\0') == std::string::npos ? util::JsonNode::Parse(start) : nullptr;
  if (root == nullptr) {
    if (logErrors) KL3_LOG(MSG_ERROR, "Unable to parse JSON data");
    return false;
  }
  m_Node = root;
  m_Owns = true;
  return true;
}

void SocialJSON::Clear() {
  if (m_Owns && m_Node != nullptr) util::JsonNode::Delete(m_Node);
  m_Node = nullptr;
  m_Owns = false;
}

std::unique_ptr<SocialJSON> SocialJSON::Borrow(util::JsonNode* node) {
  if (!IsContainer(node)) return nullptr;
  // The constructor is private, which std::make_unique could not reach.
  return std::unique_ptr<SocialJSON>(new SocialJSON(node, false));
}

const util::JsonNode* SocialJSON::Member(const std::string& name) const {
  if (m_Node == nullptr) return nullptr;
  return util::JsonNode::GetObjectItem(m_Node, name.c_str());
}

std::unique_ptr<SocialJSON> SocialJSON::GetObject(const std::string& name) const {
  return Borrow(const_cast<util::JsonNode*>(Member(name)));
}

std::unique_ptr<SocialJSON> SocialJSON::GetChild(int32_t index) const {
  // The node's own lookup treats negative indices as 0; a reply has no use for that.
  if (m_Node == nullptr || index < 0) return nullptr;
  return Borrow(util::JsonNode::GetArrayItem(m_Node, index));
}

void SocialJSON::ForEachChild(const std::function<void(const SocialJSON&)>& visit) const {
  for (util::JsonNode* c = m_Node ? m_Node->m_Child : nullptr; c != nullptr; c = c->m_Next) {
    if (!IsContainer(c)) continue;
    // The wrapper lives only for this visit, so the visitor must not keep a reference to it.
    const SocialJSON child(c, false);
    visit(child);
  }
}

bool SocialJSON::ForEachChildUntil(const util::JsonNode*& cursor, std::chrono::steady_clock::time_point deadline,
                                   const std::function<void(const SocialJSON&)>& visit) const {
  constexpr int32_t kClockStride = 32;
  util::JsonNode* c = cursor != nullptr ? const_cast<util::JsonNode*>(cursor) : (m_Node ? m_Node->m_Child : nullptr);
  for (int32_t n = 1; c != nullptr; c = c->m_Next, ++n) {
    // The count starts at 1, so the clock is first read at the 32nd child and each call gets past
    // up to 31 children even when the deadline is already over. With 100 children and an expired
    // deadline, the calls cover 31, 31, 31 and 7. Skipped scalars count too.
    if (n % kClockStride == 0 && std::chrono::steady_clock::now() >= deadline) {
      cursor = c;
      return false;
    }
    if (!IsContainer(c)) continue;
    const SocialJSON child(c, false);
    visit(child);
  }
  // Null also means "start at the first child", so callers must go by the return value; another
  // call would repeat the walk.
  cursor = nullptr;
  return true;
}

int32_t SocialJSON::GetCount() const { return m_Node == nullptr ? 0 : util::JsonNode::GetArraySize(m_Node); }

int32_t SocialJSON::GetInt(const std::string& name, int32_t defaultValue) const {
  const util::JsonNode* node = Member(name);
  if (node == nullptr) return defaultValue;
  if (Kind(node) == util::eJsonType::Number) return static_cast<int32_t>(static_cast<uint32_t>(node->m_ValueInt));
  int32_t value = 0;
  if (Kind(node) == util::eJsonType::String && ReadWhole(node->m_ValueString, value)) return value;
  return defaultValue;
}

int64_t SocialJSON::GetInt64(const std::string& name, int64_t defaultValue) const {
  const util::JsonNode* node = Member(name);
  if (node == nullptr) return defaultValue;
  if (Kind(node) == util::eJsonType::Number) return node->m_ValueInt;
  uint64_t value = 0;
  // from_chars takes no sign for an unsigned type, so "-1" is refused too.
  if (Kind(node) == util::eJsonType::String && ReadWhole(node->m_ValueString, value)) {
    // Values above the signed range keep their bits: "18446744073709551615" comes back as -1.
    return static_cast<int64_t>(value);
  }
  return defaultValue;
}

bool SocialJSON::GetBool(const std::string& name, bool defaultValue) const {
  const util::JsonNode* node = Member(name);
  if (node == nullptr) return defaultValue;
  switch (Kind(node)) {
    case util::eJsonType::True:
      return true;
    case util::eJsonType::False:
    // An explicit null is false even when the default is true; only an absent member or another
    // kind gets the default.
    case util::eJsonType::Null:
      return false;
    case util::eJsonType::Number:
      return node->m_ValueInt != 0;
    default:
      return defaultValue;
  }
}

std::string SocialJSON::GetString(const std::string& name, const std::string& defaultValue) const {
  const util::JsonNode* node = Member(name);
  if (node == nullptr || Kind(node) != util::eJsonType::String) return defaultValue;
  // A string node without text gives an empty string, since building std::string from a null
  // pointer is undefined.
  return node->m_ValueString ? std::string(node->m_ValueString) : std::string();
}

}  // namespace web
