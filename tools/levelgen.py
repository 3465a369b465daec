#!/usr/bin/env python3
"""Builds the level templates in content/resources/Levels from short course descriptions.

Each course is a list of segments laid out along +z from the start platform; the generated
JSON is committed so levels stay reviewable as these descriptions. Run from the repository root:
    python3 tools/levelgen.py
"""
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(__file__))
import texgen  # noqa: E402  the surfaces of the shared materials

OUT = os.path.join(os.path.dirname(__file__), "..", "content", "resources")
GROUND_LAYER = 0      # what the ball's ground test looks for
TRIGGER_LAYER = 2     # zones never count as ground
WIDTH = 6.0           # track width of the easiest course; harder courses are narrower
FINISH_RUNOUT = 22.0  # finish floor past the line: a ball crossing at 30 u/s with the win pull still stops on it
RIM_HEIGHT = 0.8      # the finish floor's side rims, over the ball's radius
WALL_HEIGHT = 2.0     # the wall closing the finish floor
ARCH_BEFORE_LINE = 2.0  # the finish arch stands this far before the zone that starts the win


COLORS = {
    "track": [0.36, 0.62, 0.38, 1], "ramp": [0.42, 0.55, 0.75, 1], "crate": [0.62, 0.42, 0.22, 1], "coin": [1.0, 0.82, 0.15, 1],
    "pad": [1.0, 0.45, 0.1, 1], "pipe": [0.55, 0.58, 0.62, 1], "glass": [0.65, 0.85, 1.0, 1], "wood": [0.55, 0.35, 0.18, 1],
    "fruit": [0.95, 0.5, 0.1, 1], "bomb": [0.12, 0.12, 0.14, 1], "car": [0.85, 0.15, 0.15, 1], "pin": [0.95, 0.95, 0.95, 1],
    "hurdle": [0.8, 0.25, 0.55, 1], "lift": [0.9, 0.75, 0.3, 1], "damp": [0.2, 0.85, 0.85, 1], "plank": [0.6, 0.45, 0.3, 1],
    "finish": [1.0, 1.0, 1.0, 1], "banner": [0.95, 0.2, 0.2, 1], "beachball": [0.2, 0.6, 1.0, 1],
    "slider": [0.95, 0.55, 0.15, 1], "piston": [0.55, 0.3, 0.75, 1], "cannon": [0.22, 0.24, 0.28, 1], "shot": [0.1, 0.1, 0.12, 1],
    "ghost": [0.92, 0.95, 1.0, 1], "cloud": [1.0, 1.0, 1.0, 1], "pole": [0.85, 0.85, 0.8, 1], "rail": [0.85, 0.85, 0.8, 1], "flag": [0.95, 0.2, 0.3, 1],
    "board": [0.2, 0.45, 0.9, 1], "mill": [0.8, 0.78, 0.72, 1], "blade": [0.95, 0.95, 0.95, 1], "toy": [0.98, 0.8, 0.2, 1],
    "moon": [0.95, 0.9, 0.6, 1], "tower": [0.5, 0.5, 0.55, 1], "tyre": [0.12, 0.12, 0.13, 1], "headlight": [1.0, 0.95, 0.7, 1], "window": [0.25, 0.36, 0.52, 1], "rearlight": [1.0, 0.72, 0.15, 1],
    "fuse": [0.85, 0.75, 0.55, 1],
}
LINEAR = {"keys": [[0, 0], [1, 1]]}
START_BEHIND = 2.5  # metres more of start platform, reaching under the first view's lower edge
EASE = {"keys": [[0, 0, 0, 0], [1, 1, 0, 0]]}  # starts and ends at rest
KINEMATIC = {"isKinematic": True, "useGravity": False}
PISTON_AMPLITUDE = 2  # the bob runs between world heights -2 and +2 (a whole number of units)
PISTON_DROP = 1.5     # the block hangs this far below its bobbing anchor: it clears the track for most of the cycle
SHOT = "Props/CannonBall"
CANNON_SEQUENCE = "Timelines/CannonShot"
CANNON_PERIOD = 3.0   # seconds between shots of one cannon


# Ramps and rails (the course's fences) have materials of their own, on the track's and the
# metal's surfaces: the level's night look tints every ramp and rail through them
# (gameplayDayNightModes) and leaves the floors and poles as they are.
SHARED_MATERIALS = {"Ramp": "Track", "Fence": "Metal"}


def shared_materials():
    for name, base in SHARED_MATERIALS.items():
        write(f"Materials/{name}", texgen.material(base, texgen.TEXTURES[base][2]))


# Parts drawn with a textured material (tools/texgen.py): kind -> (material, tint). The track
# texture is light grey, so each floor keeps its colour as the tint; the other textures carry
# their own colour and are tinted white, or a little towards the part's colour.
WHITE = [1, 1, 1, 1]
SURFACES = {
    "track": ("Track", COLORS["track"]), "ramp": ("Ramp", COLORS["ramp"]), "rail": ("Fence", WHITE), "finish": ("Track", COLORS["finish"]),
    "lift": ("Metal", [1.0, 0.9, 0.55, 1]), "pipe": ("Metal", WHITE), "pole": ("Metal", WHITE), "cannon": ("Metal", [0.45, 0.47, 0.52, 1]),
    "tower": ("Metal", [0.8, 0.8, 0.85, 1]), "shot": ("Bomb", WHITE), "piston": ("Metal", [0.8, 0.6, 1.0, 1]),
    "crate": ("Wood", WHITE), "plank": ("Wood", [0.95, 0.88, 0.8, 1]), "wood": ("Wood", [0.85, 0.75, 0.7, 1]), "mill": ("Wood", [1.0, 0.95, 0.9, 1]),
    "glass": ("Glass", WHITE), "fruit": ("Fruit", WHITE), "bomb": ("Bomb", WHITE), "car": ("Car", COLORS["car"]), "coin": ("Coin", WHITE),
}


