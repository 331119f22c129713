-- A bank simulation in floats: twenty accounts' balances and rates in
-- tables, a day's transactions drawn from a generator and sorted by kind
-- into deposits, withdrawals refused past an overdraft limit, transfers
-- made by a function and fees; at each month's end a function works out
-- the interest (a dearer rate on an overdrawn balance) and the richest and
-- poorest accounts are noted.
local balance, rate, limit = {}, {}, {}
local refused, transfers = 0, 0

local function interest(amount, yearly)
  if amount < 0.0 then
    return amount * (yearly + 0.12) / 12.0
  end
  return amount * yearly / 12.0
end

local function withdraw(a, amount)
  if balance[a] - amount < -limit[a] then
    refused = refused + 1
    return 0
  end
  balance[a] = balance[a] - amount
  return 1
end

local function transfer(from, to, amount)
  if withdraw(from, amount) ~= 0 then
    balance[to] = balance[to] + amount
    transfers = transfers + 1
  end
end

for a = 0, 19 do
  balance[a] = 100.0 * (a + 1)
  rate[a] = 0.01 + a * 0.002
  limit[a] = 50.0 * (a % 4)
end
local seed, paid = 4321, 0.0
for day = 1, 40000 do
  for t = 0, 39 do
    seed = (seed * 1103515245 + 12345) % 2147483648
    local a = (seed >> 8) % 20
    local b = (seed >> 13) % 20
    local amount = ((seed >> 4) % 20000) / 100.0
    local kind = (seed >> 18) % 8
    if kind <= 2 then
      balance[a] = balance[a] + amount
    elseif kind <= 4 then
      withdraw(a, amount * 1.5)
    elseif kind <= 6 then
      if a ~= b then
        transfer(a, b, amount)
      end
    else
      balance[a] = balance[a] - 0.75
      paid = paid + 0.75
    end
  end
  if day % 30 == 0 then
    for a = 0, 19 do
      local amount = interest(balance[a], rate[a])
      balance[a] = balance[a] + amount
      paid = paid - amount
    end
  end
end
local total, richest, poorest = 0.0, 0, 0
for a = 0, 19 do
  total = total + balance[a]
  if balance[a] > balance[richest] then richest = a end
  if balance[a] < balance[poorest] then poorest = a end
end
print(string.format("%.2f %.2f %d %.2f %d %.2f %d %d", total, paid, richest, balance[richest], poorest, balance[poorest], refused, transfers))
