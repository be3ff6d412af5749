// Interim command channel until the shared one lands.
#include "catalogue/ServerAPI.h"
#include "engine/json/JsonNode.h"
#include "engine/net/HttpRequest.h"

namespace scooter {

// Posts a command to serverUrl and hands the outcome to at most one callback; either may be empty.
// Network errors are looked at before HTTP errors. With statusCheck, success needs the status "ok"
// and passes on the reply's message, otherwise the whole text.
engine::Task ServerAPI::CallPostCommand(std::string parameters, TextCallback onSuccess,
                                        TextCallback onFail, bool statusCheck) {
  auto request =
      engine::HttpRequest::Post(serverUrl + "/", std::move(parameters), "application/json");
  co_await request;
  if (request.isNetworkError()) {
    if (onFail) onFail("Network error");
  } else if (!request.error().empty()) {
    if (onFail) onFail(request.error());
  } else if (statusCheck) {
    // Text that does not parse leaves an empty root, so it fails with an empty message.
    auto doc = engine::JsonDocument::Parse(request.text());
    engine::JsonNode root = doc ? doc->root() : engine::JsonNode();
    std::string message = root.IsObject() ? root.GetString("message") : std::string();
    if (root.IsObject() && root["status"].IsString() && root.GetString("status") == "ok") {
      if (onSuccess) onSuccess(message);
    } else if (onFail) {
      onFail(message);
    }
  } else if (onSuccess) {
    onSuccess(request.text());
  }
}

}  // namespace scooter
