// The copy of a selection of HTML code and of the object at the caret: the
// CF_HTML block with the elements open around the selection recorded in
// comment fields, the reader's text, the list of image files the code uses
// (copied to temporary resources), and for an image its picture and file.
#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Clipboard/copy/html_post.h"
#include "FrameWork/Clipboard/module/clip_messages.h"
#include "FrameWork/Clipboard/paste/html_paste.h"
#include "FrameWork/Clipboard/resources/arm_table.h"
#include "FrameWork/Graphics/image/image.h"
#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/files/file_copy.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/ui/progress.h"
#include "Platform/win/clipboard.h"

namespace {

// Masks a token down to its element number and drops the start and end bits: 0x1000003C becomes
// 0x3C, the IMG number.
constexpr uint32_t LINEAR_NUMBER = 0x000FFFFFu;
constexpr uint32_t LINEAR_START = 0x10000000u, LINEAR_END = 0x20000000u;
constexpr uint32_t LINEAR_BODY = 0x11, LINEAR_HTML = 0x39, LINEAR_BUTTON = 0x13, LINEAR_EMBED = 0x27,
                   LINEAR_IFRAME = 0x3B, LINEAR_IMG = 0x3C, LINEAR_INPUT = 0x3D, LINEAR_OBJECT = 0x50,
                   LINEAR_SELECT = 0x63, LINEAR_TEXTAREA = 0x71;
constexpr uint32_t LINEAR_SRC = 0x30000145;
constexpr uint32_t LINEAR_BACKGROUND_IMAGE = 0x70000017;
constexpr int LINEAR_OP_OBJECT = 11;
constexpr int LINEAR_CLUE_TABLE = 7;
// The open-element stack holds 64 entries; the enclosing elements may fill
// 62 of them, so that the selection's own elements still have room.
constexpr int LINEAR_STACK_SIZE = 64;
// With 62 enclosing elements at most, two of the 64 entries are left for those opened within the
// selection.
constexpr int LINEAR_STACK_ENCLOSING = 62;
constexpr int LINEAR_URL_SIZE = 4096;
constexpr int LINEAR_HEADER_SIZE = 1024;
constexpr int LINEAR_NOTHING_SELECTED = ERROR_CANCEL | 0x100000;

// The offset where the next append will land; the header fields are read from it just before or
// after the text they mark.
int linear_next(xStringPool* pool) {
  int offset = 0;
  pool->get_next_offset(&offset);
  return offset;
}

// Appends the header with whatever offsets it has so far. copy_linear does this first, so the
// header lies at offset 0, where linear_write_header expects it.
int linear_append_header(xStringPool* pool, const cb_html_header& header) {
  char text[LINEAR_HEADER_SIZE];
  const int length = clipboard::post_html_create_header(&header, text);
  return pool->append_string(text, length);
}

// The header's offsets have a fixed width, so the final header takes the
// place of the first one byte for byte.
int linear_write_header(xStringPool* pool, const cb_html_header& header) {
  char text[LINEAR_HEADER_SIZE];
  const int length = clipboard::post_html_create_header(&header, text);
  // Keeps the copy below within the bytes the pool really holds.
  if (pool->get_pool_size() < length) return ERROR_CONDITION;
  std::memcpy(pool->get_string_pointer(0), text, static_cast<size_t>(length));
  return 0;
}

// What the selection holds, from the resource scan's element summary.
struct linear_summary {
  // Bits for the control record.
  uint32_t flags = 0;
  // The selection brings document-level tags of its own, so copy_linear writes no head around it.
  bool document_level = false;
  // The selection contains the closing HTML tag, so copy_linear adds no closing code.
  bool closes_html = false;
};

linear_summary linear_summarize(const html_file_scan& scan) {
  linear_summary out;
  const uint32_t structure = scan.presence[CFS_P_STRUCTURE];
  const uint32_t tables = scan.presence[CFS_P_TABLES];
  // BODY, HEAD, HTML, LINK, META, SCRIPT, STYLE, TITLE opened; BODY, HEAD,
  // HTML, SCRIPT, STYLE, TITLE closed.
  out.document_level = (structure & 0xE7FFu) != 0;
  out.closes_html = (structure & 0x400u) != 0;
  if (out.document_level) out.flags |= 0x10000;
  if (scan.presence[CFS_P_BLOCKS] != 0) out.flags |= 0x1020000;
  if (scan.presence[CFS_P_LISTS] != 0) out.flags |= 0x4020000;
  if (tables != 0) {
    // Bit 0x20000 is shared by blocks, lists and tables, so it is set when at least one of the
    // three is present. The other bits tell them apart.
    out.flags |= 0x120000;
    if ((tables & 0x2000200u) != 0) out.flags |= 0x400000;
    if ((tables & 0xC000C0u) != 0) out.flags |= 0x800000;
  }
  if (scan.presence[CFS_P_INLINE_STARTS] != 0 || scan.presence[CFS_P_INLINE_ENDS] != 0) out.flags |= 0x40000;
  return out;
}

// One record of the object list: the reference as written, encoded, and
// the temporary resource that holds its copy.
int linear_append_object(copy_paste* clip, xStringPool* out, const char* reference, const cb_arm_entry_s& entry) {
  // Percent-encoding can turn one byte into three, as a space into %20, so the buffer holds 3
  // times 4096 characters and a terminator.
  std::string encoded(3 * static_cast<size_t>(LINEAR_URL_SIZE) + 1, '\0');
  if (const int result = file::encode_uri_component(reference, encoded.data(), 0); result < 0) return result;
  std::vector<char> text(8 * static_cast<size_t>(CB_ARM_NAME_SIZE) + 64, '\0');
  if (const int result = clip->arm_entry_to_string(&entry, text.data(), static_cast<int>(text.size())); result < 0)
    return result;
  // The separator goes between records, not after the last. It is a backslash and the letter r,
  // two characters, not a carriage return.
  if (out->get_pool_size() > 0)
    if (const int result = out->append_string("\\r", 2); result < 0) return result;
  // A record is the encoded reference in quotes, a comma, then the text form of the resource
  // entry.
  for (const char* piece : {"\"", encoded.c_str(), "\",", static_cast<const char*>(text.data())})
    if (const int result = out->append_string(piece); result < 0) return result;
  return 0;
}

// The progress window of one copy; the object and the parser forget it on
// every way out.
struct linear_progress {
  html_post* post;
  progress window;
  // Lends the window to the object and to the parser, so both the list of files and the parsing
  // can report to it. The owner must outlive this guard.
  linear_progress(html_post* owner, int phases) : post(owner) {
    window.set_flags(256);
    window.create("Posting to Clipboard", 500, nullptr, clip::instance());
    window.set_number_of_phases(phases);
    post->copy_progress = &window;
    post->parser.parse.set_progress_mode(&window, nullptr, nullptr);
  }
  // Both borrowers let go of the window before it is destroyed, also when copy_linear returns
  // early on an error.
  ~linear_progress() {
    post->parser.parse.set_progress_mode(nullptr, nullptr, nullptr);
    post->copy_progress = nullptr;
    window.destroy();
  }
  // Moves on to the next phase; a null message keeps the text that is shown.
  void next(const char* message) {
    window.set_phase(-1);
    if (message != nullptr) window.set_message("%s", message);
  }
};

// A document without a usable name counts as untitled too, since relative references have no place
// to start from.
bool linear_is_untitled(mapped_data* document) {
  const char* name = document->get_filename();
  return document->is_untitled() != 0 || name == nullptr || *name == 0;
}

}  // namespace

