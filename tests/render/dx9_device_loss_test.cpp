// Device loss and recovery: what the frame reports, how ResetWindow waits,
// resets and finally rebuilds the device, the mode switch, and start-up failures.

#include <string>
#include <vector>

#include "engine/platform/gpu/api.h"
#include "engine/platform/gpu/device.h"
#include "tests/render/render_test_support.h"

namespace {

using rendertest::DeviceTest;
using rendertest::FakeHost;
using rendertest::InOrder;
using rendertest::LogCapture;
using rendertest::Quad;

// Raises a loss on the test device and follows the graphics through it by return values, state
// flags, log lines and the sleeps the fake host records. BeginScene or Present notices the loss,
// ResetWindow then waits or resets, and after three failed resets it builds a new device instead.
// DriveToRecreatePending brings a test to that last point, and DrawsAQuad proves that drawing
// works. Taking the log empties it, so each check sees only the lines since the last one.
const std::string kReacquire = "Device was lost, trying to reacquire...";
const std::string kStillLost = "\t\tUnable to test cooperative level! [D3DERR_DEVICELOST]";
const std::string kWindowedParams = "Building presentation params for windowed mode";
const std::string kResetFailed = "Unable to reset 3D Device.. try again later [D3DERR_DEVICELOST]";

// Numbers the two waiting calls that come before a reset is tried; the third call of a round logs
// no such line.
std::string Retry(int n) { return "\t\t... will retry testing cooperative level again [" + std::to_string(n) + "/2]"; }

class Dx9DeviceLossTest : public DeviceTest {
 protected:
  // Lost until told otherwise: every third ResetWindow gets as far as a reset, which fails.
  void DriveToRecreatePending(LogCapture& log) {
    // Lets a frame notice the loss, then drops its log lines and sleep so that call 1 is compared
    // from an empty start. A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_FALSE(graphics->BeginScene());
    log.Take();
    host.sleeps.clear();
    struct Call {
      std::vector<std::string> lines;
      std::vector<uint32_t> sleeps;
    };
    const Call waiting1 = {{kReacquire, kStillLost, Retry(1)}, {100}};
    const Call waiting2 = {{kReacquire, kStillLost, Retry(2)}, {100}};
    // The third call sleeps twice: once for the failed cooperative-level test, as the waiting
    // calls do, and once more for the failed reset.
    const Call resetFails = {{kReacquire, kStillLost, kWindowedParams, kResetFailed}, {100, 100}};
    const Call calls[9] = {waiting1, waiting2, resetFails, waiting1, waiting2, resetFails,
                           waiting1, waiting2, resetFails};
    for (int i = 0; i < 9; ++i) {
      EXPECT_FALSE(graphics->ResetWindow(kWidth, kHeight, false)) << "call " << i + 1;
      EXPECT_EQ(log.Take(), calls[i].lines) << "call " << i + 1;
      EXPECT_EQ(host.sleeps, calls[i].sleeps) << "call " << i + 1;
      // Three rounds of three calls: resets fail at calls 3, 6 and 9, and only the third failure,
      // at i == 8, asks for a new device.
      EXPECT_EQ(graphics->IsRecreatePending(), i == 8) << "call " << i + 1;
      host.sleeps.clear();
    }
  }

  // A default-pool object of the current device; it stops working when that device goes.
  std::unique_ptr<gpu::Texture> MakeTexture() {
    std::unique_ptr<gpu::Texture> texture;
    EXPECT_EQ(Device()->CreateTexture(8, 8, 1, gpu::eUsage::RenderTarget, gpu::eFormat::A8R8G8B8,
                                      gpu::ePool::Default, &texture),
              gpu::eResult::Ok);
    return texture;
  }
  // Asks for the top level as a probe; a texture whose device has been replaced answers with an
  // error.
  static bool Works(gpu::Texture* texture) {
    gpu::Surface* level = nullptr;
    return texture->GetSurfaceLevel(0, &level) == gpu::eResult::Ok;
  }

