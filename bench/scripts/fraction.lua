-- Exact fractions in integers, the way a worksheet adds up parts of a
-- whole. Each round adds four to eight random fractions with denominators
-- 2 to 30, keeping the sum in lowest terms by Euclid's gcd; then writes
-- the sum as a mixed number, expands it as a continued fraction, rebuilds
-- it from its convergents to check, finds the best approximation with a
-- denominator up to 1,000 (its error in floats), and splits the part below
-- one into unit fractions the greedy way, stopping when a denominator
-- would grow past 10^15. Texts of the results are hashed.
local LIMIT = 1000000000000000
local seed = 4242
local num, den = 0, 1
local terms, term_count = {}, 0
local text_hash = 5381
local error_sum, unit_total, cut_short = 0.0, 0, 0

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function gcd(a, b)
  while b ~= 0 do
    a, b = b, a % b
  end
  return a
end

local function add_fraction(p, q)
  local g = gcd(den, q)
  local n = num * (q // g) + p * (den // g)
  local d = (den // g) * q
  g = gcd(n, d)
  num = n // g
  den = d // g
end

local function digits(v)
  if v == 0 then return "0" end
  local out = ""
  while v > 0 do
    local d = v % 10
    out = ("0123456789"):sub(d + 1, d + 1) .. out
    v = v // 10
  end
  return out
end

local function expand(p, q)
  term_count = 0
  while q ~= 0 and term_count < 64 do
    terms[term_count] = p // q
    term_count = term_count + 1
    p, q = q, p % q
  end
end

local function rebuilds(p, q)
  local h1, h2, k1, k2 = 1, 0, 0, 1
  for i = 0, term_count - 1 do
    local h = terms[i] * h1 + h2
    local k = terms[i] * k1 + k2
    h2, h1 = h1, h
    k2, k1 = k1, k
  end
  if h1 == p and k1 == q then return 1 end
  return 0
end

local function best_error(p, q)
  local h1, h2, k1, k2 = 1, 0, 0, 1
  for i = 0, term_count - 1 do
    local k = terms[i] * k1 + k2
    if k > 1000 then break end
    local h = terms[i] * h1 + h2
    h2, h1 = h1, h
    k2, k1 = k1, k
  end
  local value = p / (q * 1.0)
  value = value - h1 / (k1 * 1.0)
  if value < 0 then value = -value end
  return value
end

local function unit_fractions(p, q)
  local out, n = "", 0
  while p > 0 do
    local c = (q + p - 1) // p
    if c > LIMIT // q then
      cut_short = cut_short + 1
      out = out .. "+..."
      break
    end
    out = out .. "+1/" .. digits(c)
    n = n + 1
    p = p * c - q
    q = q * c
    c = gcd(p, q)
    if c > 1 then
      p = p // c
      q = q // c
    end
  end
  unit_total = unit_total + n
  return out
end

local function hash_text(text)
  for i = 1, #text do
    text_hash = (text_hash * 33 + text:byte(i)) & 0xFFFFFFFF
  end
end

local good, rounds, line = 0, 0, ""
for round = 0, 50000 - 1 do
  num, den = 0, 1
  local count = 4 + next_random(5)
  for k = 1, count do
    local p = 1 + next_random(29)
    local q = 2 + next_random(29)
    add_fraction(p, q)
  end
  local whole, part = num // den, num % den
  line = digits(whole) .. " " .. digits(part) .. "/" .. digits(den)
  expand(num, den)
  local cf = "[" .. string.format("%d", terms[0]) .. ";"
  for i = 1, term_count - 1 do
    if i > 1 then cf = cf .. "," end
    cf = cf .. string.format("%d", terms[i])
  end
  cf = cf .. "]"
  good = good + rebuilds(num, den)
  error_sum = error_sum + best_error(num, den)
  line = line .. " " .. cf .. " " .. unit_fractions(part, den)
  hash_text(line)
  rounds = round + 1
end
print(string.format("%d %d %d %d %X %.9f %s", rounds, good, unit_total, cut_short, text_hash, error_sum / rounds, line))
