/*
 * Runs HTTPS transfers side by side on one libcurl multi handle without blocking: sending or
 * downloading only queues a transfer, and repeated calls of Update move it on. A request leaves
 * m_Requests when its transfer ends, waits in m_Parsing if its JSON is long, and stays in
 * m_Continuing while a continuation is bound. A download leaves m_Downloads for its listener, or
 * goes back in to start over. Records own their curl handles and move between lists by unique_ptr;
 * serials identify them wherever a listener may have changed a list. The lists have no lock, and
 * only a ParseJob is shared with another thread.
 */
#include "engine/web/social_connection.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>
#include <thread>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/util/json_node.h"
#include "engine/util/engine_thread.h"
#include "engine/util/logger.h"
#include "engine/util/memory_file.h"
#include "engine/web/curl_library.h"

namespace web {

// Read once, in the constructor, so it has to be set before the first call of Instance. The two
// flags below are read again for each request.
bool SocialConnection::s_Pipelining = false;
bool SocialConnection::s_SendEmptyExpect = false;
bool SocialConnection::s_DeveloperBuild = false;

namespace {

constexpr long kMaxRedirects = 10;
constexpr size_t kReplyReserve = 4096;
constexpr size_t kMinQuotedSecret = 6;
// What an error page or a probe's headers may bring; they are not the file.
constexpr int64_t kMaxAsideBytes = 64 << 10;

// The reply's first non-empty line: the server writes single-line JSON, and
// some front ends wrap it in blank lines or trail a banner after it.
std::string FirstLine(const std::string& reply) {
  // For "\r\n\r\n{}\r\nbye" start moves to 4 and the result is "{}". A lone "\n" does not count as
  // a line end, and a reply of blank lines only gives an empty string.
  size_t start = 0;
  while (reply.compare(start, 2, "\r\n") == 0) start += 2;
  const size_t end = reply.find("\r\n", start);
  return reply.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

size_t CollectReply(char* data, size_t size, size_t count, void* user) {
  auto* request = static_cast<SocialConnection::PendingRequest*>(user);
  request->m_State = SocialConnection::ePendingState::Receiving;
  const size_t n = size * count;
  // A reply of exactly m_MaxReply bytes still fits. The sum is checked for each block because a
  // reply may come without an announced length, which leaves libcurl nothing to refuse at the
  // start.
  if (request->m_Reply.size() + n > request->m_MaxReply) {
    // Anything but n ends the transfer; what came so far is dropped with it.
    request->m_TooLarge = true;
    // Swapping with a temporary gives the buffer back at once; clear() would keep its capacity.
    std::string().swap(request->m_Reply);
    return 0;
  }
  request->m_Reply.append(data, n);
  return n;
}

size_t ReadUpload(char* buffer, size_t size, size_t count, void* user) {
  auto* request = static_cast<SocialConnection::PendingRequest*>(user);
  const std::string& body = request->m_Request.GetBody();
  // m_UploadPos never passes the body's size, so the subtraction cannot wrap. A body of 10 bytes
  // read through a 4-byte buffer yields 4, 4, 2 and then 0, which tells libcurl that the upload
  // has ended.
  const size_t n = std::min(size * count, body.size() - request->m_UploadPos);
  body.copy(buffer, n, request->m_UploadPos);
  request->m_UploadPos += n;
  return n;
}

// Decides once per download whether the answer carrying the body is the file:
// 200 for a fresh start, 206 for a resumed one; anything else is an error page.
void CheckStatus(SocialConnection::PendingDownload& d) {
  // The first verdict stands for all later blocks of the same transfer. Restart clears the flag,
  // since the new transfer brings a status of its own.
  if (d.m_StatusChecked) return;
  d.m_StatusChecked = true;
  Curl().easy_getinfo(d.m_Handle, CURLINFO_RESPONSE_CODE, &d.m_HttpStatus);
  if (d.m_HeadersOnly) {
    d.m_StatusAccepted = d.m_HttpStatus == 200;
  } else if (d.m_HttpStatus == 206) {
    // A 206 that was not asked for holds only part of a file, so without a resume offset it is
    // refused.
    d.m_StatusAccepted = d.m_ResumeOffset > 0;
  } else {
    // A 200 to a range request never gets here with a body: libcurl refuses
    // it, and the download starts over (SocialConnection::FinishDownload).
    // Without a body it means the file was already whole.
    d.m_StatusAccepted = d.m_HttpStatus == 200;
  }
}

size_t WriteDownload(char* data, size_t size, size_t count, void* user) {
  auto* d = static_cast<SocialConnection::PendingDownload*>(user);
  const size_t n = size * count;
  d->m_State = SocialConnection::ePendingState::Receiving;
  CheckStatus(*d);
  // An error page is not the file; it is read and dropped, up to a point.
  if (!d->m_StatusAccepted) {
    d->m_Written += static_cast<int64_t>(n);
    // Returning 0 makes libcurl end the transfer with a write error. FinishDownload still reports
    // the HTTP status then, because the status was checked and not accepted.
    return d->m_Written > kMaxAsideBytes ? 0 : n;
  }
  // The cap covers the whole file, including the bytes held before a resume. With 600 held, 300
  // written and a cap of 1000, a block of 100 is taken and one of 101 ends the transfer.
  if (d->m_ResumeOffset + d->m_Written + static_cast<int64_t>(n) > d->m_MaxBytes) {
    d->m_TooLarge = true;
    return 0;
  }
  d->m_Written += static_cast<int64_t>(n);
  // Bytes that cannot be stored end the transfer rather than leave a hole.
  if (d->m_WriteFailed || !d->m_Output->Write(data, static_cast<uint32_t>(n))) {
    d->m_WriteFailed = true;
    return 0;
  }
  return n;
}

size_t WriteHeaders(char* data, size_t size, size_t count, void* user) {
  auto* d = static_cast<SocialConnection::PendingDownload*>(user);
  d->m_State = SocialConnection::ePendingState::Receiving;
  // libcurl hands over one header line per call. Redirects are followed, so the headers of each
  // hop land in the output one after another and count together towards the limit.
  const size_t n = size * count;
  d->m_Written += static_cast<int64_t>(n);
  if (d->m_Written > kMaxAsideBytes) return 0;
  d->m_Output->Write(data, static_cast<uint32_t>(n));
  return n;
}

// libcurl calls this repeatedly during a transfer, and a non-zero return value aborts it.
int ReportProgress(void* user, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t) {
  auto* d = static_cast<SocialConnection::PendingDownload*>(user);
  if (!d->m_Progress.IsBound()) return 0;
  if (d->m_State < SocialConnection::ePendingState::None || d->m_State > SocialConnection::ePendingState::Failed) {
    return 1;
  }
  // Nothing to report about an error page.
  if (d->m_StatusChecked && !d->m_StatusAccepted) return 0;
  // The total is 0 as long as the server has not announced a length, and dividing by it would give
  // no usable fraction.
  if (total == 0) {
    // Nothing is reported once received equals total; the end is left to the download listener.
    // With 300 bytes held, 200 received and 700 announced, the fraction is 500 / 1000 = 0.5.
    d->m_Progress(0.0f, d);
  } else if (received == 0 || received != total) {
    // Offsets count the bytes already held, so the bar continues where it stood.
    const double held = d->m_ResumeOffset;
    d->m_Progress(static_cast<float>((static_cast<double>(received) + held) / (static_cast<double>(total) + held)), d);
  }
  // The state is read after the progress listener ran, so a listener that sets it to Completed or
  // Failed stops the transfer. FinishDownload then sees an aborted transfer and not a finished
  // one.
  const bool stop = d->m_State == SocialConnection::ePendingState::Completed ||
                    d->m_State == SocialConnection::ePendingState::Failed;
  return stop ? 1 : 0;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The casts are needed because tolower is undefined for negative values, which a plain char
    // above 127 can be.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

bool IsAnyOf(std::string_view name, std::initializer_list<std::string_view> names) {
  return std::any_of(names.begin(), names.end(), [&](std::string_view s) { return EqualsNoCase(name, s); });
}

// Names of JSON members whose values never reach the log, in any spelling
// the services use: "session_key", "SessionKey" and "session-key" are one
// name, and every kind of token ("Token", "RefreshToken", "access_token", ...)
// is one.
bool IsSecretMember(std::string_view name) {
  // The name is compared in lower case and without separators: "Refresh-Token" becomes
  // "refreshtoken" and is caught by its ending.
  std::string plain;
  plain.reserve(name.size());
  for (const char c : name) {
    if (c != '_' && c != '-' && c != '.' && c != ' ') plain.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  const std::string_view p(plain);
  const auto endsWith = [&p](std::string_view tail) {
    return p.size() >= tail.size() && p.substr(p.size() - tail.size()) == tail;
  };
  // The first three match as endings, the listed names only as a whole. "monkey" therefore stays
  // readable although it ends in "key".
  return endsWith("token") || endsWith("secret") || endsWith("password") ||
         IsAnyOf(p, {"sid", "sessionid", "session", "sessionkey", "pwd", "passwd", "key", "apikey", "signature",
                     "auth", "authorization", "email"});
}

// Request parameters that carry a secret: a password change sends the two
// passwords as "old" and "new".
bool IsSecretParam(std::string_view name) { return IsSecretMember(name) || IsAnyOf(name, {"old", "new", "sig"}); }

// End of the JSON string whose opening quote is at `open`: the index of its
// closing quote, or npos when the text ends first.
size_t StringEnd(const std::string& text, size_t open) {
  // A backslash skips the character after it, so an escaped quote does not end the string. In
  // "a\"b", quotes included, the opening quote is at 0, the escaped one at 3, and the result is 5.
  for (size_t i = open + 1; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == '"') {
      return i;
    }
  }
  return std::string::npos;
}

std::string Unescape(const std::string& text) {
  int length = 0;
  // The decoded text may hold zero bytes, so its length comes from libcurl and not from a search
  // for the terminator. If decoding fails, the text is used as it stands.
  char* plain = Curl().easy_unescape(nullptr, text.data(), static_cast<int>(text.size()), &length);
  if (plain == nullptr) return text;
  std::string out(plain, static_cast<size_t>(length));
  Curl().free(plain);
  return out;
}

std::string Escape(const std::string& text) {
  // For length 0 libcurl measures the text itself; an empty string is still terminated, so it
  // comes out empty. The result is libcurl's memory and has to go back through its own free.
  char* escaped = Curl().easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
  if (escaped == nullptr) return text;
  std::string out(escaped);
  Curl().free(escaped);
  return out;
}

void ReplaceAll(std::string& text, const std::string& what, const char* with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 3)) {
    text.replace(at, what.size(), with);
  }
}

void InitCurlOnce() {
  // The global set-up has to come before other use of libcurl and must not run twice at the same
  // time. The constructor calls this before it creates the multi handle.
  static std::once_flag once;
  std::call_once(once, [] { Curl().global_init(CURL_GLOBAL_ALL); });
}

// Hands ownership to the caller and takes the record off the list. Null means that the record is
// gone, for instance because a listener called earlier in the same Update removed it.
template <typename Record>
std::unique_ptr<Record> TakeBySerial(std::list<std::unique_ptr<Record>>& list, uint64_t serial) {
  for (auto it = list.begin(); it != list.end(); ++it) {
    if ((*it)->m_Serial != serial) continue;
    std::unique_ptr<Record> taken = std::move(*it);
    list.erase(it);
    return taken;
  }
  return nullptr;
}

// Translates a curl handle into its record's serial. A handle's address can be used again after it
// is freed, while the counter gives each new record the next number.
template <typename Record>
bool FindSerial(const std::list<std::unique_ptr<Record>>& list, CURL* handle, uint64_t& serial) {
  for (const auto& record : list) {
    if (record->m_Handle != handle) continue;
    serial = record->m_Serial;
    return true;
  }
  return false;
}

}  // namespace

// What the parser thread and the request share. Both sides hold it by shared_ptr, so the thread
// can finish its work after the request has been removed.
struct SocialConnection::ParseJob {
  std::string m_Text;
  std::unique_ptr<SocialJSON> m_Document = std::make_unique<SocialJSON>();
  bool m_Parsed = false;
  // Written last by the thread and read first by CompleteParsed. The atomic's ordering makes the
  // document and m_Parsed visible to whoever sees true here.
  std::atomic<bool> m_Done{false};
};

SocialConnection::PendingRequest::PendingRequest() { m_Reply.reserve(kReplyReserve); }

SocialConnection::PendingRequest::~PendingRequest() {
  // The result borrows from the document, so it goes first.
  m_Result.reset();
  m_Document.reset();
  // The handle only borrows the header list, so the list is freed after it. By now the handle must
  // be out of the multi handle; the functions that drop a queued record remove it first.
  if (m_Handle) Curl().easy_cleanup(m_Handle);
  if (m_Headers) Curl().slist_free_all(m_Headers);
}

SocialConnection::PendingDownload::PendingDownload() = default;

SocialConnection::PendingDownload::~PendingDownload() {
  if (m_Handle) Curl().easy_cleanup(m_Handle);
}

SocialConnection& SocialConnection::Instance() {
  static SocialConnection connection;
  return connection;
}

SocialConnection::SocialConnection() {
  InitCurlOnce();
  m_Multi = Curl().multi_init();
  Curl().multi_setopt(m_Multi, CURLMOPT_PIPELINING, s_Pipelining ? CURLPIPE_MULTIPLEX : CURLPIPE_NOTHING);
}

SocialConnection::~SocialConnection() {
  // The easy handles have to leave the multi handle before it is cleaned up. Cancelling calls no
  // listener.
  CancelAllRequests();
  CancelAllDownloads();
  Curl().multi_cleanup(m_Multi);
}

void SocialConnection::ApplyCommonOptions(CURL* handle, bool bulk) const {
  // Nothing is ever sent in the clear, whatever a setting or a redirect says.
  Curl().easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https");
  Curl().easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  // The first check asks for a certificate chain that ends at a trusted root, the second for a
  // certificate issued to the host in the URL. Without the second, a valid certificate for another
  // host would pass.
  Curl().easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  Curl().easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  // The system's certificate folder stays trusted beside the extra file.
  if (!m_CaFile.empty()) Curl().easy_setopt(handle, CURLOPT_CAINFO, m_CaFile.c_str());
  // Keeps libcurl from using signals for its timeouts, which do not mix with a program that runs
  // several threads.
  Curl().easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  // Letting go of a transfer whose name lookup still runs (remove, cancel,
  // shutdown) does not wait for the lookup: its thread finishes, or is
  // ended with the process, on its own.
  Curl().easy_setopt(handle, CURLOPT_QUICK_EXIT, 1L);
  Curl().easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, m_Limits.m_ConnectSeconds);
  // This limits the whole transfer. The low-speed pair below ends a stalled one sooner: when the
  // rate stays under the given bytes per second for the given number of seconds.
  Curl().easy_setopt(handle, CURLOPT_TIMEOUT, bulk ? m_Limits.m_DownloadSeconds : m_Limits.m_RequestSeconds);
  Curl().easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT,
                   bulk ? m_Limits.m_DownloadLowSpeedBytes : m_Limits.m_RequestLowSpeedBytes);
  Curl().easy_setopt(handle, CURLOPT_LOW_SPEED_TIME,
                   bulk ? m_Limits.m_DownloadLowSpeedSeconds : m_Limits.m_RequestLowSpeedSeconds);
}

