/*
 * Turns the argument list into a command with named text values, and converts those values on
 * request. Parse checks option names against the table of the chosen command but leaves the values
 * unread; Number and Listen judge their form later, when the caller asks for them. The first
 * mistake stops the parsing and is reported through the error text.
 */
#include "server/ServerOptions.h"

#include <set>

namespace scooter::server {

namespace {

// A command exists by having an entry here, and an option is accepted if its command lists it.
const std::map<std::string, std::set<std::string>>& Allowed() {
  static const std::map<std::string, std::set<std::string>> allowed = {
      {"serve", {"listen", "db", "store", "catalogue", "screens", "threads", "log", "token-days"}},
      {"promo", {"db", "image", "code", "start", "end", "clear"}},
      {"week", {"db", "id"}},
      {"best-sellers", {"db", "ids"}},
      {"publish", {"db", "id"}},
      {"unpublish", {"db", "id"}},
      {"builds", {"db"}},
  };
  return allowed;
}

const std::set<std::string> kFlags = {"clear"};  // options without a value

}  // namespace

std::string ServerOptions::Get(const std::string& name, const std::string& fallback) const {
  auto it = values.find(name);
  return it == values.end() ? fallback : it->second;
}

ServerOptions ServerOptions::Parse(const std::vector<std::string>& args, std::string* error) {
  ServerOptions o;
  size_t i = 0;
  // A first argument starting with "--" is an option, so the command stays "serve".
  if (!args.empty() && args[0].rfind("--", 0) != 0) {
    o.command = args[0];
    i = 1;
    if (!Allowed().count(o.command)) {
      *error = "unknown command \"" + o.command + "\"";
      return o;
    }
  }
  const auto& allowed = Allowed().at(o.command);
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      o.help = true;
      continue;
    }
    if (a.rfind("--", 0) != 0) {
      *error = "unexpected argument \"" + a + "\"";
      return o;
    }
    std::string name = a.substr(2), value;
    size_t eq = name.find('=');
    // The "=" form is tried first and splits at the first "=", so a value may itself contain that
    // sign, as in a database address with parameters.
    if (eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    } else if (kFlags.count(name)) {
      value = "1";
    } else if (i + 1 < args.size()) {
      // The next argument is taken whatever it looks like: "--token-days -1" stores "-1" and
      // leaves the refusal to Number.
      value = args[++i];
    } else {
      *error = "--" + name + " needs a value";
      return o;
    }
    if (!allowed.count(name)) {
      *error = "\"" + o.command + "\" takes no --" + name;
      return o;
    }
    // A repeated option keeps its last value.
    o.values[name] = value;
  }
  return o;
}

// Nine digits at most, so std::stoll cannot overflow. "0", "-1" and "many" all give nothing, which
// callers can tell apart from an absent option, since that gives the fallback.
std::optional<long long> ServerOptions::Number(const std::string& name, long long fallback) const {
  if (!Has(name)) return fallback;
  std::string text = Get(name);
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  long long v = std::stoll(text);
  if (v <= 0) return std::nullopt;
  return v;
}

bool ServerOptions::Listen(std::string* host, int* port) const {
  std::string listen = Get("listen", "127.0.0.1:8080");
  // Splitting at the last colon leaves earlier colons to the host, as in an IPv6 address. An empty
  // host is refused.
  size_t colon = listen.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  std::string portText = listen.substr(colon + 1);
  // Five digits at most keep std::stoi in range; 65535 is then the upper bound. Port 0 passes, and
  // the process tests use it to get a free port.
  if (portText.empty() || portText.size() > 5 ||
      portText.find_first_not_of("0123456789") != std::string::npos)
    return false;
  int p = std::stoi(portText);
  if (p > 65535) return false;
  *host = listen.substr(0, colon);
  *port = p;
  return true;
}

std::string ServerOptions::Usage() {
  return "usage:\n"
         "  configurator-server [serve] --listen HOST:PORT --db sqlite:PATH|postgresql://...\n"
         "                      --store DIR --catalogue DIR [--screens DIR] [--threads N]\n"
         "                      [--log FILE] [--token-days N]\n"
         "  configurator-server promo --db ADDRESS --image URL --code CODE --start TIME --end "
         "TIME\n"
         "  configurator-server promo --db ADDRESS --clear\n"
         "  configurator-server week --db ADDRESS --id BUILD\n"
         "  configurator-server best-sellers --db ADDRESS --ids BUILD,BUILD,...\n"
         "  configurator-server publish|unpublish --db ADDRESS --id BUILD\n"
         "  configurator-server builds --db ADDRESS\n"
         "TIME is \"YYYY-MM-DD[ HH:MM[:SS]]\" in the shop's time (UTC+10).\n";
}

}  // namespace scooter::server
