// The More page's offer, notifications and store cards on the real controllers: promotions
// from a push message and from the reference server, the code copied, the sale page, the
// reminder channel and the store's call and map links.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "assets/LoadImage.h"
#include "catalogue/PromoData.h"
#include "catalogue/testdata/ReferenceServer.h"
#include "catalogue/testdata/TestControllers.h"
#include "engine/core/Input.h"
#include "engine/core/LogCapture.h"
#include "engine/device/Clipboard.h"
#include "engine/device/DesktopPushSource.h"
#include "engine/device/LocalNotifications.h"
#include "engine/device/PushMessaging.h"
#include "engine/device/Settings.h"
#include "engine/device/UrlOpener.h"
#include "engine/net/Http.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Text.h"
#include "ui/BtnCall.h"
#include "ui/BtnOpenUrl.h"
#include "ui/BtnShowStoreLocation.h"
#include "ui/BtnWSButton.h"
#include "ui/BtnWSButton2.h"
#include "ui/ItemWidthToScreenWidth.h"
#include "ui/OfferTypes.h"
#include "ui/PushNotificationsController.h"
#include "ui/ScrollButtons.h"
#include "ui/ScrollSnapSimple.h"
#include "ui/ShopViewer.h"
#include "ui/SpecialOffersCustom.h"
#include "ui/SpecialOffersRoot.h"

namespace scooter {
namespace {

// Two clearly different colours, so a test can see the button turn on copying and turn back for
// the next offer.
const engine::Vector4 kAccent{0.08f, 0.71f, 0.94f, 1}, kGreen{0.18f, 0.65f, 0.37f, 1};

// The offers panel as the More page lays it out, over the configurator's controllers.
struct OfferPanel {
  testing::TestControllers c;
  engine::Node* root = nullptr;
  SpecialOffersRoot* offers = nullptr;
  SpecialOffersCustom* offer = nullptr;
  engine::Text* codeText = nullptr;
  engine::Image* codeImage = nullptr;
  // Addresses the code asked to open, in order; nothing reaches a real browser.
  std::vector<std::string> opened;

