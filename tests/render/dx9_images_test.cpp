// Images of the device: from memory and dynamic; screenshots; result names;
// the capability report. Loading by name is the same on every device and is
// tested on the null one.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/platform/gpu/api.h"
#include "engine/platform/gpu/device.h"
#include "engine/platform/gpu/texture_files.h"
#include "engine/render/dx9/dx9_dynamic_image.h"
#include "engine/render/image.h"
#include "tests/gpu/image_files.h"
#include "tests/render/texture_test_support.h"
#include "tests/util/log_capture.h"

namespace {

using rendertest::DecodeFile;
using rendertest::InstanceTest;
using rendertest::Texels;
using testimg::PatternImage;

using Dx9ImagesTest = InstanceTest;

// The picture is encoded and handed over as plain bytes, so there is no file name to draw on: the
// surface carries a fixed one, and the resource manager counts nothing.
TEST_F(Dx9ImagesTest, ImagesFromBytesInMemory) {
  const std::vector<uint32_t> picture = PatternImage(300, 200, false);
  std::vector<uint8_t> png;
  ASSERT_TRUE(gpu::EncodePng(gpu::TexelView::Packed(picture.data(), 300, 200, false), &png));
  std::unique_ptr<Image> image(graphics->CreateImage(png.data(), static_cast<uint32_t>(png.size())));
  ASSERT_NE(image, nullptr);
  // 300 and 200 round up to the next powers of two, 512 and 256, while the surface goes on
  // reporting the picture's own width of 300.
  EXPECT_EQ(image->m_Width, 512u);
  EXPECT_EQ(image->m_Height, 256u);
  Surface* s = image->GetSurface();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->m_Name, "FROM_MEMORY");
  EXPECT_EQ(s->m_ImageWidth, 300u);
  EXPECT_EQ(s->m_FileData.m_Data, nullptr);
  EXPECT_EQ(res::ResMan::Instance().ResourceCount(), 0u) << "not registered";
}