def look(mesh, color):
    if color in SURFACES:
        material, tint = SURFACES[color]
        return {"type": "MeshRenderer", "fields": {"mesh": mesh, "material": f"Materials/{material}", "color": tint}}
    return {"type": "MeshRenderer", "fields": {"mesh": mesh, "color": COLORS[color]}}


def shadowless(renderer):
    """A look that casts no shadow: a cloud high over the course would drop a hard dark blot on
    the track that nothing the player can see explains."""
    renderer["fields"]["castShadows"] = False
    return renderer


def box(name, pos, size, tag=None, rot=(0, 0, 0), trigger=False, layer=None, body=None, extra=None, children=None, shown=None):
    comps = [{"type": "BoxCollider", "fields": {"isTrigger": trigger}}]
    if shown:
        comps.append(look("box", shown))
    if body:
        comps.append({"type": "Rigidbody", "fields": body})
    comps += extra or []
    o = {"name": name, "transform": {"position": [round(v, 3) for v in pos], "rotation": list(rot), "scale": [round(v, 3) for v in size]},
         "components": comps}
    if tag:
        o["tag"] = tag
    o["layer"] = layer if layer is not None else (TRIGGER_LAYER if trigger else GROUND_LAYER)
    if children:
        o["children"] = children
    return o


def sphere(name, pos, radius, tag=None, trigger=False, body=None, extra=None, shown=None):
    comps = [{"type": "SphereCollider", "fields": {"radius": 0.5, "isTrigger": trigger}}]
    if shown:
        comps.append(look("sphere", shown))
    if body:
        comps.append({"type": "Rigidbody", "fields": body})
    comps += extra or []
    o = {"name": name, "transform": {"position": [round(v, 3) for v in pos], "scale": [2 * radius] * 3}, "components": comps,
         "layer": TRIGGER_LAYER if trigger else GROUND_LAYER}
    if tag:
        o["tag"] = tag
    return o


CAR_SIZE = (1.2, 1.0, 2.2)
COIN_SIZE = (0.8, 0.8, 0.2)


def coin_face():
    """The coin's face inside its rim (the ring): a ring alone reads as a hoop, not a coin."""
    return part("Face", "cylinder", "coin", (0, 0, 0), (0.52, 0.03, 0.52), rot=(90, 0, 0), parent=COIN_SIZE)


def part(name, mesh, shade, at, size, rot=(0, 0, 0), parent=(1, 1, 1)):
    """A piece of a prop's look, to be seen, not touched: `at` and `size` in metres from the
    prop's middle, undone from the prop's own scale (`parent`) so the piece keeps its shape. A
    turned piece is turned a quarter at a time, so the scale still runs along the prop's axes."""
    local = [round(a / p, 4) for a, p in zip(at, parent)]
    # A quarter turn about z lays the piece's own y along the prop's x; about x, along its z.
    swap = (0, 1) if rot[2] % 180 == 90 else (1, 2) if rot[0] % 180 == 90 else None
    axes = list(size)
    if swap:
        axes[swap[0]], axes[swap[1]] = axes[swap[1]], axes[swap[0]]
    scale = [round(s / p, 4) for s, p in zip(axes, parent)]
    if swap:
        scale[swap[0]], scale[swap[1]] = scale[swap[1]], scale[swap[0]]
    return {"name": name, "transform": {"position": local, "rotation": list(rot), "scale": scale}, "components": [look(mesh, shade)]}


def car_parts():
    """A toy car: a low body, a cabin with its windows, four wheels, headlights and, where a
    player coming up behind sees them, rear lights over a bumper."""
    w, h, l = CAR_SIZE
    bottom = -h / 2
    parts = [part("Body", "box", "car", (0, bottom + 0.45, 0), (w, 0.5, l), parent=CAR_SIZE),
             part("Cabin", "box", "car", (0, bottom + 0.85, -0.15), (w * 0.82, 0.35, l * 0.5), parent=CAR_SIZE),
             part("Windows", "box", "window", (0, bottom + 0.86, -0.15), (w * 0.86, 0.24, l * 0.53), parent=CAR_SIZE)]
    for side in (-1, 1):
        for end in (-1, 1):
            parts.append(part(f"Wheel{len(parts)}", "cylinder", "tyre", (side * (w / 2 - 0.05), bottom + 0.25, end * l * 0.3), (0.5, 0.18, 0.5),
                              rot=(0, 0, 90), parent=CAR_SIZE))
        parts.append(part(f"Lamp{side + 1}", "box", "headlight", (side * w * 0.3, bottom + 0.5, l / 2), (0.22, 0.12, 0.04), parent=CAR_SIZE))
        parts.append(part(f"RearLamp{side + 1}", "box", "rearlight", (side * w * 0.32, bottom + 0.55, -l / 2), (0.24, 0.12, 0.04), parent=CAR_SIZE))
    parts.append(part("Bumper", "box", "tyre", (0, bottom + 0.28, -l / 2), (w * 1.02, 0.12, 0.08), parent=CAR_SIZE))
    return parts


