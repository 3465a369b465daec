"""A small raster for generated sprites: shapes are signed distance functions (negative inside,
in pixels), filled with anti-aliased coverage (edge pixels are supersampled 4x4), painted with
solid colours or vertical gradients and composited with premultiplied alpha.

Coordinates are pixels with y growing downwards (row 0 is the top row, as PNG stores it);
a pixel's centre is at (x + 0.5, y + 0.5).
"""
import math

INF = 1e9


class Shape:
    """A signed distance function with the box (x0, y0, x1, y1) outside which it is positive."""

    def __init__(self, sdf, box):
        self.sdf = sdf
        self.box = box

    def __call__(self, x, y):
        return self.sdf(x, y)

    # Combinators keep a box that bounds the result, so fills and unions skip empty space.
    def grow(self, amount):
        f = self.sdf
        x0, y0, x1, y1 = self.box
        return Shape(lambda x, y: f(x, y) - amount, (x0 - amount, y0 - amount, x1 + amount, y1 + amount))

    def shrink(self, amount):
        return self.grow(-amount)

    def moved(self, dx, dy):
        f = self.sdf
        x0, y0, x1, y1 = self.box
        return Shape(lambda x, y: f(x - dx, y - dy), (x0 + dx, y0 + dy, x1 + dx, y1 + dy))

    def outline(self, width):
        """A band of the given width centred on the edge."""
        f = self.sdf
        h = width / 2
        x0, y0, x1, y1 = self.box
        return Shape(lambda x, y: abs(f(x, y)) - h, (x0 - h, y0 - h, x1 + h, y1 + h))

    def minus(self, other):
        f, g = self.sdf, other.sdf
        return Shape(lambda x, y: max(f(x, y), -g(x, y)), self.box)

    def within(self, other):
        f, g = self.sdf, other.sdf
        a, b = self.box, other.box
        box = (max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3]))
        return Shape(lambda x, y: max(f(x, y), g(x, y)), box)


def union(*shapes):
    shapes = [s for s in shapes if s is not None]
    boxes = [s.box for s in shapes]
    fns = [s.sdf for s in shapes]

    def sdf(x, y):
        best = INF
        for (x0, y0, x1, y1), f in zip(boxes, fns):
            # Outside a child's box by more than the best distance so far: it cannot be nearer.
            dx = max(x0 - x, 0.0, x - x1)
            dy = max(y0 - y, 0.0, y - y1)
            if dx > best or dy > best:
                continue
            d = f(x, y)
            if d < best:
                best = d
        return best

    box = (min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes), max(b[3] for b in boxes))
    return Shape(sdf, box)


def circle(cx, cy, r):
    return Shape(lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r, cy - r, cx + r, cy + r))


def ellipse(cx, cy, rx, ry):
    k = min(rx, ry)
    # Not exact away from the edge, but exact enough at it for coverage.
    return Shape(lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1) * k, (cx - rx, cy - ry, cx + rx, cy + ry))


def ring(cx, cy, r, width):
    return circle(cx, cy, r).outline(width)


def rounded_rect(x0, y0, x1, y1, r):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2, (y1 - y0) / 2
    r = min(r, hx, hy)

    def sdf(x, y):
        qx = abs(x - cx) - hx + r
        qy = abs(y - cy) - hy + r
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - r

    return Shape(sdf, (x0, y0, x1, y1))


def rotated_rect(cx, cy, w, h, r, degrees):
    """A rounded rectangle of size w x h centred on (cx, cy), turned clockwise by degrees."""
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    base = rounded_rect(-w / 2, -h / 2, w / 2, h / 2, r).sdf
    e = math.hypot(w, h) / 2
    return Shape(lambda x, y: base((x - cx) * c + (y - cy) * s, -(x - cx) * s + (y - cy) * c), (cx - e, cy - e, cx + e, cy + e))


def segment(ax, ay, bx, by, width):
    """A thick stroke with round caps."""
    h = width / 2
    vx, vy = bx - ax, by - ay
    ll = vx * vx + vy * vy or 1e-9

    def sdf(x, y):
        px, py = x - ax, y - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / ll))
        return math.hypot(px - vx * t, py - vy * t) - h

    return Shape(sdf, (min(ax, bx) - h, min(ay, by) - h, max(ax, bx) + h, max(ay, by) + h))


def polyline(points, width, closed=False):
    pts = list(points) + ([points[0]] if closed else [])
    return union(*[segment(a[0], a[1], b[0], b[1], width) for a, b in zip(pts, pts[1:])])


def polygon(points):
    """A filled polygon (any winding; exact distance)."""
    pts = list(points)
    n = len(pts)

    def sdf(x, y):
        d = INF
        inside = False
        j = n - 1
        for i in range(n):
            xi, yi = pts[i]
            xj, yj = pts[j]
            ex, ey = xj - xi, yj - yi
            wx, wy = x - xi, y - yi
            ll = ex * ex + ey * ey or 1e-9
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / ll))
            bx, by = wx - ex * t, wy - ey * t
            dd = bx * bx + by * by
            if dd < d:
                d = dd
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                inside = not inside
            j = i
        d = math.sqrt(d)
        return -d if inside else d

    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return Shape(sdf, (min(xs), min(ys), max(xs), max(ys)))


def rounded_polygon(points, r):
    """A polygon whose corners are rounded by r: the polygon shrunk towards its centre, grown back."""
    cx = sum(p[0] for p in points) / len(points)
    cy = sum(p[1] for p in points) / len(points)
    inner = []
    for x, y in points:
        d = math.hypot(x - cx, y - cy) or 1
        inner.append((x - (x - cx) / d * r * 1.4, y - (y - cy) / d * r * 1.4))
    return polygon(inner).grow(r)