// False means that nothing was queued and no listener will be called. After true, the outcome
// arrives during a later Update, unless the request is removed or its listener dropped.
bool SocialConnection::SendRequest(const WebRequest& request, RequestListener listener, int32_t tag,
                                   bool jsonExpected) {
  const int32_t method = request.GetMethod();
  // The check relies on Get being the lowest and Put the highest method value.
  if (method < eWebMethod::Get || method > eWebMethod::Put) return false;

  auto pending = std::make_unique<PendingRequest>();
  // The request is copied, so the debug parameter added below stays out of the caller's object,
  // and the caller may change or free its own while the transfer runs.
  pending->m_Request = request;
  WebRequest& req = pending->m_Request;
  if (s_DeveloperBuild && req.GetDebug() && !m_DebugKey.empty()) req.AddParam("XDEBUG_SESSION_START", m_DebugKey, true);
  pending->m_Handle = Curl().easy_init();
  if (pending->m_Handle == nullptr) return false;
  pending->m_Serial = m_NextSerial++;
  pending->m_MaxReply = m_Limits.m_MaxReplyBytes;
  pending->m_Tag = tag;
  pending->m_JsonExpected = jsonExpected;
  pending->m_Listener = listener;
  pending->m_Url = req.GetTransferUrl(m_DefaultBaseUrl);
  pending->m_State = ePendingState::Queued;

  CURL* h = pending->m_Handle;
  ApplyCommonOptions(h, false);
  // An announced length past the cap is refused before a byte is read.
  Curl().easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(pending->m_MaxReply));
  if (!m_UserAgent.empty()) Curl().easy_setopt(h, CURLOPT_USERAGENT, m_UserAgent.c_str());
  Curl().easy_setopt(h, CURLOPT_WRITEFUNCTION, &CollectReply);
  // libcurl keeps this raw pointer. The record is on the heap, so moving its unique_ptr into the
  // list does not change the address.
  Curl().easy_setopt(h, CURLOPT_WRITEDATA, pending.get());
  Curl().easy_setopt(h, CURLOPT_TRANSFER_ENCODING, 0L);

  switch (method) {
    case eWebMethod::Get:
      Curl().easy_setopt(h, CURLOPT_URL, pending->m_Url.c_str());
      break;
    case eWebMethod::Post:
      Curl().easy_setopt(h, CURLOPT_POST, 1L);
      if (!req.GetBody().empty()) {
        // The body travels as is; the parameters ride on the URL.
        pending->m_Url = req.GetUrl(m_DefaultBaseUrl) + "?" + req.GetParamList();
        for (const std::string& line : req.GetHeaderLines()) {
          pending->m_Headers = Curl().slist_append(pending->m_Headers, line.c_str());
        }
        // The size must be set before COPYPOSTFIELDS, because libcurl copies at that moment and
        // would otherwise stop at the first zero byte.
        Curl().easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req.GetBody().size()));
        Curl().easy_setopt(h, CURLOPT_COPYPOSTFIELDS, req.GetBody().c_str());
      } else {
        const std::string form = req.GetParamList();
        Curl().easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(form.size()));
        // The copying variant is needed because form is gone at the end of this block, long before
        // the transfer runs.
        Curl().easy_setopt(h, CURLOPT_COPYPOSTFIELDS, form.c_str());
      }
      // A header line without a value removes the header libcurl would add by itself. Large posts
      // then go out without first waiting for the server's "100 Continue".
      if (s_SendEmptyExpect) pending->m_Headers = Curl().slist_append(pending->m_Headers, "Expect:");
      Curl().easy_setopt(h, CURLOPT_URL, pending->m_Url.c_str());
      break;
    case eWebMethod::Delete:
      // Only the verb changes; the transfer otherwise runs like a GET, with no body sent.
      Curl().easy_setopt(h, CURLOPT_CUSTOMREQUEST, "DELETE");
      Curl().easy_setopt(h, CURLOPT_URL, pending->m_Url.c_str());
      break;
    case eWebMethod::Put:
      // The body comes from the request and its length is known, never from
      // standard input.
      Curl().easy_setopt(h, CURLOPT_UPLOAD, 1L);
      Curl().easy_setopt(h, CURLOPT_READFUNCTION, &ReadUpload);
      Curl().easy_setopt(h, CURLOPT_READDATA, pending.get());
      Curl().easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(req.GetBody().size()));
      Curl().easy_setopt(h, CURLOPT_URL, pending->m_Url.c_str());
      break;
  }
  if (pending->m_Headers) Curl().easy_setopt(h, CURLOPT_HTTPHEADER, pending->m_Headers);

  // On failure the record is freed on return, along with its curl handle and header list.
  if (Curl().multi_add_handle(m_Multi, h) != CURLM_OK) return false;
  m_LastRequestSerial = pending->m_Serial;
  m_Requests.push_back(std::move(pending));
  return true;
}

