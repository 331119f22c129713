// HTML Writer Objects: a document composed piece by piece (head and foot,
// DTD and encoding, text, plain, styled and hanging paragraphs, breaks,
// images, links, raw segments and page breaks) and taken as a text or a file.
#include <cctype>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "FrameWork/SGML/core/html_dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/script/sgml_writer_frame.h"
#include "FrameWork/Support/script/script_handles.h"

using namespace sgml_writer;

void sgml::free_html_writer_object(html_writer_object* object) { delete object; }

namespace {

constexpr uint32_t TEXT_STYLE_NONE = 0x40000000u;
constexpr uint32_t IMG = 0x1000003Cu;
constexpr uint32_t ALIGN_ATTRIBUTE = 0x3000006Au;
constexpr uint32_t ALIGN_TYPE = 0x500000C9u;
constexpr uint32_t KEYWORD_CLASS = 0x38000000u;
constexpr int LARGEST_TEXT = 0x1FFFFE;

// An optional text of at most `size` characters (empty when the slot is absent).
int read_optional_text(script* owner, sp_call_s* call, int* n, int size, std::string* text) {
  text->clear();
  if (!has_slot(owner, call, *n)) return 0;
  std::string buffer(static_cast<size_t>(size) + 1, '\0');
  const int read = owner->get_parameter(call, n, buffer.data(), size + 1);
  if (read < 0) return read;
  text->assign(buffer.c_str());
  return 0;
}

// An image alignment text, read as the ALIGN attribute of IMG is read: its
// keyword word, or a failure with the reason as the last-error text.
int image_alignment(html_code& writer, const std::string& text, uint32_t* align, std::string* why) {
  sgml_element& element = *writer.element;
  element.clear_element(IMG);
  uint32_t word = 0;
  int result = element.translate_value(text.c_str(), &word, ALIGN_TYPE, ALIGN_ATTRIBUTE);
  if (result >= 0 && (word & 0xFF000000u) == KEYWORD_CLASS) {
    *align = word;
    element.clear_element(0);
    return 0;
  }
  char reason[64] = "";
  if (result >= 0) result = ERROR_RANGE;
  if (xString::pvalue_to_string(word, reason) == ERROR_SOFT && reason[0] != 0) *why = reason;
  element.clear_element(0);
  return result;
}

}  // namespace

// ---- The object and its output ----

int sgml::sk_html_create_writer_object(script* owner, sp_call_s* call) {
  if (owner->check_last_parameter(call, 0) < 0) return SP_ERROR_EXTRA;
  std::unique_ptr<html_writer_object> made(new (std::nothrow) html_writer_object());
  if (made) made->writer = new (std::nothrow) html_code();
  if (!made || made->writer == nullptr) {
    owner->set_last_error(ERROR_MEMORY);
    return owner->set_return_value(call, static_cast<void*>(nullptr));
  }
  html_code& writer = *made->writer;
  if (const int result = writer.default_html_setup(&made->output); result < 0) {
    owner->set_last_error(result);
    return owner->set_return_value(call, static_cast<void*>(nullptr));
  }
  writer.text_mode = 0;
  writer.set_silent_mode();
  if (const int result = owner->register_object(made.get(), static_cast<int>(SOT_HTML_OBJECT), 0, 0); result < 0)
    return result;
  return owner->set_return_value(call, static_cast<void*>(made.release()));
}

int sgml::sk_html_set_new_line_mode(script* owner, sp_call_s* call) {
  html_writer_object* object = nullptr;
  int mode = 1;
  int result = open_writer_call(owner, call, &object, [&](int* n) {
    const int read = owner->get_optional_parameter(call, n, &mode);
    return read < 0 ? read : 0;
  });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, MISSING_WRITER);
  object->output.set_new_lines_flag(mode);
  return owner->set_return_code_value(call, 0);
}

int sgml::sk_html_writer_to_string(script* owner, sp_call_s* call) {
  html_writer_object* object = nullptr;
  int result = open_writer_call(owner, call, &object, no_more);
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_value(call, "");
  if ((result = object->writer->close_pending_items(1)) < 0) {
    owner->set_last_error(result);
    return owner->set_return_value(call, "");
  }
  const int size = object->output.get_pool_size();
  if (size == 0) return owner->set_return_value(call, "");
  if (size > LARGEST_TEXT) {
    owner->set_last_error(ERROR_OVERFLOW);
    return owner->set_return_value(call, "");
  }
  return owner->set_return_value(call, object->output.get_string_pointer(0), size);
}

