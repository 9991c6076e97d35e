/*
 * Fills one table of libcurl function pointers at run time and hands the same table to every
 * caller. Curl() runs Load() once; Load() opens the shared object and binds each name, and both of
 * its failures end in Unloaded(), a table of fallback functions. Callers can therefore call
 * through the pointers without a null check. The table is never partly real: one name that does
 * not bind discards the lot.
 */
#include "engine/web/curl_library.h"

#include <cstdarg>

#include "engine/platform/system/shared_library.h"
#include "engine/util/logger.h"

namespace web {
namespace {

// What the calls answer without the library: libcurl's own answers for a
// handle it does not accept.
CURLcode NoGlobalInit(long) { return CURLE_FAILED_INIT; }
CURL* NoEasyInit() { return nullptr; }
// The ellipsis is part of the type: curl_easy_setopt is variadic, and a function with three fixed
// parameters would not convert to its pointer.
CURLcode NoEasySetopt(CURL*, CURLoption, ...) { return CURLE_FAILED_INIT; }
CURLcode NoEasyGetinfo(CURL*, CURLINFO, ...) { return CURLE_FAILED_INIT; }
void NoEasyCleanup(CURL*) {}
const char* NoEasyStrerror(CURLcode) { return "the network library could not be loaded"; }
char* NoEasyEscape(CURL*, const char*, int) { return nullptr; }
char* NoEasyUnescape(CURL*, const char*, int, int*) { return nullptr; }
void NoFree(void*) {}
curl_slist* NoSlistAppend(curl_slist*, const char*) { return nullptr; }
void NoSlistFreeAll(curl_slist*) {}
CURLM* NoMultiInit() { return nullptr; }
CURLMcode NoMultiSetopt(CURLM*, CURLMoption, ...) { return CURLM_BAD_HANDLE; }
// Serves both multi_add_handle and multi_remove_handle, which share one signature.
CURLMcode NoMultiHandle(CURLM*, CURL*) { return CURLM_BAD_HANDLE; }
CURLMcode NoMultiPerform(CURLM*, int* running) {
  // A caller that loops until nothing is running ends at once instead of reading a count nobody
  // set.
  if (running) *running = 0;
  return CURLM_BAD_HANDLE;
}
CURLMsg* NoMultiInfoRead(CURLM*, int* left) {
  if (left) *left = 0;
  return nullptr;
}
CURLMcode NoMultiCleanup(CURLM*) { return CURLM_BAD_HANDLE; }

// Has to assign each pointer: one added to CurlLibrary but not here stays null and crashes its
// first caller.
CurlLibrary Unloaded() {
  CurlLibrary c;
  c.global_init = NoGlobalInit;
  c.easy_init = NoEasyInit;
  c.easy_setopt = NoEasySetopt;
  c.easy_getinfo = NoEasyGetinfo;
  c.easy_cleanup = NoEasyCleanup;
  c.easy_strerror = NoEasyStrerror;
  c.easy_escape = NoEasyEscape;
  c.easy_unescape = NoEasyUnescape;
  c.free = NoFree;
  c.slist_append = NoSlistAppend;
  c.slist_free_all = NoSlistFreeAll;
  c.multi_init = NoMultiInit;
  c.multi_setopt = NoMultiSetopt;
  c.multi_add_handle = NoMultiHandle;
  c.multi_remove_handle = NoMultiHandle;
  c.multi_perform = NoMultiPerform;
  c.multi_info_read = NoMultiInfoRead;
  c.multi_cleanup = NoMultiCleanup;
  return c;
}

CurlLibrary Load() {
  // Static, because the bound pointers lead into the library's code and must not outlive it.
  static const platform::SharedLibrary library("libcurl.so.4");
  if (!library.IsOpen()) {
    KL3_LOG(MSG_ERROR, "The network library could not be loaded (", library.Error(), "); no transfer can be made");
    return Unloaded();
  }
  CurlLibrary c;
  // The chain stops at the first name that fails to bind, so the pointers after it are still null.
  const bool all = library.Bind("curl_global_init", &c.global_init) && library.Bind("curl_easy_init", &c.easy_init) &&
                   library.Bind("curl_easy_setopt", &c.easy_setopt) &&
                   library.Bind("curl_easy_getinfo", &c.easy_getinfo) &&
                   library.Bind("curl_easy_cleanup", &c.easy_cleanup) &&
                   library.Bind("curl_easy_strerror", &c.easy_strerror) &&
                   library.Bind("curl_easy_escape", &c.easy_escape) &&
                   library.Bind("curl_easy_unescape", &c.easy_unescape) && library.Bind("curl_free", &c.free) &&
                   library.Bind("curl_slist_append", &c.slist_append) &&
                   library.Bind("curl_slist_free_all", &c.slist_free_all) &&
                   library.Bind("curl_multi_init", &c.multi_init) &&
                   library.Bind("curl_multi_setopt", &c.multi_setopt) &&
                   library.Bind("curl_multi_add_handle", &c.multi_add_handle) &&
                   library.Bind("curl_multi_remove_handle", &c.multi_remove_handle) &&
                   library.Bind("curl_multi_perform", &c.multi_perform) &&
                   library.Bind("curl_multi_info_read", &c.multi_info_read) &&
                   library.Bind("curl_multi_cleanup", &c.multi_cleanup);
  if (!all) {
    KL3_LOG(MSG_ERROR, "The network library lacks a call this program makes; no transfer can be made");
    return Unloaded();
  }
  c.loaded = true;
  return c;
}

}  // namespace

const CurlLibrary& Curl() {
  // The language runs this initialisation once, even with several threads calling. A failed load
  // is kept too and not tried again.
  static const CurlLibrary s_Library = Load();
  return s_Library;
}

}  // namespace web