bool SocialConnection::DownloadFile(const std::string& url, DownloadListener listener, ProgressListener progress,
                                    std::unique_ptr<util::AbstractFile> output, int32_t resumeOffset, int32_t tag,
                                    int64_t maxBytes) {
  auto d = std::make_unique<PendingDownload>();
  d->m_Url = url;
  d->m_Listener = listener;
  d->m_Progress = progress;
  d->m_Output = std::move(output);
  // The offset has to match the output: WriteDownload writes at the file's current position and
  // does not seek, so the caller hands over a file that stands after the bytes already held.
  d->m_ResumeOffset = resumeOffset > 0 ? resumeOffset : 0;
  d->m_Tag = tag;
  // A caller can lower the general limit but not raise it: with a limit of 100, asking for 500
  // gives 100. Zero or less means the general limit.
  d->m_MaxBytes = maxBytes > 0 ? std::min(maxBytes, m_Limits.m_MaxDownloadBytes) : m_Limits.m_MaxDownloadBytes;
  return StartDownload(std::move(d));
}

bool SocialConnection::ProbeHeaders(const std::string& url, DownloadListener listener,
                                    std::unique_ptr<util::AbstractFile> output, int32_t tag) {
  auto d = std::make_unique<PendingDownload>();
  d->m_Url = url;
  d->m_Listener = listener;
  d->m_Output = std::move(output);
  d->m_Tag = tag;
  // Turns the transfer into one for headers alone. m_MaxBytes is left unset because WriteHeaders
  // applies the fixed limit for side data instead.
  d->m_HeadersOnly = true;
  return StartDownload(std::move(d));
}