def bomb_fuse():
    """A bomb's cap and fuse, with a spark at its end: a black ball alone does not read as one."""
    size = (1.0, 1.0, 1.0)  # the bomb's own scale is its diameter: 1
    return [part("Cap", "cylinder", "cannon", (0, 0.5, 0), (0.3, 0.12, 0.3), parent=size),
            part("Fuse", "cylinder", "fuse", (0.06, 0.66, 0), (0.06, 0.22, 0.06), rot=(0, 0, -20), parent=size),
            {"name": "Spark", "transform": {"position": [0.1, 0.78, 0], "scale": [0.12, 0.12, 0.12]},
             "components": [{"type": "MeshRenderer", "fields": {"mesh": "sphere", "material": "Materials/LampGlow", "castShadows": False}}]}]


class Course:
    def __init__(self, name, seed, width=WIDTH):
        global WIDTH
        WIDTH = width  # the helpers above read it while this course is built
        self.name = name
        self.rng = random.Random(seed)
        # The ambient movers draw from a sequence of their own, so adding them leaves the
        # course's own layout (coins, props) as it was.
        self.deco = random.Random(seed * 7919 + 1)
        self.z = -4.0  # the start platform reaches behind the respawn point at the origin
        self.y = -0.5  # top of the track; the respawn point (0,0,0) rests a 0.5 ball on it
        self.parts = []
        self.count = {}

    def uid(self, kind):
        self.count[kind] = self.count.get(kind, 0) + 1
        return f"{kind}{self.count[kind]}"

    def floor(self, length, tag=None, name=None, shade=None):
        self.parts.append(box(name or self.uid("Floor"), (0, self.y - 0.25, self.z + length / 2), (WIDTH, 0.5, length), tag,
                              shown=shade or "track"))

    def straight(self, length):
        self.floor(length)
        self.z += length

    def ramp(self, length, rise, tag=None):
        angle = math.degrees(math.atan2(rise, length))
        slope = math.hypot(length, rise)
        cy = self.y + rise / 2 - 0.25 * math.cos(math.radians(angle))
        self.parts.append(box(self.uid("Ramp"), (0, cy, self.z + length / 2), (WIDTH, 0.5, slope), tag, rot=(-round(angle, 3), 0, 0),
                              shown="ramp"))
        self.z += length
        self.y += rise

    def tutorial(self):
        self.parts.append(box(self.uid("Tutorial"), (0, self.y + 1.5, self.z + 2), (WIDTH, 3, 1), "tutorial", trigger=True))

    def checkpoint(self):
        # On a flat pad of its own, so a ball put back there stays put.
        self.flag()
        self.floor(4)
        self.z += 2
        name = self.uid("CheckPoint")
        self.parts.append(box(name, (0, self.y + 1.5, self.z), (WIDTH, 3, 0.5), "CheckPoint", trigger=True,
                              extra=[{"type": "CheckPoint"}],
                              children=[{"name": "position", "transform": {"position": [0, round(-1.0 / 3, 4), 0]}}]))
        self.z += 2

    def coins(self, n, spacing=2.0):
        for i in range(n):
            x = self.rng.choice([-1.5, 0, 1.5])
            self.parts.append(box(self.uid("Coin"), (x, self.y + 0.8, self.z + 1 + i * spacing), COIN_SIZE, "PickUp", trigger=True,
                                  extra=[look("torus", "coin")] + coin_shine(self.count["Coin"]), children=[coin_face()]))

    def props(self, tag, n, size=(0.8, 0.8, 0.8), body=None, extra=None, shade="crate"):
        for _ in range(n):
            # Props stand to the sides: the middle lane stays open, the edges are the risk.
            x = self.rng.choice([-1, 1]) * self.rng.uniform(1.3, WIDTH / 2 - 0.6)
            z = self.z + self.rng.uniform(1, 6)
            self.parts.append(box(self.uid(tag.capitalize()), (x, self.y + size[1] / 2, z), size, tag, body=body, extra=extra, shown=shade))

    def breakables(self, tag, n):
        shade = {"glass": "glass", "fruit": "fruit"}.get(tag, "wood")
        self.props(tag, n, (1.2, 1.2, 0.3), extra=[{"type": "MeshExplosion", "fields": {"pieceLook": f"Effects/{shade.capitalize()}Piece"}}],
                   shade=shade)

    def gap(self, length):
        # A flat run-up of its own, so the pad never sits on a slope.
        self.floor(3)
        self.z += 3
        pad_z = self.z - 1.5
        # The pad itself lies flat on the track (its contact sounds and sparks); the zone over
        # it throws, along its own up axis, which leans forward.
        self.parts.append(box(self.uid("JumpPad"), (0, self.y + 0.03, pad_z), (WIDTH, 0.06, 2), "Jump", shown="pad"))
        self.parts.append(box(self.uid("JumpZone"), (0, self.y + 0.4, pad_z), (WIDTH, 0.8, 2), None, rot=(40, 0, 0), trigger=True,
                              extra=[{"type": "JumpButton", "fields": {"jumpForce": 9}}]))
        self.z += length

    def pipe(self, length):
        self.floor(length, "pipeRollingSound", self.uid("PipeFloor"), "pipe")
        for side in (-1, 1):
            self.parts.append(box(self.uid("PipeWall"), (side * (WIDTH / 2 + 0.25), self.y + 1.25, self.z + length / 2), (0.5, 3, length), "pipeSound", shown="pipe"))
        self.z += length

    def bridge(self, planks):
        for i in range(planks):
            self.parts.append(box(self.uid("Plank"), (0, self.y - 0.25, self.z + 0.5 + i), (WIDTH - 1, 0.4, 0.95), "BridgeRamp",
                                  body={"mass": 2, "isKinematic": True}, shown="plank"))
        self.z += planks

    def lift(self, length):
        self.floor(length, "lift", self.uid("Lift"), "lift")
        self.z += length

    def dampers(self, n):
        self.props("Damp", n, (1.5, 0.3, 1.5), shade="damp")

    def hurdles(self):
        # A ball that rolls to and fro across one side of the lane, and a swinging pendulum.
        x = self.rng.choice([-1.5, 1.5])
        a, b = [x, self.y + 0.8, self.z + 3], [x * 0.2, self.y + 0.8, self.z + 3]
        roll = {"type": "PropAnim", "fields": {"move": True, "pointA": a, "pointB": b, "forwardDuration": 1.2, "backwardDuration": 1.2,
                                               "forwardCurve": EASE, "backwardCurve": EASE, "initialDelay": 0.4, "finalDelay": 0.4}}
        self.parts.append(sphere(self.uid("SphereHurdle"), a, 0.8, "SphereHurdle", body=KINEMATIC, extra=[roll], shown="hurdle"))
        self.z += 2
        self.swinging()
        self.z -= 2

    def blocker(self):
        # A crate in the middle of the lane: the ball has to go round it.
        self.parts.append(box(self.uid("Blocker"), (0, self.y + 0.6, self.z + 4), (1.4, 1.2, 1.2), "BoxSound", shown="crate"))
        self.floor(8)
        self.z += 8

    def bomb(self):
        bomb = sphere(self.uid("Bomb"), (self.rng.choice([-2, 2]), self.y + 0.5, self.z + 4), 0.5, "bomb", shown="bomb")
        bomb["children"] = bomb_fuse()
        self.parts.append(bomb)

    def car(self):
        self.parts.append(box(self.uid("Car"), (self.rng.choice([-1.8, 1.8]), self.y + 0.5, self.z + 5), CAR_SIZE, "car",
                              body={"mass": 3}, children=car_parts()))

    def other_ball(self):
        self.parts.append(sphere(self.uid("BeachBall"), (0, self.y + 0.6, self.z + 4), 0.6, "myball", body={"mass": 0.5}, shown="beachball"))

    def pins(self):
        self.parts.append(box(self.uid("PinZone"), (0, self.y + 1, self.z + 3), (WIDTH, 2, 2), "bowlingPinn", trigger=True))
        for i, x in enumerate((-1, 0, 1)):
            self.parts.append(box(self.uid("Pin"), (x, self.y + 0.5, self.z + 3.5 + (i % 2) * 0.5), (0.3, 1.0, 0.3), "BoxSound", body={"mass": 0.3}, shown="pin"))

    # Moving obstacles. Each leaves a way through that a player finds by timing it, and runs
    # between low rails, so a knock costs time rather than a life.

    def rails(self, length, height=RIM_HEIGHT):
        for side in (-1, 1):
            self.parts.append(box(self.uid("Rail"), (side * (WIDTH / 2 + 0.2), self.y + height / 2, self.z + length / 2),
                                  (0.4, height, length), shown="rail"))

    def sliders(self, n, speed=1.6, pause=0.6):
        """Blocks sliding across the lane, pausing at each side: the far side is open then."""
        reach = WIDTH / 2 - 0.9
        for i in range(n):
            z = self.z + 3 + i * 5
            side = 1 if i % 2 else -1
            a, b = [-side * reach, self.y + 0.5, z], [side * reach, self.y + 0.5, z]
            anim = {"type": "PropAnim", "fields": {"move": True, "pointA": a, "pointB": b, "forwardDuration": speed, "backwardDuration": speed,
                                                   "forwardCurve": EASE, "backwardCurve": EASE, "initialDelay": pause, "finalDelay": pause}}
            self.parts.append(box(self.uid("Slider"), a, (1.4, 1.0, 1.0), "BoxSound", body=KINEMATIC, extra=[anim], shown="slider"))
        self.floor(3 + n * 5)
        self.rails(3 + n * 5)
        self.z += 3 + n * 5

    def swinging(self):
        """A pendulum swinging across the lane from a frame over it."""
        z = self.z + 4
        top = self.y + 4.6
        arm = box("Arm", (0, -2.6, 0), (0.7, 3.2, 0.7), "pendulum", body=KINEMATIC, shown="hurdle")
        swing = {"type": "PropAnim", "fields": {"rotate": True, "rotA": [0, 0, -55], "rotB": [0, 0, 55], "fDuration": 1.4, "bDuration": 1.4,
                                                "fCurve": EASE, "bCurve": EASE, "iDelay": 0, "fDelay": 0}}
        self.parts.append({"name": self.uid("Pendulum"), "transform": {"position": [0, round(top, 3), z]}, "components": [swing], "children": [arm]})
        self.parts.append({"name": self.uid("PendulumBeam"), "transform": {"position": [0, round(top + 0.15, 3), z], "scale": [WIDTH + 1.2, 0.3, 0.3]},
                           "components": [look("box", "pole")]})
        for side in (-1, 1):
            self.parts.append({"name": self.uid("PendulumPost"), "transform": {"position": [side * (WIDTH / 2 + 0.45), round(self.y + top / 2 - self.y / 2, 3), z],
                               "scale": [0.3, round(top - self.y, 3), 0.3]}, "components": [look("box", "pole")]})
        self.floor(8)
        self.z += 8

    def pulsers(self, n):
        """Round bumpers at the lane's edges that swell and shrink."""
        # At full size a bumper reaches a third of the way in from its edge: the middle stays open.
        big = round(min(1.7, WIDTH * 0.3), 2)
        small = round(big * 0.5, 2)
        for i in range(n):
            x = (1 if i % 2 else -1) * (WIDTH / 2 - big / 2 + 0.15)
            z = self.z + 2 + i * 3
            pulse = {"type": "PropAnim", "fields": {"scale": True, "scaleA": [small] * 3, "scaleB": [big] * 3, "fscaleDuration": 0.8,
                                                    "bscaleDuration": 0.8, "fscaleCurve": EASE, "bscaleCurve": EASE, "iscaleDelay": 0.3 * i,
                                                    "fscaleDelay": 0.4}}
            # No body: a static collider that changes size is fitted in place, a body's would be rebuilt.
            o = sphere(self.uid("Pulser"), (x, self.y + 0.6, z), small / 2, "SphereHurdle", extra=[pulse], shown="hurdle")
            self.parts.append(o)
        self.floor(2 + n * 3)
        self.rails(2 + n * 3)
        self.z += 2 + n * 3

    def pistons(self, n):
        """Bars that rise through the track and sink again on one shared rhythm, making a quarter
        turn when the level starts. Their bob is about world height 0, so they stand only where
        the track top is at the start height."""
        assert abs(self.y + 0.5) < 1e-6, "pistons bob about world height 0: put them before any climb or drop"
        for i in range(n):
            z = self.z + 2.5 + i * 4
            bob = {"type": "HurdlesAnimation", "fields": {"y_movement": True, "_Amplitude": PISTON_AMPLITUDE, "rotateAngle": 90,
                                                          "yRotationSpeed": 45}}
            block = box("Block", (0, -PISTON_DROP, 0), (0.6, 1.0, WIDTH - 2.2), "BoxSound", body=KINEMATIC, shown="piston")
            self.parts.append({"name": self.uid("Piston"), "transform": {"position": [0, 0, round(z, 3)]}, "components": [bob], "children": [block]})
        self.floor(2 + n * 4)
        self.rails(2 + n * 4)
        self.z += 2 + n * 4

    def cannons(self, length=18):
        """Two cannons at the far end of a straight, one each side, rolling shots back down
        their side of the lane together; the middle stays clear between the two lines of shots.
        Shots that never meet make the same contacts every cycle."""
        self.floor(length)
        self.rails(length, 1.6)  # walls: a knocked ball stays in
        z = self.z + length - 1
        for side in (-1, 1):
            x = side * (WIDTH / 2 - 0.7)
            muzzle = {"name": "Muzzle", "transform": {"position": [0, 0, 0.9]}}
            barrel = {"name": "Barrel", "transform": {"position": [0, 0.35, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1]},
                      "components": [], "children": [
                          {"name": "Tube", "transform": {"position": [0, 0, 0.35], "rotation": [90, 0, 0], "scale": [0.55, 0.5, 0.55]},
                           "components": [look("cylinder", "cannon")]}, muzzle]}
            name = self.uid("Cannon")
            self.parts.append({"name": name, "transform": {"position": [round(x, 3), self.y, round(z, 3)], "rotation": [0, 180, 0]},
                               "components": [{"type": "PlayableDirector", "fields": {"playableAsset": CANNON_SEQUENCE, "playOnAwake": True,
                                                                                      "extrapolationMode": "Loop"}},
                                              {"type": "CannonAnimationController", "fields": {"startDelay": 0}},
                                              {"type": "ProjectileLauncher", "fields": {"projectile": SHOT, "muzzle": f"{self.name}/{name}/Barrel/Muzzle", "speed": 12}}],
                               "children": [{"name": "Base", "transform": {"position": [0, 0.2, 0], "scale": [0.9, 0.4, 0.9]},
                                             "components": [look("box", "cannon")]}, barrel]})
        self.z += length

    # Ambient movers: to be seen, not touched.

    def windmill(self, side=1, ahead=4):
        x = side * (WIDTH / 2 + 3)
        z = self.z + ahead
        blades = {"name": "Blades", "transform": {"position": [0, 3.2, -0.5], "rotation": [90, 0, 0]},
                  "components": [{"type": "Rotatefan", "fields": {"speed": 2}}],
                  "children": [{"name": "Blade" + str(k), "transform": {"rotation": [0, 45 * k, 0], "scale": [3.6, 0.08, 0.4]},
                                "components": [look("box", "blade")]} for k in range(4)]}
        self.parts.append({"name": self.uid("Windmill"), "transform": {"position": [x, self.y, z]},
                           "children": [{"name": "Tower", "transform": {"position": [0, 1.6, 0], "scale": [0.8, 1.6, 0.8]},
                                         "components": [look("cylinder", "mill")]}, blades]})

    def clouds(self, n=3):
        for i in range(n):
            x = self.deco.uniform(-18, 18)
            z = self.z + self.deco.uniform(0, 40)
            y = self.y + self.deco.uniform(10, 15)
            mark = self.uid("CloudStart")
            self.parts.append({"name": mark, "transform": {"position": [0, 0, 0]}})
            drift = {"type": "HurdlesAnimation", "fields": {"x_movement": True, "PerFrameMovement": round(self.deco.uniform(0.005, 0.015), 4)}}
            self.parts.append({"name": self.uid("Cloud"), "transform": {"position": [round(x, 2), round(y, 2), round(z, 2)], "scale": [5, 1.4, 3]},
                               "components": [shadowless(look("sphere", "cloud")), {"type": "CloudsMovement", "fields": {"startPosition": f"{self.name}/{mark}"}}, drift]})

    def billboard(self, side=-1, ahead=5):
        x = side * (WIDTH / 2 + 2.5)
        self.parts.append({"name": self.uid("Billboard"), "transform": {"position": [x, self.y + 2.4, self.z + ahead]},
                           "components": [{"type": "billboard_", "fields": {"rotateY_only": True}}],
                           "children": [{"name": "Board", "transform": {"scale": [3, 1.8, 0.15]}, "components": [look("box", "board")]},
                                        # From the track's level up to the board (a cylinder is two units tall).
                                        {"name": "Leg", "transform": {"position": [0, -1.6, 0.1], "scale": [0.2, 0.75, 0.2]},
                                         "components": [look("cylinder", "pole")]}]})

    def ghost(self):
        """A ghost drifting lazily after a wisp that floats to and fro over the course."""
        z = self.z + 6
        wisp = self.uid("Wisp")
        float_ = {"type": "PropAnim", "fields": {"move": True, "pointA": [-WIDTH / 2 - 2, self.y + 3.5, z], "pointB": [WIDTH / 2 + 2, self.y + 4.5, z + 4],
                                                 "forwardDuration": 3, "backwardDuration": 3, "forwardCurve": EASE, "backwardCurve": EASE,
                                                 "initialDelay": 0.5, "finalDelay": 0.5}}
        self.parts.append({"name": wisp, "transform": {"position": [-WIDTH / 2 - 2, self.y + 3.5, z], "scale": [0.2, 0.2, 0.2]},
                           "components": [look("sphere", "moon"), float_]})
        self.parts.append({"name": self.uid("Ghost"), "transform": {"position": [0, self.y + 4, z], "scale": [0.8, 1.1, 0.8]},
                           "components": [look("capsule", "ghost"), {"type": "ghostMovement", "fields": {"_Speed": 1.2, "targetPosition": f"{self.name}/{wisp}"}}]})

    def orbiter(self, side=1):
        """A moon circling a tower beside the course, always facing it."""
        x = side * (WIDTH / 2 + 6)
        z = self.z + 6
        tower = self.uid("Tower")
        # The cylinder primitive is two units tall: a y scale of half the tower's 5 m.
        self.parts.append({"name": tower, "transform": {"position": [x, self.y + 2.5, z], "scale": [1, 2.5, 1]}, "components": [look("cylinder", "tower")]})
        self.parts.append({"name": self.uid("Moon"), "transform": {"position": [x + 3, self.y + 5.5, z], "scale": [0.8, 0.8, 0.8]},
                           "components": [look("sphere", "moon"), {"type": "LookAt", "fields": {"target": f"{self.name}/{tower}", "speedMod": 2}}]})

    def toys(self, n=3):
        """Loose toys the ball rolls through and knocks flying."""
        for _ in range(n):
            x = self.deco.choice([-1, 1]) * self.deco.uniform(0.8, WIDTH / 2 - 0.6)
            z = self.z + self.deco.uniform(2, 7)
            name = self.uid("Toy")
            self.parts.append({"name": name, "layer": TRIGGER_LAYER, "transform": {"position": [round(x, 3), self.y + 0.35, round(z, 3)], "scale": [0.6, 0.6, 0.6]},
                               "components": [{"type": "BoxCollider", "fields": {}},
                                              {"type": "BoxCollider", "fields": {"isTrigger": True}},
                                              {"type": "Rigidbody", "fields": {"mass": 1}}, look("box", "toy"),
                                              {"type": "AbaDaba", "fields": {"rb": f"{self.name}/{name}", "explosionForce": 0.6, "playerTag": "myball"}}]})

    def flag(self):
        """A flag by the lane waving confetti until the ball goes by."""
        x = WIDTH / 2 + 0.6
        confetti = {"type": "ParticleSystem", "fields": {"playOnAwake": True, "loop": True, "duration": 1, "startLifetime": 1.2, "startSpeed": 1.5,
                                                          "startSize": 0.12, "rateOverTime": 18, "startColor": [1, 0.3, 0.4, 1]}}
        self.parts.append({"name": self.uid("Flag"), "layer": TRIGGER_LAYER, "transform": {"position": [0, self.y + 1.5, self.z + 1], "scale": [1, 1, 1]},
                           "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [WIDTH, 3, 0.5]}},
                                          {"type": "flag_particle_destroy", "fields": {"tag_": "myball"}}],
                           "children": [{"name": "Confetti", "transform": {"position": [x, 1.6, 0]}, "components": [confetti]},
                                        {"name": "Cloth", "transform": {"position": [x, 1.9, 0.4], "scale": [0.05, 0.5, 0.8]},
                                         "components": [look("box", "flag")]},
                                        # 3.6 m from the track's level, just past the cloth's top.
                                        {"name": "Pole", "transform": {"position": [x, 0.3, 0], "scale": [0.08, 1.8, 0.08]},
                                         "components": [look("cylinder", "pole")]}]})

    def scenery(self):
        """The course's ambient movers, placed once along it."""
        # Far enough ahead of the start that the first view is the lane, not a sign over the counters.
        self.windmill(1, 22)
        self.billboard(-1, 30)
        self.clouds()

    def finish(self):
        # The ball keeps rolling for a moment after the line (the win pull, then the stop a few
        # tenths of a second later) and the win panel opens seconds after: the run-out past the
        # line is long enough for a ball at full speed, with a low rim along both sides and a
        # wall at the end, so a winning ball always comes to rest on the course.
        line = 3
        length = line + FINISH_RUNOUT
        self.floor(length, None, "FinishFloor", "finish")
        self.parts.append(box("Finish", (0, self.y + 1.5, self.z + line), (WIDTH, 3, 0.5), "WinBar", trigger=True))
        # The arch over the line: two posts and a banner, to be seen, not touched. It stands a
        # little before the zone that starts the win, so even a slow ball comes to rest far
        # enough past it for the circling win camera to look down past the banner, not into it.
        arch = line - ARCH_BEFORE_LINE
        for side in (-1, 1):
            self.parts.append({"name": self.uid("FinishPost"), "transform": {"position": [side * (WIDTH / 2 + 0.2), self.y + 1.75, self.z + arch],
                               "scale": [0.3, 1.75, 0.3]}, "components": [look("cylinder", "finish")]})
        self.parts.append({"name": "FinishBanner", "transform": {"position": [0, self.y + 3.6, self.z + arch], "scale": [WIDTH + 0.7, 0.6, 0.2]},
                           "components": [look("box", "banner")]})
        # The rim starts past the posts, so the line stays as wide as the track.
        rim_from = line + 1
        for side in (-1, 1):
            self.parts.append(box(self.uid("FinishRim"), (side * (WIDTH / 2 + 0.25), self.y + RIM_HEIGHT / 2, self.z + (rim_from + length) / 2),
                                  (0.5, RIM_HEIGHT, length - rim_from), shown="finish"))
        self.parts.append(box("FinishWall", (0, self.y + WALL_HEIGHT / 2, self.z + length + 0.25), (WIDTH + 1, WALL_HEIGHT, 0.5), shown="finish"))
        self.z += length
        end = [0, self.y + 0.5, self.z - FINISH_RUNOUT / 2]
        return end

    def build(self, segments):
        # The start platform reaches back under the bottom of the first view, so the course
        # does not float in the air in front of the player.
        self.z -= START_BEHIND
        self.straight(12 + START_BEHIND)
        self.scenery()
        for seg in segments:
            kind, *args = seg
            getattr(self, kind)(*args)
        end = self.finish()
        return {"name": self.name,
                "components": [{"type": "LevelReference", "fields": {"EndPos": [0, 0, 0], "PinBallPos": f"{self.name}/EndPin"}}],
                "children": self.parts + [{"name": "EndPin", "transform": {"position": end}}]}


