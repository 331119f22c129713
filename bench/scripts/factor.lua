-- Factorises every number of a range by trial division in small
-- functions, written as a new user would (the twin of factor.cx: integer
-- division by //, every value below 2^31 so both give the same).
local function smallest_factor(n)
  if n % 2 == 0 then return 2 end
  local d = 3
  while d * d <= n do
    if n % d == 0 then return d end
    d = d + 2
  end
  return n
end

local function count_factors(n)
  local count = 0
  while n > 1 do
    local p = smallest_factor(n)
    n = n // p
    count = count + 1
  end
  return count
end

local function distinct_sum(n)
  local sum, last = 0, 0
  while n > 1 do
    local p = smallest_factor(n)
    if p ~= last then
      sum = sum + p
      last = p
    end
    n = n // p
  end
  return sum
end

local function gcd(a, b)
  while b ~= 0 do
    a, b = b, a % b
  end
  return a
end

local function lcm(a, b)
  return a // gcd(a, b) * b
end

local limit = 120000
local primes, factors, dsum, g, check, most, where = 0, 0, 0, 0, 0, 0, 0
for n = 2, limit do
  local f = count_factors(n)
  if f == 1 then primes = primes + 1 end
  if f > most then most = f; where = n end
  factors = factors + f
  dsum = (dsum + distinct_sum(n)) % 1000003
  g = g + gcd(n, (n * 7 + 12) % 1000 + 1)
  check = (check + lcm(n % 1000 + 1, n % 997 + 2) % 999983 + lcm(n % 500 + 1, n % 499 + 3) % 999983) % 1000003
end
print(string.format("%d %d %d %d %d %d %d", primes, factors, most, where, dsum, g, check))
