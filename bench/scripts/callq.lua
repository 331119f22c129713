-- A call centre over a working day, minute by minute: calls arrive from a
-- pseudo-random stream for one of four lines (sales, billing, faults,
-- moves), each line's waiting callers kept in a ring buffer of 32 places
-- (with its head and count), holding the minute each call came in and how
-- long it will take. Twelve agents, each able to take two lines, pick the
-- longer of their queues when free; a caller at a queue's head who has
-- waited past their patience hangs up, and a call to a full queue is
-- turned away. Waits, hang-ups, the longest queue and each agent's talk
-- time are summed over the rounds.
local ring_in, ring_len = {}, {}
for line = 0, 3 do ring_in[line] = {}; ring_len[line] = {} end
local head, waiting = {}, {}
local first_line, second_line, busy_until, talked = {}, {}, {}, {}
local seed = 99

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function push_call(line, minute, length)
  if waiting[line] == 32 then return false end
  local place = (head[line] + waiting[line]) % 32
  ring_in[line][place] = minute
  ring_len[line][place] = length
  waiting[line] = waiting[line] + 1
  return true
end

local function drop_head(line)
  head[line] = (head[line] + 1) % 32
  waiting[line] = waiting[line] - 1
end

local served, hung_up, turned_away, total_wait, longest = 0, 0, 0, 0, 0
for a = 0, 11 do
  first_line[a] = a % 4
  second_line[a] = (a + 1 + a // 4) % 4
  talked[a] = 0
end
local round = 0
while round < 600 do
  for line = 0, 3 do head[line] = 0; waiting[line] = 0 end
  for a = 0, 11 do busy_until[a] = 0 end
  for minute = 0, 479 do
    local arrivals = next_random(5)
    if minute > 120 and minute < 240 then arrivals = arrivals + next_random(3) end
    for k = 1, arrivals do
      local line = next_random(4)
      local coin = next_random(2)
      if line == 2 and coin == 0 then line = 1 end
      local length = 3 + next_random(6 + line * 3)
      if not push_call(line, minute, length) then turned_away = turned_away + 1 end
    end
    for line = 0, 3 do
      while waiting[line] > 0 and minute - ring_in[line][head[line]] > 12 + line * 2 do
        drop_head(line)
        hung_up = hung_up + 1
      end
      if waiting[line] > longest then longest = waiting[line] end
    end
    for a = 0, 11 do
      if busy_until[a] <= minute then
        local pick = first_line[a]
        if waiting[second_line[a]] > waiting[pick] then pick = second_line[a] end
        if waiting[pick] > 0 then
          local waited = minute - ring_in[pick][head[pick]]
          local length = ring_len[pick][head[pick]]
          drop_head(pick)
          busy_until[a] = minute + length
          talked[a] = talked[a] + length
          total_wait = total_wait + waited
          served = served + 1
        end
      end
    end
  end
  round = round + 1
end
local hash = 0
for a = 0, 11 do hash = (hash * 37 + talked[a]) & 0xFFFFFF end
print(string.format("%d %d %d %d %d %d %d", round, served, hung_up, turned_away, total_wait, longest, hash))
