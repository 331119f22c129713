-- String building by joining in nested loops: a page of 20 lines of 12
-- cells each, the cells picked from a word list, joined with separators
-- into a line that is added to the page; the page's length and its last
-- line are kept.
local words = { [0] = "net", "1,204", "assets", "(12)", "due", "n/a" }
local total, cells = 0, 0
local line = ""
for round = 0, 5000 - 1 do
  local page = ""
  for r = 0, 19 do
    line = ""
    for c = 0, 11 do
      line = line .. words[(round + r * 7 + c * 5) % 6]
      if c < 11 then
        line = line .. ";"
      end
    end
    page = page .. line
    page = page .. "|"
    cells = cells + 12
  end
  total = total + #page
end
print(string.format("%d %d %s", total, cells, line))
