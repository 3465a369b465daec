/*
 * Registers component types wrongly on purpose and checks that the registry reports it. Each case
 * breaks one rule through a callback; the shared test then expects one fault, one error line, a
 * quit request with exit code 1, and the first registration intact. A last test builds the real
 * game's engine and expects no faults at all.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "tests/support/GameEngine.h"
#include "tests/support/TestEngine.h"

using namespace rc;

namespace {

struct Dial : Behaviour {
    int turns = 0;
    void Turn() { ++turns; }
};
struct Knob : Behaviour {};

// Each callback must leave a valid Dial with one field and one operation as its first
// registration, because the shared test inspects that entry whatever the fault was.
struct RegisteredTwice {
    const char* name;
    std::function<void(TypeRegistry&)> registerTwice;
    const char* fault;
};

class TypeRegistryFault : public testing::TestWithParam<RegisteredTwice> {};

} // namespace

TEST_P(TypeRegistryFault, IsLoggedAndFailsTheStart) {
    Log log;
    Engine engine{test::CapturingConfig(log)};
    GetParam().registerTwice(engine.types());

    // Exactly one fault, even where the repeated Add also chains a field and an operation: those
    // must not be reported on top of the repeated type.
    ASSERT_EQ(engine.types().faults().size(), 1u);
    EXPECT_EQ(engine.types().faults().front(), GetParam().fault);
    EXPECT_TRUE(log.Contains(GetParam().fault));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    // A fault does not throw. Registration runs to its end and the failure shows as a quit
    // request.
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_EQ(engine.exitCode(), 1);

    // The first registration stands as it was: one entry, each field and operation once.
    const TypeInfo* dial = engine.types().Find("Dial");
    ASSERT_NE(dial, nullptr);
    // Matters most when Knob is added under the name Dial: the name must still lead to the first
    // type.
    EXPECT_EQ(dial->type, std::type_index(typeid(Dial)));
    EXPECT_EQ(dial->fields.size(), 1u);
    EXPECT_EQ(dial->operations.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Registrations, TypeRegistryFault,
    testing::Values(
        RegisteredTwice{"TypeTwice",
                        [](TypeRegistry& t) {
                            t.Add<Dial>("Dial").Field("turns", &Dial::turns).Op("Turn", &Dial::Turn);
                            t.Add<Dial>("Dial").Field("turns", &Dial::turns).Op("Turn", &Dial::Turn);
                        },
                        "TypeRegistry: component type 'Dial' is registered twice"},
        RegisteredTwice{"TypeUnderASecondName",
                        [](TypeRegistry& t) {
                            t.Add<Dial>("Dial").Field("turns", &Dial::turns).Op("Turn", &Dial::Turn);
                            // The same C++ type under a new name is also a fault, so a type can
                            // have only one name.
                            t.Add<Dial>("Dial2").Field("turns", &Dial::turns);
                        },
                        "TypeRegistry: component type 'Dial' is registered twice (again as 'Dial2')"},
        RegisteredTwice{"NameOfTwoTypes",
                        [](TypeRegistry& t) {
                            t.Add<Dial>("Dial").Field("turns", &Dial::turns).Op("Turn", &Dial::Turn);
                            t.Add<Knob>("Dial");
                        },
                        "TypeRegistry: the name 'Dial' is registered for two component types"},
        RegisteredTwice{"FieldTwice",
                        [](TypeRegistry& t) { t.Add<Dial>("Dial").Field("turns", &Dial::turns).Op("Turn", &Dial::Turn).Field("turns", &Dial::turns); },
                        "TypeRegistry: field 'turns' of 'Dial' is registered twice"},
        RegisteredTwice{"OperationTwice",
                        [](TypeRegistry& t) { t.Add<Dial>("Dial").Field("turns", &Dial::turns).Op("Turn", &Dial::Turn).Op("Turn", &Dial::Turn); },
                        "TypeRegistry: operation 'Turn' of 'Dial' is registered twice"}),
    [](const testing::TestParamInfo<RegisteredTwice>& info) { return std::string(info.param.name); });

TEST(TypeRegistry, TheGameRegistersEachTypeFieldAndOperationOnce) {
    test::GameEngine game;
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(game.engine->types().faults().empty()) << game.engine->types().faults().front();
    EXPECT_FALSE(game.engine->quitRequested());
    for (const std::string& name : game.engine->types().Names()) {
        const TypeInfo* type = game.engine->types().Find(name);
        std::set<std::string> fields;
        // insert gives false in second when the name is already in the set, which is how a
        // repeated field shows up.
        for (const FieldInfo& f : type->fields) EXPECT_TRUE(fields.insert(f.name).second) << name << "." << f.name << " is listed twice";
    }
}
