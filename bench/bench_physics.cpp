// Physics step cost. First 200 balls on a floor, the whole fixed step as the frame loop runs it
// (component sync, Bullet's step, pose write-back, contact diffing and callbacks). Then the
// layer against bare Bullet: the same world of spheres and boxes, pushed so that they roll and
// meet on a ground, built once through the engine's components and once straight on a
// btDiscreteDynamicsWorld with the settings the layer gives Bullet. Compare BM_LayerProps/N
// with BM_BareBulletProps/N.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"

namespace {

constexpr int kBalls = 200;

// Counts callbacks so that dispatch is part of the measured work.
struct ContactCounter : rc::Behaviour {
    int64_t count = 0;
    void OnCollisionEnter(const rc::Collision&) override { ++count; }
    void OnCollisionStay(const rc::Collision&) override { ++count; }
    void OnCollisionExit(const rc::Collision&) override { ++count; }
};

struct Scene {
    rc::Log log;
    rc::Engine engine{rc::EngineConfig{.contentDir = ROLLCOURSE_CONTENT_DIR, .seed = 1, .log = &log}};
    rc::Physics* physics = nullptr;

    // Balls in a 20 x 10 grid; `rolling` gives each a push, `height` drops them from above.
    Scene(float height, bool rolling, bool listen) {
        rc::InstallPhysics(engine);
        physics = engine.Service<rc::Physics>();
        rc::GameObject* floor = engine.CreateObject("floor");
        floor->transform().SetPosition(rc::Vec3(0, -0.5f, 0));
        floor->transform().SetLocalScale(rc::Vec3(200, 1, 200));
        floor->AddComponent<rc::BoxCollider>();
        for (int i = 0; i < kBalls; ++i) {
            rc::GameObject* ball = engine.CreateObject("ball");
            ball->transform().SetPosition(rc::Vec3((i % 20) * 1.5f - 15, 0.5f + height + (i % 3) * 0.7f, (i / 20) * 1.5f - 7.5f));
            ball->AddComponent<rc::SphereCollider>();
            auto* rb = ball->AddComponent<rc::Rigidbody>();
            if (rolling) rb->SetVelocity(rc::Vec3(((i * 7) % 5) - 2.f, 0, ((i * 3) % 5) - 2.f));
            if (listen) ball->AddComponent<ContactCounter>();
        }
        for (int i = 0; i < 50; ++i) physics->FixedStep(engine, 0.02f);  // settle before timing
    }
};

void Run(benchmark::State& state, Scene& scene) {
    for (auto _ : state) scene.physics->FixedStep(scene.engine, 0.02f);
    state.counters["steps/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetItemsProcessed(state.iterations() * kBalls);
}

void BM_Physics200BallsResting(benchmark::State& state) {
    Scene scene(0, false, false);
    Run(state, scene);
}
BENCHMARK(BM_Physics200BallsResting)->Unit(benchmark::kMicrosecond);

void BM_Physics200BallsRolling(benchmark::State& state) {
    Scene scene(0, true, false);
    Run(state, scene);
}
BENCHMARK(BM_Physics200BallsRolling)->Unit(benchmark::kMicrosecond);

void BM_Physics200BallsRollingWithCallbacks(benchmark::State& state) {
    Scene scene(0, true, true);
    Run(state, scene);
}
BENCHMARK(BM_Physics200BallsRollingWithCallbacks)->Unit(benchmark::kMicrosecond);

// ---- the layer against bare Bullet ----

constexpr float kDt = 0.02f;
constexpr float kSpacing = 1.6f;
constexpr int kPushEvery = 50;   // steps: every prop gets a new push once a second
constexpr int kWarmUpSteps = 50;
constexpr int kTimedSteps = 250; // the same sequence of steps on both sides

// Prop i of n: its place on a square grid, spheres and boxes in turn.
struct PropPlan {
    rc::Vec3 position;
    bool sphere;
};

int GridSide(int n) { return static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n)))); }

