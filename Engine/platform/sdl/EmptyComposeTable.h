#pragma once
// While one lives, an X input method opened in this process finds an empty compose table.
//
// Starting SDL's video on X11 opens the input method, which reads the locale's whole compose table
// (thousands of lines, read a character at a time) so that dead keys can compose typed text: a
// good part of the time before the first frame. Keys, buttons and plain typed characters do not
// need it. A compose table the player names in XCOMPOSEFILE is left alone; so is the environment
// once this is gone.
#include <optional>
#include <string>

namespace engine {

class EmptyComposeTable {
public:
    EmptyComposeTable();
    ~EmptyComposeTable();
    EmptyComposeTable(const EmptyComposeTable&) = delete;
    EmptyComposeTable& operator=(const EmptyComposeTable&) = delete;

    // Whether this one put the empty table in place (false when the player named a table).
    bool inPlace() const { return _set; }

private:
    bool _set = false;
};

}  // namespace engine