int sgml::sk_html_writer_to_file(script* owner, sp_call_s* call) {
  html_writer_object* object = nullptr;
  char name[4096] = "";
  int result = open_writer_call(owner, call, &object,
                                [&](int* n) { return owner->get_parameter(call, n, name, sizeof name); });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, MISSING_WRITER);
  if ((result = object->writer->close_pending_items(1)) < 0) return code_result(owner, call, result);
  // The pool writes through a temporary file and a rename.
  return code_result(owner, call, object->output.write_to_file(name));
}

int sgml::sk_html_add_segment(script* owner, sp_call_s* call) {
  html_writer_object* object = nullptr;
  char* text = nullptr;
  void* source = nullptr;
  int result = open_writer_call(owner, call, &object, [&](int* n) {
    if (owner->is_base_type_astring(call, *n)) {
      wchar16* wide = nullptr;
      return owner->get_parameter_string(call, n, &text, &wide);
    }
    return owner->get_parameter(call, n, &source);
  });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, MISSING_WRITER);
  xStringPool* pool = nullptr;
  if (text == nullptr) {
    const int kind = owner->get_object_type(source);
    if (kind == SL_HANDLE_POOL) {
      pool = owner->find_pool_object(source);
    } else if (kind >= 0) {
      html_writer_object* other = find_writer(owner, source);
      if (other != nullptr) pool = &other->output;
    }
    if (pool == nullptr) return code_result(owner, call, MISSING_WRITER);
    const int size = pool->get_pool_size();
    if (size == 0) return owner->set_return_code_value(call, 0);
    // A writer may be given itself: the text is copied before it grows.
    std::string copy(pool->get_string_pointer(0), static_cast<size_t>(size));
    result = object->output.append_string(copy.c_str(), static_cast<int>(copy.size()));
  } else {
    result = object->output.append_string(text);
  }
  return code_result(owner, call, result < 0 ? result : 0);
}

// ---- DTD, encoding, head and foot ----

int sgml::sk_html_set_dtd(script* owner, sp_call_s* call) {
  html_writer_object* object = nullptr;
  int code = 0x30;
  int result = open_writer_call(owner, call, &object, [&](int* n) {
    const int read = owner->get_optional_parameter(call, n, &code);
    return read < 0 ? read : 0;
  });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, MISSING_WRITER);
  return code_result(owner, call, object->writer->add_dtd(code));
}

int sgml::sk_html_set_encoding(script* owner, sp_call_s* call) {
  html_writer_object* object = nullptr;
  int code = 0;
  int result = open_writer_call(owner, call, &object, [&](int* n) { return owner->get_parameter(call, n, &code); });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, MISSING_WRITER);
  return code_result(owner, call, object->writer->add_encoding_type(code));
}

int sgml::sk_html_add_head(script* owner, sp_call_s* call) {
  html_writer_object* object = nullptr;
  std::string title, family, size;
  int result = open_writer_call(owner, call, &object, [&](int* n) {
    int read = read_optional_text(owner, call, n, 1023, &title);
    if (read >= 0) read = read_optional_text(owner, call, n, 127, &family);
    if (read >= 0) read = read_optional_text(owner, call, n, 31, &size);
    return read;
  });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, MISSING_WRITER);
  uint32_t font_size = 0;
  if (!size.empty() && (result = xString::string_to_pvalue(size.c_str(), &font_size)) < 0)
    return code_result(owner, call, result);
  return code_result(owner, call,
                     object->writer->write_head(title.c_str(), family.empty() ? nullptr : family.c_str(), font_size));
}

int sgml::sk_html_add_foot(script* owner, sp_call_s* call) {
  html_writer_object* object = nullptr;
  int result = open_writer_call(owner, call, &object, no_more);
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, MISSING_WRITER);
  return code_result(owner, call, object->writer->write_foot());
}

// ---- Text ----

