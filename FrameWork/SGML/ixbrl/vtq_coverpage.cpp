// Linked cover pages: the link code of a main document, the cover area of
// the cover file (a Named-Area field or the body), its insertion between the
// markers, its saving back as Inline XBRL and its removal, and the log
// entries moved with it.
#include "FrameWork/SGML/ixbrl/vtq_coverpage.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_field.h"
#include "FrameWork/SGML/core/sgml_strings.h"
#include "FrameWork/SGML/ixbrl/ixbrl_support.h"
#include "FrameWork/SGML/ixbrl/vtq_data.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/field_text.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

constexpr int MESSAGE_NOT_OPENED = 1302;
constexpr uint32_t TOKEN_COMMENT = 0x40000001u;
constexpr uint32_t BODY = 0x10000011u, P = 0x10000055u, TABLE = 0x1000006Du, UL = 0x1000007Bu, OL = 0x10000051u,
                   DIV = 0x10000023u, HTML = 0x10000039u;
constexpr uint32_t END = 0x10000000u;  // a start token plus this is its end tag
constexpr int DTD_KIND_IXBRL = 7;
constexpr int FILE_TYPE_HTML = 6401;

// Reports a broken precondition and hands back ERROR_CONDITION, so a caller can do both in one
// return statement. The step number tells the checks of one function apart, as in insert_cover,
// where 1 is a null document and 2 a cover that was not opened.
int internal(const char* where, int step) {
  mb::internal(where, step, ERROR_CONDITION);
  return ERROR_CONDITION;
}

// The text of a document area, line ends as CR LF.
int read_area(mapped_data* document, const edit_area_s& area, std::string* out) {
  // Emptied before the read, so that a failed read or an empty area leaves an empty string and not
  // the caller's earlier text.
  out->clear();
  md_segment_s segment{};
  segment.region = area;
  segment.flags = MD_SEGMENT_OWN_BUFFERS | MD_SEGMENT_CR | MD_SEGMENT_CRLF;
  if (const int rc = document->read_segment(&segment); rc < 0) return rc;
  if (!segment.text_block.empty()) out->assign(segment.text_block.data());
  return 0;
}

// Writes a text over an area of a document (through the exchange when one
// is given): 0 or the write's error.
int write_area(mapped_data* document, edit_data_exchange* exchange, const edit_area_s& area, const std::string& text) {
  md_segment_s segment{};
  segment.region = area;
  segment.text = const_cast<char*>(text.c_str());
  // A positive result of either write is folded to 0 below, so callers need to test only for a
  // negative value.
  const int rc = exchange != nullptr ? exchange->write_segment(&segment) : document->write_segment(&segment);
  return rc < 0 ? rc : 0;
}

// The end of a document: column after its last character, its last line.
edit_area_s whole_document(mapped_data* document) {
  const int last = document->get_total_lines() > 0 ? document->get_total_lines() - 1 : 0;
  int length = 0;
  document->get_native_data_size(last, &length, nullptr);
  return edit_area_s{0, 0, length, last};
}

// The codes of a document from its start, with stop kinds and tokens.
int scan_codes(sgml_access* access, vtq_support* finder, const edit_area_s& area, const uint8_t* kinds,
               const uint32_t* tokens, int backward) {
  // The finder keeps a bare pointer to the parser inside access, so access must outlive every use
  // of the finder. The callers declare access first for that reason. The kind of a code that
  // stopped the scan is folded to 0, and callers look into the finder's array instead.
  finder->parser = &access->parse;
  const int rc = finder->build_vtq_array(&area, kinds, tokens, nullptr, backward);
  return rc < 0 ? rc : 0;
}

// The first parameter of an array entry's code, and the record.
bool first_parameter_is(vtq_support* finder, int index, const char* text, vtq_data* record) {
  // The record is filled as a side effect, even when the comparison fails. get_cover_link depends
  // on this: after a match it takes the file and the area name from parameters 1 and 2 of the same
  // record.
  const char* id = finder->array_text(index);
  if (id == nullptr || vtq_support::id_to_data(id, record, 0) < 0) return false;
  return std::strcmp(record->params[0].text, text) == 0;
}

