-- Big numbers in a table: factorials built by multiplying a number kept as
-- limbs of four decimal digits (lowest first) by each factor with a carry
-- loop, the limbs' digits summed, and the number divided back by a long
-- division from the top limb; done over and over for a range of factorials.
local limbs = {}
for i = 0, 399 do limbs[i] = 0 end
local n, used, digits, sum, check = 0, 0, 0, 0, 0
for round = 0, 600 - 1 do
  n = 400 + round % 100
  limbs[0] = 1
  used = 1
  for f = 2, n do
    local carry = 0
    for i = 0, used - 1 do
      local v = limbs[i] * f + carry
      limbs[i] = v % 10000
      carry = v // 10000
    end
    while carry > 0 do
      limbs[used] = carry % 10000
      carry = carry // 10000
      used = used + 1
    end
  end
  sum = 0
  digits = 0
  for i = 0, used - 1 do
    local v = limbs[i]
    while v > 0 do
      sum = sum + v % 10
      v = v // 10
      digits = digits + 1
    end
  end
  local rest = 0
  for i = used - 1, 0, -1 do
    local v = rest * 10000 + limbs[i]
    limbs[i] = v // 7
    rest = v % 7
  end
  check = (check * 31 + sum * 7 + rest) % 1000003
end
print(string.format("%d %d %d %d %d", n, used, digits, sum, check))
