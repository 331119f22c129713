// Opening documents in text edit windows: a new empty document, a file
// described by an open request, and a document restored from its recovery
// journal, each as an edit-manager entry with a "text_view" window.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/Frame/frame/frame.h"
#include "FrameWork/Frame/frame/frame_window.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/vocabularies.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/function_response.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/TextEdit/module/text_view_control.h"
#include "FrameWork/TextEdit/module/tv_open_detail.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/options/tv_options.h"
#include "FrameWork/TextEdit/options/tv_strings.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Turns a new, opened or recovered document into an edit-manager entry with a window. The three
// paths share one order: take an entry, fill its document, set tab width, type and DTD, create the
// window, then let show_entry connect the entry with its views. They return the entry's index or a
// negative code, and a failure on the way removes the entry again. The manager, the frame and the
// status callback come from the program's record and are read anew on each call.
constexpr uint64_t NEW_DOCUMENT_FLAGS = 0x3000;
constexpr uint64_t QUIET = MD_MAP_SILENT;
constexpr uint64_t TAKE_UNTITLED_NUMBER = 0x800;
// Passed for opened and recovered documents; new ones pass 0 to create_view_window.
constexpr int32_t OPEN_WINDOW_WORD = 0x1004;
constexpr int LONGEST_LINE = 1048575;
constexpr char TABS_NOTE[] = "Note: Tabs were converted to spaces for this file type";

// Null as long as the record names no manager, so the public functions check it before anything
// else is created.
edit_manager* manager() { return static_cast<edit_manager*>(textview::app()->edit_manager); }

// Compares only the class bits, so cancel codes that differ in their other bits match too.
bool is_cancel_class(int code) { return (code & ERROR_CLASS_MASK) == ERROR_CANCEL; }

// The option set's tab width, kept inside what the document's tab expansion
// takes (a set read from settings may hold any number).
uint32_t tab_width_of(const tv_option_set_s& set) {
  // Widths from 1 to 32 are used as they are; 0, -3 or 40 become 8.
  return set.tab_spacing >= 1 && set.tab_spacing <= 32 ? static_cast<uint32_t>(set.tab_spacing) : 8u;
}

// Starts from zeros, so if get_option_set fills nothing in, tabs are not kept and tab_width_of
// gives 8.
tv_option_set_s option_set(int index) {
  tv_option_set_s set{};
  tv_options::get_option_set(index, &set);
  return set;
}

// Step 6 of mdi_new_window: the document type definition by file type.
void set_document_dtd(mapped_data* document, uint32_t type) {
  // Types outside these branches get no DTD here. No result is returned, so a DTD that cannot be
  // set does not stop the document from opening.
  if (file_types::is_type_html(type)) {
    dtd::set_edit_file_dtd(document, 0, 0);
  } else if (type == 11012) {
    // The section-16 vocabulary has not landed: the document gets its own
    // DTD without it.
    dtd::set_edit_file_dtd(document, 1, 0);
  } else if (type == 11265 || type == 11266) {
    // The vocabulary is loaded into the document's own DTD, so that must have been created first.
    if (dtd::set_edit_file_dtd(document, 1, 0) >= 0 && document->document_dtd != nullptr)
      xds_dtd::load_dtd_v1(static_cast<dtd*>(document->document_dtd));
  }
}

// Step 7: the "text_view" window of the entry, through the frame.
int create_view_window(em_entry_s* entry, uint32_t type, int32_t window_word) {
  auto request = std::make_unique<fw_create_window_s>();
  std::memset(request.get(), 0, sizeof *request);
  frame::create_windows_cs_init(request.get());
  request->kind = FW_MDI_CHILD;
  request->flags = window_word;
  request->frame = static_cast<frame_window_s*>(textview::app()->frame);
  // The file type travels to the window as its creation parameter: the number itself cast to a
  // pointer, not the address of anything.
  request->creation_parameter = reinterpret_cast<void*>(static_cast<uintptr_t>(type));
  std::snprintf(request->class_name, sizeof request->class_name, "%s", TEXT_VIEW_EDIT_CLASS);
  std::snprintf(request->views[0].class_name, sizeof request->views[0].class_name, "%s", TEXT_VIEW_EDIT_CLASS);
  const int result = frame::create_window(request.get());
  if (result < 0) return result;
  // Success without a window counts as a failure too, because the later steps and abandon() work
  // with entry->container.
  if (request->window == nullptr) return ERROR_CONDITION;
  entry->container = request->window;
  return 0;
}

