-- Markup built by functions: table rows of cells, each cell a tag with a
-- class around its text, returned as strings and measured.
local function tag(name, cls, text)
  return "<" .. name .. " class=\"" .. cls .. "\">" .. text .. "</" .. name .. ">"
end

local function row(name, value, odd)
  local cls
  if odd ~= 0 then
    cls = "odd"
  else
    cls = "even"
  end
  return "<tr class=\"" .. cls .. "\">" .. tag("td", "name", name) .. tag("td", "value", value) .. "</tr>\n"
end

local names = {"Title", "Author", "Date", "Pages"}
local values = {"Annual report", "J. Smith", "2024-06-30"}
local total, r = 0, nil
for i = 0, 600000 - 1 do
  r = row(names[i % 4 + 1], values[i % 3 + 1], i % 2)
  total = total + #r
end
io.write(string.format("%d %s", total, r))
