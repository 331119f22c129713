-- A spectrum analyser: each round makes a signal of 256 samples from three
-- tones of drawn frequencies and strengths (math.sin over the sample times)
-- with a little noise, keeps it in two lists, runs a radix-2 fast Fourier
-- transform in place over two lists (the order of the samples by a table
-- of reversed bits, the turning factors from math.cos and math.sin made
-- once), picks the three strongest peaks of the power spectrum and checks
-- them against the tones, then transforms back and measures how far the
-- samples came back from the kept ones.
local N, BITS = 256, 8
local re, im, turn_re, turn_im, reversed = {}, {}, {}, {}, {}
local kept_re, kept_im = {}, {}
local seed = 99
local sin, cos, pi = math.sin, math.cos, math.pi

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function reverse_bits(value)
  local out = 0
  for b = 1, BITS do
    out = (out << 1) | (value & 1)
    value = value >> 1
  end
  return out
end

local function make_tables()
  for k = 0, N - 1 do
    reversed[k] = reverse_bits(k)
    local angle = 2.0 * pi * k / N
    turn_re[k] = cos(angle)
    turn_im[k] = -sin(angle)
  end
end

local function transform(backwards)
  for i = 0, N - 1 do
    local j = reversed[i]
    if j > i then
      re[i], re[j] = re[j], re[i]
      im[i], im[j] = im[j], im[i]
    end
  end
  local size = 2
  while size <= N do
    local half = size // 2
    local step = N // size
    for start = 0, N - 1, size do
      for k = 0, half - 1 do
        local wr = turn_re[k * step]
        local wi = turn_im[k * step]
        if backwards then wi = -wi end
        local i = start + k
        local j = i + half
        local xr = re[j] * wr - im[j] * wi
        local xi = re[j] * wi + im[j] * wr
        re[j] = re[i] - xr
        im[j] = im[i] - xi
        re[i] = re[i] + xr
        im[i] = im[i] + xi
      end
    end
    size = size * 2
  end
  if backwards then
    for i = 0, N - 1 do
      re[i] = re[i] / N
      im[i] = im[i] / N
    end
  end
end

local function strongest(taken_a, taken_b)
  local best, best_power = -1, -1.0
  for k = 1, N // 2 - 1 do
    if k ~= taken_a and k ~= taken_b then
      local power = re[k] * re[k] + im[k] * im[k]
      if power > best_power then
        best_power = power
        best = k
      end
    end
  end
  return best
end

make_tables()
local right, wrong, worst, energy = 0, 0, 0.0, 0.0
local f1, f2, f3, p1, p2, p3
local round = 0
while round < 1000 do
  f1 = 1 + next_random(40)
  f2 = 41 + next_random(40)
  f3 = 81 + next_random(40)
  local a1 = 1.0 + next_random(100) / 25.0
  local a2 = 0.5 + next_random(100) / 50.0
  local a3 = 0.25 + next_random(100) / 100.0
  for t = 0, N - 1 do
    local x = a1 * sin(2.0 * pi * f1 * t / N) + a2 * sin(2.0 * pi * f2 * t / N)
        + a3 * cos(2.0 * pi * f3 * t / N) + (next_random(1000) - 500) / 5000.0
    re[t] = x
    im[t] = 0.0
    kept_re[t] = x
    kept_im[t] = 0.0
  end
  transform(false)
  p1 = strongest(-1, -1)
  p2 = strongest(p1, -1)
  p3 = strongest(p1, p2)
  energy = energy + (re[p1] * re[p1] + im[p1] * im[p1])
  if (p1 == f1 or p2 == f1 or p3 == f1) and (p1 == f2 or p2 == f2 or p3 == f2)
      and (p1 == f3 or p2 == f3 or p3 == f3) then
    right = right + 1
  else
    wrong = wrong + 1
  end
  transform(true)
  local err = 0.0
  for t = 0, N - 1 do
    local x = math.abs(re[t] - kept_re[t])
    if x > err then err = x end
    x = math.abs(im[t] - kept_im[t])
    if x > err then err = x end
  end
  if err > worst then worst = err end
  round = round + 1
end
print(string.format("%d %d %d %d %d %d", f1, f2, f3, p1, p2, p3))
print(string.format("%d %d %d %.3f %d", round, right, wrong, energy, worst < 0.000000001 and 1 or 0))
