/*
 * Turns text into a JSON document and back, and names value types for error messages. A good parse
 * takes one pass; only when the result is discarded does ParseJson run the text through a second,
 * event-based parse, whose ErrorCollector picks up the message that the first pass does not give.
 */
#include "Engine/persist/JsonText.h"

namespace engine {

namespace {

// Only collects the parser's message; the document itself comes from the non-throwing parse.
struct ErrorCollector final : nlohmann::json_sax<Json> {
    std::string message;
    // The value events return true so that the parser keeps going until it meets the error.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        message = ex.what();
        // "[json.exception.parse_error.101] parse error at line 1, ..." → "line 1, ..."
        if (auto at = message.find("parse error at "); at != std::string::npos)
            message = message.substr(at + 15);
        else if (auto close = message.find("] "); close != std::string::npos)
            message = message.substr(close + 2);
        // Stops the parse, so the message kept is that of the first error.
        return false;
    }
};

}  // namespace

bool ParseJson(std::string_view text, Json& out, std::string& error, bool allowComments) {
    out = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false, allowComments);
    if (!out.is_discarded()) return true;
    ErrorCollector collector;
    // Both passes must get the same allowComments, or a comment could fail one and pass the other.
    Json::sax_parse(text.begin(), text.end(), &collector, nlohmann::detail::input_format_t::json, true,
                    allowComments);
    error = collector.message.empty() ? std::string("not valid JSON") : collector.message;
    // The discarded marker is replaced by a plain null value, so a caller that looks at out after
    // a failure finds an ordinary document.
    out = Json();
    return false;
}

std::string DumpJson(const Json& json, bool pretty) {
    // An indent of -1 puts everything on one line; the false leaves non-ASCII characters as UTF-8
    // instead of escaping them.
    return json.dump(pretty ? 4 : -1, ' ', false, Json::error_handler_t::replace);
}

std::string JsonTypeName(const Json& json) {
    switch (json.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number";
        default:
            return "an unsupported value";
    }
}

}  // namespace engine