bool SocialConnection::StartDownload(std::unique_ptr<PendingDownload> d) {
  // Without a file from the caller, the bytes are collected in memory, where the listener finds
  // them through the record's m_Output.
  if (!d->m_Output) {
    d->m_Output = std::make_unique<util::MemoryFile>();
    d->m_Output->Open("download", util::eFileFlags::Write | util::eFileFlags::Binary);
  }
  d->m_Handle = Curl().easy_init();
  if (d->m_Handle == nullptr) {
    KL3_LOG(MSG_ERROR, "Unable to start a transfer for ", Scrub(LoggableUrl(d->m_Url)));
    return false;
  }
  d->m_Serial = m_NextSerial++;
  d->m_State = ePendingState::Queued;

  CURL* h = d->m_Handle;
  // A probe brings no file, so it gets the time and speed limits of a request.
  ApplyCommonOptions(h, !d->m_HeadersOnly);
  Curl().easy_setopt(h, CURLOPT_URL, d->m_Url.c_str());
  // The file's time has to be asked for before the transfer, or GetFileTime has nothing to read
  // afterwards.
  Curl().easy_setopt(h, CURLOPT_FILETIME, 1L);
  Curl().easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  Curl().easy_setopt(h, CURLOPT_MAXREDIRS, kMaxRedirects);
  if (d->m_HeadersOnly) {
    Curl().easy_setopt(h, CURLOPT_NOBODY, 1L);
    Curl().easy_setopt(h, CURLOPT_HEADERFUNCTION, &WriteHeaders);
    Curl().easy_setopt(h, CURLOPT_HEADERDATA, d.get());
    Curl().easy_setopt(h, CURLOPT_NOPROGRESS, 1L);
  } else {
    Curl().easy_setopt(h, CURLOPT_WRITEFUNCTION, &WriteDownload);
    Curl().easy_setopt(h, CURLOPT_WRITEDATA, d.get());
    if (d->m_Progress.IsBound()) {
      Curl().easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &ReportProgress);
      Curl().easy_setopt(h, CURLOPT_XFERINFODATA, d.get());
      // libcurl calls the progress function only when this option is 0.
      Curl().easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    } else {
      Curl().easy_setopt(h, CURLOPT_NOPROGRESS, 1L);
    }
    Curl().easy_setopt(h, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(d->m_ResumeOffset));
  }
  if (Curl().multi_add_handle(m_Multi, h) != CURLM_OK) return false;
  m_Downloads.push_back(std::move(d));
  return true;
}

