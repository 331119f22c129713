-- A two-axis string table: cells filled with numbers written as text
-- (string.format), then read back through number conversion (tonumber) and
-- summed by row and by column.
local cells = {}
local total, first_column, last_row = 0, 0, 0
for run = 0, 300 - 1 do
  for r = 0, 200 - 1 do
    local row = cells[r]
    if not row then
      row = {}
      cells[r] = row
    end
    for c = 0, 20 - 1 do
      row[c] = string.format("%d", (r * 20 + c + run) % 1000)
    end
  end
  first_column = 0
  last_row = 0
  for r = 0, 200 - 1 do
    for c = 0, 20 - 1 do
      local v = tonumber(cells[r][c])
      total = total + v
      if c == 0 then
        first_column = first_column + v
      end
      if r == 199 then
        last_row = last_row + v
      end
    end
  end
end
print(string.format("%d %d %d %s", total, first_column, last_row, cells[199][19]))
