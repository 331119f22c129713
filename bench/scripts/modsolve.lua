-- Linear systems solved exactly over the integers modulo a prime, the way
-- a checksum or a code's decoder does it: each round draws a 5 by 5 to 8 by 8
-- matrix and an unknown vector, works out the right-hand side, then
-- solves by Gauss-Jordan elimination with the first nonzero pivot of each
-- column, dividing through by the pivot's inverse found by the extended
-- Euclid in a user function. The solution is checked against the vector
-- drawn; singular matrices are counted.
local m, want = {}, {}
for i = 0, 7 do m[i] = {} end
local seed = 4242

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function inverse(v)
  local t, nt, r, nr = 0, 1, 10007, v
  while nr ~= 0 do
    local q = r // nr
    t, nt = nt, t - q * nt
    r, nr = nr, r - q * nr
  end
  if t < 0 then t = t + 10007 end
  return t
end

local function solve(n)
  for col = 0, n - 1 do
    local pivot = -1
    for row = col, n - 1 do
      if m[row][col] ~= 0 then pivot = row; break end
    end
    if pivot < 0 then return false end
    if pivot ~= col then
      m[pivot], m[col] = m[col], m[pivot]
    end
    local mc = m[col]
    local inv = inverse(mc[col])
    for c = col, n do mc[c] = mc[c] * inv % 10007 end
    for row = 0, n - 1 do
      if row ~= col then
        local mr = m[row]
        local f = mr[col]
        if f ~= 0 then
          for c = col, n do mr[c] = (mr[c] + 10007 - f * mc[c] % 10007) % 10007 end
        end
      end
    end
  end
  return true
end

local solved, singular, right, hash, round = 0, 0, 0, 0, 0
while round < 12000 do
  local n = 5 + next_random(4)
  for j = 0, n - 1 do want[j] = next_random(10007) end
  for i = 0, n - 1 do
    local sum = 0
    local mi = m[i]
    for j = 0, n - 1 do
      if next_random(2) == 0 then mi[j] = 0 else mi[j] = next_random(10007) end
      sum = (sum + mi[j] * want[j]) % 10007
    end
    mi[n] = sum
  end
  if solve(n) then
    solved = solved + 1
    for j = 0, n - 1 do
      if m[j][n] == want[j] then right = right + 1 end
      hash = (hash * 31 + m[j][n]) & 0xFFFFFF
    end
  else
    singular = singular + 1
  end
  round = round + 1
end
print(string.format("%d %d %d %d %d", round, solved, singular, right, hash))
