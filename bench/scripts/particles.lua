-- A float simulation kept in globals: 64 particles whose positions and
-- speeds are four global arrays, moved by functions under gravity and drag,
-- bounced off the walls of a box, with the kinetic energy and the centre of
-- mass worked out by functions.
px, py, vx, vy = {}, {}, {}, {}
gravity, drag, width, height = 0.0, 0.0, 0.0, 0.0
bounces = 0

function start()
  for k = 0, 63 do
    px[k] = (k % 8) * 1.25 + 0.5
    py[k] = (k // 8) * 1.5 + 1.0
    vx[k] = ((k * 37) % 11 - 5) * 0.21
    vy[k] = ((k * 53) % 7 - 3) * 0.17
  end
end

function bounce(k)
  if px[k] < 0.0 then
    px[k] = -px[k]
    vx[k] = -vx[k] * 0.9
    bounces = bounces + 1
  elseif px[k] > width then
    px[k] = width * 2.0 - px[k]
    vx[k] = -vx[k] * 0.9
    bounces = bounces + 1
  end
  if py[k] < 0.0 then
    py[k] = -py[k]
    vy[k] = -vy[k] * 0.8 + 0.6
    bounces = bounces + 1
  end
end

function step(dt)
  for k = 0, 63 do
    vy[k] = vy[k] - gravity * dt
    vx[k] = vx[k] * drag
    vy[k] = vy[k] * drag
    px[k] = px[k] + vx[k] * dt
    py[k] = py[k] + vy[k] * dt
    bounce(k)
  end
end

function energy()
  local e = 0.0
  for k = 0, 63 do
    e = e + 0.5 * (vx[k] * vx[k] + vy[k] * vy[k])
  end
  return e
end

function centre()
  local s = 0.0
  for k = 0, 63 do
    s = s + px[k] + py[k] * 0.001
  end
  return s / 64
end

gravity = 9.81
drag = 0.999
width = 10.0
height = 12.0
start()
local e, c = 0.0, 0.0
for t = 0, 20000 - 1 do
  step(0.002)
  if t % 100 == 99 then
    e = e + energy()
    c = c + centre()
  end
end
print(string.format("%d %.6f %.6f %.6f %.6f", bounces, e, c, px[17], vy[42]))
