// Cameras: the look-at frame and the derived matrices, and the frame that the
// screen camera brackets on a real device (scene, transforms, viewport,
// clear, device loss).
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/camera/fb_camera.h"
#include "engine/platform/gpu/device.h"
#include "engine/render/dx9/dx9_graphics.h"
#include "tests/render/render_test_support.h"

namespace {

using math::Vec3;

// Works element by element, so a failure names the matrix, row and column that is off.
// EXPECT_FLOAT_EQ compares to within a few units in the last place, which leaves practically no
// slack around the expected zeros.
void ExpectIdentity(const math::Mat4& m, const char* what) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(m.m[r][c], r == c ? 1.0f : 0.0f) << what << " [" << r << "][" << c << "]";
  }
}

// Uses an absolute tolerance of 1e-5, because normalised components come out of a square root and
// a division and need not be exact.
void ExpectVec(const Vec3& v, float x, float y, float z, const char* what) {
  EXPECT_NEAR(v.x, x, 1e-5f) << what;
  EXPECT_NEAR(v.y, y, 1e-5f) << what;
  EXPECT_NEAR(v.z, z, 1e-5f) << what;
}

// A camera that needs no device, for the frame arithmetic.
class PlainCamera : public camera::AbstractCamera {
 public:
  using AbstractCamera::AbstractCamera;
  // Begin and End report success without touching a device, so cases with this class reach only
  // the arithmetic of the base.
  bool Begin(bool) override { return true; }
  bool End() override { return true; }
};