  OfferPanel() {
    OfferTypes::Register();
    c.api->SetEnabled(false);  // no start-up request
    root = c.scene.CreateNode("Panel_SpecialOffer");
    // Hidden before the component is added, so the panel is not shown half wired. A test shows it
    // when it is ready.
    root->SetActive(false);
    offers = root->AddComponent<SpecialOffersRoot>();
    offers->loadingCover = c.scene.CreateNode("Cover", root);
    offers->loadingCover->SetActive(false);
    engine::Node* o = c.scene.CreateNode("Offer", root);
    o->SetActive(false);
    offer = o->AddComponent<SpecialOffersCustom>();
    offer->image = c.scene.CreateNode("Img_Banner", o)->AddComponent<LoadImage>();
    engine::Node* button = c.scene.CreateNode("Btn_Code", o);
    codeImage = button->AddComponent<engine::Image>();
    // Set before the first offer is shown, since this is the colour a later Init has to bring back
    // after a copy.
    codeImage->color = kAccent;
    offer->codeButton = button->AddComponent<engine::Button>();
    offer->copiedColor = kGreen;
    codeText = c.scene.CreateNode("Txt", button)->AddComponent<engine::Text>();
    offer->text = codeText;
    offers->specialOffers = offer;
    // The production server is the base of the default banner's address, and the web shop that of
    // the sale page.
    engine::Settings::Set(engine::Settings::kProductionServer, "https://files.shop.example");
    engine::Settings::Set(engine::Settings::kWebShop, "https://shop.example");
    // The handler captures this panel, so it must not outlive it; the destructor takes it out
    // again.
    engine::UrlOpener::SetHandler([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    engine::Clipboard::SetText("");
    c.scene.Step(1.0f / 60);
  }
  ~OfferPanel() { engine::UrlOpener::SetHandler({}); }
  // Needs both the offer's node and the root above it to be active, so a ready offer in a hidden
  // panel does not count.
  bool Shown() const { return offer->node()->activeInHierarchy(); }
  // Runs frames until the cover is gone and no request is under way. The limit of 3000 rounds lets
  // a stuck request end in failed checks rather than a hang, and waiting on the network between
  // frames avoids a busy loop.
  void Settle() {
    for (int i = 0; i < 3000 && (offers->loadingCover->activeSelf() || engine::Http::ActiveCount());
         ++i) {
      c.scene.Step(1.0f / 60);
      engine::Http::WaitForActivity(5);
    }
  }
};

TEST(SpecialOffersTest, APushMessageWithAPromotionShowsItsCodeAndCopyPutsItOnTheClipboard) {
  OfferPanel p;
  // Push messaging is shared by the whole process, so it is reset here and at the end to keep
  // other tests from seeing this source.
  engine::PushMessaging::Reset();
  auto source = std::make_unique<engine::DesktopPushSource>(p.c.data.path + "/push");
  // Read the path now: after the move below, `source` no longer holds anything.
  std::string inbox = source->inbox();
  engine::PushMessaging::SetSource(std::move(source));
  auto* push =
      p.c.scene.CreateNode("PushNotifications")->AddComponent<PushNotificationsController>();
  ASSERT_TRUE(
      push->onPromoReceived.AddCall(p.offers, "SpecialOffersRoot.ShowPromoFromNotification"));

  // One frame lets the controller start before the first message arrives.
  p.c.scene.Step(1.0f / 60);

  std::filesystem::create_directories(inbox);
  // The temporary stream closes at the end of its statement, so the file is complete before the
  // frames run. Three frames leave time for the message to be picked up and passed on.
  auto drop = [&](const std::string& name, const std::string& body) {
    std::ofstream(inbox + "/" + name) << body;
    for (int i = 0; i < 3; ++i) p.c.scene.Step(1.0f / 60);
  };
  // Messages without a promotion link are not for the offers panel.
  drop("1.json", R"({"data": {"link": "https://shop.example/new-decks"}})");
  // The word in a title is not enough; the promotion has to come in the link.
  drop("2.json", R"({"data": {"title": "promo"}})");
  EXPECT_FALSE(p.root->activeSelf());

  // The image address sits unencoded inside the query and a bare "x" follows it. The expected
  // result is code ABC and the image address without the "&x".
  drop(
      "3.json",
      R"({"data": {"link": "https://shop.example/promo?code=ABC&image=https://cdn.example/b.jpg&x"}})");
  // The root was hidden until now, so the message itself opened the panel.
  EXPECT_TRUE(p.Shown());
  EXPECT_EQ(p.codeText->text, "ABC");
  EXPECT_EQ(p.offer->image->url, "https://cdn.example/b.jpg");
  EXPECT_FALSE(p.offers->checkOnline);  // the message's promotion stands; the server is not asked
  EXPECT_FALSE(p.offers->loadingCover->activeSelf());

  p.offer->CopyCode();
  EXPECT_EQ(engine::Clipboard::GetText(), "ABC");
  EXPECT_EQ(p.codeText->text, "Copied!");
  EXPECT_EQ(p.codeImage->color, kGreen);  // the button turns, not only its label
  // With a code to copy, the button does not also open the sale page.
  EXPECT_TRUE(p.opened.empty());
  // The next offer shows its code on the button's own colour again.
  p.offer->Init("", "XYZ");
  EXPECT_EQ(p.codeText->text, "XYZ");
  EXPECT_EQ(p.codeImage->color, kAccent);
  engine::PushMessaging::Reset();
}

TEST(SpecialOffersTest, TheServersPromotionShowsOnlyInsideItsWindowElseTheStandingSale) {
  OfferPanel p;
  testing::ReferenceServer reference(std::string(CATALOGUE_TESTDATA) + "/json");
  p.c.api->serverUrl = reference.url();
  // Gives a time as an offset from the shop's present time, in the format the promotion settings
  // use: -60 is an hour ago.
  auto shopTime = [](std::chrono::minutes fromNow) {
    return PromoData::FormatTime(PromoData::ShopNow() + fromNow);
  };
  using std::chrono::minutes;
  // A promotion shows only with a code, a start that has passed and an end still to come. An empty
  // end does not mean an open one: that row falls back to the standing sale.
  struct Case {
    const char* what;
    std::string code, start, end;
    std::string shows;
  } cases[] = {
      {"inside", "KICKFLIP", shopTime(minutes(-60)), shopTime(minutes(60)), "KICKFLIP"},
      {"ended a minute ago", "KICKFLIP", shopTime(minutes(-60)), shopTime(minutes(-1)),
       "Show sales"},
      {"not begun", "KICKFLIP", shopTime(minutes(5)), shopTime(minutes(60)), "Show sales"},
      {"no end", "KICKFLIP", shopTime(minutes(-60)), "", "Show sales"},
      {"no code", "", shopTime(minutes(-60)), shopTime(minutes(60)), "Show sales"},
  };
  // The rows share one server and one panel, so all four settings are written each time; otherwise
  // a row would inherit values from the one before.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    reference.storage().SetSetting("promo_image", "https://cdn.example/promo.jpg");
    reference.storage().SetSetting("promo_code", k.code);
    reference.storage().SetSetting("promo_start", k.start);
    reference.storage().SetSetting("promo_end", k.end);
    p.opened.clear();
    p.root->SetActive(true);  // each showing asks again
    // The cover has to be up at once, before any answer can have arrived.
    EXPECT_TRUE(p.offers->loadingCover->activeSelf());
    p.Settle();
    EXPECT_TRUE(p.Shown());
    EXPECT_EQ(p.codeText->text, k.shows);
    bool promo = k.shows != "Show sales";
    // Three outcomes: a running promotion uses the server's image, a promotion without a code
    // still uses it, and one with a code outside its window falls back to the default banner.
    EXPECT_EQ(p.offer->image->url,
              promo || k.code.empty() ? "https://cdn.example/promo.jpg" : p.offer->DefaultImage());
    // The same button does two things: it copies a running promotion's code, and otherwise opens
    // the sale page.
    p.offer->CopyCode();
    if (promo) {
      EXPECT_EQ(engine::Clipboard::GetText(), k.code);
      EXPECT_TRUE(p.opened.empty());
    } else {
      EXPECT_EQ(p.opened, std::vector<std::string>{"https://shop.example/sale/"});
    }
    // Hidden again so that the next row's activation counts as a new showing.
    p.root->SetActive(false);
  }
  EXPECT_EQ(p.offer->DefaultImage(),
            "https://files.shop.example/files/banners/40OFF_SALE_900px.jpg");
}

// Nothing is expected to answer at this address, so the request fails without needing an outside
// network. The offer must stay hidden, as there is nothing to show in it.
TEST(SpecialOffersTest, AFailedRequestOnlyTakesTheCoverAway) {
  OfferPanel p;
  p.c.api->serverUrl = "http://127.0.0.1:1";
  // Capturing starts before the panel is shown, so the failure message cannot be missed.
  engine::LogCapture log;
  p.root->SetActive(true);
  p.Settle();
  EXPECT_FALSE(p.offers->loadingCover->activeSelf());
  EXPECT_FALSE(p.Shown());
  EXPECT_TRUE(log.ContainsPart("Promo call failed: Network error"));
}

TEST(PushNotificationsTest, TheReminderChannelIsRegisteredAndTheReminderMovesToTheLastUse) {
  testing::TempDataDir data;
  engine::LocalNotifications::Reset();
  // The stored state goes to the temporary folder, which keeps the test away from notifications
  // saved elsewhere.
  engine::LocalNotifications::SetStatePath(data.path + "/notifications.json");
  engine::PushMessaging::Reset();
  engine::PushMessaging::SetSource(std::make_unique<engine::DesktopPushSource>(data.path + "/in"));
  // Stands for what an earlier run left behind: a channel without a description, and below it a
  // reminder that is still pending.
  engine::LocalNotifications::RegisterChannel({"reminders_id", "Reminders", "", 3});
  engine::LocalNotifications::Schedule(
      {3867, "reminders_id", "Old", "", std::chrono::system_clock::now() + std::chrono::hours(1)});
  {
    // The inner scope destroys the scene, and the controller with it, before the shared services
    // are reset.
    engine::Scene scene;
    auto* push = scene.CreateNode("Push")->AddComponent<PushNotificationsController>();
    push->inactivityReminderEnabled = true;
    push->inactivityReminderTitle = "Your build is waiting";
    scene.Step(1.0f / 60);
    auto channels = engine::LocalNotifications::Channels();
    // Registering the same id again replaces the channel rather than adding a second one; only the
    // description has changed.
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].id, "reminders_id");
    EXPECT_EQ(channels[0].name, "Reminders");
    EXPECT_EQ(channels[0].description, "Application reminders");
    EXPECT_EQ(channels[0].importance, 3);
    EXPECT_TRUE(engine::LocalNotifications::Pending().empty()) << "withdrawn at start";

    // Taken before the pause so that the difference is 72 hours or slightly more. The cast to
    // hours cuts off the fraction and gives 72; a time taken afterwards could give 71.
    auto before = std::chrono::system_clock::now();
    // Pausing is what schedules the reminder, under the same id as the one withdrawn at start.
    scene.SetApplicationPaused(true);
    auto pending = engine::LocalNotifications::Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].id, 3867);
    EXPECT_EQ(pending[0].channelId, "reminders_id");
    EXPECT_EQ(pending[0].title, "Your build is waiting");
    auto days = std::chrono::duration_cast<std::chrono::hours>(pending[0].fireTime - before);
    EXPECT_EQ(days.count(), 72);
  }
  engine::PushMessaging::Reset();
  engine::LocalNotifications::Reset();
}

TEST(StoreCardTest, TheCardShowsTheStoreAndItsLinksCallAndSearchTheMaps) {
  engine::Scene scene;
  engine::Settings::Set(engine::Settings::kMapsSite, "https://maps.example/search?query=");
  std::vector<std::string> opened;
  engine::UrlOpener::SetHandler([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  engine::Node* card = scene.CreateNode("Card_Store");
  // Kept hidden until the store is filled in, because the card writes its labels when it is shown.
  card->SetActive(false);
  auto* store = card->AddComponent<BtnShowStoreLocation>();
  store->storeName = scene.CreateNode("Txt_Name", card)->AddComponent<engine::Text>();
  store->storeAddress = scene.CreateNode("Txt_Address", card)->AddComponent<engine::Text>();
  // The same node carries the label and the call button.
  engine::Node* phone = scene.CreateNode("Txt_Phone", card);
  store->storePhone = phone->AddComponent<engine::Text>();
  auto* call = phone->AddComponent<BtnCall>();
  auto* maps = scene.CreateNode("Btn_Directions", card)->AddComponent<BtnOpenUrl>();
  maps->url_type = BtnOpenUrl::URL_TYPE::MAPS;
  store->openInMaps = maps;
  // The order is name, address, the phone number to show, the number to dial, and the map. The
  // shown and dialled numbers differ in form, and both are checked below.
  store->shopInfo = {"RAMP & RAIL Brisbane", "14 Skate Lane, Fortitude Valley QLD 4006",
                     "(07) 3555 0142", "+61735550142", ""};
  card->SetActive(true);
  EXPECT_EQ(store->storeName->text, "RAMP & RAIL Brisbane");
  EXPECT_EQ(store->storeAddress->text, "14 Skate Lane, Fortitude Valley QLD 4006");
  EXPECT_EQ(store->storePhone->text, "<u>(07) 3555 0142</u>");
  call->OnClick();
  maps->OnClick();
  // The call uses the dialling form, and the address is percent-encoded for the query: a space
  // becomes %20 and a comma %2C.
  EXPECT_EQ(opened, (std::vector<std::string>{
                        "tel://+61735550142",
                        "https://maps.example/"
                        "search?query=14%20Skate%20Lane%2C%20Fortitude%20Valley%20QLD%204006"}));

  // A maps site with a slot for the search; a web address is opened as it is.
  engine::Settings::Set(engine::Settings::kMapsSite, "https://maps.example/maps/search/{0}?hl=en");
  // The text replaces the {0}, so what follows the slot is kept; a site without a slot gets the
  // text at its end.
  EXPECT_EQ(maps->ComposeUrl("1 A St"), "https://maps.example/maps/search/1%20A%20St?hl=en");
  // Made outside a scene with its default type, which leaves the address unencoded.
  BtnOpenUrl web;
  EXPECT_EQ(web.ComposeUrl("https://shop.example/stores?city=Brisbane"),
            "https://shop.example/stores?city=Brisbane");
  engine::UrlOpener::SetHandler({});
}

// A tap on a store card opens the viewer with that store's map (a path of the production
// server, or an address as it is) and the store on the viewer's own card.
TEST(StoreCardTest, ATapOnACardShowsItsStoreLargeWithItsMap) {
  engine::Scene scene;
  engine::Settings::Set(engine::Settings::kProductionServer, "https://files.shop.example");
  engine::Node* viewerNode = scene.CreateNode("Panel_ShopViewer");
  // Starts hidden, so the check before the first tap can show that setting up the cards does not
  // open it.
  viewerNode->SetActive(false);
  auto* viewer = viewerNode->AddComponent<ShopViewer>();
  viewer->staticMap = scene.CreateNode("Img_Map", viewerNode)->AddComponent<LoadImage>();
  // The viewer's own card is a card like the others; the viewer passes the tapped store's details
  // on to it.
  engine::Node* own = scene.CreateNode("Card", viewerNode);
  auto* ownCard = own->AddComponent<BtnShowStoreLocation>();
  ownCard->storeName = scene.CreateNode("Txt_Name", own)->AddComponent<engine::Text>();
  viewer->storeLocationBtn = ownCard;

  // These cards get no labels or links of their own, so they also show that a card works with
  // those pointers unset.
  auto card = [&](const ShopInfo& info) {
    auto* store = scene.CreateNode("Card_Store")->AddComponent<BtnShowStoreLocation>();
    store->shopInfo = info;
    store->shopViewer = viewer;
    return store;
  };
  BtnShowStoreLocation* brisbane = card({"RAMP & RAIL Brisbane", "14 Skate Lane", "(07) 3555 0142",
                                         "+61735550142", "files/maps/brisbane.jpg"});
  BtnShowStoreLocation* coast =
      card({"RAMP & RAIL Gold Coast", "3/88 Coastline Drive", "(07) 5555 0187", "+61755550187",
            "https://maps.example/static/coast.png"});
  scene.Step(1.0f / 60);
  EXPECT_FALSE(viewerNode->activeSelf());

  brisbane->OnClick();
  EXPECT_TRUE(viewerNode->activeSelf());
  // A relative path is joined to the production server with a slash; the other store's full
  // address is taken unchanged.
  EXPECT_EQ(viewer->staticMap->url, "https://files.shop.example/files/maps/brisbane.jpg");
  EXPECT_EQ(ownCard->storeName->text, "RAMP & RAIL Brisbane");
  EXPECT_EQ(ownCard->shopInfo.phoneCall, "+61735550142");

  // Closed in between, so the second tap has to open the viewer again as well as change its store.
  viewerNode->SetActive(false);
  coast->OnClick();
  EXPECT_TRUE(viewerNode->activeSelf());
  EXPECT_EQ(viewer->staticMap->url, "https://maps.example/static/coast.png");
  EXPECT_EQ(ownCard->storeName->text, "RAMP & RAIL Gold Coast");
}

// A row of switch buttons, each in a holder of its own: the tapped one becomes the active one
// of its row and shows its panel, the others hide theirs; one without a panel only switches.
TEST(SwitchButtonsTest, ATapMakesItTheActiveOneOfItsRowAndShowsOnlyItsPanel) {
  engine::Scene scene;
  engine::Node* row = scene.CreateNode("Row_Stores");
  std::vector<BtnWSButton*> buttons;
  std::vector<engine::Node*> panels;
  for (int i = 0; i < 3; ++i) {
    // Because of the holders the buttons are not siblings of each other, so the row has to be
    // found one level above the holder.
    engine::Node* holder = scene.CreateNode("Holder", row);
    buttons.push_back(scene.CreateNode("Chip", holder)->AddComponent<BtnWSButton>());
    // The first two buttons get a panel, outside the row; the third has none.
    panels.push_back(i < 2 ? scene.CreateNode("Card_Store", nullptr) : nullptr);
    if (panels.back()) buttons.back()->catPanel = panels.back();
  }
  // A button of another row is left alone.
  engine::Node* other = scene.CreateNode("Other");
  auto* elsewhere =
      scene.CreateNode("Chip", scene.CreateNode("Holder", other))->AddComponent<BtnWSButton>();
  // Set by hand in a row of its own, so a switch that reached too far would clear it.
  elsewhere->isActive = true;
  scene.Step(1.0f / 60);

  buttons[1]->OnClick();
  EXPECT_FALSE(buttons[0]->isActive);
  EXPECT_TRUE(buttons[1]->isActive);
  EXPECT_FALSE(panels[0]->activeSelf());
  EXPECT_TRUE(panels[1]->activeSelf());
  EXPECT_TRUE(elsewhere->isActive);

  buttons[0]->OnClick();
  EXPECT_TRUE(panels[0]->activeSelf());
  EXPECT_FALSE(panels[1]->activeSelf());
  buttons[2]->OnClick();  // no panel of its own
  EXPECT_TRUE(buttons[2]->isActive);
  EXPECT_FALSE(buttons[0]->isActive);
  EXPECT_FALSE(panels[0]->activeSelf());

  // Calling SetActive directly, without a tap, moves the button's own panel both ways.
  buttons[1]->SetActive(true);
  EXPECT_TRUE(panels[1]->activeSelf());
  buttons[1]->SetActive(false);
  EXPECT_FALSE(panels[1]->activeSelf());
  EXPECT_FALSE(buttons[1]->isActive);
}

// Page buttons of a paged view of screen-wide pages: a tap snaps the view to its page, the
// page's dot is marked, and the view reports the page it came to rest on.
TEST(SwitchButtonsTest, APageButtonSnapsThePagedViewToItsPage) {
  engine::Input::Reset();
  // The width is what the pages must grow to. Screen size is shared state, so it is reset at the
  // end.
  engine::Input::SetScreenSize(540, 960);
  engine::Scene scene;
  engine::Node* view = scene.CreateNode("Pager");
  view->AddComponent<engine::RectTransform>()->SetSizeDelta({540, 600});
  engine::Node* c = view->CreateChild("Content");
  auto* content = c->AddComponent<engine::RectTransform>();
  // Anchored and pivoted at the left edge, so page i is in view when the content's x is -540 * i.
  content->SetAnchorMin({0, 0});
  content->SetAnchorMax({0, 1});
  content->SetPivot({0, 0.5f});
  content->SetSizeDelta({3 * 540, 0});
  std::vector<engine::Node*> pages;
  for (int i = 0; i < 3; ++i) {
    engine::Node* page = c->CreateChild("Page");
    auto* rt = page->AddComponent<engine::RectTransform>();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 1});
    rt->SetPivot({0, 0.5f});
    // Deliberately narrower than the screen, so a width of 540 later can only come from
    // ItemWidthToScreenWidth.
    rt->SetSizeDelta({300, 0});
    page->AddComponent<ItemWidthToScreenWidth>();
    pages.push_back(page);
  }
  view->AddComponent<engine::ScrollRect>()->content = content;
  auto* snap = view->AddComponent<ScrollSnapSimple>();
  std::vector<int> snapped;
  // Records each page reported, so a report for a page merely passed on the way would show up.
  snap->actionOnSnap.AddListener([&](int page) { snapped.push_back(page); });
  engine::Node* row = scene.CreateNode("Row_Dots");
  auto* dots = row->AddComponent<ScrollButtons>();
  // The dots and the pages correspond by child order, so both are created in the same sequence.
  dots->scrollContent = c;
  snap->scrollBtns = dots;
  std::vector<BtnWSButton2*> buttons;
  for (engine::Node* page : pages) {
    engine::Node* dot = row->CreateChild("Dot");
    // The mark is the colour of this child, which dotColour finds by its name.
    dot->CreateChild("Image")->AddComponent<engine::Image>();
    auto* b = dot->AddComponent<BtnWSButton2>();
    b->scrollItem = page;
    b->scrollSnap = snap;
    buttons.push_back(b);
  }
  scene.Step(1.0f / 60);
  // Each page is as wide as the screen and stands beside the one before it, for good.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(pages[i]->GetComponent<engine::RectTransform>()->rect().width, 540);
    EXPECT_FLOAT_EQ(pages[i]->localPosition().x, 540.0f * i);
  }
  // Changing the content's size makes the layout run again; the third page must stay at 2 * 540 =
  // 1080 and not fall back to its old width.
  content->SetSizeDelta({3 * 540, 10});
  EXPECT_FLOAT_EQ(pages[2]->localPosition().x, 1080);

