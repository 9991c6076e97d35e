/*
 * Runs shader packages from Lua text to pixels, on a real device with a hidden-size 64 x 48
 * target. A test mounts an archive holding the package file and its fragment programs, has the
 * graphics load it, then asks for packages by name and checks their passes, defaults and log
 * lines. Two kinds of handle appear: the package the graphics keeps, and a clone the test owns,
 * which shares the package's passes. Drawing goes through Begin, a draw call and End inside a
 * scene, and the back buffer is then compared with colours worked out by hand. The mounted
 * archives are global state, so they are cleared before a mount and after a test.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/platform/gpu/device.h"
#include "engine/platform/gpu/texture_files.h"
#include "engine/render/dx9/dx9_image_cache.h"
#include "engine/render/dx9/dx9_shader.h"
#include "engine/vfs/vfs.h"
#include "tests/render/render_test_support.h"
#include "tests/vfs/archive_fixture.h"

namespace {

// With tint = { 1, 0, 0, 1 } this keeps red and alpha and clears green and blue.
const char* const kTint = R"(#version 330 core
in vec2 vUv0;
uniform sampler2D uTexture0;
uniform vec4 tint;
out vec4 fragColor;
void main() { fragColor = texture(uTexture0, vUv0) * tint; }
)";

// Has no tint uniform, although two_pass gives its second pass a tint; the pass must still load
// and draw. Alpha is passed through, so opaque pixels stay opaque.
const char* const kInvert = R"(#version 330 core
in vec2 vUv0;
uniform sampler2D uTexture0;
out vec4 fragColor;
void main() { vec4 t = texture(uTexture0, vUv0); fragColor = vec4(1.0 - t.rgb, t.a); }
)";

// The undeclared name makes the compile fail, while the text itself is present and readable. That
// separates this case from uses_missing, which has no file at all.
const char* const kBroken = "#version 330 core\nout vec4 fragColor;\nvoid main() { fragColor = nonsense; }\n";

// One entry per loading rule. Keys in square brackets are pass numbers counted from 1, whereas
// GetPass counts from 0, so [1] here is GetPass(0) in the tests.
const char* const kPackages = R"(
ShaderPackages = {
  two_pass = {
    [1] = { fragment = "tint", tint = { 1, 0, 0, 1 } },
    [2] = { fragment = "invert", tint = { 1, 0, 0, 1 } },
  },
  only_second = { [2] = { fragment = "tint" } },
  bad_parameter = { [1] = { fragment = "tint", tint = { 1, 2, 3 }, gain = 2 } },
  last_defaults = {
    [1] = { fragment = "tint", first = 1 },
    [2] = { fragment = "invert", second = { 3, 4 } },
  },
  uses_broken = { [1] = { fragment = "broken" } },
  uses_missing = { [1] = { fragment = "nowhere" } },
  past_three = { [1] = { fragment = "tint" }, [4] = { fragment = "invert" } },
}
)";

// The device with a package file of the test's own, mounted from an archive.
class ShaderPackageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP leaves SetUp at once and the body is not run, but TearDown still is, hence its
    // check of graphics before stopping the device.
    if (!rendertest::HasDisplay()) GTEST_SKIP() << "no display";
    device.Start(64, 48);
  }
  void TearDown() override {
    vfs::VFS::Instance().UnmountAll();
    if (device.graphics) device.Stop();
  }
  // Replaces whatever was mounted, so a second call in one test acts as a changed package file on
  // disk. The three programs stay the same; only the Lua text varies. It returns void because
  // ASSERT_NE needs that.
  void Mount(const std::string& packages) {
    vfs::VFS::Instance().UnmountAll();
    const std::string path = testutil::WriteBytes(dir / "shaders.arc", testutil::BuildArchive({
        {"shaders/shaderpackages.lua", packages},
        {"shaders/tint.glsl", kTint},
        {"shaders/invert.glsl", kInvert},
        {"shaders/broken.glsl", kBroken},
    }));
    ASSERT_NE(vfs::VFS::Instance().AddArchive(path), nullptr);
  }
  // Gives the graphics' own package, which the caller must not delete, or null if it was
  // discarded. Look it up again after a reload instead of keeping the pointer.
  DX9Shader* Package(const std::string& name) {
    return static_cast<DX9Shader*>(device.graphics->GetShaderPackage(name));
  }
  // Tests the start of a line only: rfind with position 0 can match nowhere else. It serves
  // messages whose ending comes from the driver and differs between machines.
  bool Logged(int32_t level, const std::string& start) const {
    for (const auto& l : log->lines) {
      if (l.level == level && l.text.rfind(start, 0) == 0) return true;
    }
    return false;
  }

  // Declared first and so destroyed last, after the device and the log capture.
  testutil::TempDir dir;
  rendertest::ProgramDevice device;
  std::unique_ptr<rendertest::LogCapture> log = std::make_unique<rendertest::LogCapture>();
};

TEST_F(ShaderPackageTest, BadPassesParametersAndProgramsAreLoggedAndTheRestLoads) {
  Mount(kPackages);
  device.graphics->LoadShaderPackages();
  ASSERT_NE(Package("two_pass"), nullptr);
  EXPECT_EQ(Package("two_pass")->GetPassCount(), 2);

  // A package without a first pass has nothing to draw with.
  EXPECT_EQ(Package("only_second"), nullptr);
  EXPECT_TRUE(log->Has(util::MSG_COMMENT, "  Package discarded (no valid shader sets)"));

  // Three numbers are no parameter; the package keeps the good ones.
  ASSERT_NE(Package("bad_parameter"), nullptr);
  EXPECT_TRUE(log->Has(util::MSG_BADDATA, "Parameter in definition for bad_parameter[1].tint is invalid "
                                          "(must be float or array of floats)"));
  // Of tint and gain just gain is left: a bad parameter costs neither its pass nor its neighbours.
  ASSERT_EQ(Package("bad_parameter")->GetDefaults().size(), 1u);
  EXPECT_EQ(Package("bad_parameter")->GetDefaults()[0].m_Name, "gain");

  // A program without a file is named at once; one that does not compile
  // only shows when its package first draws (see below).
  EXPECT_FALSE(Logged(util::MSG_ERROR, "Shader compilation failed: "));
  EXPECT_TRUE(log->Has(util::MSG_ERROR, "    Pixel shader nowhere isn't compiled"));
  EXPECT_EQ(Package("uses_missing"), nullptr);

  // A fourth pass is refused, and the rest of its package stays.
  EXPECT_TRUE(log->Has(util::MSG_BADDATA, "Pass 4 of shader package past_three is outside 1..3 and is skipped"));
  ASSERT_NE(Package("past_three"), nullptr);
  EXPECT_EQ(Package("past_three")->GetPassCount(), 1);
}

// Loading compiles nothing: each program is compiled once, when the first
// package drawing with it begins, whichever package or clone that is, from
// the text read at load (its file may be gone by then). A program the driver
// refuses gives its text once and leaves its packages drawing nothing.
TEST_F(ShaderPackageTest, ProgramsAreCompiledOnceWhenAPackageFirstDrawsWithThem) {
  Mount(kPackages);
  device.graphics->LoadShaderPackages();
  vfs::VFS::Instance().UnmountAll();
  // Counts over the whole log so far, without emptying it. A count that is still 1 after further
  // draws therefore proves that no second compile happened.
  auto compiles = [&](const std::string& file) {
    int32_t n = 0;
    for (const auto& l : log->lines) n += l.level == util::MSG_COMMENT && l.text == "Compiling shader " + file ? 1 : 0;
    return n;
  };
  EXPECT_EQ(compiles("shaders/tint.glsl"), 0);
  EXPECT_EQ(compiles("shaders/invert.glsl"), 0);
  EXPECT_EQ(compiles("shaders/broken.glsl"), 0);
  ASSERT_NE(Package("uses_broken"), nullptr);
  ASSERT_EQ(Package("past_three")->GetPass(0)->m_Compiled, nullptr);

  Dx9Graphics* g = device.graphics;
  ASSERT_TRUE(g->BeginScene());
  // FindShaderPackage hands over an object the test owns, unlike GetShaderPackage.
  std::unique_ptr<Shader> clone(g->FindShaderPackage("past_three"));
  ASSERT_TRUE(clone->Begin());
  clone->End();
  EXPECT_EQ(compiles("shaders/tint.glsl"), 1);
  EXPECT_EQ(compiles("shaders/invert.glsl"), 0) << "past_three never draws its fourth pass";
  // Just the clone was begun, yet the package's own pass now has its program, because both point
  // to the same pass.
  EXPECT_NE(Package("past_three")->GetPass(0)->m_Compiled, nullptr);
  // Other packages and clones of the same program take it as it is.
  for (const char* name : {"past_three", "bad_parameter", "two_pass", "two_pass"}) {
    ASSERT_TRUE(Package(name)->Begin()) << name;
    Package(name)->End();
  }
  EXPECT_EQ(compiles("shaders/tint.glsl"), 1);
  EXPECT_EQ(compiles("shaders/invert.glsl"), 1);

  // The driver's text, not empty, on the first draw only.
  DX9Shader* broken = Package("uses_broken");
  // The second attempt must fail as well without trying the compiler again, so the count below
  // stays at 1. A Begin that fails is not followed by End.
  EXPECT_FALSE(broken->Begin());
  EXPECT_FALSE(broken->Begin());
  g->EndScene();
  EXPECT_EQ(compiles("shaders/broken.glsl"), 1);
  EXPECT_TRUE(Logged(util::MSG_ERROR, "Shader compilation failed: "));
  EXPECT_FALSE(log->Has(util::MSG_ERROR, "Shader compilation failed: "));
  EXPECT_FALSE(broken->IsValid());
  // A refused Begin leaves neither a pixel shader on the device nor a current package, so later
  // draws are not affected by it.
  EXPECT_EQ(g->GetGpuDevice()->GetPixelShader(), nullptr);
  EXPECT_EQ(DX9Shader::s_Current, nullptr);
}

TEST_F(ShaderPackageTest, TheLastPassSuppliesTheDefaults) {
  Mount(kPackages);
  device.graphics->LoadShaderPackages();
  DX9Shader* package = Package("last_defaults");
  ASSERT_NE(package, nullptr);
  // The first pass's parameter is replaced, not merged: "first" is gone and "second" alone
  // remains. Its two numbers { 3, 4 } make a Float2, with 4 at index 1.
  ASSERT_EQ(package->GetDefaults().size(), 1u);
  EXPECT_EQ(package->GetDefaults()[0].m_Name, "second");
  EXPECT_EQ(package->GetDefaults()[0].m_Type, ShaderParameter::eType::Float2);
  EXPECT_FLOAT_EQ(package->GetDefaults()[0].m_Value.f[1], 4.0f);
}

TEST_F(ShaderPackageTest, ClonesTakeTheNewProgramsAfterAReload) {
  Mount(kPackages);
  device.graphics->LoadShaderPackages();
  std::unique_ptr<Shader> clone(device.graphics->FindShaderPackage("two_pass"));
  ASSERT_NE(clone, nullptr);
  auto* dx = static_cast<DX9Shader*>(clone.get());
  // Compares addresses: the clone refers to the package's pass and holds no copy.
  EXPECT_EQ(dx->GetPass(1), Package("two_pass")->GetPass(1));
  // Swapped programs: the clone must follow, not keep the deleted ones.
  Mount("ShaderPackages = { two_pass = { [1] = { fragment = 'invert' }, [2] = { fragment = 'tint' } } }");
  device.graphics->LoadShaderPackages();
  ASSERT_NE(Package("two_pass"), nullptr);
  EXPECT_EQ(dx->GetPass(0), Package("two_pass")->GetPass(0));
  EXPECT_EQ(dx->GetPass(1), Package("two_pass")->GetPass(1));
  EXPECT_TRUE(dx->IsValid());
  EXPECT_EQ(dx->GetName(), "two_pass");
}

TEST_F(ShaderPackageTest, ABrokenPackageFileLeavesNoPackagesAndFontsWithoutShaders) {
  // Three braces are opened and one is closed, so Lua cannot parse the text. The complete pass
  // inside it does not survive either.
  Mount("ShaderPackages = { DefaultFontFill = { [1] = { fragment = \"tint\" } ");
  device.graphics->LoadShaderPackages();
  EXPECT_TRUE(log->Has(util::MSG_ERROR, "Unable to load shader package data shaders/shaderpackages.lua"));
  EXPECT_EQ(device.graphics->GetShaderPackage("DefaultFontFill"), nullptr);
  EXPECT_FALSE(device.graphics->HasDefaultFontShaders());
}

TEST_F(ShaderPackageTest, TwoPassesRunThroughTheScreenCopiesWithKnownColours) {
  Mount(kPackages);
  device.graphics->LoadShaderPackages();
  std::unique_ptr<Shader> shader(device.graphics->FindShaderPackage("two_pass"));
  ASSERT_NE(shader, nullptr);
  Dx9Graphics* g = device.graphics;
  ASSERT_TRUE(g->BeginScene());
  g->Clear(0xFF000000, 1.0f, 0, true, false, false);
  g->SetDefaultRenderStates();
  ASSERT_TRUE(shader->Begin());
  Vertex2D quad[6];
  // Covers x and y from 8 to 23. The colour's red is 0x40, its green 0x80 and its blue 0xC0.
  rendertest::Quad(quad, 8, 8, 16, 16, 0xFF4080C0);
  g->DrawVertex2D(quad, 6, 3);
  shader->End();
  g->EndScene();
  const std::vector<uint32_t> pixels = device.ReadBack();
  ASSERT_EQ(pixels.size(), 64u * 48u);
  // Tinted red only (0x40, 0, 0), then turned inside out.
  EXPECT_EQ(pixels[8 * 64 + 8], 0xFFBFFFFFu);
  EXPECT_EQ(pixels[23 * 64 + 23], 0xFFBFFFFFu);
  // Beyond the drawing and its margin nothing changes.
  EXPECT_EQ(pixels[45 * 64 + 60], 0xFF000000u);
  EXPECT_EQ(device.graphics->GetGpuDevice()->GetPixelShader(), nullptr);
}

}  // namespace

namespace {

TEST_F(ShaderPackageTest, AResetWithTexturesTargetsAndShadersAliveDrawsAgain) {
  Mount(kPackages);
  Dx9Graphics* g = device.graphics;
  g->LoadShaderPackages();
  std::unique_ptr<Shader> shader(g->FindShaderPackage("two_pass"));
  ASSERT_NE(shader, nullptr);
  std::unique_ptr<gpu::Texture> texture;
  ASSERT_EQ(g->GetGpuDevice()->CreateTexture(4, 4, 1, 0, gpu::eFormat::A8R8G8B8, gpu::ePool::Managed, &texture),
            gpu::eResult::Ok);
  // All sixteen texels are alike, so the result does not depend on filtering or on exact
  // coordinates.
  const std::vector<uint32_t> texels(16, 0xFF20A040u);
  ASSERT_EQ(gpu::WriteTextureLevel(texture.get(), 0, 0, reinterpret_cast<const uint8_t*>(texels.data()),
                                   gpu::eImageFormat::A8R8G8B8, 4, 4),
            0);
  ImageCache* cache = g->CreateImageCache(64, 48, 32, "test", "Reset", 1);
  ASSERT_NE(cache, nullptr);
  // The cache is filled once before the loss, so that it has targets for the reset to drop.
  ASSERT_TRUE(g->BeginScene());
  ASSERT_TRUE(cache->BeginRender());
  g->Clear(0xFF4080C0, 1.0f, 0, true, false, false);
  cache->EndRender();
  g->EndScene();

  g->GetGpuDevice()->RaiseLoss(true);
  // No scene can begin between the loss and ResetWindow.
  EXPECT_FALSE(g->BeginScene());
  ASSERT_TRUE(g->ResetWindow(64, 48, false));
  EXPECT_FALSE(static_cast<DX9ImageCache*>(cache)->HasTargets());

  // Everything draws again: the managed texture as it was, the cache made
  // anew and drawn into, and the two passes through fresh screen copies.
  ASSERT_TRUE(g->BeginScene());
  g->Clear(0xFF000000, 1.0f, 0, true, false, false);
  // The reset took the cache's picture with its targets, so it has to be drawn again before use as
  // a texture.
  ASSERT_TRUE(cache->BeginRender());
  g->Clear(0xFF4080C0, 1.0f, 0, true, false, false);
  cache->EndRender();
  g->SetDefaultRenderStates();
  Vertex2D quad[6];
  // Drawn before shader->Begin, so the texture appears untinted: white vertices leave the texel
  // colour as it is.
  g->SetGpuTexture(0, texture.get());
  rendertest::Quad(quad, 40, 8, 16, 16, 0xFFFFFFFF);
  g->DrawVertex2D(quad, 6, 3);
  ASSERT_TRUE(shader->Begin());
  cache->SetAsTexture(0);
  // The small coordinates sample just a corner of the cache, which is enough because it was
  // cleared to one colour.
  rendertest::Quad(quad, 8, 8, 16, 16, 0xFFFFFFFF, 0.0f, 0.0f, 0.01f, 0.01f);
  g->DrawVertex2D(quad, 6, 3);
  shader->End();
  g->EndScene();
  const std::vector<uint32_t> pixels = device.ReadBack();
  ASSERT_EQ(pixels.size(), 64u * 48u);
  // The middles of the two quads, at (48, 16) and (16, 16). The second has the cache's red 0x40
  // inverted to 0xBF.
  EXPECT_EQ(pixels[16 * 64 + 48], 0xFF20A040u);
  EXPECT_EQ(pixels[16 * 64 + 16], 0xFFBFFFFFu);
  // The cache is given back to the graphics that made it, not deleted here.
  g->ReleaseImageCache(cache);
}

}  // namespace
