// The module object's defaults: a new module holds nothing, and a module that
// overrides nothing objects to nothing and serves nothing.
#include "FrameWork/Support/core/dll_control.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include "FrameWork/Support/core/result_codes.h"

// The module is placed into a filled buffer, and fields from the start and the end of its arrays
// are sampled, such as `open_types[0]` and `print_types[31]`.
TEST(DllControl, ANewModuleStartsEmpty) {
  // Built over dirty memory, so that only the constructor can zero it.
  alignas(dll_control) unsigned char storage[sizeof(dll_control)];
  // A member that the constructor skips would still read as 0xA5 bytes and fail its check below.
  memset(storage, 0xA5, sizeof storage);
  dll_control* module = new (storage) dll_control();
  EXPECT_EQ(module->name[0], 0);
  EXPECT_EQ(module->file_name[0], 0);
  EXPECT_EQ(module->flags, 0u);
  EXPECT_EQ(module->view_type, 0u);
  EXPECT_EQ(module->verbs, nullptr);
  EXPECT_EQ(module->edit_verbs, nullptr);
  EXPECT_EQ(module->open_types[0], 0u);
  EXPECT_EQ(module->print_types[31], 0u);
  EXPECT_EQ(module->new_views[7].file_type, 0u);
  EXPECT_EQ(module->script_module.open_function[0], 0);
  EXPECT_FALSE(module->is_script_module());
  // An object made by placement new is not destroyed when `storage` goes out of scope, so its
  // destructor is called by hand; there is no heap memory to delete.
  module->~dll_control();
}

TEST(DllControl, TheVersionWordSplitsIntoMajorMinorLetterAndPatch) {
  dll_control module;
  module.set_version(DLL_VERSION_WORD);
  EXPECT_EQ(module.version[DLL_VERSION_MAJOR], 6);
  EXPECT_EQ(module.version[DLL_VERSION_MINOR], 0);
  EXPECT_EQ(module.version[DLL_VERSION_LETTER], 'b');
  EXPECT_EQ(module.version[DLL_VERSION_PATCH], 0);
}

TEST(DllControl, DefaultsObjectToNothingAndServeNothing) {
  dll_control module;
  char reason[256];
  // The old text shows that `query_shutdown` itself empties the buffer.
  strcpy(reason, "left over");
  EXPECT_EQ(module.query_shutdown(reason), 0);
  EXPECT_STREQ(reason, "");

  int result = 0;
  // A bare `nullptr` would fit both pointer overloads, so the cast picks the `mapped_data` one.
  EXPECT_EQ(module.print_create_map(static_cast<mapped_data*>(nullptr), &result, nullptr), nullptr);
  EXPECT_EQ(result, static_cast<int>(0x80000032u));
  // Reset so that the name overload has to store the code itself.
  result = 0;
  EXPECT_EQ(module.print_create_map("a.htm", &result, nullptr), nullptr);
  EXPECT_EQ(result, static_cast<int>(0x80000032u));
  // The result pointer is optional: null is accepted and the call still returns null.
  EXPECT_EQ(module.print_create_map("a.htm", nullptr, nullptr), nullptr);
  EXPECT_EQ(module.print_render_page(nullptr, nullptr), ERROR_SOFT);
  EXPECT_EQ(module.mdi_new_view(1u, nullptr, 0), ERROR_FUNCTION_NOT_SUPPORTED);
  EXPECT_EQ(module.edit_item("Bold", nullptr), ERROR_FUNCTION_NOT_SUPPORTED);
}
