#include "demos/bms/app/branding.h"

#include <algorithm>
#include <utility>

#include "demos/bms/base/script_file.h"
#include "demos/bms/base/utils.h"
#include "engine/app/game_app.h"
#include "engine/lang/strman.h"
#include "engine/math/next_pow2.h"
#include "engine/render/graphics.h"
#include "engine/render/image.h"
#include "engine/render/shader.h"
#include "engine/script/checked_fields.h"
#include "engine/util/logger.h"
#include "engine/vfs/vfs.h"

KL3Branding& KL3Branding::Instance() {
  static KL3Branding s_Branding;
  return s_Branding;
}

KL3Branding::KL3Branding() { m_FreshFromFile = Load(kFile); }

KL3Branding::~KL3Branding() = default;

void KL3Branding::Reload() {
  m_Skip = false;
  if (std::exchange(m_FreshFromFile, false)) return;
  EnableURLs = EnableCE = EnableCECredits = CanSkip = false;
  // Only the collector's edition has a loading screen of its own: an edition
  // whose file no longer reads keeps none of it.
  LoadingScreen = kLoadingScreen;
  m_PageNames.clear();
  Load(kFile);
}

bool KL3Branding::Load(const std::string& file) {
  using namespace script::ScriptHelper;
  const KL3ScriptFile script(file);
  // A file that does not run leaves what was read before (the defaults at
  // first): the game goes on without pages, and the log says why.
  if (!script.IsOpen()) {
    if (vfs::VFS::Instance().FileExists(file) && !std::exchange(m_ToldUnreadable, true)) {
      KL3_LOG(MSG_BADDATA, file, ": the file does not run; no branding pages are shown");
    }
    return false;
  }
  // A missing table, or one of another type, reads as one without keys: every
  // getter then gives its default. A value of the wrong type is named in the log.
  const LuaPlus::LuaObject table = script.GetCheckedTable("Branding");
  const LuaPlus::LuaObject pages = GetTableObject(table, "Pages");
  if (!pages.IsNil() && !pages.IsTable()) ReportWrongType(table, "Pages", pages, "table");
  if (pages.IsTable()) {
    for (int32_t i = 1; i <= pages.GetCount(); ++i) {
      const LuaPlus::LuaObject name = pages.GetByIndex(i);
      if (name.IsString()) m_PageNames.emplace_back(name.GetString());
    }
  }
  CanSkip = GetTableBool(table, "CanSkip", false);
  EnableURLs = GetTableBool(table, "EnableURLs", false);
  EnableCE = GetTableBool(table, "EnableCE", false);
  EnableCECredits = GetTableBool(table, "EnableCECredits", false);
  Title = GetCheckedString(table, "Title", kProductTitle);
  CEImage = GetCheckedString(table, "CEImage", "");
  // The clip's corner on the design screen; a number far outside it is refused.
  const auto clipCorner = [&table](const char* key, int32_t fallback) {
    constexpr int32_t kFarthest = 4096;
    return GetCheckedInt(table, key, fallback, -kFarthest, kFarthest);
  };
  ClipX = clipCorner("ClipX", kClipX);
  ClipY = clipCorner("ClipY", kClipY);
  Shader = GetCheckedString(table, "Shader", "");
  // A page that held or faded for hours would keep the game from its menu.
  m_Hold.m_Duration = m_Hold.m_Remaining = GetCheckedFloat(table, "HoldTime", 1.5f, 0.0f, kLongestPhase);
  m_Fade.m_Duration = m_Fade.m_Remaining = GetCheckedFloat(table, "FadeTime", 1.0f, 0.0f, kLongestPhase);
  LoadingScreen = GetCheckedString(table, "LoadingScreen", "loading.ui");
  LanguageScreen = GetCheckedString(table, "LanguageScreen", kLanguageScreen);
  // Only the collector's edition has a loading screen of its own.
  if (!EnableCE) LoadingScreen = kLoadingScreen;
  return true;
}

void KL3Branding::ReleasePictures() {
  m_Pages.clear();
  m_Pictures.clear();
  m_Shader.reset();
}

bool KL3Branding::LoadNextPage() {
  Graphics* graphics = Graphics::Instance();
  // The shader comes with the first picture: the first page's fade uses it.
  if (m_Pages.empty()) {
    m_Shader.reset();
    if (!Shader.empty() && graphics) m_Shader.reset(graphics->FindShaderPackage(Shader));
  }
  bool added = false;
  while (!added && !m_PageNames.empty()) {
    const std::string name = std::move(m_PageNames.front());
    m_PageNames.erase(m_PageNames.begin());
    std::unique_ptr<Image> image(graphics ? graphics->LoadImageFromFile(name) : nullptr);
    if (!image) continue;
    if (!m_Pages.empty()) m_Pages.back().m_Next = image.get();
    m_Pages.push_back(Page{image.get(), nullptr});
    m_Pictures.push_back(std::move(image));
    added = true;
  }
  if (!m_PageNames.empty()) return false;
  // The pages end on the first picture again.
  if (m_Pages.size() >= 2) m_Pages.back().m_Next = m_Pages.front().m_Image;
  return true;
}