// A PNG or JPEG at its own size is written into its texture a band of rows
// at a time: every row, the last short band too, lands where the whole decode
// puts it. A JPEG cut short makes no texture.
TEST_F(Dx9ImagesTest, PngsAndJpegsGoUpInBandsRowForRow) {
  // A mipLevels of 1 asks for the top level alone; kDefault asks for the full chain.
  struct Case {
    int32_t kind;
    uint32_t w, h;
    bool alpha;
    uint32_t mipLevels;
  };
  // The heights leave a short band at the end: with bands of 16 rows, say, 150 would end in 6 rows
  // and 129 in a single one. The pictures 3 rows high cover an image that may not fill even one
  // band.
  const Case cases[] = {{gpu::eImageFileFormat::Png, 37, 150, true, 1},
                        {gpu::eImageFileFormat::Png, 64, 129, false, 1},
                        {gpu::eImageFileFormat::Png, 20, 3, true, gpu::kDefault},
                        {gpu::eImageFileFormat::Jpg, 37, 150, false, 1},
                        {gpu::eImageFileFormat::Jpg, 20, 3, false, gpu::kDefault}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " " << c.w << "x" << c.h << (c.alpha ? " alpha" : ""));
    const std::vector<uint32_t> picture = PatternImage(c.w, c.h, c.alpha);
    std::vector<uint8_t> file;
    ASSERT_TRUE(gpu::EncodeImage(c.kind, gpu::TexelView::Packed(picture.data(), c.w, c.h, c.alpha), &file));
    // The reference is a whole decode of the same bytes, not the source pattern, because JPEG is
    // lossy and its texels would not match the pattern exactly.
    gpu::DecodedImage whole;
    ASSERT_TRUE(gpu::DecodeImage(file.data(), static_cast<uint32_t>(file.size()), "whole", &whole));
    gpu::ImageInfo info;
    std::unique_ptr<gpu::Texture> texture;
    // Both sizes are left at the default and the image filter is None, so the texture takes the
    // file's own size without scaling, odd widths such as 37 included. Box can then only matter
    // for the smaller mip levels.
    ASSERT_EQ(gpu::CreateTextureFromFileInMemoryEx(Device(), file.data(), static_cast<uint32_t>(file.size()),
                                                   gpu::kDefault, gpu::kDefault, c.mipLevels, 0,
                                                   gpu::eImageFilter::None, gpu::eImageFilter::Box, &info, &texture),
              gpu::eResult::Ok);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(info.m_Width, c.w);
    EXPECT_EQ(info.m_Height, c.h);
    EXPECT_EQ(info.m_Format, whole.m_Format);
    EXPECT_EQ(info.m_FileFormat, c.kind);
    // The full chain of a 20 x 3 image has five levels: 20 x 3, 10 x 1, 5 x 1, 2 x 1 and 1 x 1.
    // Each side halves, rounding down, and stops at 1.
    EXPECT_EQ(texture->GetLevelCount(), c.mipLevels == 1 ? 1u : 5u);
    gpu::PlainSurface level0;
    ASSERT_EQ(gpu::ReadTextureLevel(texture.get(), 0, &level0), gpu::eResult::Ok);
    ASSERT_EQ(level0.m_Width, c.w);
    ASSERT_EQ(level0.m_Height, c.h);
    // Equality over the whole level catches a band written at the wrong row as well as a missing
    // last one.
    EXPECT_EQ(level0.m_Texels, Texels(whole));

    if (c.kind != gpu::eImageFileFormat::Jpg) continue;
    testutil::LogCapture quiet;
    // Dropping two bytes takes off just the end-of-image marker that closes a JPEG, so nearly all
    // rows may already have been decoded when the cut shows. Half the file breaks off much
    // earlier. Both must fail the call and leave the output pointer null.
    for (size_t keep : {file.size() - 2, file.size() / 2}) {
      std::unique_ptr<gpu::Texture> cut;
      EXPECT_EQ(gpu::CreateTextureFromFileInMemoryEx(Device(), file.data(), static_cast<uint32_t>(keep), gpu::kDefault,
                                                     gpu::kDefault, c.mipLevels, 0, gpu::eImageFilter::None,
                                                     gpu::eImageFilter::Box, nullptr, &cut),
                gpu::eResult::InvalidData)
          << keep << " of " << file.size() << " bytes";
      EXPECT_EQ(cut, nullptr);
    }
  }
}

// Dynamic images take 32-bit texels whatever they store; drawn over the whole
// screen at their own size, each screen pixel shows one texel.
TEST_F(Dx9ImagesTest, DynamicImagesOfEveryDepthAreFilled) {
  // The format column is what the texture really stores for the requested depth. A request for 8
  // bits gets a full 32-bit texture, so it has to come back exactly.
  struct Case {
    uint16_t bits;
    uint32_t format;
    // Five bits keep steps of 8 and six bits steps of 4. A channel value of 7 cut to five bits
    // becomes 0, a loss of 7, which stays within the limit of 8.
    int32_t tolerance;  // what 5 and 6 bits per channel lose
  } cases[] = {{32, gpu::eFormat::A8R8G8B8, 0}, {24, gpu::eFormat::R8G8B8, 0}, {16, gpu::eFormat::R5G6B5, 8},
               {8, gpu::eFormat::A8R8G8B8, 0}};
  std::vector<uint32_t> frame = PatternImage(kWidth, kHeight, false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    std::unique_ptr<DynamicImage> image(graphics->CreateDynamicImage(kWidth, kHeight, c.bits));
    // The static cast has no runtime check; it relies on this device making its dynamic images as
    // Dx9DynamicImage.
    auto* dx = static_cast<Dx9DynamicImage*>(image.get());
    ASSERT_TRUE(dx->HasTexture());
    EXPECT_EQ(dx->GetTexture()->GetFormat(), c.format);
    EXPECT_EQ(image->m_Name, "dynamic");
    EXPECT_EQ(image->GetSurface(), nullptr);
    ASSERT_TRUE(image->Update(frame.data()));
    DrawFullScreen(image.get());
    // The frame is read while the scene is still open; DrawFullScreen leaves it to the caller to
    // end it.
    const std::vector<uint32_t> screen = ReadBack();
    graphics->EndScene();
    // The loop below indexes both vectors with one counter, so a size mismatch has to stop the
    // test here.
    ASSERT_EQ(screen.size(), frame.size());
    int32_t worst = 0;
    for (size_t i = 0; i < frame.size(); ++i) {
      // Shifts 0, 8 and 16 visit the three colour channels; alpha in the top byte is not compared.
      // The casts to signed come before the subtraction, since an unsigned difference would wrap
      // when the screen is darker than the source.
      for (int shift = 0; shift < 24; shift += 8) {
        const int32_t d = std::abs(int32_t(screen[i] >> shift & 0xFF) - int32_t(frame[i] >> shift & 0xFF));
        worst = std::max(worst, d);
      }
    }
    EXPECT_LE(worst, c.tolerance);
    // The upper bound alone would also pass if a 32-bit texture stood in for the 16-bit one.
    // Demanding some loss shows that the reduced format was really used.
    if (c.tolerance) {
      EXPECT_GT(worst, 0) << "a 16-bit texture keeps fewer bits";
    }

    // Released with the device's resources, refused while released, and back on Restore.
    graphics->ReleaseResources();
    EXPECT_FALSE(dx->HasTexture());
    EXPECT_FALSE(image->Update(frame.data()));
    // Restore brings back a texture that accepts Update again. Whether the old texels return is
    // not checked, so callers should not take it from this test.
    EXPECT_TRUE(image->Restore());
    EXPECT_TRUE(image->Update(frame.data()));
  }
}

