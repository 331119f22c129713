-- A vending machine as a state machine: each round writes a script of 40
-- events ("COIN 25;PICK B3;CANCEL;SERVICE;RESTOCK C2;DONE;...") as one text,
-- and the machine reads it event by event, branching on its state's name
-- and on the event's verb. Sixteen slots are keyed by name ("A1".."D4")
-- with prices, stock and each slot's product and group; coins held are
-- counted and change is made greedily, the sale refused when it cannot be;
-- service empties the box. Sales by group and takings are kept; every
-- message the display shows is hashed.
local EVENTS = 40
local price, stock, info, sales = {}, {}, {}, {}
local coin_value = {[0] = 5, 10, 25, 100}
local coin_held = {}
local state, paid, takings, shown, refused, seed = "idle", 0, 0, 0, 0, 777

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

local function show(text)
  local line = state .. ": " .. text
  for i = 1, #line do
    shown = (shown * 31 + line:byte(i)) & 0xFFFFFFFF
  end
end

local function slot_name(k)
  return string.char(65 + k // 4) .. string.format("%d", 1 + k % 4)
end

local function coin_index(value)
  for i = 0, 3 do
    if coin_value[i] == value then return i end
  end
  return -1
end

local function give_change(amount)
  local take = {}
  for i = 3, 0, -1 do
    local n = amount // coin_value[i]
    if n > coin_held[i] then n = coin_held[i] end
    take[i] = n
    amount = amount - n * coin_value[i]
  end
  if amount ~= 0 then return 0 end
  for i = 0, 3 do coin_held[i] = coin_held[i] - take[i] end
  return 1
end

local function sell(slot)
  local cost = price[slot]
  if cost == nil then
    show("NO SUCH SLOT " .. slot)
    return
  end
  if stock[slot] == 0 then
    show(info[slot].name .. " SOLD OUT")
    return
  end
  if paid < cost then
    show(string.format("%s %d MORE", info[slot].name, cost - paid))
    return
  end
  if give_change(paid - cost) == 0 then
    refused = refused + 1
    show("EXACT CHANGE ONLY")
    return
  end
  stock[slot] = stock[slot] - 1
  local group = sales[info[slot].group]
  group.count = group.count + 1
  group.cents = group.cents + cost
  takings = takings + cost
  show(string.format("ENJOY %s CHANGE %d", info[slot].name, paid - cost))
  paid = 0
  state = "idle"
end

local function react(verb, arg)
  if state == "idle" or state == "paying" then
    if verb == "COIN" then
      local value = tonumber(arg)
      local k = coin_index(value)
      if k < 0 then
        show("COIN REJECTED")
      else
        coin_held[k] = coin_held[k] + 1
        paid = paid + value
        state = "paying"
        show(string.format("CREDIT %d", paid))
      end
    elseif verb == "PICK" then
      sell(arg)
    elseif verb == "CANCEL" then
      if paid > 0 and give_change(paid) == 1 then
        show(string.format("RETURNED %d", paid))
        paid = 0
        state = "idle"
      end
    elseif verb == "SERVICE" then
      if state == "idle" then
        state = "service"
        show("SERVICE MODE")
      end
    end
  elseif state == "service" then
    if verb == "RESTOCK" then
      stock[arg] = 8
      show("FILLED " .. arg)
    elseif verb == "DONE" then
      for k = 0, 3 do coin_held[k] = 1 end
      state = "idle"
      show("READY")
    end
  end
end

local function make_events()
  local text = ""
  for i = 0, EVENTS - 1 do
    local pick = next_random(20)
    if pick < 9 then
      local value = coin_value[next_random(4)]
      if next_random(15) == 0 then value = value + 1 end
      text = text .. string.format("COIN %d;", value)
    elseif pick < 15 then
      text = text .. "PICK " .. slot_name(next_random(17)) .. ";"
    elseif pick < 17 then
      text = text .. "CANCEL;"
    elseif pick < 18 then
      text = text .. "SERVICE;RESTOCK " .. slot_name(next_random(16)) .. ";"
      text = text .. "RESTOCK " .. slot_name(next_random(16)) .. ";DONE;"
    else
      text = text .. "PICK " .. slot_name(next_random(16)) .. ";"
    end
  end
  return text
end

local list = "chips cola mints gum water toffee nuts juice wafer tea pretzel soda apple mocha crisps lemonade "
local k = 0
for name in list:gmatch("(%S+) ") do
  local slot = slot_name(k)
  info[slot] = {name = name, group = (k % 3 == 1) and "drink" or "snack"}
  price[slot] = 45 + k * 10
  stock[slot] = 8
  k = k + 1
end
sales.drink = {count = 0, cents = 0}
sales.snack = {count = 0, cents = 0}
for i = 0, 3 do coin_held[i] = 1 end
local count = 0
local round = 0
while round < 5000 do
  local events = make_events()
  local pos = 1
  while pos <= #events do
    local at = events:find(";", pos, true)
    local one = events:sub(pos, at - 1)
    pos = at + 1
    local space = one:find(" ", 1, true)
    local verb, arg
    if space == nil then
      verb, arg = one, ""
    else
      verb, arg = one:sub(1, space - 1), one:sub(space + 1)
    end
    react(verb, arg)
    count = count + 1
  end
  round = round + 1
end
local mean = takings / (sales.drink.count + sales.snack.count)
print(string.format("%d %d %d %d %d %d %.3f %08X %s %d", round, count, takings % 1000000007, sales.drink.count, sales.snack.cents, refused, mean, shown, state, paid))