TEST(CameraFrame, LookAtBuildsAnOrthonormalFrameAndKeepsIdentityMatrices) {
  // The vector up is the hint handed to LookAt; upOut is what the camera must hold afterwards,
  // which differs whenever the hint leans towards the direction.
  struct Case {
    const char* name;
    Vec3 eye, target, up;
    Vec3 direction, right, upOut;
  };
  // Right is expected as up cross direction, and the new up as direction cross right. For "tilted
  // up", (0,1,1) x (0,0,1) gives (1,0,0), and (0,0,1) x (1,0,0) gives (0,1,0), so the lean along z
  // is gone.
  const Case cases[] = {
      {"forward along z", {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      // The up vector given is not at right angles: it is made so.
      {"tilted up", {0, 0, -20}, {0, 0, 0}, {0, 1, 1}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {"long vectors normalised", {1, 2, 3}, {1, 2, 13}, {0, 5, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      // Nothing to look along: every vector stays zero, no division by zero.
      {"target on the eye", {4, 4, 4}, {4, 4, 4}, {0, 1, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts from a frame that no case asks for. In the case with the target on the eye this shows
    // that LookAt writes zeros over the old direction (0,0,1) instead of keeping it.
    PlainCamera cam(Vec3(9, 9, 9), Vec3(9, 9, 10), Vec3(0, 1, 0), 60.0f, 1.0f, 1.0f, 5000.0f);
    cam.LookAt(c.eye, c.target, c.up);
    ExpectVec(cam.m_Position, c.eye.x, c.eye.y, c.eye.z, "position");
    ExpectVec(cam.m_Direction, c.direction.x, c.direction.y, c.direction.z, "direction");
    ExpectVec(cam.m_Right, c.right.x, c.right.y, c.right.z, "right");
    ExpectVec(cam.m_Up, c.upOut.x, c.upOut.y, c.upOut.z, "up");
    // The frame lives in the vectors alone. Even with the eye at (0,0,-20) the view has no
    // translation, so code that reads these matrices learns nothing about where the camera stands.
    ExpectIdentity(cam.m_View, "view");
    ExpectIdentity(cam.m_ViewProjection, "view-projection");
    ExpectIdentity(cam.m_InverseViewProjection, "inverse view-projection");
    ExpectIdentity(cam.m_InverseView, "inverse view");
  }
}

TEST(CameraFrame, PerspectiveKeepsTheIdentityAndFlipsTheIdentityFrustum) {
  PlainCamera cam(Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0), 60.0f, 1.0f, 1.0f, 5000.0f);
  cam.m_Projection.m[0][0] = 7.0f;  // whatever was there goes
  // All four values differ from those given to the constructor, so the checks below can only pass
  // if SetPerspective stored them. They do not reach the projection, which is reset to the
  // identity.
  cam.SetPerspective(30.0f, 1.3333334f, 5.0f, 4000.0f);
  ExpectIdentity(cam.m_Projection, "projection");
  ExpectIdentity(cam.m_InverseProjection, "inverse projection");
  EXPECT_FLOAT_EQ(cam.m_Fov, 30.0f);
  EXPECT_FLOAT_EQ(cam.m_Aspect, 1.3333334f);
  EXPECT_FLOAT_EQ(cam.m_Near, 5.0f);
  EXPECT_FLOAT_EQ(cam.m_Far, 4000.0f);
  // The planes of the identity view-projection, each negated.
  const float planes[math::Frustum::kSideCount][4] = {
      {-1, 0, 0, -1}, {1, 0, 0, -1}, {0, 1, 0, -1}, {0, -1, 0, -1}, {0, 0, -1, 0}, {0, 0, 1, -1}};
  // The rows follow the order of m_Planes. Taking normal . point + D, a point inside gives a
  // negative value for each plane: (0, 0, 0.5) yields -1 four times, then -0.5 and -0.5. The last
  // two rows bound the depth to 0..1.
  for (int side = 0; side < math::Frustum::kSideCount; ++side) {
    SCOPED_TRACE(side);
    const math::Plane& p = cam.m_Frustum.m_Planes[side];
    ExpectVec(p.m_Normal, planes[side][0], planes[side][1], planes[side][2], "normal");
    EXPECT_FLOAT_EQ(p.m_D, planes[side][3]);
  }
}

TEST(CameraFrame, CopyFromTakesTheFrameAndViewportIsMadeOnce) {
  PlainCamera a(Vec3(1, 2, 3), Vec3(1, 2, 13), Vec3(0, 1, 0), 45.0f, 2.0f, 3.0f, 300.0f);
  PlainCamera b(Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 1, 0), 60.0f, 1.0f, 1.0f, 5000.0f);
  b.CopyFrom(a);
  ExpectVec(b.m_Position, 1, 2, 3, "position");
  // From (1,2,3) to (1,2,13) is ten units along z, so the copied direction is (0,0,1); b itself
  // looked along x before.
  ExpectVec(b.m_Direction, 0, 0, 1, "direction");
  EXPECT_FLOAT_EQ(b.m_Fov, 45.0f);
  EXPECT_FLOAT_EQ(b.m_Aspect, 2.0f);
  EXPECT_FLOAT_EQ(b.m_Far, 300.0f);

  // The viewport does not exist until the first SetViewport, so callers have to expect null.
  EXPECT_EQ(b.GetViewport(), nullptr);
  b.SetViewport(640, 480, 10, 20, 0.0f, 1.0f);
  const Viewport* first = b.GetViewport();
  ASSERT_NE(first, nullptr);
  b.SetViewport(32, 24, 1, 2, 0.25f, 0.75f);
  // The second call changes the existing object in place. A pointer taken earlier stays good and
  // sees the new values.
  EXPECT_EQ(b.GetViewport(), first);
  EXPECT_EQ(first->width, 32u);
  EXPECT_EQ(first->height, 24u);
  EXPECT_EQ(first->x, 1u);
  EXPECT_EQ(first->y, 2u);
  EXPECT_FLOAT_EQ(first->minZ, 0.25f);
  EXPECT_FLOAT_EQ(first->maxZ, 0.75f);
}

TEST(CameraFrame, UpdateDrivesTheAttachedController) {
  struct Controller : camera::CameraController {
    // Points to a vector outside the controller, so the test can read the times after the
    // controller has been moved into the camera.
    std::vector<float>* times;
    camera::AbstractCamera* seen = nullptr;
    void Update(camera::AbstractCamera& cam, float t) override {
      seen = &cam;
      times->push_back(t);
    }
  };
  std::vector<float> times;
  PlainCamera cam(Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0), 60.0f, 1.0f, 1.0f, 5000.0f);
  cam.Update(0.5f);  // nothing attached: nothing happens
  auto controller = std::make_unique<Controller>();
  controller->times = &times;
  // Taken before the move, because the unique_ptr is empty afterwards. It may be used only as long
  // as the camera keeps the controller.
  Controller* raw = controller.get();
  cam.SetController(std::move(controller));
  cam.Update(0.25f);
  // Just one entry: the 0.5 passed before the controller was attached is not saved up and
  // delivered later.
  EXPECT_EQ(times, std::vector<float>{0.25f});
  EXPECT_EQ(raw->seen, &cam);
}

TEST(CameraFrame, WithoutADeviceNothingMayBeDrawn) {
  // The case means something only while no device exists, so it stops here if an earlier test left
  // one running.
  ASSERT_EQ(Graphics::Instance(), nullptr);
  camera::FbCamera cam(Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0), 60.0f, 1.25f, 1.0f, 5000.0f);
  EXPECT_FALSE(cam.Begin(true));
  EXPECT_FALSE(cam.Present());
}

// The program's one device on a hidden window, as the screen camera finds it.
class ScreenCameraTest : public ::testing::Test {
 protected:
  // Deliberately not square: 64 / 48 is about 1.333, which cannot be mistaken for the aspect of
  // 1.0 that the cases pass to the constructor.
  static constexpr int32_t kWidth = 64;
  static constexpr int32_t kHeight = 48;

  void SetUp() override {
    // A skip in SetUp leaves out the test body, but TearDown still runs, so Stop is also called on
    // a device that was not started.
    if (!rendertest::HasDisplay()) GTEST_SKIP() << "no display";
    m_Device.Start(kWidth, kHeight);
    m_Graphics = m_Device.graphics;
  }
  void TearDown() override { m_Device.Stop(); }
  std::vector<uint32_t> ReadBack() { return m_Device.ReadBack(); }

  // Fills the target with a colour of its own, outside any camera.
  void Paint(uint32_t colour) {
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_TRUE(m_Graphics->BeginScene());
    m_Graphics->Clear(colour, 1.0f, 0, true, true, true);
    m_Graphics->EndScene();
  }

  rendertest::ProgramDevice m_Device;
  Dx9Graphics* m_Graphics = nullptr;
};

TEST_F(ScreenCameraTest, TheAspectIsTheRenderSize) {
  camera::FbCamera cam(Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0), 60.0f, 1.0f, 1.0f, 5000.0f);
  EXPECT_FLOAT_EQ(cam.m_Aspect, static_cast<float>(kWidth) / static_cast<float>(kHeight));
  EXPECT_FLOAT_EQ(cam.m_Fov, 60.0f);
}

TEST_F(ScreenCameraTest, BeginOpensTheSceneAndClearsOnlyWhenAsked) {
  camera::FbCamera cam(Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0), 60.0f, 1.0f, 1.0f, 5000.0f);
  cam.m_ClearColor = 0xFF00FF00u;
  struct Case {
    bool clear;
    uint32_t expected;
  };
  // The target is painted 0xFF0000FF before each round. With clear set, the camera's 0xFF00FF00
  // must replace it; without, the paint must survive Begin and End.
  for (const Case c : {Case{true, 0xFF00FF00u}, Case{false, 0xFF0000FFu}}) {
    SCOPED_TRACE(c.clear);
    Paint(0xFF0000FFu);
    ASSERT_TRUE(cam.Begin(c.clear));
    EXPECT_TRUE(m_Graphics->IsInScene());
    EXPECT_TRUE(cam.End());
    EXPECT_FALSE(m_Graphics->IsInScene());
    // Read before Present, so the result does not depend on what the back buffer holds after it.
    const std::vector<uint32_t> pixels = ReadBack();
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(pixels[0], c.expected);
    EXPECT_EQ(pixels.back(), c.expected);
    EXPECT_TRUE(cam.Present());
  }
}

TEST_F(ScreenCameraTest, BeginHandsOverTheViewportAndIdentityTransforms) {
  camera::FbCamera cam(Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0), 60.0f, 1.0f, 1.0f, 5000.0f);
  cam.m_ClearColor = 0xFF000000u;
  cam.SetViewport(32, 24, 0, 0, 0.0f, 1.0f);
  // A view that squeezes everything to a point: the camera must replace it.
  math::Mat4 squeeze;
  for (auto& row : squeeze.m) {
    for (float& v : row) v = 0.0f;
  }
  squeeze.m[3][3] = 1.0f;
  m_Graphics->SetTransform(1, squeeze);
  ASSERT_TRUE(cam.Begin(true));
  const gpu::Viewport& vp = m_Graphics->GetGpuDevice()->GetViewport();
  EXPECT_EQ(vp.width, 32u);
  EXPECT_EQ(vp.height, 24u);
  m_Graphics->SetDefaultRenderStates();
  // A triangle over the whole clip square, drawn through the camera's transforms.
  Vertex3D tri[3] = {{-1.0f, -1.0f, 0.5f, 0xFFFF0000u, 0, 0},
                     {-1.0f, 3.0f, 0.5f, 0xFFFF0000u, 0, 0},
                     {3.0f, -1.0f, 0.5f, 0xFFFF0000u, 0, 0}};
  // The long edge of the triangle is x + y = 2, which passes through the corner (1, 1), so the
  // whole square from -1 to 1 is covered. Under the squeezing view it would have no area and draw
  // nothing.
  m_Graphics->DrawVertex3D(tri, 3, 3);
  cam.End();
  const std::vector<uint32_t> pixels = ReadBack();
  ASSERT_EQ(pixels.size(), static_cast<size_t>(kWidth * kHeight));
  // Inside the viewport the triangle covers everything; outside it, only the clear.
  EXPECT_EQ(pixels[static_cast<size_t>(10 * kWidth + 10)], 0xFFFF0000u);
  // Column 60, row 40 lies outside the 32 x 24 viewport. Had the camera left the viewport at the
  // full 64 x 48, the triangle would have covered this pixel too.
  EXPECT_EQ(pixels[static_cast<size_t>(40 * kWidth + 60)], 0xFF000000u);
}

TEST_F(ScreenCameraTest, ALostDeviceSkipsTheFrame) {
  camera::FbCamera cam(Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0), 60.0f, 1.0f, 1.0f, 5000.0f);
  ASSERT_TRUE(cam.Begin(true));
  cam.End();
  m_Graphics->GetGpuDevice()->RaiseLoss(true);
  EXPECT_FALSE(cam.Begin(true));
  // A refused Begin must not leave a scene open, since a caller that skips the frame has no reason
  // to call End.
  EXPECT_FALSE(m_Graphics->IsInScene());
}

}  // namespace
