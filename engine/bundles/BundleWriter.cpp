/*
 * Collects named assets in a sorted map and turns them into a zip archive in memory, or into a
 * content hash, without changing the collection. Add guards the names, and both outputs rely on
 * that: names go to libzip as C strings, and the hash uses the NUL byte as their end mark. The
 * hash is taken from the assets themselves, so compression and archive layout do not affect it.
 */
#include "engine/bundles/BundleWriter.h"

#include <xxhash.h>
#include <zip.h>

#include <algorithm>
#include <array>

namespace engine {

namespace {
bool PlainName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.back() == '/' ||
      name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos)
    return false;
  std::size_t start = 0;
  while (true) {
    std::size_t slash = name.find('/', start);
    // Checks one part between slashes at a time: "a/b" passes, while "a//b" fails on its empty
    // part and "a/../b" on "..".
    std::string_view part =
        name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}
}  // namespace

bool BundleWriter::Add(std::string_view name, std::string bytes) {
  if (!PlainName(name) || entries_.count(std::string(name))) return false;
  entries_.emplace(std::string(name), std::move(bytes));
  return true;
}

std::optional<std::string> BundleWriter::Finish(std::string* error) const {
  auto fail = [&](const std::string& why) -> std::optional<std::string> {
    if (error) *error = why;
    return std::nullopt;
  };
  zip_error_t ze;
  zip_error_init(&ze);
  zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &ze);
  if (!out) return fail(zip_error_strerror(&ze));
  zip_t* za = zip_open_from_source(out, ZIP_TRUNCATE, &ze);
  if (!za) {
    std::string why = zip_error_strerror(&ze);
    // A failed open leaves the source with the caller; after a successful one the archive owns it.
    zip_source_free(out);
    return fail(why);
  }
  // The extra reference keeps the buffer alive when zip_close releases its own, so each later exit
  // must free it once.
  zip_source_keep(out);                   // read back after zip_close
  for (auto& [name, bytes] : entries_) {  // std::map: sorted by name
    // With the last argument 0 libzip neither copies nor frees the bytes, and it reads them as
    // late as zip_close. They must stay unchanged in the map until then.
    zip_source_t* s = zip_source_buffer(za, bytes.data(), bytes.size(), 0);
    zip_int64_t index = s ? zip_file_add(za, name.c_str(), s, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      // The text belongs to the archive handle, so it is copied before the discard.
      std::string why = zip_strerror(za);
      if (s) zip_source_free(s);
      zip_discard(za);
      zip_source_free(out);
      return fail(why);
    }
    auto i = static_cast<zip_uint64_t>(index);
    zip_set_file_compression(za, i, ZIP_CM_DEFLATE, 9);
    // The DOS date packs years since 1980, month and day: 0, 1 and 1 give 33.
    zip_file_set_dostime(za, i, 0, (0 << 9) | (1 << 5) | 1, 0);  // 1980-01-01 00:00:00
    // The Unix mode sits in the upper 16 bits: a regular file with permissions 0644.
    zip_file_set_external_attributes(za, i, 0, ZIP_OPSYS_UNIX, 0100644u << 16);
  }
  if (zip_close(za) != 0) {
    std::string why = zip_strerror(za);
    zip_discard(za);
    zip_source_free(out);
    return fail(why);
  }
  std::string result;
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_source_stat(out, &st) == 0 && zip_source_open(out) == 0) {
    result.resize(static_cast<std::size_t>(st.size));
    zip_int64_t n = zip_source_read(out, result.data(), st.size);
    zip_source_close(out);
    // A short read is cleared so that it ends as a failure below.
    if (n < 0 || static_cast<zip_uint64_t>(n) != st.size) result.clear();
  }
  zip_source_free(out);
  if (result.empty()) return fail("could not read the written archive back");
  return result;
}

Hash128 BundleWriter::ContentHash() const {
  XXH3_state_t* state = XXH3_createState();
  XXH3_128bits_reset(state);
  for (auto& [name, bytes] : entries_) {
    // The length is written low byte first on any machine: 20000 is 0x4E20, giving 20 4E and six
    // zero bytes. It marks where one asset's bytes end and the next name begins.
    unsigned char size[8];
    for (int b = 0; b < 8; ++b)
      size[b] = static_cast<unsigned char>(static_cast<std::uint64_t>(bytes.size()) >> (8 * b));
    XXH3_128bits_update(state, name.data(), name.size() + 1);
    XXH3_128bits_update(state, size, sizeof size);
    XXH3_128bits_update(state, bytes.data(), bytes.size());
  }
  XXH128_canonical_t canonical;
  XXH128_canonicalFromHash(&canonical, XXH3_128bits_digest(state));
  XXH3_freeState(state);
  std::array<std::uint8_t, 16> digest;
  std::copy(std::begin(canonical.digest), std::end(canonical.digest), digest.begin());
  return Hash128(digest);
}

}  // namespace engine
