-- Primes of forty bits: each round starts at a random odd number below 2^40
-- and walks the next 300 odd numbers, each tried first by division by the
-- primes below 100 (leaving at the first that divides) and then by
-- Miller-Rabin for the bases 2 to 37, with products taken modulo n in two
-- halves so that they stay in 64 bits. Every prime found is written in base
-- 36 by a function that builds its text a digit at a time, and the gaps
-- between primes are kept: the widest, their mean, twins counted.
local ODDS = 300
local small_primes, bases = {}, {}
local seed = 40

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function mul_mod(a, b, m)
  local high = (a * (b >> 20)) % m
  local low = a * (b & 0xFFFFF)
  return (high * 1048576 + low) % m
end

local function pow_mod(base, e, m)
  local result = 1
  base = base % m
  while e > 0 do
    if (e & 1) == 1 then result = mul_mod(result, base, m) end
    base = mul_mod(base, base, m)
    e = e >> 1
  end
  return result
end

local function witness(n, d, s, a)
  local x = pow_mod(a, d, n)
  if x == 1 or x == n - 1 then return 0 end
  for r = 1, s - 1 do
    x = mul_mod(x, x, n)
    if x == n - 1 then return 0 end
  end
  return 1
end

local function is_prime(n)
  for i = 0, 24 do
    if n % small_primes[i] == 0 then
      return n == small_primes[i] and 1 or 0
    end
  end
  local d, s = n - 1, 0
  while (d & 1) == 0 do
    d = d >> 1
    s = s + 1
  end
  for i = 0, 11 do
    if witness(n, d, s, bases[i]) == 1 then return 0 end
  end
  return 1
end

local function base36(n)
  local text = ""
  while n > 0 do
    local digit = n % 36
    if digit < 10 then
      text = string.char(48 + digit) .. text
    else
      text = string.char(65 + digit - 10) .. text
    end
    n = n // 36
  end
  return text
end

local i = 0
for w in ("2 3 5 7 11 13 17 19 23 29 31 37 41 43 47 53 59 61 67 71 73 79 83 89 97 "):gmatch("(%S+) ") do
  small_primes[i] = tonumber(w)
  if i < 12 then bases[i] = small_primes[i] end
  i = i + 1
end
local found, twins, widest, gaps, gap_count, hash, text = 0, 0, 0, 0.0, 0.0, 0, ""
local round = 0
while round < 600 do
  local top = next_random(1048576)
  local n = top * 1048576 + next_random(1048576)
  n = n | 1
  local last = 0
  for i = 0, ODDS - 1 do
    if is_prime(n) == 1 then
      found = found + 1
      if last > 0 then
        local gap = n - last
        if gap == 2 then twins = twins + 1 end
        if gap > widest then widest = gap end
        gaps = gaps + gap
        gap_count = gap_count + 1.0
      end
      last = n
      text = base36(n)
      for k = 1, #text do
        hash = (hash * 31 + text:byte(k)) & 0xFFFFFFFF
      end
    end
    n = n + 2
  end
  round = round + 1
end
print(string.format("%d %d %d %d %.4f %08X %s", round, found, twins, widest, gaps / gap_count, hash, text))
