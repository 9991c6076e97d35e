/*
 * Gives a test a running 64 by 48 device and hands back what a caller draws. SetUp moves the
 * process into the test's folder before it starts the device, Frame wraps the caller's draw calls
 * in one scene and returns the pixels, and TearDown takes the device down and restores the folder.
 * The current folder, the screen size and the sprite set are shared by the whole process, so SetUp
 * sets them again for each test.
 */
#pragma once
// Animations drawn on the real device in a folder of the test's own: a small
// back buffer cleared to black, one frame drawn and read back.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/bones/vanim_data.h"
#include "engine/res/res_man.h"
#include "engine/ui/sprite_set.h"
#include "tests/render/image_file_support.h"
#include "tests/render/render_test_support.h"

namespace animtest {

constexpr uint32_t kBlack = 0xFF000000u;

class AnimPixelTest : public rendertest::ImageFileTest {
 protected:
  static constexpr int32_t kWidth = 64;
  static constexpr int32_t kHeight = 48;

  void SetUp() override {
    if (!rendertest::HasDisplay()) GTEST_SKIP() << "no display";
    m_Previous = std::filesystem::current_path();
    std::filesystem::current_path(m_Dir.Path());
    m_Device.Start(kWidth, kHeight);
    if (HasFatalFailure()) return;
    Graphics::SetScreenSize(kWidth, kHeight);
    Graphics::Screen().m_PixelOffsetX = Graphics::Screen().m_PixelOffsetY = 0;
    bones::VAnimScreen::SetSmallScreenFactors(1.0f, 1.0f);
    ui::SpriteSet::Instance().Clear();
  }
  void TearDown() override {
    if (!m_Device.graphics) return;
    // Resources are deleted while the device still runs; stopping it comes after.
    res::ResMan::Instance().DeleteAll();
    m_Device.Stop();
    std::filesystem::current_path(m_Previous);
  }

  // The draw callable takes no arguments and runs after the clear, so pixels it leaves alone read
  // back as kBlack.
  template <typename Draw>
  std::vector<uint32_t> Frame(Draw draw) {
    EXPECT_TRUE(m_Device.graphics->BeginScene());
    m_Device.graphics->SetDefaultRenderStates();
    m_Device.graphics->Clear(kBlack, 1.0f, 0, true, true, true);
    draw();
    m_Device.graphics->EndScene();
    return m_Device.ReadBack();
  }

  rendertest::ProgramDevice m_Device;

 private:
  std::filesystem::path m_Previous;
};

}  // namespace animtest
