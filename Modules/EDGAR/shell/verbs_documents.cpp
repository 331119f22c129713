// The EDGAR module's document verbs: CreateProject, InsertDocument (with
// the file it may make first), PutDocument, DeleteDocument, RenameDocument,
// SetEntryProperties and GetDocument, over the project's document list.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Frame/frame/command_line.h"
#include "FrameWork/Graphics/image/image.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/filelist/pfl_class.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_copy.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/strings/xstring_parameter.h"
#include "Modules/EDGAR/shell/verbs.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"

namespace qvxedgar_verbs {

namespace {

// Limits count bytes without the ending zero and are inclusive: a Type of 20 passes, one of 21 is
// refused. The name limit of 4095 leaves room for the zero in the 4096-byte path buffers used
// below.
constexpr int DOC_TYPE_LIMIT = 20;
constexpr int DOC_DESCRIPTION_LIMIT = 255;
constexpr int DOC_NAME_LIMIT = 4095;

// The folder of the Project, ending with a delimiter; empty without one.
std::string doc_project_folder(const command_line* line) {
  // A Project value with no delimiter also gives an empty result, because folder_of finds no
  // folder in it; callers treat that as a missing path.
  return line->project && line->project[0] ? folder_of(line->project) : std::string();
}

// The entry name of a path: the bare file name when its folder is `base`
// (case ignored), else the path as given.
std::string doc_entry_name(const char* path, const std::string& base) {
  // With base "C:\proj\", "C:\Proj\a.htm" becomes "a.htm", while "C:\proj\img\a.jpg" stays whole
  // because its folder is longer than the base. A bare name has an empty folder and passes through
  // unchanged.
  const std::string folder = folder_of(path);
  if (!folder.empty() && !base.empty() && same_text_nc(folder.c_str(), base.c_str())) return bare_name(path);
  return path;
}

// The n-th (from 0) value of a named parameter in command-line order; null
// when there is none or it has no value.
const char* doc_nth_parameter(command_line* line, const char* name, int n) {
  // A parameter given without a value still takes up its place in the count, so a later Type or
  // Description stays matched to its own file. Each search resumes one past the last hit.
  int at = 0;
  for (int i = 0;; ++i) {
    const int found = line->find_parameter(name, at);
    if (found < 0) return nullptr;
    if (i == n) return line->parameters[found].value;
    at = found + 1;
  }
}

// Only bits 12 to 15 decide: 0x3001 shifted right by 12 and masked gives 3, so it counts as an
// image whatever the low twelve bits hold. Higher bits are masked away.
bool doc_is_image(uint32_t file_type) { return ((file_type >> 12) & 0xF) == 3; }

// Writes content as the whole of the file; empty content skips the write and leaves an empty file.
// The answer is that of file::finish, which is handed the write's error, or 0 when the write went
// through.
int doc_write_whole(const std::string& path, const std::string& content) {
  int result = 0;
  HANDLE file = file::create(path.c_str(), file::FO_WRITE, &result);
  // ERROR_FILE_IO stands in when the create fails without setting a negative result, so that a
  // failed create cannot be answered as success.
  if (file == INVALID_HANDLE_VALUE) return result < 0 ? result : ERROR_FILE_IO;
  const int written = content.empty() ? 0 : file::write(file, content.data(), int(content.size()));
  return file::finish(file, written < 0 ? written : 0);
}

// Reads the file into content in blocks of 64 KB. On false, error is set, and content may hold the
// part read before the failure, so a caller must not use it then.
bool doc_read_whole(const char* path, std::string* content, int* error) {
  int result = 0;
  HANDLE file = file::open(path, file::FO_READ | file::FO_SHARE_READ, &result);
  if (file == INVALID_HANDLE_VALUE) {
    *error = result < 0 ? result : ERROR_FILE_IO;
    return false;
  }
  content->clear();
  char buffer[65536];
  for (;;) {
    int done = 0;
    result = file::read(file, buffer, int(sizeof buffer), &done);
    // Appended before the result is looked at, since the call that reports the end of the data may
    // also have delivered the last bytes.
    if (done > 0) content->append(buffer, size_t(done));
    if (result == ERROR_EOD) break;
    if (result < 0) {
      file::close(file);
      *error = result;
      return false;
    }
    // A read that succeeds with no bytes also ends the loop; without this it could turn forever.
    if (done <= 0) break;
  }
  file::close(file);
  return true;
}

// InsertDocument's CreateFile: 0 after "Message: Created file", or the
// answer after its lines.
int doc_create_file(command_line* line, const char* value, const std::string& base, const char* in) {
  // The value has the form kind:detail, where detail is a template path for html and the
  // dimensions for image. Both buffers have the sizes passed to the split.
  std::vector<char> kind(256), detail(4096);
  int position = 0;
  const int split = xString::split_parameter_value(value ? value : "", kind.data(), detail.data(), &position, 256,
                                                   4096, ":");
  // Taken together, these three tests clear both parts on a negative result, keep only the kind on
  // 0, and keep the detail from 1 upward. An empty kind is then chosen from the extension.
  if (split < 0 && split != ERROR_EOD) kind[0] = 0;
  if (split < 1) detail[0] = 0;
  if (split == ERROR_EOD) kind[0] = 0;
  // A bare name is created in the project folder; a name with a delimiter or drive colon is used
  // as it stands.
  const std::string target = has_path_character(in) ? std::string(in) : base + in;
  const std::string extension = extension_of(target.c_str());
  std::string type = kind.data();
  // The extension decides only when no kind was given. With an extension outside these four the
  // type stays empty and ends at the "Unknown 'CreateFile' type" answer.
  if (type.empty()) {
    if (extension == ".jpg" || extension == ".gif") type = "image";
    if (extension == ".txt") type = "text";
    if (extension == ".htm") type = "html";
  }
  // Shared by the failures of reading and writing: names the target and the code in the result
  // file, then answers that code through fail.
  const auto write_failed = [&](int code) {
    line->result_print("Message: File - %s", target.c_str());
    line->result_print("Message: Error - 0x%08X", static_cast<uint32_t>(code));
    return fail(line, "'CreateFile' Failed", code);
  };
  if (same_text_nc(type.c_str(), "text")) {
    if (const int r = doc_write_whole(target, std::string()); r < 0) return write_failed(r);
  } else if (same_text_nc(type.c_str(), "html")) {
    std::string content;
    int error = 0;
    // A template named by the caller must be readable, or the verb fails. The default template is
    // optional: when it cannot be read, a message is written and a built-in empty paragraph takes
    // its place.
    if (detail[0]) {
      if (!doc_read_whole(detail.data(), &content, &error)) return write_failed(error);
    } else {
      const dll_control_s* record = support::app();
      std::string template_name = record ? record->template_path : "";
      // The folder may be stored with or without its last delimiter; an empty folder gets none, so
      // the name does not turn into a path from the root.
      if (!template_name.empty() && template_name.back() != '/' && template_name.back() != '\\') template_name += '/';
      template_name += "Page View New.htm";
      if (!doc_read_whole(template_name.c_str(), &content, &error)) {
        line->result_print("Message: Bad Template 0x%08X - %s", static_cast<uint32_t>(error), template_name.c_str());
        // Assignment replaces whatever a broken-off read had already put into content.
        content = "<P STYLE=\"margin: 0pt\">&nbsp;</P>\r\r";
      }
    }
    if (const int r = doc_write_whole(target, content); r < 0) return write_failed(r);
  } else if (same_text_nc(type.c_str(), "image")) {
    // Without a detail the picture is 100 by 100.
    int width = 100, height = 100;
    if (detail[0]) {
      int w = 0, h = 0;
      char x = 0, rest = 0;
      // The fourth conversion exists to catch trailing text. "640x480" fills three values and
      // passes; "640x480p" fills four and "640" only one, so both are refused. Each side must lie
      // between 1 and 65535.
      if (std::sscanf(detail.data(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') || w <= 0 ||
          h <= 0 || w > 65535 || h > 65535) {
        line->result_print("Message: Bad dimension specification");
        return fail(line, "'CreateFile' Failed", ERROR_SYNTAX);
      }
      width = w;
      height = h;
    }
    // The extension picks the export format, so it must be one of these two even when the kind was
    // given as image. The check comes before the picture is created.
    if (extension != ".jpg" && extension != ".gif") return fail(line, "'CreateFile' Bad Image Type", ERROR_SYNTAX);
    image picture;
    int result = picture.create(width, height, 0xFFFFFF);
    if (result < 0) {
      line->result_print("Message: Image Error - 0x%08X", static_cast<uint32_t>(result));
      return fail(line, "'CreateFile' Failed", result);
    }
    result = extension == ".jpg" ? picture.export_jpeg(target.c_str(), 75, 96)
                                 : picture.export_gif(target.c_str(), int(0x10000400u), 0xFFFFFF);
    // A picture that cannot be written is reported as a text file would be.
    if (result < 0) return write_failed(result);
  } else {
    return fail(line, "Unknown 'CreateFile' type", ERROR_SYNTAX);
  }
  line->result_print("Message: Created file %s", target.c_str());
  return 0;
}

// The texts of one new entry, kept while it is inserted.
struct doc_new_entry {
  std::string name, type, description;
};

// The record borrows its pointers from texts and copies nothing. Fields without a value get an
// empty string rather than null, and both links are set to -1 because 0 would be a valid index.
pdb_entry_s doc_entry_record(const doc_new_entry& texts) {
  pdb_entry_s entry{};
  entry.name = const_cast<char*>(texts.name.c_str());
  entry.document_type = const_cast<char*>(texts.type.c_str());
  entry.description = const_cast<char*>(texts.description.c_str());
  entry.comment = const_cast<char*>("");
  entry.edit_status = const_cast<char*>("");
  entry.switches = const_cast<char*>("");
  entry.parent_index = -1;
  entry.dependency_link = -1;
  return entry;
}

// A failed read of the file's data does not stop the insertion; it only marks the entry, and the
// callers look at the flags afterwards to report an error.
void doc_read_file_data(pdb_class* files, pdb_entry_s* entry) {
  if (files->update_file_data(entry, nullptr, 0, 1) < 0) entry->flags |= PDB_FLAG_REFRESH_FAILED;
}

}  // namespace

// DocumentNumber is checked first, for syntax, then range, and only then for a conflict with
// InFile. So a number out of range together with an InFile gets the range error. The index is
// written only when 0 is answered.
int choose_entry(verb_call& call, int* index, pfl_class* list) {
  command_line* line = call.line;
  const char* number = line->get_parameter_value("DocumentNumber");
  const char* in = infile(line);
  if (number) {
    long long n = 0;
    if (!read_decimal(number, &n)) return fail(line, "Syntax Error Parameter DocumentNumber", ERROR_SYNTAX);
    const int count = list ? list->entry_count() : call.files->entry_count();
    // Numbers count from 1 and indexes from 0: in a list of 5, "1" gives index 0, "5" gives index
    // 4, and "0" and "6" are refused.
    if (n < 1 || n > count) return fail(line, "Invalid Document Number (out of range)", ERROR_SYNTAX);
    if (in) return fail(line, "Conflict in Parameters", ERROR_SYNTAX);
    *index = int(n - 1);
    return 0;
  }
  if (in) {
    // Only a bare file name is accepted here, unlike in delete_document, which passes InFile to
    // the search as given.
    if (has_path_character(in)) return fail(line, "Syntax Error Parameter InFile (path specified)", ERROR_SYNTAX);
    const int found = list ? list->find_entry(in) : call.files->find_entry(in);
    if (found < 0) return fail(line, "File Not in Project", ERROR_SYNTAX);
    *index = found;
    return 0;
  }
  return fail(line, "Must Specify DocumentNumber or InFile", ERROR_SYNTAX);
}

// Works in two passes: the first gathers and checks the texts of all input files, the second
// inserts them. A Type or Description that is too long therefore ends the verb before any entry is
// added.
int create_project(verb_call& call) {
  command_line* line = call.line;
  // The folder of OutFile takes precedence over that of Project. It becomes the base that entry
  // names are shortened against and that file data is read from.
  const std::string base = outfile(line) ? folder_of(outfile(line)) : doc_project_folder(line);
  if (base.empty()) return fail(line, "Parameter Missing Path 'Project/Output'", ERROR_SOFT);
  call.files->initialize();
  call.project->clear_data();
  const char* form = line->get_parameter_value("Form");
  const char* form_type = line->get_parameter_value("FormType");
  // Form and FormType are two names for one value. Giving both is a conflict even when they agree.
  if (form && form_type) return fail(line, "Conflicting Parameter 'Form/FormType'", ERROR_SYNTAX);
  if (!form) form = form_type;
  if (!form || !form[0]) return fail(line, "Missing Parameter 'Form/FormType'", ERROR_SYNTAX);
  // The name is cut to 31 characters and its ASCII letters are raised before the lookup, so "10-k"
  // is looked up as "10-K".
  std::string name(form, std::min<size_t>(std::strlen(form), 31));
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  const int found = qvxedgar_man::instance().lookup_form_type(name.c_str());
  if (found < 0) return fail(line, "Invalid Value for 'Form/FormType'", ERROR_SYNTAX);
  call.project->fSubmissionType = found;

  std::vector<doc_new_entry> prepared;
  for (int i = 0; i < line->input_file_count; ++i) {
    const char* in = line->input_files[i];
    // Empty input names are passed over and do not use up a Type or Description: the counter n
    // below is the number of names accepted so far, not the position on the command line.
    if (!in || !in[0]) continue;
    doc_new_entry entry;
    entry.name = doc_entry_name(in, base);
    const int n = int(prepared.size());
    const char* type = doc_nth_parameter(line, "Type", n);
    const char* description = doc_nth_parameter(line, "Description", n);
    entry.type = type ? type : "";
    entry.description = description ? description : "";
    if (entry.type.size() > DOC_TYPE_LIMIT) {
      line->result_print("Message: Error in 'Type' Parameter %3d", n + 1);
      return fail(line, "'Type' Parameter Too Large", ERROR_SYNTAX);
    }
    if (entry.description.size() > DOC_DESCRIPTION_LIMIT) {
      line->result_print("Message: Error in 'Description'Parameter %3d", n + 1);
      return fail(line, "'Description' Parameter Too Large", ERROR_SYNTAX);
    }
    prepared.push_back(std::move(entry));
  }
  // Set before the file data is read and put back on both ways out of the loop, the early return
  // after a failed insertion included. A new exit added here has to do the same.
  call.files->set_base_path(base.c_str());
  int added = 0;
  for (size_t i = 0; i < prepared.size(); ++i) {
    const int n = int(i) + 1;
    // The record points into prepared[i]. This holds because the vector no longer grows or moves
    // its strings once the second pass has begun.
    pdb_entry_s entry = doc_entry_record(prepared[i]);
    doc_read_file_data(call.files, &entry);
    const char* shown = prepared[i].name.c_str();
    // The type is known only after doc_read_file_data has run. Images are tested before
    // duplicates, so an image whose name is already in the list is reported as ignored.
    if (doc_is_image(entry.file_type)) {
      line->result_print("Message: %03d - %s Image Ignored", n, shown);
    } else if (call.files->find_entry(shown) >= 0) {
      line->result_print("Message: %03d - %s Duplicate File", n, shown);
    } else {
      // The message number n counts prepared files, while added counts inserted ones. If the
      // second of three files is an image, the messages run 001, 002, 003 and the other two go to
      // positions 0 and 1, leaving no gap.
      const int result = call.files->insert_entry(&entry, added);
      if (result < 0) {
        call.files->set_base_path_to_default();
        return result;
      }
      ++added;
      line->result_print("Message: %03d - %s added to project", n, shown);
      // An entry with a file error stays in the project and does not change the verb's answer; it
      // only gets this second line.
      if (entry.flags & PDB_FLAG_ERROR_MASK)
        line->result_print("Message: %03d - %s (File Error %d)", n, shown, int(entry.flags & PDB_FLAG_ERROR_MASK));
    }
  }
  call.files->set_base_path_to_default();
  return 0;
}

// Parameters are checked before anything is created or inserted, so a bad Type, Description or
// DocumentNumber leaves both the disk and the list as they were.
int insert_document(verb_call& call) {
  command_line* line = call.line;
  const std::string base = doc_project_folder(line);
  if (base.empty()) return fail(line, "Parameter Missing Path 'Project'", ERROR_SOFT);
  const char* in = infile(line);
  if (!in) return fail(line, "'InFile' Parameter Required", ERROR_SYNTAX);
  doc_new_entry texts;
  const char* type = line->get_parameter_value("Type");
  const char* description = line->get_parameter_value("Description");
  texts.type = type ? type : "";
  texts.description = description ? description : "";
  if (texts.type.size() > DOC_TYPE_LIMIT) return fail(line, "'Type' Parameter Too Large", ERROR_SYNTAX);
  if (texts.description.size() > DOC_DESCRIPTION_LIMIT)
    return fail(line, "'Description' Parameter Too Large", ERROR_SYNTAX);
  int position = -1;
  if (const char* number = line->get_parameter_value("DocumentNumber")) {
    long long n = 0;
    if (!read_decimal(number, &n)) return fail(line, "Syntax Error Parameter 'DocumentNumber'", ERROR_SYNTAX);
    if (n < 1) return fail(line, "Invalid 'DocumentNumber' (out of range)", ERROR_SYNTAX);
    // A number past the end is not an error here; it gives -1, as when no number is given. With 5
    // entries, "3" becomes position 2, "5" position 4, and "6" becomes -1.
    position = n - 1 >= call.files->entry_count() ? -1 : int(n - 1);
  }
  // find_parameter tells whether CreateFile is present at all, as it may come without a value. The
  // file has to be made before doc_read_file_data, which reads the new entry's file.
  if (line->find_parameter("CreateFile", 0) >= 0) {
    const int made = doc_create_file(line, line->get_parameter_value("CreateFile"), base, in);
    if (made < 0) return made;
  }
  texts.name = doc_entry_name(in, base);
  pdb_entry_s entry = doc_entry_record(texts);
  doc_read_file_data(call.files, &entry);
  if (call.files->find_entry(texts.name.c_str()) >= 0) {
    line->result_print("Message: %s Duplicate File", texts.name.c_str());
    return ERROR_SOFT;
  }
  const int result = call.files->insert_entry(&entry, position);
  if (result < 0) return result;
  // The entry has already been inserted and stays in the list; the soft error only tells the
  // caller that its file has a problem. UpdateDocuments is not run in that case.
  if (entry.flags & PDB_FLAG_ERROR_MASK) {
    line->result_print("Message: Entry %s In Error (File Error %d)", texts.name.c_str(),
                       int(entry.flags & PDB_FLAG_ERROR_MASK));
    return ERROR_SOFT;
  }
  line->result_print("Message: %s added to project", texts.name.c_str());
  if (line->find_parameter("UpdateDocuments", 0) >= 0) return update_documents(call, true);
  return 0;
}

// Replaces the file of a document already in the project, and optionally its type and description.
// InFile is searched as given, then relative to the project folder, then by bare name; only the
// last two can lead to a copy.
int put_document(verb_call& call) {
  command_line* line = call.line;
  const std::string base = doc_project_folder(line);
  if (base.empty()) return fail(line, "Parameter Missing Path 'Project'", ERROR_SOFT);
  const char* in = infile(line);
  if (!in) return fail(line, "'InFile' Parameter Required", ERROR_SYNTAX);
  pdb_class* files = call.files;
  int index = files->find_entry(in);
  bool other_way = false;
  if (index < 0) {
    const std::string folder = folder_of(in);
    if (!folder.empty()) {
      // Relative to the project folder, else by its bare name.
      char relative[4096] = "";
      std::snprintf(relative, sizeof relative, "%s", in);
      // The comparison avoids a second search for the same text when the path was not changed.
      if (file::make_path_relative(base.c_str(), relative) >= 0 && std::strcmp(relative, in) != 0)
        index = files->find_entry(relative);
      if (index < 0) index = files->find_entry(bare_name(in));
      // Records that the entry was found under a different name than the one given, so InFile may
      // be a file outside the project that has to be copied in.
      other_way = index >= 0;
    }
    if (index < 0) return fail(line, "Target file not in project 'InFile'", ERROR_SOFT);
  }
  char document_path[4096] = "";
  files->get_qualified_filename(index, document_path, 0);
  // InFile may still be the document itself, written with its full path. Comparing the paths keeps
  // the file from being copied onto itself.
  if (other_way && !same_text_nc(document_path, in)) {
    line->result_print("Message: Copy File '%s' to '%s'", in, document_path);
    const int copied = file::copy_file(in, document_path);
    if (copied < 0) return failf(line, copied, "Error Copying File (%s)", windows_error_text(copied).c_str());
  }
  const char* type = line->get_parameter_value("Type");
  const char* description = line->get_parameter_value("Description");
  // The edit holds pointers into the two local strings, so these must live until
  // update_entry_properties returns. A parameter that was not given leaves its field null, which
  // sets it apart from one given as empty.
  if (type || description) {
    pdb_entry_edit_s edit{};
    std::string type_text = type ? type : "", description_text = description ? description : "";
    if (type) edit.document_type = type_text.data();
    if (description) edit.description = description_text.data();
    const int result = files->update_entry_properties(index, &edit);
    if (result < 0) return result;
  }
  // The full update replaces the refresh of the single entry below, and its answer becomes that of
  // the verb.
  if (line->find_parameter("UpdateDocuments", 0) >= 0) return update_documents(call, true);
  // The project folder is the base only while this one entry is read; the default is put back
  // right after. The result of the read does not affect the answer.
  files->set_base_path(base.c_str());
  files->update_file_data(files->entry(index), nullptr, 0, 1);
  files->set_base_path_to_default();
  return 0;
}

int delete_document(verb_call& call) {
  command_line* line = call.line;
  pdb_class* files = call.files;
  const char* number = line->get_parameter_value("DocumentNumber");
  const char* in = infile(line);
  int index = -1;
  if (number) {
    long long n = 0;
    if (!read_decimal(number, &n)) return fail(line, "Syntax Error Parameter 'DocumentNumber'", ERROR_SYNTAX);
    if (n < 1 || n > files->entry_count()) return fail(line, "Invalid 'DocumentNumber' (out of range)", ERROR_SYNTAX);
    if (in) return fail(line, "Conflict in Parameters", ERROR_SYNTAX);
    index = int(n - 1);
  } else if (in) {
    // The name may hold a folder here, since an entry outside the project folder is kept under its
    // path.
    index = files->find_entry(in);
    if (index < 0) {
      line->result_print("Error: File Not in Project '%s'", in);
      return ERROR_SYNTAX;
    }
  } else {
    return fail(line, "Must Specify 'DocumentNumber' or 'InFile'", ERROR_SYNTAX);
  }
  char name[4096] = "";
  // Fetched before the deletion, because afterwards the index no longer stands for this entry.
  files->get_filename(index, name, 0);
  const int result = files->delete_entry(index);
  if (result < 0) return result;
  line->result_print("Message: Removed Entry '%s'", name);
  // Given back counted from 1, as DocumentNumber is: index 2 is reported as position 3.
  line->result_print("Message: Document Position %d", index + 1);
  return 0;
}

// Renames the file and then its project entry. Everything that can be checked beforehand is, so
// the disk is not touched when a name is missing, too long, in another folder, unknown or already
// taken.
int rename_document(verb_call& call) {
  command_line* line = call.line;
  pdb_class* files = call.files;
  const std::string base = doc_project_folder(line);
  if (base.empty()) return fail(line, "Parameter Missing Path 'Project'", ERROR_SOFT);
  const char* existing = line->get_parameter_value("ExistingName");
  const char* renamed = line->get_parameter_value("NewName");
  if (!existing || !existing[0]) return fail(line, "'ExistingName' Parameter Required", ERROR_SYNTAX);
  if (!renamed || !renamed[0]) return fail(line, "'NewName' Parameter Required", ERROR_SYNTAX);
  if (std::strlen(existing) > DOC_NAME_LIMIT) return fail(line, "'ExistingName' Parameter Too Large", ERROR_SYNTAX);
  if (std::strlen(renamed) > DOC_NAME_LIMIT) return fail(line, "'NewName' Parameter Too Large", ERROR_SYNTAX);
  // The comparison is exact, case included. Two bare names both have an empty folder and so match.
  if (folder_of(existing) != folder_of(renamed)) {
    line->result_print("Error: New and Existing paths must match");
    return ERROR_SOFT;
  }
  if (files->find_entry(existing) < 0) {
    line->result_print("Error: File Not in Project '%s'", existing);
    return ERROR_SOFT;
  }
  if (files->find_entry(renamed) >= 0) {
    line->result_print("Error: New file name already exists");
    return ERROR_SOFT;
  }
  // The file is moved first, so that a failed move leaves the project entry under its existing
  // name. With NoFileRename only the entry is changed.
  if (line->find_parameter("NoFileRename", 0) < 0) {
    // One test serves both names, because their folders were found equal above. With base "C:\p\",
    // "sub\a.htm" becomes "C:\p\sub\a.htm", while a name starting with a delimiter or holding a
    // colon is used unchanged.
    const bool full = existing[0] == '/' || existing[0] == '\\' || std::strchr(existing, ':');
    const std::string from = full ? std::string(existing) : base + existing;
    const std::string to = full ? std::string(renamed) : base + renamed;
    const int moved = file::rename_file(from.c_str(), to.c_str(), 0);
    if (moved < 0) {
      line->result_print("Error: Renaming target file: %s", from.c_str());
      return moved;
    }
  }
  const int result = files->rename_entry(existing, renamed, 0);
  if (result < 0) {
    line->result_print("Error: Renaming project entry: %s", renamed);
    return result;
  }
  return 0;
}

// The property lines of SetEntryProperties, collected: the last line of a
// name wins.
struct entry_property_text {
  std::string values[5];
  bool given[5] = {};
};

void parse_entry_properties(command_line* line, const std::string& text, entry_property_text* out) {
  static const char* const names[] = {"Entry Document Type", "Entry Description", "Entry Comment",
                                      "Entry Edit Status", "Entry Switches"};
  size_t at = 0;
  // The bound includes text.size() so that the last line is handled without a line end; at then
  // becomes size + 1 and ends the loop. A CR LF pair yields an empty line in between, which is
  // skipped as blank.
  while (at <= text.size()) {
    size_t end = text.find_first_of("\r\n", at);
    if (end == std::string::npos) end = text.size();
    std::string one = text.substr(at, end - at);
    at = end + 1;
    const size_t first = one.find_first_not_of(" \t");
    if (first == std::string::npos) continue;
    one = one.substr(first, one.find_last_not_of(" \t") - first + 1);
    // Only the first colon divides: "Entry Comment : see 10:30" gives the name "Entry Comment" and
    // the value "see 10:30". A line without a colon is all name, and a known name then counts as
    // given with an empty value.
    const size_t colon = one.find(':');
    std::string name = one.substr(0, colon);
    std::string value;
    if (colon != std::string::npos) {
      const size_t start = one.find_first_not_of(" \t", colon + 1);
      if (start != std::string::npos) value = one.substr(start);
    }
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
    // Every known name is shorter than 63 characters, so the cut affects only the text shown in
    // the message.
    if (name.size() > 63) name.resize(63);
    bool known = false;
    for (int i = 0; i < 5; ++i)
      if (same_text_nc(name.c_str(), names[i])) {
        out->values[i] = value;
        out->given[i] = true;
        known = true;
      }
    // These two names are accepted without a message, but their values are not stored.
    if (same_text_nc(name.c_str(), "Entry Membership") || same_text_nc(name.c_str(), "Entry Named Item")) known = true;
    if (!known) line->result_print("Message: Parameter '%s' Ignored", name.c_str());
  }
}

int set_entry_properties(verb_call& call) {
  command_line* line = call.line;
  int index = -1;
  if (const int chosen = choose_entry(call, &index); chosen < 0) return chosen;
  // Exactly one source of property lines must be given; an empty text counts as not given.
  const bool inline_text = line->parameters_text && line->parameters_text[0];
  const bool from_file = line->parameter_file && line->parameter_file[0];
  if (inline_text && from_file)
    return fail(line, "Cannot have 'Parameters' and 'ParameterFile' used together", ERROR_SYNTAX);
  if (!inline_text && !from_file) return fail(line, "'Parameters' or 'ParameterFile' required", ERROR_SYNTAX);
  std::string text;
  if (inline_text) {
    text = line->parameters_text;
  } else {
    int error = 0;
    if (!doc_read_whole(line->parameter_file, &text, &error)) return fail(line, "Unable to open 'ParameterFile'", error);
  }
  entry_property_text collected;
  parse_entry_properties(line, text, &collected);
  // Fields not mentioned in the text stay null. The others point into collected, which must
  // therefore outlive the update call.
  pdb_entry_edit_s edit{};
  char** fields[] = {&edit.document_type, &edit.description, &edit.comment, &edit.edit_status, &edit.switches};
  for (int i = 0; i < 5; ++i)
    if (collected.given[i]) *fields[i] = collected.values[i].data();
  const int result = call.files->update_entry_properties(index, &edit);
  // A positive result is turned into 0.
  return result < 0 ? result : 0;
}

int get_document(verb_call& call) {
  command_line* line = call.line;
  // Counted and found in the project's file list, with full paths.
  pfl_class list;
  if (const int built = list.append_list(call.files, nullptr); built < 0) return built;
  int index = -1;
  if (const int chosen = choose_entry(call, &index, &list); chosen < 0) return chosen;
  // Reported even when no OutFile is given, so the verb can be used just to ask for a document's
  // position.
  line->result_print("Message: Document Position %d", index + 1);
  const char* target = outfile(line);
  if (!target) return 0;
  const char* document_path = list.entries[index].path ? list.entries[index].path : "";
  // When OutFile names the document itself there is nothing to copy, and the verb answers success
  // without the copy message.
  if (same_text_nc(document_path, target)) return 0;
  line->result_print("Message: Copy File '%s' to '%s'", document_path, target);
  const int copied = file::copy_file(document_path, target);
  if (copied < 0) return failf(line, copied, "Error Copying File (%s)", windows_error_text(copied).c_str());
  return 0;
}

}  // namespace qvxedgar_verbs
