/*
 * Runs PNG and JPEG decodes on a worker thread per picture and hands the results over by name.
 * Start copies the file into a job, the worker fills the job's picture and flag, and Claim takes
 * the job off the list and joins the worker before reading either. The lock guards the list alone;
 * what a job holds passes between threads through the join.
 */
#include "engine/platform/gpu/decode_ahead.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "engine/util/engine_thread.h"

namespace gpu {

struct DecodeAhead::Job {
  std::string m_Name;
  uint32_t m_FileBytes = 0;
  std::vector<uint8_t> m_Bytes;
  DecodedImage m_Picture;
  // Written by the worker only; read after it is joined.
  bool m_Decoded = false;
  util::EngineThread m_Worker;

  // The worker uses this job through a plain pointer, so it has to end before the members go.
  ~Job() {
    if (m_Worker.Joinable()) m_Worker.Join();
  }

  void Decode() {
    const uint8_t* data = m_Bytes.data();
    const bool png = IsPngFile(data, m_FileBytes);
    // The band readers, so the texels are those a load of the file sends up;
    // no name, so a failure is told by that load alone.
    WholePictureSink whole(&m_Picture, png ? eImageFileFormat::Png : eImageFileFormat::Jpg);
    m_Decoded = png ? DecodePngInBands(data, m_FileBytes, "", kMaxImageSide, &whole) == ePngBands::Done
                    : DecodeJpegInBands(data, m_FileBytes, "", kMaxImageSide, &whole);
    if (!m_Decoded) m_Picture = DecodedImage();
    // The swap gives the file's memory back at once; clear() would keep the capacity.
    std::vector<uint8_t>().swap(m_Bytes);
  }
};

DecodeAhead& DecodeAhead::Shared() {
  static DecodeAhead s_Shared;
  return s_Shared;
}

DecodeAhead::DecodeAhead() = default;

DecodeAhead::~DecodeAhead() { Clear(); }

bool DecodeAhead::Start(const std::string& name, const uint8_t* bytes, uint32_t size) {
  if (!IsPngFile(bytes, size) && !IsJpegFile(bytes, size)) return false;
  std::lock_guard<std::mutex> guard(m_Lock);
  for (const std::unique_ptr<Job>& job : m_Jobs) {
    if (job->m_Name == name) return false;
  }
  auto job = std::make_unique<Job>();
  job->m_Name = name;
  job->m_FileBytes = size;
  job->m_Bytes.assign(bytes, bytes + size);
  try {
    // The job lives on the heap, so the pointer stays good when its owner moves into the list.
    job->m_Worker = util::EngineThread([j = job.get()] { j->Decode(); });
  } catch (const std::system_error&) {
    return false;
  }
  m_Jobs.push_back(std::move(job));
  return true;
}

std::unique_ptr<DecodedImage> DecodeAhead::Claim(const std::string& name, uint32_t fileBytes) {
  std::unique_ptr<Job> job;
  {
    std::lock_guard<std::mutex> guard(m_Lock);
    const auto found = std::find_if(m_Jobs.begin(), m_Jobs.end(),
                                    [&](const std::unique_ptr<Job>& j) { return j->m_Name == name; });
    if (found == m_Jobs.end()) return nullptr;
    job = std::move(*found);
    m_Jobs.erase(found);
  }
  // Outside the lock: another name may be started or claimed meanwhile.
  job->m_Worker.Join();
  if (!job->m_Decoded || job->m_FileBytes != fileBytes) return nullptr;
  return std::make_unique<DecodedImage>(std::move(job->m_Picture));
}

void DecodeAhead::Clear() {
  std::vector<std::unique_ptr<Job>> jobs;
  {
    std::lock_guard<std::mutex> guard(m_Lock);
    // The jobs are destroyed after the lock is let go, so waiting for their workers does not hold
    // up Start or Count.
    jobs.swap(m_Jobs);
  }
  jobs.clear();
}

size_t DecodeAhead::Count() const {
  std::lock_guard<std::mutex> guard(m_Lock);
  return m_Jobs.size();
}

}  // namespace gpu
