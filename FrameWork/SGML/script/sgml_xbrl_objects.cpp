// XBRL Objects: made empty, loaded from an instance (XBRL XML, Inline XBRL
// or xBRL-JSON, by file name or open document), a taxonomy or a QJK
// transaction log; instances added, taxonomies imported, post-processing
// run; parts of the model written as XML; options, schema reference, source
// format and entry point.
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/script/sgml_function_codes.h"
#include "FrameWork/SGML/script/sgml_xbrl_frame.h"
#include "FrameWork/SGML/xbrl/xbrl_export.h"
#include "FrameWork/SGML/core/web_document.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/script/script_handles.h"
#include "FrameWork/Support/strings/xstring_parameter.h"

using namespace sgml_frame;
using namespace sgml_xbrl;

namespace {

// These three values are compared with the low 16 bits of a detected type and are also what
// instance_type returns, so load_instance switches on the same numbers. A further loader needs a
// case in both functions.
constexpr uint32_t FT_JSON = 0x2806;
constexpr uint32_t FT_XBRL = 0x2B01;
constexpr uint32_t FT_IXBRL = 0x2B21;
constexpr uint32_t DEFAULT_MAP_FLAGS = 0x18;  // open to read, read-only allowed
constexpr uint32_t LOADER_MAP_FLAGS = 0x84000;  // silent, tabs allowed
constexpr int SCHEMA_SIZE = 4096;
constexpr int EXPORT_PARAMETERS_SIZE = 512;

// The loader that takes a file or document of a detected type: 0 for a type
// that is not an instance. Detection may add a sub-type above the low 16
// bits; an instance is the plain type or its instance sub-type.
uint32_t instance_type(int detected) {
  // For example, 0x01002B01 splits into type 0x2B01 and sub 0x100, which is accepted as FT_XBRL,
  // while 0x02002B01 has sub 0x200 and gives 0. The JSON and iXBRL cases accept a sub-type of any
  // value.
  const uint32_t type = static_cast<uint32_t>(detected);
  const uint32_t sub = type >> 16;
  switch (type & 0xFFFF) {
    case FT_JSON:
      return FT_JSON;
    case FT_XBRL:
      return sub == 0 || sub == 0x100 ? FT_XBRL : 0;
    case FT_IXBRL:
      return FT_IXBRL;
    default:
      return 0;
  }
}

// Where an instance comes from: a file name with its map flags, or a
// document that a handle leads to.
struct instance_source {
  // A non-null file marks the file form: prepare_instance tests it to decide whether to detect by
  // name or to resolve the handle.
  const char* file = nullptr;
  uint32_t map_flags = DEFAULT_MAP_FLAGS;
  void* handle = nullptr;
  void* log_handle = nullptr;
};

// The source slots: a handle, or a file name with optional map flags; then
// the optional log.
int read_instance_source(script* owner, sp_call_s* call, int* n, instance_source* source) {
  int result = 0;
  // The base type of the slot picks the form, so a string is taken as a file name and anything
  // else is read as a handle.
  if (owner->is_base_type_string(call, *n)) {
    int error = 0;
    source->file = owner->get_parameter_as_astring(call, n, &error);
    if (error < 0) return error;
    // The flags are read only if the next slot holds an integer. In a call with a file name
    // followed directly by a log, the slot is left for read_optional_log and the default flags
    // stay.
    if (*n < owner->get_parameter_count(call) && owner->is_base_type_integer(call, *n) &&
        (result = owner->get_parameter(call, n, &source->map_flags)) < 0)
      return result;
  } else if ((result = owner->get_parameter(call, n, &source->handle)) < 0) {
    return result;
  }
  return read_optional_log(owner, call, n, &source->log_handle);
}

// The document behind a source handle: kinds 1 (mapped text), 2 (edit
// object) and the SGML Object. 0 with the document, or the code with its
// text recorded as the last error.
int document_of(script* owner, void* handle, const char* unknown_text, mapped_data** document) {
  *document = nullptr;
  // The kind is looked up first because the finder to use, and so the way to the mapped text,
  // differs with it.
  const int kind = owner->get_object_type(handle);
  if (kind < 0) {
    owner->set_last_error("%s", unknown_text);
    return owner->set_last_error(BAD_HANDLE), BAD_HANDLE;
  }
  if (kind == SL_HANDLE_MAPPED_TEXT) {
    *document = owner->find_mapped_text_object(handle);
  } else if (kind == SL_HANDLE_EDIT) {
    // An edit object that cannot be found leaves the document null, so it ends in the shared check
    // below rather than in an error of its own.
    edit_data_exchange* edit = owner->find_edx_object(handle);
    if (edit != nullptr) *document = edit->document;
  } else if (static_cast<uint32_t>(kind) == sgml::SOT_SGML_OBJECT) {
    // This finder supplies its own failure code, which is passed on unchanged in place of
    // BAD_HANDLE.
    int failure = 0;
    sgml_object* object = sgml::script_find_sgml_object(owner, handle, &failure);
    if (object == nullptr) {
      owner->set_last_error(failure);
      return failure;
    }
    *document = object->access->parse.get_mapped_data();
  }
  // Catches a finder that came back empty and also a handle of a known kind that is none of the
  // three handled above. On success the caller therefore has a non-null document.
  if (*document == nullptr) {
    owner->set_last_error("%s", "Must have underlying Mapped Text Object");
    owner->set_last_error(BAD_HANDLE);
    return BAD_HANDLE;
  }
  return 0;
}

// The file type of a named file: by its content, or by its extension for an
// address that is fetched.
int file_type_of(const char* file) {
  // An address is tested before anything else so that its content is not asked for merely to learn
  // the type.
  if (file::is_uri_scheme(file)) return file_types::get_file_type_by_extension(file);
  return file_types::get_file_type(file, nullptr);
}

// Loads an instance into the model; append for an added instance. The
// loader's result; on failure its text is recorded with the code.
int load_instance(script* owner, xbrl_model* model, uint32_t type, const instance_source& source,
                  mapped_data* document, class log* messages, int append) {
  // The loader bits are added to the caller's flags, not put in their place: the default 0x18
  // becomes 0x84018. They matter to the XBRL and iXBRL loads by file name; the JSON loader and the
  // document loads take no flags.
  const uint32_t flags = source.map_flags | LOADER_MAP_FLAGS;
  int result = 0;
  const char* text = nullptr;
  // The type must be a non-zero result of instance_type. The default branch stands for FT_IXBRL,
  // so a 0 that got this far would be loaded as iXBRL; prepare_instance turns it away first.
  switch (type) {
    case FT_JSON:
      text = "Could not map JSON";
      // A non-null document takes precedence over the file name, here and in the other two cases.
      // For a file source prepare_instance leaves the document null, which selects the overload by
      // name.
      result = document != nullptr ? model->load_json_xbrl(document, messages, nullptr)
                                   : model->load_json_xbrl(source.file, messages, nullptr);
      break;
    case FT_XBRL:
      text = "Could not map XBRL";
      result = document != nullptr ? model->load_xbrl(document, messages, nullptr)
                                   : model->load_xbrl(source.file, messages, nullptr, flags);
      break;
    default:
      text = "Could not map iXBRL";
      result = document != nullptr ? model->load_ixbrl(document, messages, nullptr, append, nullptr)
                                   : model->load_ixbrl(source.file, flags, messages, nullptr, append, nullptr);
      break;
  }
  // The text is chosen before the load so that one block can report a failure of any loader.
  // Results of zero or more go back unchanged and leave the last error alone.
  if (result < 0) {
    owner->set_last_error("%s", text);
    owner->set_last_error(result);
  }
  return result;
}

// The steps XBRLLoad and XBRLAddInstance share once their parameters are
// read: the source's type and document and the log. 0 with them, or the
// failure code recorded as the last error.
int prepare_instance(script* owner, instance_source* source, const char* unknown_handle_text, uint32_t* type,
                     mapped_data** document, class log** messages) {
  *document = nullptr;
  // For a file only the type is worked out here; the file itself is opened later by the loader.
  // For a handle the document is found now and passed on.
  if (source->file != nullptr) {
    // Flags given by the script may lack the default bits, so they are added for an address: 0x1
    // becomes 0x19. For other file names the script's flags stand as given.
    if (file::is_uri_scheme(source->file)) source->map_flags |= DEFAULT_MAP_FLAGS;
    const int detected = file_type_of(source->file);
    // Zero means that no type was found and is reported as ERROR_EOD. A type that was found but is
    // not an instance becomes 0 in instance_type and is reported further down as ERROR_CONTEXT.
    if (detected == 0) {
      owner->set_last_error("%s", "Unable to determine file type");
      owner->set_last_error(ERROR_EOD);
      return ERROR_EOD;
    }
    if (detected < 0) {
      owner->set_last_error(detected);
      return detected;
    }
    *type = instance_type(detected);
  } else {
    // document_of has already recorded the error, so its code is just handed on.
    const int found = document_of(owner, source->handle, unknown_handle_text, document);
    if (found < 0) return found;
    // A document opened without a type is typed by its file.
    int detected = static_cast<int>((*document)->file_type);
    const char* name = (*document)->get_filename();
    // The type already held by the document wins; its file name is consulted only when that type
    // is 0. A negative code from this detection becomes type 0 and is reported as an unsupported
    // type, unlike the file form, which returns the code itself.
    if (detected == 0 && name != nullptr && name[0] != 0) detected = file_type_of(name);
    *type = detected < 0 ? 0 : instance_type(detected);
  }
  // The log is checked before the type, so a call with both a bad log and an unsupported type
  // reports the log.
  if (!log_of(owner, source->log_handle, messages)) {
    owner->set_last_error("%s", BAD_LOG_TEXT);
    owner->set_last_error(BAD_HANDLE);
    return BAD_HANDLE;
  }
  if (*type == 0) {
    owner->set_last_error("%s", "File type not supported");
    owner->set_last_error(ERROR_CONTEXT);
    return ERROR_CONTEXT;
  }
  return 0;
}

// The source format word of the model's control bits, or null above the
// known ones.
const char* source_format_word(uint32_t control) {
  // The position in the table is the format number, so the order of the words must follow the
  // values stored in the control bits.
  static const char* const words[] = {"null", "taxonomy", "xml", "ixbrl", "json", "csv", "qjk"};
  // The masked bits are shifted down by four to give the index: 3 yields "ixbrl", and 7 is past
  // the seven words and yields null.
  const uint32_t format = (control & XM_SOURCE_MASK) >> 4;
  return format < sizeof words / sizeof words[0] ? words[format] : nullptr;
}

// A model found by a handler that takes its handle and a log.
int open_model_and_log(script* owner, sp_call_s* call, xbrl_model** model, class log** messages) {
  // Two kinds of failure leave this function. A negative result is for the handler to return as it
  // is; a result of 0 with a null model means that a handle was bad and the handler has to give
  // the script a failure value.
  void* log_handle = nullptr;
  const int result = open_model_call(owner, call, model, [&](int* n) {
    return read_optional_log(owner, call, n, &log_handle);
  });
  if (result < 0 || *model == nullptr) return result;
  // Clearing the model makes a bad log look like a bad model handle to the caller, which then
  // needs a single null check for both.
  if (!log_of(owner, log_handle, messages)) {
    *model = nullptr;
    owner->set_last_error("%s", BAD_LOG_TEXT);
    owner->set_last_error(BAD_HANDLE);
  }
  return 0;
}

}  // namespace