// ---- Set-up and the choice of copy ----

int html_post::setup_sgml_stuff(edit_data_exchange* exchange) {
  if (exchange == nullptr || exchange->document == nullptr) return ERROR_PARAMETER;
  // Only the pointers are kept, so the exchange and its document must outlive the copy.
  edx = exchange;
  md = exchange->document;
  return parser.setup(md, -1, -1, -1, -1);
}

// Checks the selection before it touches the clipboard, so a call with nothing selected leaves the
// old content in place. Once create_new has run, the old content is gone even if the copy then
// fails. The clipboard stays open on return, and the destructor closes it.
int html_post::copy_text(edit_data_exchange* exchange) {
  // 1.
  if (const int result = setup_sgml_stuff(exchange); result < 0) return result;
  // 2. and 7.
  auto_wait_cursor cursor;
  cursor.set_wait();
  html_pool.set_new_lines_flag(1);
  // 3.
  if (exchange->select_mode == 0) return ERROR_SOFT;
  // 4.
  select_mode = exchange->select_mode;
  // copy_array reads the clue from the sub mode and the number of areas from select_count, so both
  // must be set before the dispatch.
  select_sub_mode = exchange->select_sub_mode;
  select_count = exchange->select_count;
  // 5.
  if (const int result = clip.arm_release_orphans(); result < 0) return result;
  const int opened = clip.create_new(nullptr);
  if (opened < 0) return opened;
  // 6.
  switch (select_mode) {
    case 1: {
      if (exchange->selection == nullptr || select_count < 1) return ERROR_PARAMETER;
      // A linear selection is one range, so only the first area is used. Columns become x and
      // lines become y.
      const edx_select_s& first = exchange->selection[0];
      edit_area_s area{first.start_column, first.start_line, first.end_column, first.end_line};
      return copy_linear(&area);
    }
    case 3:
      if (exchange->selection == nullptr || select_count < 1) return ERROR_PARAMETER;
      return copy_array(exchange->selection);
    case 4:
      return copy_object(exchange->caret_column, exchange->caret_line);
    default:
      // Other modes copy nothing; the caller gets the result of opening the clipboard.
      return opened;
  }
}

