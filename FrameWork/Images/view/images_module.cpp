// The image editor's module: the start-up that registers the "Image View"
// class, the module object with its quick keys, and `img_dll_control`,
// which lists the picture types and new-file entries after start-up and
// makes new and opened image views.
#include <cstdio>
#include <cstring>
#include <mutex>

#include "FrameWork/Frame/frame/quick_keys.h"
#include "FrameWork/Images/view/image_print_slots.h"
#include "FrameWork/Images/view/image_view.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_data.h"
#include "Platform/win/icons.h"
#include "Platform/win/images.h"
#include "Platform/win/input.h"
#include "Platform/win/window.h"

using namespace win;

// The module's strings and dialogs, compiled from image_documents.rc.
int register_image_document_strings(HINSTANCE module);
int register_image_quick_key_strings(HINSTANCE module);
int register_image_text_tool_dialogs(HINSTANCE module);
int register_image_filter_dialogs(HINSTANCE module);
int register_image_print_page(HINSTANCE module);
int register_image_transform_dialogs(HINSTANCE module);
// The pictures of art/, rendered at build time.
int register_image_view_cursors(HINSTANCE module);
int register_image_view_images(HINSTANCE module);

namespace {

constexpr char LIBRARY_FILE_NAME[] = "qvximgedit.dll";
constexpr char MODULE_NAME[] = "Image View";
constexpr int QUICK_KEY_FIRST_ID = 1300;
constexpr uint32_t NEW_ENTRY_CODE = 11261;

// The picture types the module opens, in its two lists.
constexpr uint32_t OPEN_TYPES[] = {12289, 12290, 12291, 12292, 12299, 12293, 12294, 12295, 12298};

// The view's menu functions, in the order they are registered.
constexpr int VIEW_FUNCTIONS[] = {11207, 11322, 11326, 11323, 11324, 11325, 11335, 11342, 11343, 11345, 11008,
                                  11009, 11016, 11042, 11080, 11087, 11092, 11121, 14799, 14791, 12201, 12202,
                                  12203, 12204, 12205, 12206, 12207, 12208, 12209, 12211, 12212, 12213, 12214,
                                  12215, 12216, 12217, 12218, 12219, 12220, 12221, 12222, 12223, 12224, 12225,
                                  12226, 12227, 12228, 12229, 12230, 12231, 12232, 0};
static_assert(sizeof VIEW_FUNCTIONS / sizeof VIEW_FUNCTIONS[0] == 52, "51 functions and the end mark");

class img_dll_control : public dll_control {
 public:
  // The print engine finds the module by the types it prints: those it opens.
  img_dll_control() {
    for (size_t i = 0; i < sizeof OPEN_TYPES / sizeof OPEN_TYPES[0]; ++i) print_types[i] = OPEN_TYPES[i];
  }
  int post_startup() override {
    std::memset(open_types, 0, sizeof open_types);
    std::memset(open_types_fallback, 0, sizeof open_types_fallback);
    for (size_t i = 0; i < sizeof OPEN_TYPES / sizeof OPEN_TYPES[0]; ++i)
      open_types[i] = open_types_fallback[i] = OPEN_TYPES[i];
    std::memset(new_views, 0, sizeof new_views);
    new_views[0] = {"S10 IV0", 12293, NEW_ENTRY_CODE, "Graphic Image Format (.gif)",
                    "Create an image in Graphics Interchange Format (GIF) with options for logos, charts and other "
                    "non-photographic information (limited color palette and lossless compression)."};
    new_views[1] = {"S10 IV1", 12294, NEW_ENTRY_CODE, "Joint Photographic Experts Group (.jpg)",
                    "Create an image in Joint Photographic Experts Group (JPEG) format for photographic "
                    "information with optional high compression (loss)."};
    app_control::register_view_functions(IMAGE_VIEW_WINDOW_TYPE, VIEW_FUNCTIONS);
    return 0;
  }
  using dll_control::mdi_new_view;
  int mdi_new_view(const char*, HICON icon) override { return image_view::mdi_new_image(0, icon); }
  int mdi_open_file(const char* file, HICON icon) override { return image_view::mdi_open_image(file, 0, icon); }
  int mdi_open_file(md_map_control_s* request, HICON icon) override {
    if (request == nullptr) return ERROR_PARAMETER;
    return image_view::mdi_open_image(request->file_name, static_cast<int>(request->file_type), icon);
  }
  int mdi_open_file(file_data_s* file, HICON icon) override {
    if (file == nullptr) return ERROR_PARAMETER;
    return image_view::mdi_open_image(file->f_name, static_cast<int>(file->f_type), icon);
  }
  // Printing: pictures have one page whose size the map decides, so the
  // page properties are never asked.
  void* print_get_options_page_by_index(int index, void* query) override {
    return index == 0 ? images_print::options_page(query) : nullptr;
  }
  void* print_get_options_page_by_type(int, void* query) override { return images_print::options_page(query); }
  void* print_create_map(mapped_data* document, int* result, void* options) override {
    return images_print::create_map(document, nullptr, result, options);
  }
  void* print_create_map(const char* file, int* result, void* options) override {
    return images_print::create_map(nullptr, file, result, options);
  }
  int print_get_page_props(void*, int, int*, int*, int*) override { return ERROR_EOD; }
  int print_render_page(void* map, void* page) override { return images_print::render_page(map, page); }
  int print_destroy(void* map) override { return images_print::destroy(map); }
};

img_dll_control module_object;
quick_keys* key_table = nullptr;
dll_control_s* kept_record = nullptr;
HICON view_icon = nullptr;
const char module_mark = 0;

HINSTANCE module_instance() { return reinterpret_cast<HINSTANCE>(const_cast<char*>(&module_mark)); }

// The module's pointers, icon and bitmaps (drawn in art/), put into its
// tables once; the small icon is loaded then, as the library's attach does.
void register_pictures() {
  static std::once_flag once;
  std::call_once(once, [] {
    register_image_view_cursors(module_instance());
    register_image_view_images(module_instance());
    view_icon = static_cast<HICON>(LoadImageA(module_instance(), "IMAGEVIEW_ICON_SM", IMAGE_ICON, 16, 16, 0));
    if (view_icon == nullptr) mb::internal("DllMain-ImageViewIcon", 1, static_cast<int>(GetLastError()));
  });
}

// The class lives from the library's load to its unload, as the module
// instance's attach and detach keep it.
struct library_life {
  ~library_life() {
    image_view::unregister_class();
    if (view_icon != nullptr) DestroyIcon(view_icon);
    view_icon = nullptr;
  }
} life;

}  // namespace

