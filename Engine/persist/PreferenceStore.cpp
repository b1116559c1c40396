/*
 * Keeps typed preferences in a map and mirrors them to a JSON file with one object per kind:
 * "ints", "floats" and "strings". The constructor loads the file, setters and deletes change only
 * the map and mark it dirty, and Save writes the whole map back. Loading is all or nothing: one
 * bad entry empties the store and has the file moved aside.
 */
#include "Engine/persist/PreferenceStore.h"

#include <cmath>
#include <limits>

#include "Engine/core/Log.h"
#include "Engine/persist/DamagedFile.h"
#include "Engine/persist/JsonText.h"
#include "Engine/persist/SaveFailures.h"

namespace engine {

namespace {

// Non-finite floats have no JSON number; they are kept as these strings.
Json FloatToJson(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    return static_cast<double>(f);
}

// Takes back what FloatToJson gives; on false, `out` is untouched.
bool FloatFromJson(const Json& j, float& out) {
    if (j.is_number()) {
        double d = j.get<double>();
        // A double such as 1e39 lies beyond the largest float (about 3.4e38), and converting it
        // would be undefined, so it is refused first.
        if (std::fabs(d) > std::numeric_limits<float>::max()) return false;
        out = static_cast<float>(d);
        return true;
    }
    if (!j.is_string()) return false;
    const auto& s = j.get_ref<const std::string&>();
    if (s == "NaN")
        out = std::numeric_limits<float>::quiet_NaN();
    else if (s == "Infinity")
        out = std::numeric_limits<float>::infinity();
    else if (s == "-Infinity")
        out = -std::numeric_limits<float>::infinity();
    else
        return false;
    return true;
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file) : _file(std::move(file)) {
    Load();
}

void PreferenceStore::Load() {
    _values.clear();
    _dirty = false;
    // Also the way out for a store without a path: an empty path is no regular file, so the store
    // simply starts empty.
    if (!PersistentFiles::Exists(_file)) return;
    // Clears the map because entries read before the bad one are already in it.
    auto fail = [&](const std::string& why) {
        _values.clear();
        // The damaged file is moved aside, so that the next save cannot destroy what it still holds.
        std::string moveError;
        auto aside = KeepDamagedFileAside(_file, moveError);
        const std::string kept = aside ? "; kept as '" + aside->string() + "'" : "; not moved aside: " + moveError;
        Debug::LogError("Preference store '" + _file.string() + "' cannot be read (" + why + ")" + kept +
                        "; starting with an empty store");
    };
    std::string error;
    auto text = PersistentFiles::ReadAllText(_file, &error);
    if (!text) return fail(error);
    Json doc;
    if (!ParseJson(*text, doc, error)) return fail(error);
    if (!doc.is_object()) return fail("expected an object, got " + JsonTypeName(doc));
    // A missing section counts as empty. Keys share one map, so if a name stands in two sections
    // the later one wins: "a" in both "ints" and "strings" ends up a string.
    for (const char* section : {"ints", "floats", "strings"}) {
        auto it = doc.find(section);
        if (it == doc.end()) continue;
        if (!it->is_object()) return fail(std::string("\"") + section + "\" is not an object");
        for (auto e = it->begin(); e != it->end(); ++e) {
            const Json& v = e.value();
            std::string bad = std::string("value of '") + e.key() + "' in \"" + section + "\"";
            // The first letter is enough to tell the three section names apart.
            if (section[0] == 'i') {
                // A number written with a fraction, such as 5.0, is parsed as floating point and
                // fails here.
                if (!v.is_number_integer()) return fail(bad + " is not an integer");
                auto n = v.get<int64_t>();
                // Checked while still 64 bits wide: 2147483648 is refused, where the cast below
                // would change its value.
                if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
                    return fail(bad + " is out of range");
                _values[e.key()] = static_cast<int32_t>(n);
            } else if (section[0] == 'f') {
                float f = 0;
                if (!FloatFromJson(v, f)) return fail(bad + " is not a float");
                _values[e.key()] = f;
            } else {
                if (!v.is_string()) return fail(bad + " is not a string");
                _values[e.key()] = v.get<std::string>();
            }
        }
    }
}

void PreferenceStore::DeleteKey(const std::string& key) {
    if (_values.erase(key)) _dirty = true;
}

void PreferenceStore::DeleteAll() {
    // Must be asked before the clear; emptying an already empty store is no change.
    if (!_values.empty()) _dirty = true;
    _values.clear();
}

bool PreferenceStore::Save() {
    if (_file.empty()) {
        Debug::LogError("Preference store was not saved: there is no folder for saved data");
        return false;
    }
    // An unchanged store is still written when its file is absent, so saving a new, empty store
    // creates a file with three empty sections.
    if (!_dirty && PersistentFiles::Exists(_file)) return true;
    Json doc = {{"ints", Json::object()}, {"floats", Json::object()}, {"strings", Json::object()}};
    for (auto& [key, value] : _values) {
        if (auto* i = std::get_if<int32_t>(&value))
            doc["ints"][key] = *i;
        else if (auto* f = std::get_if<float>(&value))
            doc["floats"][key] = FloatToJson(*f);
        else
            doc["strings"][key] = std::get<std::string>(value);
    }
    std::string error;
    if (!WriteFileAtomic(_file, DumpJson(doc), _rename, error)) {
        ReportFailedSave("Preference store '" + _file.string() + "' was not saved: " + error, error);
        return false;
    }
    // Reached only after a successful write. A failed one leaves the store dirty, so the next Save
    // tries again.
    _dirty = false;
    return true;
}

}  // namespace engine