// Follows the same order as copy_text: the selection check first, then the clipboard, then the
// choice by mode.
int html_post::copy_text_delayed(edit_data_exchange* exchange) {
  if (exchange == nullptr || exchange->document == nullptr) return ERROR_PARAMETER;
  if (exchange->select_mode == 0) return ERROR_SOFT;
  select_mode = exchange->select_mode;
  select_sub_mode = exchange->select_sub_mode;
  select_count = exchange->select_count;
  md = exchange->document;
  if (const int result = clip.arm_release_orphans(); result < 0) return result;
  const int opened = clip.create_new(nullptr);
  if (opened < 0) return opened;
  switch (select_mode) {
    case 1:
      // The area is not needed, since only formats are announced.
      return copy_linear_delayed(nullptr);
    case 3:
      return copy_array_delayed(exchange->selection);
    case 4:
      return copy_object_delayed(exchange->caret_column, exchange->caret_line);
    default:
      return opened;
  }
}

// ---- The CF_HTML wrapper ----

int html_post::html_head_code(const char* title, const char* style) {
  // A null title gives an empty TITLE element.
  for (const char* piece : {"<HTML>\r\n", "<HEAD>\r\n", "<TITLE>", title != nullptr ? title : "", "</TITLE>\r\n"})
    if (const int result = html_pool.append_string(piece); result < 0) return result;
  // Without a style the whole STYLE element is left out.
  if (style != nullptr && *style != 0)
    for (const char* piece : {"<STYLE>\r\n<!-- \r\n", style, "\r\n--></STYLE>\r\n"})
      if (const int result = html_pool.append_string(piece); result < 0) return result;
  for (const char* piece : {"</HEAD>\r\n", "<BODY>\r\n"})
    if (const int result = html_pool.append_string(piece); result < 0) return result;
  return 0;
}

int html_post::html_start_fragment(cb_html_header* header) {
  if (header == nullptr) return ERROR_PARAMETER;
  if (const int result = html_pool.append_string("<!--StartFragment-->\r\n"); result < 0) return result;
  // Read after the marker is appended, so the fragment begins behind it. The selection starts at
  // the same place unless the caller moves it, as copy_linear does.
  header->start_fragment = header->start_selection = linear_next(&html_pool);
  return 0;
}

int html_post::html_end_fragment(cb_html_header* header) {
  if (header == nullptr) return ERROR_PARAMETER;
  // Read before the marker is appended, so the marker stays outside the fragment.
  header->end_fragment = linear_next(&html_pool);
  // 0 stands for not yet set; a selection end that the caller has chosen is kept.
  if (header->end_selection == 0) header->end_selection = header->end_fragment;
  return html_pool.append_string("<!--EndFragment-->\r\n");
}

int html_post::html_end_code() {
  for (const char* piece : {"\r\n\r\n", "</BODY>\r\n", "</HTML>\r\n"})
    if (const int result = html_pool.append_string(piece); result < 0) return result;
  return 0;
}

// ---- Linear copy ----

