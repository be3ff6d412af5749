/*
 * Opens zip archives held in memory as asset bundles and hands out typed objects made from their
 * entries. Loading checks names, sizes and methods, then reads every entry once, which also gives
 * the content hash; a bundle that fails any step is never returned. Afterwards lookups go through
 * FindEntry, raw reads through ReadBytes, and typed loads through an extractor registered per
 * type, with the results cached in the bundle. Unload ends access to the archive and decides
 * whether the cached objects go with it. Limits, extractors and kept objects are shared by all
 * bundles.
 */
#include "engine/bundles/AssetBundle.h"

#include <xxhash.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <map>

#include "engine/bundles/AssetBundleManifest.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/device/Files.h"

namespace engine {

namespace {

// Why an entry name may not be used, or "" when it may.
std::string BadName(std::string_view name) {
  // The front() and back() calls further down need a name that is not empty, so this test comes
  // first.
  if (name.empty()) return "an entry without a name";
  if (name.front() == '/') return "an absolute entry name";
  if (name.find('\\') != std::string_view::npos) return "a backslash in an entry name";
  if (name.size() > 1 && name[1] == ':') return "a drive letter in an entry name";
  std::string_view rest = name;
  // Just one slash is removed: "a/b/" is checked as "a/b", while "a//" becomes "a/" and is refused
  // for its empty last part.
  if (rest.back() == '/') rest.remove_suffix(1);  // a folder entry
  std::size_t start = 0;
  // The bound includes rest.size() so that the empty part after a final slash is seen. Parts are
  // compared whole: "a/../b" is refused and "a..b" is allowed.
  while (start <= rest.size()) {
    std::size_t slash = rest.find('/', start);
    std::string_view part = rest.substr(
        start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part == "..") return "an entry name that leaves its folder";
    if (part.empty() || part == ".") return "an entry name with an empty or \".\" part";
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return "";
}

AssetBundle::Limits& CurrentLimits() {
  static AssetBundle::Limits limits;
  return limits;
}

// Assets of bundles unloaded without destroying them: they live for the rest of the run.
std::vector<std::shared_ptr<void>>& Kept() {
  // Allocated and never deleted, so a bundle destroyed during static destruction can still add its
  // objects here.
  static auto* kept = new std::vector<std::shared_ptr<void>>;
  return *kept;
}

}  // namespace

struct AssetBundle::Archive {
  struct Entry {
    std::string name;
    // The entry's position in the archive, which libzip needs for opening it; sorting the vector
    // does not change it.
    zip_uint64_t index;
    std::uint64_t size;
  };
  // Must stay unchanged while zip is open, since the libzip source points into this buffer rather
  // than holding a copy.
  std::string bytes;  // the archive, which libzip reads in place
  zip_t* zip = nullptr;
  std::vector<Entry> entries;  // files only, sorted by name

  ~Archive() {
    // The destructor body runs before the members are destroyed, so libzip lets go of the buffer
    // while it still exists. Discarding closes the archive without writing anything.
    if (zip) zip_discard(zip);
  }

