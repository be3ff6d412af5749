/*
 * Carries one request through a curl easy handle, from set up to outcome. Start checks the
 * headers, opens any target file and sets the options; while curl works it calls OnHeader, OnWrite
 * and OnProgress, which record what arrives in the object passed to them as user data. Complete or
 * Cancel then turns that record into a result and an error, and closes the file and the handle.
 * Curl holds pointers to this object, its error buffer and its body, so these must stay in place
 * until Release.
 */
#include "engine/net/HttpTransfer.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/net/Http.h"

namespace engine {

namespace {

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

// Compares without regard to case, as header names require. The casts matter because tolower is
// undefined for negative char values.
bool SameName(const std::string& a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Takes line ends and spaces off the end but only spaces off the front: " text/plain\r\n" becomes
// "text/plain".
std::string Trim(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ')) s.pop_back();
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return s.substr(i);
}

}  // namespace

HttpTransfer::~HttpTransfer() {
  // Leaves the pump first, so that it cannot reach an object that is going away. A file still open
  // here belongs to an unfinished download and is not kept.
  http_detail::RemoveTransfer(this);
  CloseFile(false);
  Release();
}

bool HttpTransfer::Start() {
  for (auto& [name, value] : headers) {
    // A line break would let a header value smuggle in further headers.
    if (name.empty() || HasLineBreak(name) || HasLineBreak(value) ||
        name.find(':') != std::string::npos) {
      result = HttpRequest::Result::NetworkError;
      error = "Invalid request header \"" + name + "\"";
      return false;
    }
  }
  easy = curl_easy_init();
  if (!easy) {
    result = HttpRequest::Result::NetworkError;
    error = "Could not create a transfer";
    return false;
  }
  // OpenFile has already set the result and the error, so only the handle is left to free.
  if (!filePath.empty() && !OpenFile()) {
    Release();
    return false;
  }
  const Http::Settings& s = Http::settings();
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  // Lets code that holds only the curl handle find its way back to this object.
  curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer_);
  // Keeps curl from using signals for its timeouts, which does not go well with threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
  // A server may redirect to another web address, never into the local file system.
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, s.maxRedirects);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, s.userAgent.c_str());
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT,
                   customTimeouts ? connectTimeout : s.connectTimeoutSeconds);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT,
                   customTimeouts ? lowSpeedLimit : s.lowSpeedLimitBytes);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME,
                   customTimeouts ? lowSpeedTime : s.lowSpeedTimeSeconds);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpTransfer::OnWrite);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpTransfer::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &HttpTransfer::OnProgress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
  // Curl calls the progress function only when this is switched to 0.
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  // From here on maxBytes is the limit in force, which OnWrite and the error text both use.
  if (maxBytes == 0) maxBytes = s.maxBodyBytes;
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));

  bool hasContentType = false;
  for (auto& [name, value] : headers) {
    if (SameName(name, "Content-Type")) hasContentType = true;
    // "Name;" is curl's way of sending a header with an empty value.
    std::string line = value.empty() ? name + ";" : name + ": " + value;
    headerList_ = curl_slist_append(headerList_, line.c_str());
  }
  if (method == "GET") {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  } else {
    if (method == "POST") {
      curl_easy_setopt(easy, CURLOPT_POST, 1L);
    } else {
      curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
    // A POST without a body comes this way too: setting an empty body of size 0 keeps curl from
    // looking for one through its read function.
    if (hasBody || method == "POST") {
      // Curl does not copy the body, so it must not change until the transfer ends. The size is
      // given separately so that zero bytes inside it are sent as well.
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.data());
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
      // Without this curl would label the body as a form by itself.
      if (!hasContentType)
        headerList_ = curl_slist_append(headerList_, "Content-Type: application/octet-stream");
    }
    // The body goes at once; no round trip to ask whether the server wants it.
    headerList_ = curl_slist_append(headerList_, "Expect:");
  }
  if (headerList_) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList_);
  result = HttpRequest::Result::InProgress;
  return true;
}

bool HttpTransfer::OpenFile() {
  std::error_code ec;
  std::filesystem::path target(filePath);
  // A failure here is not reported on its own; opening the file below then fails and gives the
  // message.
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  if (viaTemporary) {
    // The temporary file lies beside the target, so the later rename stays within one file system
    // and replaces the old file in one step.
    std::string tmpl = filePath + ".part-XXXXXX";
    int fd = mkstemp(tmpl.data());
    if (fd >= 0) {
      file_ = fdopen(fd, "wb");
      if (!file_) ::close(fd);
      writingPath_ = tmpl;
      if (!file_) std::remove(tmpl.c_str());
    }
  } else {
    file_ = std::fopen(filePath.c_str(), "wb");
    writingPath_ = filePath;
  }
  if (!file_) {
    result = HttpRequest::Result::NetworkError;
    error = "Could not write " + filePath + ": " + std::strerror(errno);
    writingPath_.clear();
    return false;
  }
  return true;
}