COURSES = {
    # name: (seed, track width, segments). Difficulty rises with the number: narrower tracks,
    # more gaps, things in the lane.
    # A gentle first course: coins, crates, a ramp, one checkpoint, breakables and pins.
    "Level1": (11, 6.0, [("tutorial",), ("coins", 4), ("straight", 10), ("props", "BoxSound", 2), ("straight", 8), ("ramp", 10, 2),
                          ("checkpoint",), ("straight", 6), ("coins", 3), ("straight", 6), ("dampers", 1), ("straight", 8), ("ghost",),
                          ("breakables", "glass", 1), ("breakables", "wood", 1), ("straight", 8), ("toys", 3), ("pins",),
                          ("straight", 8)]),
    # Pipes, a falling bridge, a gap with a jump pad, hurdles and things to knock over.
    "Level2": (22, 6.0, [("coins", 3), ("straight", 6), ("orbiter",), ("pipe", 14), ("straight", 4), ("checkpoint",), ("straight", 4), ("bridge", 6),
                          ("straight", 6), ("gap", 4), ("straight", 10), ("hurdles",), ("straight", 10), ("lift", 6),
                          ("bomb",), ("car",), ("straight", 10), ("toys", 2), ("other_ball",), ("breakables", "fruit", 1), ("breakables", "wood2", 1),
                          ("straight", 10), ("checkpoint",), ("coins", 4), ("straight", 10)]),
    # Narrower, with a crate in the lane and two gaps.
    "Level3": (33, 5.0, [("cannons",), ("coins", 3), ("straight", 8), ("blocker",), ("straight", 6), ("gap", 4), ("straight", 8), ("checkpoint",),
                          ("ramp", 8, 1.5), ("straight", 6), ("gap", 4), ("straight", 10), ("props", "BoxSound", 2), ("straight", 8),
                          ("sliders", 2), ("breakables", "glass", 2), ("ghost",), ("straight", 10)]),
    # Climbs and drops, a pipe and a bridge on a narrower track.
    "Level4": (44, 4.5, [("pistons", 2), ("ramp", 10, 2), ("straight", 6), ("pipe", 12), ("checkpoint",), ("bridge", 8), ("straight", 6),
                          ("ramp", 10, -2), ("blocker",), ("gap", 4), ("straight", 8), ("hurdles",), ("straight", 8), ("coins", 4),
                          ("straight", 8), ("pulsers", 2), ("bomb",), ("orbiter", -1), ("straight", 10)]),
    # Three gaps, traffic and crates.
    "Level5": (55, 4.0, [("pistons", 3), ("coins", 3), ("straight", 8), ("gap", 4), ("straight", 8), ("car",), ("straight", 10), ("checkpoint",),
                          ("blocker",), ("gap", 4), ("straight", 8), ("ramp", 8, 1.5), ("straight", 6), ("gap", 4), ("straight", 8),
                          ("dampers", 1), ("straight", 8), ("cannons",), ("checkpoint",), ("sliders", 2), ("blocker",),
                          ("straight", 10)]),
    # Everything, on the narrowest track.
    "Level6": (66, 3.5, [("tutorial",), ("straight", 6), ("pistons", 2), ("blocker",), ("gap", 4), ("straight", 8), ("pipe", 12), ("checkpoint",),
                          ("bridge", 8), ("straight", 6), ("ramp", 10, 2.5), ("gap", 4), ("straight", 8), ("hurdles",), ("straight", 8),
                          ("checkpoint",), ("cannons",), ("blocker",), ("ramp", 10, -2.5), ("gap", 4), ("straight", 8), ("bomb",), ("car",),
                          ("straight", 10), ("ghost",), ("pins",), ("straight", 8), ("sliders", 1), ("coins", 5), ("straight", 6), ("pulsers", 2), ("straight", 10)]),
}


