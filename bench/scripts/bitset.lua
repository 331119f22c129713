-- A bitset in an array of 32-bit words: the odd numbers below a limit kept
-- one bit each, the composites crossed off by setting bits under shifted
-- masks, then the primes counted by testing bits and the twin pairs found
-- from the last prime's bit; every round clears the words.
local bits = {}
local half = 125000
local count, twins, last, sum = 0, 0, 0, 0
for round = 0, 30 - 1 do
  for w = 0, 3906 do
    bits[w] = 0
  end
  bits[0] = 1
  local i = 1
  while (i * 2 + 1) * (i * 2 + 1) < half * 2 do
    if (bits[i >> 5] >> (i & 31)) & 1 == 0 then
      local p = i * 2 + 1
      for j = (p * p) >> 1, half - 1, p do
        bits[j >> 5] = bits[j >> 5] | (1 << (j & 31))
      end
    end
    i = i + 1
  end
  count = 1
  twins = 0
  last = 0
  for i = 1, half - 1 do
    if (bits[i >> 5] >> (i & 31)) & 1 == 0 then
      count = count + 1
      if last == i - 1 then
        twins = twins + 1
      end
      last = i
    end
  end
  sum = (sum + count * (round + 1) + twins) % 1000003
end
print(string.format("%d %d %d %d %d", count, twins, last * 2 + 1, sum, bits[100]))