  // The whole entry, or nothing with `error` set.
  std::optional<std::string> Read(const Entry& e, std::string& error) const {
    zip_file_t* f = zip_fopen_index(zip, e.index, 0);
    if (!f) {
      error = zip_strerror(zip);
      return std::nullopt;
    }
    std::string out;
    out.resize(static_cast<std::size_t>(e.size));
    std::uint64_t got = 0;
    bool ok = true;
    // zip_fread may return fewer bytes than asked, so reading goes on until the declared size is
    // reached. An early end leaves got short, which the size check below turns into an error.
    while (got < e.size) {
      zip_int64_t n = zip_fread(f, out.data() + got, e.size - got);
      if (n < 0) {
        error = zip_file_strerror(f);
        ok = false;
        break;
      }
      if (n == 0) break;
      got += static_cast<std::uint64_t>(n);
    }
    // Reading past the declared size shows whether the entry holds more than it says; the
    // read to the end is also where libzip checks the CRC.
    char extra;
    if (ok) {
      zip_int64_t n = zip_fread(f, &extra, 1);
      if (n < 0) {
        error = zip_file_strerror(f);
        ok = false;
      } else if (n > 0 || got != e.size) {
        error = "the entry's size does not match its header";
        ok = false;
      }
    }
    zip_fclose(f);
    if (!ok) return std::nullopt;
    return out;
  }
};

const AssetBundle::Limits& AssetBundle::limits() { return CurrentLimits(); }

// Affects later loads only; bundles already open are not checked again.
void AssetBundle::SetLimits(const Limits& limits) { CurrentLimits() = limits; }

// Takes over the bytes and returns either a fully checked bundle or null, with the reason in error
// if the caller passed one. Each early return frees the archive through its unique_ptr.
std::unique_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::string bytes, std::string name,
                                                         std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<AssetBundle> {
    if (error) *error = "Bundle " + name + " refused: " + why;
    return nullptr;
  };
  // libzip reads zero bytes as an empty archive; for a download it means nothing came.
  if (bytes.empty()) return fail("not a readable archive (no data)");
  auto archive = std::make_unique<Archive>();
  // The bytes move to their final place before libzip is given their address; moving the string
  // afterwards could leave that address stale.
  archive->bytes = std::move(bytes);
  zip_error_t ze;
  zip_error_init(&ze);
  zip_source_t* src =
      zip_source_buffer_create(archive->bytes.data(), archive->bytes.size(), 0, &ze);
  if (!src) {
    std::string why = zip_error_strerror(&ze);
    zip_error_fini(&ze);
    return fail(why);
  }
  // On success the archive owns the source. On failure it does not, so the source has to be freed
  // by hand in the branch below.
  archive->zip = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &ze);
  if (!archive->zip) {
    std::string why = std::string("not a readable archive (") + zip_error_strerror(&ze) + ")";
    zip_error_fini(&ze);
    zip_source_free(src);
    return fail(why);
  }
  zip_error_fini(&ze);

