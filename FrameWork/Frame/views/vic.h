// vic: the base class of every document view. One virtual operation per menu
// function, plus the ribbon, repeat, function-parameter and drag-and-drop
// operations all views share; menu_function_dispatch routes a function id to
// its operation through the routing table (vic_routes.inc).
#pragma once
#include <cstdint>

#include "Platform/win/win_defs.h"
#include "Platform/win_types.h"

class dtd;
class xStringPool;
struct dd_window;

// The parameter lists of the operation forms of vic_operations.inc.
#define VIC_PARAMETERS_none ()
#define VIC_PARAMETERS_i (int value)
#define VIC_PARAMETERS_p (win::POINT * point)
#define VIC_PARAMETERS_ip (int value, win::POINT* point)
#define VIC_PARAMETERS_s (char* text)
#define VIC_PARAMETERS_sp (char* text, win::POINT* point)
#define VIC_PARAMETERS_ss (char* text, char* other)
#define VIC_PARAMETERS_ii (int value, int other)
#define VIC_PARAMETERS_is (int value, char* text)
#define VIC_PARAMETERS_si (char* text, int value)
#define VIC_PARAMETERS_q (int64_t value)
#define VIC_PARAMETERS_u (uint32_t value)
#define VIC_PARAMETERS_u_pointer (uint32_t format)
#define VIC_PARAMETERS_h (HWND window)
#define VIC_PARAMETERS_iu (int value, uint32_t other)
#define VIC_PARAMETERS_d (dtd * *document_dtd)
#define VIC_PARAMETERS_iqi (int id, int64_t parameter, int flag)
#define VIC_PARAMETERS_ipii (int id, win::POINT* point, int repeat, int preprocessed)
#define VIC_PARAMETERS_iiii (int left, int top, int right, int bottom)

#define VIC_RETURN_none int
#define VIC_RETURN_i int
#define VIC_RETURN_p int
#define VIC_RETURN_ip int
#define VIC_RETURN_s int
#define VIC_RETURN_sp int
#define VIC_RETURN_ss int
#define VIC_RETURN_ii int
#define VIC_RETURN_is int
#define VIC_RETURN_si int
#define VIC_RETURN_q int
#define VIC_RETURN_u int
#define VIC_RETURN_u_pointer void*
#define VIC_RETURN_h int
#define VIC_RETURN_iu int
#define VIC_RETURN_d int
#define VIC_RETURN_iqi int
#define VIC_RETURN_ipii int
#define VIC_RETURN_iiii int

// The view's object stamp: its size and tag.
constexpr uint32_t VIC_CLASS_SIZE = 64;
constexpr char VIC_CLASS_TAG[8] = "qvx_vic";

// The internal function the drop target posts to the frame; the IDE's
// dispatcher answers it with vic::drag_to_open.
constexpr int VIC_FUNCTION_DRAG_TO_OPEN = 10105;
// The repeat function.
constexpr int VIC_FUNCTION_REPEAT = 11088;
// Private frame messages of the ribbon set-up.
constexpr UINT WM_PRESENT_RIBBON = 2340;
constexpr UINT WM_RIBBON_GROUP = 2342;

class vic {
 public:
  vic();
  vic(const vic& other);
  vic& operator=(const vic& other);
  virtual ~vic();

#define VIC_OPERATION(name, form, body) virtual VIC_RETURN_##form name VIC_PARAMETERS_##form;
#include "FrameWork/Frame/views/vic_operations.inc"
#undef VIC_OPERATION

  // 1 for a live view object: stamp 64 and the tag "qvx_vic"; else 0.
  static int is_valid_class(const vic* object);
  void* get_class_pointer() { return this; }

  // The parameter text of the next menu function (pool "vic_cfp_pool").
  static int set_function_parameters(const char* text);
  static int release_function_parameter_pointer();
  static int destroy_function_parameter_memory();
  // The pool, null until the first set_function_parameters.
  static xStringPool* function_parameter_pool();

  // The menu group of a function id (ERROR_EOD outside every range), and
  // the module group of that group (-1 for none).
  static int get_function_group(int id);
  static int function_to_module_group(int id);

  // Opens the files of the last accepted drop (opFileList).
  static int drag_to_open();
  static xStringPool opFileList;

  // The script file debug_function runs; empty (the default) runs nothing.
  static void set_debug_script(const char* path);

  uint32_t class_size;
  char class_tag[8];
  int32_t ribbon_mode;
  int32_t drop_kind;
  int32_t drop_detail;
  int32_t drop_spare;
  dd_window* drag_window;
  int32_t drop_accepted;
  int32_t drop_option;
  int32_t drop_opens_files;

 private:
  void copy_fields(const vic& other);
};

static_assert(sizeof(vic) == VIC_CLASS_SIZE, "the stamp is the object's own size");