void KL3Branding::Update(float dt) {
  // One picture a frame: the first page shows as soon as its own picture is
  // in, and the clock waits until every page knows the picture it fades to.
  if (!m_PageNames.empty() && !LoadNextPage()) return;
  if (m_Pages.empty()) return;
  float step = dt;
  if (m_Skip) {
    // A skip ends the page: what is left of its fade and its hold shrinks to
    // a moment, whatever the file gave them.
    m_Fade.m_Remaining = std::min(m_Fade.m_Remaining, kSkippedPhase);
    m_Hold.m_Remaining = std::min(m_Hold.m_Remaining, kSkippedPhase);
    step *= 10.0f;
  } else if (!m_Pages.front().m_Next) {
    step *= 2.0f;
  }
  if (m_Fade.m_Remaining >= 0.0f) {
    m_Fade.m_Remaining -= step;
    return;
  }
  if (m_Hold.m_Remaining < 0.0f) {
    m_Pages.erase(m_Pages.begin());
    if (m_Pages.empty()) {
      m_Pictures.clear();
      return;
    }
    if (m_Pages.front().m_Next) m_Hold.m_Remaining = m_Hold.m_Duration;
    m_Fade.m_Remaining = m_Fade.m_Duration;
    return;
  }
  m_Hold.m_Remaining -= step;
}

void KL3Branding::GetShownPart(uint32_t renderWidth, uint32_t renderHeight, float* u, float* v) const {
  const float w2 = static_cast<float>(math::NextPow2(static_cast<int32_t>(std::min(renderWidth, 0x7FFFFFFFu))));
  const float h2 = static_cast<float>(math::NextPow2(static_cast<int32_t>(std::min(renderHeight, 0x7FFFFFFFu))));
  *u = (w2 - static_cast<float>(ClipX)) / w2;
  *v = (h2 - static_cast<float>(ClipY)) / h2;
}

void KL3Branding::Render() {
  Graphics* graphics = Graphics::Instance();
  if (!graphics || m_Pages.empty()) return;
  const Page& page = m_Pages.front();
  if (!page.m_Image || !page.m_Image->GetSurface()) return;
  const GraphicsScreen& screen = Graphics::Screen();
  float u = 1.0f, v = 1.0f;
  GetShownPart(screen.m_Width, screen.m_Height, &u, &v);
  Vertex2D quad[6];
  // A lone page is drawn opaque too, so that it is seen at all.
  const uint32_t count = Graphics::BuildQuad(quad, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f),
                                             math::Vec2(0.0f, 0.0f), math::Vec2(u, v), 0xFFFFFFFFu);
  if (m_Fade.m_Remaining < 0.0f) {
    graphics->SetTexture(0, page.m_Next ? page.m_Next : page.m_Image);
    graphics->DrawVertex2D(quad, count, 3);
    graphics->SetTexture(0, nullptr);
    return;
  }
  graphics->SetTexture(0, page.m_Image);
  graphics->SetTexture(1, page.m_Next);
  if (m_Shader) {
    const float p = m_Fade.GetProgress();
    const float centre[2] = {static_cast<float>(screen.m_WindowWidth) * 0.5f,
                             static_cast<float>(screen.m_WindowHeight) * 0.5f};
    m_Shader->SetParameter2("explosion_center", centre);
    m_Shader->SetParameter("explosion_strength", p * 1.4f);
    m_Shader->SetParameter("explosion_radius", p * static_cast<float>(screen.m_WindowWidth));
    if (m_Shader->Begin()) {
      graphics->DrawVertex2D(quad, count, 3);
      m_Shader->End();
    } else {
      graphics->DrawVertex2D(quad, count, 3);
    }
  } else {
    graphics->DrawVertex2D(quad, count, 3);
  }
  graphics->SetTexture(1, nullptr);
  graphics->SetTexture(0, nullptr);
}

std::u16string KL3Branding::GetTitle() const {
  if (Title.empty()) return {};
  return lang::StrMan::Instance().GetTextOr(Title, kProductTitle);
}

std::string KL3Branding::GetEditionImage() const {
  GameApp* app = GameApp::Instance();
  GameRMS* rms = app ? app->GetRMS() : nullptr;
  return GetEditionImage(rms ? rms->GetLanguage() : "");
}

std::string KL3Branding::GetEditionImage(const std::string& language) const {
  // A saved name that is not one of ours never becomes part of a path.
  if (!language.empty() && KL3Utils::IsOfferedLanguage(language)) {
    const std::string path = "branding/" + language + ".png";
    if (vfs::VFS::Instance().FileExists(path)) return path;
  }
  return CEImage;
}
