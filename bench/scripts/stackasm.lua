-- A small stack machine's assembler and the program run: each round writes
-- the source as lines of text ("top: load i", "jz done"), the first pass
-- files each label under its name with its address, the second turns each
-- mnemonic into its code by a table, each variable into a slot kept under
-- its name and each jump into the label's address; then the codes run on an
-- int stack. The results and the code are hashed.
local source = {}
local lines = 0
local opcode, label_at, slot_of = {}, {}, {}
local code, arg, memory, stack = {}, {}, {}, {}
local slots = 0
for i = 0, 15 do memory[i] = 0 end

local function emit(text)
  source[lines] = text
  lines = lines + 1
end

local function write_source(step)
  lines = 0
  emit("push 0")
  emit("store total")
  emit("push 0")
  emit("store i")
  emit("top: load i")
  emit("load n")
  emit("lt")
  emit("jz done")
  emit("load i")
  emit("load i")
  emit("mul")
  emit(string.format("push %d", 5 + step))
  emit("mod")
  emit("load total")
  emit("add")
  emit("store total")
  emit("load i")
  emit("push 1")
  emit("add")
  emit("store i")
  emit("jmp top")
  emit("done: load total")
  emit("store a")
  emit("push 360")
  emit("store b")
  emit("gcd: load b")
  emit("jz end")
  emit("load a")
  emit("load b")
  emit("mod")
  emit("load b")
  emit("store a")
  emit("store b")
  emit("jmp gcd")
  emit("end: load a")
  emit("load total")
  emit("add")
  emit("halt")
end

local function slot(name)
  if slot_of[name] == nil then
    slot_of[name] = slots
    slots = slots + 1
  end
  return slot_of[name]
end

local function assemble()
  label_at = {}
  slot_of = {}
  slots = 0
  for i = 0, lines - 1 do
    local line = source[i]
    local colon = line:find(":", 1, true)
    if colon then
      label_at[line:sub(1, colon - 1)] = i
    end
  end
  for i = 0, lines - 1 do
    local line = source[i]
    local colon = line:find(":", 1, true)
    if colon then
      line = line:sub(colon + 2)
    end
    local space = line:find(" ", 1, true)
    local operand = ""
    local mnemonic = line
    if space then
      mnemonic = line:sub(1, space - 1)
      operand = line:sub(space + 1)
    end
    local op = opcode[mnemonic]
    code[i] = op
    arg[i] = 0
    if op == 1 then
      arg[i] = tonumber(operand)
    elseif op == 2 or op == 3 then
      arg[i] = slot(operand)
    elseif op == 9 or op == 10 then
      arg[i] = label_at[operand]
    end
  end
  return lines
end

local function run(n)
  memory[slot("n")] = n
  local pc, sp, steps = 0, 0, 0
  while true do
    local op = code[pc]
    steps = steps + 1
    if op == 1 then
      stack[sp] = arg[pc]
      sp = sp + 1
    elseif op == 2 then
      stack[sp] = memory[arg[pc]]
      sp = sp + 1
    elseif op == 3 then
      sp = sp - 1
      memory[arg[pc]] = stack[sp]
    elseif op == 11 then
      return stack[sp - 1] * 1000 + steps % 1000
    elseif op == 9 then
      sp = sp - 1
      if stack[sp] == 0 then
        pc = arg[pc] - 1
      end
    elseif op == 10 then
      pc = arg[pc] - 1
    else
      sp = sp - 1
      local b = stack[sp]
      local a = stack[sp - 1]
      if op == 4 then
        a = a + b
      elseif op == 5 then
        a = a - b
      elseif op == 6 then
        a = a * b
      elseif op == 7 then
        a = a % b
      else
        a = (a < b) and 1 or 0
      end
      stack[sp - 1] = a
    end
    pc = pc + 1
  end
end

opcode["push"] = 1
opcode["load"] = 2
opcode["store"] = 3
opcode["add"] = 4
opcode["sub"] = 5
opcode["mul"] = 6
opcode["mod"] = 7
opcode["lt"] = 8
opcode["jz"] = 9
opcode["jmp"] = 10
opcode["halt"] = 11
local hash, total = 0, 0
local round = 0
while round < 5000 do
  write_source(round % 4)
  assemble()
  for i = 0, lines - 1 do
    hash = (hash * 31 + code[i] * 100 + arg[i]) & 0xFFFFFF
  end
  local result = run(20 + round % 30)
  total = total + result % 1000
  hash = (hash * 31 + result) & 0xFFFFFF
  round = round + 1
end
print(string.format("%d %d %d", round, total, hash))
