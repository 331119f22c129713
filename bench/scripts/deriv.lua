-- Symbolic derivatives: each round grows six random expressions in x (sums,
-- differences, products and whole powers of small numbers and x) as trees in
-- parallel arrays, differentiates each by the usual rules into new nodes,
-- simplifies the result (numbers folded while they stay small, x + 0, x * 1
-- and x * 0 dropped), prints it as text with every operation in brackets,
-- and evaluates the expression and its derivative at two points. Every step
-- is a recursive function over the tree; the texts are hashed.
local NUM, VAR, ADD, SUB, MUL, POW = 0, 1, 2, 3, 4, 5
local kind, left, right, value = {}, {}, {}, {}
local count, seed, most = 0, 2027, 0

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function make(k, l, r, v)
  kind[count] = k; left[count] = l; right[count] = r; value[count] = v
  count = count + 1
  return count - 1
end

local function number(v)
  return make(NUM, -1, -1, v)
end

local function grow(depth)
  local pick = next_random(10)
  if depth == 0 or pick < 2 then
    if next_random(2) == 0 then return make(VAR, -1, -1, 0) end
    return number(1 + next_random(9))
  end
  local a = grow(depth - 1)
  if pick < 5 then
    local b = grow(depth - 1)
    return make(ADD, a, b, 0)
  end
  if pick < 7 then
    local b = grow(depth - 1)
    return make(SUB, a, b, 0)
  end
  if pick < 9 then
    local b = grow(depth - 1)
    return make(MUL, a, b, 0)
  end
  return make(POW, a, -1, 2 + next_random(3))
end

local function derive(n)
  local k = kind[n]
  if k == NUM then return number(0) end
  if k == VAR then return number(1) end
  if k == ADD or k == SUB then
    local da = derive(left[n])
    local db = derive(right[n])
    return make(k, da, db, 0)
  end
  if k == MUL then
    local l, r = left[n], right[n]
    local da = derive(l)
    local db = derive(r)
    return make(ADD, make(MUL, da, r, 0), make(MUL, l, db, 0), 0)
  end
  local l, e = left[n], value[n]
  local da = derive(l)
  if e == 2 then
    return make(MUL, make(MUL, number(2), l, 0), da, 0)
  end
  return make(MUL, make(MUL, number(e), make(POW, l, -1, e - 1), 0), da, 0)
end

local function is_number(n, v)
  if kind[n] ~= NUM then return false end
  return value[n] == v
end

local function small(v)
  return v > -30000 and v < 30000
end

local function simplify(n)
  local k = kind[n]
  if k == NUM or k == VAR then return n end
  local a = simplify(left[n])
  if k == POW then
    if kind[a] == NUM then
      local v = 1
      for i = 0, value[n] - 1 do
        v = v * value[a]
        if not small(v) then return make(POW, a, -1, value[n]) end
      end
      return number(v)
    end
    return make(POW, a, -1, value[n])
  end
  local b = simplify(right[n])
  if kind[a] == NUM and kind[b] == NUM then
    local v
    if k == ADD then
      v = value[a] + value[b]
    elseif k == SUB then
      v = value[a] - value[b]
    else
      v = value[a] * value[b]
      if not small(value[a]) or not small(value[b]) then v = 1000000 end
    end
    if small(v) then return number(v) end
  end
  if k == ADD then
    if is_number(a, 0) then return b end
    if is_number(b, 0) then return a end
  elseif k == SUB then
    if is_number(b, 0) then return a end
  else
    if is_number(a, 0) or is_number(b, 0) then return number(0) end
    if is_number(a, 1) then return b end
    if is_number(b, 1) then return a end
  end
  return make(k, a, b, 0)
end

local function show(n)
  local k = kind[n]
  if k == NUM then return string.format("%d", value[n]) end
  if k == VAR then return "x" end
  if k == ADD then return "(" .. show(left[n]) .. "+" .. show(right[n]) .. ")" end
  if k == SUB then return "(" .. show(left[n]) .. "-" .. show(right[n]) .. ")" end
  if k == MUL then return show(left[n]) .. "*" .. show(right[n]) end
  return "(" .. show(left[n]) .. ")^" .. string.format("%d", value[n])
end

local function evaluate(n, x)
  local k = kind[n]
  if k == NUM then return value[n] + 0.0 end
  if k == VAR then return x end
  if k == POW then
    local a = evaluate(left[n], x)
    local b = 1.0
    for i = 0, value[n] - 1 do b = b * a end
    return b
  end
  local a = evaluate(left[n], x)
  local b = evaluate(right[n], x)
  if k == ADD then return a + b end
  if k == SUB then return a - b end
  return a * b
end

local hash, total, length, text = 0, 0.0, 0, ""
local round = 0
while round < 5000 do
  for j = 0, 5 do
    count = 0
    local e = grow(3 + j % 3)
    local d = derive(e)
    local s = simplify(d)
    text = show(s)
    local size = #text
    length = length + size
    for i = 1, size do
      hash = (hash * 31 + string.byte(text, i)) & 0xFFFFFFFF
    end
    total = total + (evaluate(e, 0.5) + evaluate(s, 0.5) - evaluate(s, -1.25))
    if count > most then most = count end
  end
  round = round + 1
end
print(string.format("%d %d %d %08X %.6e %s", round, length, most, hash, total, text))
