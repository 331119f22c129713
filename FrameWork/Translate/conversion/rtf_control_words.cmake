# Writes the RTF control-word list as a C++ source: INPUT is the word file
# (word, group, optionally the word whose code a spelling variant shares),
# OUTPUT the source. Codes are the group in bits 16 to 23 and the word's
# place in its group, from 1, in bits 0 to 15.
file(STRINGS ${INPUT} lines ENCODING UTF-8)
set(body "")
set(count 0)
foreach(group RANGE 1 13)
  set(next_${group} 1)
endforeach()
foreach(line IN LISTS lines)
  if(line MATCHES "^#" OR line STREQUAL "")
    continue()
  endif()
  string(REPLACE "\t" ";" fields "${line}")
  list(GET fields 0 word)
  list(GET fields 1 group)
  list(LENGTH fields field_count)
  string(MAKE_C_IDENTIFIER "k${word}" key)
  if(field_count GREATER 2)
    list(GET fields 2 partner)
    string(MAKE_C_IDENTIFIER "k${partner}" partner_key)
    set(code ${code_${partner_key}})
  else()
    math(EXPR code "(${group} << 16) | ${next_${group}}" OUTPUT_FORMAT HEXADECIMAL)
    math(EXPR next_${group} "${next_${group}} + 1")
  endif()
  set(code_${key} ${code})
  string(REPLACE "\\" "\\\\" escaped "${word}")
  string(APPEND body "    {\"${escaped}\", ${code}u},\n")
  math(EXPR count "${count} + 1")
endforeach()
# The list is laid out as a sorted image when the program is compiled: the
# map reads it where it lies, with no sort at its first use and no pointers
# for the loader to relocate at every start.
file(WRITE ${OUTPUT}.tmp "// Made from rtf_control_words.txt when the library is built; do not edit.\n"
     "#include \"FrameWork/Translate/conversion/rtf_support.h\"\n\n"
     "namespace {\n\n"
     "constexpr gtm_s_entry_s rtf_control_word_rows[] = {\n${body}    {\"\", 0u},\n};\n\n"
     "constexpr auto rtf_control_word_image =\n"
     "    gtm_make_image<gtm_image_names_size(rtf_control_word_rows)>(rtf_control_word_rows);\n\n"
     "}  // namespace\n\n"
     "const gtm::sorted_image_s& rtf_support::control_word_image() {\n"
     "  static constexpr gtm::sorted_image_s image = rtf_control_word_image.view();\n"
     "  return image;\n"
     "}\n\n"
     "const int rtf_support::control_word_count = ${count};\n")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
