// Content detection: reading a file's head, setting up its text and raw
// views, and running the ordered chain of content tests that decides its
// file-type code. The tests themselves live in file_types_signatures.cpp,
// file_types_text.cpp, file_types_sec.cpp, file_types_edgar_xml.cpp and
// file_types_sheets.cpp.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/filetypes/file_types_detect_detail.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/unicode.h"

using namespace file_types_detect;

namespace {

// Clears a record from string_area on and points the meta strings at it.
void clear_from_strings(file_data_s* data) {
  // Fields declared before string_area keep their values. Moving a field across string_area in the
  // struct changes whether this clears it.
  std::memset(reinterpret_cast<char*>(data) + offsetof(file_data_s, string_area), 0,
              sizeof(file_data_s) - offsetof(file_data_s, string_area));
  file_types::init_file_data_strings(data);
}

// A head block of FT_HEAD_SIZE zero bytes that is released on every path.
struct head_block {
  // Starts zeroed so that the destructor can tell from the handle whether there is a block to
  // release.
  mem_acd_s acd{};
  int result;
  // A constructor cannot return a code, so the outcome is kept in result; check it before using
  // acd.pointer.
  head_block() { result = mem::alloc(&acd, 1, "Head", "file_types", FT_HEAD_SIZE, 0); }
  ~head_block() {
    if (acd.handle) mem::release(&acd);
  }
};

using test_fn = int (*)(signature_control_s*);

// Runs tests in order; true at the first that succeeds.
bool first_of(signature_control_s* control, std::initializer_list<test_fn> tests) {
  for (test_fn test : tests)
    if (test(control)) return true;
  return false;
}

// Steps 6.1 to 6.9 of the engine: true when a step ends the chain ("done");
// false sends the head on to the compressed-submission step.
bool run_chain(signature_control_s* control) {
  file_data_s* data = control->data;
  if (first_of(control, {file_types::is_zip, file_types::is_gzip, file_types::is_windows_shortcut,
                         file_types::is_rtf, file_types::is_bmp, file_types::is_gif, file_types::is_png,
                         file_types::is_jpeg, file_types::is_exif, file_types::is_pdf, file_types::is_indesign,
                         file_types::is_quarkxpress}))
    return true;
  // The zone test runs only on a head that is_qvx_binary accepted. Its result is ignored, so the
  // chain ends either way.
  if (file_types::is_qvx_binary(control)) {
    file_types::is_pdf_zone(control);
    return true;
  }
  if (file_types::is_cadrel_compressed(control)) return true;
  // A head that is not text gets these two tests and nothing else; when both fail, the false
  // result still allows the compressed-submission step.
  if (!file_types::is_text(control))
    return first_of(control, {file_types::is_ms_excel, file_types::is_word_perfect});
  if (first_of(control, {file_types::is_sec_return_copy, file_types::is_sec_composite, file_types::is_sec_message}))
    return true;
  if (file_types::is_xml(control)) {
    // Once is_xml accepts the head the chain ends here, whatever the specific tests say. is_xhtml
    // is the last attempt, and if it fails too the record keeps the f_type it holds by then.
    if (!first_of(control,
                  {file_types::is_penmarq_project, file_types::is_xds, file_types::is_xdsx, file_types::is_xml_log,
                   file_types::is_ixbrl, file_types::is_xbrl, file_types::is_xml_form_abs,
                   file_types::is_xml_form_13f, file_types::is_xml_form_13f_table, file_types::is_xml_form_13h,
                   file_types::is_xml_form_144, file_types::is_xml_form_17, file_types::is_xml_form_17h,
                   file_types::is_xml_form_24f_2, file_types::is_xml_form_ats, file_types::is_xml_form_cfp,
                   file_types::is_xml_form_c, file_types::is_xml_form_d, file_types::is_xml_form_ma,
                   file_types::is_xml_form_n_cen, file_types::is_xml_form_n_cr, file_types::is_xml_form_n_mfp,
                   file_types::is_xml_form_n_port, file_types::is_xml_form_n_px,
                   file_types::is_xml_form_n_px_pvr, file_types::is_xml_form_sdr,
                   file_types::is_xml_form_sdr_exhibit, file_types::is_xml_form_sho, file_types::is_xml_form_ta,
                   file_types::is_xml_schedule_13dg, file_types::is_xml_regulation_a,
                   file_types::is_xml_section_16, file_types::is_xml_section_16_filing,
                   file_types::is_xml_edgarlink_online, file_types::is_xml_rsd, file_types::is_xml_rss}))
      file_types::is_xhtml(control);
    return true;
  }
  // is_ixbrl gets a second chance here, for text that is_xml turned down.
  if (first_of(control, {file_types::is_ixbrl, file_types::is_mime, file_types::is_netscape_bookmark,
                         file_types::is_html}))
    return true;
  // For a file whose extension maps to FT_ANSI, a CSV match does not end the chain, and the JSON
  // test and those after it still run.
  if (file_types::is_csv(control) && data->ext_type != FT_ANSI) return true;
  if (file_types::is_json(control)) return true;
  // Unrecognised text keeps the code the plain-text test chose (FT_CSS,
  // FT_LOG, FT_MAC...), which its description already names.
  if (data->f_type == 0) data->f_type = FT_ANSI;
  // A false result here does not mean the type is unknown: f_type is already set by the line
  // above.
  return first_of(control, {file_types::is_cadrel, file_types::is_resource_script, file_types::is_qjk});
}

}  // namespace