  // Stops as soon as the view reports no more movement, or after 600 frames, about ten seconds of
  // scene time.
  auto settle = [&] {
    for (int i = 0; i < 600 && snap->movementNeeded; ++i) scene.Step(1.0f / 60);
  };
  // The red channel alone tells the states apart: 0.5 for the current page's dot and 0 for the
  // others.
  auto dotColour = [&](int i) {
    return row->GetChild(i)->FindChild("Image")->GetComponent<engine::Image>()->color.x;
  };
  buttons[2]->OnClick();
  settle();
  // Page 2 rests at -2 * 540 = -1080. The small tolerance allows for a movement that ends close to
  // its target.
  EXPECT_NEAR(content->anchoredPosition().x, -1080, 0.05f);
  // Only the page it came to rest on is reported, although the view passed page 1.
  EXPECT_EQ(snapped, std::vector<int>{2});
  EXPECT_EQ(snap->curPos, 2);
  EXPECT_FLOAT_EQ(dotColour(2), 0.5f);
  EXPECT_FLOAT_EQ(dotColour(0), 0.0f);

  buttons[1]->OnClick();
  settle();
  EXPECT_NEAR(content->anchoredPosition().x, -540, 0.05f);
  // Going back adds a single report, and the mark moves from dot 2 to dot 1.
  EXPECT_EQ(snapped, (std::vector<int>{2, 1}));
  EXPECT_FLOAT_EQ(dotColour(1), 0.5f);
  EXPECT_FLOAT_EQ(dotColour(2), 0.0f);
  engine::Input::Reset();
}

}  // namespace
}  // namespace scooter