PropPlan PlanOf(int i, int n) {
    int side = GridSide(n);
    float half = (side - 1) * kSpacing * 0.5f;
    return {rc::Vec3((i % side) * kSpacing - half, 0.5f, (i / side) * kSpacing - half), i % 2 == 0};
}

float GroundHalfSize(int n) { return GridSide(n) * kSpacing * 0.5f + 20; }

// The push of round r for prop i: mostly towards the middle, turned by a hashed angle, so that
// neighbours meet; below 3 m/s so that the layer's spin limit (7 rad/s) rarely cuts in.
rc::Vec3 PushOf(int i, int round, rc::Vec3 at) {
    uint32_t h = static_cast<uint32_t>(i) * 2654435761u ^ static_cast<uint32_t>(round) * 40503u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    float turn = (static_cast<float>(h % 1000) / 1000.f - 0.5f) * 2.4f;
    float toMiddle = std::atan2(-at.z, -at.x);
    float speed = 1.5f + static_cast<float>((h >> 10) % 100) / 100.f * 1.3f;
    return rc::Vec3(std::cos(toMiddle + turn) * speed, 0, std::sin(toMiddle + turn) * speed);
}

struct LayerWorld {
    rc::Log log;
    rc::Engine engine{rc::EngineConfig{.contentDir = ROLLCOURSE_CONTENT_DIR, .seed = 1, .log = &log}};
    rc::Physics* physics = nullptr;
    std::vector<rc::Rigidbody*> props;
    std::vector<ContactCounter*> counters;

    explicit LayerWorld(int n) {
        rc::InstallPhysics(engine);
        physics = engine.Service<rc::Physics>();
        rc::GameObject* ground = engine.CreateObject("ground");
        float half = GroundHalfSize(n);
        ground->transform().SetPosition(rc::Vec3(0, -0.5f, 0));
        ground->transform().SetLocalScale(rc::Vec3(2 * half, 1, 2 * half));
        ground->AddComponent<rc::BoxCollider>();
        for (int i = 0; i < n; ++i) {
            PropPlan plan = PlanOf(i, n);
            rc::GameObject* prop = engine.CreateObject("prop");
            prop->transform().SetPosition(plan.position);
            if (plan.sphere)
                prop->AddComponent<rc::SphereCollider>();
            else
                prop->AddComponent<rc::BoxCollider>();
            props.push_back(prop->AddComponent<rc::Rigidbody>());
            counters.push_back(prop->AddComponent<ContactCounter>());
        }
    }
    void Push(int round) {
        for (size_t i = 0; i < props.size(); ++i) props[i]->SetVelocity(PushOf(static_cast<int>(i), round, props[i]->position()));
    }
    void Step() { physics->FixedStep(engine, kDt); }
    int64_t Contacts() const {
        int64_t sum = 0;
        for (const ContactCounter* c : counters) sum += c->count;
        return sum;
    }
    int Awake() const {
        int n = 0;
        for (const rc::Rigidbody* rb : props) n += !rb->IsSleeping();
        return n;
    }
};