// Call it after show_entry, which brings the entry's views up to date; the first view's handle is
// read from there.
void publish_windows(const em_entry_s* entry) {
  support::set_function_response("ClientWindow", static_cast<const void*>(entry->container));
  support::set_function_response("FirstWindow", static_cast<const void*>(entry->views[0]));
}

// Steps 8 and 11 shared: the entry knows its views, the views the document.
int show_entry(edit_manager* em, int index, em_entry_s* entry, const char* caption, HICON icon, uint32_t type) {
  // The views are synchronised before the entry is made current and gets its caption and icon. A
  // failure here returns early, and the caller passes it to abandon().
  int result = em->sync_mdi_container_data(entry);
  if (result < 0) return result;
  em->set_edx(index);
  em->set_caption(entry, caption);
  // An icon given by the caller wins; otherwise the 16x16 icon of the file type is used.
  em->set_icon(entry, icon != nullptr ? icon : file_types::get_type_icon_16x16(type));
  return 0;
}

// A failure after the entry exists: its window, document and entry go.
int abandon(edit_manager* em, int index, em_entry_s* entry, int code) {
  // The window goes first because its view points at the document, then the document is closed,
  // and the entry that holds both goes last. IsWindow covers a window that has already been
  // destroyed. The code comes back unchanged, so callers can clean up and return in one statement.
  if (entry->container != nullptr && IsWindow(entry->container)) DestroyWindow(entry->container);
  entry->container = nullptr;
  if (entry->data != nullptr) entry->data->close();
  em->delete_entry(index);
  return code;
}

// Success means that both the entry and its document exist, so callers use them without further
// checks. An entry that comes without a document is deleted again and reported as ERROR_CONDITION.
int new_entry(edit_manager* em, int* index, em_entry_s** entry) {
  int result = em->new_entry(index);
  if (result < 0) return result;
  *entry = em->get_entry(*index, 1);
  if (*entry != nullptr && (*entry)->data != nullptr) return 0;
  em->delete_entry(*index);
  return ERROR_CONDITION;
}

// The bits are tested one by one, so a document with two of these states shows two boxes. The
// quiet flag is left to the caller.
void show_open_messages(const mapped_data* document) {
  const HINSTANCE module = textview::instance();
  if (document->state & MD_STATE_BINARY) mb::ok(module, textview::MESSAGE_BINARY);
  if (document->state & MD_STATE_ENCODING_UNICODE) mb::ok(module, textview::MESSAGE_UNICODE);
  if (document->state & MD_STATE_LINES_SPLIT) mb::ok(module, textview::MESSAGE_LONG_LINES, LONGEST_LINE);
}

}  // namespace

// Creates an empty document that has no file behind it. The untitled number is taken before the
// entry is made and later stored in both entry and document.
int text_view_control::mdi_new_window(int file_type, int function_id, HICON icon) {
  static const char* const NAME = "text_view_control::mdi_new_window";
  textview::register_strings();
  // 1.
  edit_manager* em = manager();
  if (em == nullptr) {
    mb::internal(NAME, 1, -1);
    return ERROR_CONDITION;
  }
  // 2.
  const int untitled = em->get_untitled_window_number();
  int index = -1;
  em_entry_s* entry = nullptr;
  int result = new_entry(em, &index, &entry);
  if (result < 0) return result;
  mapped_data* document = entry->data;
  // 3. 6402 is stored as 6401 (step 5) and takes the HTML set here already,
  // as a file of that type does.
  if (file_type == 6402) file_type = 6401;
  uint64_t flags = NEW_DOCUMENT_FLAGS;
  // There is no file name yet, so the type alone picks the option set.
  const int set_index = tv_options::find_option_set(file_type, nullptr);
  const tv_option_set_s set = option_set(set_index);
  // The flag must be in place before map_new, which receives the flags.
  if (set.enable_tabs) flags |= MD_MAP_KEEP_TABS;
  // 4.
  document->map_new_add_share_flags(&flags);
  result = document->map_new(flags, file_type, static_cast<int>(TEXT_VIEW_TYPE));
  if (result < 0) {
    // Nothing is mapped and no window exists yet, so deleting the entry is enough; from the next
    // step on abandon() is used.
    em->delete_entry(index);
    return result;
  }
  document->tab_size = tab_width_of(set);
  // Gives the document its first line, so that a new window starts with one empty line and not
  // with none.
  result = document->insert_line(0, "");
  if (result < 0) return abandon(em, index, entry, result);
  // 5.
  const uint32_t type = static_cast<uint32_t>(file_type);
  document->file_type = type;
  entry->untitled = untitled;
  document->untitled_number = static_cast<uint32_t>(untitled);
  // 6.
  set_document_dtd(document, type);
  // 7, 8.
  result = create_view_window(entry, type, 0);
  if (result < 0) return abandon(em, index, entry, result);
  result = show_entry(em, index, entry, nullptr, icon, type);
  if (result < 0) return abandon(em, index, entry, result);
  // 9.
  publish_windows(entry);
  // 10.
  if (function_id != 0) {
    // Static because the record keeps the pointer after this function has returned.
    static char quiet_parameters[] = "NoQuery: True; Silent: True;";
    textview::app()->c_function_params = quiet_parameters;
    // SendMessageA waits for the answer, so the function has run on the finished window by the
    // time the index is returned. Without a frame window it is not sent.
    if (HWND frame_window = textview::app()->hwFrame)
      SendMessageA(frame_window, WM_COMMAND, static_cast<WPARAM>(function_id), 0);
  }
  // 11.
  return index;
}