void SocialConnection::Update() {
  // These two come before the early return, since a reply can still be parsing or continuing when
  // no transfer is left. A reply whose parse has just finished can thus be continued in the same
  // Update.
  CompleteParsed();
  ContinueRequests();
  if (m_Requests.empty() && m_Downloads.empty()) return;
  int running = 0;
  Curl().multi_perform(m_Multi, &running);

  // Finished transfers are gathered first and identified by serial, so a
  // listener that removes or starts transfers cannot disturb the walk.
  struct Done {
    uint64_t serial;
    bool isRequest;
    CURLcode result;
  };
  std::vector<Done> done;
  int left = 0;
  while (CURLMsg* msg = Curl().multi_info_read(m_Multi, &left)) {
    // The message belongs to libcurl and does not outlast the removal of its handle, so the serial
    // and the result are copied out.
    if (msg->msg != CURLMSG_DONE) continue;
    uint64_t serial = 0;
    if (FindSerial(m_Requests, msg->easy_handle, serial)) done.push_back({serial, true, msg->data.result});
    else if (FindSerial(m_Downloads, msg->easy_handle, serial)) done.push_back({serial, false, msg->data.result});
  }
  for (const Done& d : done) {
    if (d.isRequest) {
      if (auto request = TakeBySerial(m_Requests, d.serial)) {
        // The handle is taken out before the record is finished, because the record may be freed
        // inside that call.
        Curl().multi_remove_handle(m_Multi, request->m_Handle);
        FinishRequest(std::move(request), d.result);
      }
    } else if (auto download = TakeBySerial(m_Downloads, d.serial)) {
      // Restart may add this same handle again, which libcurl accepts only once it has been
      // removed.
      Curl().multi_remove_handle(m_Multi, download->m_Handle);
      FinishDownload(std::move(download), d.result);
    }
  }
}

void SocialConnection::FinishRequest(std::unique_ptr<PendingRequest> request, int32_t transferResult) {
  PendingRequest* r = request.get();
  // libcurl's refusal of an announced length and CollectReply's own stop end up in the same flag,
  // so both are logged and reported alike.
  if (transferResult == CURLE_FILESIZE_EXCEEDED) r->m_TooLarge = true;
  if (r->m_TooLarge) {
    std::string().swap(r->m_Reply);
    KL3_LOG(MSG_ERROR, "Reply of ", Scrub(LoggableUrl(r->m_Url), r), " is larger than ", r->m_MaxReply,
            " bytes; the request failed");
  } else if (transferResult != CURLE_OK) {
    KL3_LOG(MSG_ERROR, "Request to ", Scrub(LoggableUrl(r->m_Url), r), " failed: ",
            Curl().easy_strerror(static_cast<CURLcode>(transferResult)));
  }
  // Such a failure does not pass through Notify: both listeners are called here, and the record is
  // freed on return without a look at m_Continue.
  if (r->m_TooLarge || transferResult != CURLE_OK) {
    r->m_State = ePendingState::Failed;
    m_ResultListener(eWebResult::FailureTransmission, r);
    r->m_Listener(eWebResult::FailureTransmission, r);
    return;
  }

  curl_off_t sent = 0;
  curl_off_t received = 0;
  Curl().easy_getinfo(r->m_Handle, CURLINFO_TOTAL_TIME, &r->m_TotalTime);
  Curl().easy_getinfo(r->m_Handle, CURLINFO_SIZE_UPLOAD_T, &sent);
  Curl().easy_getinfo(r->m_Handle, CURLINFO_SIZE_DOWNLOAD_T, &received);
  Curl().easy_getinfo(r->m_Handle, CURLINFO_RESPONSE_CODE, &r->m_HttpStatus);
  r->m_BytesSent = static_cast<double>(sent);
  r->m_BytesReceived = static_cast<double>(received);
  // DropListenersOf leaves a request running without a listener; its reply is thrown away here,
  // unparsed.
  if (!r->m_Listener.IsBound()) return;

  r->m_State = ePendingState::Completed;
  // This applies to replies that are not JSON as well: a listener gets just the first line of a
  // longer text.
  r->m_Reply = FirstLine(r->m_Reply);
  // A redirect is never followed for a request, so it is no answer either.
  if (r->m_HttpStatus < 200 || r->m_HttpStatus > 299) {
    Notify(std::move(request), eWebResult::FailureGeneric);
    return;
  }
  // An empty reply counts as success even where JSON was expected, so a listener can get Ok with
  // no document and no result.
  if (!r->m_JsonExpected || r->m_Reply.empty()) {
    Notify(std::move(request), eWebResult::Ok);
    return;
  }
  if (r->m_Reply.size() >= kParseAsideBytes) {
    // The reply goes to the thread and comes back with its document.
    auto job = std::make_shared<ParseJob>();
    // The text moves out with the job, so m_Reply is empty until CompleteParsed puts it back.
    job->m_Text = std::move(r->m_Reply);
    r->m_Parse = job;
    m_Parsing.push_back(std::move(request));
    // The thread captures the job alone and not the request. Removing the request meanwhile leaves
    // the thread with valid memory.
    util::EngineThread([job] {
      job->m_Parsed = job->m_Document->Set(job->m_Text, true);
      job->m_Done = true;
    }).Detach();
    return;
  }
  r->m_Document = std::make_unique<SocialJSON>();
  const bool parsed = r->m_Document->Set(r->m_Reply, true);
  // Classification gets a statement of its own because Notify takes the request over.
  const int32_t code = Classify(*r, parsed);
  Notify(std::move(request), code);
}

