// The text view's commands that hand the document on: print and print to
// PDF (the print folder's), the properties page, the proof in a browser,
// the saved versions and the launch popup.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Dialog/controls/file_props_page.h"
#include "FrameWork/Print/proof/proof.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/TextEdit/commands/tv_command_frame.h"
#include "FrameWork/TextEdit/commands/tv_file_commands.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/options/tv_options.h"
#include "FrameWork/TextEdit/print/tv_print.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "FrameWork/Tools/files/versions.h"

namespace {

// These bits lie outside PROOF_STORED_MASK, so adding them to each run never leaks them into the
// kept option set.
constexpr uint64_t PROOF_ADDED_FLAGS = 0x0800000028600000ull;
// Covers bits 8 to 19 of the low word and bits 0 to 17 of the high word, the part of the run's
// options that file_launch writes back.
constexpr uint64_t PROOF_STORED_MASK = 0x3FFFF000FFF00ull;

// The option set's proof pair as one word, and back.
uint64_t stored_proof_flags(const tv_option_set_s& set) {
  // Both halves go through uint32_t first. With proof_options 0x80000000, a negative int32_t, and
  // an extended word of 1, the result is 0x180000000; widening the signed value directly would set
  // the whole upper half.
  return static_cast<uint64_t>(static_cast<uint32_t>(set.proof_extended_options)) << 32 |
         static_cast<uint32_t>(set.proof_options);
}

// The title depends on the type code alone, not on the encoding state. The three style sheet types
// share one title, and a type without a case gets the general one.
const char* properties_title(uint32_t type) {
  switch (type) {
    case 6145: return "ANSI Text File Properties";
    case 6146: return "DOS Text File Properties";
    case 6147: return "Unicode Text File Properties";
    case 6161: return "MAC Text File Properties";
    case 6162: return "Text File Properties";
    case 6401: return "HTML File Properties";
    case 6404: return "RTF File Properties";
    case 6405:
    case 6407:
    case 6408: return "CSS File Properties";
    default: return "File Properties";
  }
}

}  // namespace

// The caller decides `modified`; the rest is read from the document. A changed read-only document
// gives "Open for Editing, Modified (read only)", with the suffixes in that order.
tv_properties_text_s tv_properties_text(const mapped_data& document, bool modified) {
  tv_properties_text_s out;
  out.status = "Open for Editing";
  if (modified) out.status += ", Modified";
  if (document.state & MD_STATE_READ_ONLY) out.status += " (read only)";
  if (document.file_type == 6145) {
    out.format = "Text Document (ANSI)";
  } else {
    // Zeroed so that the format text is empty rather than garbage if no description is written
    // into it.
    char format[256] = {};
    file_types::get_format_description(document.file_type, format);
    out.format = format;
  }
  // The note depends on the Unicode state bit. A document with only MD_STATE_WIDE_CHARACTERS set
  // keeps an empty note, and UTF-8 wins over big-endian when both bits are set.
  if (document.state & MD_STATE_ENCODING_UNICODE) {
    out.encoding = (document.state & MD_STATE_ENCODING_UTF_8)        ? "Encoded as UNICODE (UTF-8)"
                   : (document.state & MD_STATE_ENCODING_BIG_ENDIAN) ? "Encoded as UNICODE (big-endian)"
                                                                     : "Encoded as UNICODE";
    if (document.state & MD_STATE_WIDE_CHARACTERS) out.encoding += "\r\nContains UNICODE 16 bit characters";
  }
  out.title = properties_title(document.file_type);
  return out;
}

// Printing is the print folder's: the options dialog, the print type and
// the PDF proposed beside the document.
int tv_print_command(text_view* view, int destination) { return tv_print::print_view(view, destination); }

int text_view::file_print() { return tv_print_command(this, TV_PRINT_TO_PRINTER); }

int text_view::file_print_to_pdf() { return tv_print_command(this, TV_PRINT_TO_PDF); }

int text_view::file_properties() {
  if (document == nullptr) return ERROR_CONDITION;
  // The page is given pointers into this local, which must therefore outlive sheet.open().
  const tv_properties_text_s text = tv_properties_text(*document, document->edits_since_save != 0);
  file_props_page* page = file_props_page::create_page(document);
  page->status = text.status.c_str();
  page->type = text.format.c_str();
  if (!text.encoding.empty()) page->note = text.encoding.c_str();
  ::dialog sheet;
  sheet.mode = ::dialog::PROPERTY_SHEET;
  std::snprintf(sheet.caption, sizeof sheet.caption, "%s", text.title.c_str());
  sheet.pages[0] = page;
  const int result = sheet.open();
  // Non-negative sheet results are folded to 0, so callers only see success or an error code.
  return result < 0 ? result : 0;
}

int text_view::file_versions() {
  edit_data_exchange exchange;
  if (const int filled = emx_get_edx(&exchange); filled < 0) return filled;
  return versions(&exchange, nullptr);
}

int text_view::file_launch(int id) {
  if (document == nullptr) return ERROR_CONDITION;
  tv_register_command_resources();
  // 1.
  proof run;
  // run.name points into this string, so it has to stay alive and unchanged until the launch is
  // over. An untitled document yields an empty name here and a null one for the default output
  // file.
  const std::string own = document->is_untitled() ? "" : document->get_filename();
  run.name = own.c_str();
  run.browser_function = id;
  // A negative index leaves `set` zeroed, so the run starts from PROOF_ADDED_FLAGS alone and step
  // 4 has nowhere to store its options.
  const int index = tv_options::find_option_set(static_cast<int>(document->file_type), own.c_str());
  tv_option_set_s set{};
  if (index >= 0) tv_options::get_option_set(index, &set);
  // 2. The set's flags first, so that the running function's parameters
  // (a destination among them) change them before the output is made.
  run.options = stored_proof_flags(set) | PROOF_ADDED_FLAGS;
  run.load_menu_function_parameter(textview::app()->c_function_params);
  if (const int made = run.use_default_outfile(own.empty() ? nullptr : own.c_str()); made < 0) return made;
  // 3.
  if (const int asked = run.run_options("TVProofOptDlg", textview::instance(), 0); asked < 0) return asked;
  // The run is wrapped up after a failed proof too, but that result is dropped so that the caller
  // gets the proof's own error.
  if (const int proofed = run.proof_file(document); proofed < 0) {
    run.wrap_up();
    return proofed;
  }
  if (const int wrapped = run.wrap_up(); wrapped < 0) return wrapped;
  if (const int launched = run.launch_file(nullptr); launched < 0) return launched;
  // 4. Options chosen in the dialog become the set's own.
  if (!run.has_menu_function_parameter() && index >= 0) {
    // A reference into the shared settings, so the assignments change the set itself. Any earlier
    // error return leaves it untouched.
    tv_option_set_s& kept = tv_option_sets::settings().sets[index];
    // Options of 0x0800000328600100 reduce to 0x0000000300000100, which is kept as proof_options
    // 0x100 and proof_extended_options 3.
    const uint64_t stored = run.options & PROOF_STORED_MASK;
    kept.proof_options = static_cast<int32_t>(static_cast<uint32_t>(stored));
    kept.proof_extended_options = static_cast<int32_t>(static_cast<uint32_t>(stored >> 32));
  }
  return 0;
}

int text_view::file_launch_popup(win::POINT* point) { return proof::launch_popup(point); }
