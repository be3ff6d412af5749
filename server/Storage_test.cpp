/*
 * Checks the storage contract through the Storage interface alone, so the same test bodies run on
 * both databases. The fixture turns the test parameter into an address and opens it before each
 * test; a test can open that address a second time to act as another server process. Times are
 * plain numbers passed in by the tests, so expiry and windows are checked without waiting. A last
 * test, outside the fixture, covers addresses that must fail to open.
 */
#include "server/Storage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>

#include "server/ServerTestSupport.h"

namespace scooter::server {
namespace {

using testing::PgScratchSchema;
using testing::TempDir;

// The same storage tests for every database: SQLite always, PostgreSQL when SCOOTER_TEST_PG
// names a server (scripts/test starts a throwaway one).
class StorageTest : public ::testing::TestWithParam<std::string> {
 protected:
  // A skip or a failed ASSERT returns from here at once, and GoogleTest then doesn't run the test
  // body, so the tests may use storage_ without checking it.
  void SetUp() override {
    if (GetParam() == "sqlite") {
      address_ = "sqlite:" + dir_.path + "/server.db";
    } else {
      pg_ = std::make_unique<PgScratchSchema>();
      if (!pg_->configured())
        GTEST_SKIP() << "SCOOTER_TEST_PG is not set: no PostgreSQL server to test against";
      ASSERT_TRUE(pg_->error().empty()) << pg_->error();
      address_ = pg_->address();
    }
    storage_ = Reopen();
    ASSERT_TRUE(storage_);
  }

  // Opens one more storage on the same address. A failure is recorded here but null is still
  // returned, so callers assert on the result before using it.
  std::unique_ptr<Storage> Reopen() {
    std::string error;
    auto s = Storage::Open(address_, &error);
    EXPECT_TRUE(s) << error;
    return s;
  }

  int64_t AddUser(const std::string& email) {
    auto id = storage_->CreateUser({0, email, "First", "Last", "hash-of-" + email}, 100);
    EXPECT_TRUE(id);
    // Gives 0 when the user was not created, so the test goes on to report its failures instead of
    // reading an empty optional.
    return id.value_or(0);
  }

  TempDir dir_;
  std::unique_ptr<PgScratchSchema> pg_;
  std::string address_;
  // Declared last and so destroyed first: the database is closed before the folder or schema it
  // lives in goes away.
  std::unique_ptr<Storage> storage_;
};

TEST_P(StorageTest, UsersAreUniqueByAddressAndUpdatable) {
  int64_t id = AddUser("ann@example.com");
  EXPECT_GT(id, 0);
  // Only the address is the same as before; a different name must not make it a new account.
  EXPECT_FALSE(storage_->CreateUser({0, "ann@example.com", "Other", "", "h"}, 100));

  auto byEmail = storage_->FindUserByEmail("ann@example.com");
  ASSERT_TRUE(byEmail);
  EXPECT_EQ(byEmail->id, id);
  EXPECT_EQ(byEmail->first_name, "First");
  EXPECT_EQ(byEmail->password_hash, "hash-of-ann@example.com");
  EXPECT_FALSE(storage_->FindUserByEmail("bob@example.com"));

  EXPECT_TRUE(storage_->UpdateUser(id, "Anne", "Lee", "new-hash"));
  auto byId = storage_->FindUserById(id);
  ASSERT_TRUE(byId);
  EXPECT_EQ(byId->first_name, "Anne");
  EXPECT_EQ(byId->last_name, "Lee");
  EXPECT_EQ(byId->password_hash, "new-hash");
  // An id that no user has: the update must report that it changed nothing.
  EXPECT_FALSE(storage_->UpdateUser(id + 1000, "X", "Y", "Z"));
}

TEST_P(StorageTest, TokensExpire) {
  int64_t id = AddUser("ann@example.com");
  storage_->AddToken("digest-a", id, 1000);
  EXPECT_EQ(storage_->TokenUser("digest-a", 999), id);
  // The expiry moment itself is already too late: a token that expires at 1000 works at 999 but
  // not at 1000.
  EXPECT_FALSE(storage_->TokenUser("digest-a", 1000));
  EXPECT_FALSE(storage_->TokenUser("digest-b", 0));
  storage_->DeleteExpiredTokens(2000);
  EXPECT_FALSE(storage_->TokenUser("digest-a", 0));  // gone, not just expired
}

TEST_P(StorageTest, LoginFailuresCountWithinTheirWindow) {
  // Window of 100 seconds: the window start must be after now - 100.
  EXPECT_EQ(storage_->AddLoginFailure("a@x.io", 1000, 900), 1);
  // The window still starts at 1000, the first failure; 1000 is after 910, so this one is added to
  // it.
  EXPECT_EQ(storage_->AddLoginFailure("a@x.io", 1010, 910), 2);
  EXPECT_EQ(storage_->AddLoginFailure("a@x.io", 1050, 950), 3);
  EXPECT_EQ(storage_->LoginFailures("a@x.io", 950), 3);
  EXPECT_EQ(storage_->LoginFailures("b@x.io", 950), 0);
  // The window that began at 1000 is over at 1100: counting starts again.
  EXPECT_EQ(storage_->LoginFailures("a@x.io", 1000), 0);
  EXPECT_EQ(storage_->AddLoginFailure("a@x.io", 1100, 1000), 1);
  storage_->ClearLoginFailures("a@x.io");
  // With a window start of 0 the old window would still count, so 0 here shows that the record was
  // cleared.
  EXPECT_EQ(storage_->LoginFailures("a@x.io", 0), 0);
}

TEST_P(StorageTest, BuildsChangeOnlyForTheirOwner) {
  int64_t ann = AddUser("ann@example.com");
  int64_t bob = AddUser("bob@example.com");
  std::vector<BuildPart> parts = {{101, "DK-ALPHA-BLK"}, {201, "null"}};
  int64_t id = storage_->AddBuild(ann, "Ann's \"first\" ride", parts, 200);
  EXPECT_GT(id, 0);

  EXPECT_FALSE(storage_->ReplaceBuild(id, bob, "stolen", {{1, "x"}}, 300));
  EXPECT_FALSE(storage_->DeleteBuild(id, bob));
  // Owner 0 stands for no owner and must not pass as the owner of Ann's build.
  EXPECT_FALSE(storage_->ReplaceBuild(id, 0, "nobody", {}, 300));
  auto kept = storage_->GetBuild(id);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->name, "Ann's \"first\" ride");
  EXPECT_EQ(kept->parts, parts);
  EXPECT_EQ(kept->owner_id, ann);

