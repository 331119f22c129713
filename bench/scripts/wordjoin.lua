-- A string builder: the words of a list joined into lines, each word's
-- length choosing how it is written (as it is, in capitals, in brackets,
-- cut short), a new line begun once one reaches 60 characters.
local words = { [0] = "the", "quarterly", "report", "of", "a", "company", "lists", "its",
                "assets", "and", "liabilities", "in" }
local line = ""
local lines, total, longest = 0, 0, 0
for i = 0, 1000000 - 1 do
  local w = words[(i * 5 + i // 12) % 12]
  local n = #w
  if n == 1 or n == 2 then
    line = line .. w .. " "
  elseif n == 3 then
    line = line .. w:upper() .. " "
  elseif n == 5 or n == 6 then
    line = line .. "[" .. w .. "] "
  else
    line = line .. w:sub(1, 4) .. ". "
  end
  n = #line
  if n >= 60 then
    lines = lines + 1
    total = total + n
    if n > longest then
      longest = n
    end
    line = ""
  end
end
print(string.format("%d %d %d %s", lines, total, longest, line))
