-- While loops with break and continue: the primes below a limit found by
-- trial division, even numbers skipped (goto continue, Lua's way) and each
-- test left with break at the first divisor.
local count, last, sum = 1, 2, 2
local n = 2
while n < 600000 do
  n = n + 1
  if n % 2 == 0 then
    goto continue
  end
  local prime = true
  local d = 3
  while d * d <= n do
    if n % d == 0 then
      prime = false
      break
    end
    d = d + 2
  end
  if not prime then
    goto continue
  end
  count = count + 1
  last = n
  sum = (sum + n) % 1000000007
  ::continue::
end
print(string.format("%d %d %d", count, last, sum))
