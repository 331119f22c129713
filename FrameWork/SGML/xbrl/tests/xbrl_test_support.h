// Helpers of the XBRL model's tests: a model with empty instance and
// taxonomy data, texts put in its pool, and a load's result beside the texts
// of its log's messages.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/Support/core/message_log.h"

namespace xbrl_test {

inline std::unique_ptr<xbrl_model> new_model() {
  auto model = std::make_unique<xbrl_model>();
  EXPECT_EQ(model->initialize_instance_data(), 0);
  EXPECT_EQ(model->initialize_taxonomy_data(), 0);
  return model;
}

// The pool offset of a text put in the model's pool.
inline uint32_t pooled(xbrl_model* model, const char* text) {
  int offset = 0;
  EXPECT_GE(model->pool.put_string(text, -1, &offset), 0);
  return static_cast<uint32_t>(offset);
}

inline std::vector<std::string> messages_of(class log& messages) {
  std::vector<std::string> out;
  for (int i = 0; messages.get_message_pointer(i); ++i) out.push_back(messages.get_message_pointer(i));
  return out;
}

struct load_outcome {
  int result = 0;
  std::vector<std::string> messages;
};

}  // namespace xbrl_test
