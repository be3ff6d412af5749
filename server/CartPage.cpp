/*
 * Builds the web shop's cart and sale pages as complete HTML strings. Cart takes the address's
 * data through Base64 and JSON, looks each part up in the catalogue and gathers list items, a
 * running total and two counters for the notes below it; data that fails to decode or has no parts
 * array gives a 400 page instead. Sale lists the complete scooters and asks PromotionRunning
 * whether to show the code. Nothing is kept between calls, and text from the catalogue, the
 * address or the promotion goes through Escape before it joins the page.
 */
#include "server/CartPage.h"

#include <cstdio>
#include <ctime>

#include "engine/json/JsonNode.h"
#include "engine/text/Base64.h"
#include "server/Catalogue.h"

namespace scooter::server {

namespace {

constexpr const char* kHead =
    "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
    "<title>%TITLE%</title><style>"
    "body{font-family:sans-serif;margin:0;background:#f4f4f4;color:#222}"
    "main{max-width:40rem;margin:0 auto;padding:1rem}"
    "h1{font-size:1.5rem}"
    "ul{list-style:none;padding:0}"
    "li{background:#fff;border-radius:.5rem;margin:.5rem 0;padding:.75rem;display:flex;"
    "flex-wrap:wrap;gap:.25rem 1rem}"
    ".part-name{font-weight:bold;flex:1 1 100%}"
    ".part-variant{color:#555;flex:1}"
    ".part-price{font-weight:bold}"
    ".total{font-size:1.25rem;text-align:right}"
    ".note{color:#a33}"
    "img{max-width:100%;height:auto}"
    "</style></head><body><main>\n";
constexpr const char* kTail = "</main></body></html>\n";

std::string Head(const std::string& title) {
  std::string head = kHead;
  // The 7 is the length of %TITLE%. The marker has to stay in kHead: without it find gives npos,
  // and replace throws for a position past the end.
  head.replace(head.find("%TITLE%"), 7, CartPage::Escape(title));
  return head;
}

// The token leads and the code follows, so "$", 599 and "AUD" give "$599.00 AUD".
std::string Money(const std::string& token, double amount, const std::string& currency) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", amount);
  return token + buf + " " + currency;
}

// Adds the ten hours by hand and then formats as UTC, so the server's own time zone plays no part.
// The zero-padded, fixed-width result sorts as text in time order, which PromotionRunning relies
// on.
std::string ShopTime(int64_t nowUtc) {
  std::time_t t = static_cast<std::time_t>(nowUtc + 10 * 3600);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

}  // namespace

// Covers both quote characters too, so the result also fits inside a quoted attribute. Each input
// character is looked at once, so the & of an entity just written isn't escaped again.
std::string CartPage::Escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

CartPage::Result CartPage::Cart(std::string_view data, const std::string& currency) const {
  auto error = [](const std::string& why) {
    return Result{400, Head("Cart") + "<h1>This cart address is broken</h1><p class=\"note\">" +
                           Escape(why) + "</p>" + kTail};
  };
  auto decoded = engine::Base64::Decode(data);
  if (!decoded) return error("The cart data is not Base64.");
  auto doc = engine::JsonDocument::Parse(*decoded);
  if (!doc || !doc->root()["parts"].IsArray()) return error("The cart data lists no parts.");

  std::string items;
  double total = 0;
  std::string token;
  int unknown = 0, unpriced = 0, count = 0;
  for (const engine::JsonNode& p : doc->root()["parts"].Elements()) {
    // A JSON null becomes the text "null", the marker for no chosen variant that FindVariant
    // knows.
    BuildPart part{p.GetInt("id"), p["sku"].IsNull() ? "null" : p.GetString("sku")};
    const Catalogue::Product* product = catalogue_.Find(part.id);
    if (!product) {
      // Unknown parts don't raise count, so a cart made only of them reads as empty but still gets
      // the note about the catalogue.
      ++unknown;
      continue;
    }
    ++count;
    const Catalogue::Variant* variant = Catalogue::FindVariant(*product, part.sku);
    std::string variantText = variant ? variant->name : "Standard";
    // A SKU that matches no variant is shown as it came, while PartPrice falls back to the first
    // variant priced in the currency.
    if (!variant && part.sku != "null" && !part.sku.empty()) variantText = "SKU " + part.sku;
    auto price = catalogue_.PartPrice(part, currency);
    std::string priceText = "Price on request";
    if (price) {
      total += price->amount;
      // The total takes its token from the first priced part that has one.
      if (token.empty()) token = price->currency_token;
      priceText = Money(price->currency_token, price->amount, currency);
    } else {
      ++unpriced;
    }
    items += "<li class=\"cart-item\" data-id=\"" + std::to_string(product->id) +
             "\"><span class=\"part-name\">" + Escape(product->name) +
             "</span><span class=\"part-variant\">" + Escape(variantText) +
             "</span><span class=\"part-price\">" + Escape(priceText) + "</span></li>\n";
  }

  std::string html = Head("Your cart") + "<h1>Your cart</h1>\n";
  if (count == 0) {
    html += "<p>Your cart is empty.</p>\n";
  } else {
    html += "<ul class=\"cart\">\n" + items + "</ul>\n";
    // The sum is rounded only here, by Money's two decimals. If no part has a price, the token is
    // still empty and the line reads like "0.00 USD".
    html += "<p class=\"total\">Total: <strong class=\"cart-total\">" +
            Escape(Money(token, total, currency)) + "</strong></p>\n";
  }
  if (unpriced > 0)
    html += "<p class=\"note\">Parts without a price in " + Escape(currency) +
            " are not in the total.</p>\n";
  if (unknown > 0)
    html += "<p class=\"note\">" + std::to_string(unknown) +
            (unknown == 1 ? " part is" : " parts are") + " no longer in the catalogue.</p>\n";
  html += kTail;
  return {200, html};
}

bool CartPage::PromotionRunning(const Promotion& promo, int64_t nowUtc) {
  if (promo.code.empty() || promo.start.empty() || promo.end.empty()) return false;
  std::string now = ShopTime(nowUtc);
  // Both ends are exclusive. A start of "2027-01-01 00:00:00" is 14:00:00 UTC on 31 December, so
  // the code first shows one second later.
  return promo.start < now && now < promo.end;
}

std::string CartPage::Sale(const Promotion& promo, int64_t nowUtc) const {
  std::string html = Head("Sale") + "<h1>Sale</h1>\n";
  html += "<img class=\"banner\" src=\"/files/banners/40OFF_SALE_900px.jpg\" alt=\"Sale\">\n";
  if (PromotionRunning(promo, nowUtc))
    html += "<p>Use the code <strong class=\"promo-code\">" + Escape(promo.code) +
            "</strong> at checkout.</p>\n";
  html += "<h2>Complete scooters</h2>\n<ul class=\"sale\">\n";
  for (const Catalogue::CompleteScooter& c : catalogue_.Completes()) {
    const Catalogue::Product* product = catalogue_.Find(c.bcid);
    // Loading keeps archived scooters in Completes(), so they have to be dropped here.
    if (!product || product->archived) continue;
    html += "<li><span class=\"part-name\">" + Escape(c.name) + "</span></li>\n";
  }
  html += "</ul>\n";
  html += kTail;
  return html;
}

}  // namespace scooter::server
