-- Two CSV tables joined by key, as a report script would: a customers
-- table "id,name,city,tier" and an orders table "order,customer,item,qty,
-- price" written as lines of text, the customers read into tables by id,
-- each order's fields cut at the commas and joined to its customer; the
-- joined rows are written as CSV lines, totals kept by city and by tier in
-- tables by name, and the orders whose customer is missing counted. Each
-- round the tables change and the customer tables are made anew.
local CUSTOMERS, ORDERS = 40, 160
local customers, orders = {}, {}
local cust_name, cust_city, cust_tier = {}, {}, {}
local city_total, tier_total, city_orders = {}, {}, {}
local city_order = {}
local fields = {}
local field_count = 0
local orphans, joined, size = 0, 0, 0
local seed = 4242

local function next_random(range)
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
  return (seed >> 8) % range
end

-- Cuts a line at its commas into fields[].
local function split(line)
  field_count = 0
  local start = 1
  while true do
    local at = string.find(line, ",", start, true)
    if not at then
      fields[field_count] = string.sub(line, start)
      field_count = field_count + 1
      return
    end
    fields[field_count] = string.sub(line, start, at - 1)
    field_count = field_count + 1
    start = at + 1
  end
end

local cities = { [0] = "Leeds", "Bristol", "York", "Bath", "Derby" }
local tiers = { [0] = "gold", "silver", "bronze" }

local function make_tables(round)
  for i = 0, CUSTOMERS - 1 do
    local city = cities[next_random(5)]
    local tier = tiers[next_random(3)]
    customers[i] = string.format("C%d,Customer %d,%s,%s", i * 2 + round % 2, i, city, tier)
  end
  for i = 0, ORDERS - 1 do
    -- one order in ten or so names a customer who is not in the table
    local c = next_random(CUSTOMERS + 4) * 2 + round % 2
    if next_random(10) == 0 then
      c = c + 1
    end
    local item = next_random(50)
    local q = 1 + next_random(9)
    local whole = 1 + next_random(200)
    local cents = next_random(100)
    orders[i] = string.format("O%d,C%d,item%d,%d,%d.%02d", round * ORDERS + i, c, item, q, whole, cents)
  end
end

local function join_tables()
  cust_name, cust_city, cust_tier = {}, {}, {}
  for i = 0, CUSTOMERS - 1 do
    split(customers[i])
    local id = fields[0]
    cust_name[id] = fields[1]
    cust_city[id] = fields[2]
    cust_tier[id] = fields[3]
  end
  local out = ""
  for i = 0, ORDERS - 1 do
    split(orders[i])
    local id = fields[1]
    if cust_name[id] == nil then
      orphans = orphans + 1
    else
      local qty = tonumber(fields[3])
      local amount = qty * tonumber(fields[4])
      local city = cust_city[id]
      local tier = cust_tier[id]
      if city_total[city] == nil then
        city_total[city] = 0.0
        city_orders[city] = 0
        city_order[#city_order + 1] = city
      end
      if tier_total[tier] == nil then
        tier_total[tier] = 0.0
      end
      city_total[city] = city_total[city] + amount
      city_orders[city] = city_orders[city] + 1
      tier_total[tier] = tier_total[tier] + amount
      local row = fields[0] .. "," .. id .. "," .. cust_name[id] .. "," .. city .. "," .. fields[2] .. "," ..
        string.format("%.2f", amount)
      out = out .. row .. "\n"
      joined = joined + 1
    end
  end
  return out
end

local out = ""
for round = 0, 1200 - 1 do
  make_tables(round)
  out = join_tables()
  size = size + #out
end
local best, top = "", 0.0
for _, city in ipairs(city_order) do
  if city_total[city] > top then
    top = city_total[city]
    best = city
  end
end
print(string.format("%d %d %d %s %.2f %d %.2f %.2f %s", joined, orphans, size, best, top, city_orders[best],
  tier_total["gold"], tier_total["bronze"], string.sub(out, #out - 39)))
