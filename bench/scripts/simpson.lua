-- Integrals by adaptive Simpson's rule: a recursive function of seven
-- number parameters and a depth halves an interval until the two halves'
-- estimate agrees with the whole's, over several integrands picked by a
-- parameter; the calls are counted.
local calls = 0

local function curve(kind, x)
  if kind == 0 then
    return x * x * x - 2.0 * x + 1.0
  elseif kind == 1 then
    return 1.0 / (1.0 + x * x)
  end
  return x / (2.0 + x) + 0.5 * x * x
end

local function size_of(v)
  if v < 0.0 then
    return -v
  end
  return v
end

local function simpson(kind, a, b, fa, fm, fb, whole, eps, depth)
  calls = calls + 1
  local m = (a + b) / 2.0
  local lm = (a + m) / 2.0
  local rm = (m + b) / 2.0
  local flm = curve(kind, lm)
  local frm = curve(kind, rm)
  local left = (m - a) / 6.0 * (fa + 4.0 * flm + fm)
  local right = (b - m) / 6.0 * (fm + 4.0 * frm + fb)
  local delta = left + right - whole
  if depth <= 0 or size_of(delta) <= 15.0 * eps then
    return left + right + delta / 15.0
  end
  return simpson(kind, a, m, fa, flm, fm, left, eps / 2.0, depth - 1) + simpson(kind, m, b, fm, frm, fb, right, eps / 2.0, depth - 1)
end

local function integrate(kind, a, b, eps)
  local fa = curve(kind, a)
  local fm = curve(kind, (a + b) / 2.0)
  local fb = curve(kind, b)
  local whole = (b - a) / 6.0 * (fa + 4.0 * fm + fb)
  return simpson(kind, a, b, fa, fm, fb, whole, eps, 40)
end

local total, last = 0.0, 0.0
for round = 0, 3000 - 1 do
  local kind = round % 3
  local upper = 1.0 + (round % 17) * 0.25
  last = integrate(kind, 0.0, upper, 0.000000000001)
  total = total + last
end
print(string.format("%d %.6f %.9f", calls, total, last))
