-- An int switch in a loop: a small state machine stepped over a stream of
-- codes, with cases that share a body and cases that fall through (Lua has
-- no switch: an if chain, as Lua programs write it).
local state, opened, closed, words, marks, other = 0, 0, 0, 0, 0, 0
for i = 0, 10000000 - 1 do
  local code = (i * 7 + i // 11) % 9
  if code == 0 then
    opened = opened + 1
    state = 1
  elseif code == 1 or code == 2 then
    words = words + code
  elseif code == 3 then
    closed = closed + 1
    state = 2
  elseif code == 4 then
    marks = marks + 3
  elseif code == 5 then
    marks = marks + 2
  elseif code == 6 then
    state = 0
  else
    other = other + state
  end
end
print(string.format("%d %d %d %d %d %d", opened, closed, words, marks, other, state))
