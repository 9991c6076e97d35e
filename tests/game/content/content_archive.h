#pragma once
// Where the build packs the game's content: the archive the game mounts, and
// the texels of its pictures for tests that compare drawn pixels with them.

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/gpu/image_codec.h"
#include "engine/ui/ui_manager.h"
#include "engine/util/memory_reader.h"
#include "engine/vfs/vfs.h"
#include "tests/render/image_file_support.h"

namespace gametest {

inline std::string ContentArchive() { return std::string(KL3_DATA_DIR) + "/kl3.arc"; }

// What a board built over the mounted content read from it and left with the
// UI manager (the in-level layout its display keeps for the next level): a
// test that mounted the content drops it with the archive, so the next
// test's board does not lay out under the game's panel.
inline void DropArchivePanels() {
  if (ui::UIManager::IsAlive()) ui::UIManager::Instance().RemoveAllPanels();
}

// A picture of the mounted content, decoded; false (and a failure) when it is missing or unreadable.
inline bool ArchiveImage(const std::string& path, gpu::DecodedImage* image) {
  util::MemoryReader file;
  EXPECT_TRUE(vfs::VFS::Instance().GetFile(path, file)) << path;
  const bool decoded = gpu::DecodeImage(file.m_Data, static_cast<uint32_t>(file.m_Size), path, image);
  EXPECT_TRUE(decoded) << path;
  return decoded;
}

// A texel of a picture in the mounted content; 0 outside it.
inline uint32_t ArchiveTexel(const std::string& path, uint32_t x, uint32_t y) {
  gpu::DecodedImage image;
  ArchiveImage(path, &image);
  if (x >= image.m_Width || y >= image.m_Height) return 0;
  return rendertest::Texels(image)[size_t{y} * image.m_Width + x];
}

}  // namespace gametest