int sgml::sk_html_add_text(script* owner, sp_call_s* call) {
  html_writer_object* object = nullptr;
  char* text = nullptr;
  std::string inline_style;
  uint32_t attributes = TEXT_STYLE_NONE;
  bool styled = false, given_as_text = false;
  int result = open_writer_call(owner, call, &object, [&](int* n) {
    wchar16* wide = nullptr;
    int read = owner->get_parameter_string(call, n, &text, &wide);
    if (read < 0) return read;
    if (text == nullptr) return SP_ERROR_TYPE;
    if (!has_slot(owner, call, *n)) return 0;
    styled = true;
    if (owner->is_base_type_astring(call, *n)) {
      given_as_text = true;
      return read_optional_text(owner, call, n, 255, &inline_style);
    }
    return owner->get_parameter(call, n, &attributes);
  });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, MISSING_WRITER);
  html_code& writer = *object->writer;
  if (!writer.is_in_styled_mode()) {
    if (writer.is_in_managed_table_mode()) return code_result(owner, call, ERROR_CONTEXT);
    if (styled) return code_result(owner, call, ERROR_FUNCTION_NOT_SUPPORTED);
    result = writer.write_string(text);
    return code_result(owner, call, result < 0 ? result : 0);
  }
  if (given_as_text) {
    if ((result = writer.set_inline_style(inline_style.c_str())) < 0) return code_result(owner, call, result);
    attributes = TEXT_STYLE_NONE;
  }
  return code_result(owner, call, writer.add_text(text, attributes));
}

int sgml::sk_html_get_text_mode(script* owner, sp_call_s* call) {
  html_writer_object* object = nullptr;
  int result = open_writer_call(owner, call, &object, no_more);
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, MISSING_WRITER);
  return owner->set_return_code_value(call, object->writer->text_mode);
}

int sgml::sk_html_set_text_mode(script* owner, sp_call_s* call) {
  html_writer_object* object = nullptr;
  int mode = 0, utf = 0;
  int result = open_writer_call(owner, call, &object, [&](int* n) {
    int read = owner->get_parameter(call, n, &mode);
    if (read >= 0) read = owner->get_optional_parameter(call, n, &utf);
    return read < 0 ? read : 0;
  });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, MISSING_WRITER);
  object->writer->text_mode = mode != 0 ? 1 : 0;
  object->writer->text_utf8 = utf != 0 ? 1 : 0;
  return owner->set_return_code_value(call, 0);
}

// ---- Paragraphs ----

int sgml::sk_html_para_open(script* owner, sp_call_s* call) {
  html_writer_object* object = nullptr;
  std::string word;
  int result = open_writer_call(owner, call, &object,
                                [&](int* n) { return read_optional_text(owner, call, n, 31, &word); });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, MISSING_WRITER);
  uint32_t align = 0;
  if ((result = alignment_keyword(word.c_str(), true, &align)) < 0) return code_result(owner, call, result);
  return code_result(owner, call, object->writer->para_open(align));
}

int sgml::sk_html_para_close(script* owner, sp_call_s* call) {
  html_writer_object* object = nullptr;
  int result = open_writer_call(owner, call, &object, no_more);
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, MISSING_WRITER);
  return code_result(owner, call, object->writer->para_close());
}

int sgml::sk_html_add_para(script* owner, sp_call_s* call) {
  html_writer_object* object = nullptr;
  char* text = nullptr;
  std::string word;
  int result = open_writer_call(owner, call, &object, [&](int* n) {
    wchar16* wide = nullptr;
    int read = owner->get_parameter_string(call, n, &text, &wide);
    if (read < 0) return read;
    if (text == nullptr) return SP_ERROR_TYPE;
    return read_optional_text(owner, call, n, 31, &word);
  });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, MISSING_WRITER);
  uint32_t align = 0;
  if ((result = alignment_keyword(word.c_str(), true, &align)) < 0) return code_result(owner, call, result);
  return code_result(owner, call, object->writer->para_write(text, align));
}

int sgml::sk_html_begin_para(script* owner, sp_call_s* call) {
  html_writer_object* object = nullptr;
  uint32_t words[3] = {0, 0, 0};
  int failures[3] = {0, 0, 0};
  int given = 0;
  int result = open_writer_call(owner, call, &object, [&](int* n) {
    for (int i = 0; i < 3 && (i < 2 || has_slot(owner, call, *n)); ++i) {
      if (i == 0 && !has_slot(owner, call, *n)) return 0;
      const int read = read_measure(owner, call, n, 127, &words[i], &failures[i]);
      if (read < 0) return read;
      given = i + 1;
    }
    return 0;
  });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, MISSING_WRITER);
  html_code& writer = *object->writer;
  if (given == 0) return code_result(owner, call, writer.para_begin());
  for (int i = 0; i < given; ++i)
    if (failures[i] < 0) return code_result(owner, call, static_cast<int>(static_cast<uint32_t>(failures[i]) | (i + 2)));
  if (!sgml_element::is_actual_measurement(words[0])) return code_result(owner, call, ERROR_RANGE | 2);
  if (!sgml_element::is_actual_measurement(words[1])) return code_result(owner, call, ERROR_RANGE | 3);
  if (words[2] != 0 && !sgml_element::is_actual_measurement(words[2])) return code_result(owner, call, ERROR_RANGE | 3);
  hc_hang_s hang{};
  hang.label_margin = words[0];
  hang.text_offset = words[1];
  hang.label_gap = words[2];
  return code_result(owner, call, writer.para_hang_begin(&hang));
}

