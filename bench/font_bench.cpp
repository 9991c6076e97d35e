// 2,000 short lines of DejaVu Sans at 14 pixels, each laid out and drawn by
// its own call every frame with a warm glyph cache, through the font shaders
// when the sample packages are found. With --text <file> it only writes the
// lines (UTF-8, one a line) for the peer engine to print.
//   font_bench [--text <file>] [--frames N] [--data <sample data folder>]

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/gl_bench_support.h"
#include "engine/render/freetype_font.h"
#include "engine/util/frame_timer.h"

namespace {

constexpr int kHeightPx = 14, kLines = 2000, kColumns = 10, kRows = 54;

// Line i: three words picked by a fixed step and a number, so both sides
// print the same text; placed in ten columns, the rows repeating down the
// screen, as the peer places it.
std::string Line(int i) {
  static const char* const kWords[] = {"lorem", "ipsum", "dolor", "sit", "amet", "gems", "match", "three",
                                       "board", "jewel", "cascade", "bonus", "level", "quest", "swap", "row"};
  return std::string(kWords[(i * 7) % 16]) + " " + kWords[(i * 5 + 3) % 16] + " " + std::to_string(i % 1000);
}
void Place(int i, float* x, float* y) {
  *x = float((i % kColumns) * (glbench::kWidth / kColumns));
  *y = float((i / kColumns) % kRows * kHeightPx);
}

}  // namespace

int main(int argc, char** argv) {
  std::string textOnly, data;
  int frames = 600;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    if (key == "--text") textOnly = argv[i + 1];
    if (key == "--frames") frames = std::max(1, std::atoi(argv[i + 1]));
    if (key == "--data") data = argv[i + 1];
  }
  std::vector<std::string> lines;
  for (int i = 0; i < kLines; ++i) lines.push_back(Line(i));
  if (!textOnly.empty()) {
    std::ofstream out(textOnly, std::ios::binary);
    for (const std::string& line : lines) out << line << "\n";
    return 0;
  }
  if (!data.empty()) std::filesystem::current_path(data);
  SDL_Window* window = nullptr;
  Dx9Graphics* graphics = glbench::StartDevice("font_bench", glbench::kWidth, glbench::kHeight, &window);
  if (!graphics) return 1;
  graphics->LoadShaderPackages();
  const bool shaders = graphics->HasDefaultFontShaders();
  {
    FreetypeFont::SetSystemFontsFolder("/usr/share/fonts/truetype/dejavu");
    FreetypeFont font("bench");
    font.Setup("DejaVuSans", 0, kHeightPx, false, 0, 500);
    font.Load("DejaVuSans", 0, kHeightPx, 500, 0, false);
    if (!font.HasFace()) {
      std::fprintf(stderr, "font_bench: no DejaVuSans face\n");
      return 1;
    }
    std::vector<std::u16string> texts;
    std::vector<math::Vec2> places;
    size_t characters = 0;
    for (int i = 0; i < kLines; ++i) {
      texts.emplace_back(lines[size_t(i)].begin(), lines[size_t(i)].end());
      characters += texts.back().size();
      float x, y;
      Place(i, &x, &y);
      places.emplace_back(x / float(glbench::kWidth), y / float(glbench::kHeight));
    }
    auto frame = [&] {
      util::FrameTimer::Instance().m_TotalTime += 1.0f / 60.0f;
      graphics->BeginScene();
      graphics->SetDefaultRenderStates();
      graphics->Clear(0xFF000000u, 1.0f, 0, true, false, false);
      for (int i = 0; i < kLines; ++i) {
        font.DrawTextW(texts[size_t(i)], places[size_t(i)], math::Vec2(1, 1), 0, 0xFFFFFFFFu);
      }
      font.EndFrame();
      graphics->EndScene();
      graphics->Present();
    };
    for (int i = 0; i < 30; ++i) frame();  // warm-up: every glyph in its cell
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) frame();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("ours: %.1f frames per second, %d lines of %zu characters, %s\n", frames / seconds, kLines,
                characters, shaders ? "font shaders" : "plain quads");
  }
  Graphics::Shutdown();
  SDL_DestroyWindow(window);
  return 0;
}