int html_post::copy_linear(edit_area_s* area) {
  // Works in two passes over the document: one up to the selection for the elements open around
  // it, one over the selection for what it holds. The control record is posted first, then the
  // HTML, the text and, for a table, the CSV. The parser must be set up and the clipboard open.
  if (area == nullptr || md == nullptr || !parser.is_setup()) return ERROR_PARAMETER;
  const int x1 = area->start_x, y1 = area->start_y, x2 = area->end_x, y2 = area->end_y;
  const bool table = (select_sub_mode & 0xFF) == LINEAR_CLUE_TABLE;
  // 1.
  cb_control_s control{};
  clipboard::setup_control(&control, table ? CB_OP_TABLE : CB_OP_HTML, md->get_filename());
  // 2.
  linear_progress shown(this, table ? 6 : 5);
  shown.window.set_message("Initializing");
  // 3.
  int64_t region = 0;
  // The region's size only sets the size of the text pool, so a failure is taken as 0. The clamp
  // then gives at least 256: a region of 100 also becomes 256.
  if (md->get_region_size(area, &region) < 0) region = 0;
  text_pool.init_pool(static_cast<int>(std::clamp<int64_t>(region, 256, INT_MAX / 4)));
  // 4.
  // Both scans want elements, names and the summary, not the drawn
  // properties.
  html_file_scan context;
  context.set_scan_flags(HFS_NO_PROPERTIES);
  if (const int result = context.set_mapped_data(md); result < 0) return result;
  // Scans from the start of the document up to the selection. What is still on the scan's stack at
  // that point encloses the selection.
  if (const int result = context.set_end_point(x1, y1); result < 0) return result;
  if (const int result = context.scan_section(); result < 0) return result;
  // 5.
  html_file_scan resources;
  if (const int result = resources.set_mapped_data(md); result < 0) return result;
  // The second scan is limited to the selection, so its summary and its references tell only of
  // the copied code.
  if (const int result = resources.set_data_range(x1, y1, x2, y2); result < 0) return result;
  resources.set_scan_flags(HFS_COLLECT_CLASSES | HFS_COLLECT_OBJECTS | HFS_NO_PROPERTIES);
  resources.set_progress_display(copy_progress, "Examine Resources");
  shown.window.set_message("Examine Resources");
  if (const int result = resources.scan_section(); result < 0) return result;
  shown.next("Export Resources");
  // 6.
  xStringPool objects;
  // Copies the files before anything is posted, so a failure here leaves no half-filled clipboard.
  if (const int result = create_object_list(&resources, &objects); result < 0) return result;
  // 7.
  const linear_summary summary = linear_summarize(resources);
  control.flags |= summary.flags;
  // 8.
  shown.next("Posting HTML");
  // Declared outside the block because the control record points into it until post_control.
  std::string object_list;
  if (objects.get_pool_size() > 0) {
    object_list.assign(objects.get_string_pointer(0), static_cast<size_t>(objects.get_pool_size()));
    control.strings[3] = object_list.data();
  }
  if (const int result = clip.post_control(&control); result < 0) return result;
  shown.next(nullptr);
  // 9.
  cb_html_header header;
  std::vector<char> qualified(LINEAR_URL_SIZE, '\0');
  // The header keeps a pointer into the buffer and is written a second time at the end, so the
  // buffer must live on unchanged. Another URL length would also change the header's length.
  if (md->get_qualified_filename(qualified.data()) >= 0) header.source_url = qualified.data();
  if (const int result = linear_append_header(&html_pool, header); result < 0) return result;
  header.start_html = linear_next(&html_pool);
  // 10.
  if (!summary.document_level)
    if (const int result = html_head_code("Selected Text", ""); result < 0) return result;
  // 11.
  if (const int result = html_start_fragment(&header); result < 0) return result;
  // 12.
  if (const int result = html_pool.append_string("<!-- Field: OpenElements -->\r\n"); result < 0) return result;
  unsigned long stack[LINEAR_STACK_SIZE] = {};
  int count = 0;
  // Writes the start tags of the enclosing elements as they stand in the document, attributes
  // included, and notes each on the stack so that it can be closed after the selection.
  for (int n = 0; n < context.stack_count(); ++n) {
    const cfs_stack_s* entry = context.stack_entry(n);
    if (entry == nullptr) continue;
    const uint32_t number = entry->element_token & LINEAR_NUMBER;
    // BODY and HTML are not taken over as enclosing elements; html_head_code writes them for a
    // plain selection.
    if (number == 0 || number == LINEAR_BODY || number == LINEAR_HTML) continue;
    const int read = parser.parse.get_tag_at_position(entry->s_x, entry->s_y);
    if (IsSevere(read)) return read;
    // The scan found a tag at this place, so a failed read here means that scan and parser
    // disagree, and it is reported as an internal error.
    if (read < 0) {
      mb::internal("html_post::copy_linear", 1, read);
      return ERROR_CONDITION;
    }
    if (const int result = html_pool.append_string(parser.parse.item_buffer, parser.parse.item_length); result < 0)
      return result;
    // The 62nd element still fits; the 63rd ends the copy with a message to the user.
    if (count >= LINEAR_STACK_ENCLOSING) {
      mb::ok(clip::instance(), clip::MESSAGE_TOO_MANY_NESTED);
      return ERROR_CANCEL;
    }
    // The same form as the stack of capture_html_segment, which goes on with this stack.
    stack[count++] = number | LINEAR_START;
  }
  // 13.
  if (const int result = html_pool.append_string("<!-- Field: /OpenElements -->\r\n"); result < 0) return result;
  // Moves the selection's start behind the open elements. The fragment still includes them, so a
  // reader can tell the context from the selected code.
  header.start_selection = linear_next(&html_pool);
  // 14.
  const int captured = capture_html_segment(&html_pool, x1, y1, x2, y2, 0, stack, &count);
  // The capture has also updated the stack: elements closed within the selection are off it and
  // those left open are on it. It now lists what has to be closed.
  if (captured < 0) return captured;
  // 15.
  if (captured == 0) {
    // The control record is already on the clipboard, so it is closed and created anew to be empty
    // before the user is told.
    clip.close();
    clip.create_new(nullptr);
    mb::ok(clip::instance(), clip::MESSAGE_NOTHING_SELECTED);
    return LINEAR_NOTHING_SELECTED;
  }
  // 16.
  header.end_selection = header.end_fragment = linear_next(&html_pool);
  for (const char* piece : {"<!--EndFragment-->\r\n", "<!-- Field: CloseElements -->\r\n"})
    if (const int result = html_pool.append_string(piece); result < 0) return result;
  sgml_element& element = parser.element;
  // Closes from the top of the stack down, innermost first: DIV, P, B on the stack give the end
  // tags of B, P, DIV.
  for (int n = count - 1; n >= 0; --n) {
    element.reset((static_cast<uint32_t>(stack[n]) & LINEAR_NUMBER) | LINEAR_END);
    if (const int result = element.element_to_string(&html_pool, 0); result < 0) return result;
  }
  if (const int result = html_pool.append_string("<!-- Field: /CloseElements -->\r\n"); result < 0) return result;
  // 17.
  if (!summary.closes_html)
    if (const int result = html_end_code(); result < 0) return result;
  // 18.
  header.end_html = linear_next(&html_pool);
  if (const int result = linear_write_header(&html_pool, header); result < 0) return result;
  if (const int result = clip.post(&html_pool, clipboard::registered_id(CBF_HTML)); result < 0) return result;
  // 19.
  shown.next("Posting Text");
  if (const int result = translate_segment_to_text(&text_pool, x1, y1, x2, y2); result < 0) return result;
  // translate_segment_to_text leaves no terminator, and readers of CF_UNICODETEXT stop at a null
  // character.
  text_pool.put_w_string(u"", 0);
  if (text_pool.get_pool_size() > 0)
    if (const int result = clip.post(&text_pool, win::CF_UNICODETEXT); result < 0) return result;
  // 20.
  if (table) {
    shown.next("Posting Data");
    // The text is posted by now, so the pool is free for the CSV.
    text_pool.reset();
    const int exported = copy_table_to_csv(&text_pool);
    // Only a severe failure ends the copy; after a milder one the pool is posted as it is.
    if (IsSevere(exported)) return exported;
    if (const int result = clip.post(&text_pool, clipboard::registered_id(CBF_CSV)); result < 0) return result;
  }
  // 21.
  return 0;
}

