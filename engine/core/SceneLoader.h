#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace rc {

class TypeRegistry;

// Loads a named scene when its operation runs (bound to a control in content).
class SceneLoader : public Behaviour {
public:
    std::string sceneName;  // = ""  a scene of the build list
    bool async = true;      // = true

    void Load();
    static void Register(TypeRegistry& types);
};

} // namespace rc
