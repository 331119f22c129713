-- A small stack machine: a program of int codes kept in a table (an
-- operation, then its operand where it has one) run by a loop that reads
-- the code at the program counter and picks the operation by an if chain,
-- with a stack and registers in tables of their own; the program sums
-- i * i % 7 + i % 3 over i below a limit written into the code before each
-- run.
local OP_PUSH, OP_LOAD, OP_STORE, OP_ADD, OP_MUL, OP_MOD, OP_JLT, OP_HALT, OP_DUP = 1, 2, 3, 4, 5, 6, 7, 8, 9

local code = {}
for i = 0, 63 do code[i] = 0 end
local size, limit_at, steps = 0, 0, 0

local function emit(op, arg)
  code[size] = op
  size = size + 1
  if op == OP_PUSH or op == OP_LOAD or op == OP_STORE or op == OP_JLT then
    code[size] = arg
    size = size + 1
  end
end

local function run(limit)
  local stack, regs = {}, {}
  for i = 0, 31 do stack[i] = 0 end
  for i = 0, 7 do regs[i] = 0 end
  code[limit_at] = limit
  local pc, sp = 0, 0
  while true do
    local op = code[pc]
    steps = steps + 1
    if op == OP_PUSH then
      stack[sp] = code[pc + 1]
      sp = sp + 1
      pc = pc + 2
    elseif op == OP_LOAD then
      stack[sp] = regs[code[pc + 1]]
      sp = sp + 1
      pc = pc + 2
    elseif op == OP_STORE then
      sp = sp - 1
      regs[code[pc + 1]] = stack[sp]
      pc = pc + 2
    elseif op == OP_DUP then
      stack[sp] = stack[sp - 1]
      sp = sp + 1
      pc = pc + 1
    elseif op == OP_ADD then
      sp = sp - 1
      stack[sp - 1] = stack[sp - 1] + stack[sp]
      pc = pc + 1
    elseif op == OP_MUL then
      sp = sp - 1
      stack[sp - 1] = stack[sp - 1] * stack[sp]
      pc = pc + 1
    elseif op == OP_MOD then
      sp = sp - 1
      stack[sp - 1] = stack[sp - 1] % stack[sp]
      pc = pc + 1
    elseif op == OP_JLT then
      sp = sp - 2
      if stack[sp] < stack[sp + 1] then
        pc = code[pc + 1]
      else
        pc = pc + 2
      end
    elseif op == OP_HALT then
      return regs[1]
    else
      print(string.format("bad code %d at %d", op, pc))
      return -1
    end
  end
end

emit(OP_PUSH, 0)
emit(OP_STORE, 0)
emit(OP_PUSH, 0)
emit(OP_STORE, 1)
emit(OP_LOAD, 0)
emit(OP_DUP, 0)
emit(OP_MUL, 0)
emit(OP_PUSH, 7)
emit(OP_MOD, 0)
emit(OP_LOAD, 0)
emit(OP_PUSH, 3)
emit(OP_MOD, 0)
emit(OP_ADD, 0)
emit(OP_LOAD, 1)
emit(OP_ADD, 0)
emit(OP_STORE, 1)
emit(OP_LOAD, 0)
emit(OP_PUSH, 1)
emit(OP_ADD, 0)
emit(OP_DUP, 0)
emit(OP_STORE, 0)
limit_at = size + 1
emit(OP_PUSH, 0)
emit(OP_JLT, 8)
emit(OP_HALT, 0)
local total, check, result = 0, 0, 0
for round = 0, 300 - 1 do
  result = run(1000 + round * 7)
  total = total + result
  check = (check * 31 + result) % 1000003
end
print(string.format("%d %d %d %d %d", size, steps, total, check, result))
