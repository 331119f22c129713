-- A CSV report with grouping: sales lines written with string.format
-- ("region,product,quantity,dollars.cents"), cut apart at their commas
-- with string.find and string.sub, the amounts read with tonumber; totals
-- kept by region in tables and by region and product in a table of
-- tables; then the report's lines built with string.format over the
-- groups in the order they were first seen, the largest group found.
local revenue, units, by_product, order = {}, {}, {}, {}
local regions = { [0] = "north", "south", "east", "west", "central" }
local products = { [0] = "widget", "gadget", "sprocket", "bracket", "flange", "gear", "spring" }
local find, sub, format = string.find, string.sub, string.format
local seed = 2024
for i = 0, 200000 - 1 do
  seed = (seed * 1103515245 + 12345) % 2147483648
  local q = 1 + (seed >> 16) % 40
  local line = format("%s,%s,%d,%d.%02d", regions[(seed >> 8) % 5], products[(seed >> 12) % 7], q,
                      1 + (seed >> 5) % 90, (seed >> 3) % 100)
  local a = find(line, ",", 1, true)
  local b = find(line, ",", a + 1, true)
  local c = find(line, ",", b + 1, true)
  local k = find(line, ".", c + 1, true)
  local region = sub(line, 1, a - 1)
  local product = sub(line, a + 1, b - 1)
  q = tonumber(sub(line, b + 1, c - 1))
  local dollars = tonumber(sub(line, c + 1, k - 1))
  local cents = tonumber(sub(line, k + 1, k + 2))
  local price = dollars + cents / 100.0
  if revenue[region] == nil then
    revenue[region], units[region], by_product[region] = 0.0, 0, {}
    order[#order + 1] = region
  end
  revenue[region] = revenue[region] + q * price
  units[region] = units[region] + q
  by_product[region][product] = (by_product[region][product] or 0) + q
end
local parts, lines, top, best = {}, 0, 0.0, ""
local text = ""
for _, region in ipairs(order) do
  text = text .. format("%-8s %8d %14.2f\n", region, units[region], revenue[region])
  lines = lines + 1
  if revenue[region] > top then
    top = revenue[region]
    best = region
  end
  for k = 0, 6 do
    text = text .. format("  %-10s %6d\n", products[k], by_product[region][products[k]] or 0)
    lines = lines + 1
  end
end
local check = 0
for i = 1, #text do
  check = (check * 31 + string.byte(text, i)) % 1000003
end
print(format("%d %d %d %s %.2f", lines, #text, check, best, top))