  std::vector<BuildPart> newParts = {{102, "DK-BETA-01"}};
  EXPECT_TRUE(storage_->ReplaceBuild(id, ann, "renamed", newParts, 300));
  EXPECT_EQ(storage_->GetBuild(id)->parts, newParts);
  EXPECT_EQ(storage_->OwnBuilds(ann).size(), 1u);
  EXPECT_TRUE(storage_->OwnBuilds(bob).empty());

  EXPECT_TRUE(storage_->DeleteBuild(id, ann));
  EXPECT_FALSE(storage_->GetBuild(id));
  EXPECT_FALSE(storage_->DeleteBuild(id, ann));
}

TEST_P(StorageTest, OutsideTextIsStoredVerbatim) {
  int64_t ann = AddUser("ann@example.com");
  // Holds a quote that would end an SQL string, a second statement, both placeholder styles, a
  // backslash and non-ASCII bytes. Text pasted into the SQL instead of bound would fail or come
  // back changed.
  const std::string hostile = "x'); DROP TABLE configs; -- $1 ? \\ \xC3\xA9";
  int64_t id = storage_->AddBuild(ann, hostile, {{5, hostile}}, 1);
  auto b = storage_->GetBuild(id);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->name, hostile);
  EXPECT_EQ(b->parts[0].sku, hostile);
  // Ann exists, so this would find her if the text were read as SQL.
  EXPECT_FALSE(storage_->FindUserByEmail("' OR '1'='1"));
  EXPECT_EQ(storage_->AllBuilds().size(), 1u);
}