int text_view_control::mdi_open_file(md_map_control_s* request, int file_type, int, HICON icon) {
  return tv_open_detail::open_file(request, file_type, icon, nullptr, nullptr);
}

namespace tv_open_detail {

// The request is changed on the way: name, type, title and flags may differ afterwards. A display
// name replaces the caption and the document's current name, not the file that is opened.
int open_file(md_map_control_s* request, int file_type, HICON icon, const char* display_name, HWND* window) {
  static const char* const NAME = "text_view_control::mdi_open_file";
  textview::register_strings();
  // Cleared before the first check, so a caller finds null after each early failure.
  if (window != nullptr) *window = nullptr;
  if (request == nullptr) return ERROR_PARAMETER;
  const bool quiet = (request->map_flags & QUIET) != 0;
  // 1.
  edit_manager* em = manager();
  if (em == nullptr) {
    if (!quiet) mb::internal(NAME, 1, -1);
    return ERROR_CONDITION;
  }
  // 2. A name that does not resolve is opened as given.
  request->file_name[sizeof request->file_name - 1] = 0;
  // Only a name that fits the 4096-byte buffer with its ending zero is corrected; a longer one is
  // left alone.
  if (std::strlen(request->file_name) < 4096) {
    char corrected[4096] = {};
    if (file::get_corrected_filename(request->file_name, corrected) >= 0 && corrected[0] != 0)
      std::snprintf(request->file_name, sizeof request->file_name, "%s", corrected);
  }
  // 3.
  if (file_type == 6402) file_type = 6401;
  const int set_index = tv_options::find_option_set(file_type, request->file_name);
  const tv_option_set_s set = option_set(set_index);
  // Set before the file is mapped, because the mapping converts tabs by it. The same bit decides
  // at the end whether the note is shown.
  if (set.enable_tabs) request->map_flags |= MD_MAP_KEEP_TABS;
  // 4.
  const int untitled = (request->map_flags & TAKE_UNTITLED_NUMBER) ? em->get_untitled_window_number() : 0;
  // 5.
  int index = -1;
  em_entry_s* entry = nullptr;
  int result = new_entry(em, &index, &entry);
  if (result < 0) return result;
  mapped_data* document = entry->data;
  // Type, view kind and tab width are stored before map_file runs; the width is needed there, as
  // tabs are expanded while the file is read.
  request->file_type = static_cast<uint32_t>(file_type);
  document->view_kind = TEXT_VIEW_TYPE;
  document->tab_size = tab_width_of(set);
  if (request->title[0] == 0) std::snprintf(request->title, sizeof request->title, "%s", "Text View");
  // 6.
  result = document->map_file(request);
  if (result < 0) {
    // Severe and cancelled results go back as they are, without a report. Any other failure is
    // reported unless quiet, and the request's own result is returned with ERROR_SOFT added.
    if (!IsSevere(result) && !is_cancel_class(result)) {
      // The report comes from the document, so it has to be made before the entry is deleted.
      if (!quiet) document->map_file_report_error(request);
      em->delete_entry(index);
      return request->result | ERROR_SOFT;
    }
    em->delete_entry(index);
    return result;
  }
  // 7.
  if (!quiet) show_open_messages(document);
  // 8.
  document->file_type = static_cast<uint32_t>(file_type);
  if (untitled != 0) {
    entry->untitled = untitled;
    document->untitled_number = static_cast<uint32_t>(untitled);
  }
  // 9.
  if (file_types::is_type_sgml(static_cast<unsigned long>(file_type))) dtd::set_edit_file_dtd(document, 0, 0);
  // 10.
  result = create_view_window(entry, document->file_type, OPEN_WINDOW_WORD);
  if (result < 0) return abandon(em, index, entry, result);
  // 11.
  const char* caption = nullptr;
  // Declared outside the block because caption points into it until show_entry has used it.
  std::string caption_text;
  if (display_name != nullptr && display_name[0] != 0) {
    std::string name(display_name, strnlen(display_name, 4096));
    // If no copy can be made, the document keeps the name it has.
    if (char* kept = document->caller_local_alloc_data_a(name.c_str(), 0)) document->current_name = kept;
    // Both kinds of slash count: "docs/a.txt" and "docs\a.txt" give the caption "a.txt", and a
    // name without a slash is used whole.
    const size_t slash = name.find_last_of("/\\");
    caption_text = slash == std::string::npos ? name : name.substr(slash + 1);
    caption = caption_text.c_str();
  }
  result = show_entry(em, index, entry, caption, icon, document->file_type);
  if (result < 0) return abandon(em, index, entry, result);
  if (window != nullptr) *window = entry->views[0];
  // 12.
  if ((request->map_flags & MD_MAP_HAS_TABS) && !(request->map_flags & MD_MAP_KEEP_TABS)) {
    // Sent even for a quiet open, since it goes to the status bar and is no box. The cast is there
    // because the callback takes a plain void pointer.
    if (textview::app()->sb_set_status != nullptr) textview::app()->sb_set_status(const_cast<char*>(TABS_NOTE));
  }
  // 13.
  publish_windows(entry);
  return index;
}

}  // namespace tv_open_detail

