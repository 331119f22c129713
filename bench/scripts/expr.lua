-- An infix expression evaluator, written as a new user would (the twin of
-- expr.cx): random expressions generated as text by a recursive function,
-- turned into postfix by the shunting-yard method over tables, then
-- evaluated on a stack; all arithmetic kept modulo 10007.
local out_kind, out_val, ops, stack = {}, {}, {}, {}
local n_out = 0
local seed = 2027

local function next_rand(range)
  seed = (seed * 1103515245 + 12345) % 2147483648
  return (seed >> 16) % range
end

local function gen_expr(depth)
  local s = ""
  local terms = 2 + next_rand(3)
  for i = 0, terms - 1 do
    if i > 0 then
      local r = next_rand(3)
      if r == 0 then s = s .. " + "
      elseif r == 1 then s = s .. " - "
      else s = s .. " * " end
    end
    local r = next_rand(3)
    if depth > 0 and r == 0 then
      s = s .. "(" .. gen_expr(depth - 1) .. ")"
    else
      s = s .. string.format("%d", 1 + next_rand(99))
    end
  end
  return s
end

local function prec(c)
  if c == 42 then return 2 end
  return 1
end

local function to_postfix(s)
  local n = #s
  local pos = 1
  local top = 0
  n_out = 0
  while pos <= n do
    local c = s:byte(pos)
    if c >= 48 and c <= 57 then
      local value = 0
      while pos <= n do
        c = s:byte(pos)
        if c < 48 or c > 57 then break end
        value = value * 10 + (c - 48)
        pos = pos + 1
      end
      n_out = n_out + 1
      out_kind[n_out] = 0
      out_val[n_out] = value
    else
      if c == 40 then
        top = top + 1
        ops[top] = c
      elseif c == 41 then
        while top > 0 and ops[top] ~= 40 do
          n_out = n_out + 1
          out_kind[n_out] = 1
          out_val[n_out] = ops[top]
          top = top - 1
        end
        top = top - 1
      elseif c == 43 or c == 45 or c == 42 then
        while top > 0 do
          local t = ops[top]
          if t == 40 or prec(t) < prec(c) then break end
          n_out = n_out + 1
          out_kind[n_out] = 1
          out_val[n_out] = t
          top = top - 1
        end
        top = top + 1
        ops[top] = c
      end
      pos = pos + 1
    end
  end
  while top > 0 do
    n_out = n_out + 1
    out_kind[n_out] = 1
    out_val[n_out] = ops[top]
    top = top - 1
  end
end

local function evaluate()
  local sp = 0
  for i = 1, n_out do
    if out_kind[i] == 0 then
      sp = sp + 1
      stack[sp] = out_val[i] % 10007
    else
      local op = out_val[i]
      local b = stack[sp]
      local a = stack[sp - 1]
      sp = sp - 1
      if op == 43 then stack[sp] = (a + b) % 10007
      elseif op == 45 then stack[sp] = (a - b + 10007) % 10007
      else stack[sp] = (a * b) % 10007 end
    end
  end
  return stack[1]
end

local longest = ""
local v, total, chars, tokens = 0, 0, 0, 0
for i = 0, 30000 - 1 do
  local e = gen_expr(3)
  to_postfix(e)
  tokens = tokens + n_out
  v = evaluate()
  total = (total * 31 + v) % 1000003
  chars = chars + #e
  if #e > #longest then longest = e end
end
print(string.format("%d %d %d %d %d", total, chars, tokens, #longest, v))
