-- A spreadsheet recalculated: six columns of thirty rows, each cell holding a
-- number or a formula ("=B3*4-A2", "=SUM(C1:C9)", "=MAX(A4,D2,17)"). Cells
-- are filed by name in tables; a cell's value is found by a recursive
-- descent over its formula that evaluates the cells it names on demand,
-- with a state per cell that catches a cycle. Each round writes the sheet
-- afresh, recalculates it, then edits twenty cells and recalculates again.
local COLS, ROWS, MODULUS = 6, 30, 30011
local formula, value, state, names = {}, {}, {}, {}
local src, pos, src_len = "", 0, 0
local cycles, errors, seed = 0, 0, 777
local fmod = math.fmod

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function peek()
  if pos < src_len then return src:byte(pos + 1) end
  return 0
end

local function quot(a, b)
  local q = a // b
  if q < 0 and q * b ~= a then q = q + 1 end
  return q
end

local evaluate, expression

local function number()
  local v = 0
  local c = peek()
  while c >= 48 and c <= 57 do
    v = v * 10 + c - 48
    pos = pos + 1
    c = peek()
  end
  return v
end

local function reference()
  local start = pos
  pos = pos + 1
  local c = peek()
  while c >= 48 and c <= 57 do
    pos = pos + 1
    c = peek()
  end
  return src:sub(start + 1, pos)
end

local function range_sum(from_ref, to_ref)
  local col = from_ref:byte(1) - 65
  local row = tonumber(from_ref:sub(2)) - 1
  local end_row = tonumber(to_ref:sub(2)) - 1
  local total = 0
  while row <= end_row do
    total = fmod(total + evaluate(names[row * COLS + col]), MODULUS)
    row = row + 1
  end
  return total
end

local function function_call(fname)
  pos = pos + 1
  if fname == "SUM" then
    local from_ref = reference()
    pos = pos + 1
    local to_ref = reference()
    pos = pos + 1
    return range_sum(from_ref, to_ref)
  end
  local best = expression()
  while peek() == 44 do
    pos = pos + 1
    local v = expression()
    if fname == "MAX" then
      if v > best then best = v end
    else
      if v < best then best = v end
    end
  end
  pos = pos + 1
  return best
end

local function factor()
  local c = peek()
  if c >= 48 and c <= 57 then return number() end
  if c == 40 then
    pos = pos + 1
    local v = expression()
    pos = pos + 1
    return v
  end
  if c == 45 then
    pos = pos + 1
    return 0 - factor()
  end
  local start = pos
  while peek() >= 65 and peek() <= 90 do pos = pos + 1 end
  if pos - start > 1 then
    return function_call(src:sub(start + 1, pos))
  end
  pos = start
  return evaluate(reference())
end

local function term()
  local v = factor()
  local c = peek()
  while c == 42 or c == 47 do
    pos = pos + 1
    local d = factor()
    if c == 42 then
      v = fmod(v * d, MODULUS)
    elseif d == 0 then
      errors = errors + 1
      v = 0
    else
      v = quot(v, d)
    end
    c = peek()
  end
  return v
end

expression = function()
  local v = term()
  local c = peek()
  while c == 43 or c == 45 do
    pos = pos + 1
    if c == 43 then
      v = fmod(v + term(), MODULUS)
    else
      v = fmod(v - term(), MODULUS)
    end
    c = peek()
  end
  return v
end

evaluate = function(name)
  local s = state[name]
  if s == 2 then return value[name] end
  if s == 1 then
    cycles = cycles + 1
    return 0
  end
  state[name] = 1
  local saved_src, saved_pos, saved_len = src, pos, src_len
  src = formula[name]
  src_len = #src
  local v
  if src:byte(1) == 61 then
    pos = 1
    v = expression()
  else
    pos = 0
    v = number()
  end
  src, pos, src_len = saved_src, saved_pos, saved_len
  value[name] = v
  state[name] = 2
  return v
end

local function random_ref(row)
  local r = next_random(row + 1)
  return names[r * COLS + next_random(COLS)]
end

local function make_formula(row)
  local kind = next_random(10)
  if row == 0 or kind < 3 then
    return string.format("%d", next_random(500))
  end
  local text
  if kind < 5 then
    text = "=" .. random_ref(row - 1)
    text = text .. "*" .. string.format("%d", 1 + next_random(9))
    text = text .. "-" .. random_ref(row)
    return text
  end
  if kind < 7 then
    local col = next_random(COLS)
    local top = next_random(row)
    text = "=SUM(" .. names[top * COLS + col]
    text = text .. ":" .. names[(row - 1) * COLS + col] .. ")"
    return text
  end
  if kind == 7 then
    text = "=MAX(" .. random_ref(row - 1)
    text = text .. "," .. random_ref(row - 1)
    text = text .. "," .. string.format("%d", next_random(100)) .. ")"
    return text
  end
  if kind == 8 then
    text = "=(" .. random_ref(row - 1)
    text = text .. "+" .. random_ref(row - 1)
    text = text .. ")/" .. random_ref(row - 1)
    return text
  end
  text = "=MIN(" .. random_ref(row - 1)
  text = text .. ",-" .. random_ref(row - 1) .. ")"
  text = text .. "+" .. random_ref(row - 1)
  return text
end

local function recalculate()
  for i = 0, COLS * ROWS - 1 do state[names[i]] = 0 end
  local total = 0
  for i = 0, COLS * ROWS - 1 do
    total = (total * 31 + evaluate(names[i])) & 0xFFFFFF
  end
  return total
end

for row = 0, ROWS - 1 do
  for col = 0, COLS - 1 do
    names[row * COLS + col] = string.format("%c%d", 65 + col, row + 1)
  end
end
local sum = 0
local round = 0
while round < 300 do
  for i = 0, COLS * ROWS - 1 do
    formula[names[i]] = make_formula(i // COLS)
  end
  sum = (sum + recalculate()) & 0xFFFFFF
  for edits = 1, 20 do
    local i = next_random(COLS * ROWS)
    formula[names[i]] = make_formula(i // COLS)
  end
  sum = (sum * 7 + recalculate()) & 0xFFFFFF
  round = round + 1
end
local name = names[COLS * ROWS - 1]
print(string.format("%d %d %d %d %s %s %d", round, cycles, errors, sum, name, formula[name], value[name]))
