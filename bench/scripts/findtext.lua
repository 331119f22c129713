-- A text search with the string library: every place of four words in a
-- paragraph found with string.find (plain) from the last place on, the
-- character after each taken with string.sub, and a comma looked for in
-- the rest of the text from there.
local text = "The filing of the annual report is due ninety days after the end of the fiscal year; the report, once filed, is public. A late filing of the report draws a notice, and the filer then has fifteen days to file the report or to explain the delay in a filing of its own."
local keys = { [0] = "filing", "the", "report", "days" }
local find, sub = string.find, string.sub
local found, spaces, commas, sum = 0, 0, 0, 0
for round = 0, 150000 - 1 do
  local w = keys[round % 4]
  local size = #w
  local at = find(text, w, 1, true)
  while at do
    found = found + 1
    local after = sub(text, at + size, at + size)
    if after == " " then
      spaces = spaces + 1
    elseif after == "," then
      commas = commas + 1
    end
    sum = sum + at - 1
    at = find(text, w, at + 1, true)
  end
  local rest = sub(text, round % 200 + 1)
  sum = sum + ((find(rest, ",", 1, true) or 0) - 1)
end
print(string.format("%d %d %d %d", found, spaces, commas, sum))
