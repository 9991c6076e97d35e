#pragma once
// What one API call asks of the web client: where it goes, how, and with which
// parameters. A plain value; the client copies it when the call is sent.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace web {

struct eWebMethod {
  enum Val : int32_t {
    Get = 0,
    Post = 1,
    Delete = 2,
    Put = 3,
  };
};

class WebRequest {
 public:
  using Param = std::pair<std::string, std::string>;

  WebRequest() = default;
  // The usual form: a path under the client's base URL.
  explicit WebRequest(std::string path) : m_Path(std::move(path)) {}
  // A whole endpoint address given as the base URL, path left empty.
  struct BaseUrlTag {};
  WebRequest(BaseUrlTag, std::string baseUrl) : m_BaseUrl(std::move(baseUrl)) {}

  // Replaces the value of a parameter of the same name (letter case ignored)
  // or appends the pair. Escaping goes through libcurl so the form matches
  // what the transfer itself would produce.
  void AddParam(const std::string& name, const std::string& value, bool escape);
  void AddIntParam(const std::string& name, int32_t value);
  void AddUInt64Param(const std::string& name, uint64_t value);
  // The first parameter whose case-ignoring name hash equals the name's; an
  // empty name finds nothing.
  Param* FindParam(const std::string& name);
  const Param* FindParam(const std::string& name) const;

  // Base URL (the request's own, else the client's default) then the path.
  std::string GetUrl(const std::string& defaultBaseUrl) const;
  // GET, DELETE, PUT: the URL with "?" and the parameters when there are any.
  // POST: the parameter list alone. Any other method: empty.
  std::string GetQuery(const std::string& defaultBaseUrl) const;
  // GetQuery for GET, DELETE and PUT, the bare URL for POST, else empty.
  std::string GetTransferUrl(const std::string& defaultBaseUrl) const;
  // "name=value" joined by "&"; a nameless parameter gives its value alone.
  std::string GetParamList() const;

  void SetPath(std::string path) { m_Path = std::move(path); }
  void SetBody(std::string body) { m_Body = std::move(body); }
  void SetHeaderLines(std::vector<std::string> lines) { m_HeaderLines = std::move(lines); }
  void SetMethod(int32_t method) { m_Method = method; }
  void SetBaseUrl(std::string baseUrl) { m_BaseUrl = std::move(baseUrl); }
  void SetDebug(bool debug) { m_Debug = debug; }

  const std::string& GetPath() const { return m_Path; }
  const std::string& GetBody() const { return m_Body; }
  const std::vector<std::string>& GetHeaderLines() const { return m_HeaderLines; }
  const std::vector<Param>& GetParams() const { return m_Params; }
  int32_t GetMethod() const { return m_Method; }
  const std::string& GetBaseUrl() const { return m_BaseUrl; }
  bool GetDebug() const { return m_Debug; }

 private:
  std::string m_Path;
  std::string m_Body;
  std::vector<std::string> m_HeaderLines;
  std::vector<Param> m_Params;
  int32_t m_Method = eWebMethod::Get;
  std::string m_BaseUrl;
  bool m_Debug = true;
};

}  // namespace web