// With a temporary file, keep decides between renaming it over the target and deleting it. A file
// written directly stays where it is either way.
void HttpTransfer::CloseFile(bool keep) {
  if (!file_) return;
  // Closing writes out what is still buffered, so a full disk may show only here.
  bool ok = std::fclose(file_) == 0;
  file_ = nullptr;
  if (viaTemporary) {
    if (keep && ok) {
      if (std::rename(writingPath_.c_str(), filePath.c_str()) != 0) {
        result = HttpRequest::Result::NetworkError;
        error = "Could not write " + filePath + ": " + std::strerror(errno);
        std::remove(writingPath_.c_str());
      }
    } else {
      std::remove(writingPath_.c_str());
    }
  }
  if (keep && !ok) {
    result = HttpRequest::Result::NetworkError;
    error = "Could not write " + filePath;
  }
  writingPath_.clear();
}

void HttpTransfer::Release() {
  if (easy) {
    curl_easy_cleanup(easy);
    // Cleared after freeing, so a second call, such as the destructor's after Complete, does
    // nothing.
    easy = nullptr;
  }
  if (headerList_) {
    curl_slist_free_all(headerList_);
    headerList_ = nullptr;
  }
}

void HttpTransfer::Complete(CURLcode code) {
  // Stays 0 where there is no HTTP answer, as with a local file, and then counts as success below.
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  responseCode = status;
  char* effective = nullptr;
  // The string belongs to the handle, so it is copied before Release frees it.
  if (curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
    finalUrl = effective;
  if (code != CURLE_OK) {
    result = HttpRequest::Result::NetworkError;
    // When OnWrite refuses data, curl reports just a write error; the two flags tell an oversized
    // body from a file that could not be written.
    if (tooLarge_ || code == CURLE_FILESIZE_EXCEEDED)
      error = "Response larger than " + std::to_string(maxBytes) + " bytes";
    else if (writeFailed_)
      error = "Could not write " + filePath;
    else
      error = errorBuffer_[0] ? Trim(errorBuffer_) : curl_easy_strerror(code);
    CloseFile(false);
  } else if (status >= 400) {
    result = HttpRequest::Result::HttpError;
    error = statusLine.empty() ? "HTTP error " + std::to_string(status) : statusLine;
    CloseFile(false);
  } else {
    // Set before closing, because CloseFile may still turn it into a network error when the file
    // cannot be finished.
    result = HttpRequest::Result::Success;
    CloseFile(true);
  }
  Release();
}

void HttpTransfer::Cancel(const std::string& why) {
  // The pump has to let go of the handle before Release frees it.
  http_detail::RemoveTransfer(this);
  result = HttpRequest::Result::NetworkError;
  error = why;
  CloseFile(false);
  Release();
}

size_t HttpTransfer::OnWrite(char* data, size_t size, size_t count, void* self) {
  auto* t = static_cast<HttpTransfer*>(self);
  size_t n = size * count;
  // The announced size is checked by curl; a body without one is checked as it arrives.
  if (t->maxBytes > 0 && t->receivedBytes + n > t->maxBytes) {
    t->tooLarge_ = true;
    return 0;
  }
  if (t->file_) {
    if (std::fwrite(data, 1, n, t->file_) != n) {
      t->writeFailed_ = true;
      return 0;
    }
  } else {
    t->received.append(data, n);
  }
  t->receivedBytes += n;
  return n;
}

// Curl hands over one header line at a time, and the blank line at the end matches neither branch.
size_t HttpTransfer::OnHeader(char* data, size_t size, size_t count, void* self) {
  auto* t = static_cast<HttpTransfer*>(self);
  size_t n = size * count;
  std::string line = Trim(std::string(data, n));
  if (line.rfind("HTTP/", 0) == 0) {
    // A new response (after a redirect or an interim answer) replaces the earlier one.
    t->statusLine = line;
    t->responseHeaders.clear();
  } else if (auto colon = line.find(':'); colon != std::string::npos) {
    // Splits at the first colon only, so a value such as an address keeps its own colons.
    t->responseHeaders.emplace_back(line.substr(0, colon), Trim(line.substr(colon + 1)));
  }
  return n;
}

int HttpTransfer::OnProgress(void* self, curl_off_t dlTotal, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<HttpTransfer*>(self);
  // The total is 0 while the length is unknown, and then an earlier value is left alone.
  if (dlTotal > 0) t->expectedBytes = static_cast<std::uint64_t>(dlTotal);
  return 0;
}

}  // namespace engine