// Records the user value of each finished job in call order. The list is static and outlives a
// test, so it has to be cleared before a new sequence is counted.
struct CallbackLog {
  static inline std::vector<int32_t> s_Calls;
  static void Record(ScreenshotJob* job) { s_Calls.push_back(job->m_UserValue); }
};

TEST_F(Dx9ImagesTest, ScreenshotsAreTakenAtTheEndOfTheScene) {
  const std::vector<uint32_t> picture = PatternImage(kWidth, kHeight, false);
  std::unique_ptr<DynamicImage> image(graphics->CreateDynamicImage(kWidth, kHeight, 32));
  ASSERT_TRUE(image->Update(picture.data()));
  CallbackLog::s_Calls.clear();

  // The first case shows that a given extension is normalised (.PNG becomes .png) while the inner
  // dot of the name stays. The second shows that a name without one gets the extension of its
  // format. m_Width is compared only where a file is expected: the kept case checks its size in
  // the callback, and the 0 of the failing case is not read.
  struct Case {
    std::string m_Name;
    int32_t m_Flags;
    std::string m_File;  // empty: nothing written
    uint32_t m_Width;
    bool m_Called;
  } cases[] = {
      {m_Dir / "Full.Shot.PNG", 0, m_Dir / "Full.Shot.png", 64, true},
      {m_Dir / "half", ScreenshotJob::eFlags::HalfSize | ScreenshotJob::eFlags::Jpeg, m_Dir / "half.jpg", 32, true},
      {m_Dir / "kept", ScreenshotJob::eFlags::KeepPixels | ScreenshotJob::eFlags::HalfSize, "", 32, true},
      {m_Dir / "no/such/folder/shot", 0, "", 0, false},
  };
  // The jobs carry the user values 1 to 4. The fourth cannot be saved, so the log ends as 1, 2, 3.
  int32_t n = 0;
  size_t expectedCalls = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_Name);
    // Queueing only registers the job; it runs inside EndScene. Until then the returned pointer
    // can be used to change it, as the next step does with the callback. It must not be used after
    // EndScene, when the job is no longer pending.
    ScreenshotJob* job = graphics->QueueScreenshot(c.m_Name, c.m_Flags, CallbackLog::Record, ++n);
    if (c.m_Flags & ScreenshotJob::eFlags::KeepPixels) {
      // The replacement still calls Record, otherwise this case would be missing from the count of
      // expected calls.
      job->m_Callback = [](ScreenshotJob* j) {
        CallbackLog::Record(j);
        EXPECT_EQ(j->m_Width, 32);
        EXPECT_EQ(j->m_Height, 24);
        EXPECT_EQ(j->m_Format, 4);
        // Half of the 64 x 48 screen is 32 x 24 pixels, at four bytes each 3072 bytes.
        EXPECT_EQ(j->m_PixelBytes, 32 * 24 * 4);
        ASSERT_EQ(j->m_Pixels.size(), size_t(32 * 24 * 4));
        // Each kept pixel is the mean of its 2 x 2 block.
        uint32_t first;
        // The pixels are held as bytes, so the first one is copied into an integer instead of
        // being read through a cast pointer. The size assertion above guarantees that four bytes
        // are there.
        std::memcpy(&first, j->m_Pixels.data(), 4);
        const uint32_t a = testimg::Pattern(0, 0, false), b = testimg::Pattern(1, 0, false);
        const uint32_t c0 = testimg::Pattern(0, 1, false), d = testimg::Pattern(1, 1, false);
        for (int s = 0; s < 24; s += 8) {
          // Adding 2 before dividing by 4 rounds to the nearest value: channel values summing to
          // 10 give 3, where plain division would give 2. The halving code has to round the same
          // way to pass.
          const uint32_t mean = ((a >> s & 0xFF) + (b >> s & 0xFF) + (c0 >> s & 0xFF) + (d >> s & 0xFF) + 2) / 4;
          EXPECT_EQ(first >> s & 0xFF, mean) << s;
        }
      };
    }
    DrawFullScreen(image.get());
    // Read before EndScene, which takes the screenshot, so that the saved file can be compared
    // with the very frame it shows.
    const std::vector<uint32_t> screen = ReadBack();
    graphics->EndScene();
    EXPECT_EQ(graphics->GetPendingScreenshot(), nullptr) << "a job never survives its run";
    expectedCalls += c.m_Called ? 1 : 0;
    EXPECT_EQ(CallbackLog::s_Calls.size(), expectedCalls);
    // Two cases come through here: kept pixels, which are delivered without a file, and the
    // missing folder, which is not created for the caller.
    if (c.m_File.empty()) {
      EXPECT_FALSE(std::filesystem::exists(c.m_Name + ".png"));
      continue;
    }
    const gpu::DecodedImage shot = DecodeFile(c.m_File);
    EXPECT_EQ(shot.m_Width, c.m_Width);
    // PNG is lossless, so the full-size shot must equal the screen texel for texel. The JPEG is
    // lossy and halved, so its size and format are all that is checked.
    if (c.m_Flags == 0) {
      EXPECT_EQ(shot.m_FileFormat, gpu::eImageFileFormat::Png);
      EXPECT_EQ(Texels(shot), screen);
    } else {
      EXPECT_EQ(shot.m_FileFormat, gpu::eImageFileFormat::Jpg);
    }
  }
  EXPECT_EQ(CallbackLog::s_Calls, (std::vector<int32_t>{1, 2, 3})) << "the failed save calls nothing";

  // A second job queued in the same frame replaces the first.
  CallbackLog::s_Calls.clear();
  graphics->QueueScreenshot(m_Dir / "first", 0, CallbackLog::Record, 10);
  graphics->QueueScreenshot(m_Dir / "second", 0, CallbackLog::Record, 20);
  DrawFullScreen(image.get());
  graphics->EndScene();
  EXPECT_EQ(CallbackLog::s_Calls, std::vector<int32_t>{20});
  EXPECT_FALSE(std::filesystem::exists(m_Dir / "first.png"));
  EXPECT_TRUE(std::filesystem::exists(m_Dir / "second.png"));
}

