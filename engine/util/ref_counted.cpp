/*
 * Manages the weak block's lifetime: the object counts as one holder, so whichever holder leaves
 * last frees the block.
 */
#include "engine/util/ref_counted.h"

#include <new>

namespace util {

RefCounted::~RefCounted() {
  if (m_WeakBlock) {
    m_WeakBlock->m_Alive = 0;
    DropBlock(m_WeakBlock);
  }
}

WeakBlock* RefCounted::GetWeakBlock() {
  if (!m_WeakBlock) m_WeakBlock = new (std::nothrow) WeakBlock{1, 1};
  return m_WeakBlock;
}

void RefCounted::DropBlock(WeakBlock* block) {
  if (--block->m_Count == 0) delete block;
}

}  // namespace util
