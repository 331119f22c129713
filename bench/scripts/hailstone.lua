-- While loops with skipped turns and nested breaks: hailstone paths of the
-- numbers below a limit, the outer while loop passing over multiples of
-- three, the path's loop left by break when it falls below its start or
-- climbs past a bound, and an inner loop that halves even values left by
-- break at the first odd one.
local n, x, steps, halvings, longest, best, high, skipped, total = 0, 0, 0, 0, 0, 0, 0, 0, 0
local limit = 1500000
while n < limit do
  n = n + 1
  if n % 3 == 0 then
    skipped = skipped + 1
    goto next
  end
  x = n
  steps = 0
  while true do
    if x < n or x == 1 then
      break
    end
    if x > 200000000 then
      high = high + 1
      break
    end
    if x % 2 == 1 then
      x = x * 3 + 1
      steps = steps + 1
      goto again
    end
    while true do
      x = x // 2
      steps = steps + 1
      halvings = halvings + 1
      if x % 2 == 1 then
        break
      end
    end
    ::again::
  end
  total = total + steps
  if steps > longest then
    longest = steps
    best = n
  end
  ::next::
end
print(string.format("%d %d %d %d %d %d", best, longest, total, halvings, skipped, high))
