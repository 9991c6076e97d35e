#include "engine/app/ports/render_port.h"

#include "engine/dd/manager.h"
#include "engine/res/res_man.h"
#include "engine/gameflow/screen_scale.h"
#include "engine/render/alpha_mask.h"
#include "engine/render/atlas_cache.h"
#include "engine/render/font_customdraw.h"
#include "engine/render/font_manager.h"
#include "engine/render/graphics.h"
#include "engine/render/theora_stream.h"
#include "engine/ui/font_custom_sprite.h"
#include "engine/ui/sprite_set.h"

namespace app {

// Every device call is skipped while there is no device.
// The font layer starts here: the shared text buffer and the inline sprites.
void DefaultRenderPort::CreateFontTextBuffer() {
  FontTextBuffer::Instance();
  ui::RegisterFontSpriteKinds();
}
bool DefaultRenderPort::HasGraphics() { return Graphics::Instance() != nullptr; }
void DefaultRenderPort::NotifyGraphicsReload() {
  if (Graphics* g = Graphics::Instance()) g->OnReload();
}
void DefaultRenderPort::SetRenderFlag(bool on) {
  if (Graphics* g = Graphics::Instance()) g->SetRenderFlag(on);
}
void DefaultRenderPort::SetDefaultRenderStates() {
  if (Graphics* g = Graphics::Instance()) g->SetDefaultRenderStates();
}
void DefaultRenderPort::ClearScreen(uint32_t colour, float depth, uint32_t stencil, bool target, bool depthBuffer,
                                    bool stencilBuffer) {
  if (Graphics* g = Graphics::Instance()) g->Clear(colour, depth, stencil, target, depthBuffer, stencilBuffer);
}
bool DefaultRenderPort::BeginScene() {
  Graphics* g = Graphics::Instance();
  return g != nullptr && g->BeginScene();
}
void DefaultRenderPort::EndScene() {
  if (Graphics* g = Graphics::Instance()) g->EndScene();
}
void DefaultRenderPort::Present() {
  if (Graphics* g = Graphics::Instance()) g->Present();
}
void DefaultRenderPort::DestroyGraphics() { Graphics::Shutdown(); }
bool DefaultRenderPort::IsGraphicsSwitchingWindow() {
  Graphics* g = Graphics::Instance();
  return g != nullptr && (g->IsInitializing() || g->IsResetting());
}
bool DefaultRenderPort::TestGraphicsCooperativeLevel() {
  Graphics* g = Graphics::Instance();
  return g != nullptr && g->TestCooperativeLevel();
}
void DefaultRenderPort::SetGraphicsWindowSize(int32_t width, int32_t height) {
  Graphics* g = Graphics::Instance();
  if (g == nullptr || width <= 0 || height <= 0) return;
  g->SetSize(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
  Graphics::SetWindowSize(width, height);
}
// The fonts give their images back before the reset and load them again after
// a successful one; the screen scale's image cache is rebuilt when it was released.
void DefaultRenderPort::ResetGraphicsDevice(int32_t width, int32_t height, bool fullscreen) {
  Graphics* g = Graphics::Instance();
  if (g == nullptr) return;
  FontManager::Instance().ReleaseAll();
  g->ReleaseResources();
  gameflow::ScreenScale& scale = gameflow::ScreenScale::Instance();
  scale.OnDeviceLost();
  if (g->ResetWindow(width, height, fullscreen)) {
    scale.OnDeviceRestored();
    FontManager::Instance().ReloadAll();
  }
}
bool DefaultRenderPort::GetBestWideScreenRes(int32_t& width, int32_t& height, bool backBuffer) {
  Graphics* g = Graphics::Instance();
  return g != nullptr && g->GetBestWideScreenRes(&width, &height, backBuffer) != 0;
}
bool DefaultRenderPort::GetBest43ScreenRes(int32_t& width, int32_t& height, bool backBuffer) {
  Graphics* g = Graphics::Instance();
  return g != nullptr && g->GetBest43ScreenRes(&width, &height, backBuffer) != 0;
}
void DefaultRenderPort::ForbidPortraitFullscreen() {
  if (Graphics* g = Graphics::Instance()) g->ForbidPortraitFullscreen();
}
bool DefaultRenderPort::SupportsPortraitFullscreen() {
  Graphics* g = Graphics::Instance();
  return g != nullptr && g->SupportsPortraitFullscreen();
}
bool DefaultRenderPort::InitGraphicsWindow(int32_t width, int32_t height, bool fullscreen) {
  Graphics* g = Graphics::Instance();
  if (g == nullptr) return false;
  // The window handler may already have made the device in this very mode.
  if (g->GetDevice() && static_cast<int32_t>(g->GetWidth()) == width &&
      static_cast<int32_t>(g->GetHeight()) == height && g->IsFullscreen() == fullscreen) {
    return true;
  }
  return g->InitWindow(width, height, fullscreen);
}
void DefaultRenderPort::RegisterImageFormats() {
  if (Graphics* g = Graphics::Instance()) g->RegisterFormats();
}
int32_t DefaultRenderPort::GetGraphicsClass() {
  Graphics* g = Graphics::Instance();
  return g ? g->GetCardClass() : 0;
}
float DefaultRenderPort::GetGraphicsScale() {
  Graphics* g = Graphics::Instance();
  return g ? g->GetScale() : 1.0f;
}
void DefaultRenderPort::SetPixelOffsets(int32_t x, int32_t y) {
  if (Graphics* g = Graphics::Instance()) g->SetPixelOffsets(x, y);
}
void DefaultRenderPort::ClearAlphaMasks() {
  if (AlphaMaskCache::IsAlive()) AlphaMaskCache::Instance().Clear(true);
}
void DefaultRenderPort::RenderQueuedTexts() { FontManager::Instance().RenderCache(); }
void DefaultRenderPort::ClearFontCustomDraws() { FontCustomDrawManager::Instance().Clear(); }
void DefaultRenderPort::ShutdownFonts() { FontManager::Instance().Shutdown(); }
void DefaultRenderPort::RenderDebugShapes() { dd::Manager::Instance().Render(); }
void DefaultRenderPort::ClearAtlas() { AtlasCache::Instance().ClearAll(); }
void DefaultRenderPort::AddSpriteSet(const std::string& file) { ui::SpriteSet::Instance().AddSet(file, true); }
void DefaultRenderPort::ClearSprites() { ui::SpriteSet::Instance().Clear(); }
// Device objects go (render targets, masks marked for rebuilding, dynamic
// textures); what they were made from stays, so the next use makes them again.
void DefaultRenderPort::ReleaseAllResources() {
  res::ResMan::Instance().ReleaseAll();
  if (Graphics* g = Graphics::Instance()) g->ReleaseResources();
}
// A content reload: resources and idle caches go, and the shader packages are
// read again from the new content (clones of them keep working).
void DefaultRenderPort::DeleteAllResources() {
  res::ResMan::Instance().DeleteAll();
  if (Graphics* g = Graphics::Instance()) {
    g->FlushImageCaches();
    g->LoadShaderPackages();
  }
}

void DefaultRenderPort::SetVideoSoundState(bool audible, float volume) { TheoraStream::SetSoundState(audible, volume); }

}  // namespace app
