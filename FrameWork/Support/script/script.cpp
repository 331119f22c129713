// The script object: construction with its logs and working pool, the
// process-wide script handle counter, the class check and destruction.
#include "FrameWork/Support/script/script.h"

#include <atomic>
#include <cstring>

#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/script/script_defines.h"
#include "FrameWork/Support/script/script_manager.h"
#include "FrameWork/Support/script/script_names.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/clock.h"

namespace {

constexpr char SCRIPT_CLASS_NAME[] = "script";
constexpr int WORKING_POOL_SIZE = 0x10000;

// Counts every construction of the process; a script's handle is the count
// after its own construction ORed with the handle base.
std::atomic<uint32_t> script_counter{0};

}  // namespace

script::script()
    : object_size(OBJECT_SIZE),
      class_name{},
      script_name{},
      description{},
      start_time_text{},
      script_handle(0),
      thread_handle(nullptr),
      run_flags(0),
      compile_only(0),
      file_path{},
      run_name{},
      source(nullptr),
      exit_value(0),
      unwind_function{},
      last_error_code(0),
      last_error_text{},
      extended_error_code(0),
      extended_error_text{},
      last_logged_message{},
      tick_created(platform::tick_count_ms()),
      tick_run_start(0),
      tick_execute_start(0),
      tick_end(0),
      trace_ring_position(0),
      trace_file(INVALID_HANDLE_VALUE),
      errors(std::make_unique<log>()),
      output_log(nullptr),
      owned_output_log(std::make_unique<log>()),
      working(std::make_unique<xStringPool>("(default)")),
      output(std::make_unique<xStringPool>("script output")),
      kept_request(nullptr),
      names(script_name_table::process()),
      sessions(std::make_unique<sl_name_sessions_s>()),
      defines_atoms(std::make_unique<sl_define_atom_s>()) {
  std::strcpy(class_name, SCRIPT_CLASS_NAME);
  std::strcpy(script_name, "Cadrel Script");
  output_log = owned_output_log.get();
  if (working->init_pool(WORKING_POOL_SIZE) < 0) mb::internal("xStringPool::init_pool", 1, -1);
  // Only the script reaches its working pool, from the thread running it.
  working->set_owner_only();
  script_handle = (++script_counter) | HANDLE_BASE;
}

script::~script() {
  // Modeless script dialogs close before anything their pages may use.
  modeless_dialogs.reset();
  // A script still listed as running becomes a finished one.
  script_manager_retire_script(this);
  // Objects the script still owns go with it.
  destroy_objects();
  dll_session_destroy();
  if (trace_file != INVALID_HANDLE_VALUE) {
    trace_message("***Script Engine Destroy***");
    file::close(trace_file);
    trace_file = INVALID_HANDLE_VALUE;
  }
  // The caller keeps a default output log it handed in.
  if (run_flags & RF_CALLER_OUTPUT_LOG) output_log = nullptr;
  object_size = 0;
  class_name[0] = 0;
}

int script::is_valid_class(const script* object) {
  if (object == nullptr) return 0;
  return object->object_size == OBJECT_SIZE && std::strcmp(object->class_name, SCRIPT_CLASS_NAME) == 0 ? 1 : 0;
}

void script::use_default_output_log(log* caller_log) {
  if (caller_log == nullptr) return;
  output_log = caller_log;
  run_flags |= RF_CALLER_OUTPUT_LOG;
}

// Fresh empty logs take the place of those given up, so the script stays whole.
log* script::take_error_log() {
  log* taken = errors.release();
  errors = std::make_unique<log>();
  return taken;
}

log* script::take_default_output_log() {
  if (output_log != owned_output_log.get()) return nullptr;
  log* taken = owned_output_log.release();
  owned_output_log = std::make_unique<log>();
  output_log = owned_output_log.get();
  return taken;
}