TEST_P(StorageTest, PublicListBestSellersAndSettings) {
  int64_t ann = AddUser("ann@example.com");
  int64_t a = storage_->AddBuild(ann, "a", {}, 1);
  int64_t b = storage_->AddBuild(ann, "b", {}, 1);
  // Owner 0 makes a build without an owner; the operator can still rank it.
  int64_t c = storage_->AddBuild(0, "c", {}, 1);
  EXPECT_TRUE(storage_->PublicBuilds().empty());  // public only through the operator
  EXPECT_TRUE(storage_->SetPublic(b, true));
  EXPECT_FALSE(storage_->SetPublic(c + 100, true));
  ASSERT_EQ(storage_->PublicBuilds().size(), 1u);
  EXPECT_EQ(storage_->PublicBuilds()[0].id, b);

  // c has the higher id but comes first, so the result can only be ordered by rank.
  EXPECT_TRUE(storage_->SetBestSellers({c, a}));
  auto best = storage_->BestSellers();
  ASSERT_EQ(best.size(), 2u);
  EXPECT_EQ(best[0].id, c);
  EXPECT_EQ(best[1].id, a);
  // An unknown id changes nothing.
  EXPECT_FALSE(storage_->SetBestSellers({b, c + 100}));
  best = storage_->BestSellers();
  ASSERT_EQ(best.size(), 2u);
  EXPECT_EQ(best[0].id, c);

  EXPECT_FALSE(storage_->GetSetting("promo_code"));
  storage_->SetSetting("promo_code", "ABC");
  // Setting a key again replaces its value.
  storage_->SetSetting("promo_code", "DEF");
  EXPECT_EQ(storage_->GetSetting("promo_code"), "DEF");
}

TEST_P(StorageTest, SeedsOnceAndMigratesOnceAcrossOpens) {
  // The fields after the parts are is_public, best_seller_rank and build_of_the_week, so only the
  // first seed is a best seller and the build of the week.
  std::vector<Storage::Seed> seeds = {{"Example one", {{101, "null"}}, true, 1, true},
                                      {"Example two", {{102, "null"}}, true, 0, false}};
  EXPECT_TRUE(storage_->SeedOnce(seeds, 5));
  EXPECT_FALSE(storage_->SeedOnce(seeds, 6));
  auto pub = storage_->PublicBuilds();
  ASSERT_EQ(pub.size(), 2u);
  EXPECT_EQ(pub[0].owner_id, 0);
  EXPECT_EQ(storage_->BestSellers().size(), 1u);
  // The build of the week is kept as a setting that holds the build's id as text.
  EXPECT_EQ(storage_->GetSetting("week_build"), std::to_string(pub[0].id));
  int64_t ann = AddUser("ann@example.com");

  // A second process (or a restart) opens the same database: nothing is migrated or seeded
  // again and everything is still there.
  auto again = Reopen();
  ASSERT_TRUE(again);
  EXPECT_FALSE(again->SeedOnce(seeds, 7));
  EXPECT_EQ(again->PublicBuilds().size(), 2u);
  EXPECT_EQ(again->FindUserById(ann)->email, "ann@example.com");
}

TEST_P(StorageTest, ConcurrentWritersAllLand) {
  int64_t ann = AddUser("ann@example.com");
  constexpr int kThreads = 8, kEach = 20;
  // One list per thread, sized before the threads start, so they can append without a lock.
  std::vector<std::vector<int64_t>> ids(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // `t` is captured by value because the loop goes on changing it while the threads run.
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        ids[t].push_back(storage_->AddBuild(ann, "b" + std::to_string(i), {{t, "s"}}, i));
        storage_->AddLoginFailure("c@x.io", 1000, 0);
      }
    });
  }
  for (auto& t : threads) t.join();
  std::set<int64_t> all;
  for (auto& v : ids) all.insert(v.begin(), v.end());
  // The set drops duplicates, so 8 * 20 = 160 entries mean that no id was given twice.
  EXPECT_EQ(all.size(), size_t{kThreads * kEach});
  EXPECT_EQ(storage_->OwnBuilds(ann).size(), size_t{kThreads * kEach});
  // All failures fall in one window. Two threads reading the same count and both writing it plus
  // one would leave less than 160.
  EXPECT_EQ(storage_->LoginFailures("c@x.io", 0), kThreads * kEach);
}

TEST(StorageOpenTest, UnknownOrUnreachableDatabasesAreErrors) {
  std::string error;
  EXPECT_FALSE(Storage::Open("mysql://x", &error));
  EXPECT_NE(error.find("unknown database address"), std::string::npos);
  EXPECT_FALSE(Storage::Open("sqlite:", &error));
  // SQLite creates a missing file but not its missing folders, so this open fails.
  EXPECT_FALSE(Storage::Open("sqlite:/nonexistent-dir/sub/db.sqlite", &error));
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
  // Port 1 on loopback: nothing listens there.
  EXPECT_FALSE(Storage::Open("postgresql://127.0.0.1:1/none?connect_timeout=2", &error));
  EXPECT_NE(error.find("cannot connect to PostgreSQL"), std::string::npos) << error;
}

// The parameter becomes the end of the test name, as in Databases/StorageTest.TokensExpire/sqlite.
INSTANTIATE_TEST_SUITE_P(Databases, StorageTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace scooter::server
