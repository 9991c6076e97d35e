/*
 * Passes chunk calls to the queue, and the queue's save requests to the current store if one
 * exists.
 */
#include "engine/app/download_save_link.h"

#include "engine/app/game_rms.h"
#include "engine/web/download_base.h"

DownloadSaveLink::DownloadSaveLink(web::DownloadBase& queue) : m_Queue(queue) {
  m_Queue.SetSaveRequest({this, &DownloadSaveLink::RequestSave});
}

// The queue must still exist here; without this step it would keep a callback into a destroyed
// object.
DownloadSaveLink::~DownloadSaveLink() { m_Queue.SetSaveRequest({}); }

bool DownloadSaveLink::Save(util::AbstractFile& file) { return m_Queue.SaveCustom(file); }

bool DownloadSaveLink::Load(util::MemoryReader& reader) { return m_Queue.LoadCustom(reader); }

void DownloadSaveLink::RequestSave() {
  if (GameRMS* store = GameRMS::Instance()) store->Save();
}