int32_t SocialConnection::Classify(PendingRequest& r, bool parsed) {
  if (!parsed) {
    // The document is dropped, so a listener does not mistake what is left of a failed parse for
    // an answer.
    r.m_Document.reset();
    return eWebResult::FailureJson;
  }
  // An "Error" object wins over a "Result" beside it. m_Result then stays unset, but the document
  // is kept for a listener that wants the details.
  if (std::unique_ptr<SocialJSON> error = r.m_Document->GetObject("Error")) {
    return ClassifyErrorTitle(error->GetString("title", ""));
  }
  r.m_Result = r.m_Document->GetObject("Result");
  return eWebResult::Ok;
}

// Hands an outcome to the listeners: failures go to the general listener first, then each outcome
// to the request's own. During these calls the record is in no list, so RemoveRequest does not
// find it and IsRequestPending answers false.
void SocialConnection::Notify(std::unique_ptr<PendingRequest> request, int32_t code) {
  PendingRequest* r = request.get();
  if (code != eWebResult::Ok) m_ResultListener(code, r);
  r->m_Listener(code, r);
  // Tested after the listener ran, so the listener can keep the record by binding m_Continue
  // during its call. Otherwise the record is freed on return and the pointer it was given is dead.
  if (!r->m_Continue.IsBound()) return;
  r->m_Code = code;
  m_Continuing.push_back(std::move(request));
}

void SocialConnection::CompleteParsed() {
  // Gathered first: a listener may cancel what is still listed.
  std::vector<std::unique_ptr<PendingRequest>> ready;
  for (auto it = m_Parsing.begin(); it != m_Parsing.end();) {
    // The request's own fields stay untouched until the flag is set, so the thread and this one do
    // not work on the document together.
    if ((*it)->m_Parse->m_Done) {
      ready.push_back(std::move(*it));
      it = m_Parsing.erase(it);
    } else {
      ++it;
    }
  }
  for (std::unique_ptr<PendingRequest>& request : ready) {
    PendingRequest& r = *request;
    // Its owner went while it was parsed.
    if (!r.m_Listener.IsBound()) continue;
    const std::shared_ptr<ParseJob> job = std::move(r.m_Parse);
    // Reply and document return to the request, which from here on looks like one parsed on the
    // spot.
    r.m_Reply = std::move(job->m_Text);
    r.m_Document = std::move(job->m_Document);
    const int32_t code = Classify(r, job->m_Parsed);
    Notify(std::move(request), code);
  }
}

void SocialConnection::ContinueRequests() {
  // Serials are noted first because a continuation may add or remove records. Those added during
  // the walk wait for the next Update.
  std::vector<uint64_t> serials;
  for (const auto& r : m_Continuing) serials.push_back(r->m_Serial);
  for (const uint64_t serial : serials) {
    const auto find = [&]() -> PendingRequest* {
      for (const auto& r : m_Continuing) {
        if (r->m_Serial == serial) return r.get();
      }
      return nullptr;
    };
    PendingRequest* r = find();
    if (r == nullptr) continue;
    // This runs once per Update, with the code stored by Notify, until the continuation is
    // unbound.
    r->m_Continue(r->m_Code, r);
    // Looked up again: the listener may have let it go.
    r = find();
    // Unbinding m_Continue is how a listener says it has finished. The returned pointer is
    // discarded, which frees the record.
    if (r != nullptr && !r->m_Continue.IsBound()) TakeBySerial(m_Continuing, serial);
  }
}

void SocialConnection::FinishDownload(std::unique_ptr<PendingDownload> download, int32_t transferResult) {
  PendingDownload* d = download.get();
  int32_t code = eWebResult::Ok;
  // When Restart succeeds it has taken the record over, so nothing here may touch it again. When
  // it fails, the record is still held here and is reported below.
  if (transferResult == CURLE_RANGE_ERROR && d->m_ResumeOffset > 0 && Restart(download)) return;
  // This is tested before the transfer result, since for libcurl the stop is merely a write error.
  if (d->m_TooLarge) {
    KL3_LOG(MSG_ERROR, "Download of ", Scrub(LoggableUrl(d->m_Url)), " ran past its cap of ", d->m_MaxBytes,
            " bytes; stopped and dropped");
    code = eWebResult::FailureGeneric;
  } else if (transferResult != CURLE_OK && (d->m_StatusAccepted || !d->m_StatusChecked)) {
    // An error page cut short is still the error page, judged below.
    KL3_LOG(MSG_ERROR, "Download of ", Scrub(LoggableUrl(d->m_Url)), " failed: ",
            Curl().easy_strerror(static_cast<CURLcode>(transferResult)));
    code = eWebResult::FailureTransmission;
  } else {
    // A file without a body never reached WriteDownload, and a probe has no body at all, so their
    // status is judged here.
    CheckStatus(*d);
    if (d->m_WriteFailed) {
      code = eWebResult::FailureTransmission;
    } else if (!d->m_StatusAccepted) {
      KL3_LOG(MSG_ERROR, "Download of ", Scrub(LoggableUrl(d->m_Url)), " answered ",
              static_cast<int32_t>(d->m_HttpStatus));
      code = eWebResult::FailureGeneric;
    } else {
      d->m_State = ePendingState::Completed;
    }
  }
  // The record, its handle and its output are freed on return. The listener has to take what it
  // needs during the call, the file time included.
  d->m_Listener(code, d);
}

