#pragma once
// The program's one HTTP client. Every transfer runs on libcurl's multi
// interface: callers queue a transfer and return at once, the owner of the
// pump calls Update once per frame, and every listener runs inside that call
// on the main thread. Only https is spoken, for requests and redirects alike,
// with peer and host verification always on.

#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "engine/util/abstract_file.h"
#include "engine/util/delegate.h"
#include "engine/web/social_json.h"
#include "engine/web/web_request.h"

typedef void CURL;
typedef void CURLM;
struct curl_slist;

namespace web {

struct eWebResult {
  enum Val : int32_t {
    Ok = 0,                     // RESULT_OK
    FailureGeneric = 1,         // a status outside 2xx, a download not answered 200/206 or past its size
    FailureTransmission = 2,    // the transfer failed, timed out, trickled, was cut short or ran past the reply cap
    FailureDenied = 3,          // for the client's users; never produced here
    FailureJson = 4,            // JSON expected and the reply does not parse
    FailureLogic = 5,           // an "Error" object with any other title
    FailureInvalidSession = 6,  // "Error" title INVALID_SESSION
    FailureSessionForceClosed = 7,
  };
};

class SocialConnection {
 public:
  struct PendingRequest;
  struct PendingDownload;
  struct ParseJob;
  using RequestListener = util::Delegate<void(int32_t, PendingRequest*)>;
  using DownloadListener = util::Delegate<void(int32_t, PendingDownload*)>;
  using ProgressListener = util::Delegate<void(float, PendingDownload*)>;

  struct ePendingState {
    enum Val : int32_t {
      None = 0,
      Queued = 1,  // "started" for downloads
      Receiving = 2,
      Completed = 3,
      Failed = 4,
    };
  };

  struct PendingRequest {
    PendingRequest();
    ~PendingRequest();
    PendingRequest(const PendingRequest&) = delete;
    PendingRequest& operator=(const PendingRequest&) = delete;

    int32_t m_State = ePendingState::None;
    WebRequest m_Request;
    std::string m_Url;
    // The reply's first non-empty line once the transfer has finished.
    std::string m_Reply;
    std::unique_ptr<SocialJSON> m_Document;
    // The reply's "Result" member when it is an array or an object.
    std::unique_ptr<SocialJSON> m_Result;
    RequestListener m_Listener;
    int32_t m_Tag = 0;
    bool m_JsonExpected = true;
    double m_TotalTime = 0.0;
    double m_BytesSent = 0.0;
    double m_BytesReceived = 0.0;
    long m_HttpStatus = 0;

    // A listener whose work on a large reply goes on in later frames binds
    // this before it returns: the record is kept, and each Update calls it
    // with the same code until it unbinds it. m_ResumeAt is where its walk
    // of the reply stands (SocialJSON::ForEachChildUntil).
    RequestListener m_Continue;
    const util::JsonNode* m_ResumeAt = nullptr;
    int32_t m_Code = 0;

    CURL* m_Handle = nullptr;
    curl_slist* m_Headers = nullptr;
    uint64_t m_Serial = 0;
    size_t m_UploadPos = 0;
    // A large reply is parsed on a thread of its own while this is set.
    std::shared_ptr<ParseJob> m_Parse;
    // The reply may not grow past this; a larger one ends the transfer.
    size_t m_MaxReply = 0;
    bool m_TooLarge = false;
  };

  struct PendingDownload {
    PendingDownload();
    ~PendingDownload();
    PendingDownload(const PendingDownload&) = delete;
    PendingDownload& operator=(const PendingDownload&) = delete;

    int32_t m_State = ePendingState::None;
    std::string m_Url;
    DownloadListener m_Listener;
    ProgressListener m_Progress;
    std::unique_ptr<util::AbstractFile> m_Output;
    int32_t m_ResumeOffset = 0;
    int32_t m_Tag = 0;
    long m_HttpStatus = 0;
    // The most the whole file may hold, resumed bytes included. A file that
    // would grow past it is stopped there.
    int64_t m_MaxBytes = 0;
    int64_t m_Written = 0;
    bool m_TooLarge = false;