// Announces what copy_linear would post, by the same table test. The area is not read.
int html_post::copy_linear_delayed(edit_area_s*) {
  if (md == nullptr) return ERROR_PARAMETER;
  const bool table = (select_sub_mode & 0xFF) == LINEAR_CLUE_TABLE;
  cb_delaycon_s control{};
  clipboard::setup_delay_control(&control, table ? CB_OP_TABLE : CB_OP_HTML, md->get_filename());
  clip.post_delay_control(&control);
  clip.set_clipboard_data(clipboard::registered_id(CBF_CONTROL), nullptr);
  clip.set_clipboard_data(clipboard::registered_id(CBF_HTML), nullptr);
  clip.set_clipboard_data(win::CF_TEXT, nullptr);
  // CSV is offered only for a table, as in copy_linear.
  if (table) clip.set_clipboard_data(clipboard::registered_id(CBF_CSV), nullptr);
  return 0;
}

// ---- Objects the copied code refers to ----

int html_post::create_object_list(void* scan_object, xStringPool* out) {
  auto* scan = static_cast<html_file_scan*>(scan_object);
  if (scan == nullptr || out == nullptr || md == nullptr) return ERROR_PARAMETER;
  int total = 0;
  const cfs_name_s* references = scan->object_get_array(&total);
  // No array means no references, which is no failure; the output stays empty.
  if (references == nullptr) return 0;
  const bool untitled = linear_is_untitled(md);
  std::vector<char> qualified(LINEAR_URL_SIZE, '\0');
  int last_percent = -1;
  // The list ends at its count or at an entry with token 0, whichever comes first.
  for (int n = 0; n < total && references[n].element_token != 0; ++n) {
    const cfs_name_s& reference = references[n];
    // 1.
    if (copy_progress != nullptr && total > 0) {
      const int percent = n * 100 / total;
      if (percent != last_percent) {
        last_percent = percent;
        if (const int result = copy_progress->update(percent); result < 0) return result;
      }
    }
    // 2.
    const bool image_source =
        (reference.element_token & LINEAR_NUMBER) == LINEAR_IMG && reference.attribute_token == LINEAR_SRC;
    // Two kinds of reference pass: the SRC of an IMG and a background image on whatever element.
    if (!image_source && reference.attribute_token != LINEAR_BACKGROUND_IMAGE) continue;
    // 3.
    if (untitled || reference.name == nullptr || *reference.name == 0) continue;
    // A reference with a URI scheme does not name a file relative to the document, so nothing is
    // copied for it.
    if (file::is_uri_scheme(reference.name) != 0) continue;
    // 4.
    int qualify_flags = 0;
    // The buffer is shared by all rounds of the loop and is emptied first, so a path from an
    // earlier reference cannot pass for this one.
    qualified[0] = 0;
    if (file::qualify_url(md, reference.name, qualified.data(), &qualify_flags) < 0 || qualified[0] == 0) continue;
    // 5.
    cb_arm_entry_s entry{};
    bool found = false;
    const int slots = clip_resources::slot_total();
    for (int k = 0; k < slots && !found; ++k) {
      if (clip.arm_get_entry(k, &entry) < 0) continue;
      // An earlier copy is used again when its slot has a temporary file, its flag is 0 and its
      // source is the same path without regard to case. The loop stops at the match, so entry
      // still holds it.
      found = entry.temp_name[0] != 0 && entry.flag == 0 && clip::equal_no_case(entry.source, qualified.data());
    }
    if (found) {
      if (const int result = linear_append_object(&clip, out, reference.name, entry); result < 0) return result;
      continue;
    }
    // 6.
    int error = 0;
    // Opened before a slot is taken, so an image that is missing or cannot be read is skipped
    // without leaving an entry behind.
    HANDLE source = file::open(qualified.data(), file::FO_SHARE_READ, &error);
    if (source == INVALID_HANDLE_VALUE) continue;
    // Clears what the search left of the last slot. The zeros also terminate the source after
    // strncpy, which copies at most one character less than the field.
    entry = cb_arm_entry_s{};
    std::strncpy(entry.source, qualified.data(), sizeof entry.source - 1);
    entry.flag = 1;
    int index = 0;
    // Registers the entry and puts the temporary file's name into it, which the list record and
    // file::create below rely on.
    if (const int result = clip.arm_add_file(&entry, &index); result < 0) {
      file::close(source);
      return result;
    }
    if (const int result = linear_append_object(&clip, out, reference.name, entry); result < 0) {
      file::close(source);
      return result;
    }
    HANDLE target = file::create(entry.temp_name, file::FO_WRITE, &error);
    if (target == INVALID_HANDLE_VALUE) {
      file::close(source);
      mb::internal("html_post::create_object_list", 1, error & 0xFFFF);
      // An error code that is not negative would look like success to the caller, so ERROR_FILE
      // takes its place.
      return error < 0 ? error : ERROR_FILE;
    }
    const int copied = file::copy_file(source, target);
    file::close(source);
    // The result of the copy is handed to finish, and the code it returns decides whether this
    // file counts as copied.
    const int finished = file::finish(target, copied);
    if (finished < 0) {
      mb::internal("html_post::create_object_list", 1, finished & 0xFFFF);
      return finished;
    }
  }
  // 7.
  return 0;
}

