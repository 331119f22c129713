// The register machine's fused instructions: once a function's code is
// made, its common sequences are rewritten into instructions that do the
// same work in fewer steps. An operator whose operands are known to be
// registers or literals reads them without asking which each is; a store
// into an int local takes its statement's end along, and a for loop's
// closing brace (its increment, the statement's end and the jump back to
// the test) is one step. Only the first instruction of a sequence is
// rewritten: the others stay where they are, for the jumps that come to
// them, and the fused one goes on past them.
#include <utility>
#include <vector>

#include "FrameWork/Support/script/script_bound.h"
#include "FrameWork/Support/script/script_bound_machine.h"

namespace {

bool in_register(const sl_register_operand_s& operand) { return !operand.immediate; }

// The comparison that holds with its sides swapped.
uint8_t swapped_test(uint8_t op) {
  switch (op) {
    case SL_REGISTER_IF_LT: return SL_REGISTER_IF_GT;
    case SL_REGISTER_IF_GT: return SL_REGISTER_IF_LT;
    case SL_REGISTER_IF_LE: return SL_REGISTER_IF_GE;
    case SL_REGISTER_IF_GE: return SL_REGISTER_IF_LE;
    default: return op;  // == and != hold either way
  }
}

// An operator over a register and either (op_rr and op_ri in that order);
// a literal on the left is swapped to the right when the operator allows.
void by_operands(sl_register_instruction_s& made, uint8_t op_rr, uint8_t op_ri, bool commutes) {
  if (!in_register(made.left) && commutes && in_register(made.right)) std::swap(made.left, made.right);
  if (!in_register(made.left)) return;
  made.op = in_register(made.right) ? op_rr : op_ri;
}

}  // namespace

void sl_machine::fuse_code(sl_register_function_s& code) {
  std::vector<sl_register_instruction_s>& list = code.code;
  const size_t count = list.size();
  for (size_t i = 0; i < count; ++i) {
    sl_register_instruction_s& made = list[i];
    const sl_register_instruction_s* next = i + 1 < count ? &list[i + 1] : nullptr;
    const sl_register_instruction_s* after = i + 2 < count ? &list[i + 2] : nullptr;
    // The statement's end reads the value just made.
    auto ends_with_value = [&](const sl_register_instruction_s* end) {
      return end != nullptr && end->op == SL_REGISTER_END_STATEMENT && in_register(end->right) &&
             end->right.slot == made.result;
    };
    switch (made.op) {
      case SL_REGISTER_ADD: by_operands(made, SL_REGISTER_ADD_RR, SL_REGISTER_ADD_RI, true); break;
      case SL_REGISTER_SUB: by_operands(made, SL_REGISTER_SUB_RR, SL_REGISTER_SUB_RI, false); break;
      case SL_REGISTER_MUL: by_operands(made, SL_REGISTER_MUL_RR, SL_REGISTER_MUL_RI, true); break;
      case SL_REGISTER_DIV:
      case SL_REGISTER_MOD:
        // (By -1 the operator has a way of its own; 0 is never unchecked.)
        if (in_register(made.left) && !in_register(made.right) && made.right.value != -1 && made.right.value != 0)
          made.op = made.op == SL_REGISTER_DIV ? SL_REGISTER_DIV_RI : SL_REGISTER_MOD_RI;
        break;
      case SL_REGISTER_IF_EQ: case SL_REGISTER_IF_NE: case SL_REGISTER_IF_LT: case SL_REGISTER_IF_GT:
      case SL_REGISTER_IF_LE: case SL_REGISTER_IF_GE: {
        if (!in_register(made.left) && in_register(made.right)) {
          std::swap(made.left, made.right);
          made.op = swapped_test(made.op);
        }
        if (!in_register(made.left)) break;
        const int test = made.op - SL_REGISTER_IF_EQ;
        made.op = static_cast<uint8_t>((in_register(made.right) ? SL_REGISTER_IF_EQ_RR : SL_REGISTER_IF_EQ_RI) + test);
        break;
      }
      case SL_REGISTER_MOVE: made.op = in_register(made.right) ? SL_REGISTER_MOVE_R : SL_REGISTER_MOVE_I; break;
      case SL_REGISTER_STORE:
        if (ends_with_value(next)) made.op = SL_REGISTER_STORE_END;
        break;
      case SL_REGISTER_INCREMENT:
        if (ends_with_value(next) && after != nullptr && after->op == SL_REGISTER_JUMP)
          made.op = SL_REGISTER_INCREMENT_JUMP;
        break;
      case SL_REGISTER_END_STATEMENT:
        if (next != nullptr && next->op == SL_REGISTER_JUMP) made.op = SL_REGISTER_END_JUMP;
        break;
      default: break;
    }
  }
}
