// The clean-up converter's head reading and its clean-up entry: the head is
// read up to BODY (recognising the program that wrote the document), the
// document wrapper is written around the chosen translation.
#include <cstdio>
#include <cstring>
#include <vector>

#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_field.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Translate/exchange/html_to_html.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Translate/exchange/translate_module.h"

namespace {

bool hth_starts_nc(const char* text, const char* part) {
  for (; *part; ++text, ++part) {
    if (!*text) return false;
    char a = *text, b = *part;
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

const char* const hth_body_name[] = {"BODY", nullptr};
const char* const hth_meta_name[] = {"META", nullptr};
const char* const hth_style_name[] = {"STYLE", nullptr};

bool hth_severe(int result) { return static_cast<uint32_t>(result) >= 0xC0000000u; }

// The tag's element name, "/" first for a closing tag; empty for markup.
void hth_tag_name(sgml_access* access, char* name, int size) {
  name[0] = 0;
  const uint32_t token = access->element.data.element;
  if ((token & 0xF0000000u) != 0x10000000u && (token & 0xF0000000u) != 0x20000000u) return;
  char element[128] = {};
  dtd* vocabulary = access->get_dtd();
  if (!vocabulary || vocabulary->token_to_element((token & 0x0FFFFFFFu) | 0x10000000u, element) < 0) return;
  std::snprintf(name, static_cast<size_t>(size), "%s%s", (token & 0xF0000000u) == 0x20000000u ? "/" : "", element);
}

bool hth_name_in(const char* name, const char* const* list) {
  for (; *list; ++list)
    if (hth_starts_nc(name, *list) && std::strlen(name) == std::strlen(*list)) return true;
  return false;
}

}  // namespace

int html_to_html::read_style_sheet() {
  bool first = true;
  bool in_comment = false;
  char* item = access.get_item_buffer();
  const int size = access.get_item_buffer_size();
  for (;;) {
    int read = access.parse.next_item(item, size);
    if (read == ERROR_EOD) return 0;
    if (hth_severe(read)) return read;
    if (read < 0) return 0;
    if (first && access.parse.item_type == SPI_TYPE_SPACE) continue;
    first = false;
    if (access.parse.item_type == SPI_TYPE_TAG) {
      if (std::strncmp(item, "<!--", 4) == 0) continue;
      if (!in_comment && !(access.parse.item_result & SPI_RC_ERROR_MASK)) return 0;
      continue;
    }
    if (std::strstr(item, "/*")) in_comment = true;
    if (std::strstr(item, "*/")) in_comment = false;
  }
}

int html_to_html::read_html_header_skip_edgar() {
  char* item = access.get_item_buffer();
  const int size = access.get_item_buffer_size();
  for (;;) {
    const int read = access.parse.next_item(item, size);
    if (read < 0) return read;
    if (access.parse.item_type != SPI_TYPE_TAG) continue;
    if (hth_starts_nc(item, "<text>")) return 1;
    if (!(access.parse.item_result & SPI_RC_ERROR_ELEMENT_NOT_IN_DTD) && access.element.data.element != 0) return 0;
  }
}

int html_to_html::read_html_header() {
  static const char* const head_items[] = {"HEAD", "HTML", "LINK", "SCRIPT", "TITLE", "/HEAD", "/TITLE", "/SCRIPT",
                                           nullptr};
  sgml_parse_state_s remembered{};
  access.parse.save_position(&remembered);
  char* item = access.get_item_buffer();
  const int size = access.get_item_buffer_size();
  bool pending = false;  // a tag read by the EDGAR skip waits for step 3
  for (;;) {
    if (!pending) {
      const int read = access.parse.next_item(item, size);
      if (read < 0) return read;
      if (read > 0) return 0;
    }
    pending = false;
    if (access.parse.item_type != SPI_TYPE_TAG) continue;
    if (hth_starts_nc(item, "<document>") && item[10] == 0) {
      status |= HTH_STATUS_EDGAR;
      const int skipped = read_html_header_skip_edgar();
      if (skipped < 0) return skipped;
      if (skipped == 0) pending = true;
      continue;
    }
    if (std::strncmp(item, "<!--", 4) == 0) {
      if (std::strstr(item, "Formavex")) status = (status & ~HTH_GENERATOR_MASK) | HTH_GENERATOR_FORMAVEX;
      continue;
    }
    if (hth_starts_nc(item, "<!DOCTYPE")) {
      access.parse.save_position(&remembered);
      continue;
    }
    char name[160];
    hth_tag_name(&access, name, sizeof name);
    if (!name[0]) continue;
    const uint32_t token = access.element.data.element;
    if (hth_name_in(name, hth_body_name)) return 0;
    if (hth_name_in(name, head_items)) {
      access.parse.save_position(&remembered);
    } else if (hth_name_in(name, hth_meta_name)) {
      read_meta_entry();
      access.parse.save_position(&remembered);
    } else if (hth_name_in(name, hth_style_name)) {
      const int result = read_style_sheet();
      if (result < 0) return result;
    } else if (sgml_code::is_block_element(token) || sgml_code::is_inline_element(token)) {
      access.parse.restore_position(&remembered);
      return ERROR_SYNTAX;
    }
  }
}

int html_to_html::write_wrapper_start() {
  int result = write_buffer("<HTML>", 0, nullptr);
  if (result >= 0) result = put_line_end(nullptr);
  if (result >= 0) result = write_buffer("<HEAD>", 0, nullptr);
  if (result >= 0) result = put_line_end(nullptr);
  if (result >= 0) result = write_buffer("<TITLE></TITLE>", 0, nullptr);
  if (result >= 0) result = put_line_end(nullptr);
  if (result >= 0) result = write_buffer("</HEAD>", 0, nullptr);
  if (result >= 0) result = put_line_end(nullptr);
  if (result >= 0) result = write_buffer("<BODY>", 0, nullptr);
  if (result >= 0) result = put_text("\r\r\r", 3, nullptr);
  return result;
}

void html_to_html::show_progress(const char* text) {
  if (progress_window) progress_window->set_submessage("%s", text);
}

int html_to_html::run_path(int path) {
  static const char* const names[][2] = {{"Processing as General HTML", "Translate General HTML"},
                                         {"Processing as MS Word", "Translate MS Word"},
                                         {"Processing as MS Excel", "Translate MS Excel"},
                                         {"Processing as Formavex", "Translate Formavex"}};
  const int which = path == HTH_PATH_WORD ? 1 : path == HTH_PATH_EXCEL ? 2 : path == HTH_PATH_FORMAVEX ? 3 : 0;
  log_error_string(1, names[which][0]);
  if (which == 2 && (part_flags & 0x20) && worksheet_name && worksheet_name[0] && progress_window)
    progress_window->set_submessage("Translate MS Excel (%s)", worksheet_name);
  else
    show_progress(names[which][1]);
  const bool indent = which == 2 && message_log && multi_part;
  if (indent) message_log->indent += 5;
  int result = 0;
  if (which == 1) {
    result = ms_word_block_loop(&access, nullptr);
    if (result == ERROR_EOD) result = 0;
  } else if (which == 2) {
    result = ms_excel_to_html();
    if (result == ERROR_EOD) result = 0;
  } else if (which == 3) {
    result = formavex_to_html(&access, nullptr);
  } else {
    result = general_to_html();
  }
  if (indent) message_log->indent -= 5;
  return result;
}

// Maps the source named by input_stream (unless the caller set a document
// up in access) and binds the access to it with the conversion's DTD.
int html_to_html::open_source() {
  if (access.is_setup()) return 0;
  if (!input_stream) return ERROR_PARAMETER;
  auto request = std::make_unique<md_map_control_s>();
  *request = md_map_control_s{};
  input_stream->get_filename(request->file_name);
  request->handle = input_stream->get_handle();
  request->map_flags = 1;
  if (!document) {
    own_document = std::make_unique<mapped_data>();
    document = own_document.get();
  }
  int result = document->map_file(request.get());
  if (result < 0) return result;
  if (document->is_unicode_file()) {
    result = document->make_unicode_to_utf();
    if (result < 0) return result;
    if (result > 0) status |= HTH_STATUS_UTF8;
  }
  result = access.setup(document, -1, -1, -1, -1);
  if (result < 0) return result;
  const uint32_t kind = options.default_dtd & 0xFF;
  return access.set_dtd(static_cast<int>(kind ? kind : 4));
}

// Loads the CSS palette of the source; only a severe failure ends the run.
int html_to_html::load_source_palette() {
  // The palette styles elements of `access` through an access of its own.
  if (!palette_access.get_dtd()) palette_access.set_dtd(access.get_dtd());
  palette.set_sgml_access_class(&palette_access);
  mapped_data* source = access.parse.get_mapped_data();
  if (!source) return 0;
  const int result = palette.load_palette(source, 0);
  if (hth_severe(result)) return result;
  palette_loaded = result >= 0 ? 1 : 0;
  return 0;
}

int html_to_html::stream_to_html(const char* title) {
  int opened = open_source();
  if (opened < 0) return opened;
  if (const dll_control_s* record = translate_module::app()) edgar_only = (record->flags & 0x1000000u) ? 1 : 0;
  opened = load_source_palette();
  if (opened < 0) return opened;
  access.parse.set_comment_mode(2);
  // The converter steps back to a block's start within long lines; nobody
  // changes the source meanwhile, so a line read stays loaded.
  access.parse.set_keep_loaded_line(1);
  if (title) log_error_string(1, title);
  if (options.assume_utf8) status |= HTH_STATUS_UTF8;
  caller_file = source_file;
  source_file = source_path;
  int result = read_html_header();
  if (hth_severe(result)) return result;
  if (result < 0) log_error(7051);
  if (wrapper_start_wanted()) {
    result = write_wrapper_start();
    if (result < 0) return result;
  }
  // A sheet of a workbook is marked with its name, for callers that look
  // sheets up in the converted workbook.
  if ((part_flags & 0x20) && worksheet_name && worksheet_name[0]) {
    sgml_field field;
    field.reset(SGML_FIELD_NAME_SET);
    field.set_parameter(SGML_FIELD_PROP_NAME, "Worksheet");
    field.set_parameter(SGML_FIELD_PROP_VALUE, worksheet_name);
    std::vector<char> text(8192, 0);
    if (field.field_to_string(text.data(), static_cast<int>(text.size())) >= 0) {
      result = write_buffer(text.data(), 0, nullptr);
      if (result >= 0) result = put_text("\r\r", 2, nullptr);
      if (result < 0) return result;
    }
  }
  const int path_code = run_path(generator_path());
  result = put_text("\r", 1, nullptr);
  if (result >= 0 && (part_flags & 0x1)) {
    result = put_text("<P STYLE=\"margin: 0pt\">", -1, nullptr);
    if (result >= 0) result = put_text(access.get_nbsp(), -1, nullptr);
    if (result >= 0) result = put_text("</P>\r", -1, nullptr);
  }
  if (result >= 0 && wrapper_end_wanted()) result = put_text("</BODY>\r</HTML>\r", -1, nullptr);
  if (result < 0) return result;
  if (message_log && (status & HTH_STATUS_AMBIGUOUS_HYPHEN)) {
    // A word-processor document imported directly has no such ambiguity.
    const char* file = caller_file ? caller_file : source_file;
    if (!file || file_types::get_file_type_by_extension(file) != 4609) log_error(7066);
  }
  palette.release_linked_resources();
  if (message_log && !multi_part) message_log->add_error_summary(0);
  if (clipboard_header_left) return ERROR_SYNTAX;
  return path_result(path_code);
}
