-- Backtracking: the solutions of the n-queens puzzle counted by a recursive
-- function that tries each column of a row, with the columns and both
-- diagonals in use kept in global arrays set before the call and cleared
-- after it; board sizes 4 to 9 in turn.
cols, up, down, where = {}, {}, {}, {}
for k = 0, 31 do
  cols[k], up[k], down[k], where[k] = 0, 0, 0, 0
end
size, nodes, firsts = 0, 0, 0

function place(row)
  if row == size then
    firsts = (firsts * 3 + where[0] + where[size - 1]) % 1000003
    return 1
  end
  local found = 0
  for c = 0, size - 1 do
    if cols[c] ~= 0 or up[row + c] ~= 0 or down[row - c + size] ~= 0 then
      goto next
    end
    nodes = nodes + 1
    cols[c] = 1
    up[row + c] = 1
    down[row - c + size] = 1
    where[row] = c
    found = found + place(row + 1)
    cols[c] = 0
    up[row + c] = 0
    down[row - c + size] = 0
    ::next::
  end
  return found
end

local total = 0
for round = 0, 40 - 1 do
  for n = 4, 9 do
    size = n
    total = total + place(0)
  end
end
print(string.format("%d %d %d", total, nodes, firsts))