def arc(cx, cy, r, width, start, end):
    """A thick circular arc with round caps from angle start to end (degrees, clockwise on screen
    since y grows downwards, 0 pointing right)."""
    span = (end - start) % 360 or 360
    steps = max(8, int(span / 6))
    pts = [(cx + r * math.cos(math.radians(start + span * i / steps)), cy + r * math.sin(math.radians(start + span * i / steps)))
           for i in range(steps + 1)]
    return polyline(pts, width)


def star(cx, cy, outer, inner, points=5, turn=-90):
    pts = []
    for i in range(points * 2):
        rr = outer if i % 2 == 0 else inner
        a = math.radians(turn + i * 180 / points)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return polygon(pts)


# Paints: functions (x, y) -> (r, g, b, a), straight alpha, 0..1.

def hex_color(text, alpha=1.0):
    text = text.lstrip("#")
    return (int(text[0:2], 16) / 255, int(text[2:4], 16) / 255, int(text[4:6], 16) / 255, alpha)


def solid(color):
    return lambda x, y: color


def vgradient(y0, y1, *colors):
    """Colours spread evenly from y0 (first) to y1 (last)."""
    n = len(colors) - 1

    def paint(x, y):
        t = max(0.0, min(1.0, (y - y0) / ((y1 - y0) or 1)))
        i = min(int(t * n), n - 1)
        f = t * n - i
        a, b = colors[i], colors[i + 1]
        return (a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f, a[2] + (b[2] - a[2]) * f, a[3] + (b[3] - a[3]) * f)

    return paint


SUB = [(i + 0.5) / 4 - 0.5 for i in range(4)]


def hard_coverage(f, x, y):
    d = f(x, y)
    if d >= 1.0:
        return 0.0
    if d <= -1.0:
        return 1.0
    hits = 0
    for oy in SUB:
        for ox in SUB:
            if f(x + ox, y + oy) < 0:
                hits += 1
    return hits / 16


def soft_coverage(f, x, y, soft):
    t = (soft - f(x, y)) / (2 * soft)
    if t <= 0:
        return 0.0
    if t >= 1:
        return 1.0
    return t * t * (3 - 2 * t)


class Image:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        n = width * height
        # Premultiplied colour.
        self.r = [0.0] * n
        self.g = [0.0] * n
        self.b = [0.0] * n
        self.a = [0.0] * n

    def fill(self, shape, paint, soft=0.0, clip=None, opacity=1.0):
        """Composites paint over the image where shape covers it; soft > 0 blurs the edge over
        about 2 * soft pixels (shadows, glows); clip limits it to another shape."""
        x0, y0, x1, y1 = shape.box
        if clip is not None:
            x0, y0, x1, y1 = max(x0, clip.box[0]), max(y0, clip.box[1]), min(x1, clip.box[2]), min(y1, clip.box[3])
        pad = soft + 2
        xa, xb = max(0, int(math.floor(x0 - pad))), min(self.width, int(math.ceil(x1 + pad)))
        ya, yb = max(0, int(math.floor(y0 - pad))), min(self.height, int(math.ceil(y1 + pad)))
        f = shape.sdf
        for py in range(ya, yb):
            cy = py + 0.5
            row = py * self.width
            for px in range(xa, xb):
                cx = px + 0.5
                cov = soft_coverage(f, cx, cy, soft) if soft > 0 else hard_coverage(f, cx, cy)
                if cov <= 0:
                    continue
                if clip is not None:
                    cov *= hard_coverage(clip.sdf, cx, cy)
                    if cov <= 0:
                        continue
                cr, cg, cb, ca = paint(cx, cy)
                sa = ca * cov * opacity
                if sa <= 0:
                    continue
                i = row + px
                keep = 1 - sa
                self.r[i] = cr * sa + self.r[i] * keep
                self.g[i] = cg * sa + self.g[i] * keep
                self.b[i] = cb * sa + self.b[i] * keep
                self.a[i] = sa + self.a[i] * keep

    def rgba_rows(self):
        """Straight-alpha 8-bit rows, top first, as PNG wants them. Fully transparent pixels take
        the colour of the nearest painted one: filtering and mipmaps blend a picture's edge with
        its transparent surround, which would otherwise darken edges towards black."""
        w, h = self.width, self.height
        n = w * h
        rgb = [None] * n
        frontier = []
        for i in range(n):
            a = self.a[i]
            if a > 1e-6:
                rgb[i] = (self.r[i] / a, self.g[i] / a, self.b[i] / a)
                frontier.append(i)
        while frontier:
            grown = []
            for i in frontier:
                x, y = i % w, i // w
                for j in ((i - 1) if x > 0 else -1, (i + 1) if x + 1 < w else -1, i - w, i + w):
                    if 0 <= j < n and rgb[j] is None:
                        rgb[j] = rgb[i]
                        grown.append(j)
            frontier = grown
        rows = []
        for y in range(h):
            row = bytearray()
            for i in range(y * w, (y + 1) * w):
                c = rgb[i] or (0.0, 0.0, 0.0)
                row += bytes((to_byte(c[0]), to_byte(c[1]), to_byte(c[2]), to_byte(self.a[i])))
            rows.append(bytes(row))
        return rows


def to_byte(v):
    return max(0, min(255, int(v * 255 + 0.5)))
