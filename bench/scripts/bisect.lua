-- Roots found by bisection and by Newton's steps: functions of a polynomial
-- and its slope called in the tests of if, elseif and while statements (the
-- sign of f at the middle, the size of a step), each root of a family of
-- cubics bracketed by a scan whose loop's test calls a function too.
local function cubic(x, c)
  return ((x - 1.5) * x - c) * x + 0.75
end

local function slope(x, c)
  return (3.0 * x - 3.0) * x - c
end

local function bound(k)
  return 2.0 + k % 4
end

local steps, roots, sum = 0, 0, 0.0
for k = 0, 15000 - 1 do
  local c = 0.5 + k * 0.001
  local lo, hi = -3.0, 0.0
  local step = 0.25
  local x = -3.0
  while x < bound(k) do
    local n, mid, r, dx, newton
    if cubic(x, c) * cubic(x + step, c) > 0.0 then
      goto continue
    end
    lo = x
    hi = x + step
    n = 0
    while hi - lo > 0.000001 do
      mid = (lo + hi) * 0.5
      if cubic(mid, c) == 0.0 then
        break
      elseif cubic(lo, c) * cubic(mid, c) < 0.0 then
        hi = mid
      else
        lo = mid
      end
      n = n + 1
    end
    steps = steps + n
    roots = roots + 1
    sum = sum + (lo + hi) * 0.5
    r = (lo + hi) * 0.5
    newton = 0
    while newton < 20 do
      if slope(r, c) == 0.0 then
        break
      end
      dx = cubic(r, c) / slope(r, c)
      r = r - dx
      newton = newton + 1
      if dx < 0.0000000001 and dx > -0.0000000001 then
        break
      end
    end
    sum = sum + r * 0.001
    ::continue::
    x = x + step
  end
end
print(string.format("%d %d %.6f", roots, steps, sum))
