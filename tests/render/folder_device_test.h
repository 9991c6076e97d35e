#pragma once
// Pixel tests on the program's device: a hidden window of 64 x 48, the
// working folder in a folder of the test's own (where image files are
// written and found), and a render size without margins or pixel snapping.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/render/texture_test_support.h"

namespace rendertest {

class FolderDeviceTest : public ImageFileTest {
 protected:
  static constexpr int32_t kWidth = 64;
  static constexpr int32_t kHeight = 48;

  void SetUp() override {
    if (!HasDisplay()) GTEST_SKIP() << "no display";
    m_Previous = std::filesystem::current_path();
    std::filesystem::current_path(m_Dir.Path());
    device.Start(kWidth, kHeight);
    if (HasFatalFailure()) return;
    Graphics::SetScreenSize(kWidth, kHeight);
    Graphics::Screen().m_PixelOffsetX = Graphics::Screen().m_PixelOffsetY = 0;
    Graphics::Screen().m_SnapToPixels = false;
  }
  void TearDown() override {
    if (device.graphics) {
      res::ResMan::Instance().DeleteAll();
      device.Stop();
    }
    if (!m_Previous.empty()) std::filesystem::current_path(m_Previous);
  }

  ProgramDevice device;

 private:
  std::filesystem::path m_Previous;
};

}  // namespace rendertest
