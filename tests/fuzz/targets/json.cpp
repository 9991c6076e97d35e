// JSON replies: a parsed tree is as deep as allowed at most, its arrays count
// their children, and every member is found by its own name.
#include <string>

#include "engine/util/json_node.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

void Check(const util::JsonNode* node, int depth) {
  FUZZ_CHECK(depth <= util::JsonNode::kMaxDepth + 1);
  int32_t count = 0;
  for (const util::JsonNode* c = node->m_Child; c; c = c->m_Next) {
    FUZZ_CHECK(c->m_Next == nullptr || c->m_Next->m_Prev == c);
    if (node->m_Type == util::eJsonType::Object) {
      FUZZ_CHECK(c->m_Name != nullptr);
      FUZZ_CHECK(util::JsonNode::GetObjectItem(node, c->m_Name) != nullptr);
    }
    if (c->m_Type == util::eJsonType::String) FUZZ_CHECK(c->m_ValueString != nullptr);
    Check(c, depth + 1);
    ++count;
  }
  if (node->m_Type == util::eJsonType::Array) {
    FUZZ_CHECK(util::JsonNode::GetArraySize(node) == count);
    FUZZ_CHECK(util::JsonNode::GetArrayItem(node, count) == nullptr);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::string text(fuzz::AsText(data, size));
  util::JsonNode* root = util::JsonNode::Parse(text.c_str());
  if (root) Check(root, 0);
  util::JsonNode::Delete(root);
  return 0;
}
