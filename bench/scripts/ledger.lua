-- A ledger: postings written as text ("name:amount" in cents, a minus for a
-- payment) cut apart with string.find and string.sub, the amount read with
-- tonumber, the account found by name in a list by a linear search, and
-- its balance and posting count changed by functions; an account overdrawn
-- pays a fee.
local names, balance, postings = {}, {}, {}
local accounts, fees = 0, 0

local function account_of(name)
  for i = 0, accounts - 1 do
    if names[i] == name then
      return i
    end
  end
  names[accounts] = name
  balance[accounts] = 0.0
  postings[accounts] = 0
  accounts = accounts + 1
  return accounts - 1
end

local function charge_fee(a)
  balance[a] = balance[a] - 2.5
  fees = fees + 1
end

local function post(a, cents)
  balance[a] = balance[a] + cents / 100.0
  postings[a] = postings[a] + 1
  if balance[a] < 0.0 then
    charge_fee(a)
  end
end

local entries = { [0] = "alice:12550", "bob:-4000", "carol:99", "dave:-1275", "alice:-20000", "erin:310000" }
for round = 0, 200000 - 1 do
  for k = 0, 5 do
    local entry = entries[(k + round) % 6]
    local at = string.find(entry, ":", 1, true) - 1
    local name = string.sub(entry, 1, at)
    local cents = tonumber(string.sub(entry, at + 2, #entry))
    local a = account_of(name)
    post(a, cents + round % 5)
  end
end
local total, most = 0.0, 0
for a = 0, accounts - 1 do
  total = total + balance[a]
  if balance[a] > balance[most] then
    most = a
  end
end
print(string.format("%d %d %.2f %s %.2f %d", accounts, fees, total, names[most], balance[most], postings[0]))