// ---- The object at a position ----

namespace {

// An object copy's first steps: the document's name into the control
// record and the tag at (x, y) into the parser. 0, a severe read's code, or
// ERROR_CONDITION after an internal-error report naming `caller`.
template <typename Record>
int read_object_tag(html_post& post, int x, int y, const char* caller, Record* control) {
  // Callers pass a zeroed record, so the name stays terminated even when strncpy fills all but the
  // last character.
  if (const char* name = post.md->get_filename(); name != nullptr)
    std::strncpy(control->source, name, sizeof control->source - 1);
  const int read = post.parser.parse.get_tag_at_position(x, y);
  if (IsSevere(read)) return read;
  if (read < 0) {
    mb::internal(caller, 1, read);
    return ERROR_CONDITION;
  }
  return 0;
}

}  // namespace

// Posts the tag as text first, then decides by the element: some kinds are refused, INPUT goes out
// as HTML, and an IMG adds its picture and file. The other elements get the text and the control
// record only.
int html_post::copy_object(int x, int y) {
  if (md == nullptr || !parser.is_setup()) return ERROR_PARAMETER;
  // 1.
  cb_control_s control{};
  // The type for an object without a picture; it is changed only once an image has been posted.
  control.type = LINEAR_OP_OBJECT;
  // 2.
  if (const int read = read_object_tag(*this, x, y, "int html_post::copy_object", &control); read < 0) return read;
  // Kept as a copy of its own, apart from the parser's buffer. A negative length is taken as 0, as
  // it would turn into a huge size.
  const std::string tag(parser.parse.item_buffer, static_cast<size_t>(std::max(parser.parse.item_length, 0)));
  // 3.
  if (const int result = clip.post_ansi(tag.c_str()); result < 0) return result;
  control.flags |= 0x4;
  // 4.
  sgml_element& element = parser.element;
  const uint32_t number = element.data.element & LINEAR_NUMBER;
  struct refusal {
    uint32_t number;
    const char* kind;
    int result;
  };
  // The kind goes into the message to the user. The result differs between kinds and must match
  // copy_object_delayed.
  static constexpr refusal refusals[] = {
      {LINEAR_BUTTON, "form button", ERROR_SOFT},      {LINEAR_EMBED, "embedded object", ERROR_SOFT},
      {LINEAR_IFRAME, "inline frame", ERROR_SOFT},     {LINEAR_OBJECT, "object", ERROR_EOD},
      {LINEAR_SELECT, "form select control", ERROR_EOD}, {LINEAR_TEXTAREA, "form text area", ERROR_EOD},
  };
  for (const refusal& r : refusals)
    if (r.number == number) {
      mb::ok(clip::instance(), clip::MESSAGE_CANNOT_COPY_TYPE, r.kind);
      // The tag's text is on the clipboard by now, but no control record is posted for a refused
      // element.
      return r.result;
    }
  if (number == LINEAR_INPUT) {
    if (const int result = clip.post_html(tag.c_str(), nullptr, nullptr); result < 0) return result;
    // The code is posted, yet the call still ends with ERROR_EOD and no control record.
    return ERROR_EOD;
  }
  // The image's path is control string A until the record is posted.
  std::vector<char> value(LINEAR_URL_SIZE, '\0'), qualified(LINEAR_URL_SIZE, '\0');
  if (number == LINEAR_IMG) {
    // 5.
    int qualify_flags = 0;
    // True only if the tag has a SRC and it can be turned into a path; the second call runs only
    // after the first has filled value.
    const bool named = element.get_parameter(LINEAR_SRC, value.data(), LINEAR_URL_SIZE) >= 0 &&
                       file::qualify_url(md, value.data(), qualified.data(), &qualify_flags) >= 0;
    unsigned long format = 0;
    int file_type = 0;
    if (named) get_object_type(qualified.data(), &format, &file_type);
    bool posted = false;
    if (named) {
      image picture;
      // Starts zeroed because the release below runs on every path, also when the picture could
      // not be loaded.
      mem_acd_s dib{};
      if (picture.load(qualified.data(), 1) >= 0 && picture.export_dib(&dib) >= 0)
        posted = clip.post(&dib, win::CF_DIB) >= 0;
      mem::release(&dib);
    }
    // 6.
    if (posted) {
      // The file's own format is added only beside a posted bitmap, and 0 means there is none for
      // this file type. If the bitmap failed, the copy goes on with the tag text and the plain
      // object type.
      if (format != 0)
        if (const int result = clip.post(qualified.data(), static_cast<unsigned>(format)); result < 0) return result;
      control.flags |= 0x8;
      control.type = CB_OP_IMAGE;
      // Points into a buffer declared outside this branch, so it is still valid when the control
      // record is posted.
      control.strings[0] = qualified.data();
      // The vector's element starts zeroed, which keeps both strings below terminated.
      std::vector<cb_object_s> record(1);
      record[0].file_type = file_type;
      std::strncpy(record[0].path, qualified.data(), sizeof record[0].path - 1);
      std::strncpy(record[0].reference, value.data(), sizeof record[0].reference - 1);
      record[0].element = static_cast<int32_t>(LINEAR_IMG | LINEAR_START);
      record[0].flags = 0x80000001u;
      if (const int result = clip.post_object_records(record.data(), 1); result < 0) return result;
    }
  }
  // 7.
  control.flags |= 0x1;
  // Posted last, when the flags and the type say what really went out.
  return clip.post_control(&control);
}

