-- Calls with dword and qword parameters and results, and float work over
-- a dword counter (see widecalls.cx): the dword's wrap by a mask, Lua's
-- right shift logical as the qword's is.
local function step(h, c)
  return ((h ~ c) * 16777619) & 0xFFFFFFFF
end

local function stir(x, h)
  x = x ~ h
  x = x ~ (x << 13)
  x = x ~ (x >> 7)
  x = x ~ (x << 17)
  return x
end

local function weigh(d, scale)
  return (d & 1023) * scale + 0.5
end

local h, x, d, total = 2166136261, 88172645463325252, 4000000000, 0.0
for i = 0, 3000000 - 1 do
  h = step(h, i & 255)
  x = stir(x, h)
  total = total + weigh(d, 0.25)
  d = d + 7
end
print(string.format("%08X %X %d %.1f", h, x, d, total))
