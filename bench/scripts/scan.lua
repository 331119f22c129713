-- A character scan: each character of a line taken with string.sub and
-- sorted into letters, digits, spaces and the rest with the string library.
local line = "Invoice 2024-117: 14 items at 3.50 each, total 49.00 (paid in full)"
local n = #line
local letters, digits, spaces, others = 0, 0, 0, 0
for k = 1, 24000 do
  for i = 1, n do
    local c = line:sub(i, i)
    if c:find("^%a$") then
      letters = letters + 1
    elseif string.find("0123456789", c, 1, true) then
      digits = digits + 1
    elseif c == " " then
      spaces = spaces + 1
    else
      others = others + 1
    end
  end
end
print(string.format("%d %d %d %d", letters, digits, spaces, others))
