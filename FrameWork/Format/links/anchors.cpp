// Bookmarks: inserting one at the caret or the start of its block with the
// name checks and automatic numbering, the anchor map of a document's IDs
// and NAMEs (EDGAR mode leaves out "vtq" IDs and namespaced elements), and
// writing the renamed and deleted entries back from the last to the first.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Format/links/linking.h"
#include "FrameWork/Format/links/links_tokens.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_element_text.h"
#include "FrameWork/SGML/core/sgml_tag_scan.h"
#include "FrameWork/SGML/html/html_element.h"
#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/xstring_names.h"

namespace lt = links_tokens;

namespace links_state {
bookmark_settings_s& bookmark_settings() {
  static bookmark_settings_s settings{};
  return settings;
}
bool& bookmark_settings_ready() {
  static bool ready = false;
  return ready;
}
int& show_mode() {
  static int mode = 0;
  return mode;
}
}  // namespace links_state

namespace {

int element_text(sgml_access& access, std::string* out) {
  std::vector<char> room;
  const int written = sgml_text::element_to_room(access.element, &room);
  if (written < 0) return written;
  *out = room.data();
  return 0;
}

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Tags read with their values left as text while it is on (unless the
// caller had it on already), and one tag read again in full on asking. The
// document does not change meanwhile, so the line read last is kept: going
// back to a tag's start does not load its line again (a filing may be a
// few lines of a megabyte each).
class anchor_quick_read {
 public:
  explicit anchor_quick_read(sgml_parse* parse)
      : parse_(parse),
        on_((parse->get_parser_flags() & SPF_PLAIN_VALUES_AS_TEXT) == 0),
        kept_((parse->get_parser_flags() & SPF_KEEP_LOADED_LINE) != 0) {
    if (!on_) return;
    parse_->set_plain_values_as_text(1);
    if (!kept_) parse_->set_keep_loaded_line(1);
  }
  ~anchor_quick_read() {
    if (!on_) return;
    parse_->set_plain_values_as_text(0);
    if (!kept_) parse_->set_keep_loaded_line(0);
  }
  anchor_quick_read(const anchor_quick_read&) = delete;
  anchor_quick_read& operator=(const anchor_quick_read&) = delete;
  bool on() const { return on_; }
  // The tag just read, read again from its start with every value
  // translated; the parse goes on after it as before.
  int read_again(sgml_parse* parse) const {
    const int x = parse->item_start_x, y = parse->item_start_y;
    parse->set_plain_values_as_text(0);
    int read = parse->set_parse_position(x, y);
    if (read >= 0) read = parse->next_element();
    parse->set_plain_values_as_text(1);
    return read;
  }

 private:
  sgml_parse* parse_;
  bool on_, kept_;
};

// Whether a tag's attributes (deleted slots included) hold an ID or a NAME
// by token: read in full, only such a tag can add to the map. (Elements of
// another vocabulary keep their values either way and are found by name.)
bool anchor_may_hold_name(sgml_data_s* data) {
  sgml_data::init_pointers(data);
  for (int i = 0; i < data->parameter_count; ++i) {
    const uint32_t token = data->parameters[i].token;
    if (token == lt::A_ID || token == lt::A_NAME) return true;
  }
  return false;
}

}  // namespace

bool links_tokens::raw_attribute(const char* tag, const char* name, std::string* value, int* position) {
  if (tag == nullptr || *tag != '<') return false;
  const char* c = tag + 1;
  while (*c && !std::isspace(static_cast<unsigned char>(*c)) && *c != '>' && *c != '/') ++c;
  for (int index = 0;; ++index) {
    while (*c && std::isspace(static_cast<unsigned char>(*c))) ++c;
    if (*c == 0 || *c == '>' || *c == '/') return false;
    const char* start = c;
    while (*c && *c != '=' && *c != '>' && !std::isspace(static_cast<unsigned char>(*c))) ++c;
    const size_t attribute_length = static_cast<size_t>(c - start);
    while (*c && std::isspace(static_cast<unsigned char>(*c))) ++c;
    // The value's span, copied only for the attribute asked for.
    const char* from = c;
    const char* to = c;
    if (*c == '=') {
      ++c;
      while (*c && std::isspace(static_cast<unsigned char>(*c))) ++c;
      if (*c == '"' || *c == '\'') {
        const char quote = *c++;
        from = c;
        while (*c && *c != quote) ++c;
        to = c;
        if (*c) ++c;
      } else {
        from = c;
        while (*c && *c != '>' && !std::isspace(static_cast<unsigned char>(*c))) ++c;
        to = c;
      }
    }
    bool same = attribute_length == std::strlen(name);
    for (size_t i = 0; same && i < attribute_length; ++i)
      same = std::tolower(static_cast<unsigned char>(start[i])) == std::tolower(static_cast<unsigned char>(name[i]));
    if (same) {
      value->assign(from, static_cast<size_t>(to - from));
      if (position) *position = index;
      return true;
    }
  }
}

// The name checks of a bookmark name: 0, or 0x80000000 after message 6014
// (its reasons) or 6013 (a name the document has, at its line and column).
int bookmark_name_check(const char* name, const cfs_name_s* names, int count) {
  std::string reasons;
  const auto reason = [&](const char* text) {
    if (!reasons.empty()) reasons += ", ";
    reasons += text;
  };
  if (name == nullptr || !is_letter(name[0])) reason("Names/IDs must lead with an alpha chararacter");
  for (const char* c = name != nullptr ? name : ""; *c; ++c) {
    if (*c == ' ' || *c == '\t' || *c == '\r' || *c == '\n') {
      reason("Cannot contain spaces");
      break;
    }
    if (!is_letter(*c) && !std::isdigit(static_cast<unsigned char>(*c)) && *c != '-' && *c != '.' && *c != ':' &&
        *c != '_') {
      reason("Must only contain letters, numbers, '_', '.'  and/or '-'");
      break;
    }
  }
  if (!reasons.empty()) {
    reasons += ".";
    mb::ok(format::instance(), lt::MESSAGE_NAME_NOT_COMPLIANT, reasons.c_str());
    return static_cast<int>(0x80000000u);
  }
  for (int i = 0; i < count && names != nullptr; ++i)
    if (names[i].name != nullptr && std::strcmp(names[i].name, name) == 0) {
      mb::ok(format::instance(), lt::MESSAGE_DUPLICATE_NAME, names[i].y + 1, names[i].x + 1);
      return static_cast<int>(0x80000000u);
    }
  return 0;
}

// ---- Inserting a bookmark ----

int linking::anchor_insert(edit_data_exchange* given) {
  // 1.
  if (const int attached = setup_sgml_stuff(given); attached < 0) return attached;
  bookmark_settings_s& settings = links_state::bookmark_settings();
  if (!links_state::bookmark_settings_ready()) {
    settings = bookmark_settings_s{};
    std::snprintf(settings.name, sizeof settings.name, "a_000");
    settings.insert_mode = 0;
    settings.numbering = 1;
    links_state::bookmark_settings_ready() = true;
  }
  bookmark_settings_s edited = settings;
  edited.title[0] = 0;
  // 2.
  if (exchange->select_mode != 0) {
    mb::ok(format::instance(), lt::MESSAGE_DESELECT_BOOKMARK);
    return ERROR_CANCEL;
  }
  // 3.
  const int x = exchange->caret_column, y = exchange->caret_line;
  html_file_scan scanner;
  scanner.set_sgml_access(&access);
  scanner.set_scan_flags(1);
  const edit_area_s to_caret{0, 0, x, y};
  if (const int scanned = scanner.scan_section(&to_caret); scanned < 0) return scanned;
  if (scanner.get_scan_flags() & (HFS_ENDS_IN_ENTITY | HFS_ENDS_IN_TAG)) {
    mb::ok(format::instance(), lt::MESSAGE_INSIDE_TAG);
    return ERROR_CANCEL;
  }
  // 4.
  int block_x = x, block_y = y;
  int index = -1;
  if (scanner.stack_find_type(&index, 0x60003u) >= 0 && index >= 0)
    if (const cfs_stack_s* e = scanner.stack_entry(index)) block_x = e->e_x, block_y = e->e_y;
  // 5. Every ID and NAME of the document with its position.
  html_file_scan names;
  names.set_sgml_access(&access);
  names.set_scan_flags(1);
  int end_x = 0, end_y = 0;
  document->get_native_end_of_file(&end_x, &end_y);
  const edit_area_s whole{0, 0, end_x, end_y};
  if (const int scanned = names.scan_section(&whole); lt::severe(scanned)) return scanned;
  int name_count = 0;
  const cfs_name_s* known = names.namespace_get_array(&name_count);
  // 6.
  if (edited.numbering) xString::serial_name_adjust(edited.name, nullptr, 1);
  // 7.
  if (parameters.has_parameters() && !parameters.is_query()) {
    char value[2048];
    if (parameters.get_parameter("Name", value, sizeof value, nullptr) >= 0)
      std::snprintf(edited.name, sizeof edited.name, "%s", value);
    if (parameters.get_parameter("Title", value, sizeof value, nullptr) >= 0)
      std::snprintf(edited.title, sizeof edited.title, "%s", value);
    int mode = edited.insert_mode;
    if (parameters.get_parameter("InsertMode", &mode) >= 0) edited.insert_mode = mode;
    if (bookmark_name_check(edited.name, known, name_count) < 0) return ERROR_CANCEL;
  } else {
    const int chosen = open_insert_bookmark_dialog(&edited, known, name_count);
    if (chosen < 0) return chosen;
  }
  settings = edited;
  // 8.
  html_a anchor;
  anchor.set_string(edited.name, &anchor.attr_name, 0);
  if (edited.title[0] != 0) anchor.set_string(edited.title, &anchor.attr_title, 0);
  access.element.clear_element(lt::A, 0);
  if (const int merged = anchor.merge_to_sgml_element(&access.element); merged < 0) return merged;
  std::string text, closing;
  if (const int made = element_text(access, &text); made < 0) return made;
  access.element.clear_element(lt::closing(lt::A), 0);
  element_text(access, &closing);
  text += closing;
  // 9.
  const bool inline_mode = edited.insert_mode == 1;
  const int at_x = inline_mode ? x : block_x, at_y = inline_mode ? y : block_y;
  if (const int opened = exchange->transaction_open(0); opened < 0) return opened;
  md_segment_s& segment = exchange->segment;
  segment = md_segment_s{};
  segment.region = {at_x, at_y, at_x, at_y};
  segment.text = text.data();
  const int written = exchange->write_segment();
  exchange->transaction_close();
  if (lt::severe(written)) return written;
  // 10.
  int caret_x = x;
  if (!inline_mode && block_y == y) caret_x += static_cast<int>(text.size());
  exchange->set_caret_position(caret_x, y);
  exchange->update_window_as_required(1);
  return written < 0 ? written : 0;
}

// ---- The anchor map ----

int linking::anchor_set_bam_pointers() {
  for (anchor_entry_s& e : anchors) {
    e.name = anchor_pool.get_string_pointer(e.name_index);
    e.tag = anchor_pool.get_string_pointer(e.tag_index);
  }
  return 0;
}

int linking::anchor_build_map(int mode) {
  // 1.
  anchors.clear();
  anchor_pool.reset();
  names_found = ids_found = other_names_found = 0;
  const bool edgar = format::is_edgar_mode();
  sgml_parse& parse = access.parse;
  parse.set_data_range(0, 0, -1, -1);
  // Only a start tag with an ID or a NAME adds to the map, and reading a
  // tag's values in full (a style's declarations above all) costs far more
  // than finding its attributes: tags are first read with their values
  // left as text, and those with either attribute are read again in full,
  // so the entries come from the same reading as ever.
  const anchor_quick_read quick(&parse);
  char value[2048];
  // 2. One tag read by the tokenizer: 0 to go on, else the answer that
  // ends the walk.
  const auto take_tag = [&]() -> int {
    sgml_element& element = access.element;
    if (!lt::is_start(element.data.element)) return 0;
    if (quick.on()) {
      if (element.data.name_space == 0 && !anchor_may_hold_name(&element.data)) return 0;
      const int read = quick.read_again(&parse);
      if (read < 0) return read;
    }
    const uint32_t token = element.data.element;
    if (!lt::is_start(token)) return 0;
    const bool namespaced = element.data.name_space != 0;
    const auto add = [&](uint32_t attribute) {
      anchor_entry_s e{};
      e.start_x = parse.item_start_x, e.start_y = parse.item_start_y;
      e.end_x = parse.item_end_x, e.end_y = parse.item_end_y;
      e.element = token;
      e.attribute = attribute;
      anchor_pool.put_string(value, -1, &e.name_index);
      anchor_pool.put_string(parse.item_buffer != nullptr ? parse.item_buffer : "", -1, &e.tag_index);
      anchors.push_back(e);
    };
    uint32_t id_token = lt::A_ID, name_token = lt::A_NAME;
    const auto read_value = [&](uint32_t attribute, const char* name, uint32_t* token_used) {
      value[0] = 0;
      if (!namespaced) return element.get_parameter(attribute, value, sizeof value) >= 0 && value[0] != 0;
      std::string text;
      int position = -1;
      if (!lt::raw_attribute(parse.item_buffer, name, &text, &position) || text.empty()) return false;
      sgml_data::init_pointers(&element.data);
      if (position < 0 || position >= element.data.parameter_count) return false;
      *token_used = element.data.parameters[position].token;
      std::snprintf(value, sizeof value, "%s", text.c_str());
      return true;
    };
    if (!(edgar && namespaced) && read_value(lt::A_ID, "id", &id_token) && !(edgar && std::strncmp(value, "vtq", 3) == 0)) {
      ++ids_found;
      if (mode == 0 || mode == 1) add(id_token);
    }
    if (token == lt::META || (edgar && namespaced)) return 0;
    if (read_value(lt::A_NAME, "name", &name_token) && !(edgar && std::strncmp(value, "vtq", 3) == 0)) {
      if (mode == 0 || mode == 2) {
        ++names_found;
        add(name_token);
      } else if (mode == 3 && token != lt::A) {
        ++other_names_found;
        add(name_token);
      }
    }
    return 0;
  };
  // Tags that cannot hold either attribute are passed over unread where
  // their line shows it; the rest the tokenizer reads. A parser without
  // its own item buffer reads every item.
  static const char* const wanted[] = {"id", "name", nullptr};
  char* item_buffer = nullptr;
  parse.get_default_item_buffer(&item_buffer);
  int walked = 0;
  if (item_buffer != nullptr && parse.get_default_item_buffer_size() >= 3) {
    walked = sgml_scan_tags(&parse, 0, 0, -1, -1, wanted, take_tag);
  } else {
    for (;;) {
      walked = parse.next_element();
      if (walked != 0) break;
      if (parse.item_type != SPI_TYPE_TAG) continue;
      if ((walked = take_tag()) != 0) break;
    }
  }
  if (lt::severe(walked)) return walked;
  // 3.
  anchor_set_bam_pointers();
  return names_found > 0 || ids_found > 0 || other_names_found > 0 ? 0 : ERROR_EOD;
}

int linking::anchor_apply_map_changes() {
  sgml_parse& parse = access.parse;
  bool opened = false;
  int unclosed = 0;
  for (int i = static_cast<int>(anchors.size()) - 1; i >= 0; --i) {
    anchor_entry_s& e = anchors[static_cast<size_t>(i)];
    if (!(e.flags & (ANCHOR_ALTERED | ANCHOR_DELETE))) continue;
    // 1.
    if (!opened) {
      if (const int open = exchange->transaction_open(0); open < 0) return open;
      opened = true;
    }
    // 2.
    const int at = parse.get_tag_at_position(e.start_x, e.start_y);
    if (lt::severe(at)) return at;
    if (at < 0 || parse.item_start_x != e.start_x || parse.item_start_y != e.start_y ||
        access.element.data.element != e.element) {
      mb::internal("linking::anchor_apply_map_changes", 1, -1);
      return ERROR_CONDITION;
    }
    int result = 0;
    if (e.flags & ANCHOR_DELETE) {
      // 3.
      if (e.element == lt::A) {
        const edit_area_s start_tag{e.start_x, e.start_y, e.end_x, e.end_y};
        edit_area_s closing{};
        const int found = parse.find_closing_element(e.start_x, e.start_y, lt::A, nullptr, &closing);
        if (lt::severe(found)) return found;
        if (found == 0) {
          // The closing tag is the item the search stopped at.
          closing = {parse.item_start_x, parse.item_start_y, parse.item_end_x, parse.item_end_y};
          md_segment_s& segment = exchange->segment;
          segment = md_segment_s{};
          segment.region = closing;
          segment.text = const_cast<char*>("");
          result = exchange->write_segment();
          if (result >= 0 && document->is_blank_line(closing.start_y) == 1) {
            segment = md_segment_s{};
            segment.region = {0, closing.start_y, 0, closing.start_y + 1};
            segment.text = const_cast<char*>("");
            result = exchange->write_segment();
          }
        } else {
          ++unclosed;
        }
        if (result >= 0) {
          md_segment_s& segment = exchange->segment;
          segment = md_segment_s{};
          segment.region = start_tag;
          segment.text = const_cast<char*>("");
          result = exchange->write_segment();
        }
      } else {
        sgml_data::delete_parameter(&access.element.data, e.attribute, 0);
        result = write_adjusted_tag();
      }
    } else {
      // 4.
      access.element.set_parameter(e.attribute, e.name);
      result = write_adjusted_tag();
    }
    // 5.
    if (result < 0) return result;
  }
  // 6.
  if (opened) {
    exchange->reset_select(0);
    exchange->transaction_close();
    exchange->update_window_as_required(1);
  }
  if (unclosed > 0) mb::ok(format::instance(), lt::MESSAGE_CLOSINGS_NOT_FOUND, unclosed);
  return 0;
}

int linking::anchor_rename(int index, const char* name) {
  if (index < 0 || index >= static_cast<int>(anchors.size()) || name == nullptr) return ERROR_PARAMETER;
  anchor_entry_s& e = anchors[static_cast<size_t>(index)];
  if (std::strcmp(e.name, name) == 0) return 0;
  if (const int stored = anchor_pool.put_string(name, -1, &e.name_index); stored < 0) return stored;
  anchor_set_bam_pointers();
  e.flags |= ANCHOR_ALTERED;
  return 0;
}

// ---- The bookmark dialog ----

int linking::anchor_properties(edit_data_exchange* given) {
  // 1.
  if (const int attached = setup_sgml_stuff(given); attached < 0) return attached;
  int mode = links_state::show_mode();
  if (mode == 0) mode = 2;
  const int built = anchor_build_map(mode);
  if (lt::severe(built)) return built;
  if (built == ERROR_EOD) {
    mb::ok(format::instance(), lt::MESSAGE_NO_ANCHORS);
    return ERROR_CANCEL;
  }
  // 2.
  const int chosen = open_bookmark_dialog(&mode);
  if (chosen < 0) return chosen;
  // 3.
  const int applied = anchor_apply_map_changes();
  if (applied < 0) return applied;
  links_state::show_mode() = mode;
  return 0;
}