int file_types::init_file_data_strings(file_data_s* data) {
  if (!data) return ERROR_PARAMETER;
  std::memset(data->string_area, 0, sizeof data->string_area);
  // All seven pointers aim at the zeroed area, so an unset field reads as an empty string, not
  // null. They point into the record itself, so a plain copy of a record still refers to the
  // original's strings.
  for (char** field : {&data->author, &data->comments, &data->description, &data->keywords, &data->options,
                       &data->subject, &data->title})
    *field = data->string_area;
  return 0;
}

int file_types::set_up_encoding_buffers(signature_control_s* control) {
  if (!control || !control->head || !control->head->pointer) return ERROR_PARAMETER;
  mem_acd_s* head = control->head;
  uint8_t* bytes = static_cast<uint8_t*>(head->pointer);
  int length = head->used;
  control->text = reinterpret_cast<char*>(bytes);
  control->raw = bytes;
  control->text_length = length;
  if (length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
    control->data->encoding = 4;
    // Only the text view skips the mark; raw still starts at it. A 100-byte head therefore gets a
    // text_length of 97.
    control->text += 3;
    control->text_length -= 3;
    return 0;
  }
  // Without a mark both views stay on the same bytes and encoding is left as it was.
  if (length < 2 || !((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) return 0;
  bool big_endian = bytes[0] == 0xFE;
  // Room after the head for the UTF-8 form: the block grows to at least
  // twice the head's size.
  int64_t block = int64_t(head->allocated) * head->element_size;
  // The converted text goes behind the original block so that raw stays intact: a block of 8192
  // bytes gets base 8192 and grows to 16384.
  int base = int(block > FT_HEAD_SIZE ? block : FT_HEAD_SIZE);
  if (block < int64_t(base) + FT_HEAD_SIZE) {
    int result = mem::realloc(head, -(base + FT_HEAD_SIZE));
    if (result < 0) return result;
    // Growing the block may move it, which would leave the raw and text pointers set above stale.
    // Both are assigned again at the end.
    bytes = static_cast<uint8_t*>(head->pointer);
  }
  // The UTF-16 units after the mark, up to the first NUL unit or the head's
  // end, taken whole (an odd last byte is dropped).
  int units = (length - 2) / 2;
  // The extra zero unit terminates the text when the head has no NUL unit. A full head of 8188
  // bytes gives (8188 - 2) / 2 = 4093 units.
  std::vector<char16_t> wide(size_t(units) + 1, 0);
  for (int i = 0; i < units; i++) {
    uint8_t a = bytes[2 + 2 * i], b = bytes[3 + 2 * i];
    // The bytes 00 41 after a big-endian mark and 41 00 after a little-endian one both give
    // 0x0041.
    wide[size_t(i)] = char16_t(big_endian ? (a << 8 | b) : (b << 8 | a));
    if (wide[size_t(i)] == 0) break;
  }
  char* area = reinterpret_cast<char*>(bytes) + base;
  // The zeroed area lets strlen below find an end even if the conversion stops early.
  std::memset(area, 0, FT_HEAD_SIZE);
  int converted = unicode::unicode_to_utf_8(wide.data(), area, FT_HEAD_SIZE - 1, 0);
  area[FT_HEAD_SIZE - 1] = 0;
  int text_length = int(std::strlen(area));
  // A UTF-16 unit can need three UTF-8 bytes, so 4093 units may ask for 12279 and overrun the
  // area. A failed conversion is therefore not an error: the part that fitted is kept, cut to 8190
  // bytes when the area is full.
  if (converted < 0 && text_length >= FT_HEAD_SIZE - 2) text_length = FT_HEAD_SIZE - 2;
  area[text_length] = 0;
  control->raw = bytes;
  control->text = area;
  control->text_length = text_length;
  // The encoding values set here are 1 for little-endian UTF-16 and 2 for big-endian, beside the 4
  // used for UTF-8 with a mark.
  control->data->encoding = big_endian ? 2 : 1;
  return 0;
}

int file_types::get_file_type(signature_control_s* control) {
  if (!control) return ERROR_PARAMETER;
  file_data_s local{};
  if (!control->data) {
    local.f_handle = INVALID_HANDLE_VALUE;
    // The tests write through control->data without a choice, so a caller without a record gets a
    // temporary one; it is detached again before returning.
    control->data = &local;
  }
  file_data_s* data = control->data;
  xStringPool pool("file_types");
  pool.set_silent_memory_errors();
  init_file_data_strings(data);
  // The pool lives only for this call, but its strings are placed in the record's own area and so
  // remain after it is gone.
  pool.set_pool_pointer(data->string_area, 1, sizeof data->string_area);
  control->pool = &pool;

  data->f_type = 0;
  data->ext_type = 0;
  // The empty name is static because the record keeps the pointer after this call returns.
  static char empty_name[1] = {0};
  if (!data->f_name) data->f_name = empty_name;
  // ext_type has to be known before the chain starts, since the CSV step and the
  // compressed-submission step both compare it.
  if (data->f_name[0]) data->ext_type = uint32_t(get_file_type_by_extension(data->f_name));

  int result;
  if (!control->head || !control->head->pointer) {
    mb::internal("file_types::get_file_type", 1, -1);
    result = ERROR_CONTEXT;
  } else {
    // Views already prepared by set_up_encoding_buffers are kept. Otherwise the head itself serves
    // as text and must contain a NUL for strlen.
    if (!control->raw) control->raw = static_cast<uint8_t*>(control->head->pointer);
    if (!control->text) {
      control->text = static_cast<char*>(control->head->pointer);
      control->text_length = int(std::strlen(control->text));
    }
    if (!run_chain(control) && data->ext_type == FT_XML_EDGAR_COMPRESSED) is_edgarlink_online(control);
    // The chain's own result is not reported. Callers get the code in the record, which is 0 if no
    // step set one.
    result = int(data->f_type);
  }
  // The pool and the temporary record are locals of this call, so control must not keep pointers
  // to them.
  control->pool = nullptr;
  if (control->data == &local) control->data = nullptr;
  return result;
}

int file_types::get_file_type(mem_acd_s* memory, file_data_s* data) {
  file_data_s local{};
  if (!data) data = &local;
  // The whole record is wiped, including any name the caller set, so no extension influences
  // detection from memory.
  std::memset(data, 0, sizeof *data);
  init_file_data_strings(data);
  signature_control_s control{};
  control.data = data;
  // Null memory is not rejected here; the engine finds no head and returns ERROR_CONTEXT.
  if (memory && memory->pointer) {
    // The text tests read up to a NUL: refuse data that has none in its block.
    int64_t block = int64_t(memory->allocated) * (memory->element_size > 0 ? memory->element_size : 1);
    // With used at 100 the block must hold at least 101 bytes, and byte 100 must be zero.
    if (memory->used < 0 || memory->used >= block || static_cast<char*>(memory->pointer)[memory->used] != 0)
      return ERROR_PARAMETER;
    control.head = memory;
    data->f_size = uint64_t(memory->used);
    // UTF-16 data makes this grow the caller's own block, so the caller must read memory->pointer
    // afresh after the call.
    int result = set_up_encoding_buffers(&control);
    if (result < 0) return result;
  }
  return get_file_type(&control);
}

int file_types::get_file_type(file_data_s* data) {
  if (!data) return ERROR_PARAMETER;
  HANDLE handle = data->f_handle;
  uint64_t size = 0, position = 0;
  // When the 64-bit query fails, the 32-bit size is tried before giving up.
  if (!file::get_size_and_position(handle, &size, &position)) {
    uint32_t size32 = 0;
    int result = file::get_size(handle, &size32);
    if (result < 0) return result;
    size = size32;
  }
  data->f_size = size;
  int result = file::get_create_time(handle, &data->f_create, 1);
  if (result < 0) return result;
  result = file::get_modified_time(handle, &data->f_modify, 1);
  if (result < 0) return result;

  head_block head;
  if (head.result < 0) return head.result;
  int done = 0;
  result = file::read(handle, head.acd.pointer, FT_HEAD_SIZE, &done, uint64_t(0));
  // Only a result with both top bits set ends detection. Another negative result, such as
  // 0x80000001, goes on with the bytes that arrived.
  if (result < 0 && (uint32_t(result) & 0xC0000000u) == 0xC0000000u) return result;
  if (done < 0) done = 0;
  char* bytes = static_cast<char*>(head.acd.pointer);
  // A full read leaves no room for a terminator. Cutting to 8188 and zeroing bytes 8188 and 8189
  // ends both 8-bit and 16-bit text; a shorter read already ends in the block's zeros.
  if (done >= FT_HEAD_SIZE) {
    done = FT_HEAD_FULL_LENGTH;
    bytes[FT_HEAD_FULL_LENGTH] = bytes[FT_HEAD_FULL_LENGTH + 1] = 0;
  }
  head.acd.used = done;
  signature_control_s control{};
  control.data = data;
  control.head = &head.acd;
  result = set_up_encoding_buffers(&control);
  if (result < 0) return result;
  return get_file_type(&control);
}

int file_types::get_file_type(HANDLE handle, file_data_s* data, const char* file_name) {
  file_data_s local{};
  if (!data) data = &local;
  clear_from_strings(data);
  // Handle and name are stored after the clearing, so it cannot wipe them.
  data->f_handle = handle;
  data->f_name = const_cast<char*>(file_name ? file_name : "");
  return get_file_type(data);
}

int file_types::get_file_type(const char* file_name, file_data_s* data) {
  file_data_s local{};
  if (!data) data = &local;
  // The record is reset before the name is checked, so it is in a defined state even when the call
  // fails.
  std::memset(data, 0, sizeof *data);
  init_file_data_strings(data);
  data->f_handle = INVALID_HANDLE_VALUE;
  // The record borrows the caller's pointer, so the name must live as long as f_name is read.
  data->f_name = const_cast<char*>(file_name ? file_name : "");
  if (!file_name || !file_name[0]) return ERROR_PARAMETER;
  int open_result = 0;
  HANDLE handle = file::open(file_name, file::FO_READ | file::FO_SHARE_READ | file::FO_SHARE_WRITE, &open_result);
  // A failed open that reports no negative code becomes ERROR_FILE, so it cannot pass for a result
  // of detection.
  if (handle == INVALID_HANDLE_VALUE) return open_result < 0 ? open_result : ERROR_FILE;
  data->f_handle = handle;
  int result = get_file_type(data);
  file::close(handle);
  // The file is closed, so the record gives up the handle and later code cannot use it by mistake.
  data->f_handle = INVALID_HANDLE_VALUE;
  return result;
}

int file_types::dump_file_type(file_data_s* data) {
  if (!data) return ERROR_PARAMETER;
  char created[128] = "", modified[128] = "";
  date::file_time_to_string(data->f_create, created, 0x02000000);
  date::file_time_to_string(data->f_modify, modified, 0x02000000);
  support::adm_printf("File Type Data - %s", data->f_name ? data->f_name : "");
  support::adm_printf("\tf_type      = %08X", data->f_type);
  support::adm_printf("\ttype_desc   = %s", data->type_desc);
  support::adm_printf("\tv_group     = %d", data->v_group);
  support::adm_printf("\tv_major     = %d", data->v_major);
  support::adm_printf("\tv_minor     = %d", data->v_minor);
  support::adm_printf("\tf_size      = %d", int(data->f_size));
  support::adm_printf("\tf_create    = %s", created);
  support::adm_printf("\tf_modify    = %s", modified);
  support::adm_printf("\ttitle       = %s", data->title ? data->title : "");
  support::adm_printf("\tsubject     = %s", data->subject ? data->subject : "");
  support::adm_printf("\tauthor      = %s", data->author ? data->author : "");
  support::adm_printf("\toptions     = %s", data->options ? data->options : "");
  support::adm_printf("\tcolors      = %d", int(data->colors));
  support::adm_printf("\twidth       = %d", int(data->width));
  support::adm_printf("\theight      = %d", int(data->height));
  support::adm_printf("\ttransparent = %08X", data->transparent);
  return 0;
}

int file_types::is_project(const char* path) {
  uint32_t ext = uint32_t(get_file_type_by_extension(path));
  // The extension alone can settle the answer, and then the file is not opened. Only an extension
  // that maps to FT_XML leads to a look at the content.
  if ((ext & FT_CLASS_MASK) == FT_TYPE_PROJECT) return 1;
  if (ext != FT_XML) return 0;
  int result = get_file_type(path, nullptr);
  // The sign test comes first because the class bits of a negative error code could happen to
  // equal the project class.
  return result > 0 && (uint32_t(result) & FT_CLASS_MASK) == FT_TYPE_PROJECT ? 1 : 0;
}
