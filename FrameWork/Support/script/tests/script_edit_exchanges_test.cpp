// The exchanges other libraries make for a script's Edit Objects: a new one
// is live and empty, one that owns a document frees it with itself, and
// anything but a live exchange is refused.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/script/script.h"
#include "Platform/module_path.h"

namespace {

TEST(ScriptEditExchanges, MadeLiveAndFreedWithTheirDocument) {
  edit_data_exchange* exchange = script::create_edx_object();
  ASSERT_NE(exchange, nullptr);
  EXPECT_EQ(edit_data_exchange::is_valid_class(exchange), 1);
  EXPECT_EQ(exchange->document, nullptr);
  const std::string name = platform::temp_folder() + "edx_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::ofstream(name) << "one\r\ntwo\r\n";
  ASSERT_GE(exchange->setup_from_file(name.c_str(), 0), 0);
  ASSERT_NE(exchange->document, nullptr);
  EXPECT_EQ(script::delete_edx_object(exchange), 0);
  std::filesystem::remove(name);
  // Nothing else is taken for one.
  EXPECT_EQ(script::delete_edx_object(nullptr), ERROR_PARAMETER);
  alignas(edit_data_exchange) unsigned char zeroes[sizeof(edit_data_exchange)] = {};
  EXPECT_EQ(script::delete_edx_object(reinterpret_cast<edit_data_exchange*>(zeroes)), ERROR_PARAMETER);
}

}  // namespace