    CURL* m_Handle = nullptr;
    uint64_t m_Serial = 0;
    bool m_HeadersOnly = false;
    // Set once the status of the answer that carries the body is known.
    bool m_StatusChecked = false;
    bool m_StatusAccepted = false;
    bool m_WriteFailed = false;
  };

  // Read once when a client is made; start-up sets them before anything asks
  // for the client.
  static bool s_Pipelining;
  static bool s_SendEmptyExpect;
  // The debug-key parameter is honoured only when the application says it is
  // a developer build.
  static bool s_DeveloperBuild;

  static SocialConnection& Instance();

  // The program uses Instance; tests make clients of their own.
  SocialConnection();
  ~SocialConnection();
  SocialConnection(const SocialConnection&) = delete;
  SocialConnection& operator=(const SocialConnection&) = delete;

  // False, with nothing queued, for a method outside GET, POST, DELETE, PUT.
  bool SendRequest(const WebRequest& request, RequestListener listener, int32_t tag, bool jsonExpected);
  // Takes the output file; without one the bytes go to a memory file named
  // "download". A resume offset above 0 asks for the rest from that byte.
  // maxBytes above 0 is the size the file may reach at most; the client's
  // own cap holds whatever is asked.
  bool DownloadFile(const std::string& url, DownloadListener listener, ProgressListener progress,
                    std::unique_ptr<util::AbstractFile> output, int32_t resumeOffset, int32_t tag,
                    int64_t maxBytes = 0);
  // A headers-only transfer whose product is the server's file time.
  bool ProbeHeaders(const std::string& url, DownloadListener listener,
                    std::unique_ptr<util::AbstractFile> output, int32_t tag);

  // One step of every transfer, then the finished ones are completed.
  void Update();

  PendingDownload* FindDownload(const std::string& url) const;
  // No listener is called for what is removed or cancelled.
  void RemoveDownload(PendingDownload* download);
  void RemoveRequest(PendingRequest* request);
  void CancelAllRequests();
  void CancelAllDownloads();
  // The requests still run, but nothing bound to the object hears of them:
  // for an owner of listeners that goes away before its requests end.
  void DropListenersOf(const void* object);

  // Requests being parsed or worked through by their listeners count.
  size_t PendingRequestCount() const { return m_Requests.size() + m_Parsing.size() + m_Continuing.size(); }
  // A reply at least this long is parsed off the caller's thread: it would
  // take a frame's time.
  static constexpr size_t kParseAsideBytes = 64 << 10;
  size_t PendingDownloadCount() const { return m_Downloads.size(); }

  // Seconds since 1970 from the server's Last-Modified; -1 when it sent none,
  // 0 when the download has no transfer.
  static long GetFileTime(const PendingDownload* download);
  // "RESULT_OK" ... for 0..7, null otherwise.
  static const char* GetResultName(int32_t code);
  // Exact titles only: 6, 7, else 5.
  static int32_t ClassifyErrorTitle(const std::string& title);
  // Scheme, host and path only: queries and user parts carry session ids and
  // keys, which never go into the log.
  static std::string LoggableUrl(const std::string& url);
  // The values of JSON members that carry a session, a password or a key,
  // masked by the members' names alone.
  static std::string MaskSecretMembers(const std::string& body);
  // The same, also handing out the values it masked.
  static std::string MaskSecretMembers(const std::string& body, std::vector<std::string>* values);

