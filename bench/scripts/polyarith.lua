-- Polynomial arithmetic in floats, as a numerical script would do it: each
-- polynomial a list of coefficients in a table of rows with its degree
-- beside it. Each round draws two polynomials and a remainder, multiplies
-- them, adds the remainder, and divides back by long division, weighing
-- how far the quotient and remainder come out from what went in; a root of
-- the first is sought by Newton's method from its derivative, its integral
-- over 0..1 taken from the antiderivative, and now and then the product is
-- written out as text ("3.25x^4 - 1.50x^2 + 2.00").
local ROWS, TERMS = 8, 16
local coef, deg = {}, {}
for r = 0, ROWS - 1 do
  coef[r] = {}
  for k = 0, TERMS - 1 do
    coef[r][k] = 0.0
  end
  deg[r] = 0
end
local seed = 0

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function magnitude(v)
  if v < 0.0 then
    return -v
  end
  return v
end

local function make(row, d)
  local c = coef[row]
  for k = 0, d do
    c[k] = (next_random(2001) - 1000) / 100.0
  end
  if c[d] == 0.0 then
    c[d] = 1.0
  end
  deg[row] = d
end

local function multiply(a, b, out)
  local da, db = deg[a], deg[b]
  local ca, cb, co = coef[a], coef[b], coef[out]
  for i = 0, da + db do
    co[i] = 0.0
  end
  for i = 0, da do
    for j = 0, db do
      co[i + j] = co[i + j] + ca[i] * cb[j]
    end
  end
  deg[out] = da + db
end

-- out = a + b, where b's degree is below a's.
local function add(a, b, out)
  local ca, cb, co = coef[a], coef[b], coef[out]
  for k = 0, deg[a] do
    if k <= deg[b] then
      co[k] = ca[k] + cb[k]
    else
      co[k] = ca[k]
    end
  end
  deg[out] = deg[a]
end

local function divide(n, d, q, r)
  local dn, dd = deg[n], deg[d]
  local cn, cd, cq, cr = coef[n], coef[d], coef[q], coef[r]
  for i = 0, dn do
    cr[i] = cn[i]
  end
  local lead = cd[dd]
  for k = dn - dd, 0, -1 do
    local f = cr[k + dd] / lead
    cq[k] = f
    for i = 0, dd do
      cr[k + i] = cr[k + i] - f * cd[i]
    end
  end
  deg[q] = dn - dd
  deg[r] = dd - 1
end

local function derive(a, out)
  local ca, co = coef[a], coef[out]
  co[0] = 0.0
  for k = 1, deg[a] do
    co[k - 1] = k * ca[k]
  end
  deg[out] = deg[a] - 1
end

local function value_at(a, x)
  local c = coef[a]
  local v = 0.0
  for k = deg[a], 0, -1 do
    v = v * x + c[k]
  end
  return v
end

local function newton(a, da, x)
  for i = 0, 39 do
    local slope = value_at(da, x)
    if slope == 0.0 then
      break
    end
    local step = value_at(a, x) / slope
    x = x - step
    if magnitude(step) < 0.000000000001 then
      break
    end
  end
  return x
end

local function integral(a)
  local c = coef[a]
  local sum = 0.0
  for k = 0, deg[a] do
    sum = sum + c[k] / (k + 1)
  end
  return sum
end

local function show(row)
  local out = ""
  for k = deg[row], 0, -1 do
    local c = coef[row][k]
    if c ~= 0.0 then
      if #out > 0 then
        if c < 0.0 then
          out = out .. " - "
          c = -c
        else
          out = out .. " + "
        end
      elseif c < 0.0 then
        out = out .. "-"
        c = -c
      end
      if k == 0 then
        out = out .. string.format("%.2f", c)
      elseif k == 1 then
        out = out .. string.format("%.2fx", c)
      else
        out = out .. string.format("%.2fx^%d", c, k)
      end
    end
  end
  return out
end

seed = 31
local off, area, roots = 0.0, 0.0, 0.0
local size, found = 0, 0
local text
for round = 0, 60000 - 1 do
  make(0, 2 + next_random(6))
  make(1, 1 + next_random(3))
  -- a divisor led by a small number would swamp the quotient's digits
  coef[1][deg[1]] = 1.0 + next_random(4)
  make(3, deg[1] - 1)
  multiply(0, 1, 2)
  add(2, 3, 4)
  divide(4, 1, 5, 6)
  for k = 0, deg[0] do
    off = off + magnitude(coef[5][k] - coef[0][k])
  end
  for k = 0, deg[3] do
    off = off + magnitude(coef[6][k] - coef[3][k])
  end
  derive(0, 7)
  local root = newton(0, 7, (next_random(200) - 100) / 50.0)
  if magnitude(value_at(0, root)) < 0.000001 then
    found = found + 1
    roots = roots + root
  end
  area = area + integral(0)
  if round % 50 == 0 then
    text = show(2)
    size = size + #text
  end
end
print(string.format("%d %.6f %.6f %.6f %d %s", found, roots, area, off * 1000000.0, size, text))
