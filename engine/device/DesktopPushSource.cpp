/*
 * Turns files dropped into an inbox folder into push messages and keeps a random token for this
 * desktop. Poll gathers the files, sorts them by path, parses each by its extension and deletes it
 * before handing the message on; a file that does not parse is renamed out of the way. The token
 * lives in a file beside the inbox and is cached after the first call.
 */
#include "engine/device/DesktopPushSource.h"

#include <algorithm>
#include <filesystem>
#include <random>

#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/device/Files.h"
#include "engine/json/JsonNode.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Reads "from", "messageId", "data" and "notification" from one object. A missing "data" is
// accepted, but {"data":[1]} is refused and why says so. An empty sender or id is not an error
// here, as Poll fills both in.
std::optional<PushMessage> FromJson(const std::string& text, std::string& why) {
  auto doc = JsonDocument::Parse(text, &why);
  if (!doc) return std::nullopt;
  JsonNode root = doc->root();
  if (!root.IsObject()) {
    why = "not a JSON object";
    return std::nullopt;
  }
  PushMessage m;
  m.from = root.GetString("from");
  m.messageId = root.GetString("messageId");
  JsonNode data = root["data"];
  if (data.valid() && !data.IsObject()) {
    why = "\"data\" is not an object";
    return std::nullopt;
  }
  for (const std::string& key : data.Keys()) m.data[key] = data.GetString(key);
  JsonNode n = root["notification"];
  m.title = n.GetString("title");
  m.body = n.GetString("body");
  return m;
}

// Splits each line at its first "=", so "a=1\r\nb=x=y" gives a = "1" and b = "x=y". Blank lines
// are skipped and a repeated key keeps its last value, but one line without a key refuses the
// whole file.
std::optional<PushMessage> FromLines(const std::string& text, std::string& why) {
  PushMessage m;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::size_t eq = line.find('=');
    if (eq == std::string::npos || eq == 0) {
      why = "a line without key=value: " + line;
      return std::nullopt;
    }
    m.data[line.substr(0, eq)] = line.substr(eq + 1);
  }
  if (m.data.empty()) {
    why = "no data";
    return std::nullopt;
  }
  return m;
}

}  // namespace

// The default folder is worked out once, here, so the persistent-data path has to be set before
// construction.
DesktopPushSource::DesktopPushSource(std::string folder) : folder_(std::move(folder)) {
  if (folder_.empty()) folder_ = Files::Combine(Application::persistentDataPath(), "push");
  inbox_ = Files::Combine(folder_, "inbox");
}

std::string DesktopPushSource::Token() {
  if (!token_.empty()) return token_;
  std::string path = Files::Combine(folder_, "token");
  // Content under 16 bytes, line end included, is not taken as a token and is overwritten below.
  if (auto stored = Files::ReadAllBytes(path); stored && stored->size() >= 16) {
    token_ = *stored;
    while (!token_.empty() && (token_.back() == '\n' || token_.back() == '\r')) token_.pop_back();
    return token_;
  }
  std::random_device random;
  static const char* hex = "0123456789abcdef";
  std::string token = "desktop-";
  for (int i = 0; i < 32; ++i) token.push_back(hex[random() % 16]);
  // If the write fails, the token still serves for the life of this object, but the next one will
  // create another.
  if (!Files::WriteAllBytes(path, token + "\n"))
    Log::Warning("Push: could not keep the desktop token in " + path);
  token_ = token;
  return token_;
}

std::vector<PushMessage> DesktopPushSource::Poll() {
  std::vector<PushMessage> out;
  std::error_code ec;
  // The first poll only creates the inbox, so there is a place to drop files from then on.
  if (!fs::is_directory(inbox_, ec)) {
    fs::create_directories(inbox_, ec);
    return out;
  }
  std::vector<fs::path> files;
  for (auto& e : fs::directory_iterator(inbox_, ec)) {
    std::string name = e.path().filename().string();
    // Names starting with a dot are skipped, so a sender can write under such a name and rename
    // the file once it is complete.
    if (name.empty() || name[0] == '.' || !e.is_regular_file(ec)) continue;
    std::string ext = e.path().extension().string();
    if (ext == ".json" || ext == ".msg") files.push_back(e.path());
  }
  // Order is by text, so "10.msg" is delivered before "2.msg".
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    auto text = Files::ReadAllBytes(file.string());
    if (!text) continue;
    std::string why;
    auto message = file.extension() == ".json" ? FromJson(*text, why) : FromLines(*text, why);
    if (!message) {
      Log::Warning("Push: " + file.filename().string() + " is no message (" + why + ")");
      // "a.json" becomes "a.json.rejected", whose extension no longer matches, so later polls pass
      // it over and do not log it again.
      fs::rename(file, file.string() + ".rejected", ec);
      continue;
    }
    // The file name stands in for a missing id: "sale1.json" gives "sale1".
    if (message->messageId.empty()) message->messageId = file.stem().string();
    if (message->from.empty()) message->from = "desktop";
    fs::remove(file, ec);
    out.push_back(std::move(*message));
  }
  return out;
}

}  // namespace engine