// Codes outside the table, positive or negative, yield the text "no error" and not an empty
// string, so that text does not prove success.
TEST(Dx9GraphicsErrorText, NamesFromOurTable) {
  const struct {
    int32_t m_Code;
    const char* m_Name;
  } cases[] = {{gpu::eResult::Ok, "S_OK"},
               {gpu::eResult::DeviceLost, "D3DERR_DEVICELOST"},
               {gpu::eResult::InvalidCall, "D3DERR_INVALIDCALL"},
               {gpu::eResult::InvalidData, "D3DXERR_INVALIDDATA"},
               {gpu::eResult::OutOfVideoMemory, "D3DERR_OUTOFVIDEOMEMORY"},
               {12345, "no error"},
               {-7, "no error"}};
  for (const auto& c : cases) EXPECT_EQ(Dx9Graphics::GetErrorText(c.m_Code), c.m_Name) << c.m_Code;
}

TEST(Dx9GraphicsCaps, PortraitNeedsATallDesktopAtStart) {
  // The desktop is 1280 high throughout, while the width can be changed between calls to probe the
  // limit.
  struct TallHost : rendertest::FakeHost {
    void GetDesktopSize(int32_t* w, int32_t* h) override { *w = width, *h = 1280; }
    int32_t width = 1024;
  };
  TallHost host;
  Dx9Graphics g;
  g.SetHost(&host);
  EXPECT_TRUE(g.CanRunInPortrait());
  // The flag overrides the answer only while it is set; clearing it brings the earlier decision
  // back.
  g.SetOrientationChanged(true);
  EXPECT_FALSE(g.CanRunInPortrait());
  g.SetOrientationChanged(false);
  host.width = 800;
  EXPECT_TRUE(g.CanRunInPortrait()) << "decided once";
  // The decision is kept per graphics object, so a new width needs a new object. With 1024
  // accepted above and 1023 refused here, the limit is pinned to the pixel.
  TallHost narrow;
  narrow.width = 1023;
  Dx9Graphics h;
  h.SetHost(&narrow);
  EXPECT_FALSE(h.CanRunInPortrait());
}

