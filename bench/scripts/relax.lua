-- A red-black relaxation: a 80 by 80 plate, its top edge held at 1, each
-- sweep visiting the points of one colour and then of the other (the inner
-- loop starts at 1 or 2 and steps by 2), every point pulled past the mean
-- of its four neighbours; the largest change is kept.
local n = 80
local u = {}
for i = 0, n - 1 do
  local row = {}
  for j = 0, n - 1 do row[j] = 0.0 end
  u[i] = row
end
for j = 0, n - 1 do u[0][j] = 1.0 end
local biggest = 0.0
for sweep = 0, 300 - 1 do
  biggest = 0.0
  for colour = 0, 1 do
    for i = 1, n - 2 do
      local up, row, down = u[i - 1], u[i], u[i + 1]
      for j = 1 + (i + colour) % 2, n - 2, 2 do
        local v = (up[j] + down[j] + row[j - 1] + row[j + 1]) * 0.25
        local change = v - row[j]
        if change < 0.0 then change = -change end
        if change > biggest then biggest = change end
        row[j] = row[j] + 1.5 * (v - row[j])
      end
    end
  end
end
local total = 0.0
for i = 0, n - 1, 3 do
  for j = i % 2, n - 1, 1 + i % 3 do
    total = total + u[i][j]
  end
end
print(string.format("%.6f %.9f %.6f", total, biggest, u[40][40]))
