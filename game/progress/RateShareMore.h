#pragma once
#include <string>

#include "engine/core/Core.h"

namespace game {

// The share control: sends a text through the phone's share chooser, by the Android bridge.
class RateShareMore : public rc::Behaviour {
public:
    std::string subject;  // = ""  subject line of the shared message
    std::string body;     // = ""  text of the shared message

    static constexpr const char* kChooserTitle = "Share Via";

    void Share();
    rc::Routine ShareAndroidText();

    static void Register(rc::TypeRegistry& types);
};

} // namespace game