// The journal brings the document's type and name with it, so tab width, untitled number and DTD
// are settled only after recover_file. A recovery that fails returns its code without a box from
// here.
int text_view_control::mdi_recover_file(const char* journal) {
  static const char* const NAME = "text_view_control::mdi_recover_file";
  textview::register_strings();
  // 1.
  edit_manager* em = manager();
  if (em == nullptr) {
    mb::internal(NAME, 1, -1);
    return ERROR_CONDITION;
  }
  if (journal == nullptr) return ERROR_PARAMETER;
  // 2.
  int index = -1;
  em_entry_s* entry = nullptr;
  // Whatever stopped the entry from being made, the caller gets ERROR_CONDITION here; the other
  // two paths pass the code on.
  if (new_entry(em, &index, &entry) < 0) return ERROR_CONDITION;
  mapped_data* document = entry->data;
  int result = document->recover_file(journal, nullptr);
  if (result < 0) {
    em->delete_entry(index);
    return result;
  }
  // 3.
  const int set_index = tv_options::find_option_set(static_cast<int>(document->file_type), document->get_filename());
  // Only the width is taken from the option set; whether tabs are kept is not changed here.
  document->tab_size = tab_width_of(option_set(set_index));
  // 4.
  if (document->get_filename()[0] == 0) {
    // A document recovered without a file name was never saved under one, so it gets a fresh
    // untitled number.
    const int untitled = em->get_untitled_window_number();
    entry->untitled = untitled;
    document->untitled_number = static_cast<uint32_t>(untitled);
  }
  // 5.
  set_document_dtd(document, document->file_type);
  // 6.
  result = create_view_window(entry, document->file_type, OPEN_WINDOW_WORD);
  if (result < 0) return abandon(em, index, entry, result);
  // No caption and no icon are passed, so the icon comes from the recovered file type. Unlike the
  // other two paths, this one publishes no window handles.
  result = show_entry(em, index, entry, nullptr, nullptr, document->file_type);
  if (result < 0) return abandon(em, index, entry, result);
  return index;
}
