#pragma once
// The settings that differ between editions (title, collector's-edition
// switches, the loading and language screens, the edition image) and the
// splash pages shown while the game loads: each page cross-fades from its
// picture to the next one's, holds it, and gives way to the following page;
// the last page fades back to the first.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/counter.h"

class Image;
class Shader;

class KL3Branding {
 public:
  static constexpr const char* kFile = "branding/branding.lua";

  struct Page {
    Image* m_Image = nullptr;
    Image* m_Next = nullptr;  // another page's picture, or none
  };

  // Made and loaded on first use.
  static KL3Branding& Instance();

  KL3Branding();
  ~KL3Branding();
  KL3Branding(const KL3Branding&) = delete;
  KL3Branding& operator=(const KL3Branding&) = delete;

  // Clears the skip flag, the four switches, the loading screen that goes
  // with one of them and the page names, then loads
  // kFile; the first call after the constructor read kFile only clears the
  // skip flag (the file would say nothing new, and its faults are told once).
  void Reload();
  // A file that does not run is logged, leaves every setting as it was and
  // gives false.
  bool Load(const std::string& file);
  void Update(float dt);
  void Render();
  // No page left (none could be loaded counts too).
  bool IsDone() const { return m_Pages.empty() && m_PageNames.empty(); }
  // The string table's text of Title; the product title when the table has
  // none; empty for an empty Title.
  std::u16string GetTitle() const;
  // "branding/<saved language>.png" when the saved language is one the game
  // offers and that file exists, otherwise CEImage.
  std::string GetEditionImage() const;
  std::string GetEditionImage(const std::string& language) const;
  void Skip() { m_Skip = true; }
  // Lets go of the page pictures and the shader, which belong to the
  // device's resources: before those go (the program may end mid-pages).
  void ReleasePictures();

  // The page picture and the shown part of it for a render size: u and v of
  // the texture's lower-right corner.
  void GetShownPart(uint32_t renderWidth, uint32_t renderHeight, float* u, float* v) const;
  const std::vector<Page>& GetPages() const { return m_Pages; }
  const math::Counter& GetFade() const { return m_Fade; }
  const math::Counter& GetHold() const { return m_Hold; }

  bool m_Skip = false;
  // Set while the settings are those the constructor read from kFile.
  bool m_FreshFromFile = false;
  bool m_ToldUnreadable = false;
  std::vector<std::string> m_PageNames;
  std::vector<Page> m_Pages;
  // The pictures of the pages, kept until the last page has gone: the last
  // page fades to the first one's.
  std::vector<std::unique_ptr<Image>> m_Pictures;
  math::Counter m_Fade{1.0f};
  math::Counter m_Hold{1.5f};
  std::unique_ptr<::Shader> m_Shader;
  bool EnableURLs = false;
  bool EnableCE = false;
  bool EnableCECredits = false;
  bool CanSkip = false;
  // What the file's own defaults are, so a file that never read leaves a
  // usable edition (a loading screen that exists above all).
  static constexpr const char* kProductTitle = "Brindlemoor Saga";
  static constexpr int32_t kClipX = 682;
  static constexpr int32_t kClipY = 256;
  static constexpr const char* kLoadingScreen = "ui/loading.ui";
  static constexpr const char* kLanguageScreen = "language";
  // Seconds: the longest fade or hold a file may give a page, and the most of
  // either that is left once the player skips.
  static constexpr float kLongestPhase = 10.0f;
  static constexpr float kSkippedPhase = 0.5f;
  std::string Title = kProductTitle;
  std::string CEImage;
  int32_t ClipX = kClipX;
  int32_t ClipY = kClipY;
  std::string LoadingScreen = kLoadingScreen;
  std::string LanguageScreen = kLanguageScreen;
  std::string Shader;

 private:
  // Loads the next page picture that loads (and the shader, with the first);
  // true once no page name is left.
  bool LoadNextPage();
};