TEST(Dx9GraphicsCaps, ResolutionRulesOfTheDevice) {
  Dx9WindowResolution rules;
  // The table fits one rule: a mode taller than it is wide needs a width of at least 1024. So 1023
  // x 1024 fails by one pixel and 1050 x 1680 passes, while 800 x 800 is not taller than wide and
  // passes despite its small width.
  const struct {
    uint32_t w, h;
    bool accepted;
  } modes[] = {{768, 1024, false}, {1050, 1680, true}, {1024, 768, true}, {1023, 1024, false}, {800, 800, true}};
  for (const auto& m : modes) EXPECT_EQ(rules.AcceptsMode(m.w, m.h), m.accepted) << m.w << "x" << m.h;
  EXPECT_TRUE(rules.ScalesToFit());

  // A plain return, not a skip: the rules above have already been tested without a display, and a
  // skip would hide that result.
  if (!rendertest::HasDisplay()) return;
  // A forced size from the configuration wins over the survey's choice.
  struct ConfigHost : rendertest::FakeHost {
    int32_t GetConfigInt(const std::string& key, int32_t d) override {
      return key == "FixedWidth" ? 1100 : key == "FixedHeight" ? 800 : d;
    }
  };
  ConfigHost host;
  Dx9Graphics g;
  g.SetHost(&host);
  rendertest::LogCapture log;
  ASSERT_TRUE(g.Init());
  // The host's desktop is 1920 x 1080, which the rules judge wide: the wide
  // choice takes the rules' answer, the 4:3 one falls back to the desktop.
  int32_t w = 0, h = 0;
  // The last argument selects what the size is for, as the log lines show: true for the back
  // buffer, false for the display.
  g.GetBestWideScreenRes(&w, &h, true);
  EXPECT_EQ(w, 1100);
  EXPECT_EQ(h, 800);
  EXPECT_TRUE(log.Has(util::MSG_COMMENT, "Selecting widescreen res for backbuffer: 1100 x 800"));
  g.GetBest43ScreenRes(&w, &h, false);
  EXPECT_EQ(w, 1920);
  EXPECT_EQ(h, 1080);
  EXPECT_TRUE(log.Has(util::MSG_COMMENT, "Selecting 4:3 res for display   : 1920 x 1080"));
}

