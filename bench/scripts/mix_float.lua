-- A float function of two float parameters with a float local (mix_float.cx).
local function mix(a, b)
  local m = a * 0.75 + b * 0.25
  return m
end

local v, w = 0.0, 0.0
for i = 0, 4000000 - 1 do
  v = mix(v, w)
  w = w + 3.0
  if w > 400.0 then
    w = 0.0
  end
end
print(string.format("%.6f", v))
