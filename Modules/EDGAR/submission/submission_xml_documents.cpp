// The contact and documents sections of the submission XML. The documents
// are the entries of the project's file list, which the save built before
// writing (sizes, times and open handles); a project file lists them
// without their contents.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Project/filelist/pfl_class.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_io.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Modules/EDGAR/submission/submission_xml.h"
#include "Modules/EDGAR/submission/submission_xml_section.h"

using submission_xml::section;
using submission_xml::with_namespace;

namespace {

// Size of the stack buffers that take an adjusted name. Both users pass it on as sizeof name, so a
// change here also moves the bound the adjusting call gets.
constexpr size_t NAME_ROOM = 4096;

// Turns null into an empty string, so callers can test the first character or scan the text
// without a null check of their own.
const char* text_of(const char* text) { return text ? text : ""; }

// The file-name part of a path.
const char* name_part(const char* path) {
  // Scans once and remembers the position after the last slash or backslash: "C:\a/b.htm" gives
  // "b.htm", a path without separators comes back whole, and one ending in a separator gives an
  // empty string. The result points into the argument, so it lives only as long as the entry's own
  // text.
  path = text_of(path);
  const char* name = path;
  for (const char* p = path; *p; ++p)
    if (*p == '/' || *p == '\\') name = p + 1;
  return name;
}

// The full path of an entry, else its name as listed.
const char* full_path(const pfl_entry_s& entry) { return entry.path && entry.path[0] ? entry.path : text_of(entry.name); }

// The four comments and the content, or in a project file the line that
// stands for them.
int write_contents(qvxedgar_save_data_s* save, const pfl_entry_s& entry, uint32_t token) {
  // A project file gets this single line in place of the comments and the content, and returns
  // before a handle is looked at or a file opened.
  if (save->file_type == EDGAR_FT_PROJECT)
    return qvxedgar::sf_data_tag(save, "\t\t<!-- FILE CONTENTS OMITTED -->", SF_TAG_LINE_AFTER);
  char number[64];
  int result = qvxedgar::sf_comment_field(save, "Full Name", full_path(entry));
  if (result >= 0) result = qvxedgar::sf_comment_field(save, "Relative Path", text_of(entry.name));
  if (result >= 0) {
    // The size is narrowed to int to match %d.
    std::snprintf(number, sizeof number, "%d", int(entry.size));
    result = qvxedgar::sf_comment_field(save, "File Size", number);
  }
  if (result >= 0) {
    // The two halves of the file time go out low half first and as signed numbers, so a low half
    // of 0xFFFFFFFF prints as -1. Code that reads the comment back has to turn each number into 32
    // unsigned bits again.
    std::snprintf(number, sizeof number, "%d %d", int32_t(entry.modified.dwLowDateTime),
                  int32_t(entry.modified.dwHighDateTime));
    result = qvxedgar::sf_comment_field(save, "File Time", number);
  }
  if (result < 0) return result;
  // The list holds the file open for the save; a list built without
  // handles (no keep-open mode) has the file opened here for the content.
  if (entry.handle != INVALID_HANDLE_VALUE && entry.handle != HANDLE(0))
    return qvxedgar::sf_encode_document(save, token, entry.handle);
  // Receives the status of the open, which is needed only when no handle comes back.
  int opened = 0;
  HANDLE file = file::open(full_path(entry), file::FO_READ, &opened);
  // A negative status is passed up as it is. A failed open that left no negative status is
  // reported as ERROR_CONDITION instead.
  if (file == INVALID_HANDLE_VALUE) return opened < 0 ? opened : ERROR_CONDITION;
  // The result is held until the file is closed, so a handle opened here is released even when
  // encoding fails. A handle that came from the list is left open by this function.
  result = qvxedgar::sf_encode_document(save, token, file);
  file::close(file);
  return result;
}

// Looks up the name of the model's submission type and compares it exactly, which is why an
// amendment such as "10-D/A" needs its own call. The buffer starts out empty, so a lookup that
// writes nothing matches no form name.
bool is_form(const qvxedgar& model, const char* name) {
  char form[64] = "";
  qvxedgar_man::instance().get_form_type(model.fSubmissionType, form, sizeof form);
  return std::strcmp(form, name) == 0;
}

}  // namespace

// The entry's comment serves two purposes: the nickname of a document in mode 1, and the related
// form type on a 10-D in the other modes.
const char* qvxedgar::document_related_text(const pfl_entry_s& entry) { return text_of(entry.comment); }
// The edit status also has two uses: masterSegCik in mode 1 and the confidentiality flag in the
// confidential list. Like the text above it is never null, so callers may read its first
// character.
const char* qvxedgar::document_confidential_text(const pfl_entry_s& entry) { return text_of(entry.edit_status); }

