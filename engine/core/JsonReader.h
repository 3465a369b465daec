#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rc {

// Parses content JSON without ever throwing or recursing without bound. A document nested
// deeper than kMaxDepth arrays and objects is refused before anything deep is built, so the
// code that walks the tree afterwards (copies, destruction, builders) keeps a bounded stack.
// Errors name where parsing stopped as a JSON path when one is known: "/objects/3/transform:
// nested deeper than 256 levels"; syntax errors say "malformed JSON: " with the line and column.
class JsonReader {
public:
    static constexpr size_t kMaxDepth = 256;

    static std::optional<nlohmann::json> Parse(std::string_view text, std::string& error);
    // What an exception met while reading a document says, without the library's tag
    // ("[json.exception.type_error.302] ").
    static std::string Describe(const std::exception& e);
};

} // namespace rc
