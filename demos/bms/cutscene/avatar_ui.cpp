/*
 * Fills a scrolling list with the avatar pictures and copies a clicked one to disk. Each list item
 * is a heap string holding the picture's path; the draw callback shows the picture from it, and
 * the click callback hands it to OnAvatarClicked. The callbacks are static, so the screen itself
 * travels along as the handler data.
 */
#include "demos/bms/cutscene/avatar_ui.h"

#include "demos/bms/base/utils.h"
#include "demos/bms/cutscene/ce_gallery.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/lang/strman.h"
#include "engine/platform/system/desktop_files.h"
#include "engine/ui/ui_scroll_list.h"
#include "engine/util/disk.h"
#include "engine/util/string_utils.h"
#include "engine/util/utf8.h"
#include "engine/vfs/path.h"
#include "engine/vfs/vfs.h"

namespace {

// Items reach the list as void*, so the cast back to std::string is what makes delete run the
// right destructor.
void ReleasePath(void* data) { delete static_cast<std::string*>(data); }

}  // namespace

void KL3AvatarsUI::Show() {
  m_Popup = gameflow::UIPopupManager::Instance().ShowPopup(kPopupName, 0, 0, false, false);
  if (!m_Popup) return;
  KL3CEGallery::BindExit(m_Popup, ui::UIWidget::EventHandler(this, &KL3AvatarsUI::OnExit));
  m_List = KL3CEGallery::PrepareList(m_Popup, &DrawItem, &ClickItem, this);
  if (!m_List) return;
  // Counts from 1 and pads to two digits: bm_avatar01.jpg up to bm_avatar10.jpg.
  for (int32_t i = 1; i <= kAvatarCount; ++i) {
    m_List->AddItem(new std::string(util::Format("ce_avatars/bm_avatar%02i.jpg", i)), -1, &ReleasePath);
  }
}

void KL3AvatarsUI::OnExit(int32_t, ui::UIWidget*) { KL3Utils::ClosePopup(m_Popup); }

void KL3AvatarsUI::DrawItem(ui::UIScrollList*, ui::UIWidget* widget, void* item, void*) {
  if (!widget || !item) return;
  KL3CEGallery::SetItemImage(widget->FindChild("avatar_img"), *static_cast<const std::string*>(item));
}

void KL3AvatarsUI::ClickItem(ui::UIScrollList*, ui::UIWidget*, void* item, void* self) {
  if (item) static_cast<KL3AvatarsUI*>(self)->OnAvatarClicked(*static_cast<const std::string*>(item));
}

void KL3AvatarsUI::OnAvatarClicked(const std::string& path) {
  const std::string pictures = platform::FindUserDir("PICTURES", "Pictures");
  // Without a Pictures folder nothing is copied and no message appears.
  if (pictures.empty()) return;
  // Only the file name is kept, so ce_avatars/bm_avatar03.jpg lands directly in the folder as
  // bm_avatar03.jpg.
  const std::string target = pictures + "/" + vfs::GetFileName(path);
  const lang::StrMan& texts = lang::StrMan::Instance();
  // Say what happened: a copy left by an earlier click stays as it is.
  std::u16string text;
  // The test goes by name alone, not by content.
  if (util::FileExists(target)) {
    text = texts.GetTextOr("CE_ALREADY_COPIED_TXT", "Already there:");
  } else if (vfs::VFS::Instance().CopyToDisk(path, target, false)) {
    text = texts.GetTextOr("COPIED_TO_TXT", "Copied to:");
  } else {
    text = texts.GetTextOr("CE_COPY_FAILED_TXT", "Could not copy to:");
  }
  KL3CEGallery::ShowMessage(text + u" " + util::Utf8ToWide(target));
}