bool SocialConnection::Restart(std::unique_ptr<PendingDownload>& download) {
  // The server sends the whole file instead of the rest: the bytes held are
  // dropped and the same transfer runs again from the first byte.
  PendingDownload* d = download.get();
  KL3_LOG(MSG_WARNING, "Server ignored the resume offset of ", Scrub(LoggableUrl(d->m_Url)), "; downloading it whole");
  // The name is copied before the file is closed, because reopening needs it.
  const std::string name = d->m_Output->GetName();
  d->m_Output->Close();
  if (!d->m_Output->Open(name, util::eFileFlags::Write | util::eFileFlags::Binary)) return false;
  // With the offset at 0, FinishDownload cannot come back here for this record, so a download
  // starts over once at most.
  d->m_ResumeOffset = 0;
  d->m_Written = 0;
  d->m_StatusChecked = false;
  d->m_StatusAccepted = false;
  d->m_State = ePendingState::Queued;
  // The handle keeps its other options, so only the offset has to be set again.
  Curl().easy_setopt(d->m_Handle, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(0));
  if (Curl().multi_add_handle(m_Multi, d->m_Handle) != CURLM_OK) return false;
  // Ownership moves only at this point. Each failure above leaves the record with the caller.
  m_Downloads.push_back(std::move(download));
  return true;
}

// Compares the whole URL and returns the first match; probes are found too, since they share the
// list. The pointer is borrowed and ends with the record.
SocialConnection::PendingDownload* SocialConnection::FindDownload(const std::string& url) const {
  for (const auto& d : m_Downloads) {
    if (d->m_Url == url) return d.get();
  }
  return nullptr;
}

// An unknown pointer is ignored, and no listener is called. This is not for use from a progress
// listener: that one runs inside multi_perform, where libcurl refuses to remove a handle.
void SocialConnection::RemoveDownload(PendingDownload* download) {
  for (auto it = m_Downloads.begin(); it != m_Downloads.end(); ++it) {
    if (it->get() != download) continue;
    Curl().multi_remove_handle(m_Multi, download->m_Handle);
    m_Downloads.erase(it);
    return;
  }
}

void SocialConnection::RemoveRequest(PendingRequest* request) {
  // Only records in this first list still have their handle in the multi handle, so only they need
  // the removal before they are freed.
  for (auto it = m_Requests.begin(); it != m_Requests.end(); ++it) {
    if (it->get() != request) continue;
    Curl().multi_remove_handle(m_Multi, request->m_Handle);
    m_Requests.erase(it);
    return;
  }
  // Out of the multi handle already; a parse still running ends on its own.
  for (auto* list : {&m_Parsing, &m_Continuing}) {
    for (auto it = list->begin(); it != list->end(); ++it) {
      if (it->get() != request) continue;
      list->erase(it);
      return;
    }
  }
}

void SocialConnection::CancelAllRequests() {
  // The handles go first, since clearing the list frees them.
  for (const auto& r : m_Requests) Curl().multi_remove_handle(m_Multi, r->m_Handle);
  m_Requests.clear();
  m_Parsing.clear();
  m_Continuing.clear();
}

void SocialConnection::CancelAllDownloads() {
  for (const auto& d : m_Downloads) Curl().multi_remove_handle(m_Multi, d->m_Handle);
  m_Downloads.clear();
}

// For an object about to go away while its requests are still under way. The transfers run on, and
// their records are freed without a call when their turn comes. It covers requests; a download is
// let go through RemoveDownload or CancelAllDownloads.
void SocialConnection::DropListenersOf(const void* object) {
  for (auto* list : {&m_Requests, &m_Parsing, &m_Continuing}) {
    for (const auto& r : *list) {
      if (r->m_Listener.GetObject() == object) r->m_Listener = RequestListener();
      if (r->m_Continue.GetObject() == object) r->m_Continue = RequestListener();
    }
  }
}

long SocialConnection::GetFileTime(const PendingDownload* download) {
  if (download == nullptr || download->m_Handle == nullptr) return 0;
  // Stays -1 when the server gave no time, the same value a failed query returns; 0 stands for a
  // missing record or handle.
  curl_off_t time = -1;
  if (Curl().easy_getinfo(download->m_Handle, CURLINFO_FILETIME_T, &time) != CURLE_OK) return -1;
  return static_cast<long>(time);
}

const char* SocialConnection::GetResultName(int32_t code) {
  // The code is used as the index, so the order has to follow the values of eWebResult. Codes 0 to
  // 7 have a name; -1 and 8 give null.
  static const char* const kNames[] = {
      "RESULT_OK",
      "RESULT_FAILURE_GENERIC",
      "RESULT_FAILURE_TRANSMISSION",
      "RESULT_FAILURE_DENIED",
      "RESULT_FAILURE_JSON",
      "RESULT_FAILURE_LOGIC",
      "RESULT_FAILURE_INVALID_SESSION",
      "RESULT_FAILURE_SESSION_FORCE_CLOSED",
  };
  if (code < 0 || code >= static_cast<int32_t>(sizeof(kNames) / sizeof(kNames[0]))) return nullptr;
  return kNames[code];
}

int32_t SocialConnection::ClassifyErrorTitle(const std::string& title) {
  if (title == "INVALID_SESSION") return eWebResult::FailureInvalidSession;
  if (title == "SESSION_FORCE_CLOSED") return eWebResult::FailureSessionForceClosed;
  // Titles are compared exactly, case included. An unknown or empty title is treated as an error
  // of the request itself and not of the session.
  return eWebResult::FailureLogic;
}

std::string SocialConnection::MaskSecretMembers(const std::string& body) { return MaskSecretMembers(body, nullptr); }

