-- A chain of small functions passing floats and ints (chain.cx).
local function clamp_int(v, lo, hi)
  if v < lo then
    return lo
  end
  if v > hi then
    return hi
  end
  return v
end

local function weight(k)
  return k * 0.125
end

local function blend(a, b, t)
  return a + (b - a) * t
end

local function step(acc, i)
  local k = clamp_int(i % 50 - 10, 0, 30)
  return blend(acc, weight(k), 0.5)
end

local acc, count = 0.0, 0
for i = 0, 2000000 - 1 do
  acc = step(acc, i)
  if acc > 1.5 then
    count = count + 1
  end
end
print(string.format("%.6f %d", acc, count))