TEST(Dx9GraphicsCaps, WeakChipsLoseTheirRenderTargets) {
  if (!rendertest::HasDisplay()) GTEST_SKIP() << "no display";
  // The last entry differs from the first by little more than one digit, which shows that the
  // match is on the chip's number and not on the maker's name.
  const struct {
    const char* m_Description;
    bool m_Weak;
  } cases[] = {{"Intel(R) 82865g Graphics Controller", true},
               {"NVIDIA Quadro FX 540", true},
               {"GeForce4 MX 440 with AGP8X", true},
               {"Intel(R) 82866G", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_Description);
    // The override has to be in place before Init, which asks for the adapter. It is shared by the
    // whole process, so it is cleared straight afterwards to keep it from later start-ups; the
    // object made here goes on reporting the name it was given.
    gpu::TestFaults().adapterDescription = c.m_Description;
    rendertest::FakeHost host;
    Dx9Graphics g;
    g.SetHost(&host);
    rendertest::LogCapture log;
    ASSERT_TRUE(g.Init());
    gpu::TestFaults().adapterDescription = nullptr;
    EXPECT_EQ(g.IsRenderTargetsDisabled(), c.m_Weak);
    // A weak chip gives the host exactly one warning, number 3; other chips give none.
    EXPECT_EQ(host.warnings, c.m_Weak ? std::vector<int32_t>{3} : std::vector<int32_t>{});
    EXPECT_EQ(log.Has(util::MSG_WARNING, std::string("Disabling render target for ") + c.m_Description), c.m_Weak);
    // Searching backwards from position 0 can only match at the very start, so a result of 0 means
    // that the text begins with this prefix.
    EXPECT_EQ(g.GetGraphicsInfo().rfind(std::string("[") + c.m_Description + " : ] driver [", 0), 0u);
  }
}

