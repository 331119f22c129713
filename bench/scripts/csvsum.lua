-- Reads CSV lines a character at a time, written as a new user would (the
-- twin of csvsum.cx): quoted fields may hold commas and doubled quotes,
-- each field built by appending one character with .., the fourth column
-- read by tonumber and summed; quotes, fields and field sizes counted.
local lines = {
  '1001,"Smith, John","said ""hi"" twice",42,ok',
  '1002,Jones,"plain",17,"a, b, c"',
  '1003,"O""Brien, Pat",,305,"""quoted"""',
  '1004,Lee,"x,y",8,done',
}
local total, quotes, fields, chars = 0, 0, 0, 0
for round = 0, 90000 - 1 do
  local line = lines[round % 4 + 1]
  local n = #line
  local pos = 1
  local col = 0
  local inq = false
  local field = ""
  while pos <= n do
    local c = line:sub(pos, pos)
    if inq then
      if c == '"' then
        if pos + 1 <= n and line:sub(pos + 1, pos + 1) == '"' then
          field = field .. '"'
          quotes = quotes + 1
          pos = pos + 1
        else
          inq = false
        end
      else
        field = field .. c
      end
    elseif c == '"' then
      inq = true
    elseif c == ',' then
      if col == 3 then total = total + tonumber(field) end
      chars = chars + #field
      fields = fields + 1
      col = col + 1
      field = ""
    else
      field = field .. c
    end
    pos = pos + 1
  end
  if col == 3 then total = total + tonumber(field) end
  chars = chars + #field
  fields = fields + 1
end
print(string.format("%d %d %d %d", total, quotes, fields, chars))
