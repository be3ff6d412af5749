# Writes OUT: a C++ table of every *.glsl file in DIR, by file name.
file(GLOB files ${DIR}/*.glsl)
list(SORT files)
set(body "")
set(table "")
set(i 0)
foreach(f ${files})
  get_filename_component(name ${f} NAME)
  file(READ ${f} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
  string(APPEND body "const char kFile${i}[] = {${hex}0x00};\n")
  string(APPEND table "    {\"${name}\", kFile${i}},\n")
  math(EXPR i "${i} + 1")
endforeach()
file(WRITE ${OUT}.tmp "// Generated from engine/render/shaders; do not edit.
#include <cstring>
#include <string_view>

#include \"engine/render/EmbeddedShaders.h\"

namespace engine {
namespace {
${body}
struct Entry {
  const char* name;
  const char* text;
};
const Entry kEntries[] = {
${table}};
}  // namespace

std::string_view EmbeddedShaderSource(std::string_view fileName) {
  for (const Entry& e : kEntries)
    if (fileName == e.name) return std::string_view(e.text, std::strlen(e.text));
  return {};
}

}  // namespace engine
")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