  void SetDefaultBaseUrl(std::string url) { m_DefaultBaseUrl = std::move(url); }
  const std::string& GetDefaultBaseUrl() const { return m_DefaultBaseUrl; }
  void SetUserAgent(std::string agent) { m_UserAgent = std::move(agent); }
  void SetDebugKey(std::string key) { m_DebugKey = std::move(key); }
  // What keeps a dead, silent or trickling peer from holding a transfer for
  // good, and a huge reply from filling memory. A transfer fails once it has
  // run its whole time, or when it averages fewer than the low-speed bytes a
  // second over the low-speed window. Header probes count as requests.
  struct Limits {
    long m_ConnectSeconds = 15;
    long m_RequestSeconds = 30;
    long m_RequestLowSpeedBytes = 64;
    long m_RequestLowSpeedSeconds = 10;
    long m_DownloadSeconds = 3600;
    long m_DownloadLowSpeedBytes = 1024;
    long m_DownloadLowSpeedSeconds = 30;
    // A request's reply past this many bytes fails the request.
    uint32_t m_MaxReplyBytes = 4u << 20;
    // The most any download may bring when its caller names a smaller cap
    // or none: file sizes and resume offsets are 32-bit here.
    int64_t m_MaxDownloadBytes = int64_t{1} << 31;
  };
  // Taken by transfers started afterwards.
  void SetLimits(const Limits& limits) { m_Limits = limits; }
  const Limits& GetLimits() const { return m_Limits; }
  // Seconds to connect, and the low-speed window of every transfer.
  void SetTimeouts(long connectSeconds, long lowSpeedSeconds) {
    m_Limits.m_ConnectSeconds = connectSeconds;
    m_Limits.m_RequestLowSpeedSeconds = lowSpeedSeconds;
    m_Limits.m_DownloadLowSpeedSeconds = lowSpeedSeconds;
  }
  // A CA file trusted beside the system's certificate folder, for a user's
  // own server; empty for the system store alone. Verification stays on.
  void SetExtraCaFile(std::string path) { m_CaFile = std::move(path); }
  const std::string& GetExtraCaFile() const { return m_CaFile; }

  // The one scrubber of every log line that quotes a request or a reply:
  // the values of secret members and parameters (by name), and every secret
  // the client was told of, wherever it stands, as it is and URL-escaped,
  // become "***". The request's own secret parameters count too.
  std::string Scrub(const std::string& text, const PendingRequest* request = nullptr) const;
  // Secrets the client holds: session ids, passwords, keys, signatures. The
  // latest ones are kept; an empty text is ignored.
  void AddSecret(const std::string& secret);
  // Every text value of a secret member anywhere in a reply (session ids,
  // tokens, refresh tokens, keys): for a reply that hands them out.
  void AddSecretsOf(const SocialJSON& document);
  static constexpr size_t kMaxSecrets = 64;
  // Serial numbers of requests: the one sent last, and whether one still runs.
  uint64_t GetLastRequestSerial() const { return m_LastRequestSerial; }
  bool IsRequestPending(uint64_t serial) const;

  // Hears every failed API request before its own listener; its owner binds it.
  RequestListener m_ResultListener;

 private:
  void ApplyCommonOptions(CURL* handle, bool bulk) const;
  void FinishRequest(std::unique_ptr<PendingRequest> request, int32_t transferResult);
  // The result code of a parsed reply; keeps its "Result".
  static int32_t Classify(PendingRequest& request, bool parsed);
  // Hands the code to the listeners; keeps the record while it continues.
  void Notify(std::unique_ptr<PendingRequest> request, int32_t code);
  void CompleteParsed();
  void ContinueRequests();
  void FinishDownload(std::unique_ptr<PendingDownload> download, int32_t transferResult);
  bool StartDownload(std::unique_ptr<PendingDownload> download);
  bool Restart(std::unique_ptr<PendingDownload>& download);

  CURLM* m_Multi = nullptr;
  std::list<std::unique_ptr<PendingRequest>> m_Requests;
  // Finished transfers whose reply is being parsed, and those whose
  // listeners go on in later frames.
  std::list<std::unique_ptr<PendingRequest>> m_Parsing;
  std::list<std::unique_ptr<PendingRequest>> m_Continuing;
  std::list<std::unique_ptr<PendingDownload>> m_Downloads;
  std::string m_DefaultBaseUrl;
  std::string m_UserAgent;
  std::string m_DebugKey;
  std::string m_CaFile;
  Limits m_Limits;
  std::deque<std::string> m_Secrets;
  uint64_t m_NextSerial = 1;
  uint64_t m_LastRequestSerial = 0;
};

}  // namespace web
