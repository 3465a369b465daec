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

OUT = os.path.join(os.path.dirname(__file__), "..", "content", "resources")
GROUND_LAYER = 0      # what the ball's ground test looks for
TRIGGER_LAYER = 2     # zones never count as ground
WIDTH = 6.0           # track width of the easiest course; harder courses are narrower
FINISH_RUNOUT = 22.0  # finish floor past the line: a ball crossing at 30 u/s with the win pull still stops on it
RIM_HEIGHT = 0.8      # the finish floor's side rims, over the ball's radius
WALL_HEIGHT = 2.0     # the wall closing the finish floor


COLORS = {
    "track": [0.36, 0.62, 0.38, 1], "ramp": [0.42, 0.55, 0.75, 1], "crate": [0.62, 0.42, 0.22, 1], "coin": [1.0, 0.82, 0.15, 1],
    "pad": [1.0, 0.45, 0.1, 1], "pipe": [0.55, 0.58, 0.62, 1], "glass": [0.65, 0.85, 1.0, 1], "wood": [0.55, 0.35, 0.18, 1],
    "fruit": [0.95, 0.5, 0.1, 1], "bomb": [0.12, 0.12, 0.14, 1], "car": [0.85, 0.15, 0.15, 1], "pin": [0.95, 0.95, 0.95, 1],
    "hurdle": [0.8, 0.25, 0.55, 1], "lift": [0.9, 0.75, 0.3, 1], "damp": [0.2, 0.85, 0.85, 1], "plank": [0.6, 0.45, 0.3, 1],
    "finish": [1.0, 1.0, 1.0, 1], "banner": [0.95, 0.2, 0.2, 1], "beachball": [0.2, 0.6, 1.0, 1],
}


def look(mesh, color):
    return {"type": "MeshRenderer", "fields": {"mesh": mesh, "color": COLORS[color]}}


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


