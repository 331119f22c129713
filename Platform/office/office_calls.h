// The calls of the office back end (libqvxoffice.so): LibreOffice driven
// over its UNO bridge, a module of its own so that only programs that
// convert Office documents map the UNO libraries. Plain C types only; texts
// are UTF-8, locations are file URLs. Every call that can fail answers an
// automation code (0 on success) and leaves a short reason in the session's
// last-message buffer.
#pragma once
#include <stddef.h>
#include <stdint.h>

extern "C" {

struct qvxoffice_session;
struct qvxoffice_document;

struct qvxoffice_calls {
  int version;  // QVXOFFICE_VERSION
  // Connects once to an office listening on the named pipe; 0 and the
  // session, or a code while the office is not (yet) there.
  int32_t (*connect)(const char* pipe_name, qvxoffice_session** session, char* message, size_t size);
  // Asks the office to end and drops the connection; the session is freed.
  void (*disconnect)(qvxoffice_session* session);
  // The reason of the session's last failure.
  const char* (*last_message)(qvxoffice_session* session);

  // Loads a document hidden, never running its macros or updating its links.
  int32_t (*open)(qvxoffice_session* session, const char* url, qvxoffice_document** document);
  // Closes (and frees) the document.
  int32_t (*close)(qvxoffice_session* session, qvxoffice_document* document);
  // Writes the document through one of the office's export filters.
  int32_t (*store)(qvxoffice_session* session, qvxoffice_document* document, const char* url, const char* filter,
                   const char* options);

  // Text documents. Pages count from 1; page -1 is the last.
  int32_t (*page_count)(qvxoffice_session* session, qvxoffice_document* document, int32_t* pages);
  int32_t (*go_to_page)(qvxoffice_session* session, qvxoffice_document* document, int32_t page);
  // Writes the text at the cursor, which goes on after it.
  int32_t (*type_text)(qvxoffice_session* session, qvxoffice_document* document, const char* text);
  // A table row at the cursor starts a table of its own (nothing happens
  // when the cursor is in no table).
  int32_t (*split_table)(qvxoffice_session* session, qvxoffice_document* document);
  // Replaces every occurrence of a text: the count in *replaced.
  int32_t (*replace_all)(qvxoffice_session* session, qvxoffice_document* document, const char* find,
                         const char* replacement, int32_t* replaced);
  // A boolean property of the document (`view` 0) or of its view settings
  // (`view` 1), read or set as 0 or 1.
  int32_t (*get_flag)(qvxoffice_session* session, qvxoffice_document* document, int view, const char* name,
                      int32_t* value);
  int32_t (*set_flag)(qvxoffice_session* session, qvxoffice_document* document, int view, const char* name,
                      int32_t value);

  // Presentations and drawings: the page count, and one page exported as an
  // image of the media type ("image/jpeg", "image/x-emf").
  int32_t (*slide_count)(qvxoffice_session* session, qvxoffice_document* document, int32_t* slides);
  int32_t (*export_slide)(qvxoffice_session* session, qvxoffice_document* document, int32_t index, const char* url,
                          const char* media_type);
};

#define QVXOFFICE_VERSION 1
typedef const qvxoffice_calls* (*qvxoffice_entry_function)(void);
// The module's one exported symbol.
const qvxoffice_calls* qvxoffice_entry(void);
}