int sgml::sk_html_complete_para(script* owner, sp_call_s* call) {
  html_writer_object* object = nullptr;
  int result = open_writer_call(owner, call, &object, no_more);
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, MISSING_WRITER);
  return code_result(owner, call, object->writer->para_complete());
}

int sgml::sk_html_add_break(script* owner, sp_call_s* call) {
  html_writer_object* object = nullptr;
  uint32_t clear = 0;
  int result = open_writer_call(owner, call, &object, [&](int* n) {
    const int read = owner->get_optional_parameter(call, n, &clear);
    return read < 0 ? read : 0;
  });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, MISSING_WRITER);
  return code_result(owner, call, object->writer->para_add_break(clear));
}

// ---- Images, links and page breaks ----

int sgml::sk_html_add_image(script* owner, sp_call_s* call) {
  html_writer_object* object = nullptr;
  std::string source, alternate, align_text;
  uint32_t align = 0, height = 0, width = 0;
  int height_failure = 0, width_failure = 0;
  bool align_as_text = false;
  int result = open_writer_call(owner, call, &object, [&](int* n) {
    std::string buffer(2058, '\0');
    int read = owner->get_parameter(call, n, buffer.data(), 2058);
    if (read < 0) return read;
    source.assign(buffer.c_str());
    if ((read = read_optional_text(owner, call, n, 511, &alternate)) < 0) return read;
    if (has_slot(owner, call, *n)) {
      if (owner->is_base_type_string(call, *n)) {
        align_as_text = true;
        if ((read = read_optional_text(owner, call, n, 63, &align_text)) < 0) return read;
      } else if ((read = owner->get_parameter(call, n, &align)) < 0) {
        return read;
      }
    }
    if (has_slot(owner, call, *n)) {
      if ((read = read_measure(owner, call, n, 63, &height, &height_failure)) < 0) return read;
      if ((read = read_measure(owner, call, n, 63, &width, &width_failure)) < 0) return read;
    }
    return 0;
  });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, MISSING_WRITER);
  html_code& writer = *object->writer;
  if (align_as_text && !align_text.empty()) {
    std::string why;
    if ((result = image_alignment(writer, align_text, &align, &why)) < 0) {
      if (!why.empty()) owner->set_last_error("%s", why.c_str());
      return code_result(owner, call, result);
    }
  }
  if (height_failure < 0) return code_result(owner, call, height_failure);
  if (width_failure < 0) return code_result(owner, call, width_failure);
  result = writer.image_write(source.c_str(), alternate.c_str(), align, height, width);
  return code_result(owner, call, result < 0 ? result : 0);
}

int sgml::sk_html_add_linked_text(script* owner, sp_call_s* call) {
  html_writer_object* object = nullptr;
  char* text = nullptr;
  char* address = nullptr;
  std::string first, second;
  int result = open_writer_call(owner, call, &object, [&](int* n) {
    wchar16* wide = nullptr;
    int read = owner->get_parameter_string(call, n, &text, &wide);
    if (read >= 0 && text == nullptr) read = SP_ERROR_TYPE;
    if (read >= 0) read = owner->get_parameter_string(call, n, &address, &wide);
    if (read >= 0 && address == nullptr) read = SP_ERROR_TYPE;
    if (read >= 0) read = read_optional_text(owner, call, n, 255, &first);
    if (read >= 0) read = read_optional_text(owner, call, n, 255, &second);
    return read;
  });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, MISSING_WRITER);
  result = object->writer->link_write(address, text, first.c_str(), second.c_str());
  return code_result(owner, call, result < 0 ? result : 0);
}

int sgml::sk_html_add_page_break(script* owner, sp_call_s* call) {
  html_writer_object* object = nullptr;
  int simple = 0;
  int result = open_writer_call(owner, call, &object, [&](int* n) {
    const int read = owner->get_optional_parameter(call, n, &simple);
    return read < 0 ? read : 0;
  });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, MISSING_WRITER);
  html_code& writer = *object->writer;
  result = simple != 0 ? writer.write_page_break_simple() : writer.write_page_break_field();
  return code_result(owner, call, result < 0 ? result : 0);
}
