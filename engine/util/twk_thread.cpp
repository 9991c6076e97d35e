#include "engine/util/twk_thread.h"

#include <sys/resource.h>
#include <unistd.h>

#include <system_error>

#include "engine/util/logger.h"

namespace util {
namespace {

// Nice values for the seven priority levels, lowest priority first.
constexpr int kNiceForLevel[] = {19, 10, 5, 0, -5, -10, -20};

}  // namespace

TarnwickThread::TarnwickThread(Routine routine, void* userData) : m_UserData(userData), m_Routine(routine) {
  StartThread();
}

TarnwickThread::~TarnwickThread() {
  if (m_Handle && m_Handle->Joinable()) m_Handle->Detach();
}

void TarnwickThread::Entry(TarnwickThread* self) {
  self->m_SystemId.store(static_cast<int32_t>(gettid()));
  self->m_SystemId.notify_all();
  self->m_Routine(self);
}

bool TarnwickThread::StartThread() {
  if (m_State.load() != eThreadState::Created) {
    KL3_LOG(MSG_ERROR, "Thread is in an invalid state for starting!");
    return false;
  }
  try {
    m_Handle = std::make_unique<EngineThread>([this] { Entry(this); });
  } catch (const std::system_error&) {
    m_Handle.reset();
  } catch (const std::bad_alloc&) {
    m_Handle.reset();
  }
  if (m_Handle) {
    m_State.store(eThreadState::Running);
    return true;
  }
  KL3_LOG(MSG_ERROR, "Unable to intialize thread!");
  m_State.store(eThreadState::StartFailed);
  return false;
}

void TarnwickThread::SetPriority(int32_t level) {
  if (m_State.load() != eThreadState::Running || !m_Handle) return;
  if (level < 0 || level > 6) return;
  // The id is published before the routine runs, so this wait is short.
  m_SystemId.wait(0);
  // Raising a priority needs privileges; like the system call it stands for, a refusal is ignored.
  setpriority(PRIO_PROCESS, static_cast<id_t>(m_SystemId.load()), kNiceForLevel[level]);
}

void TarnwickThread::Kill() {
  if (!m_Handle) return;
  const int32_t state = m_State.load();
  const bool running = state == eThreadState::Running || state == eThreadState::Ending;
  // A routine that kills its own thread cannot wait for itself.
  if (running && m_Handle->Joinable() && m_Handle->Id() != std::this_thread::get_id()) {
    m_Handle->Join();
  } else if (m_Handle->Joinable()) {
    m_Handle->Detach();
  }
  m_Handle.reset();
}

}  // namespace util