std::string SocialConnection::MaskSecretMembers(const std::string& body, std::vector<std::string>* values) {
  std::string out;
  out.reserve(body.size());
  size_t i = 0;
  // Scans the raw text for quoted strings instead of parsing it, so it also works on broken JSON
  // or on a page with JSON inside.
  while (i < body.size()) {
    if (body[i] != '"') {
      out.push_back(body[i++]);
      continue;
    }
    const size_t close = StringEnd(body, i);
    if (close == std::string::npos) {
      out.append(body, i, std::string::npos);
      break;
    }
    out.append(body, i, close + 1 - i);
    const std::string_view name(body.data() + i + 1, close - i - 1);
    i = close + 1;
    size_t j = i;
    while (j < body.size() && std::isspace(static_cast<unsigned char>(body[j]))) ++j;
    // A string counts as a name only when a colon follows. For any other string the scan goes on
    // right behind it, which also reaches members of nested objects.
    if (j >= body.size() || body[j] != ':' || !IsSecretMember(name)) continue;
    ++j;
    while (j < body.size() && std::isspace(static_cast<unsigned char>(body[j]))) ++j;
    out.append(body, i, j - i);
    size_t valueEnd = j;
    if (j < body.size() && body[j] == '"') {
      const size_t end = StringEnd(body, j);
      // A cut-off value is masked to the end of the text.
      valueEnd = end == std::string::npos ? body.size() : end + 1;
      // An empty value has its closing quote at j + 1 and adds nothing to values.
      const size_t last = end == std::string::npos ? body.size() : end;
      if (values != nullptr && last > j + 1) values->push_back(body.substr(j + 1, last - j - 1));
      // {"sid":"ab12","n":3} becomes {"sid":"***","n":3}, and values receives ab12.
      out += "\"***\"";
    } else {
      // A value without quotes runs up to the next comma, bracket or space: {"key":42} becomes
      // {"key":***}.
      while (valueEnd < body.size() && body[valueEnd] != ',' && body[valueEnd] != '}' && body[valueEnd] != ']' &&
             !std::isspace(static_cast<unsigned char>(body[valueEnd]))) {
        ++valueEnd;
      }
      if (valueEnd > j) out += "***";
      if (values != nullptr && valueEnd > j) values->push_back(body.substr(j, valueEnd - j));
    }
    // The scan resumes behind the value, so a quote inside it is not taken for the start of
    // another string.
    i = valueEnd;
  }
  return out;
}

void SocialConnection::AddSecret(const std::string& secret) {
  if (secret.empty()) return;
  const auto known = std::find(m_Secrets.begin(), m_Secrets.end(), secret);
  // A secret added again moves to the back. Beyond kMaxSecrets the front one is dropped, which is
  // the one whose last adding lies furthest back.
  if (known != m_Secrets.end()) m_Secrets.erase(known);
  m_Secrets.push_back(secret);
  if (m_Secrets.size() > kMaxSecrets) m_Secrets.pop_front();
}

void SocialConnection::AddSecretsOf(const SocialJSON& document) {
  // An explicit stack replaces recursion, so a deeply nested reply does not use up the call stack.
  std::vector<const util::JsonNode*> open;
  if (document.GetNode() != nullptr) open.push_back(document.GetNode());
  while (!open.empty()) {
    const util::JsonNode* node = open.back();
    open.pop_back();
    for (const util::JsonNode* child = node->m_Child; child != nullptr; child = child->m_Next) {
      // Only the low byte is compared as the type; higher bits are ignored.
      const int32_t type = child->m_Type & 0xff;
      if (type == util::eJsonType::Array || type == util::eJsonType::Object) {
        open.push_back(child);
      } else if (type == util::eJsonType::String && child->m_Name != nullptr && child->m_ValueString != nullptr &&
                 IsSecretMember(child->m_Name)) {
        AddSecret(child->m_ValueString);
      }
    }
  }
}

std::string SocialConnection::Scrub(const std::string& text, const PendingRequest* request) const {
  // A value masked by its member's name is masked where the text quotes it
  // elsewhere, too.
  std::vector<std::string> quoted;
  // Names are masked first, while the text still has its quotes and members in place; the values
  // found on the way then join the search below.
  std::string out = MaskSecretMembers(text, &quoted);
  std::vector<std::string> secrets;
  const auto add = [&secrets](const std::string& secret) {
    if (secret.empty()) return;
    // A page may quote a secret as sent, decoded, or escaped afresh.
    for (std::string form : {secret, Unescape(secret), Escape(secret)}) {
      if (!form.empty()) secrets.push_back(std::move(form));
    }
    std::string plus = Escape(secret);
    ReplaceAll(plus, "%20", "+");
    secrets.push_back(std::move(plus));
  };
  for (const std::string& secret : m_Secrets) add(secret);
  // Short values ("1", "yes") would mask ordinary words; secrets are longer.
  for (const std::string& secret : quoted) {
    // A quoted value of 5 characters is masked beside its name only, one of 6 wherever it appears.
    // Secrets added through AddSecret have no such minimum.
    if (secret.size() >= kMinQuotedSecret) add(secret);
  }
  // The request's own parameters are covered even if they were never added as secrets, since an
  // error page may repeat what was sent.
  if (request != nullptr) {
    for (const WebRequest::Param& param : request->m_Request.GetParams()) {
      if (IsSecretParam(param.first)) add(param.second);
    }
  }
  // Longest first, so a secret that holds another is masked whole.
  std::sort(secrets.begin(), secrets.end(),
            [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  // With "abcdef" and "abcdefgh" both known, replacing the shorter one first would leave "***gh"
  // in the text.
  for (const std::string& secret : secrets) ReplaceAll(out, secret, "***");
  return out;
}

bool SocialConnection::IsRequestPending(uint64_t serial) const {
  // Zero is answered without a search. Downloads draw from the same counter but are not looked at,
  // so their serials give false.
  if (serial == 0) return false;
  const auto has = [serial](const auto& list) {
    return std::any_of(list.begin(), list.end(), [serial](const auto& r) { return r->m_Serial == serial; });
  };
  return has(m_Requests) || has(m_Parsing) || has(m_Continuing);
}

std::string SocialConnection::LoggableUrl(const std::string& url) {
  // "user:pass@host/path?q=1" first loses everything from the question mark on and then the part
  // up to the "@", which leaves "host/path".
  std::string out = url.substr(0, url.find_first_of("?#"));
  const size_t scheme = out.find("://");
  const size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
  const size_t hostEnd = out.find('/', hostStart);
  // The search runs backwards from the end of the host, so an "@" in the path is left alone and
  // one inside a password does not end the cut too early.
  const size_t at = out.rfind('@', hostEnd == std::string::npos ? std::string::npos : hostEnd);
  if (at != std::string::npos && at >= hostStart) out.erase(hostStart, at + 1 - hostStart);
  return out;
}

}  // namespace web
