// The HTML Writer Object and the steps its handlers share: the plain
// look-up, the opening of a call, measures given as text or as a word, and
// the code result that records a failure as the last error.
#pragma once
#include <cstdint>
#include <string>

#include "FrameWork/SGML/html/html_writer.h"
#include "FrameWork/SGML/script/sgml_frame.h"
#include "FrameWork/SGML/script/sgml_script.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"

// The record behind an "HTML Writer Object" handle: the writer and the pool
// it writes the document into.
struct html_writer_object {
  static constexpr uint32_t SIZE_STAMP = 0x48544D4Cu;
  uint32_t size_stamp = SIZE_STAMP;
  html_code* writer = nullptr;
  xStringPool output{"HTML Writer Object"};
  ~html_writer_object() { delete writer; }
};

namespace sgml_writer {

constexpr int MISSING_WRITER = static_cast<int>(0x85000006u);

inline html_writer_object* find_writer(script* owner, void* handle) {
  auto* object = static_cast<html_writer_object*>(owner->find_object(handle, static_cast<int>(sgml::SOT_HTML_OBJECT)));
  if (object == nullptr || object->size_stamp != html_writer_object::SIZE_STAMP || object->writer == nullptr)
    return nullptr;
  return object;
}

// The handle, the handler's own parameters (read by `more`), the end check
// and the look-up. A negative result is a parameter error for the engine;
// else the writer, or null with 0x85000006 recorded.
template <class Read>
int open_writer_call(script* owner, sp_call_s* call, html_writer_object** object, Read more) {
  return sgml_frame::open_found_call(
      owner, call, object,
      [&](void* handle) {
        html_writer_object* found = find_writer(owner, handle);
        if (found == nullptr) owner->set_last_error(MISSING_WRITER);
        return found;
      },
      more);
}

// An alignment word (any case) as its text-align keyword: 0 for none, or
// ERROR_RANGE for a word outside left, center, right and, where a
// paragraph takes it, justify.
inline int alignment_keyword(const char* word, bool justify, uint32_t* align) {
  static constexpr struct {
    const char* name;
    uint32_t keyword;
  } words[] = {{"left", 0x38000001u}, {"center", 0x38000003u}, {"right", 0x38000002u}, {"justify", 0x38000004u}};
  *align = 0;
  if (word == nullptr || word[0] == 0) return 0;
  for (const auto& row : words)
    if ((justify || row.keyword != 0x38000004u) && sgml_frame::same_no_case(word, row.name)) {
      *align = row.keyword;
      return 0;
    }
  return ERROR_RANGE;
}

using sgml_frame::no_more;

// The code result: a negative code is recorded as the last error too.
inline int code_result(script* owner, sp_call_s* call, int code) {
  if (code < 0) owner->set_last_error(code);
  return owner->set_return_code_value(call, code);
}

inline bool has_slot(script* owner, sp_call_s* call, int n) { return n < owner->get_parameter_count(call); }

// A measure or keyword given as text (at most `size` characters; an empty
// text is no value) or as a word. A negative result is a parameter error;
// else 0 with the word, or with the text's conversion failure in *failure.
inline int read_measure(script* owner, sp_call_s* call, int* n, int size, uint32_t* word, int* failure,
                        std::string* text = nullptr) {
  *failure = 0;
  if (owner->is_base_type_string(call, *n)) {
    std::string buffer(static_cast<size_t>(size) + 1, '\0');
    const int read = owner->get_parameter(call, n, buffer.data(), size + 1);
    if (read < 0) return read;
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    if (text != nullptr) *text = buffer;
    *word = 0;
    if (!buffer.empty()) {
      const int converted = xString::string_to_pvalue(buffer.c_str(), word);
      if (converted < 0) {
        *word = 0;
        *failure = converted;
      }
    }
    return 0;
  }
  return owner->get_parameter(call, n, word);
}

}  // namespace sgml_writer
