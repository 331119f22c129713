// Documents carried inside a submission: each is written back beside the
// loaded file (asking in the Conflicting Files dialog when a different file
// of that name is there) and entered into the project's file list;
// attachments are written the same way but not entered.
#include "Modules/EDGAR/submission/embedded_documents.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_edgar.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/encoding.h"
#include "FrameWork/Support/strings/xstring_byte_units.h"
#include "FrameWork/Support/strings/xstring_word.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/progress.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Modules/EDGAR/submission/edgar_text.h"
#include "Modules/EDGAR/submission/project_reader.h"

// Walks the document and attachment elements of a submission, gathering each one's fields in a
// local attach record and writing its content to the loaded file's folder when the contents
// element comes. load_unencode_file does the writing: it checks the name, lets load_check_file
// settle a clash with a file on disk, and streams the Base64 text through ed_decoder. The name,
// size and time must therefore have been read before the contents. Documents then go on to
// load_add_file, which uses the path chosen during the clash check. An answer given for all files
// stays in conflict_choice and settles later clashes without a dialog.
int register_conflicting_files_dialog(HINSTANCE module);

namespace {

using namespace load_detail;
namespace tag = elo_tag;

constexpr char MSG_CANNOT_DECODE[] = "Could not decode file %s";
constexpr int DECODE_PIECE = 256;

// Null means the real dialog is opened; a runner set here answers in its place for every later
// conflict.
embedded_documents::conflict_runner conflict_runner_in_use = nullptr;

// The page's constructor calls this, so the dialog is registered before a page can be opened.
HINSTANCE ed_dialog_module() {
  static std::once_flag registered;
  HINSTANCE module = edgar_strings::instance();
  std::call_once(registered, [module] { register_conflicting_files_dialog(module); });
  return module;
}

int ed_open_dialog(qvxedgar_cf_dlg* page) {
  ::dialog box;
  box.hinstance = ed_dialog_module();
  box.mode = ::dialog::MODAL;
  std::snprintf(box.caption, sizeof box.caption, "%s", "Conflicting Files");
  box.pages[0] = page;
  const int result = box.open();
  // The page belongs to the caller, so the box lets go of it before it is destroyed.
  box.pages[0] = nullptr;
  return result;
}

// Keeps the final separator, so that a name can be appended as it stands; a path without one gives
// an empty folder.
std::string ed_folder_of(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// "time, size" as the dialog shows a file.
std::string ed_info(FILETIME time, uint64_t size) {
  char when[256] = "", amount[64] = "";
  date::file_time_to_string(time, when, 0x4000031);
  xString::int_to_binary_units(size, amount, 0);
  return std::string(when) + ", " + amount;
}

// Joins the halves so that two times compare as one number; the callers take 0 to mean that no
// time is known.
uint64_t ed_ticks(FILETIME t) { return (uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime; }

// The progress by line; true when the user cancelled in it.
bool ed_cancelled(qvxedgar_load_data_s* ld) {
  if (!ld->progress_window) return false;
  ld->progress_window->update(ld->parser->item_start_y, ld->line_count);
  return (ld->progress_window->get_state() & progress::PS_CANCEL) != 0;
}

// Passes over a content up to the next tag (its end, else a tag the walk
// then takes); 0, or the cancellation of the progress window.
int ed_pass_over(qvxedgar_load_data_s* ld, uint32_t contents) {
  for (;;) {
    if (ld_is_end(next(ld))) return 0;
    if (is_tag(ld)) {
      // A tag other than the closing one belongs to the enclosing element, so it is left pending
      // instead of being lost.
      if (token(ld) != elo_tag::end_of(contents)) ld->pending = true;
      return 0;
    }
    if (ed_cancelled(ld)) return LOAD_CANCELLED;
  }
}

// Separators are compared as they are: "a/b" and "a\b" count as different paths.
bool ed_same_path(const std::string& a, const std::string& b) { return qvxedgar_text::equal_nc(a, b); }

// The Base64 text of a contents element, decoded to an open file as it
// comes: lines of the writer's length one by one, longer runs without
// their white space in pieces of 256 characters. The bytes go out in
// blocks.
class ed_decoder {
 public:
  // The reserve covers the fullest case: at most 65535 bytes are waiting when a piece is decoded,
  // and a piece needs 195 bytes of room, so the vector need not grow.
  explicit ed_decoder(HANDLE file) : file(file) { out.reserve(OUT_BLOCK + DECODE_PIECE); }
  // False on a decoding or writing error.
  bool line(const char* text, int length) {
    // The short way is open just while nothing is pending; otherwise this line's bytes would be
    // written ahead of text that came before it.
    if (length <= DECODE_PIECE && pending.empty()) return decode(text, size_t(length));
    for (int i = 0; i < length; ++i) {
      const char c = text[i];
      if (c == '\r' || c == '\n' || c == ' ' || c == '\t') continue;
      pending += c;
    }
    // A run of 600 characters gives two pieces of 256 and leaves 88 pending. As 256 is a multiple
    // of 4, no piece cuts through a Base64 group of four characters.
    const size_t whole = pending.size() / DECODE_PIECE * DECODE_PIECE;
    for (size_t at = 0; at < whole; at += DECODE_PIECE)
      if (!decode(pending.data() + at, DECODE_PIECE)) return false;
    pending.erase(0, whole);
    return true;
  }
  bool finish() {
    const bool ok = pending.empty() || decode(pending.data(), pending.size());
    pending.clear();
    // The flush comes first in the condition, so bytes decoded before an error still reach the
    // file.
    return flush() && ok;
  }
  // Writes out what was decoded so far.
  bool flush() {
    if (out.empty()) return true;
    const bool ok = file::write(file, out.data(), int(out.size())) >= 0;
    // Cleared even when the write failed, so the same block is not written twice.
    out.clear();
    return ok;
  }

 private:
  static constexpr size_t OUT_BLOCK = 1 << 16;
  // The length may be at most DECODE_PIECE, the room of the local piece; line() and finish() both
  // keep to that.
  bool decode(const char* text, size_t length) {
    if (length == 0) return true;
    // The line decoder reads up to a NUL: the piece gets one of its own.
    char piece[DECODE_PIECE + 1];
    std::memcpy(piece, text, length);
    piece[length] = 0;
    const size_t at = out.size();
    // Makes room for three bytes per started group of four and three to spare, 195 for a full
    // piece; the vector is cut back to the real count after decoding.
    out.resize(at + (length + 3) / 4 * 3 + 3);
    int count = 0;
    const int result = encoding::base64_decode_line(piece, out.data() + at, &count);
    out.resize(at + size_t(count > 0 ? count : 0));
    if (result < 0) return false;
    return out.size() < OUT_BLOCK || flush();
  }
  HANDLE file;
  std::string pending;
  std::vector<uint8_t> out;
};

}  // namespace

qvxedgar_cf_dlg::qvxedgar_cf_dlg() {
  std::snprintf(template_name, sizeof template_name, "%s", "ConflictingFileDlg");
  module = ed_dialog_module();
}

int qvxedgar_cf_dlg::load() {
  tc_set(ID_NAME, file_name.c_str());
  tc_set(ID_SUBMISSION_FOLDER, submission_folder.c_str());
  tc_set(ID_SUBMISSION_INFO, submission_info.c_str());
  tc_set(ID_DISK_FOLDER, disk_folder.c_str());
  tc_set(ID_DISK_INFO, disk_info.c_str());
  // Without a stored time there is nothing to compare, so the newer choice is disabled and the
  // file on disk is preselected.
  if (!time_known) {
    bc_set(ID_USE_DISK, 1);
    ctrl_disable(ID_USE_NEWER);
  } else {
    bc_set(ID_USE_NEWER, 1);
  }
  return 1;
}

int qvxedgar_cf_dlg::ok() {
  // When neither of the first two buttons is set, the answer is the newer file.
  choice = bc_get(ID_USE_SUBMISSION) == 1 ? CONFLICT_SUBMISSION
           : bc_get(ID_USE_DISK) == 1     ? CONFLICT_DISK
                                          : CONFLICT_NEWER;
  for_all = bc_get(ID_FOR_ALL) == 1;
  return 0;
}

namespace embedded_documents {

void set_conflict_runner(conflict_runner runner) { conflict_runner_in_use = runner; }

int run_conflict_dialog(qvxedgar_cf_dlg* page) {
  // The result is passed on unchanged, so load_check_file still tells a cancelled dialog from one
  // that could not be opened.
  const int result = conflict_runner_in_use ? conflict_runner_in_use(page) : ed_open_dialog(page);
  if (result < 0 && result != ERROR_CANCEL) {
    // No window to ask in: the file on disk stays, and the user is told.
    std::fprintf(stderr, "Conflicting Files: %s differs from the copy in the submission; the file on disk is kept.\n",
                 page->file_name.c_str());
  }
  return result;
}

// The name is appended to the load folder, so separators and colons are refused to keep the
// written file inside that folder.
bool is_plain_file_name(const char* name) {
  if (!name || !name[0]) return false;
  const std::string text = name;
  if (text == "." || text == "..") return false;
  // The characters are taken as unsigned, so bytes from 128 up, as in UTF-8 names, are not
  // mistaken for control characters.
  for (unsigned char c : text)
    if (c < 32 || c == 127 || c == '/' || c == '\\' || c == ':') return false;
  // Device names, alone or with an extension.
  std::string stem = text.substr(0, text.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  // The stem ends at the first dot and loses its trailing blanks, so "nul.tar.gz" and "CON .txt"
  // are both refused.
  static const char* const devices[] = {"CON", "PRN", "AUX", "NUL", "CLOCK$"};
  for (const char* device : devices)
    if (qvxedgar_text::equal_nc(stem, device)) return false;
  // Four characters exactly, with a digit from 1 to 9: "COM1.txt" is refused, while "COM10.txt"
  // and "COM0" pass.
  if (stem.size() == 4 && (qvxedgar_text::equal_nc(stem.substr(0, 3), "COM") ||
                           qvxedgar_text::equal_nc(stem.substr(0, 3), "LPT")) &&
      stem[3] >= '1' && stem[3] <= '9')
    return false;
  return true;
}

}  // namespace embedded_documents

int qvxedgar::load_documents_data(qvxedgar_load_data_s* ld, uint32_t section) {
  return walk(ld, section, EXTRANEOUS, [&](uint32_t t) -> int {
    if (t != tag::document) return STEP_UNKNOWN;
    if (is_empty_element(ld)) return 0;
    return load_document_data(ld, tag::document);
  }, pass_comment);
}

int qvxedgar::load_documents_data_skip(qvxedgar_load_data_s* ld) {
  // The documents of a project file are passed over; its list names them.
  for (;;) {
    // Tags inside the documents are ignored until either kind of section closes or the input ends,
    // so nothing is decoded or written.
    if (ld_is_end(next(ld))) return 0;
    if (!is_tag(ld)) continue;
    const uint32_t t = token(ld);
    if (t == tag::end_of(tag::documents) || t == tag::end_of(tag::documentsConfidential)) return 0;
  }
}

int qvxedgar::load_document_data_skip(qvxedgar_load_data_s* ld, uint32_t section) {
  return skip_to_end(ld, section);
}

// Fields land in the record in the order they come, and where two tags share a field the later one
// wins.
int qvxedgar::load_document_data(qvxedgar_load_data_s* ld, uint32_t section) {
  qvxedgar_attach_s attach{};
  // Tells the code after the walk that a plain comment stopped it, in which case the document is
  // not entered in the list.
  int ended = 0;
  const int result = walk(ld, section, EXTRANEOUS, [&](uint32_t t) -> int {
    char text[LOAD_TEXT_SIZE];
    switch (t) {
      case tag::conformedName:
      case tag::documentName: return read_text(ld, attach.name);
      case tag::conformedDocumentType:
      case tag::documentType: return read_text(ld, attach.document_type);
      case tag::description:
      case tag::documentDescription: return read_text(ld, attach.description);
      case tag::confidentiality: {
        const int read = read_value(ld, text);
        qvxedgar_text::copy(attach.confidentiality, xString::is_true(text) ? "Yes" : "No");
        return read;
      }
      // Shares the confidentiality field, so this value takes the place of a Yes or No read
      // earlier and goes into the entry's edit status.
      case tag::masterSegCik: return read_text(ld, attach.confidentiality);
      case tag::relatedFormType:
      case tag::nickName: return read_text(ld, attach.related_form);
      case tag::contents:
      case tag::documentMimeBlock: {
        if (is_empty_element(ld)) return 0;
        const int written = load_unencode_file(ld, &attach);
        // A failure that does not end the reader is dropped here, so the document is still entered
        // in the project's list.
        return ends_reader(written) ? written : 0;
      }
      default: return STEP_UNKNOWN;
    }
  }, [&]() -> int {
    std::string id, value;
    if (!data_field(ld, &id, &value)) {
      if (is_coded_field(ld)) return STEP_DONE;
      ended = 1;  // a plain comment ends the document unread
      return STEP_END_READER;
    }
    if (id == "Full Name") qvxedgar_text::copy(attach.full_path, value);
    else if (id == "Relative Path") qvxedgar_text::copy(attach.relative_path, value);
    else if (id == "File Size") attach.file_size = uint32_t(std::strtoul(value.c_str(), nullptr, 10));
    else if (id == "File Time") {
      char* rest = nullptr;
      // The value holds two decimal numbers, the low half first; the second conversion carries on
      // where the first one stopped.
      attach.file_time.dwLowDateTime = uint32_t(std::strtol(value.c_str(), &rest, 10));
      attach.file_time.dwHighDateTime = uint32_t(std::strtol(rest, nullptr, 10));
    }
    return STEP_DONE;
  });
  if (result < 0 || ended || ld->ended) return result;
  if (!get_project() || !attach.name[0]) return 0;
  // Runs after the walk because fields may also follow the contents, and because the clash check
  // may have changed the path to enter.
  const int added = load_add_file(ld, &attach, -1, -1);
  return ld_is_severe(added) ? added : 0;
}

int qvxedgar::load_attachments_data(qvxedgar_load_data_s* ld) {
  return walk(ld, tag::attachments, EXTRANEOUS, [&](uint32_t t) -> int {
    if (t != tag::attachment) return STEP_UNKNOWN;
    if (is_empty_element(ld)) return 0;
    return load_attachment_data(ld);
  }, pass_comment);
}

int qvxedgar::load_attachment_data(qvxedgar_load_data_s* ld) {
  // No size or time is read for an attachment, so both stay 0 and a clash with a file on disk is
  // handled as one of unknown time.
  qvxedgar_attach_s attach{};
  return walk(ld, tag::attachment, EXTRANEOUS, [&](uint32_t t) -> int {
    char text[LOAD_TEXT_SIZE];
    switch (t) {
      case tag::submissionName: return read_text(ld, attach.name);
      case tag::description: {
        // The value is read to move past it and then dropped, since attachments get no list entry
        // to hold it.
        const int read = read_value(ld, text);
        return read;
      }
      case tag::contents: {
        if (is_empty_element(ld)) return 0;
        const int written = load_unencode_file(ld, &attach);
        return ld_is_severe(written) ? written : 0;
      }
      default: return STEP_UNKNOWN;
    }
  }, [&]() -> int { return STEP_UNKNOWN; });
}

// Answers 0 when the submission's copy is to be written, LOAD_KEEP_DISK_FILE when the file on disk
// stays, and LOAD_CANCELLED or the dialog's error otherwise.
int qvxedgar::load_check_file(qvxedgar_load_data_s* ld, const char* name, qvxedgar_attach_s* attach) {
  // 1 and 2.
  const std::string disk = ld->folder + name;
  FILETIME disk_time{};
  // A file whose time cannot be read counts as not there, and the copy is written without asking.
  if (file::get_modified_time(disk.c_str(), &disk_time) < 0) return 0;
  uint64_t disk_size = 0;
  {
    int opened = 0;
    HANDLE h = file::open(disk.c_str(), file::FO_READ, &opened);
    if (h != INVALID_HANDLE_VALUE) {
      uint32_t size = 0;
      file::get_size(h, &size);
      disk_size = size;
      file::close(h);
    }
  }
  // 3.
  const bool time_known = ed_ticks(attach->file_time) != 0;
  // Time and size must both match exactly. The record is left as it was, so the list entry later
  // uses the plain name.
  if (ed_ticks(disk_time) == ed_ticks(attach->file_time) && disk_size == attach->file_size) return LOAD_KEEP_DISK_FILE;
  // 4.
  uint32_t choice = conflict_choice & 0xFu;
  if (choice == CONFLICT_ASK) {
    qvxedgar_cf_dlg page;
    page.file_name = name;
    page.submission_folder = ld->folder;
    page.disk_folder = ed_folder_of(disk);
    page.time_known = time_known;
    page.submission_info = time_known ? ed_info(attach->file_time, attach->file_size) : std::string("Unknown");
    page.disk_info = ed_info(disk_time, disk_size);
    const int asked = embedded_documents::run_conflict_dialog(&page);
    if (asked == ERROR_CANCEL || ld_is_cancel(asked)) return LOAD_CANCELLED;
    if (asked < 0) return asked;
    choice = page.choice;
    if (page.for_all) conflict_choice = (conflict_choice & ~0xFu) | choice;
  }
  // 5.
  bool keep = choice == CONFLICT_DISK;
  // Equal times keep the file on disk. With a disk time of 200 and a stored time of 100 it stays,
  // and at 100 against 200 it is replaced; an unknown time is 0 and so never counts as newer.
  if (choice == CONFLICT_NEWER) keep = !(ed_ticks(disk_time) < ed_ticks(attach->file_time));
  if (!keep) return 0;
  // 6.
  qvxedgar_text::copy(attach->full_path, disk);
  // The relative path is chosen when it leads to the very file kept on disk; otherwise the entry
  // goes by its plain name.
  attach->name_choice = attach->relative_path[0] && ed_same_path(ld->folder + attach->relative_path, disk) ? 2 : 0;
  return LOAD_KEEP_DISK_FILE;
}

// Called while the contents tag is the current token, which is remembered to recognise its closing
// tag.
int qvxedgar::load_unencode_file(qvxedgar_load_data_s* ld, qvxedgar_attach_s* attach) {
  const uint32_t contents = token(ld);
  const char* name = attach->name;
  // A name that is not a plain file name is never written.
  bool pass_over = false;
  if (!embedded_documents::is_plain_file_name(name) || ld->folder.empty()) {
    load_log_error(ld, contents, ("document name is not a plain file name, not written: " +
                                  std::string(name[0] ? name : "(none)")).c_str());
    pass_over = true;
  } else {
    char message[file::EDGAR_MESSAGE_SIZE] = "";
    // A name that breaks the EDGAR rules is logged, but this alone does not stop the file from
    // being written.
    if (file::check_edgar_file_name(name, message, 0) < 0)
      load_log_error(ld, contents, (std::string(name) + ": " + message).c_str());
  }
  // 1.
  int decided = pass_over ? LOAD_KEEP_DISK_FILE : load_check_file(ld, name, attach);
  // Cancelling is tested first so that it reaches the caller; other negative results just pass
  // over the content and let the load go on.
  if (decided == LOAD_CANCELLED) return decided;
  if (decided < 0) return ed_pass_over(ld, contents);
  // 2.
  const std::string disk = ld->folder + name;
  FILETIME old_time{};
  // Must be asked before the create call, after which a file of that name could be there in either
  // case.
  const bool existed = file::get_modified_time(disk.c_str(), &old_time) >= 0;
  int created = 0;
  HANDLE out = file::create(disk.c_str(), file::FO_WRITE, &created);
  if (out == INVALID_HANDLE_VALUE) {
    const int code = created < 0 ? created : ERROR_CONDITION;
    // The content is still read past, so the walk goes on behind it, and the low 16 bits of the
    // failure are merged into the returned code.
    const int passed = ed_pass_over(ld, contents);
    return passed < 0 ? passed : int(uint32_t(LOAD_CREATE_ERROR) | (uint32_t(code) & 0xFFFFu));
  }
  // 3 and 4.
  ed_decoder decoder(out);
  bool ok = true, cancelled = false;
  for (;;) {
    if (ld_is_end(next(ld))) break;
    if (is_tag(ld)) {
      if (token(ld) != tag::end_of(contents)) ld->pending = true;
      break;
    }
    if (ld->parser->item_type == SPI_TYPE_SPACE) continue;
    // After a decoding error the loop reads on without decoding, so that the reader still ends up
    // behind this element.
    if (ok && !decoder.line(ld->item, ld->parser->item_length)) ok = false;
    if (ed_cancelled(ld)) {
      cancelled = true;
      break;
    }
  }
  if (ok && !cancelled) ok = decoder.finish();
  // 5: a damaged or cancelled content replaces no file that was there.
  if (!ok || cancelled) {
    if (existed) {
      file::discard(out);
    } else {
      decoder.flush();  // a new file keeps what could be decoded
      file::close(out);
    }
    if (cancelled) return LOAD_CANCELLED;
    char message[4200];
    std::snprintf(message, sizeof message, MSG_CANNOT_DECODE, name);
    load_log_error(ld, message);
    return LOAD_DECODE_ERROR;
  }
  // 6.
  const int closed = file::close(out);
  if (closed < 0) return int(uint32_t(LOAD_CREATE_ERROR) | (uint32_t(closed) & 0xFFFFu));
  // Set after closing, so that the writing cannot change it again. On the next load the matching
  // time and size let load_check_file keep the file without asking.
  if (ed_ticks(attach->file_time) != 0) file::set_file_times(disk.c_str(), nullptr, &attach->file_time);
  return 0;
}

int qvxedgar::load_add_file(qvxedgar_load_data_s* ld, qvxedgar_attach_s* attach, int index, int position) {
  pdb_class* list = get_project();
  if (!list || !attach) return 0;
  // Checked again here because a document whose name was refused for writing still comes this far.
  if (!embedded_documents::is_plain_file_name(attach->name)) return 0;
  (void)ld;
  (void)index;
  // 1.
  pdb_entry_s entry{};
  const char* file_name = attach->name_choice == 0   ? attach->name
                          : attach->name_choice == 2 ? attach->relative_path
                                                     : attach->full_path;
  // The entry borrows the record's text fields, so the record must outlive the calls below.
  entry.name = const_cast<char*>(file_name);
  entry.document_type = attach->document_type;
  entry.description = attach->description;
  entry.comment = attach->related_form;
  entry.edit_status = attach->confidentiality;
  entry.member_flags = PDB_MEMBER_EDGAR;
  entry.parent_index = -1;
  entry.dependency_link = -1;
  // 2.
  const int refreshed = list->update_file_data(&entry, nullptr, 0, 1);
  // A severe result stops here; a lesser failure still enters the file, marked as not refreshed.
  if (ld_is_severe(refreshed)) return refreshed;
  if (refreshed < 0) entry.flags |= PDB_FLAG_REFRESH_FAILED;
  // 3.
  const int inserted = list->insert_entry(&entry, position);
  if (inserted < 0) return inserted;
  // 4: loading is no change of the project.
  if (list->change_counter > 0) --list->change_counter;
  return 0;
}
