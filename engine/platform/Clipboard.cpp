/*
 * Puts text on the system clipboard through SDL, logging SDL's reason when that fails.
 */
#include "engine/platform/Clipboard.h"

#include <SDL2/SDL.h>

#include "engine/platform/Log.h"

namespace rc {

bool SdlClipboard::SetText(std::string_view text) {
    // SDL wants a NUL-terminated string, which a view does not promise.
    std::string copy(text);
    if (SDL_SetClipboardText(copy.c_str()) != 0) {
        log_.Error(std::string("cannot put the text on the clipboard: ") + SDL_GetError());
        return false;
    }
    return true;
}

} // namespace rc
