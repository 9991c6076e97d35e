// A 2,000-character paragraph of DejaVu Sans at 16 pixels laid out and drawn
// every frame with a warm glyph cache, through the font shaders when the
// sample packages are found. With --text <file> it only writes the paragraph
// (UTF-8) for the peer engine to print.
//   font_bench [--text <file>] [--frames N] [--data <sample data folder>]

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/gl_bench_support.h"
#include "engine/render/freetype_font.h"
#include "engine/util/frame_timer.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768, kHeightPx = 16, kLength = 2000;

// Words picked by a fixed step, so both sides print the same text.
std::string Paragraph() {
  static const char* const kWords[] = {"lorem", "ipsum", "dolor", "sit", "amet", "gems", "match", "three",
                                       "board", "jewel", "cascade", "bonus", "level", "quest", "swap", "row"};
  std::string text;
  for (uint32_t i = 0; text.size() < kLength; ++i) {
    if (!text.empty()) text += ' ';
    text += kWords[(i * 7 + i / 5) % 16];
  }
  text.resize(kLength);
  return text;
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
  const std::string paragraph = Paragraph();
  if (!textOnly.empty()) {
    std::ofstream(textOnly, std::ios::binary) << paragraph;
    return 0;
  }
  if (!data.empty()) std::filesystem::current_path(data);
  SDL_Window* window = nullptr;
  Dx9Graphics* graphics = glbench::StartDevice("font_bench", kWidth, kHeight, &window);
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
    const std::u16string text(paragraph.begin(), paragraph.end());
    auto frame = [&] {
      util::FrameTimer::Instance().m_TotalTime += 1.0f / 60.0f;
      graphics->BeginScene();
      graphics->SetDefaultRenderStates();
      graphics->Clear(0xFF000000u, 1.0f, 0, true, false, false);
      font.DrawTextW(text, math::Vec2(0, 0), math::Vec2(1, 1), 0, 0xFFFFFFFFu);
      font.EndFrame();
      graphics->EndScene();
      graphics->Present();
    };
    for (int i = 0; i < 30; ++i) frame();  // warm-up: every glyph in its cell
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) frame();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("ours: %.1f frames per second, %d characters, %s\n", frames / seconds, kLength,
                shaders ? "font shaders" : "plain quads");
  }
  Graphics::Shutdown();
  SDL_DestroyWindow(window);
  return 0;
}