namespace sgml_xbrl {

// Takes ownership of the model. Callers pass it with release() after their last failure exit, so
// from here on it is either registered with the script or deleted.
int return_new_model(script* owner, sp_call_s* call, xbrl_model* model) {
  const int registered = owner->register_object(model, static_cast<int>(sgml::SOT_XBRL_OBJECT), -1, 0);
  // Without a registration no handle leads to the model, so it must be deleted here or it would
  // leak.
  if (registered < 0) {
    delete model;
    return fail_with_null(owner, call, registered);
  }
  return owner->set_return_value(call, static_cast<void*>(model));
}

// For handlers whose normal result is a handle: the script receives null and finds the code in the
// last error. The text is optional and is set before the code, the order used by the other failure
// paths here.
int fail_with_null(script* owner, sp_call_s* call, int code, const char* text) {
  if (text != nullptr) owner->set_last_error("%s", text);
  owner->set_last_error(code);
  return owner->set_return_value(call, static_cast<void*>(nullptr));
}

}  // namespace sgml_xbrl

// ---- Creation and loading ----

int sgml::sk_xbrl_create_object(script* owner, sp_call_s* call) {
  if (owner->check_last_parameter(call, 0) < 0) return SP_ERROR_EXTRA;
  std::unique_ptr<xbrl_model> model(new (std::nothrow) xbrl_model());
  if (!model) return fail_with_null(owner, call, ERROR_MEMORY, "Error loading standard data types");
  // Each step runs only if the one before it succeeded, and the first negative code is the one
  // reported. The unique_ptr frees the partly set up model on that path.
  int result = model->initialize_instance_data();
  if (result >= 0) result = model->initialize_taxonomy_data();
  if (result >= 0) result = model->load_standard_data_types(nullptr, 0);
  if (result < 0) return fail_with_null(owner, call, result, "Error loading standard data types");
  return return_new_model(owner, call, model.release());
}

