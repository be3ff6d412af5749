/*
 * Carries out one operator command against the database and turns the outcome into a process exit
 * code. The first Run opens the storage and hands over to the second, which picks a branch by the
 * command name; storage errors thrown there come back to the first and are printed. The branches
 * check their arguments before they write, so a refused command line leaves the settings as they
 * were. Exit code 2 means the command line was wrong, 1 that the database or a lookup failed, and
 * 0 that the command was done.
 */
#include "server/OperatorCommands.h"

#include <cstdio>
#include <sstream>

#include "server/ServerOptions.h"
#include "server/Storage.h"

namespace scooter::server {

namespace {

// Accepts plain digits for a number above zero, so a sign, a space or "0" is refused. The limit of
// 18 digits keeps std::stoll from throwing: the largest such value, 999999999999999999, still fits
// in int64_t.
bool ReadId(const std::string& text, int64_t* id) {
  if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  *id = std::stoll(text);
  return *id > 0;
}

}  // namespace

// Completes the shorter forms to 19 characters first, so that one pattern can read them all.
// "2027-02-01T12:30" has 16 characters, gains ":00" and comes back as "2027-02-01 12:30:00". The
// fixed width and zero padding matter to the promo command, which compares two results as plain
// text.
std::string OperatorCommands::NormaliseTime(const std::string& text) {
  int y, mo, d, h = 0, mi = 0, s = 0;
  char sep = ' ';
  int n = 0;
  std::string t = text;
  if (t.size() == 10) t += " 00:00:00";
  if (t.size() == 16) t += ":00";
  if (t.size() != 19) return {};
  // %n stores how many characters were consumed and does not count among the 7 converted fields.
  // Requiring 19 catches text such as "2027-01-01 00:00:0x", where seven fields are read but
  // parsing stops at 18.
  if (std::sscanf(t.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%n", &y, &mo, &d, &sep, &h, &mi, &s, &n) !=
          7 ||
      n != 19 || (sep != ' ' && sep != 'T'))
    return {};
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59) return {};
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, mo, d, h, mi, s);
  return buf;
}

int OperatorCommands::Run(const ServerOptions& options, std::ostream& out, std::ostream& err) {
  if (!options.Has("db")) {
    err << "configurator-server " << options.command << ": --db is required\n";
    return 2;
  }
  std::string error;
  auto storage = Storage::Open(options.Get("db"), &error);
  if (!storage) {
    err << "configurator-server: cannot open the database: " << error << "\n";
    return 1;
  }
  // Storage reports failures during a command by throwing StorageError; catching it here gives the
  // operator a message and exit code 1.
  try {
    return Run(options, *storage, out, err);
  } catch (const StorageError& e) {
    err << "configurator-server: " << e.what() << "\n";
    return 1;
  }
}

int OperatorCommands::Run(const ServerOptions& options, Storage& storage, std::ostream& out,
                          std::ostream& err) {
  const std::string& cmd = options.command;
  // Prints the complaint itself, so callers just return 2. A missing --id arrives as empty text
  // and is refused by ReadId in the same way.
  auto needId = [&](int64_t* id) {
    if (ReadId(options.Get("id"), id)) return true;
    err << "configurator-server " << cmd << ": --id must be a build id\n";
    return false;
  };

  if (cmd == "promo") {
    if (options.Has("clear")) {
      for (const char* key : {"promo_image", "promo_code", "promo_start", "promo_end"})
        storage.SetSetting(key, "");
      out << "promotion cleared\n";
      return 0;
    }
    for (const char* key : {"image", "code", "start", "end"}) {
      if (!options.Has(key)) {
        err << "configurator-server promo: --" << key << " is required (or --clear)\n";
        return 2;
      }
    }
    std::string start = NormaliseTime(options.Get("start"));
    std::string end = NormaliseTime(options.Get("end"));
    if (start.empty() || end.empty()) {
      err << "configurator-server promo: times are \"YYYY-MM-DD[ HH:MM[:SS]]\"\n";
      return 2;
    }
    // Text order equals time order here because both values have the normalised form. Equal times
    // are refused too.
    if (!(start < end)) {
      err << "configurator-server promo: the promotion must end after it starts\n";
      return 2;
    }
    storage.SetSetting("promo_image", options.Get("image"));
    storage.SetSetting("promo_code", options.Get("code"));
    storage.SetSetting("promo_start", start);
    storage.SetSetting("promo_end", end);
    out << "promotion " << options.Get("code") << " runs from " << start << " to " << end << "\n";
    return 0;
  }
  if (cmd == "week") {
    int64_t id;
    if (!needId(&id)) return 2;
    if (!storage.GetBuild(id)) {
      err << "configurator-server week: no build " << id << "\n";
      return 1;
    }
    // Stored from the parsed number, not the typed text: "007" is saved as "7", the form that the
    // builds listing compares with.
    storage.SetSetting("week_build", std::to_string(id));
    out << "build of the week: " << id << "\n";
    return 0;
  }
  if (cmd == "best-sellers") {
    std::vector<int64_t> ids;
    std::stringstream list(options.Get("ids"));
    std::string item;
    // The whole list is parsed before the storage is touched. "1,,2" fails on its empty middle
    // item, while a trailing comma as in "1,2," adds no item.
    while (std::getline(list, item, ',')) {
      int64_t id;
      if (!ReadId(item, &id)) {
        err << "configurator-server best-sellers: \"" << item << "\" is not a build id\n";
        return 2;
      }
      ids.push_back(id);
    }
    if (!storage.SetBestSellers(ids)) {
      err << "configurator-server best-sellers: one of the ids is not a build; nothing changed\n";
      return 1;
    }
    out << "best sellers: " << ids.size() << " builds\n";
    return 0;
  }
  if (cmd == "publish" || cmd == "unpublish") {
    int64_t id;
    if (!needId(&id)) return 2;
    if (!storage.SetPublic(id, cmd == "publish")) {
      err << "configurator-server " << cmd << ": no build " << id << "\n";
      return 1;
    }
    out << "build " << id << (cmd == "publish" ? " is public\n" : " is no longer public\n");
    return 0;
  }
  if (cmd == "builds") {
    auto week = storage.GetSetting("week_build").value_or("");
    for (const Storage::Build& b : storage.AllBuilds()) {
      out << b.id << "\towner=" << b.owner_id << "\t" << (b.is_public ? "public" : "private");
      if (b.best_seller_rank > 0) out << "\tbest-seller=" << b.best_seller_rank;
      if (std::to_string(b.id) == week) out << "\tweek";
      out << "\t" << b.name << "\n";
    }
    return 0;
  }
  err << "configurator-server: \"" << cmd << "\" is not an operator command\n";
  return 2;
}

}  // namespace scooter::server
