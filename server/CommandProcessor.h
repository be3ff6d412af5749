#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class JsonNode;
}

namespace scooter::server {

class Catalogue;
class Storage;

// The configurator's command protocol: one JSON envelope ("command", "parameters", "token")
// per POST, answered with the JSON its caller reads. Bodies of both protocol writers are read
// with the lenient rules (numbers also as strings). Stateless apart from the storage, so any
// number of request threads and server processes may run it at once.
class CommandProcessor {
 public:
  struct Options {
    int64_t tokenLifetimeSeconds = 30 * 24 * 3600;
    int maxLoginFailures = 5;  // per address and window; further attempts are refused
    int64_t loginWindowSeconds = 15 * 60;
    std::function<int64_t()> clock;  // seconds since the epoch; empty: the system clock
  };
  struct Answer {
    int status = 200;
    std::string body;
    std::string command;  // for the request log; empty when the body named none
  };

  CommandProcessor(const Catalogue& catalogue, Storage& storage, Options options);
  ~CommandProcessor();

  // Never throws for bad input: an unknown command, a malformed body or a missing parameter
  // is a 400 with a JSON error. Storage failures propagate as StorageError.
  Answer Handle(std::string_view body) const;

  // The digest under which a token is stored (hex of BLAKE2b-256).
  static std::string TokenDigest(std::string_view token);

 private:
  int64_t Now() const;
  std::optional<int64_t> TokenOwner(const engine::JsonNode& envelope) const;

  Answer GetProducts(const engine::JsonNode& params) const;
  Answer GetPromo() const;
  Answer ListConfigs(const engine::JsonNode& envelope, const engine::JsonNode& params) const;
  Answer Login(const engine::JsonNode& params) const;
  Answer CreateUser(const engine::JsonNode& params) const;
  Answer UpdateUser(const engine::JsonNode& envelope, const engine::JsonNode& params) const;
  Answer SaveConfig(const engine::JsonNode& envelope, const engine::JsonNode& params) const;
  Answer DeleteConfig(const engine::JsonNode& envelope, const engine::JsonNode& params) const;

  const Catalogue& catalogue_;
  Storage& storage_;
  Options options_;
  struct ListCache;
  std::unique_ptr<ListCache> lists_;  // the answers of lists every client gets alike
};

}  // namespace scooter::server