  // Clears to black before drawing, so a red pixel left by an earlier quad cannot pass for this
  // one. Returns false when the frame cannot begin; otherwise pixel 0, the top-left corner,
  // decides.
  bool DrawsAQuad() {
    if (!graphics->BeginScene()) return false;
    graphics->SetDefaultRenderStates();
    graphics->Clear(0xFF000000u, 1.0f, 0, true, false, false);
    Vertex2D v[6];
    Quad(v, 0, 0, 8, 8, 0xFFFF0000u);
    graphics->DrawVertex2D(v, 6, 3);
    graphics->EndScene();
    return ReadBack()[0] == 0xFFFF0000u;
  }
};

struct LossCase {
  bool canReset, paused;
  bool lostWaiting;
  const char* logged;  // null: nothing logged
};

class Dx9BeginSceneLossTest : public Dx9DeviceLossTest, public ::testing::WithParamInterface<LossCase> {};

TEST_P(Dx9BeginSceneLossTest, BeginSceneReportsTheLoss) {
  const LossCase& c = GetParam();
  LogCapture log;
  host.paused = c.paused;
  Device()->RaiseLoss(c.canReset);
  EXPECT_FALSE(graphics->BeginScene());
  EXPECT_TRUE(graphics->IsDeviceLost());
  EXPECT_FALSE(graphics->IsDeviceUsable());
  EXPECT_EQ(graphics->IsLostWaiting(), c.lostWaiting);
  EXPECT_EQ(host.sleeps, std::vector<uint32_t>{100});
  EXPECT_EQ(log.Take(), c.logged ? std::vector<std::string>{c.logged} : std::vector<std::string>{});
  EXPECT_FALSE(graphics->BeginScene()) << "stays lost until reset";
}

// The waiting flag follows canReset: a device that only needs a reset is lost but not waiting.
// Pausing the host changes just the log, which stays empty; the sleep and the flags are as in the
// first case.
INSTANTIATE_TEST_SUITE_P(
    Cases, Dx9BeginSceneLossTest,
    ::testing::Values(LossCase{false, false, true, "Failed D3D device TestCooperativeLevel! [D3DERR_DEVICELOST]"},
                      LossCase{true, false, false, "Failed D3D device TestCooperativeLevel! [D3DERR_DEVICENOTRESET]"},
                      LossCase{false, true, true, nullptr}));

TEST_F(Dx9DeviceLossTest, ResetAfterTheLossClearsAndDrawsAgain) {
  LogCapture log;
  ASSERT_TRUE(DrawsAQuad());  // the draw buffers now exist and must go before the reset
  Device()->RaiseLoss(true);
  ASSERT_FALSE(graphics->BeginScene());
  gpu::Device* before = Device();
  log.Take();
  EXPECT_TRUE(graphics->ResetWindow(kWidth, kHeight, false));
  EXPECT_TRUE(InOrder(log.Take(), {kWindowedParams, "\t\tDevice reset!", "Setting up windowed parameters"}));
  EXPECT_EQ(Device(), before) << "a plain reset keeps the device";
  EXPECT_FALSE(graphics->IsDeviceLost());
  EXPECT_TRUE(DrawsAQuad());
}

TEST_F(Dx9DeviceLossTest, ThreeFailedResetsRecreateTheDeviceWithVsync) {
  LogCapture log;
  Device()->RaiseLoss(false);
  DriveToRecreatePending(log);
  // Holding this texture would make a plain reset fail, as ResetWaitsForDefaultPoolObjects shows,
  // so the success below also proves that the device was replaced.
  auto old = MakeTexture();
  // The loss now allows a reset, but the pending flag sends this call to making a new device with
  // vsync on.
  Device()->RaiseLoss(true);
  EXPECT_TRUE(graphics->ResetWindow(kWidth, kHeight, false));
  EXPECT_TRUE(InOrder(log.Take(), {kReacquire, "\t\t... now trying to reset...",
                                   "\t\t... but have prev reset issues; try enabling vsync first...",
                                   "Creating device", "Initialized Pure D3D HWTL!", "\t\tDevice reset!"}));
  EXPECT_FALSE(Works(old.get())) << "the old device is gone";
  EXPECT_EQ(host.resourceReleases, 1);
  EXPECT_TRUE(graphics->IsVsyncWanted());
  EXPECT_EQ(Device()->GetPresentParams().presentationInterval, uint32_t(gpu::ePresentInterval::One));
  EXPECT_FALSE(graphics->IsDeviceLost());
  EXPECT_FALSE(graphics->IsRecreatePending());
  EXPECT_TRUE(DrawsAQuad()) << "buffers are made again on the new device";
}

TEST_F(Dx9DeviceLossTest, FailedRecreationEndsTheProgram) {
  LogCapture log;
  Device()->RaiseLoss(false);
  DriveToRecreatePending(log);
  Device()->RaiseLoss(true);
  gpu::TestFaults().deviceCreate = 3;
  EXPECT_FALSE(graphics->ResetWindow(kWidth, kHeight, false));
  EXPECT_TRUE(log.Has(util::MSG_FATAL, "Failed to recreate the device!! Force to shutdown"));
  EXPECT_TRUE(log.Has(util::MSG_FATAL, "Unable to create 3D Device"));
  // The host's destroy count is how the test sees the forced shutdown. No device is left, and the
  // lost, waiting and pending flags stay set.
  EXPECT_EQ(host.destroyed, 1);
  EXPECT_EQ(graphics->GetGpuDevice(), nullptr);
  EXPECT_TRUE(graphics->IsDeviceLost());
  EXPECT_TRUE(graphics->IsLostWaiting());
  EXPECT_TRUE(graphics->IsRecreatePending());
}

TEST_F(Dx9DeviceLossTest, PresentOnALostDevice) {
  ASSERT_TRUE(DrawsAQuad());
  EXPECT_TRUE(graphics->Present());
  Device()->RaiseLoss(false);
  EXPECT_FALSE(graphics->Present());
  EXPECT_TRUE(graphics->IsDeviceLost());
  EXPECT_TRUE(graphics->IsLostWaiting());
  // Present finds the loss itself, with no BeginScene in between. One sleep in total means the
  // healthy frame and Present before it did not wait.
  EXPECT_EQ(host.sleeps, std::vector<uint32_t>{100});
}

TEST_F(Dx9DeviceLossTest, FullScreenSwitchRecreatesAndSetsTheGammaRamp) {
  LogCapture log;
  auto old = MakeTexture();
  ASSERT_TRUE(graphics->ResetWindow(kWidth, kHeight, true));
  const auto lines = log.Take();
  EXPECT_TRUE(InOrder(lines, {"Resetting device with mode change, reset needed...",
                              "Building presentation params for fullscreen window",
                              "Recreating device to choose correct adapter...", "Creating device",
                              "Setting up fullscreen parameters"}));
  EXPECT_FALSE(InOrder(lines, {"\t\tDevice reset!"}));
  EXPECT_FALSE(Works(old.get())) << "the device was made again";
  EXPECT_TRUE(graphics->IsFullscreen());

  struct Case {
    float value;
    int index;
    uint16_t entry;
  };
  // At 0.5 an entry is its index times 256: 100 gives 25600 and 255 gives 65280. At 1.0 the ramp
  // is nearly at the top by entry 128, while at 0.0 entry 127 has only reached 254.
  const Case cases[] = {{0.5f, 255, 65280}, {0.5f, 100, 25600}, {1.0f, 127, 64769}, {1.0f, 128, 65279},
                        {1.0f, 0, 0},       {1.0f, 255, 65280}, {0.0f, 127, 254}};
  for (const Case& c : cases) {
    graphics->SetGammaRamp(c.value, c.value, c.value);
    const gpu::GammaRamp& ramp = Device()->GetGammaRamp();
    EXPECT_EQ(ramp.red[c.index], c.entry) << c.value << " at " << c.index;
    EXPECT_EQ(ramp.blue[c.index], c.entry) << c.value << " at " << c.index;
  }
  // Each channel is clamped to 0..1 on its own: -1 becomes 0, 2 becomes 1 and 0.3 stays. The
  // windowed check further down expects to find this red 0 unchanged.
  graphics->SetGammaRamp(-1.0f, 2.0f, 0.3f);
  EXPECT_EQ(graphics->GetGammaR(), 0.0f);
  EXPECT_EQ(graphics->GetGammaG(), 1.0f);
  EXPECT_EQ(graphics->GetGammaB(), 0.3f);

  ASSERT_TRUE(graphics->ResetWindow(kWidth, kHeight, false));
  EXPECT_FALSE(graphics->IsFullscreen());
  graphics->SetGammaRamp(0.2f, 0.2f, 0.2f);
  EXPECT_EQ(graphics->GetGammaR(), 0.0f) << "a windowed device leaves the ramp alone";
  EXPECT_TRUE(DrawsAQuad());
}

// A reset cannot succeed while someone still holds an object that cannot
// survive it; once it is given back, the next attempt recovers.
TEST_F(Dx9DeviceLossTest, ResetWaitsForDefaultPoolObjects) {
  LogCapture log;
  auto held = MakeTexture();
  // Raised as resettable, so ResetWindow tries the reset on its first call instead of spending two
  // calls waiting.
  Device()->RaiseLoss(true);
  ASSERT_FALSE(graphics->BeginScene());
  log.Take();
  EXPECT_FALSE(graphics->ResetWindow(kWidth, kHeight, false));
  EXPECT_TRUE(InOrder(log.Take(), {"Unable to reset 3D Device.. try again later [D3DERR_INVALIDCALL]"}));
  EXPECT_FALSE(graphics->IsLostWaiting());
  EXPECT_TRUE(Works(held.get())) << "a failed reset keeps the device";
  held.reset();
  EXPECT_TRUE(graphics->ResetWindow(kWidth, kHeight, false));
  EXPECT_TRUE(DrawsAQuad());
}

class Dx9StartupTest : public ::testing::Test {
 protected:
  // The faults are shared state that outlives a test, so they are put back to none here; otherwise
  // the next test would start with them.
  void TearDown() override { gpu::TestFaults() = gpu::Faults(); }
};

TEST_F(Dx9StartupTest, NoVideoSystemFailsInit) {
  LogCapture log;
  gpu::TestFaults().apiCreate = 1;
  Dx9Graphics graphics;
  EXPECT_FALSE(graphics.Init());
  EXPECT_TRUE(log.Has(util::MSG_FATAL, "Unable to co-initialise D3D9.. "));
  EXPECT_TRUE(log.Has(util::MSG_FATAL, "Unable to start DX9.. .is it installed ?"));
}

// No usable adapter: the player is told, the log says why, and Init reports
// failure instead of ending the process on the spot.
TEST_F(Dx9StartupTest, NoUsableAdapterShowsTheMessageAndFails) {
  if (!rendertest::HasDisplay()) GTEST_SKIP() << "no display";
  LogCapture log;
  // Declared before the graphics, so it is destroyed after it and the pointer given to SetHost
  // stays valid.
  FakeHost host;
  gpu::TestFaults().deviceCaps = 2;
  Dx9Graphics graphics;
  graphics.SetHost(&host);
  EXPECT_FALSE(graphics.Init());
  EXPECT_EQ(host.messages,
            std::vector<std::string>{"Unable to create Game Window!|There was an error creating the 3D window. Now exiting."});
  EXPECT_TRUE(InOrder(log.Take(), {"Unable to retrieve graphics card capabilities", "DX Error: D3DERR_NOTAVAILABLE",
                                   "Can't find a valid adaptor!"}));
  graphics.ReleaseDevice();
}

}  // namespace
