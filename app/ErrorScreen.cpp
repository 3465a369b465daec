/*
 * Replaces the world with one canvas holding a background, a title and the fault text. Show builds
 * each part through Panel, which places it by anchors, and Label, which adds the text; the message
 * first passes through Wrap.
 */
#include "app/ErrorScreen.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace app {

namespace {

rc::GameObject* Panel(rc::Engine& engine, const char* name, rc::GameObject& parent, rc::Vec2 anchorMin, rc::Vec2 anchorMax) {
    rc::GameObject* go = engine.CreateObject(name, &parent.transform());
    auto* rect = go->AddComponent<rc::RectTransform>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    // With zero offsets the anchors alone set the edges, as fractions of the parent.
    rect->offsetMin = rc::Vec2(0);
    rect->offsetMax = rc::Vec2(0);
    return go;
}

rc::Text* Label(rc::GameObject& go, std::string text, float size) {
    auto* label = go.AddComponent<rc::Text>();
    label->text = std::move(text);
    label->fontSize = size;
    label->color = rc::Color(1, 1, 1, 1);
    label->alignment = rc::TextAlignment::UpperLeft;
    return label;
}

} // namespace

rc::GameObject* ErrorScreen::Show(rc::Engine& engine, std::string_view fault) {
    for (rc::GameObject* root : engine.Roots()) engine.Destroy(root);
    rc::GameObject* root = engine.CreateObject("ErrorScreen");
    root->AddComponent<rc::Canvas>()->sortingOrder = 1000;
    Panel(engine, "Background", *root, {0, 0}, {1, 1})->AddComponent<rc::Image>()->color = rc::Color(0.35f, 0.05f, 0.05f, 1);
    Label(*Panel(engine, "Title", *root, {0.06f, 0.8f}, {0.94f, 0.9f}), "The game cannot run", 72);
    Label(*Panel(engine, "Message", *root, {0.06f, 0.2f}, {0.94f, 0.78f}), Wrap(fault), 40);
    return root;
}

std::string ErrorScreen::Wrap(std::string_view text) {
    std::string out;
    while (text.size() > kLineLength) {
        // Looks one character past the limit, so a space at index 40 still allows a full line of
        // 40.
        size_t cut = text.substr(0, kLineLength + 1).find_last_of(' ');
        size_t slash = text.substr(0, kLineLength).find_last_of('/');
        // A space wins even over a later slash. Without a usable one the line ends just after the
        // last '/', or at 40; cut is thus at least 1 and the loop ends.
        if (cut == std::string_view::npos || cut == 0) cut = slash == std::string_view::npos || slash == 0 ? kLineLength : slash + 1;
        out += text.substr(0, cut);
        out += '\n';
        text.remove_prefix(cut);
        // Drops only the space at the break; further ones start the next line.
        if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    }
    out += text;
    return out;
}

} // namespace app
