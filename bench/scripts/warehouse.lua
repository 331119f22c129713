-- A global-heavy simulation with functions that return nothing: a
-- warehouse whose stock, prices and running totals are globals (two global
-- tables, integers and a float), changed only by functions that take the
-- item and quantity and call one another; a day's orders come from a loop.
stock, price = {}, {}
orders, shipped, short_count, restocks, day = 0, 0, 0, 0, 0
revenue, margin = 0.0, 0.0

function restock(item)
  stock[item] = stock[item] + 40 + item
  restocks = restocks + 1
end

function ship(item, qty)
  if stock[item] < qty then
    short_count = short_count + 1
    restock(item)
    return
  end
  stock[item] = stock[item] - qty
  shipped = shipped + qty
  revenue = revenue + qty * price[item] * 0.01
end

function order(item, qty)
  orders = orders + 1
  ship(item, qty)
  if stock[item] < 5 then
    restock(item)
  end
end

function reprice()
  for i = 0, 15 do
    price[i] = 100 + (price[i] * 7 + day) % 900
  end
  margin = margin * 0.5 + revenue * 0.001
end

local seed = 5
for i = 0, 15 do
  stock[i] = 50
  price[i] = 100 + i * 37
end
for i = 0, 600000 - 1 do
  seed = (seed * 421 + 1663) % 7875
  order(seed % 16, 1 + seed % 9)
  if i % 1000 == 999 then
    day = day + 1
    reprice()
  end
end
print(string.format("%d %d %d %d %d %.2f %.4f", orders, shipped, short_count, restocks, stock[3], revenue, margin))
