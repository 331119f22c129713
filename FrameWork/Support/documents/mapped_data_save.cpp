// Saving a document: to its own name through a new file beside it that is
// renamed over the old one, keeping a backup (".bak", numbered backups or
// none) as a link or copy of the old file; or to a new name. Every save is
// durable (flushed before the rename, the folder after it) and leaves the
// old file whole when it fails. Export writes the text elsewhere without
// changing the document.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/mapped_data_detail.h"
#include "FrameWork/Support/files/cloud.h"
#include "FrameWork/Support/files/file_cloud_seam.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_lock_status.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/core/progress_seam.h"
#include "Platform/file_handle.h"
#include "Platform/file_save.h"
#include "Platform/file_system.h"
#include "Platform/folder_watch.h"
#include "Platform/message_bus.h"
#include "Platform/process.h"
#include "Platform/win_error.h"

namespace {

constexpr size_t OUTPUT_BLOCK = 1 << 20;

// The name without its last extension, and the extension without its dot.
void split_name(const std::string& name, std::string* base, std::string* extension) {
  const size_t slash = name.find_last_of("/\\");
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
    *base = name;
    extension->clear();
    return;
  }
  *base = name.substr(0, dot);
  *extension = name.substr(dot + 1);
}

std::string numbered_backup(const std::string& base, const std::string& extension, int n) {
  char number[16];
  std::snprintf(number, sizeof number, " (%02d).bak", n);
  return base + " " + extension + number;
}

// The single backup's name. The base with ".bak" is one backup for every
// file of that base (a.txt and a.csv both claim a.bak, and saving one would
// replace the other's backup): it is used only while no other file of the
// folder can claim it; else the backup is the full name with ".bak" added.
bool ends_with_bak(const std::string& name) {
  if (name.size() < 4) return false;
  const char* tail = name.c_str() + name.size() - 4;
  for (int i = 0; i < 4; ++i) {
    const char c = tail[i] >= 'A' && tail[i] <= 'Z' ? static_cast<char>(tail[i] + 32) : tail[i];
    if (c != ".bak"[i]) return false;
  }
  return true;
}

std::string single_backup(const std::string& base, const std::string& extension) {
  const std::string own = extension.empty() ? base : base + "." + extension;
  const size_t slash = base.find_last_of("/\\");
  const std::string folder = slash == std::string::npos ? "." : base.substr(0, slash + 1);
  const std::string stem = slash == std::string::npos ? base : base.substr(slash + 1);
  const std::string own_name = slash == std::string::npos ? own : own.substr(slash + 1);
  // The folder's names are followed rather than read at each save: a batch
  // saving every file of a large folder would otherwise read it whole once
  // per file. Only a name that begins with the stem can claim the backup,
  // and only those are looked at.
  bool claimed = false;
  const auto claims = [&](const std::string& name) {
    if (claimed || name == own_name || ends_with_bak(name)) return;
    const size_t dot = name.rfind('.');
    if (name == stem || (dot != std::string::npos && name.compare(0, dot, stem) == 0 && dot == stem.size()))
      claimed = true;
  };
  if (!platform::fs_watched_file_names_starting(folder.c_str(), stem, claims)) return base + ".bak";
  return claimed ? own + ".bak" : base + ".bak";
}

int last_error_code() { return static_cast<int>(win_error::get_last() & 0xFFFF); }

// Renames, retrying while another process holds the file.
bool rename_retrying(const std::string& from, const std::string& to) {
  for (int tries = 0; tries < 20; ++tries) {
    if (platform::fs_rename(from.c_str(), to.c_str())) return true;
    if (last_error_code() != 32) return false;
    platform::sleep_milliseconds(100);
  }
  return false;
}

}  // namespace

int mapped_data::save_notify_error(int code) {
  (void)code;
  state |= MD_STATE_ERROR;
  int last = -1;
  for (int i = 0; i < 48 && windows[i] != nullptr; ++i) {
    platform::send_message(windows[i], WM_MD_SAVE_FAILED, 0, reinterpret_cast<LPARAM>(this));
    last = i;
  }
  if (last >= 0) platform::post_message(windows[last], WM_MD_CLOSE_WINDOW, 0, reinterpret_cast<LPARAM>(this));
  return 0;
}

int mapped_data::save_force_close() {
  if (windows[0] != nullptr)
    platform::post_message(windows[0], WM_MD_CLOSE_WINDOW, 0, reinterpret_cast<LPARAM>(this));
  return 0;
}

