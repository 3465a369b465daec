/*
 * Resolves the listed GL functions one by one into the Api's pointers and stops at the first null,
 * leaving the pointers after it as they were.
 */
#include "engine/render/GlApi.h"

namespace rc::gl {

bool Api::Load(void* (*getProc)(const char*), std::string& error) {
    if (!getProc) {
        error = "no GL loader";
        return false;
    }
// The # operator makes Clear into the string glClear.
#define RC_GL_LOAD(name, ret, params)                                          \
    name = reinterpret_cast<ret(*) params>(getProc("gl" #name));               \
    if (!name) {                                                               \
        error = "missing GL function gl" #name;                                \
        return false;                                                          \
    }
    RC_GL_FUNCTIONS(RC_GL_LOAD)
#undef RC_GL_LOAD
    return true;
}

} // namespace rc::gl
