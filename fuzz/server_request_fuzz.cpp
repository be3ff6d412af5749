// The reference server's command protocol: every request body through the command
// processor, against the fixture catalogue and a database of its own.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "server/Catalogue.h"
#include "server/CommandProcessor.h"
#include "server/SeedBuilds.h"
#include "server/Storage.h"

namespace {

// The processor is built from references to the other two objects, so it is declared last: members
// are destroyed in reverse order, and it goes while both still exist. Moving the struct moves the
// pointers and not the objects, so those references hold.
struct Server {
  std::unique_ptr<scooter::server::Catalogue> catalogue;
  std::unique_ptr<scooter::server::Storage> storage;
  std::unique_ptr<scooter::server::CommandProcessor> processor;
};

// Built on the first call and kept for the whole process, so what one input writes to the database
// is there for the next.
Server& TheServer() {
  static Server s = [] {
    engine::Log::SetEcho(false);
    Server made;
    std::string dir = std::string(SOURCE_DIR) + "/server/testdata/catalogue";
    std::string error;
    made.catalogue = scooter::server::Catalogue::Load(dir, &error);
    std::string db = (std::filesystem::temp_directory_path() /
                      ("server-request-fuzz-" + std::to_string(::getpid()) + ".db"))
                         .string();
    // Process ids are reused, so a file of the same name may be left from an earlier run.
    std::filesystem::remove(db);
    made.storage = scooter::server::Storage::Open("sqlite:" + db, &error);
    if (!made.catalogue || !made.storage) {
      std::fprintf(stderr, "server_request_fuzz: %s\n", error.c_str());
      std::abort();
    }
    // Seeding and the clock below use the same fixed time, which keeps results independent of the
    // day.
    made.storage->SeedOnce(scooter::server::SeedBuilds::For(*made.catalogue, dir), 1800000000);
    scooter::server::CommandProcessor::Options options;
    options.clock = [] { return int64_t{1800000000}; };
    made.processor = std::make_unique<scooter::server::CommandProcessor>(*made.catalogue,
                                                                         *made.storage, options);
    return made;
  }();
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view body(reinterpret_cast<const char*>(data), size);
  (void)TheServer().processor->Handle(body);
  return 0;
}