std::string base_name(const std::string& path) {
  // Both separators count, whichever comes last: "a/b\c.htm" gives "c.htm", a path without a
  // separator is returned whole, and one that ends in a separator gives an empty name.
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

vtq_coverpage::vtq_coverpage() : text(nullptr) {}

vtq_coverpage::~vtq_coverpage() { clear(); }

// Closes and frees the exchange, which this object owns, and forgets the positions and the text
// read from it. The file name, area name, properties and kept header texts stay, so get_cover_area
// can call this first and still know which file to open, but must empty the kept texts itself.
int vtq_coverpage::clear() {
  if (exchange != nullptr) {
    exchange->close();
    delete exchange;
    exchange = nullptr;
  }
  source_area = edit_area_s{0, 0, 0, 0};
  for (int32_t& word : destination) word = 0;
  text.reset();
  return 0;
}

namespace {

// The header items of a mapped cover: its contexts' and units' texts.
void keep_header_items(ixbrl_support& map, mapped_data* cover, std::string* contexts, std::string* units) {
  for (int i = 0; i < map.map_get_count(); ++i) {
    const ix_map_s* entry = map.map_get_entry(i);
    const int kind = entry->type & 0xFF;
    if ((kind != IXM_KIND_CONTEXT && kind != IXM_KIND_UNIT) || entry->end_tag.end_y < 0) continue;
    std::string item;
    if (read_area(cover, edit_area_s{entry->tag.start_x, entry->tag.start_y, entry->end_tag.end_x, entry->end_tag.end_y},
                  &item) < 0)
      continue;
    (kind == IXM_KIND_CONTEXT ? contexts : units)->append(item);
  }
}

// The prefixed namespace declarations of a mapped cover's root start tag.
void keep_root_declarations(ixbrl_support& map, mapped_data* cover, std::vector<nsd_entry_s>* kept) {
  int from = 0;
  const int root = map.find_map_item_by_type(IXM_KIND_ROOT, &from);
  const ix_map_s* entry = map.map_get_entry(root);
  std::string tag;
  if (entry == nullptr || read_area(cover, entry->tag, &tag) < 0) return;
  // For xmlns:ab='urn:x' at offset 0, equals is 8, the quote is at 9 and the closing quote at 15,
  // so the prefix is the 2 characters from 6 and the URI the 5 characters from 10. A default
  // declaration, which has no colon, is not matched.
  for (size_t at = tag.find("xmlns:"); at != std::string::npos; at = tag.find("xmlns:", at + 6)) {
    const size_t equals = tag.find('=', at);
    if (equals == std::string::npos || equals + 1 >= tag.size()) break;
    const char quote = tag[equals + 1];
    if (quote != '"' && quote != '\'') continue;
    const size_t close = tag.find(quote, equals + 2);
    if (close == std::string::npos) break;
    nsd_entry_s declaration{};
    const std::string prefix = tag.substr(at + 6, equals - at - 6), uri = tag.substr(equals + 2, close - equals - 2);
    // A prefix or URI that would leave no room for its NUL is dropped whole, since a shortened one
    // would name something else. The record was zeroed above, so the copies below need no
    // terminator of their own.
    if (prefix.empty() || prefix.size() >= sizeof declaration.prefix || uri.size() >= sizeof declaration.uri) continue;
    std::memcpy(declaration.prefix, prefix.data(), prefix.size());
    std::memcpy(declaration.uri, uri.data(), uri.size());
    kept->push_back(declaration);
  }
}

}  // namespace

// ---- The link ----

int vtq_coverpage::get_cover_link(mapped_data* document, char* file, char* area) {
  // Both outputs are emptied before anything can fail, so on every error the caller finds empty
  // strings in them.
  if (file != nullptr) file[0] = 0;
  if (area != nullptr) area[0] = 0;
  if (document == nullptr) return ERROR_PARAMETER;
  sgml_access access;
  if (const int rc = access.setup(document, -1, -1, -1, -1); rc < 0) return rc;
  auto finder = std::make_unique<vtq_support>();
  // The scan ends at one of these code kinds or at the first content element, so a link code
  // placed further down in the document does not count.
  const uint8_t kinds[] = {0x30, 0x80, 0xA0, 0};
  const uint32_t tokens[] = {P, TABLE, UL, OL, DIV, 0};
  if (const int rc = scan_codes(&access, finder.get(), edit_area_s{0, 0, -1, -1}, kinds, tokens, 0); rc < 0)
    return rc;
  auto record = std::make_unique<vtq_data>();
  // The first code of type 7 whose first parameter is CP wins; later ones are not looked at. The
  // length test comes before both copies, so an overlong area name leaves the file name empty too.
  for (int i = 0; i < finder->array_count(); ++i) {
    if (finder->array_entry(i)->type != 7 || !first_parameter_is(finder.get(), i, "CP", record.get())) continue;
    // An area name the link cannot hold is refused, not cut.
    if (std::strlen(record->params[2].text) > 63) return ERROR_OVERFLOW;
    // A parameter's text holds at most 4,096 bytes with its NUL, which is exactly the size the
    // caller must provide for the file name.
    if (file != nullptr) std::strcpy(file, record->params[1].text);
    if (area != nullptr) std::strcpy(area, record->params[2].text);
    return 0;
  }
  return ERROR_EOD;
}

// ---- Reading the cover ----

int vtq_coverpage::get_source_position(sgml_access* access) {
  mapped_data* document = access->parse.get_mapped_data();
  const int last = document->get_total_lines() > 0 ? document->get_total_lines() - 1 : 0;
  source_area = edit_area_s{0, 0, 0, last};
  if (area_name[0] != 0) {
    sgml_field field;
    field.set_sgml_access(access);
    access->parse.set_comment_mode(2);
    access->parse.set_data_range(0, 0, -1, -1);
    int found = 0;
    while ((found = field.get_next_field(-1, -1)) > 0) {
      if (field.name_token != SGML_FIELD_NAME_NAMED_AREA) continue;
      char name[256] = "";
      if (field.get_parameter(static_cast<int>(SGML_FIELD_PROP_NAME), name, sizeof name) < 0) continue;
      // The name is compared exactly, case included. Fields of another kind, or whose name cannot
      // be read, are passed over.
      if (std::strcmp(name, area_name) != 0) continue;
      const int open_x = field.end_x, open_y = field.end_y;
      edit_area_s close{-1, -1, -1, -1};
      if (field.get_field_close(field.start_x, field.start_y, &close, nullptr, 0) >= 0 && close.start_y >= 0) {
        source_area = edit_area_s{open_x, open_y, close.start_x, close.start_y};
        return 0;
      }
      // The first field with the right name decides. If it has no closing field, the search ends
      // here and the body is used; a later field with the same name is not tried.
      break;
    }
  }
  // The body's content, from the end of its start tag to its end tag.
  sgml_parse& parse = access->parse;
  // The field search has moved the parser through the document, so the range is set back to the
  // start before looking for the body.
  parse.set_data_range(0, 0, -1, -1);
  while (parse.next_item() == 0) {
    if (parse.item_type != SPI_TYPE_TAG || access->element.data.element != BODY) continue;
    const int open_x = parse.item_end_x, open_y = parse.item_end_y;
    edit_area_s area{parse.item_start_x, parse.item_start_y, -1, -1};
    edit_area_s inner{-1, -1, -1, -1};
    // A body without a closing tag leaves source_area at its default. The loop still ends there,
    // because only the first body tag is considered.
    if (parse.find_closing_element(&area, nullptr, 0, 0, &inner) >= 0 && area.end_y >= 0) {
      // The closing tag's start: the area ends where the content does.
      source_area = edit_area_s{open_x, open_y, inner.end_x >= 0 ? inner.end_x : area.end_x,
                                inner.end_y >= 0 ? inner.end_y : area.end_y};
    }
    return 0;
  }
  return 0;
}

int vtq_coverpage::read_cover_text(mapped_data* document, const edit_area_s& area) {
  std::string read;
  if (const int rc = read_area(document, area, &read); rc < 0) return rc;
  // The pool is emptied first so that this text becomes the string at offset 0, the place
  // insert_cover reads it from. On success the result is the text's length, so 0 means an empty
  // cover and not a failure.
  text.reset();
  int offset = 0;
  const int rc = text.put_string(read.c_str(), static_cast<int>(read.size()), &offset);
  return rc < 0 ? rc : static_cast<int>(read.size());
}

// Opens the cover, strips Inline XBRL markup if it has any, and reads the cover area. The exchange
// stays open afterwards, because insert_cover, get_cover_properties and save_cover_page all work
// on it. If the file cannot be opened everything is cleared again; after a later error the
// exchange stays until the next call or the destructor clears it. Success returns the length of
// the text.
int vtq_coverpage::get_cover_area(log* messages, int quiet) {
  if (file_name.empty()) return ERROR_FILE;
  clear();
  kept_contexts.clear();
  kept_units.clear();
  kept_schema.clear();
  kept_namespaces.clear();
  // 1. The cover file.
  exchange = new (std::nothrow) edit_data_exchange();
  if (exchange == nullptr) return ERROR_MEMORY;
  if (const int rc = exchange->setup_from_file(file_name.c_str(), 0); rc < 0) {
    char reason[support::RESULT_TEXT_SIZE] = "";
    support::translate_formatted_error_code(rc, reason, 0);
    const char* format = sgml_strings::load(MESSAGE_NOT_OPENED);
    // The log keeps the sentence without the box's type prefix.
    const char* sentence = format != nullptr && std::strncmp(format, "|X||", 4) == 0 ? format + 4 : format;
    if (messages != nullptr && sentence != nullptr) {
      log_entry_s entry{};
      entry.type = 4;
      messages->add_message(&entry, sentence, base_name(file_name).c_str(), reason);
    }
    // The quiet flag holds back only the message box. The log entry above depends solely on
    // whether a log was passed.
    if (!quiet) mb::ok(sgml_strings::module(), MESSAGE_NOT_OPENED, base_name(file_name).c_str(), reason);
    clear();
    return rc;
  }
  mapped_data* cover = exchange->document;
  // 2. A cover that is already Inline XBRL loses its Inline XBRL markup.
  auto access = std::make_unique<sgml_access>();
  if (const int rc = access->setup(cover, -1, -1, -1, -1); rc < 0) return rc;
  if ((access->get_dtd_type(nullptr) & 0xFF) == DTD_KIND_IXBRL) {
    if (messages != nullptr) messages->add_message("%s", "Cover is already iXBRL... Removing");
    // Kept outside the block so that the map is destroyed before the cover's DTD is replaced
    // below, while its answer is still known.
    int answer = 0;
    {
      ixbrl_support map;
      map.flags |= IXF_SILENT;
      if (const int rc = map.set_map_class(cover); rc < 0) return rc;
      answer = map.has_ixbrl(0, 1, 0);
      if (answer < 0) return answer;
      if (answer == 1) {
        // The contexts, units, schema reference and namespaces are collected ahead of
        // remove_ixbrl, which takes them out of the cover. save_cover_page writes them back into
        // the new header.
        keep_header_items(map, cover, &kept_contexts, &kept_units);
        char schema[4096] = "";
        if (map.map_get_schema_reference(schema, sizeof schema) >= 0) kept_schema = schema;
        keep_root_declarations(map, cover, &kept_namespaces);
        if (const int rc = map.remove_ixbrl(exchange, nullptr); rc < 0) return rc;
      }
    }
    if (answer == 1) {
      cover->file_type = FILE_TYPE_HTML;
      // The stripped cover is plain HTML, so it needs another DTD and a parser set up against it.
      // The order matters: the reset destroys the old access first, then the old DTD is released,
      // the new one is set, and only then is the new access set up.
      access.reset(new (std::nothrow) sgml_access());
      if (!access) return ERROR_MEMORY;
      dtd::release_edit_file_dtd(cover);
      if (const int rc = dtd::set_edit_file_dtd(cover, 0, 0); rc < 0) return rc;
      if (const int rc = access->setup(cover, -1, -1, -1, -1); rc < 0) return rc;
    }
  }
  // 3-4. The cover area and its text.
  if (const int rc = get_source_position(access.get()); rc < 0) return rc;
  return read_cover_text(cover, source_area);
}

// ---- Properties ----

int vtq_coverpage::get_cover_properties() {
  taxonomy[0] = 0;
  extensions = -1;
  if (exchange == nullptr || exchange->document == nullptr) return 0;
  mapped_data* cover = exchange->document;
  sgml_access access;
  if (const int rc = access.setup(cover, -1, -1, -1, -1); rc < 0) return rc;
  auto finder = std::make_unique<vtq_support>();
  // 1. The taxonomy among the codes ahead of the content.
  const uint8_t kinds[] = {0x02, 0x30, 0x80, 0xA0, 0};
  const uint32_t tokens[] = {P, TABLE, UL, OL, DIV, 0};
  if (const int rc = scan_codes(&access, finder.get(), edit_area_s{0, 0, -1, -1}, kinds, tokens, 0); rc < 0)
    return rc;
  auto record = std::make_unique<vtq_data>();
  const int found = finder->array_look_back(static_cast<uint8_t>(2));
  if (found >= 0) {
    if (finder->array_load_engram(found, record.get()) >= 0) {
      // The taxonomy is worked on in a 512 byte buffer because fix_taxonomy_param, given no
      // output, rewrites its text in place and needs that much room. The member it ends up in has
      // only 64.
      char name[512] = "";
      support::copy_to_field(name, record->params[0].text);
      vtq_support::fix_taxonomy_param(name, nullptr);
      support::copy_to_field(taxonomy, name);
    }
    extensions = 0;
  }
  // 2. An extensions code after the last content, in the last 100 lines.
  finder->xam_reset();
  const int lines = cover->get_total_lines();
  const uint32_t ends[] = {HTML + END, BODY + END, P + END, TABLE + END, UL + END, OL + END, DIV + END, 0};
  const edit_area_s tail{0, lines > 100 ? lines - 100 : 0, -1, -1};
  if (const int rc = scan_codes(&access, finder.get(), tail, nullptr, ends, 1); rc < 0) return rc;
  for (int i = 0; i < finder->array_count(); ++i)
    if (finder->array_entry(i)->type == 8 && first_parameter_is(finder.get(), i, "extensions", record.get()))
      extensions = 1;
  return 0;
}

// ---- Inserting and removing ----

int vtq_coverpage::get_destination_position(mapped_data* document) {
  sgml_access access;
  if (const int rc = access.setup(document, -1, -1, -1, -1); rc < 0) return rc;
  sgml_parse& parse = access.parse;
  parse.set_comment_mode(2);
  int x = 0, y = 0;
  for (;;) {
    if (parse.next_item() != 0) {
      parse.get_parse_position(&x, &y);
      break;
    }
    if (parse.item_type == SPI_TYPE_SPACE) continue;
    if (parse.item_type == SPI_TYPE_TAG) {
      const uint32_t token = access.element.data.element;
      if (token == BODY) {
        x = parse.item_end_x;
        y = parse.item_end_y;
        break;
      }
      // Comments, declarations and the head's elements are passed over,
      // the head, its title and its styles with what they hold.
      if ((token & 0xF0000000u) == 0x40000000u) continue;
      if (sgml_code::is_head_element(token)) {
        // A start tag is one whose top digit is 1. Its content is jumped over as well, so that the
        // words of a title are not taken for the document's first content. HTML is excepted,
        // because jumping to its end would pass the body too. End tags, and elements without a
        // closing tag, are passed over by themselves.
        if ((token & 0xF0000000u) == 0x10000000u && token != HTML) {
          edit_area_s area{parse.item_start_x, parse.item_start_y, -1, -1};
          if (parse.find_closing_element(&area, nullptr, 0, 0, nullptr) >= 0 && area.end_y >= 0)
            parse.set_data_range(area.end_x, area.end_y, -1, -1);
        }
        continue;
      }
    }
    x = parse.item_start_x;
    y = parse.item_start_y;
    break;
  }
  // Start and end are the same point, an empty area, so writing there inserts and replaces
  // nothing.
  destination[0] = destination[2] = x;
  destination[1] = destination[3] = y;
  return 0;
}

// Needs a successful get_cover_area first. The writes go straight to the main document, since the
// exchange held here belongs to the cover file. If one of them fails, the pieces written before it
// remain in the document.
int vtq_coverpage::insert_cover(mapped_data* document, log* messages) {
  if (document == nullptr) return internal("vtq_coverpage::insert_cover", 1);
  if (exchange == nullptr) return internal("vtq_coverpage::insert_cover", 2);
  if (messages != nullptr) messages->add_message("%s", "Inserting cover page...");
  if (const int rc = get_destination_position(document); rc < 0) return rc;
  const edit_area_s point{destination[0], destination[1], destination[0], destination[1]};
  // Each text goes in front of the one before: start, cover, end.
  const char* cover = text.get_pool_size() > 0 ? text.get_string_pointer(0) : "";
  for (const std::string& piece : {std::string(VTQ_COVER_END), std::string(cover), std::string(VTQ_COVER_START)})
    if (const int rc = write_area(document, nullptr, point, piece); rc < 0) return rc;
  return 0;
}

int vtq_coverpage::find_cover_markers(mapped_data* document, edit_area_s* segment, int outer) {
  if (document == nullptr || segment == nullptr) return ERROR_PARAMETER;
  sgml_access access;
  if (const int rc = access.setup(document, -1, -1, -1, -1); rc < 0) return rc;
  sgml_parse& parse = access.parse;
  parse.set_comment_mode(2);
  bool armed = false;
  while (parse.next_item() == 0) {
    if (parse.item_type != SPI_TYPE_TAG || access.element.data.element != TOKEN_COMMENT) continue;
    const char* item = parse.item_buffer != nullptr ? parse.item_buffer : "";
    const std::string whole(item, static_cast<size_t>(parse.item_length));
    // The comment must equal the marker character for character. A second start marker ahead of
    // the end marker replaces the first, so the segment runs from the nearest one; an end marker
    // that comes first ends the search with ERROR_EOD.
    if (whole == VTQ_COVER_START) {
      segment->start_x = outer ? parse.item_start_x : parse.item_end_x;
      segment->start_y = outer ? parse.item_start_y : parse.item_end_y;
      armed = true;
    } else if (whole == VTQ_COVER_END) {
      if (!armed) return ERROR_EOD;
      segment->end_x = outer ? parse.item_end_x : parse.item_start_x;
      segment->end_y = outer ? parse.item_end_y : parse.item_start_y;
      return 0;
    }
  }
  return ERROR_EOD;
}

int vtq_coverpage::force_remove_cover(edit_data_exchange* target) {
  if (target == nullptr || target->document == nullptr) return internal("vtq_coverpage::force_remove_cover", 1);
  edit_area_s outer{};
  if (const int rc = find_cover_markers(target->document, &outer, 1); rc < 0) return rc;
  // A transaction the caller already has open is used as it is. The markers are looked up before
  // this point, so a document without them returns its error with no transaction opened.
  if (!target->is_transaction_open()) {
    if (const int rc = target->transaction_open(0); rc < 0) return rc;
  }
  return write_area(target->document, target, outer, std::string());
}

// ---- Saving back ----

void vtq_coverpage::move_log_entries(log* messages, const edit_area_s& inner) {
  if (messages == nullptr) return;
  const int sy = inner.start_y, ex = inner.end_x, ey = inner.end_y;
  const int shift = source_area.start_y - sy;
  const int count = messages->get_message_count(0);
  for (int i = 0; i < count; ++i) {
    log_entry_s entry{};
    if (messages->get_message_entry(i, &entry) < 0) continue;
    if (entry.sy >= sy && entry.ey <= ey) {
      messages->update_target(i, file_name.c_str());
      messages->update_target_position(i, entry.sx, entry.sy + shift, entry.ex, entry.ey + shift);
      continue;
    }
    auto move = [&](int32_t* column, int32_t* line) {
      if (*line > ey) {
        *line -= ey - sy;
      } else if (*line == ey && *column > ex) {
        *line = sy + 1;
        *column -= ex;
      }
    };
    move(&entry.sx, &entry.sy);
    move(&entry.ex, &entry.ey);
    messages->update_target_position(i, entry.sx, entry.sy, entry.ex, entry.ey);
  }
}

// Moves the log entries without writing to either document, and leaves the cover open. Without an
// open cover it returns 0 and the log is untouched. The cover area is looked up afresh, so the
// shift fits the cover's present text.
int vtq_coverpage::adjust_log_only(mapped_data* document, log* messages) {
  if (document == nullptr) return internal("vtq_coverpage::adjust_log_only", 1);
  if (exchange == nullptr || exchange->document == nullptr) return 0;
  edit_area_s inner{};
  if (const int rc = find_cover_markers(document, &inner, 0); rc < 0) return rc;
  sgml_access access;
  if (const int rc = access.setup(exchange->document, -1, -1, -1, -1); rc < 0) return rc;
  if (const int rc = get_source_position(&access); rc < 0) return rc;
  move_log_entries(messages, inner);
  return 0;
}

// Takes the edited cover text out of the main document, writes it over the cover area of the cover
// file, rebuilds the Inline XBRL header there, saves the file and moves the log entries. Once the
// save has been tried the exchange is gone, so a second call returns 0 and does nothing until
// get_cover_area opens the cover again.
int vtq_coverpage::save_cover_page(mapped_data* document, log* messages) {
  if (document == nullptr) return internal("vtq_coverpage::save_cover_page", 1);
  if (exchange == nullptr || exchange->document == nullptr) return 0;
  mapped_data* cover = exchange->document;
  // 2.
  if (messages != nullptr) {
    messages->add_message("%s", "Processing cover page...");
    messages->indent += 4;
  }
  // Takes the log's indent back on every way out, including the many early error returns below. A
  // null log is allowed.
  struct indent_back {
    log* target;
    ~indent_back() {
      if (target != nullptr) target->indent -= 4;
    }
  } restore{messages};
  // 3. The cover as XHTML, in one transaction of its exchange.
  if (ixbrl_support::has_xhtml(cover) > 0) {
    if (const int rc = exchange->transaction_open(0); rc < 0) return rc;
  } else {
    xStringPool converted(nullptr);
    // make_xhtml reports through the log, so a message count that has grown is how errors in the
    // cover's HTML are noticed. They add a line to the log but do not stop the save.
    const int before = messages != nullptr ? messages->get_message_count(0) : 0;
    if (const int rc = ixbrl_support::make_xhtml(cover, &converted, messages, 0x3000); rc < 0) return rc;
    if (messages != nullptr && messages->get_message_count(0) > before)
      messages->add_message("%s", "Cover page contains HTML errors!");
    if (const int rc = exchange->transaction_open(0); rc < 0) return rc;
    const std::string xhtml = converted.get_pool_size() > 0 ? converted.get_string_pointer(0) : "";
    if (const int rc = write_area(cover, exchange, whole_document(cover), xhtml); rc < 0) return rc;
  }
  // 4. The cover text as the main document holds it now.
  edit_area_s inner{};
  if (const int rc = find_cover_markers(document, &inner, 0); rc < 0) return rc;
  std::string edited;
  if (const int rc = read_area(document, inner, &edited); rc < 0) return rc;
  // 5. Written over the cover area of the cover file.
  {
    sgml_access access;
    // Conversion to XHTML may have moved everything in the cover, so the area found when it was
    // read cannot be relied on and is looked up again before the text is written over it.
    if (const int rc = access.setup(cover, -1, -1, -1, -1); rc < 0) return rc;
    if (const int rc = get_source_position(&access); rc < 0) return rc;
  }
  if (const int rc = write_area(cover, exchange, source_area, edited); rc < 0) return rc;
  // Counted after the cover text is in place, so that the difference taken later holds only the
  // lines the header step adds.
  const int lines_before = cover->get_total_lines();
  // 6. Its Inline XBRL header and namespaces, committed after the cover
  // text is in place, so that writing the text keeps the header block.
  {
    ixbrl_support map;
    map.flags |= IXF_SILENT;
    // Each step runs only while rc is not negative, so the first error skips the rest and is
    // returned once, before anything is committed.
    int rc = map.conform_dtd(cover);
    if (rc >= 0) rc = map.map_ixbrl_data(cover);
    if (rc >= 0 && map.has_ixbrl(1, 0, 0) != 1) rc = map.add_html_header();
    if (rc >= 0) rc = map.add_namespaces(nullptr);
    // The declarations the cover had before it was stripped; one that names
    // a prefix the defaults bind otherwise stays out.
    for (size_t i = 0; rc >= 0 && i < kept_namespaces.size(); ++i)
      if (map.xmlns_find_prefix(kept_namespaces[i].prefix) < 0)
        rc = map.xmlns_add_entry(kept_namespaces[i].prefix, kept_namespaces[i].uri);
    for (int i = 0; rc >= 0 && namespaces != nullptr && i < namespace_count; ++i) rc = map.add_namespaces(&namespaces[i]);
    if (rc >= 0 && !kept_contexts.empty()) rc = map.add_contexts(kept_contexts.c_str());
    if (rc >= 0 && !kept_units.empty()) rc = map.add_units(kept_units.c_str());
    // A schema reference the map already has takes precedence over the kept one.
    if (rc >= 0 && !kept_schema.empty() && map.schema_reference[0] == 0) rc = map.add_schema_reference(kept_schema.c_str());
    if (rc < 0) return rc;
    // The save goes on whatever the commit answers.
    map.commit_changes(exchange, nullptr, messages);
  }
  // 7. The cover file saved.
  exchange->transaction_close();
  // The result is held back until the exchange has been closed and freed, so that a failed save
  // releases the cover too.
  const int saved = cover->save(nullptr, static_cast<int>(support::app()->save_flags), nullptr);
  // The header block goes in ahead of the cover text: its lines move it.
  edit_area_s moved_from = source_area;
  moved_from.start_y += cover->get_total_lines() - lines_before;
  exchange->close();
  delete exchange;
  // Set to null so that clear, which the destructor also runs, does not free the exchange a second
  // time. The cover pointer must not be used from here on.
  exchange = nullptr;
  // On a failed save the log entries keep pointing into the main document, since the cover file
  // does not hold the new text.
  if (saved < 0) return saved;
  // 8. The log entries of the cover point into its file.
  source_area = moved_from;
  move_log_entries(messages, inner);
  return 0;
}