  const Limits& lim = limits();
  zip_int64_t count = zip_get_num_entries(archive->zip, 0);
  if (count < 0 || static_cast<std::uint64_t>(count) > lim.maxEntries)
    return fail("more than " + std::to_string(lim.maxEntries) + " entries");
  std::uint64_t total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive->zip, static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
        !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE))
      return fail("an unreadable entry");
    std::string entryName = st.name;
    if (std::string why = BadName(entryName); !why.empty())
      return fail(why + " (\"" + entryName + "\")");
    // Folder entries have had their names checked and count towards maxEntries, but they add
    // nothing to the size total and cannot be looked up.
    if (entryName.back() == '/') continue;  // a folder
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
      return fail("an encrypted entry (\"" + entryName + "\")");
    if ((st.valid & ZIP_STAT_COMP_METHOD) && st.comp_method != ZIP_CM_STORE &&
        st.comp_method != ZIP_CM_DEFLATE)
      return fail("an entry with an unsupported compression (\"" + entryName + "\")");
    if (st.size > lim.maxEntryBytes)
      return fail("entry \"" + entryName + "\" is larger than " +
                  std::to_string(lim.maxEntryBytes) + " bytes");
    // These are the declared sizes, tested before any data is unpacked. Read later confirms that
    // the real data matches them.
    total += st.size;
    if (total > lim.maxTotalBytes)
      return fail("its entries are larger than " + std::to_string(lim.maxTotalBytes) + " bytes");
    archive->entries.push_back({entryName, static_cast<zip_uint64_t>(i), st.size});
  }
  // Name order makes the content hash independent of the order in which the archive stores its
  // entries, and it settles which entry FindEntry meets first.
  std::sort(archive->entries.begin(), archive->entries.end(),
            [](const Archive::Entry& a, const Archive::Entry& b) { return a.name < b.name; });
  for (std::size_t i = 1; i < archive->entries.size(); ++i)
    if (Strings::AsciiLower(archive->entries[i - 1].name) ==
        Strings::AsciiLower(archive->entries[i].name))
      return fail("two entries named \"" + archive->entries[i].name + "\"");

  // Every entry is read once now, so damaged data is found before anything is used, and the
  // content hash comes with it.
  XXH3_state_t* state = XXH3_createState();
  XXH3_128bits_reset(state);
  for (const auto& e : archive->entries) {
    std::string why;
    auto data = archive->Read(e, why);
    if (!data) {
      XXH3_freeState(state);
      return fail("entry \"" + e.name + "\" is damaged (" + why + ")");
    }
    // The size goes in as eight bytes, lowest first, whatever the machine's byte order: 300 gives
    // 44, 1 and six zeros. With the name's NUL it marks where name and data end, so bytes cannot
    // shift between neighbouring fields and give the same input.
    unsigned char size[8];
    for (int b = 0; b < 8; ++b) size[b] = static_cast<unsigned char>(e.size >> (8 * b));
    XXH3_128bits_update(state, e.name.data(), e.name.size() + 1);  // with its terminating NUL
    XXH3_128bits_update(state, size, sizeof size);
    XXH3_128bits_update(state, data->data(), data->size());
  }
  // The canonical form has a fixed byte order, so the same entries give the same hash on every
  // machine. Packing details such as the compression method do not enter it.
  XXH128_canonical_t canonical;
  XXH128_canonicalFromHash(&canonical, XXH3_128bits_digest(state));
  XXH3_freeState(state);
  std::array<std::uint8_t, 16> digest;
  std::copy(std::begin(canonical.digest), std::end(canonical.digest), digest.begin());

  std::unique_ptr<AssetBundle> bundle(new AssetBundle());
  bundle->name_ = std::move(name);
  bundle->contentHash_ = Hash128(digest);
  bundle->archive_ = std::move(archive);
  return bundle;
}

std::unique_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path,
                                                       std::string* error) {
  // An archive is never larger than what it may hold uncompressed.
  auto bytes = Files::ReadAllBytes(path, static_cast<size_t>(limits().maxTotalBytes));
  if (!bytes) {
    if (error) *error = "Bundle " + path + " could not be read (or is over the size limit)";
    return nullptr;
  }
  return LoadFromMemory(std::move(*bytes), Files::FileName(path), error);
}

// Objects already handed out outlive the bundle, unless Unload(true) was called first.
AssetBundle::~AssetBundle() { Unload(false); }

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> names;
  if (!archive_) return names;
  for (auto& e : archive_->entries) names.push_back(e.name);
  return names;
}

// Returns the stored spelling of the first match, ignoring ASCII case. A null or empty extension
// list accepts every file; otherwise the list must hold lower-case extensions without the dot, and
// "" stands for files that have none.
std::optional<std::string> AssetBundle::FindEntry(
    std::string_view name, const std::vector<std::string>* extensions) const {
  if (!archive_) return std::nullopt;
  std::string key = Strings::AsciiLower(name);
  auto extensionOk = [&](const std::string& file) {
    if (!extensions || extensions->empty()) return true;
    std::size_t dot = file.rfind('.');
    std::string ext = dot == std::string::npos || dot == 0 ? "" : file.substr(dot + 1);
    return std::find(extensions->begin(), extensions->end(), ext) != extensions->end();
  };
  // A full or file name wins over a name without extension.
  for (int pass = 0; pass < 2; ++pass) {
    for (auto& e : archive_->entries) {
      std::string lower = Strings::AsciiLower(e.name);
      std::size_t slash = lower.rfind('/');
      std::string file = slash == std::string::npos ? lower : lower.substr(slash + 1);
      if (!extensionOk(file)) continue;
      bool match;
      if (pass == 0) {
        match = lower == key || file == key;
      } else {
        std::size_t dot = file.rfind('.');
        match = dot != std::string::npos && dot > 0 && file.substr(0, dot) == key;
      }
      if (match) return e.name;
    }
  }
  return std::nullopt;
}