int sgml::sk_xbrl_load(script* owner, sp_call_s* call) {
  int n = 0, result = 0;
  instance_source source;
  // Errors in the parameters are returned straight from the handler. Failures after this stage
  // give the script a null handle and a recorded last error instead.
  if ((result = read_instance_source(owner, call, &n, &source)) < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  uint32_t type = 0;
  mapped_data* document = nullptr;
  class log* messages = nullptr;
  // The source, its type and the log are settled before a model is allocated. The error is already
  // recorded at this point, so only the null handle remains to be returned.
  if (prepare_instance(owner, &source, "Unrecognized handle type", &type, &document, &messages) < 0)
    return owner->set_return_value(call, static_cast<void*>(nullptr));
  std::unique_ptr<xbrl_model> model(new (std::nothrow) xbrl_model());
  if (!model) return fail_with_null(owner, call, ERROR_MEMORY);
  // load_instance has recorded the text and the code. Leaving here destroys the partly loaded
  // model, as it has not been registered yet.
  if (load_instance(owner, model.get(), type, source, document, messages, 0) < 0)
    return owner->set_return_value(call, static_cast<void*>(nullptr));
  return return_new_model(owner, call, model.release());
}

int sgml::sk_xbrl_add_instance(script* owner, sp_call_s* call) {
  int n = 0, result = 0;
  void* handle = nullptr;
  instance_source source;
  if ((result = owner->get_parameter(call, &n, &handle)) < 0) return result;
  if ((result = read_instance_source(owner, call, &n, &source)) < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  // The handle is resolved after all the parameters have been read, so a malformed call is
  // reported before a bad handle. The model belongs to the script and is not deleted when the load
  // fails.
  xbrl_model* model = script_find_xbrl_object(owner, handle, nullptr);
  if (model == nullptr) return fail_with_code(owner, call, BAD_HANDLE, "Unrecognized XBRL Model handle type");
  uint32_t type = 0;
  mapped_data* document = nullptr;
  class log* messages = nullptr;
  if ((result = prepare_instance(owner, &source, "Unrecognized source handle type", &type, &document, &messages)) < 0)
    return owner->set_return_code_value(call, result);
  result = load_instance(owner, model, type, source, document, messages, 1);
  // A loader result above zero is reduced to 0, so the script sees either 0 or a negative code.
  return owner->set_return_code_value(call, result < 0 ? result : 0);
}

int sgml::sk_xbrl_load_taxonomy(script* owner, sp_call_s* call) {
  int n = 0, result = 0;
  void* handle = nullptr;
  char schema[SCHEMA_SIZE] = "";
  void* log_handle = nullptr;
  // The first slot decides between two forms. A handle loads into that model and returns a code; a
  // schema name makes a new model and returns its handle.
  const bool handle_form = owner->is_base_type_handle(call, 0) != 0;
  if (handle_form) {
    if ((result = owner->get_parameter(call, &n, &handle)) < 0) return result;
    // In the handle form the schema may be left out. A second slot that is not a string is then
    // read as the log.
    if (n < owner->get_parameter_count(call) && owner->is_base_type_astring(call, n) &&
        (result = owner->get_parameter(call, &n, schema, SCHEMA_SIZE)) < 0)
      return result;
  } else if ((result = owner->get_parameter(call, &n, schema, SCHEMA_SIZE)) < 0) {
    return result;
  }
  if ((result = read_optional_log(owner, call, &n, &log_handle)) < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  // The script expects a code from one form and a handle from the other, so failures common to
  // both must be returned in the type that fits the form.
  auto fail = [&](int code, const char* text) {
    return handle_form ? fail_with_code(owner, call, code, text) : fail_with_null(owner, call, code, text);
  };
  class log* messages = nullptr;
  if (!log_of(owner, log_handle, &messages)) return fail(BAD_HANDLE, BAD_LOG_TEXT);
  // Holds a model only in the form that makes one. In the handle form it stays empty, so an early
  // return cannot delete the script's own model; the plain pointer below serves both forms.
  std::unique_ptr<xbrl_model> made;
  xbrl_model* model = nullptr;
  if (handle_form) {
    model = script_find_xbrl_object(owner, handle, nullptr);
    if (model == nullptr) return fail_with_code(owner, call, BAD_HANDLE);
  } else {
    made.reset(new (std::nothrow) xbrl_model());
    if (!made) return fail_with_null(owner, call, ERROR_MEMORY);
    model = made.get();
  }
  // An empty schema is accepted if the model already has a reference. It is then passed to
  // load_taxonomy still empty, not replaced by that reference.
  if (schema[0] == 0 && model->schema_reference[0] == 0) {
    return fail(static_cast<int>(0xC6000001u), handle_form
                                                   ? "A schema URL must be provided or must be set in the instance"
                                                   : "A schema URL must be provided");
  }
  result = model->load_taxonomy(schema, messages, nullptr, 0);
  // Recorded on success too, which replaces an error left by an earlier call.
  owner->set_last_error(result);
  // The handle form passes a result of zero or more on as a number. The other form drops that
  // number, since its return value is the new handle.
  if (handle_form) {
    if (result < 0) return owner->set_return_code_value(call, result);
    return owner->set_return_value(call, result);
  }
  if (result < 0) return owner->set_return_value(call, static_cast<void*>(nullptr));
  return return_new_model(owner, call, made.release());
}

int sgml::sk_xbrl_import_taxonomy(script* owner, sp_call_s* call) {
  xbrl_model* model = nullptr;
  char schema[SCHEMA_SIZE] = "";
  void* log_handle = nullptr;
  // The schema slot is required here, unlike in the handle form of the load above; only the log
  // may be left out.
  int result = open_model_call(owner, call, &model, [&](int* n) {
    const int read = owner->get_parameter(call, n, schema, SCHEMA_SIZE);
    return read < 0 ? read : read_optional_log(owner, call, n, &log_handle);
  });
  if (result < 0) return result;
  class log* messages = nullptr;
  // The log is tested before the model, so when both handles are bad the script gets the log's
  // text. The code is BAD_HANDLE in either case.
  if (!log_of(owner, log_handle, &messages)) return fail_with_code(owner, call, BAD_HANDLE, BAD_LOG_TEXT);
  if (model == nullptr) return owner->set_return_code_value(call, BAD_HANDLE);
  // The final argument is 1 here and 0 in sk_xbrl_load_taxonomy; it is what sets an import apart
  // from a load of the same schema.
  result = model->load_taxonomy(schema, messages, nullptr, 1);
  owner->set_last_error(result);
  return owner->set_return_code_value(call, result);
}

int sgml::sk_xbrl_load_transaction_log(script* owner, sp_call_s* call) {
  int n = 0, error = 0, result = 0;
  const char* file = owner->get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  void* log_handle = nullptr;
  if ((result = read_optional_log(owner, call, &n, &log_handle)) < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  // The mapped source is a local object, so it is released on every return from this handler.
  mapped_data document;
  // The source is mapped before the log handle is resolved, so an unreadable file is reported
  // ahead of a bad log.
  if ((result = web_document::map(&document, file, 0)) < 0)
    return fail_with_null(owner, call, result, "Error mapping source file");
  class log* messages = nullptr;
  if (!log_of(owner, log_handle, &messages)) return fail_with_null(owner, call, BAD_HANDLE, BAD_LOG_TEXT);
  std::unique_ptr<xbrl_model> model(new (std::nothrow) xbrl_model());
  if (!model) return fail_with_null(owner, call, ERROR_MEMORY);
  result = model->load_transaction_log(&document, messages, nullptr);
  // ERROR_EXIT is the one failure that still yields a model. The code is recorded but a valid
  // handle is returned, so a script has to look at the last error to tell a partial replay from a
  // complete one.
  if (result < 0) {
    owner->set_last_error(result);
    // A log the reader stopped in keeps what it replayed.
    if (result != ERROR_EXIT) return owner->set_return_value(call, static_cast<void*>(nullptr));
  }
  return return_new_model(owner, call, model.release());
}

int sgml::sk_xbrl_post_process(script* owner, sp_call_s* call) {
  xbrl_model* model = nullptr;
  class log* messages = nullptr;
  const int result = open_model_and_log(owner, call, &model, &messages);
  if (result < 0) return result;
  // Covers a bad log as well as a bad model, because open_model_and_log clears the model for both.
  if (model == nullptr) return owner->set_return_code_value(call, BAD_HANDLE);
  const int processed = model->post_process(messages, nullptr);
  // A successful run leaves the last error untouched, while its result is still returned to the
  // script.
  if (processed < 0) owner->set_last_error(processed);
  return owner->set_return_code_value(call, processed);
}

// ---- Export ----

int sgml::sk_xbrl_export_xml_segment(script* owner, sp_call_s* call) {
  xbrl_model* model = nullptr;
  uint32_t mode = 0;
  char parameters[EXPORT_PARAMETERS_SIZE] = "";
  // The mode is required and the parameter text optional. The text is consulted only for the
  // concepts export.
  int result = open_model_call(owner, call, &model, [&](int* n) {
    const int read = owner->get_parameter(call, n, &mode);
    return read < 0 ? read : owner->get_optional_parameter(call, n, parameters, EXPORT_PARAMETERS_SIZE);
  });
  if (result < 0) return result;
  if (model == nullptr) return owner->set_return_value(call, "");
  // The exporters write into this pool through the request, and the text is taken from it at the
  // end.
  xStringPool output("xbrl_export");
  // This bit lies outside the mask that selects the export, so it can be combined with any of the
  // kinds below.
  if (mode & 0x10000000u) output.set_new_lines_flag(2);
  // The request holds pointers to both buffers, not copies. They are declared outside the switch
  // so that they are still alive while an exporter runs.
  char work[4096];
  char prefix[PREFIX_SIZE] = "";
  xm_export_s request{};
  request.output = &output;
  request.name_buffer = work;
  request.name_buffer_size = sizeof work;
  // The mode packs several settings. In 0x1024 the low digit sets indent to 4, the next sets
  // indent_step to 2, and the rest selects 0x1000, the contexts. A zero digit leaves the value the
  // request was created with.
  if (mode & 0x0F) request.indent = static_cast<int32_t>(mode & 0x0F);
  if (mode & 0xF0) request.indent_step = static_cast<int32_t>((mode & 0xF0) >> 4);
  switch (mode & 0x0FFFF000u) {
    case 0x1000:
      model->xml_export_contexts(&request);
      break;
    case 0x2000:
      model->xml_export_facts(&request);
      break;
    case 0x3000:
      model->ixbrl_export_hidden_facts(&request);
      break;
    case 0x7000:
      model->xml_export_schema_references(&request, 0);
      break;
    case 0x8000:
      model->xml_export_units(&request);
      break;
    // Accepted as a known kind that writes nothing, so the script gets an empty string and not the
    // error of the default branch.
    case 0xB000:
      break;
    case 0xC000:
      model->ixbrl_export_hidden_code(&request);
      break;
    case 0x10000:
      // A prefix that is missing or cannot be read is not an error; the concepts are then exported
      // with concept_prefix as the request was created.
      if (parameters[0] != 0 && xString::get_parameter_value(parameters, "prefix", prefix, PREFIX_SIZE, nullptr) >= 0)
        request.concept_prefix = prefix;
      model->xml_export_concepts(&request);
      break;
    case 0x130000:
      model->xml_export_labels(&request, 0);
      break;
    default:
      return fail_with_text(owner, call, static_cast<int>(0x87000002u), "Unknown export type/mode specified");
  }
  // An exporter that found nothing leaves the pool empty, and asking for its first string is
  // avoided by returning an empty text.
  return owner->set_return_value(call, output.get_pool_size() > 0 ? output.get_string_pointer(0) : "");
}

// ---- Settings and source ----

int sgml::sk_xbrl_set_options(script* owner, sp_call_s* call) {
  xbrl_model* model = nullptr;
  uint32_t options = 0;
  const int result = open_model_call(owner, call, &model, [&](int* n) { return owner->get_parameter(call, n, &options); });
  if (result < 0) return result;
  if (model == nullptr) return owner->set_return_code_value(call, BAD_HANDLE);
  // Options add up over calls: 0x1 followed by 0x2 leaves 0x3, and this handler cannot clear a
  // bit. The control flag set next differs, as it is switched on or off by the current call alone.
  model->script_options |= options;
  // Findings in files outside the instance's folder (the taxonomy's) are
  // left out while the latest call asks for it.
  model->set_option(XM_CONTROL_SOURCE_FOLDER_ONLY, (options & XM_OPTIONS_NO_TAXONOMY_ERRORS) != 0);
  return owner->set_return_code_value(call, 0);
}

int sgml::sk_xbrl_get_instance_format(script* owner, sp_call_s* call) {
  xbrl_model* model = nullptr;
  const int result = open_model_call(owner, call, &model, no_more);
  if (result < 0) return result;
  if (model == nullptr) return owner->set_return_value(call, "");
  const char* word = source_format_word(model->get_control_flags());
  // A format number beyond the known words is an error, whereas a model with format 0 gives the
  // word "null".
  if (word == nullptr) return fail_with_text(owner, call, ERROR_CONTEXT);
  return owner->set_return_value(call, word);
}

int sgml::sk_xbrl_get_model_text(script* owner, uint32_t code, sp_call_s* call) {
  xbrl_model* model = nullptr;
  const int result = open_model_call(owner, call, &model, no_more);
  if (result < 0) return result;
  if (model == nullptr) return owner->set_return_value(call, "");
  // One handler serves several script functions and the function code picks the field. Any code
  // not listed returns the entry point prefix, so a new function routed here needs its own case.
  switch (code) {
    case sgml_fn::XBRLGetSchemaRef:
      return owner->set_return_value(call, model->schema_reference);
    case sgml_fn::XBRLGetEntryPoint:
      return owner->set_return_value(call, model->entry_point_file);
    case sgml_fn::XBRLGetEntryPointNamespace:
      return owner->set_return_value(call, model->entry_point_namespace);
    default:
      return owner->set_return_value(call, model->entry_point_prefix);
  }
}

int sgml::sk_xbrl_set_schema_ref(script* owner, sp_call_s* call) {
  xbrl_model* model = nullptr;
  char text[SCHEMA_SIZE] = "";
  const int result =
      open_model_call(owner, call, &model, [&](int* n) { return owner->get_parameter(call, n, text, SCHEMA_SIZE); });
  if (result < 0) return result;
  if (model == nullptr) return owner->set_return_code_value(call, BAD_HANDLE);
  // Text longer than the model's field is cut to fit and still terminated.
  std::snprintf(model->schema_reference, sizeof model->schema_reference, "%s", text);
  // The recorded position belonged to the former reference, so it is reset to -1 when the text is
  // replaced.
  model->schema_reference_column = model->schema_reference_line = -1;
  return owner->set_return_code_value(call, 0);
}

// Checks the parameters and the handle and does nothing more; a valid model gives 0.
int sgml::sk_xbrl_check_handle_only(script* owner, sp_call_s* call) {
  xbrl_model* model = nullptr;
  const int result = open_model_call(owner, call, &model, no_more);
  if (result < 0) return result;
  return owner->set_return_code_value(call, model == nullptr ? BAD_HANDLE : 0);
}
