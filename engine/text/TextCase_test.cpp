#include "engine/text/TextCase.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(TextCaseTest, LowerCasesEveryLetterTheSameWayWhateverTheLanguage) {
  const std::pair<const char*, const char*> cases[] = {
      {"Kai.Rider@Example.COM", "kai.rider@example.com"},
      {"RIDER@BÜCHER.example", "rider@bücher.example"},
      {"ÉLODIE", "élodie"},
      {"I", "i"},  // not the dotless ı of a Turkish device
      {"o'brien+TAG_9", "o'brien+tag_9"},
      {"", ""},
  };
  for (auto& [in, out] : cases) EXPECT_EQ(TextCase::ToLowerInvariant(in), out) << in;
}

}  // namespace
}  // namespace engine