bool AssetBundle::Contains(std::string_view name) const {
  return FindEntry(name, nullptr).has_value();
}

// Unpacks the entry anew on each call; nothing is cached. An unknown name gives nothing silently,
// while a failed read is also logged.
std::optional<std::string> AssetBundle::ReadBytes(std::string_view name) const {
  auto entry = FindEntry(name, nullptr);
  if (!entry) return std::nullopt;
  for (auto& e : archive_->entries) {
    if (e.name != *entry) continue;
    std::string why;
    auto data = archive_->Read(e, why);
    if (!data) Log::Error("Bundle " + name_ + ": entry " + e.name + " unreadable: " + why);
    return data;
  }
  return std::nullopt;
}

// Built on first use, so AddKind can be called from another file's static initializer.
std::map<std::type_index, AssetBundle::Kind>& AssetBundle::Kinds() {
  static auto* kinds = [] {
    auto* k = new std::map<std::type_index, Kind>;
    // The manifest is the one kind the engine itself needs.
    Kind manifest;
    // Limits the manifest to entries without an extension, so "Android" can match but
    // "Android.txt" cannot.
    manifest.extensions = {""};
    manifest.extract = [](const AssetBundle& b, const std::string& entry,
                          std::string& error) -> std::shared_ptr<void> {
      auto text = b.ReadBytes(entry);
      if (!text) return nullptr;
      auto m = AssetBundleManifest::Parse(*text, &error);
      if (!m) return nullptr;
      // The shared_ptr<void> keeps the deleter of the real type, so the object is destroyed
      // properly although its type is no longer visible.
      return std::make_shared<AssetBundleManifest>(std::move(*m));
    };
    (*k)[std::type_index(typeid(AssetBundleManifest))] = std::move(manifest);
    return k;
  }();
  return *kinds;
}

// Registering a type again replaces its extractor; objects already cached in a bundle stay as they
// are.
void AssetBundle::AddKind(std::type_index type, Kind kind) { Kinds()[type] = std::move(kind); }

// The bundle keeps ownership of the object behind the returned pointer. A name that is not found
// gives null without a log line, unlike a missing extractor or a failed extraction.
void* AssetBundle::LoadTyped(std::type_index type, std::string_view name) {
  if (!archive_) {
    Log::Warning("Bundle " + name_ + " is unloaded; " + std::string(name) + " not loaded");
    return nullptr;
  }
  auto& kinds = Kinds();
  auto kind = kinds.find(type);
  if (kind == kinds.end()) {
    Log::Error(std::string("No bundle extractor for assets of type ") + type.name());
    return nullptr;
  }
  auto entry = FindEntry(name, &kind->second.extensions);
  if (!entry) return nullptr;
  // The cache is keyed by type and resolved entry, so "wheel" and "Wheel.png" share one object if
  // both lead to the same entry.
  for (auto& l : loaded_)
    if (l.type == type && l.entry == *entry) return l.object.get();
  std::string error;
  std::shared_ptr<void> object = kind->second.extract(*this, *entry, error);
  if (!object) {
    Log::Error("Bundle " + name_ + ": could not extract " + *entry +
               (error.empty() ? "" : ": " + error));
    return nullptr;
  }
  // Only successes are stored, so a failed extraction is tried again on the next call.
  loaded_.push_back({type, *entry, object});
  return object.get();
}

// With true the bundle drops its references, and pointers from LoadTyped dangle unless something
// else shares the object. With false the references move to Kept and the pointers stay valid. A
// second call finds nothing left to do.
void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  if (!unloadAllLoadedObjects)
    for (auto& l : loaded_) Kept().push_back(std::move(l.object));
  loaded_.clear();
  archive_.reset();
}

}  // namespace engine