int qvxedgar::sf_contact_data(qvxedgar_save_data_s* save) const {
  // With neither value set no contact element is started, and 0 counts as success for callers that
  // test for a negative result.
  if (!sConName[0] && !sConPhone[0]) return 0;
  return section(save, elo_tag::contact, elo_ns::com, [&] {
    int result = sConName[0] ? sf_data_element(save, elo_tag::name, sConName) : 0;
    if (result >= 0 && sConPhone[0]) result = sf_data_element(save, elo_tag::phoneNumber, sConPhone);
    return result;
  });
}

// Mode 1 selects the module prefix and adds nickName and masterSegCik; any other mode uses the
// common prefix and may add relatedFormType.
int qvxedgar::sf_documents_data(qvxedgar_save_data_s* save, int mode) const {
  // Looked up once ahead of the loop, as the answer is the same for each entry. It matters only
  // when mode is not 1.
  const bool ten_d = is_form(*this, "10-D") || is_form(*this, "10-D/A");
  return section(save, elo_tag::documents, 0, [&] {
    // Declared inside the callback, so it lasts for the whole loop and ends before section
    // returns.
    with_namespace inner(save, mode == 1 ? elo_ns::mod : elo_ns::com);
    for (int i = 0; i < file_list.entry_count(); ++i) {
      const pfl_entry_s& entry = file_list.entries[i];
      int result = section(save, elo_tag::document, 0, [&] {
        char name[NAME_ROOM];
        sf_get_adjusted_name(name_part(full_path(entry)), name, sizeof name);
        // In mode 1 the nickname is passed on even when empty, unlike masterSegCik below, which
        // needs a value.
        int r = mode == 1 ? sf_data_element(save, elo_tag::nickName, document_related_text(entry)) : 0;
        if (r >= 0) r = sf_data_element(save, elo_tag::conformedName, name);
        if (r >= 0) r = sf_data_element(save, elo_tag::conformedDocumentType, text_of(entry.document_type));
        if (r >= 0 && mode == 1 && document_confidential_text(entry)[0])
          r = sf_data_element(save, elo_tag::masterSegCik, document_confidential_text(entry));
        if (r >= 0 && mode != 1 && ten_d && document_related_text(entry)[0])
          r = sf_data_element(save, elo_tag::relatedFormType, document_related_text(entry));
        if (r >= 0 && text_of(entry.description)[0])
          r = sf_data_element(save, elo_tag::description, entry.description);
        return r < 0 ? r : write_contents(save, entry, elo_tag::contents);
      });
      // Leaves the callback at the first failing document, so later entries are not written and
      // the code travels out through section.
      if (result < 0) return result;
    }
    return 0;
  });
}

int qvxedgar::sf_documents_data_conf(qvxedgar_save_data_s* save) const {
  return section(save, elo_tag::documentsConfidential, 0, [&] {
    with_namespace common(save, elo_ns::com);
    for (int i = 0; i < file_list.entry_count(); ++i) {
      const pfl_entry_s& entry = file_list.entries[i];
      int result = section(save, elo_tag::document, 0, [&] {
        char name[NAME_ROOM];
        sf_get_adjusted_name(name_part(full_path(entry)), name, sizeof name);
        int r = sf_data_element(save, elo_tag::conformedName, name);
        if (r >= 0) r = sf_data_element(save, elo_tag::conformedDocumentType, text_of(entry.document_type));
        if (r >= 0 && text_of(entry.description)[0])
          r = sf_data_element(save, elo_tag::description, entry.description);
        // The contents come before the confidentiality element, so that flag is reached only after
        // the whole file was encoded.
        if (r >= 0) r = write_contents(save, entry, elo_tag::contents);
        const char* confidential = document_confidential_text(entry);
        // Only the first character counts: "No" gives false, any text not starting with a capital
        // N gives true, and an empty status leaves the element out.
        if (r >= 0 && confidential[0])
          r = sf_data_element(save, elo_tag::confidentiality, confidential[0] == 'N' ? "false" : "true");
        return r;
      });
      if (result < 0) return result;
    }
    return 0;
  });
}

// Writes the edgarDocument blocks straight into the caller's element with no list element around
// them, so an empty file list writes nothing. The file name goes out without the adjustment the
// other two writers make.
int qvxedgar::sf_documents_data_16(qvxedgar_save_data_s* save) const {
  for (int i = 0; i < file_list.entry_count(); ++i) {
    const pfl_entry_s& entry = file_list.entries[i];
    int result = section(save, elo_tag::edgarDocument, 0, [&] {
      int r = sf_data_element(save, elo_tag::documentName, name_part(full_path(entry)));
      if (r >= 0) r = sf_data_element(save, elo_tag::documentType, text_of(entry.document_type));
      if (r >= 0 && text_of(entry.description)[0])
        r = sf_data_element(save, elo_tag::documentDescription, entry.description);
      return r < 0 ? r : write_contents(save, entry, elo_tag::documentMimeBlock);
    });
    if (result < 0) return result;
  }
  return 0;
}
