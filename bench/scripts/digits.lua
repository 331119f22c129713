-- Big numbers as tables of decimal digits, one digit a slot (lowest first),
-- written as a new user would (the twin of digits.cx): Fibonacci numbers
-- by additions with a carry, the schoolbook product of two of them and a
-- factorial by small factors, each written out as text and hashed.
local a, b, c = {}, {}, {}
local la, lb, lc = 0, 0, 0

local function big_add()
  local n = la
  if lb > n then n = lb end
  local carry = 0
  for i = 0, n - 1 do
    local d = carry
    if i < la then d = d + a[i] end
    if i < lb then d = d + b[i] end
    c[i] = d % 10
    carry = d // 10
  end
  lc = n
  if carry > 0 then
    c[lc] = carry
    lc = lc + 1
  end
end

local function big_mul()
  for i = 0, la + lb - 1 do c[i] = 0 end
  for i = 0, la - 1 do
    local ai = a[i]
    local carry = 0
    for j = 0, lb - 1 do
      local d = c[i + j] + ai * b[j] + carry
      c[i + j] = d % 10
      carry = d // 10
    end
    c[i + lb] = c[i + lb] + carry
  end
  lc = la + lb
  while lc > 1 and c[lc - 1] == 0 do lc = lc - 1 end
end

local function mul_small(f)
  local carry = 0
  for i = 0, la - 1 do
    local d = a[i] * f + carry
    a[i] = d % 10
    carry = d // 10
  end
  while carry > 0 do
    a[la] = carry % 10
    carry = carry // 10
    la = la + 1
  end
end

local digits = "0123456789"
local function c_text()
  local s = ""
  for i = lc - 1, 0, -1 do s = s .. digits:sub(c[i] + 1, c[i] + 1) end
  return s
end

local function a_text()
  local s = ""
  for i = la - 1, 0, -1 do s = s .. digits:sub(a[i] + 1, a[i] + 1) end
  return s
end

local function text_check(s)
  local h = 0
  for i = 1, #s do h = (h * 31 + s:byte(i) - 48) % 1000003 end
  return h
end

local check = 0
local fib, prod, fact
for round = 0, 200 - 1 do
  local n = 300 + round % 20
  a[0] = 1; la = 1
  b[0] = 1; lb = 1
  for k = 3, n do
    big_add()
    for i = 0, lb - 1 do a[i] = b[i] end
    la = lb
    for i = 0, lc - 1 do b[i] = c[i] end
    lb = lc
  end
  fib = c_text()
  big_mul()
  prod = c_text()
  a[0] = 1; la = 1
  for k = 2, 150 + round % 20 do mul_small(k) end
  fact = a_text()
  check = (check * 7 + text_check(fib) + text_check(prod) + text_check(fact)) % 1000003
end
print(string.format("%d %d %d %d %s %s", check, #fib, #prod, #fact, prod:sub(1, 20), fact:sub(1, 20)))
