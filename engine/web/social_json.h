#pragma once
// The JSON wrapper through which web replies reach their listeners. A wrapper
// filled by Set owns its tree; the getters hand out new wrappers that borrow a
// node of it, which the caller deletes before the owner goes.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace util {
struct JsonNode;
}

namespace web {

class SocialJSON {
 public:
  SocialJSON() = default;
  ~SocialJSON() { Clear(); }
  SocialJSON(const SocialJSON&) = delete;
  SocialJSON& operator=(const SocialJSON&) = delete;

  // Frees what was owned, skips one leading apostrophe and parses the rest.
  // Empty text fails quietly; malformed text logs "Unable to parse JSON data"
  // when asked to.
  bool Set(const std::string& text, bool logErrors);
  void Clear();
  bool IsSet() const { return m_Node != nullptr; }

  // The named member, or the child at a 0-based index, when it is an array or
  // an object; otherwise none.
  std::unique_ptr<SocialJSON> GetObject(const std::string& name) const;
  std::unique_ptr<SocialJSON> GetChild(int32_t index) const;
  int32_t GetCount() const;
  // Each child that is an array or an object, in order, in one walk of the
  // list: GetChild(i) in a loop walks it from the start every time.
  void ForEachChild(const std::function<void(const SocialJSON&)>& visit) const;
  // The same walk in parts, for a list too long for one frame: from cursor
  // (null: the first child) until the list ends or the clock, looked at
  // every few children, passes the deadline. The cursor is left at the child
  // to visit next; true when the walk reached the end.
  bool ForEachChildUntil(const util::JsonNode*& cursor, std::chrono::steady_clock::time_point deadline,
                         const std::function<void(const SocialJSON&)>& visit) const;

  // Strings are read only when they hold a whole decimal number that fits;
  // anything else falls back to the default, so a damaged reply cannot turn
  // into a plausible count or id.
  int32_t GetInt(const std::string& name, int32_t defaultValue) const;
  // A string here is an unsigned decimal, as the server writes its 64-bit ids.
  int64_t GetInt64(const std::string& name, int64_t defaultValue) const;
  bool GetBool(const std::string& name, bool defaultValue) const;
  std::string GetString(const std::string& name, const std::string& defaultValue) const;

  const util::JsonNode* GetNode() const { return m_Node; }

 private:
  SocialJSON(util::JsonNode* node, bool owns) : m_Node(node), m_Owns(owns) {}
  const util::JsonNode* Member(const std::string& name) const;
  static std::unique_ptr<SocialJSON> Borrow(util::JsonNode* node);

  util::JsonNode* m_Node = nullptr;
  bool m_Owns = false;
};

}  // namespace web