int html_post::copy_object_delayed(int x, int y) {
  if (md == nullptr || !parser.is_setup()) return ERROR_PARAMETER;
  cb_delaycon_s control{};
  control.type = LINEAR_OP_OBJECT;
  if (const int read = read_object_tag(*this, x, y, "html_post::copy_object_delayed", &control); read < 0)
    return read;
  sgml_element& element = parser.element;
  // Refuses the same elements with the same codes as copy_object, but without a message and before
  // a format is announced.
  switch (element.data.element & LINEAR_NUMBER) {
    case LINEAR_BUTTON:
    case LINEAR_EMBED:
    case LINEAR_IFRAME:
      return ERROR_SOFT;
    case LINEAR_INPUT:
    case LINEAR_OBJECT:
    case LINEAR_SELECT:
    case LINEAR_TEXTAREA:
      return ERROR_EOD;
    case LINEAR_IMG: {
      std::vector<char> value(LINEAR_URL_SIZE, '\0'), qualified(LINEAR_URL_SIZE, '\0');
      int qualify_flags = 0;
      if (element.get_parameter(LINEAR_SRC, value.data(), LINEAR_URL_SIZE) >= 0 &&
          file::qualify_url(md, value.data(), qualified.data(), &qualify_flags) >= 0) {
        unsigned long format = 0;
        int file_type = 0;
        get_object_type(qualified.data(), &format, &file_type);
        // Announced as soon as the path is known, without loading the file. So the type is an
        // image here even where copy_object might later fail to read the picture.
        clip.set_clipboard_data(win::CF_DIB, nullptr);
        if (format != 0) clip.set_clipboard_data(static_cast<unsigned>(format), nullptr);
        control.type = CB_OP_IMAGE;
      }
      break;
    }
    // Other elements are announced as text with a control record.
    default:
      break;
  }
  clip.post_delay_control(&control);
  clip.set_clipboard_data(win::CF_TEXT, nullptr);
  clip.set_clipboard_data(clipboard::registered_id(CBF_CONTROL), nullptr);
  return 0;
}
