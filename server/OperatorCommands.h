#pragma once

#include <ostream>
#include <string>

namespace scooter::server {

class ServerOptions;
class Storage;

// The operator's commands, run against the database while servers keep serving: the current
// promotion, the build of the week, the best sellers, which builds are public, and a listing
// of all builds to find their ids.
class OperatorCommands {
 public:
  // Opens the database named by --db; gives the process exit code.
  static int Run(const ServerOptions& options, std::ostream& out, std::ostream& err);
  static int Run(const ServerOptions& options, Storage& storage, std::ostream& out,
                 std::ostream& err);

  // "YYYY-MM-DD", "YYYY-MM-DD HH:MM" or "YYYY-MM-DD HH:MM:SS" (also with "T") as
  // "YYYY-MM-DD HH:MM:SS"; empty when the text is not such a time.
  static std::string NormaliseTime(const std::string& text);
};

}  // namespace scooter::server
