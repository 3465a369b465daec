#pragma once
#include <string>
#include <string_view>

namespace rc {

class Log;

// The system clipboard, where the desktop puts what a phone would share.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual bool SetText(std::string_view text) = 0;
};

// Desktop: SDL's clipboard (needs SDL's video started, as a window run has it).
class SdlClipboard final : public Clipboard {
public:
    explicit SdlClipboard(Log& log) : log_(log) {}
    bool SetText(std::string_view text) override;

private:
    Log& log_;
};

// Headless and tests: keeps the last text.
class RecordingClipboard final : public Clipboard {
public:
    bool SetText(std::string_view t) override {
        text = t;
        return true;
    }
    std::string text;
};

} // namespace rc
