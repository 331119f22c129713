-- A small matrix of floats inverted: Gauss-Jordan elimination with partial
-- pivoting on an 8 by 8 matrix set beside the unit matrix in a table of
-- rows, a fresh matrix each round; the inverse's trace and its largest
-- element are summed over the rounds.
local n = 8
local a = {}
for i = 0, n - 1 do a[i] = {} end
local seed = 11
local trace, largest = 0.0, 0.0
for round = 0, 3000 - 1 do
  for i = 0, n - 1 do
    local row = a[i]
    for j = 0, n - 1 do
      seed = (seed * 1103 + 12345) % 65536
      row[j] = (seed % 200 - 100) * 0.01
      row[j + n] = 0.0
    end
    row[i] = row[i] + 4.0
    row[i + n] = 1.0
  end
  for i = 0, n - 1 do
    local pivot = i
    local best = a[i][i]
    if best < 0.0 then best = -best end
    for r = i + 1, n - 1 do
      local v = a[r][i]
      if v < 0.0 then v = -v end
      if v > best then
        best = v
        pivot = r
      end
    end
    if pivot ~= i then
      a[i], a[pivot] = a[pivot], a[i]
    end
    local row = a[i]
    local f = 1.0 / row[i]
    for j = 0, 2 * n - 1 do
      row[j] = row[j] * f
    end
    for r = 0, n - 1 do
      if r ~= i then
        local other = a[r]
        f = other[i]
        for j = 0, 2 * n - 1 do
          other[j] = other[j] - f * row[j]
        end
      end
    end
  end
  for i = 0, n - 1 do
    trace = trace + a[i][i + n]
    for j = n, 2 * n - 1 do
      local v = a[i][j]
      if v < 0.0 then v = -v end
      if v > largest then largest = v end
    end
  end
end
print(string.format("%.6f %.6f", trace, largest))