// Bullet as the layer sets it up: per-body friction 0.6, no restitution, the layer's angular
// damping for angularDrag 0.05 at 0.02 s, continuous collision at the smallest half extent, its
// own shape per body, Bullet's default sleeping. Contacts are read from the manifolds after each
// step, as a game without the layer would.
struct BareWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btRigidBody*> props;
    int64_t contacts = 0;

    explicit BareWorld(int n) {
        world.setGravity(btVector3(0, -9.81f, 0));
        float half = GroundHalfSize(n);
        auto& groundShape = shapes.emplace_back(std::make_unique<btBoxShape>(btVector3(half, 0.5f, half)));
        auto ground = std::make_unique<btCollisionObject>();
        ground->setCollisionShape(groundShape.get());
        ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        ground->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        ground->setFriction(0.6f);
        ground->setRestitution(0);
        world.addCollisionObject(ground.get());
        objects.push_back(std::move(ground));
        const float angularDamping = 1.f - std::pow(1.f + kDt * 0.05f, -1.f / kDt);
        for (int i = 0; i < n; ++i) {
            PropPlan plan = PlanOf(i, n);
            auto& shape = plan.sphere ? shapes.emplace_back(std::make_unique<btSphereShape>(0.5f))
                                      : shapes.emplace_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
            btVector3 inertia;
            shape->calculateLocalInertia(1, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape.get(), inertia);
            info.m_friction = 0.6f;
            info.m_restitution = 0;
            info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(plan.position.x, plan.position.y, plan.position.z));
            auto body = std::make_unique<btRigidBody>(info);
            body->setDamping(0, angularDamping);
            body->setCcdMotionThreshold(0.5f);
            body->setCcdSweptSphereRadius(0.45f);
            world.addRigidBody(body.get());
            props.push_back(body.get());
            objects.push_back(std::move(body));
        }
    }
    void Push(int round) {
        for (size_t i = 0; i < props.size(); ++i) {
            const btVector3& at = props[i]->getWorldTransform().getOrigin();
            rc::Vec3 v = PushOf(static_cast<int>(i), round, rc::Vec3(at.x(), at.y(), at.z()));
            props[i]->setLinearVelocity(btVector3(v.x, v.y, v.z));
            props[i]->activate();
        }
    }
    void Step() {
        world.stepSimulation(kDt, 0);
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            for (int p = 0; p < manifold->getNumContacts(); ++p)
                if (manifold->getContactPoint(p).getDistance() <= 0.01f) {
                    contacts += !manifold->getBody0()->isStaticObject() + !manifold->getBody1()->isStaticObject();  // one per dynamic side
                    break;
                }
        }
    }
    int64_t Contacts() const { return contacts; }
    int Awake() const {
        int n = 0;
        for (const btRigidBody* b : props) n += b->getActivationState() != ISLAND_SLEEPING;
        return n;
    }
    ~BareWorld() {
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
};

template <typename World>
void RunProps(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    World w(n);
    int step = 0;
    auto advance = [&] {
        if (step % kPushEvery == 0) w.Push(step / kPushEvery);
        w.Step();
        ++step;
    };
    for (int i = 0; i < kWarmUpSteps; ++i) advance();
    int64_t before = w.Contacts();
    for (auto _ : state) advance();
    state.counters["contacts/step"] = static_cast<double>(w.Contacts() - before) / static_cast<double>(state.iterations());
    state.counters["awake_at_end"] = w.Awake();  // the two worlds should sleep alike
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_LayerProps(benchmark::State& state) { RunProps<LayerWorld>(state); }
void BM_BareBulletProps(benchmark::State& state) { RunProps<BareWorld>(state); }

// Side by side per size, so that the pairs print next to each other.
void PropSizes(benchmark::internal::Benchmark* b) { b->Iterations(kTimedSteps)->Unit(benchmark::kMillisecond); }
BENCHMARK(BM_BareBulletProps)->Arg(200)->Apply(PropSizes);
BENCHMARK(BM_LayerProps)->Arg(200)->Apply(PropSizes);
BENCHMARK(BM_BareBulletProps)->Arg(1000)->Apply(PropSizes);
BENCHMARK(BM_LayerProps)->Arg(1000)->Apply(PropSizes);
BENCHMARK(BM_BareBulletProps)->Arg(3000)->Apply(PropSizes);
BENCHMARK(BM_LayerProps)->Arg(3000)->Apply(PropSizes);
BENCHMARK(BM_BareBulletProps)->Arg(10000)->Apply(PropSizes);
BENCHMARK(BM_LayerProps)->Arg(10000)->Apply(PropSizes);

} // namespace

BENCHMARK_MAIN();
