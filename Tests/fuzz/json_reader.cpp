// Our JSON reader and writer: any text is parsed or refused with a message; whatever parses
// writes out as text that parses again to the same document and the same text.
#include <cstdlib>

#include "Engine/persist/JsonText.h"
#include "Tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const bool comments = size > 0 && (data[0] & 1);
    engine::Json doc;
    std::string error;
    if (!engine::ParseJson(fuzz::AsText(data, size), doc, error, comments)) {
        if (error.empty()) std::abort();
        return 0;
    }
    for (bool pretty : {true, false}) {
        const std::string once = engine::DumpJson(doc, pretty);
        engine::Json again;
        if (!engine::ParseJson(once, again, error)) std::abort();
        if (engine::DumpJson(again, pretty) != once) std::abort();
    }
    return 0;
}
