/*
 * Turns one call's base URL, path and parameters into the text a transfer needs. Values are
 * escaped as they are added, so the getters only join strings. The method decides where the
 * parameters go: behind the URL for GET, DELETE and PUT, or for POST into GetQuery's result, with
 * GetTransferUrl giving the bare address.
 */
#include "engine/web/web_request.h"

#include <cinttypes>
#include <cstdio>

#include "engine/num/hash.h"
#include "engine/web/curl_library.h"

namespace web {

namespace {

std::string Escape(const std::string& value) {
  if (value.empty()) return value;
  // A null handle is allowed here: escaping needs no transfer.
  char* escaped = Curl().easy_escape(nullptr, value.data(), static_cast<int>(value.size()));
  // A failed escape gives an empty value.
  if (escaped == nullptr) return std::string();
  std::string out(escaped);
  // The buffer belongs to libcurl and must go back through its own free, after the copy is made.
  Curl().free(escaped);
  return out;
}

}  // namespace

void WebRequest::AddParam(const std::string& name, const std::string& value, bool escape) {
  std::string text = escape ? Escape(value) : value;
  if (Param* existing = FindParam(name)) {
    // The pair keeps its place and first spelling: "Count" then "count" leaves one "Count" with
    // the newer value.
    existing->second = std::move(text);
    return;
  }
  m_Params.emplace_back(name, std::move(text));
}

void WebRequest::AddIntParam(const std::string& name, int32_t value) {
  // The longest value, -2147483648, takes 11 characters and the terminator.
  char text[16];
  std::snprintf(text, sizeof(text), "%" PRId32, value);
  AddParam(name, text, false);
}

void WebRequest::AddUInt64Param(const std::string& name, uint64_t value) {
  // The largest value has 20 digits, plus the terminator.
  char text[24];
  std::snprintf(text, sizeof(text), "%" PRIu64, value);
  AddParam(name, text, false);
}

WebRequest::Param* WebRequest::FindParam(const std::string& name) {
  // Casting const away is sound because this object is not const here.
  return const_cast<Param*>(static_cast<const WebRequest*>(this)->FindParam(name));
}

const WebRequest::Param* WebRequest::FindParam(const std::string& name) const {
  if (name.empty()) return nullptr;
  const uint32_t hash = num::HashString(name, true);
  for (const Param& p : m_Params) {
    if (num::HashString(p.first, true) == hash) return &p;
  }
  return nullptr;
}

std::string WebRequest::GetUrl(const std::string& defaultBaseUrl) const {
  return (m_BaseUrl.empty() ? defaultBaseUrl : m_BaseUrl) + m_Path;
}

std::string WebRequest::GetParamList() const {
  std::string list;
  for (const Param& p : m_Params) {
    if (!list.empty()) list += '&';
    if (!p.first.empty()) {
      list += p.first;
      list += '=';
    }
    list += p.second;
  }
  return list;
}

std::string WebRequest::GetQuery(const std::string& defaultBaseUrl) const {
  switch (m_Method) {
    case eWebMethod::Get:
    case eWebMethod::Delete:
    case eWebMethod::Put: {
      std::string url = GetUrl(defaultBaseUrl);
      if (!m_Params.empty()) url += "?" + GetParamList();
      return url;
    }
    case eWebMethod::Post:
      return GetParamList();
    default:
      return std::string();
  }
}

std::string WebRequest::GetTransferUrl(const std::string& defaultBaseUrl) const {
  switch (m_Method) {
    case eWebMethod::Get:
    case eWebMethod::Delete:
    case eWebMethod::Put:
      return GetQuery(defaultBaseUrl);
    case eWebMethod::Post:
      return GetUrl(defaultBaseUrl);
    default:
      return std::string();
  }
}

}  // namespace web