class Course:
    def __init__(self, name, seed, width=WIDTH):
        global WIDTH
        WIDTH = width  # the helpers above read it while this course is built
        self.name = name
        self.rng = random.Random(seed)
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
            self.parts.append(box(self.uid("Coin"), (x, self.y + 0.8, self.z + 1 + i * spacing), (0.8, 0.8, 0.2), "PickUp", trigger=True,
                                  extra=[look("torus", "coin")]))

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
        self.parts.append(sphere(self.uid("SphereHurdle"), (self.rng.choice([-1.5, 1.5]), self.y + 0.8, self.z + 3), 0.8, "SphereHurdle", shown="hurdle"))
        self.parts.append(box(self.uid("Pendulum"), (0, self.y + 2.2, self.z + 6), (1.5, 1.0, 0.4), "pendulum", shown="hurdle"))

    def blocker(self):
        # A crate in the middle of the lane: the ball has to go round it.
        self.parts.append(box(self.uid("Blocker"), (0, self.y + 0.6, self.z + 4), (1.4, 1.2, 1.2), "BoxSound", shown="crate"))
        self.floor(8)
        self.z += 8

    def bomb(self):
        self.parts.append(sphere(self.uid("Bomb"), (self.rng.choice([-2, 2]), self.y + 0.5, self.z + 4), 0.5, "bomb", shown="bomb"))

    def car(self):
        self.parts.append(box(self.uid("Car"), (self.rng.choice([-1.8, 1.8]), self.y + 0.5, self.z + 5), (1.2, 1.0, 2.2), "car",
                              body={"mass": 3}, shown="car"))

    def other_ball(self):
        self.parts.append(sphere(self.uid("BeachBall"), (0, self.y + 0.6, self.z + 4), 0.6, "myball", body={"mass": 0.5}, shown="beachball"))

    def pins(self):
        self.parts.append(box(self.uid("PinZone"), (0, self.y + 1, self.z + 3), (WIDTH, 2, 2), "bowlingPinn", trigger=True))
        for i, x in enumerate((-1, 0, 1)):
            self.parts.append(box(self.uid("Pin"), (x, self.y + 0.5, self.z + 3.5 + (i % 2) * 0.5), (0.3, 1.0, 0.3), "BoxSound", body={"mass": 0.3}, shown="pin"))

    def finish(self):
        # The ball keeps rolling for a moment after the line (the win pull, then the stop a few
        # tenths of a second later) and the win panel opens seconds after: the run-out past the
        # line is long enough for a ball at full speed, with a low rim along both sides and a
        # wall at the end, so a winning ball always comes to rest on the course.
        line = 3
        length = line + FINISH_RUNOUT
        self.floor(length, None, "FinishFloor", "finish")
        self.parts.append(box("Finish", (0, self.y + 1.5, self.z + line), (WIDTH, 3, 0.5), "WinBar", trigger=True))
        # The arch over the line: two posts and a banner, to be seen, not touched.
        for side in (-1, 1):
            self.parts.append({"name": self.uid("FinishPost"), "transform": {"position": [side * (WIDTH / 2 + 0.2), self.y + 1.75, self.z + line],
                               "scale": [0.3, 1.75, 0.3]}, "components": [look("cylinder", "finish")]})
        self.parts.append({"name": "FinishBanner", "transform": {"position": [0, self.y + 3.6, self.z + line], "scale": [WIDTH + 0.7, 0.6, 0.2]},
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
        self.straight(12)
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
                          ("checkpoint",), ("straight", 6), ("coins", 3), ("straight", 6), ("dampers", 1), ("straight", 8),
                          ("breakables", "glass", 1), ("breakables", "wood", 1), ("straight", 8), ("pins",), ("straight", 8)]),
    # Pipes, a falling bridge, a gap with a jump pad, hurdles and things to knock over.
    "Level2": (22, 6.0, [("coins", 3), ("straight", 6), ("pipe", 14), ("straight", 4), ("checkpoint",), ("straight", 4), ("bridge", 6),
                          ("straight", 6), ("gap", 4), ("straight", 10), ("hurdles",), ("straight", 10), ("lift", 6),
                          ("bomb",), ("car",), ("straight", 10), ("other_ball",), ("breakables", "fruit", 1), ("breakables", "wood2", 1),
                          ("straight", 10), ("checkpoint",), ("coins", 4), ("straight", 10)]),
    # Narrower, with a crate in the lane and two gaps.
    "Level3": (33, 5.0, [("coins", 3), ("straight", 8), ("blocker",), ("straight", 6), ("gap", 4), ("straight", 8), ("checkpoint",),
                          ("ramp", 8, 1.5), ("straight", 6), ("gap", 4), ("straight", 10), ("props", "BoxSound", 2), ("straight", 8),
                          ("breakables", "glass", 2), ("straight", 10)]),
    # Climbs and drops, a pipe and a bridge on a narrower track.
    "Level4": (44, 4.5, [("ramp", 10, 2), ("straight", 6), ("pipe", 12), ("checkpoint",), ("bridge", 8), ("straight", 6),
                          ("ramp", 10, -2), ("blocker",), ("gap", 4), ("straight", 8), ("hurdles",), ("straight", 8), ("coins", 4),
                          ("straight", 8), ("bomb",), ("straight", 10)]),
    # Three gaps, traffic and crates.
    "Level5": (55, 4.0, [("coins", 3), ("straight", 8), ("gap", 4), ("straight", 8), ("car",), ("straight", 10), ("checkpoint",),
                          ("blocker",), ("gap", 4), ("straight", 8), ("ramp", 8, 1.5), ("straight", 6), ("gap", 4), ("straight", 8),
                          ("dampers", 1), ("straight", 8), ("checkpoint",), ("blocker",), ("straight", 10)]),
    # Everything, on the narrowest track.
    "Level6": (66, 3.5, [("tutorial",), ("straight", 6), ("blocker",), ("gap", 4), ("straight", 8), ("pipe", 12), ("checkpoint",),
                          ("bridge", 8), ("straight", 6), ("ramp", 10, 2.5), ("gap", 4), ("straight", 8), ("hurdles",), ("straight", 8),
                          ("checkpoint",), ("blocker",), ("ramp", 10, -2.5), ("gap", 4), ("straight", 8), ("bomb",), ("car",),
                          ("straight", 10), ("pins",), ("straight", 8), ("coins", 5), ("straight", 10)]),
}


def effects():
    particles = {"type": "ParticleSystem", "fields": {"playOnAwake": True, "loop": False, "duration": 0.3, "startLifetime": 0.4,
                                                      "startSpeed": 4, "startSize": 0.08, "rateOverTime": 0, "burstCount": 24,
                                                      "startColor": [1, 0.85, 0.3, 1]}}
    yield "Spark", {"name": "Spark", "components": [particles]}
    boom = json.loads(json.dumps(particles))
    boom["fields"].update({"burstCount": 80, "startSpeed": 9, "startSize": 0.25, "startLifetime": 0.9, "startColor": [1, 0.45, 0.1, 1]})
    yield "Effects/Explosion", {"name": "Explosion", "components": [boom]}
    for shade in ("glass", "fruit", "wood"):
        yield f"Effects/{shade.capitalize()}Piece", {"name": "Look", "components": [look("box", shade)]}


def main():
    for name, (seed, width, segments) in COURSES.items():
        write(f"Levels/{name}", Course(name, seed, width).build(segments))
    for path, doc in effects():
        write(path, doc)


def write(path, doc):
    file = os.path.join(OUT, path + ".json")
    os.makedirs(os.path.dirname(file), exist_ok=True)
    with open(file, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