// What the save wrote of each line: its bytes, and whether a line end
// followed it. The line table itself is only rewritten once the save has
// succeeded (a failed save leaves the document as it was), and in place: a
// large document's table is tens of megabytes, and a second one would be
// fresh memory the system has to clear first.
constexpr uint32_t LINE_END_WRITTEN = 0x80000000u;

// Writes every line to `output` with the save's line ends and notes in
// `written` what went out for each. A document read into memory keeps the
// written bytes in `kept`, its next memory image. The 8-bit lines are taken
// from where they lie (the file's image, the memory image or the working
// memory), a run of them under one lock, without a copy; only a wide line,
// or a line held nowhere in memory, is read into the line buffer.
int mapped_data::save_write_lines(HANDLE output, int flags, std::vector<uint32_t>* written, std::string* kept) {
  const char* line_end = (flags & MD_SAVE_CR_ONLY) ? "\r" : "\r\n";
  const size_t end_size = std::strlen(line_end);
  const bool image = (state & MD_MAP_MEMORY_IMAGE) != 0;
  const auto write_block = [&](const std::string& block) {
    if (image) {
      try {
        kept->append(block);
      } catch (const std::bad_alloc&) {
        return ERROR_MEMORY;
      }
    }
    return file::write(output, block.data(), static_cast<int>(block.size()));
  };
  std::string buffer;
  // One line's text; read_line writes each line with its terminator, so
  // the buffer (3 MB) is not cleared first.
  std::unique_ptr<char[]> text;
  longest_line = 0;
  try {
    text.reset(new char[MD_MAX_LINE_LENGTH * 3 + 8]);
    buffer.reserve(OUTPUT_BLOCK + 16);
    written->assign(static_cast<size_t>(line_count), 0);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  // The run of lines read in place. Its texts stay valid until the next
  // read; each line is in the output buffer before the next one is read. A
  // run ends before a line that must be read into the buffer, so the line
  // after that one starts a new run.
  constexpr int SAVE_RUN = 512;
  const char* run_texts[SAVE_RUN];
  int run_lengths[SAVE_RUN];
  int run_first = 0, run_count = 0;
  // A line's bytes as the save writes them. A line of a file with NUL bytes
  // is read raw during a save (the caller lifts MD_STATE_BINARY) and written
  // with its NULs, by its stored length.
  const auto take_line = [&](int line, const char** at, size_t* bytes) -> int {
    if (save_line_hook == nullptr) {
      if (line < run_first || line >= run_first + run_count) {
        run_count = 0;
        const int n = read_lines_in_place(line, SAVE_RUN, run_texts, run_lengths);
        if (n < 0) return n;
        run_first = line;
        run_count = n;
      }
      if (line < run_first + run_count) {
        *at = run_texts[line - run_first];
        *bytes = static_cast<size_t>(run_lengths[line - run_first]);
        return 0;
      }
    }
    int length = 0;
    if (const int r = read_line(line, text.get(), nullptr, &length); r < 0) return r;
    if (save_line_hook) save_line_hook(this, line, text.get());
    size_t count = std::strlen(text.get());
    if (line < line_count && !(lines[static_cast<size_t>(line)].line_flags & MD_LINE_WIDE) && length > 0 &&
        static_cast<size_t>(length) > count)
      count = static_cast<size_t>(length);
    *at = text.get();
    *bytes = count;
    return 0;
  };
  const char* at = nullptr;
  size_t bytes = 0;
  if (const int r = take_line(0, &at, &bytes); r < 0) return r;
  for (int i = 0; i < line_count; ++i) {
    const bool starts_with_feed = bytes > 0 && at[0] == '\f';
    if (buffer.size() + bytes + end_size > OUTPUT_BLOCK) {
      if (const int r = write_block(buffer); r < 0) return r;
      buffer.clear();
    }
    uint32_t& note = (*written)[static_cast<size_t>(i)];
    note = static_cast<uint32_t>(bytes);
    if (static_cast<int32_t>(bytes) > longest_line) longest_line = static_cast<int32_t>(bytes);
    buffer.append(at, bytes);
    if (state & MD_STATE_ERROR) return ERROR_SOFT | 1;
    const bool overflow = (lines[static_cast<size_t>(i)].line_flags & MD_LINE_OVERFLOW) != 0;
    if (const int r = take_line(i + 1, &at, &bytes); r < 0) return r;
    const bool next_starts_with_feed = bytes > 0 && at[0] == '\f';
    if (!starts_with_feed && !next_starts_with_feed && i + 1 < line_count && !overflow) {
      buffer.append(line_end, end_size);
      note |= LINE_END_WRITTEN;
    }
  }
  if (!buffer.empty()) {
    if (const int r = write_block(buffer); r < 0) return r;
  }
  return 0;
}

// Points every line at its place in the saved text, keeping its attributes,
// data word and user flags; changed lines are marked as saved changes.
void mapped_data::save_place_lines(const std::vector<uint32_t>& written, int flags) {
  const uint64_t end_size = (flags & MD_SAVE_CR_ONLY) ? 1 : 2;
  const uint32_t place = (state & MD_MAP_MEMORY_IMAGE) ? MD_PLACE_MEMORY : MD_PLACE_SOURCE;
  uint64_t position = 0;
  for (size_t i = 0; i < written.size(); ++i) {
    const md_data_entry_s old = lines[i];
    md_data_entry_s entry = old;
    const uint32_t bytes = written[i] & ~LINE_END_WRITTEN;
    entry.text_location = position;
    entry.length = bytes | place;
    uint16_t line_flags = static_cast<uint16_t>(entry.line_flags & (MD_LINE_USER_MASK | MD_LINE_OVERFLOW));
    if (entry.line_flags & (MD_LINE_CHANGED | MD_LINE_SAVED_CHANGE)) line_flags |= MD_LINE_SAVED_CHANGE;
    entry.line_flags = line_flags;
    position += bytes + ((written[i] & LINE_END_WRITTEN) ? end_size : 0);
    // A line the save leaves where it was (the lines of an image before its
    // first change) keeps its entry as it is stored.
    if (entry.text_location == old.text_location && entry.length == old.length && entry.line_flags == old.line_flags)
      continue;
    lines.set(i, entry);
  }
}

int mapped_data::save(const char* target, int flags, progress* progress_object) {
  (void)progress_object;
  const bool silent = quiet() || (flags & MD_SAVE_SILENT);
  if (state & MD_STATE_GIVEN_HANDLE) {
    if (!silent) mb::internal("mapped_data::save", 1, -1);
    return ERROR_CONDITION;
  }
  auto_mutex hold(&lock);
  if ((state & MD_STATE_ERROR) || file.is_in_error_state()) return ERROR_SOFT | 1;
  const std::string own = is_untitled() ? "" : current_name;
  const bool has_target = target != nullptr && target[0] != 0;
  const bool own_name = !has_target || (!own.empty() && own == target);

  // NUL bytes read as "~" but are saved as they are: the lines are read
  // raw while they are written, and the saved file reads as this one did.
  // A wide line's NUL would end its converted text, so a document with
  // wide lines keeps the "~" and is not saved over its source.
  bool nul_bytes = (state & MD_STATE_BINARY) != 0;
  for (int i = 0; nul_bytes && i < line_count; ++i)
    if (lines[static_cast<size_t>(i)].line_flags & MD_LINE_WIDE) nul_bytes = false;
  // Saves that would lose text are refused before anything is written.
  if (own_name && (state & MD_STATE_BINARY) && !nul_bytes && !own.empty()) {
    if (!silent) mb::ok("The document holds NUL characters that read as \"~\"; saving it over its source would lose them. Save it under another name.", "X");
    return ERROR_CONDITION | 6;
  }
  if (!(state & MD_MAP_UTF_8_OUTPUT) && !(flags & MD_SAVE_ACCEPT_ANSI_LOSS)) {
    // The line buffers (about 7 MB) are taken only when a wide line is
    // found, and left uninitialised: each conversion writes its own text.
    std::unique_ptr<char16_t[]> wide, back;
    std::unique_ptr<char[]> narrow;
    for (int i = 0; i < line_count; ++i) {
      if (!(lines[static_cast<size_t>(i)].line_flags & MD_LINE_WIDE)) continue;
      if (!wide) {
        try {
          wide.reset(new char16_t[MD_MAX_LINE_LENGTH + 1]);
          back.reset(new char16_t[MD_MAX_LINE_LENGTH + 1]);
          narrow.reset(new char[MD_MAX_LINE_LENGTH * 3 + 8]);
        } catch (const std::bad_alloc&) {
          return ERROR_MEMORY;
        }
      }
      int length = 0;
      if (const int r = read_line(i, wide.get(), nullptr, &length); r < 0) return r;
      unicode::unicode_map_to_ansi(wide.get(), narrow.get(), 0);
      unicode::map_ansi_to_unicode(narrow.get(), back.get(), MD_MAX_LINE_LENGTH + 1);
      if (std::u16string(wide.get()) != std::u16string(back.get())) {
        if (!silent)
          mb::ok("The document holds characters that Windows-1252 cannot hold; saving would replace them. Save it as UTF-8.", "X");
        return ERROR_CONDITION | 7;
      }
    }
  }

  // A released source that changed on disk since it was read: ask first.
  if (own_name && (state & MD_STATE_SOURCE_RELEASED) && has_source_file_changed(nullptr) == 1 && !silent) {
    const int answer = mb::ok_cancel(nullptr, 7035, own.c_str());
    if (answer != mb::IDOK) return ERROR_CANCEL;
  }

  // Preparation: the edit log, the save mode and the output.
  const dll_control_s* app = support::app();
  if ((app->flags & md_detail::APP_OPEN_STATUS) && (state & MD_MAP_OPEN_STATUS) && !own.empty())
    file::reset_file_open_status(own.c_str());
  if ((app->flags & md_detail::APP_EDIT_LOG) && ((flags & MD_SAVE_EDIT_LOG) || (state & MD_MAP_EDIT_LOG))) {
    const bool save_as = has_target && own != target;
    if (!own.empty()) {
      char elapsed[64] = {};
      date::seconds_to_time(static_cast<int>(md_detail::now_seconds() - time_opened), elapsed);
      std::string text = "Edit Time: " + std::string(elapsed) + ", Saved Edits: " + std::to_string(edits_since_save);
      if (save_as) {
        text += ", Saved As: " + std::string(target);
        file::edit_log_add_transaction(own.c_str(), "saved as", text.c_str());
        file::edit_log_add_transaction(own.c_str(), "close", "");
      } else {
        file::edit_log_add_transaction(own.c_str(), "save", text.c_str());
      }
    }
    if (save_as) {
      const std::string text = own.empty() ? "Create from New Window" : "Save As from " + own;
      file::edit_log_add_transaction(target, "create", text.c_str());
    }
    state |= MD_MAP_EDIT_LOG;
  }
  int mode = -1;
  std::string output_name;
  if (own.empty()) {
    if (target == nullptr || target[0] == 0) {
      if (!silent) mb::internal("mapped_data::save_backup_setup", target == nullptr ? 1 : 2, -1);
      return ERROR_CONDITION | (target == nullptr ? 1 : 2);
    }
    mode = 0;
    output_name = target;
  } else if (!own_name) {
    mode = 1;
    output_name = target;
  } else {
    if ((state & MD_STATE_READ_ONLY) && !(flags & MD_SAVE_OVER_READ_ONLY)) {
      md_detail::show_message(silent, 7032);
      return ERROR_CANCEL | 5;
    }
    // A cloud file is replaced through the cloud layer, not renamed.
    mode = file.is_file_cloud() ? 3 : 2;
  }
  std::string base, extension;
  split_name(own, &base, &extension);
  // The mode the source is held with after the save (write access, reading
  // shared when the document shares its file).
  const int reopen_mode = (state & MD_STATE_SHARE_OPEN) || (flags & MD_SAVE_REOPEN_SHARED) ? 0x11 : 0x1;
  int code = 0;
  HANDLE output = INVALID_HANDLE_VALUE;
  // The own file is saved beside itself: a new file under a unique name,
  // renamed over the old one only once it is whole, so that the old file
  // (and the link or device its name stands for) is never harmed.
  platform::file_save own_save;
  if (mode == 3) {
    char temporary[file_object::NAME_SIZE] = {};
    code = file::get_temp_filename(temporary, nullptr, "mapped_data.sav");
    if (code >= 0) output = file::create(temporary, file::FO_WRITE, &code);
    if (output == INVALID_HANDLE_VALUE) {
      if (temporary[0]) platform::file_delete(temporary);
      if (!silent) mb::ok(nullptr, 7040, code & 0xFFFF, "");
      return code | ERROR_WINDOWS_API;
    }
    output_name = temporary;
  } else if (mode == 2) {
    output_name = own;
    if (!own_save.begin(own.c_str())) {
      code = last_error_code();
      if (!silent) mb::ok(nullptr, 7040, code, "");
      return ERROR_FILE | ERROR_CT_WINDOWS | ERROR_WINDOWS_API | code;
    }
    output = own_save.handle();
  } else {
    output = file::create(output_name.c_str(), file::FO_WRITE | file::FO_DELAY_CREATE, &code);
    if (output == INVALID_HANDLE_VALUE) {
      md_detail::show_message(silent, 7043, output_name.c_str());
      return mode == 0 ? (ERROR_FILE | 0x400000 | (code & 0xFFFF)) : (code | ERROR_SOFT);
    }
  }

  // Writing: all lines into the output, flushed to the disk.
  std::vector<uint32_t> written;
  std::string kept;
  if (nul_bytes) state &= ~MD_STATE_BINARY;
  int result = save_write_lines(output, flags, &written, &kept);
  if (nul_bytes) state |= MD_STATE_BINARY;
  // A save flushes its new file itself when it is put in place.
  if (result == 0 && mode != 2 && !platform::is_save_handle(output) && !platform::file_flush(output))
    result = ERROR_FILE_IO | last_error_code();
  if (mode == 2) {
    if (result < 0) own_save.abandon();
  } else if (mode == 3) {
    file::close(output);
    if (result < 0) platform::file_delete(output_name.c_str());
  } else {
    // A new name: the file is put in place when it is closed, or dropped.
    result = file::finish(output, result);
  }
  if (result < 0) {
    md_detail::show_message(silent, 7041);
    return result;
  }

  // Finishing: backups and the new file in place for the own name.
  if (mode == 2) {
    // A failure here left the old file (and its backups) as they were.
    if (const int r = save_own_file(&own_save, base, extension, flags, reopen_mode); r < 0) {
      md_detail::show_message(silent, 7041);
      return r;
    }
  } else if (mode == 3) {
    // The output becomes the cloud file's local copy, then goes up.
    source_cache_size = 0;
    source_image.unmap();
    if (const int r = file.replace_file(output_name.c_str(), INVALID_HANDLE_VALUE); r < 0) {
      platform::file_delete(output_name.c_str());
      md_detail::show_message(silent, 7039);
      return r;
    }
    if (file_cloud::is_cloud_handle(file.handle)) {
      if (const int r = file_cloud::file_update(file.handle); r < 0) {
        md_detail::show_message_code(silent, 7042, r);
        return r;
      }
    }
  }

  // The document now reads from the saved text.
  const std::string saved_name = mode == 2 || mode == 3 ? own : output_name;
  if (state & MD_MAP_MEMORY_IMAGE) memory_image.swap(kept);
  for (size_t i = 0; i < lines.size(); ++i) {
    const md_data_entry_s old = lines[i];
    if ((old.length & MD_PLACE_MASK) == MD_PLACE_WORKING)
      give_back(old.length, old.text_location, md_detail::text_bytes(old));
  }
  save_place_lines(written, flags);
  if (mode == 2 && file.is_file_open()) {
    // The saved file was taken over open (save_own_file).
    file.reset_error_state();
    source_name = saved_name;
    current_name = file.file_name;
  } else if (mode != 3) {
    file.close();
    file.reset_error_state();
    int open_code = 0;
    if (file.open(saved_name.c_str(), reopen_mode, &open_code, nullptr) != 0 &&
        file.open(saved_name.c_str(), 0x10, &open_code, nullptr) != 0) {
      md_detail::show_message_code(silent, 7033, open_code & 0xFFFF);
      return open_code | ERROR_FILE_EXTERNAL;
    }
    source_name = saved_name;
    current_name = file.file_name;
  } else {
    file.update_actual_file_stats();
  }
  source_cache_size = 0;
  source_image.unmap();
  state &= ~(MD_STATE_READ_ONLY | MD_STATE_SOURCE_RELEASED);
  // The saved file holds the same NULs, which still read as "~".
  if (!nul_bytes) state &= ~MD_STATE_BINARY;
  state &= ~MD_STATE_ENCODING_MASK;
  if ((app->flags & md_detail::APP_OPEN_STATUS) && (state & MD_MAP_OPEN_STATUS))
    file::set_file_open_status(current_name, title, nullptr, nullptr);
  edits_since_save = 0;
  if (const int r = frj_reset(); r < 0) return r;
  if (change_notice_hook) change_notice_hook(this, 0);
  for (int i = 0; i < 48 && windows[i] != nullptr; ++i)
    platform::send_message(windows[i], WM_MD_SAVED, 0, reinterpret_cast<LPARAM>(this));
  if (!(flags & MD_SAVE_NO_APP_NOTICE) && app->hwFrame != nullptr)
    platform::send_message(app->hwFrame, WM_MD_SAVED_APP, total_edits, reinterpret_cast<LPARAM>(current_name));
  return 0;
}

// Keeps the backups the flags ask for (by a hard link or a copy of the old
// file, never by renaming it away), then puts the new file in place while the
// old one is still held: the new one gets the document's share rules before
// it takes the name, and the document reads from it from then on.
int mapped_data::save_own_file(platform::file_save* own_save, const std::string& base, const std::string& extension,
                               int flags, int reopen_mode) {
  const auto failed = [&] {
    const int code = last_error_code();
    own_save->abandon();
    return ERROR_FILE_IO | code;
  };
  if (!(flags & MD_SAVE_NO_BACKUP)) {
    std::string backup;
    if (!(flags & MD_SAVE_NUMBERED_BACKUPS)) backup = single_backup(base, extension);
    if (flags & MD_SAVE_NUMBERED_BACKUPS) {
      const int n = (flags & MD_SAVE_BACKUP_COUNT_MASK) ? (flags & MD_SAVE_BACKUP_COUNT_MASK) : 15;
      platform::file_delete(numbered_backup(base, extension, n - 1).c_str());
      for (int k = n; k >= 1; --k) {
        platform::file_delete(numbered_backup(base, extension, k).c_str());
        rename_retrying(numbered_backup(base, extension, k - 1), numbered_backup(base, extension, k));
      }
      backup = numbered_backup(base, extension, 0);
    }
    if (!own_save->keep_backup(backup.c_str())) return failed();
  }
  platform::file_open_request held;
  held.read = held.write = true;
  held.share_read = (reopen_mode & 0x10) != 0;
  held.share_write = (reopen_mode & 0x20) != 0;
  const bool in_place = own_save->in_place();
  if (!in_place && !own_save->hold_share(held)) return failed();
  HANDLE saved = own_save->commit_keeping_open();
  if (saved == INVALID_HANDLE_VALUE) return ERROR_FILE_IO | last_error_code();
  source_cache_size = 0;
  source_image.unmap();
  file.close();
  if (in_place) {
    platform::file_close(saved);  // a device or pipe: reopened as before
    return 0;
  }
  if (const int r = file.adopt_saved_file(saved, reopen_mode); r < 0) {
    platform::file_close(saved);
    return r;
  }
  return 0;
}

int mapped_data::export_file(HANDLE handle, int flags) {
  const char* line_end = (flags & MD_SAVE_CR_ONLY) ? "\r" : "\r\n";
  std::string buffer;
  std::vector<char> text(MD_MAX_LINE_LENGTH * 3 + 8);
  int length = 0;
  if (const int r = read_line(0, text.data(), nullptr, &length); r < 0) return r;
  for (int i = 0; i < line_count; ++i) {
    const bool feed = text[0] == '\f';
    buffer.append(text.data());
    if (buffer.size() >= OUTPUT_BLOCK) {
      if (const int r = file::write(handle, buffer.data(), static_cast<int>(buffer.size())); r < 0) return r;
      buffer.clear();
    }
    if (state & MD_STATE_ERROR) return ERROR_SOFT | 1;
    bool continues = false;  // cut at the maximum length: joined again, as a save does
    {
      auto_mutex hold(&lock);
      continues = is_overflow_flag_set(i) != 0;
    }
    if (const int r = read_line(i + 1, text.data(), nullptr, &length); r < 0) return r;
    if (!feed && text[0] != '\f' && i + 1 < line_count && !continues) buffer += line_end;
  }
  if (!buffer.empty()) return file::write(handle, buffer.data(), static_cast<int>(buffer.size()));
  return 0;
}

int mapped_data::export_file(const char* name, int flags) {
  int code = 0;
  HANDLE handle = file::create(name, file::FO_WRITE | file::FO_DELAY_CREATE, &code);
  if (handle == INVALID_HANDLE_VALUE) return code | ERROR_SOFT;
  // A failed export drops the save: the old file stays as it was.
  return file::finish(handle, export_file(handle, flags));
}

// Form feeds get line ends around them here, as in any other line; a line
// cut at the maximum length still joins its continuation, or the text would
// come back with a line end inside a line the file held whole.
int mapped_data::export_to_pool(xStringPool* pool) {
  std::vector<char> text(MD_MAX_LINE_LENGTH * 3 + 8);
  auto_mutex hold(&lock);
  for (int i = 0; i < line_count; ++i) {
    int length = 0;
    if (const int r = read_line(i, text.data(), nullptr, &length); r < 0) return r;
    if (i > 0 && !is_overflow_flag_set(i - 1)) {
      if (const int r = pool->append_string_line_ending(); r < 0) return r;
    }
    if (const int r = pool->append_string(text.data()); r < 0) return r;
  }
  return 0;
}