// Windows are numbered in creation order, so the numbers of two windows made
// around a start-up tell how many hidden probe windows it opened: one for the
// first start-up of the process (an earlier test may have been it), none
// after it, and the answers stay the same.
TEST(Dx9GraphicsCaps, OneProbeWindowPerProcess) {
  if (!rendertest::HasDisplay()) GTEST_SKIP() << "no display";
  const auto windowsOpenedBy = [](const std::function<void()>& work) {
    SDL_Window* before = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
    work();
    SDL_Window* after = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
    // If the outer windows get the numbers 5 and 7, then 7 - 5 - 1 = 1 window was opened in
    // between. This also counts windows that were closed again before the second one was made.
    const int opened = int(SDL_GetWindowID(after)) - int(SDL_GetWindowID(before)) - 1;
    SDL_DestroyWindow(before);
    SDL_DestroyWindow(after);
    return opened;
  };
  std::vector<gpu::DeviceCaps> answers;
  // Each run uses a new graphics object and then a new Api, so anything that stays the same
  // between runs must be held by the process and not by either object.
  const auto startUp = [&] {
    rendertest::FakeHost host;
    Dx9Graphics g;
    g.SetHost(&host);
    ASSERT_TRUE(g.Init());
    std::unique_ptr<gpu::Api> api = gpu::Api::Create();
    ASSERT_NE(api, nullptr);
    gpu::DeviceCaps caps;
    ASSERT_EQ(api->GetDeviceCaps(0, &caps), gpu::eResult::Ok);
    answers.push_back(caps);
  };
  // SDL counts references to its subsystems. Holding one here keeps video running while the
  // start-ups come and go, so the windows stay valid and the numbering is not restarted between
  // the two measurements.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
  const bool probedBefore = gpu::ProbeWindowsMade() > 0;
  EXPECT_EQ(windowsOpenedBy(startUp), probedBefore ? 0 : 1);
  EXPECT_EQ(windowsOpenedBy(startUp), 0);
  EXPECT_EQ(gpu::ProbeWindowsMade(), 1u);
  // An assertion inside the lambda leaves only the lambda, so a failed start-up would get this far
  // with too few answers. The size is checked before they are indexed.
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_GT(answers[0].maxTextureWidth, 0u);
  EXPECT_EQ(answers[1].maxTextureWidth, answers[0].maxTextureWidth);
  EXPECT_EQ(answers[1].pixelShaderVersion, answers[0].pixelShaderVersion);
  EXPECT_EQ(answers[1].compressedTextures, answers[0].compressedTextures);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(Dx9GraphicsCaps, TheReportTellsWhatTheContextOffers) {
  if (!rendertest::HasDisplay()) GTEST_SKIP() << "no display";
  rendertest::FakeHost host;
  Dx9Graphics g;
  g.SetHost(&host);
  rendertest::LogCapture log;
  ASSERT_TRUE(g.Init());
  // Counting, unlike a check for presence, also fails when a line is reported twice.
  auto count = [&](const std::string& text) {
    int n = 0;
    for (const auto& l : log.lines) n += l.level == util::MSG_INIT && l.text.find(text) != std::string::npos;
    return n;
  };
  EXPECT_TRUE(log.Has(util::MSG_INIT, "System has 1 devices"));
  EXPECT_EQ(count(" - Device supports HAL"), 1);
  // The report itself goes out without location and level tags.
  for (const char* line : {"SYSTEM INFORMATION", " - supports HW T&L : Yes", " - consider graphics card DX9 class.",
                           " - Pixel Shader 3.0 supported", "Viable Display Modes"}) {
    EXPECT_TRUE(log.Has(util::MSG_INIT, std::string(line) + "\n")) << line;
  }
  for (const char* line : {" - Max texture size : [", " - CPU Count  : ", " - OS Version : Linux",
                           " - Total Physical RAM    : "}) {
    EXPECT_EQ(count(line), 1) << line;
  }
  // The display's own list decides: a 32-bit mode of at least 1024 x 768 is
  // listed and keeps the back buffer at 32 bits (16-bit desktops aside).
  int32_t wanted = 0;
  bool desktop16 = false;
  for (int i = 0; i < SDL_GetNumDisplayModes(0); ++i) {
    SDL_DisplayMode m;
    SDL_GetDisplayMode(0, i, &m);
    const int bits = SDL_BITSPERPIXEL(m.format);
    // SDL gives 24 bits per pixel for the common 32-bit format without alpha, so the test rules
    // out 15 and 16 instead of asking for 32. A 1024 x 768 mode of that kind counts, an 800 x 600
    // one does not.
    wanted += bits != 15 && bits != 16 && m.w >= 1024 && m.h >= 768;
  }
  SDL_DisplayMode current;
  if (SDL_GetCurrentDisplayMode(0, &current) == 0) desktop16 = SDL_BITSPERPIXEL(current.format) == 16;
  EXPECT_EQ(count("(D3DFMT_X8R8G8B8)"), wanted);
  // Either reason is enough for a 16-bit back buffer: no listed mode qualifies, or the desktop
  // itself runs at 16 bits. If the current mode cannot be queried, the desktop counts as not
  // 16-bit.
  EXPECT_EQ(g.IsSixteenBitBackBuffer(), wanted == 0 || desktop16);
  EXPECT_GT(g.GetMaxTextureWidth(), 0);
  EXPECT_EQ(g.GetCardClass(), 3);
  EXPECT_TRUE(g.SupportsPS30());
  EXPECT_EQ(g.GetGraphicsInfo().rfind("[", 0), 0u);
  EXPECT_NE(g.GetGraphicsInfo().find(" : ] driver ["), std::string::npos);
  EXPECT_NE(g.GetSystemInfo().find("[Linux "), std::string::npos);
  EXPECT_NE(g.GetSystemInfo().find("][CPU:"), std::string::npos);
  // These are lower limits for whatever was listed; an empty list passes, as it must on a display
  // without a large enough mode.
  for (const Dx9Graphics::DisplayModeEntry& m : g.GetDisplayModes()) {
    EXPECT_GE(m.width, 1024u);
    EXPECT_GE(m.height, 768u);
    EXPECT_GE(m.refresh, 60u);
  }
  EXPECT_TRUE(log.Has(util::MSG_COMMENT, "GfxInfo : " + g.GetGraphicsInfo()));
}

}  // namespace
