// A 2048 x 2048 PNG made into a device texture through the resource manager
// (file read, decode, upload), against decoding the same file with libpng
// alone. Needs a display for the device; run under xvfb-run.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/gpu/image_codec.h"
#include "engine/platform/gpu/texture_files.h"
#include "engine/platform/system/toolkit_window.h"
#include "engine/render/dx9/dx9_graphics.h"
#include "engine/render/dx9/dx9_surface.h"
#include "engine/res/res_man.h"
#include "engine/util/logger.h"

namespace {

// Times two routes from one generated PNG to texels: libpng decoding it from memory, and the
// resource manager loading it from disk into a texture. The main function first fills the shared
// Fixture with the file and, where a display allows, a device; the benchmarks then only read it.
// Without a device the libpng benchmark still runs and the other reports itself skipped.
constexpr uint32_t kSide = 2048;

// The same PNG is held twice: m_File is the copy in memory that libpng decodes, m_Path the copy on
// disk that the resource manager opens.
struct Fixture {
  std::string m_Path;
  std::vector<uint8_t> m_File;
  SDL_Window* m_Window = nullptr;
  bool m_HaveDevice = false;
};

Fixture& Shared() {
  static Fixture f;
  return f;
}

// Gradients with a little noise, so the file compresses like real art does.
void MakeFile(Fixture& f) {
  std::vector<uint32_t> texels(size_t{kSide} * kSide);
  uint32_t seed = 12345;
  for (uint32_t y = 0; y < kSide; ++y) {
    for (uint32_t x = 0; x < kSide; ++x) {
      seed = seed * 1664525u + 1013904223u;
      // The top three bits of the generator give noise from 0 to 7. At x = 100 with noise 5, red
      // becomes 100 / 8 + 5 = 17.
      const uint32_t noise = seed >> 29;
      const uint32_t r = (x / 8 + noise) & 0xFF, g = (y / 8 + noise) & 0xFF, b = ((x + y) / 16) & 0xFF;
      // The product stays within 32 bits: at the far corner 2047 * 2047 / 2048 is 2045, and the
      // mask leaves 253.
      const uint32_t a = (x * y / kSide) & 0xFF;
      texels[size_t{y} * kSide + x] = a << 24 | r << 16 | g << 8 | b;
    }
  }
  gpu::EncodePng(gpu::TexelView::Packed(texels.data(), kSide, kSide, true), &f.m_File);
  f.m_Path = (std::filesystem::temp_directory_path() / "kl3_image_bench.png").string();
  std::FILE* out = std::fopen(f.m_Path.c_str(), "wb");
  std::fwrite(f.m_File.data(), 1, f.m_File.size(), out);
  std::fclose(out);
}

struct Source {
  const uint8_t* data;
  size_t size, pos;
};

void ReadMemory(png_structp png, png_bytep out, size_t n) {
  auto* s = static_cast<Source*>(png_get_io_ptr(png));
  // png_error does not return; it jumps back to the setjmp in DecodeWithLibpng. As pos never
  // passes size, the subtraction cannot wrap.
  if (n > s->size - s->pos) png_error(png, "truncated");
  std::memcpy(out, s->data + s->pos, n);
  s->pos += n;
}

// Plain libpng: the same file into 32-bit texels, rows straight into one buffer.
bool DecodeWithLibpng(const std::vector<uint8_t>& file, std::vector<uint8_t>* out) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  Source src{file.data(), file.size(), 0};
  // The row table is on the heap and its pointer is set before setjmp and never changed after it,
  // so the pointer is still valid after an error jump and the delete below frees the table on both
  // paths.
  std::vector<png_bytep>* rows = new std::vector<png_bytep>();
  bool ok = false;
  // The first pass returns 0 and decodes. A libpng error comes back here with a nonzero value,
  // skips the block and leaves ok false.
  if (!setjmp(png_jmpbuf(png))) {
    png_set_read_fn(png, &src, ReadMemory);
    png_read_info(png, info);
    png_set_bgr(png);
    png_read_update_info(png, info);
    const uint32_t w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    // Four bytes a pixel fits 8-bit colour with alpha. No transform here widens other formats, so
    // the file must already be stored that way.
    out->resize(size_t{w} * h * 4);
    rows->resize(h);
    for (uint32_t y = 0; y < h; ++y) (*rows)[y] = out->data() + size_t{y} * w * 4;
    png_read_image(png, rows->data());
    png_read_end(png, nullptr);
    ok = true;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  delete rows;
  return ok;
}

void BM_LibpngDecode(benchmark::State& state) {
  Fixture& f = Shared();
  // Kept outside the loop so that only the first pass allocates the buffer and later ones reuse
  // it.
  std::vector<uint8_t> texels;
  for (auto _ : state) {
    if (!DecodeWithLibpng(f.m_File, &texels)) state.SkipWithError("libpng failed");
    benchmark::DoNotOptimize(texels.data());
  }
  // Counts decoded texels, not compressed input: 2048 * 2048 * 4 is 16,777,216 bytes a pass. The
  // cast comes first so the product is computed in 64 bits.
  state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * 4);
}

void BM_LoadAndUpload(benchmark::State& state) {
  Fixture& f = Shared();
  if (!f.m_HaveDevice) {
    state.SkipWithError("no display for the device");
    return;
  }
  res::ResMan& rm = res::ResMan::Instance();
  for (auto _ : state) {
    res::TWKResourceFile* r = rm.Get(f.m_Path);
    if (!r || r->m_LoadState != res::eLoadState::Ready) state.SkipWithError("load failed");
    // GL copies the texels during the upload call, so the load is complete here.
    state.PauseTiming();
    // Dropping the resource makes the next Get load the file again, and the pause keeps the cost
    // of freeing out of the result.
    rm.DeleteAll();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * 4);
}

}  // namespace

BENCHMARK(BM_LibpngDecode)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadAndUpload)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
  for (int level = 0; level < util::Logger::kLevelCount; ++level) util::Logger::Instance().SetLevelMask(level, 1);
  Fixture& f = Shared();
  MakeFile(f);
  const char* display = std::getenv("DISPLAY");
  if (display && *display && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
    f.m_Window = SDL_CreateWindow("kl3 image bench", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    auto* g = static_cast<Dx9Graphics*>(Graphics::CreateInstance("dx9"));
    g->SetWindow(platform::FromToolkitWindow(f.m_Window));
    f.m_HaveDevice = f.m_Window && g->Init() && g->InitWindow(64, 64, false);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The resources go while the device still exists, then the device, and last the window it was
  // set up on.
  res::ResMan::Instance().DeleteAll();
  Graphics::Shutdown();
  if (f.m_Window) SDL_DestroyWindow(f.m_Window);
  std::remove(f.m_Path.c_str());
  return 0;
}
