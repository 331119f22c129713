-- A Brainfuck interpreter: each program is a string read one character at
-- a time; its brackets are matched first into a jump table with a stack,
-- then a chain of tests on the character code moves the cell pointer,
-- changes a cell of a byte tape, reads input text or writes output text.
-- Three programs: a greeting, a reverser and a multiplier.
local byte, sub = string.byte, string.sub
local printable = " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~"
local programs = {
  [0] = "++++++++[>++++[>++>+++>+++>+<<<<-]>+>+>->>+[<]<-]>>.>---.+++++++..+++.>>.<-.<.+++.------.--------.>>+.>++.",
  ">,[>,]<[.<]",
  ",>,<[->[->+>+<<]>[-<+>]<<]>>>.",
}
local jumps, tape = {}, {}
local steps = 0
local check = 2166136261
local PLUS, MINUS, RIGHT, LEFT = byte("+"), byte("-"), byte(">"), byte("<")
local OPEN, CLOSE, DOT, COMMA = byte("["), byte("]"), byte("."), byte(",")

local function match_brackets(prog)
  local open, depth = {}, 0
  for i = 0, #prog - 1 do
    local c = byte(prog, i + 1)
    if c == OPEN then
      open[depth] = i
      depth = depth + 1
    elseif c == CLOSE then
      if depth == 0 then
        return -1
      end
      depth = depth - 1
      jumps[i] = open[depth]
      jumps[open[depth]] = i
    end
  end
  return depth
end

local function clear_tape()
  for i = 0, 511 do
    tape[i] = 0
  end
end

local function run(prog, input)
  local n, size = #prog, #input
  clear_tape()
  local out = ""
  local pc, ptr, at = 0, 0, 0
  while pc < n do
    local c = byte(prog, pc + 1)
    steps = steps + 1
    if c == PLUS then
      tape[ptr] = (tape[ptr] + 1) & 255
    elseif c == MINUS then
      tape[ptr] = (tape[ptr] + 255) & 255
    elseif c == RIGHT then
      ptr = ptr + 1
    elseif c == LEFT then
      ptr = ptr - 1
    elseif c == OPEN then
      if tape[ptr] == 0 then
        pc = jumps[pc]
      end
    elseif c == CLOSE then
      if tape[ptr] ~= 0 then
        pc = jumps[pc]
      end
    elseif c == DOT then
      local v = tape[ptr]
      check = ((check ~ v) * 16777619) & 0xFFFFFFFF
      if v >= 32 and v < 127 then
        out = out .. sub(printable, v - 31, v - 31)
      else
        out = out .. "?"
      end
    elseif c == COMMA then
      if at < size then
        tape[ptr] = byte(input, at + 1)
        at = at + 1
      else
        tape[ptr] = 0
      end
    end
    pc = pc + 1
  end
  return out
end

local total, last = 0, ""
for round = 0, 400 - 1 do
  for k = 0, 2 do
    if match_brackets(programs[k]) ~= 0 then
      print("unbalanced program " .. k)
      os.exit(1)
    end
    local input
    if k == 0 then
      input = ""
    elseif k == 1 then
      input = string.format("line %d of the tape", round)
    else
      local a = 3 + round % 40
      local b = 5 + round % 23
      input = sub(printable, a + 1, a + 1) .. sub(printable, b + 1, b + 1)
    end
    local out = run(programs[k], input)
    total = total + #out
    if k == 1 then
      last = out
    end
  end
end
print(string.format("%d %d %08X %s", steps, total, check, last))
