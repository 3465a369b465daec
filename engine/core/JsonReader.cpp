#include "engine/core/JsonReader.h"

#include <vector>

namespace rc {

namespace {

using Json = nlohmann::json;

// "[json.exception.parse_error.101] parse error at ..." -> "parse error at ...".
std::string WithoutExceptionTag(std::string_view what) {
    if (!what.empty() && what.front() == '[')
        if (size_t close = what.find("] "); close != std::string_view::npos) what.remove_prefix(close + 2);
    return std::string(what);
}

// Builds the document through the library's own tree builder, keeping the path to the value
// being read and refusing to open containers past the depth limit.
class GuardedBuilder {
public:
    explicit GuardedBuilder(Json& root) : dom_(root, false) {}

    const std::string& error() const { return error_; }

    bool null() { return Value() && dom_.null(); }
    bool boolean(bool v) { return Value() && dom_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return Value() && dom_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Value() && dom_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) { return Value() && dom_.number_float(v, s); }
    bool string(Json::string_t& v) { return Value() && dom_.string(v); }
    bool binary(Json::binary_t& v) { return Value() && dom_.binary(v); }
    bool start_object(std::size_t n) { return Open(false) && dom_.start_object(n); }
    bool key(Json::string_t& k) {
        frames_.back().key = k;
        return dom_.key(k);
    }
    bool end_object() {
        frames_.pop_back();
        return dom_.end_object();
    }
    bool start_array(std::size_t n) { return Open(true) && dom_.start_array(n); }
    bool end_array() {
        frames_.pop_back();
        return dom_.end_array();
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        // Syntax errors carry their line and column; a number out of range has a place in the tree.
        if (dynamic_cast<const nlohmann::detail::parse_error*>(&e))
            error_ = "malformed JSON: " + WithoutExceptionTag(e.what());
        else
            error_ = PendingPath() + ": " + WithoutExceptionTag(e.what());
        return false;
    }

private:
    struct Frame {
        bool array = false;
        size_t count = 0;  // elements begun so far (arrays)
        std::string key;   // the member being read (objects)
    };

    bool Value() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().count;
        return true;
    }
    bool Open(bool array) {
        if (frames_.size() >= JsonReader::kMaxDepth) {
            error_ = PendingPath() + ": nested deeper than " + std::to_string(JsonReader::kMaxDepth) + " levels";
            return false;
        }
        Value();
        frames_.push_back(Frame{array, 0, {}});
        return true;
    }
    // The path of the value about to be read; built only for an error, in one pass.
    std::string PendingPath() const {
        std::string path;
        for (size_t i = 0; i < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            bool last = i + 1 == frames_.size();
            if (f.array) {
                size_t index = last ? f.count : f.count - 1;
                path += '/';
                path += std::to_string(index);
            } else {
                path += '/';
                for (char c : f.key) {
                    if (c == '~') path += "~0";
                    else if (c == '/') path += "~1";
                    else path += c;
                }
            }
        }
        return path.empty() ? "/" : path;
    }

    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    std::vector<Frame> frames_;
    std::string error_;
};

} // namespace

std::optional<Json> JsonReader::Parse(std::string_view text, std::string& error) {
    try {
        Json root;
        GuardedBuilder builder(root);
        if (!Json::sax_parse(text, &builder) || !builder.error().empty()) {
            error = builder.error().empty() ? std::string("malformed JSON") : builder.error();
            return std::nullopt;
        }
        return root;
    } catch (const std::exception& e) {
        error = "cannot be parsed: " + Describe(e);
        return std::nullopt;
    }
}

std::string JsonReader::Describe(const std::exception& e) { return WithoutExceptionTag(e.what()); }

} // namespace rc
