#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace scooter::server {

// The command line: an optional subcommand ("serve" when none is given, or one of the
// operator's commands) and "--name value" options.
//
//   configurator-server [serve] --listen 127.0.0.1:8080 --db sqlite:PATH|postgresql://...
//                               --store DIR --catalogue DIR [--screens DIR] [--threads N]
//                               [--log FILE] [--token-days N]
//   configurator-server promo --db ADDRESS --image URL --code CODE --start TIME --end TIME
//   configurator-server promo --db ADDRESS --clear
//   configurator-server week --db ADDRESS --id BUILD
//   configurator-server best-sellers --db ADDRESS --ids BUILD,BUILD,...
//   configurator-server publish|unpublish --db ADDRESS --id BUILD
//   configurator-server builds --db ADDRESS
class ServerOptions {
 public:
  // Nothing is valid when `error` is set afterwards.
  static ServerOptions Parse(const std::vector<std::string>& args, std::string* error);
  static std::string Usage();

  std::string command = "serve";
  std::map<std::string, std::string> values;  // by option name without "--"
  bool help = false;

  bool Has(const std::string& name) const { return values.count(name) > 0; }
  std::string Get(const std::string& name, const std::string& fallback = "") const;

  // A positive whole number option; `fallback` when absent, nothing when malformed.
  std::optional<long long> Number(const std::string& name, long long fallback) const;

  // "HOST:PORT" of --listen, split; false when it is not of that form.
  bool Listen(std::string* host, int* port) const;
};

}  // namespace scooter::server
