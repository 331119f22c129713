-- A line-oriented assembler and the machine it codes for: programs are
-- lines of text ("loop: add r1, r2"), read in two passes, the first
-- keeping each label's address in a table by name, the second turning
-- each mnemonic into its opcode through a table and its operands into
-- register numbers or constants in parallel lists. The machine runs the
-- code over eight registers with an if chain on the opcode. Each round
-- assembles three programs with the round's constants and runs them.
local source = {}
local lines = 0
local opcode, labels = {}, {}
local ops, arg_a, arg_b, is_const = {}, {}, {}, {}
local size = 0
local regs = {}
local steps, bad = 0, 0
local R, ZERO, NINE, MINUS = string.byte("r"), string.byte("0"), string.byte("9"), string.byte("-")

local function emit_line(text)
  source[lines] = text
  lines = lines + 1
end

local function trim(text)
  return (string.match(text, "^%s*(.-)%s*$"))
end

-- A label ends at ':'; the rest is the instruction, or nothing.
local function strip_label(text, keep)
  local at = string.find(text, ":", 1, true)
  if not at then
    return text
  end
  if keep then
    labels[string.sub(text, 1, at - 1)] = size
  end
  return string.sub(text, at + 1)
end

-- "r3" is a register; a number is a constant; else a label's address.
local function operand(text, at)
  local c = string.byte(text, 1)
  if c == R then
    is_const[at] = 0
    return tonumber(string.sub(text, 2, 2))
  end
  is_const[at] = 1
  if (c >= ZERO and c <= NINE) or c == MINUS then
    return tonumber(text)
  end
  local address = labels[text]
  if address == nil then
    bad = bad + 1
    return 0
  end
  return address
end

local function assemble()
  labels = {}
  for pass = 0, 1 do
    size = 0
    for i = 0, lines - 1 do
      local text = trim(strip_label(source[i], pass == 0))
      if #text > 0 then
        if pass == 0 then
          size = size + 1
        else
          local mnemonic, first, second
          local at = string.find(text, " ", 1, true)
          if not at then
            mnemonic, first, second = text, "", ""
          else
            mnemonic = string.sub(text, 1, at - 1)
            local comma = string.find(text, ",", at, true)
            if not comma then
              first = string.sub(text, at + 1)
              second = ""
            else
              first = string.sub(text, at + 1, comma - 1)
              second = string.sub(text, comma + 1)
            end
            first = trim(first)
            second = trim(second)
          end
          ops[size] = opcode[mnemonic]
          arg_a[size] = 0
          arg_b[size] = 0
          if #first > 0 then
            arg_a[size] = tonumber(string.sub(first, 2, 2)) or 0
            if string.byte(first, 1) ~= R then
              arg_a[size] = operand(first, size)
            end
          end
          is_const[size] = 0
          if #second > 0 then
            arg_b[size] = operand(second, size)
          end
          size = size + 1
        end
      end
    end
  end
end

-- Runs from address 0 until halt; gives r0.
local function run()
  for a = 0, 7 do
    regs[a] = 0
  end
  local pc = 0
  while pc < size do
    local op, a, b = ops[pc], arg_a[pc], arg_b[pc]
    local v
    if is_const[pc] ~= 0 then
      v = b
    else
      v = regs[b]
    end
    steps = steps + 1
    pc = pc + 1
    if op == 0 then
      return regs[0]
    elseif op == 1 then
      regs[a] = v
    elseif op == 2 then
      regs[a] = (regs[a] + v) & 0xFFFFFF
    elseif op == 3 then
      regs[a] = regs[a] - v
    elseif op == 4 then
      regs[a] = (regs[a] * v) & 0xFFFFFF
    elseif op == 5 then
      regs[a] = regs[a] % v
    elseif op == 6 then
      pc = a
    elseif op == 7 then
      if regs[a] ~= 0 then
        pc = v
      end
    elseif op == 8 then
      if regs[a] == 0 then
        pc = v
      end
    elseif op == 9 then
      if regs[a] < 0 then
        pc = v
      end
    elseif op == 10 then
      regs[a] = regs[a] // v
    else
      bad = bad + 1
    end
  end
  return regs[0]
end

local names = { [0] = "halt", "mov", "add", "sub", "mul", "mod", "jmp", "jnz", "jz", "jneg", "div" }
for i = 0, 10 do
  opcode[names[i]] = i
end
local total, result = 0, 0
local rounds = 0
for round = 0, 4000 - 1 do
  rounds = round + 1
  -- gcd of two numbers by remainders
  lines = 0
  emit_line("      mov r1, " .. string.format("%d", 1000 + round * 7))
  emit_line("      mov r2, " .. string.format("%d", 360 + round % 90))
  emit_line("gcd:  jz r2, done")
  emit_line("      mov r3, r1")
  emit_line("      mod r3, r2")
  emit_line("      mov r1, r2")
  emit_line("      mov r2, r3")
  emit_line("      jmp gcd")
  emit_line("done: mov r0, r1")
  emit_line("      halt")
  assemble()
  result = run()
  total = (total * 31 + result) & 0xFFFFFF

  -- sum of the squares below a limit, counting down
  lines = 0
  emit_line("      mov r1, " .. string.format("%d", 200 + round % 50))
  emit_line("      mov r0, 0")
  emit_line("next: mov r2, r1")
  emit_line("      mul r2, r1")
  emit_line("      add r0, r2")
  emit_line("      sub r1, 1")
  emit_line("      jnz r1, next")
  emit_line("      halt")
  assemble()
  result = run()
  total = (total * 31 + result) & 0xFFFFFF

  -- Collatz steps of a number, with a test of oddness by remainders
  lines = 0
  emit_line("      mov r1, " .. string.format("%d", 27 + round))
  emit_line("      mov r0, 0")
  emit_line("loop: mov r2, r1")
  emit_line("      sub r2, 1")
  emit_line("      jz r2, end")
  emit_line("      add r0, 1")
  emit_line("      mov r3, r1")
  emit_line("      mod r3, 2")
  emit_line("      jz r3, even")
  emit_line("      mul r1, 3")
  emit_line("      add r1, 1")
  emit_line("      jmp loop")
  emit_line("even: div r1, 2")
  emit_line("      jmp loop")
  emit_line("end:  halt")
  assemble()
  result = run()
  total = (total * 31 + result) & 0xFFFFFF
end
print(string.format("%d %d %d %d %d", rounds, steps, bad, total, result))