namespace images {

dll_control_s* app() { return kept_record != nullptr ? kept_record : support::app(); }

dll_control* module() { return &module_object; }

HINSTANCE instance() {
  static const bool strings = [] {
    register_image_document_strings(module_instance());
    register_image_quick_key_strings(module_instance());
    register_image_text_tool_dialogs(module_instance());
    register_image_filter_dialogs(module_instance());
    register_image_print_page(module_instance());
    register_image_transform_dialogs(module_instance());
    register_pictures();
    return true;
  }();
  (void)strings;
  return module_instance();
}

HICON small_icon() {
  register_pictures();
  return view_icon;
}

HCURSOR load_cursor(const char* name) {
  register_pictures();
  return LoadCursorA(module_instance(), name);
}

int set_app_data(dll_control_s* record) {
  int result = support::check_app_record(record, LIBRARY_FILE_NAME);
  if (result < 0) return result;
  kept_record = record;
  register_pictures();
  result = image_view::register_class();
  if (result < 0) return result;
  if (key_table == nullptr) {
    key_table = new quick_keys();
    std::snprintf(key_table->view_name, sizeof key_table->view_name, "%s", MODULE_NAME);
    key_table->view_class = IMAGE_VIEW_WINDOW_TYPE;
    key_table->module = instance();
    // The quick keys' definitions (strings from QUICK_KEY_FIRST_ID) name the
    // image commands, which the program's function definitions do not carry
    // yet: loading them would stop at the first with internal error 6, so the
    // table starts empty until they do.
    key_table->first_id = 0;
  }
  module_object.quick_keys = key_table;
  module_object.view_type = IMAGE_VIEW_WINDOW_TYPE;
  module_object.window_types[0] = IMAGE_VIEW_WINDOW_TYPE;
  return module_object.start(record, LIBRARY_FILE_NAME, MODULE_NAME, reinterpret_cast<const void*>(&set_app_data),
                             DLL_VERSION_WORD);
}

}  // namespace images
