-- A state machine: lines of comma-separated values with quoted fields read
-- by a loop that takes one character a turn and acts on its state (field
-- start, bare field, quoted field, quote seen), each state a branch that
-- goes on to the next turn; the loop is left by break at the line's end.
local lines = {
  [0] = "2024,\"Acme, Inc.\",1204.50,\"said \"\"no\"\"\",,open",
  "\"a\",b,\"c,d,e\",\"\",12,\"x\"\"y\"",
  "plain,fields,only,here,and,nothing,quoted,at,all",
}
local byte = string.byte
local QUOTE, COMMA = 34, 44
local fields, quoted, doubled, chars, widest = 0, 0, 0, 0, 0
for round = 0, 60000 - 1 do
  local s = lines[round % 3]
  local n = #s
  local pos, state, width = 1, 0, 0
  while true do
    if pos > n then
      fields = fields + 1
      break
    end
    local c = byte(s, pos)
    pos = pos + 1
    if state == 0 then
      width = 0
      if c == QUOTE then
        quoted = quoted + 1
        state = 2
      elseif c == COMMA then
        fields = fields + 1
      else
        chars = chars + 1
        width = width + 1
        state = 1
      end
    elseif state == 1 then
      if c == COMMA then
        fields = fields + 1
        if width > widest then widest = width end
        state = 0
      else
        chars = chars + 1
        width = width + 1
      end
    elseif state == 2 then
      if c == QUOTE then
        state = 3
      else
        chars = chars + 1
        width = width + 1
      end
    elseif c == QUOTE then
      doubled = doubled + 1
      chars = chars + 1
      width = width + 1
      state = 2
    elseif c == COMMA then
      fields = fields + 1
      if width > widest then widest = width end
      state = 0
    else
      state = 1
      chars = chars + 1
      width = width + 1
    end
  end
end
print(string.format("%d %d %d %d %d", fields, quoted, doubled, chars, widest))
