// ServerAPI: the command channel to the configurator server.
#include "catalogue/ServerAPI.h"
#include "engine/core/Log.h"
#include "engine/json/JsonNode.h"
#include "engine/net/Http.h"
#include "engine/net/HttpRequest.h"
#include "engine/text/TextEncoding.h"
#include "ui/UIManager.h"

namespace scooter {

// Builds JSON commands, posts them to serverUrl and turns each finished transfer into a callback.
// CommandEnvelope returns a builder, so the caller picks the structured or the compact text before
// handing it on. CallPostCommand sends it as JSON and sorts the outcome into success or failure;
// CallPlainPostCommand sends a form post and passes error and body on unsorted. Both are
// coroutines that copy what they need out of the request in an inner scope and call back only once
// that scope has closed.
engine::JsonBuilder ServerAPI::CommandEnvelope(std::string_view command,
                                               std::optional<engine::JsonBuilder> parameters,
                                               std::optional<std::string> token) {
  auto envelope = engine::JsonBuilder::Object().Set("command", std::string(command));
  // An absent part leaves its member out, whereas an empty token is still written as "token":"".
  if (parameters) envelope.Set("parameters", std::move(*parameters));
  if (token) envelope.Set("token", std::move(*token));
  return envelope;
}

std::string ServerAPI::UserCurrencyCode() {
  // With no UI manager the code comes from freshly constructed settings, so it is the type's
  // default currency.
  if (auto* ui = UIManager::Instance()) return ui->UserSettings().currencyCode;
  return scooter::UserSettings().currencyCode;
}

engine::Task ServerAPI::CallPostCommand(std::string parameters, CommandCallback onSuccess,
                                        CommandCallback onFail, bool statusCheck) {
  bool succeeded = false;
  std::string text;
  {
    auto request = engine::HttpRequest::Post(
        serverUrl + "/", engine::TextEncoding::ToAscii(parameters), "application/json");
    request.SetMaxBytes(engine::Http::settings().maxAnswerBytes);
    co_await request;
    // Tested before error(), because a network error reaches the caller under one fixed text and
    // its detail goes only to the log.
    if (request.isNetworkError()) {
      engine::Log::Warning("Server command failed: " + request.error());
      text = "Network error";
    } else if (!request.error().empty()) {
      text = request.error();
    } else if (statusCheck) {
      auto doc = engine::JsonDocument::Parse(request.text());
      // An unparsable body becomes a default node, which is no object, so the command fails with
      // an empty text.
      engine::JsonNode answer = doc ? doc->root() : engine::JsonNode();
      if (answer.IsObject()) {
        succeeded = answer.GetString("status") == "ok";
        text = answer.GetString("message");
      }
    } else {
      succeeded = true;
      text = request.TakeBody();
    }
  }  // the request is released before anyone hears of the outcome
  if (succeeded) {
    if (onSuccess) onSuccess(text);
  } else {
    if (onFail) onFail(text);
  }
}

void ServerAPI::RequestPromoData(CommandCallback onSuccess, CommandCallback onFail) {
  engine::Log::Info("Promo call started");
  StartTask(CallPostCommand(CommandEnvelope("get_promo", std::nullopt).ToStructuredText(),
                            std::move(onSuccess), std::move(onFail), false));
}

engine::Task ServerAPI::CallPlainPostCommand(std::string parameters, PlainPostCallback onDone) {
  std::string error, answer;
  {
    auto request =
        engine::HttpRequest::PostForm(serverUrl + "/", engine::TextEncoding::ToAscii(parameters));
    request.SetMaxBytes(engine::Http::settings().maxAnswerBytes);
    co_await request;
    error = request.error();
    answer = request.TakeBody();
  }
  if (onDone) onDone(error, answer);
}

}  // namespace scooter