def coin_shine(number):
    """A coin turns and now and then glints: a sparkle of its own, drawn additively. Its
    emitter has a seed of its own, so placing the course leaves the engine's random sequence
    (the template draw, what follows) as it was."""
    # Three thin streaks that all but stand still cross at the coin's heart: a twinkling star
    # that grows and goes.
    sparkle = {"type": "ParticleSystem", "fields": {"playOnAwake": False, "loop": False, "duration": 0, "startLifetime": 0.4,
                                                    "startSpeed": 0.02, "startSize": 0.07, "rateOverTime": 0, "burstCount": 0, "maxParticles": 6,
                                                    "shapeAngle": 180, "velocityStretch": 500, "startColor": [1, 1, 0.85, 1], "additive": True, "seed": 100 + number,
                                                    "sizeOverLifetime": {"keys": [[0, 0.2], [0.35, 1], [1, 0]]}}}
    return [{"type": "CoinSpin", "fields": {"glintSparkles": 3}}, sparkle]


def spark():
    """Sparks of a hard contact: bright additive streaks that fade from white-gold to orange."""
    sparks = {"type": "ParticleSystem", "fields": {
        "playOnAwake": True, "loop": False, "duration": 0.3, "startLifetime": 0.45, "startSpeed": 5, "startSize": 0.09,
        "rateOverTime": 0, "burstCount": 0, "maxParticles": 40, "shapeAngle": 70, "gravityModifier": 0.6,
        "startColor": [1, 0.9, 0.55, 1], "additive": True, "velocityStretch": 0.6,
        "colorOverLifetime": True, "lifetimeStartColor": [1, 1, 1, 1], "lifetimeEndColor": [1, 0.45, 0.1, 0],
        "sizeOverLifetime": {"keys": [[0, 1], [1, 0.3]]}}}
    return {"name": "Spark", "components": [sparks, {"type": "SparkBurst"}]}


