#pragma once

#include <curl/curl.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/HttpRequest.h"

namespace engine {

// The state of one request's transfer; shared between the request and Http's pump, which
// knows it only while it is active. Internal to engine/net.
class HttpTransfer {
 public:
  HttpTransfer() = default;
  HttpTransfer(const HttpTransfer&) = delete;
  HttpTransfer& operator=(const HttpTransfer&) = delete;
  ~HttpTransfer();

  // Set up.
  std::string url;
  std::string method = "GET";
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  bool hasBody = false;
  std::string filePath;  // non-empty: download into this file
  bool viaTemporary = true;
  std::uint64_t maxBytes = 0;  // 0: the settings' maxBodyBytes
  bool customTimeouts = false;
  long connectTimeout = 0, lowSpeedLimit = 0, lowSpeedTime = 0;

  // Outcome.
  HttpRequest::Result result = HttpRequest::Result::NotSent;
  std::string error;
  long responseCode = 0;
  std::string statusLine;
  std::vector<std::pair<std::string, std::string>> responseHeaders;
  std::string received;
  std::uint64_t receivedBytes = 0;
  std::uint64_t expectedBytes = 0;  // 0: not known
  std::string finalUrl;

  bool Start();                  // false: failed before any transfer (result and error are set)
  void Complete(CURLcode code);  // called by the pump when curl is done with it
  void Cancel(const std::string& why);

  CURL* easy = nullptr;

 private:
  static size_t OnWrite(char* data, size_t size, size_t count, void* self);
  static size_t OnHeader(char* data, size_t size, size_t count, void* self);
  static int OnProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t);
  bool OpenFile();
  void CloseFile(bool keep);
  void Release();

  curl_slist* headerList_ = nullptr;
  char errorBuffer_[CURL_ERROR_SIZE] = {};
  std::FILE* file_ = nullptr;
  std::string writingPath_;  // the file being written (the temporary one or the target)
  bool writeFailed_ = false;
  bool tooLarge_ = false;
};

}  // namespace engine

namespace engine::http_detail {
// Hands a started transfer to the pump / takes it back (no effect when not active).
void AddTransfer(HttpTransfer* t);
void RemoveTransfer(HttpTransfer* t);
}  // namespace engine::http_detail
