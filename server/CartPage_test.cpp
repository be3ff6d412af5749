/*
 * Checks the cart and sale pages through a running test server, first by searching the returned
 * HTML and then by letting a real browser render it. CartData builds the address data that the
 * cart tests share, and kCart is the cart they send. The sale test moves the fixture's clock to
 * step in and out of the promotion. The browser test starts Chromium through RunAndRead, which
 * collects its output over a pipe, and is skipped where Chromium isn't installed.
 */
#include "server/CartPage.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>

#include "engine/text/Base64.h"
#include "server/ServerTestSupport.h"

namespace scooter::server {
namespace {

using engine::JsonBuilder;
using testing::ServerFixture;
using testing::TempDir;

// The cart address's data as the configurator writes it: the structured writer, ids as
// strings, "null" for no chosen variant, Base64 of the ASCII text.
std::string CartData(const std::vector<std::pair<int, std::string>>& parts) {
  // The list is built first and then moved into the outer object, so it can't be used after the
  // return statement.
  JsonBuilder list = JsonBuilder::Array();
  for (auto& [id, sku] : parts)
    list.Add(JsonBuilder::Object().Set("id", JsonBuilder::Number(id)).Set("sku", sku));
  return engine::Base64::Encode(
      JsonBuilder::Object().Set("parts", std::move(list)).ToStructuredText());
}

// Part 77 isn't in the test catalogue and brings up the "no longer in the catalogue" note. The
// other four are listed in this order, which the browser test compares as well.
const std::vector<std::pair<int, std::string>> kCart = {
    {901, "null"}, {101, "DK-ALPHA-RED"}, {481, "GR-SOFT-02"}, {77, "null"}, {441, "null"}};

TEST(CartPageTest, ListsEachPartWithVariantAndPrice) {
  ServerFixture server;
  testing::HttpResponse r = server.Get("/configurator-cart/?data=" + CartData(kCart));
  ASSERT_EQ(r.status, 200);
  EXPECT_EQ(r.Header("content-type"), "text/html; charset=utf-8");
  const std::string& html = r.body;
  EXPECT_NE(html.find("name=\"viewport\""), std::string::npos);
  // The total covers the four known parts: 599.00 + 209.95 + 35.00 leaves 15.00 for the grips to
  // reach 858.95. Each fragment spans neighbouring elements, so a name paired with the wrong
  // variant or price fails too.
  for (const char* part :
       {"<span class=\"part-name\">Complete Pro Scooter</span><span class=\"part-variant\">Standard"
        "</span><span class=\"part-price\">$599.00 AUD</span>",
        "<span class=\"part-name\">Alpha Deck</span><span class=\"part-variant\">Red</span>"
        "<span class=\"part-price\">$209.95 AUD</span>",
        "<span class=\"part-name\">Grips Soft &lt;Pro&gt;</span><span class=\"part-variant\">Blue",
        "<span class=\"part-name\">Compression SCS</span><span class=\"part-variant\">Standard"
        "</span><span class=\"part-price\">$35.00 AUD",
        "$858.95 AUD", "1 part is no longer in the catalogue"})
    EXPECT_NE(html.find(part), std::string::npos) << part;
  EXPECT_EQ(html.find("<Pro>"), std::string::npos);  // names are escaped

  // Another currency: parts without a price in it are named, not counted.
  r = server.Get("/configurator-cart?currency=USD&data=" + CartData(kCart));
  // A part without a price in the currency is no error: the page still answers 200.
  ASSERT_EQ(r.status, 200);
  EXPECT_NE(r.body.find("US$140.00 USD"), std::string::npos);
  EXPECT_NE(r.body.find("Price on request"), std::string::npos);  // the compression: AUD only
  EXPECT_NE(r.body.find("Parts without a price in USD"), std::string::npos);

  r = server.Get("/configurator-cart/?data=" + CartData({}));
  EXPECT_NE(r.body.find("Your cart is empty."), std::string::npos);
  // Three ways to fail: text that isn't Base64, valid JSON without a parts list, and no data. A
  // list that is present but empty, as just above, is a normal empty cart.
  for (std::string bad : {std::string("***"), engine::Base64::Encode("[1,2]"), std::string()}) {
    r = server.Get("/configurator-cart/?data=" + bad);
    EXPECT_EQ(r.status, 400) << bad;
    EXPECT_NE(r.body.find("This cart address is broken"), std::string::npos);
  }
}

TEST(CartPageTest, SalePageShowsTheRunningPromotion) {
  ServerFixture server;
  server.storage->SetSetting("promo_code", "SPRING20");
  server.storage->SetSetting("promo_start", "2027-01-01 00:00:00");
  server.storage->SetSetting("promo_end", "2027-02-01 00:00:00");
  // The base number is 2027-01-01 00:00:00 UTC, and five days on lies well inside the window in
  // either time zone.
  server.now = 1798761600 + 5 * 24 * 3600;  // 2027-01-06 UTC
  testing::HttpResponse r = server.Get("/sale/");
  ASSERT_EQ(r.status, 200);
  EXPECT_NE(r.body.find("src=\"/files/banners/40OFF_SALE_900px.jpg\""), std::string::npos);
  EXPECT_NE(r.body.find("<strong class=\"promo-code\">SPRING20</strong>"), std::string::npos);
  EXPECT_NE(r.body.find("Complete Pro Scooter"), std::string::npos);
  EXPECT_EQ(r.body.find("Complete Old Scooter"), std::string::npos);  // archived
  // 14:00 UTC on 31 January is midnight of 1 February in the shop's time (UTC+10).
  server.now = 1798761600 + 30 * 24 * 3600 + 14 * 3600;
  r = server.Get("/sale");
  // Shop time now equals promo_end exactly, so this also pins down that the end is exclusive.
  EXPECT_EQ(r.body.find("SPRING20"), std::string::npos);
}

// Runs a program and gives what it wrote to standard output; gives up (and fails) when it
// has not finished after two minutes, so a hung browser cannot hold the suite.
std::string RunAndRead(const std::vector<std::string>& args) {
  int out[2];
  if (pipe(out) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    int devnull = open("/dev/null", O_WRONLY);
    // Error output is dropped so that browser messages don't mix with the page text read from the
    // pipe.
    dup2(devnull, 2);
    close(out[0]);
    close(out[1]);
    std::vector<char*> argv;
    // execv wants non-const pointers. They point into the strings of args, which stay alive in the
    // child until the program is replaced.
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only if execv fails. _exit skips the exit handlers and buffered output that the
    // child copied from the test process.
    _exit(127);
  }
  // The parent has to drop its own write end, or read would never report the end of the output.
  close(out[1]);
  std::string text;
  char buf[4096];
  for (;;) {
    pollfd p{out[0], POLLIN, 0};
    // The two minutes apply to each wait and start again after every chunk. A poll error ends the
    // run in the same way.
    if (poll(&p, 1, 120000) <= 0) {
      ADD_FAILURE() << args[0] << " did not finish";
      kill(pid, SIGKILL);
      break;
    }
    ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    text.append(buf, n);
  }
  close(out[0]);
  int status = 0;
  // Collects the child in every case, killed or finished, so no zombie process stays behind. The
  // exit status isn't looked at: a program that couldn't start shows up as empty text.
  waitpid(pid, &status, 0);
  return text;
}

TEST(CartPageTest, HeadlessChromiumShowsThePartNames) {
  const std::string chromium = "/usr/bin/chromium";
  if (access(chromium.c_str(), X_OK) != 0)
    GTEST_SKIP() << "Chromium is not installed (scripts/setup installs it)";
  ServerFixture server;
  // A fresh profile directory keeps the run apart from any existing browser profile and its state.
  TempDir profile;
  std::vector<std::string> args = {chromium,
                                   "--headless",
                                   "--disable-gpu",
                                   "--no-first-run",
                                   "--disable-background-networking",
                                   "--disable-component-update",
                                   "--disable-sync",
                                   "--user-data-dir=" + profile.path};
  if (geteuid() == 0) args.push_back("--no-sandbox");  // the sandbox refuses to run as root
  // Prints the page to standard output as it stands after loading, which is what RunAndRead
  // returns.
  args.push_back("--dump-dom");
  args.push_back(server.url + "/configurator-cart/?data=" + CartData(kCart));
  std::string dom = RunAndRead(args);

  std::vector<std::string> names;
  // The browser writes < and > in text back as entities, so a name never contains a bare < and
  // [^<]* takes it whole. That is also why the expected grips name below is in escaped form.
  std::regex nameSpan("<span class=\"part-name\">([^<]*)</span>");
  for (auto it = std::sregex_iterator(dom.begin(), dom.end(), nameSpan);
       it != std::sregex_iterator(); ++it)
    names.push_back((*it)[1].str());
  EXPECT_EQ(names, (std::vector<std::string>{"Complete Pro Scooter", "Alpha Deck",
                                             "Grips Soft &lt;Pro&gt;", "Compression SCS"}))
      << dom;
}

}  // namespace
}  // namespace scooter::server