def firework():
    """One burst of the win's fireworks: a sphere of coloured streaks that droop and fade. Drawn
    over what lies behind rather than added to it: added to a pale day sky or the white finish
    floor, every colour came out white."""
    shell = {"type": "ParticleSystem", "fields": {
        "playOnAwake": False, "loop": False, "duration": 0.1, "startLifetime": 1.3, "startSpeed": 3.5, "startSize": 0.14, "seed": 31,
        "rateOverTime": 0, "burstCount": 70, "maxParticles": 70, "shapeAngle": 180, "gravityModifier": 0.25,
        "additive": False, "velocityStretch": 0.6, "colorOverLifetime": True, "lifetimeStartColor": [1, 1, 1, 1],
        "lifetimeEndColor": [1, 1, 1, 0], "sizeOverLifetime": {"keys": [[0, 1], [1, 0.4]]}}}
    return {"name": "Firework", "components": [shell]}


def effects():
    particles = {"type": "ParticleSystem", "fields": {"playOnAwake": True, "loop": False, "duration": 0.3, "startLifetime": 0.4,
                                                      "startSpeed": 4, "startSize": 0.08, "rateOverTime": 0, "burstCount": 24,
                                                      "startColor": [1, 0.85, 0.3, 1]}}
    yield "Spark", spark()
    yield "Effects/Firework", firework()
    boom = json.loads(json.dumps(particles))
    boom["fields"].update({"burstCount": 80, "startSpeed": 9, "startSize": 0.25, "startLifetime": 0.9, "startColor": [1, 0.45, 0.1, 1]})
    yield "Effects/Explosion", {"name": "Explosion", "components": [boom]}
    for shade in ("glass", "fruit", "wood"):
        yield f"Effects/{shade.capitalize()}Piece", {"name": "Look", "components": [look("box", shade)]}


def cannon_shot():
    """The shot a cannon fires: a heavy ball that rolls, knocks and goes after five seconds."""
    ball = sphere("CannonBall", (0, 0, 0), 0.35, "SphereHurdle", body={"mass": 0.35}, extra=[{"type": "Projectile"}], shown="shot")
    del ball["transform"]["position"]
    return ball


def cannon_sequence():
    """A cannon's loop: it fires at the start, the barrel kicks back and returns."""
    kick = {"keys": [[0, 0], [0.08, -0.25], [0.6, 0]]}
    return {"kind": "timeline", "duration": CANNON_PERIOD,
            "tracks": [{"type": "signal", "time": 0.0, "operation": "Fire", "target": ""},
                       {"type": "animation", "target": "Barrel", "start": 0, "clip": {"duration": 0.6, "curves": {"localPosition.z": kick}}}]}


def main():
    for name, (seed, width, segments) in COURSES.items():
        write(f"Levels/{name}", Course(name, seed, width).build(segments))
    for path, doc in effects():
        write(path, doc)
    write(SHOT, cannon_shot())
    write(CANNON_SEQUENCE, cannon_sequence())
    shared_materials()


def write(path, doc):
    file = os.path.join(OUT, path + ".json")
    os.makedirs(os.path.dirname(file), exist_ok=True)
    with open(file, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
