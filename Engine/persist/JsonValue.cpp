/*
 * Moves data between JSON and typed memory by following run-time type descriptions. Reader walks
 * the JSON and the TypeInfo together, writes values in place and stops at the first problem, which
 * it reports with its field path; what was filled before stays filled. Writer walks the memory the
 * same way and builds a document, writing null where a pointer cannot be followed and noting the
 * first such case. Both come back through Value for nested data, and both hand object and asset
 * references to the caller's JsonReferences.
 */
#include "Engine/persist/JsonValue.h"

#include <algorithm>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine {

namespace {

// Deeper JSON than any record needs is refused instead of recursing without end.
constexpr int kMaxDepth = 256;

// Scratch storage for one value of a type known only at run time. The value is null when the type
// has no create function, so users test for that before reading into it; copying is deleted
// because two owners would destroy the same value twice.
struct TempValue {
    const TypeInfo* type;
    void* value;
    explicit TempValue(const TypeInfo& t) : type(&t), value(t.create ? t.create() : nullptr) {}
    ~TempValue() {
        if (value) type->destroy(value);
    }
    TempValue(const TempValue&) = delete;
    TempValue& operator=(const TempValue&) = delete;
};

// A dictionary key as the text of its JSON member name: floating-point keys in their shortest
// text that reads back to the same value, booleans as true or false.
std::string KeyText(const TypeInfo& k, const void* key) {
    switch (k.kind) {
        case TypeKind::String:
            return *static_cast<const std::string*>(key);
        case TypeKind::Bool:
            return *static_cast<const bool*>(key) ? "true" : "false";
        // Keys of the type named Single are formatted as float: 0.1f gives "0.1", where its double
        // value would give "0.10000000149011612".
        case TypeKind::Float: {
            char text[64];
            const double d = k.getFloat(key);
            auto [end, ec] = k.name == "Single"
                                 ? std::to_chars(text, text + sizeof text, static_cast<float>(d))
                                 : std::to_chars(text, text + sizeof text, d);
            return ec == std::errc() ? std::string(text, end) : std::string();
        }
        // Other keys are read through getInt and become decimal text, the form Reader::Map parses
        // back.
        default:
            return std::to_string(k.getInt(key));
    }
}

// Reads one document. _path is where the walk is now, _failPath a copy taken at the failure; the
// copy is needed because the Segments shorten _path again while the false result travels back up,
// before Message is called. The options are held by reference and must outlive the reader.
class Reader {
public:
    explicit Reader(const JsonReadOptions& options) : _options(options) {}

    bool Value(const TypeInfo& t, void* v, const Json& j);
    bool Fields(const TypeInfo& t, void* obj, const Json& j,
                std::initializer_list<std::string_view> reserved);

    // A failure at the root has no path, so its message stands without a field name.
    std::string Message() const {
        return _failPath.empty() ? _problem : "field '" + _failPath + "': " + _problem;
    }

private:
    bool Fail(std::string problem) {
        _problem = std::move(problem);
        _failPath = _path;
        return false;
    }
    bool Expected(const char* what, const Json& j) {
        return Fail(std::string("expected ") + what + ", got " + JsonTypeName(j));
    }
    bool Int(const TypeInfo& t, void* v, const Json& j);
    bool Float(const TypeInfo& t, void* v, const Json& j);
    bool Sequence(const TypeInfo& t, void* v, const Json& j);
    bool Map(const TypeInfo& t, void* v, const Json& j);
    bool Pointer(const TypeInfo& t, void* v, const Json& j);
    bool Handle(const TypeInfo& t, void* v, const Json& j);
    bool Asset(const TypeInfo& t, void* v, const Json& j);

    // Appends a path segment for the duration of a scope.
    struct Segment {
        // Keeps the length from before the append, and the destructor cuts the path back to it, so
        // segments must end in reverse order of creation, as locals do. A field "songs", index 2
        // and a field "title" give "songs[2].title".
        std::string& path;
        size_t size;
        Segment(std::string& p, std::string_view field) : path(p), size(p.size()) {
            if (!path.empty()) path += '.';
            path += field;
        }
        Segment(std::string& p, size_t index) : path(p), size(p.size()) {
            path += '[';
            path += std::to_string(index);
            path += ']';
        }
        // The unused bool only sets this constructor apart from the field one, since both take a
        // string_view.
        Segment(std::string& p, std::string_view key, bool) : path(p), size(p.size()) {
            path += "[";
            path += key;
            path += "]";
        }
        ~Segment() { path.resize(size); }
    };

    const JsonReadOptions& _options;
    std::string _path;
    std::string _failPath;
    std::string _problem;
    int _depth = 0;
};

bool Reader::Value(const TypeInfo& t, void* v, const Json& j) {
    // Nested values come back through here, so this one counter bounds the recursion. It is
    // lowered again on the way out, after a refusal too, so siblings do not add up. The root
    // counts as 1, and a value at level 257 is refused.
    if (++_depth > kMaxDepth) {
        --_depth;
        return Fail("nested too deeply");
    }
    bool ok = false;
    switch (t.kind) {
        case TypeKind::Bool:
            if (j.is_boolean()) {
                *static_cast<bool*>(v) = j.get<bool>();
                ok = true;
            } else {
                ok = Expected("a boolean", j);
            }
            break;
        case TypeKind::Int:
        case TypeKind::Enum:
            ok = Int(t, v, j);
            break;
        case TypeKind::Float:
            ok = Float(t, v, j);
            break;
        case TypeKind::String:
            if (j.is_string()) {
                *static_cast<std::string*>(v) = j.get_ref<const std::string&>();
                ok = true;
            } else {
                ok = Expected("a string", j);
            }
            break;
        case TypeKind::Record:
            ok = j.is_object() ? Fields(t, v, j, {}) : Expected("an object", j);
            break;
        case TypeKind::List:
        case TypeKind::Array:
        case TypeKind::Set:
            ok = Sequence(t, v, j);
            break;
        case TypeKind::Map:
            ok = Map(t, v, j);
            break;
        case TypeKind::Pointer:
            ok = Pointer(t, v, j);
            break;
        case TypeKind::Handle:
            ok = Handle(t, v, j);
            break;
        case TypeKind::Asset:
            ok = Asset(t, v, j);
            break;
        case TypeKind::Opaque:
            ok = Fail("a field of this type cannot be read from a file");
            break;
    }
    --_depth;
    return ok;
}

bool Reader::Int(const TypeInfo& t, void* v, const Json& j) {
    int64_t value = 0;
    // The unsigned test comes first because is_number_integer is also true for unsigned values;
    // 9223372036854775808 would otherwise be converted to int64_t and turn negative instead of
    // being refused.
    if (j.is_number_unsigned()) {
        auto u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return Fail("value " + std::to_string(u) + " is out of range for " + std::string(t.name));
        value = static_cast<int64_t>(u);
    } else if (j.is_number_integer()) {
        value = j.get<int64_t>();
    } else if (j.is_number_float()) {
        // The bounds below stay inside int64_t, whose maximum is about 9.22e18, so the cast is
        // defined; a NaN fails the floor comparison.
        double d = j.get<double>();
        // 3.0 is an integer written with a point; 2.5 is not.
        if (!(std::floor(d) == d) || d < -9.2e18 || d > 9.2e18) return Expected("an integer", j);
        value = static_cast<int64_t>(d);
    } else {
        return Expected("an integer", j);
    }
    // The field's own type may be narrower than int64_t; a false from setInt is taken as out of
    // range.
    if (!t.setInt(v, value))
        return Fail("value " + std::to_string(value) + " is out of range for " + std::string(t.name));
    return true;
}

bool Reader::Float(const TypeInfo& t, void* v, const Json& j) {
    double value = 0;
    if (j.is_number()) {
        value = j.get<double>();
    } else if (j.is_string()) {
        // Non-finite values have no JSON number; they are written as these strings.
        const auto& s = j.get_ref<const std::string&>();
        // The match is exact, case included, with the three spellings FloatJson writes; other
        // text, even "1.5", is refused.
        if (s == "NaN")
            value = std::numeric_limits<double>::quiet_NaN();
        else if (s == "Infinity")
            value = std::numeric_limits<double>::infinity();
        else if (s == "-Infinity")
            value = -std::numeric_limits<double>::infinity();
        else
            return Expected("a number", j);
    } else {
        return Expected("a number", j);
    }
    if (!t.setFloat(v, value))
        return Fail("value " + DumpJson(j, false) + " is out of range for " + std::string(t.name));
    return true;
}

bool Reader::Sequence(const TypeInfo& t, void* v, const Json& j) {
    if (!j.is_array()) return Expected("an array", j);
    const TypeInfo& e = t.element();
    const size_t n = j.size();
    // A fixed array may get fewer elements than it holds: with three values for an array of four,
    // the fourth is not touched.
    if (t.kind == TypeKind::Array) {
        if (n > t.fixedCount)
            return Fail("expected at most " + std::to_string(t.fixedCount) + " elements, got " +
                        std::to_string(n));
        for (size_t i = 0; i < n; ++i) {
            Segment s(_path, i);
            if (!Value(e, t.at(v, i), j[i])) return false;
        }
        return true;
    }
    if (t.kind == TypeKind::List) {
        if (!t.resize) return Fail("a list of this element type cannot be read from a file");
        // Sized before the loop so that each index has an element to read into; an empty JSON
        // array sizes the list to 0.
        t.resize(v, n);
        for (size_t i = 0; i < n; ++i) {
            Segment s(_path, i);
            if (!Value(e, t.at(v, i), j[i])) return false;
        }
        return true;
    }
    if (!e.create) return Fail("a set of this element type cannot be read from a file");
    t.clear(v);
    for (size_t i = 0; i < n; ++i) {
        Segment s(_path, i);
        // Read into a temporary first, because a set places an element by its value and so needs
        // it complete before the insert.
        TempValue temp(e);
        if (!Value(e, temp.value, j[i])) return false;
        t.insert(v, temp.value);
    }
    return true;
}

bool Reader::Map(const TypeInfo& t, void* v, const Json& j) {
    if (!j.is_object()) return Expected("an object", j);
    const TypeInfo& k = t.key();
    const TypeInfo& e = t.element();
    // Entries from before the read do not survive, unlike record fields that are missing from the
    // JSON.
    t.clear(v);
    TempValue key(k);
    if (!key.value) return Fail("a dictionary of this key type cannot be read from a file");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& name = it.key();
        Segment s(_path, name, true);
        if (k.kind == TypeKind::String) {
            *static_cast<std::string*>(key.value) = name;
        } else if (k.kind == TypeKind::Bool) {
            if (name != "true" && name != "false") return Fail("key '" + name + "' is not true or false");
            *static_cast<bool*>(key.value) = name == "true";
        } else if (k.kind == TypeKind::Float) {
            double d = 0;
            // The whole name has to be consumed: "1.5x" parses as 1.5 but stops at the x and is
            // refused.
            auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), d);
            if (ec != std::errc() || end != name.data() + name.size())
                return Fail("key '" + name + "' is not a number");
            if (!k.setFloat(key.value, d))
                return Fail("key " + name + " is out of range for " + std::string(k.name));
        } else {
            int64_t n = 0;
            auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
            if (ec != std::errc() || end != name.data() + name.size())
                return Fail("key '" + name + "' is not an integer");
            if (!k.setInt(key.value, n))
                return Fail("key " + name + " is out of range for " + std::string(k.name));
        }
        // The key goes in first and the value is read straight into its entry, so a failure here
        // leaves a map that is already partly filled.
        if (!Value(e, t.emplace(v, key.value), it.value())) return false;
    }
    return true;
}

bool Reader::Pointer(const TypeInfo& t, void* v, const Json& j) {
    if (j.is_null()) {
        t.reset(v);
        return true;
    }
    if (!j.is_object()) return Expected("an object or null", j);
    std::string_view typeName;
    if (auto it = j.find("$type"); it != j.end()) {
        if (!it->is_string()) return Fail("\"$type\" must be a string");
        typeName = it->get_ref<const std::string&>();
    }
    // Without "$type" the name is empty and make is asked for the pointer's declared type, which
    // gives no object when that type cannot be made itself.
    HeldObject made = t.make(v, typeName);
    if (!made.object) {
        if (typeName.empty())
            return Fail("\"$type\" is needed: " + std::string(t.name) + " cannot be made itself");
        return Fail("unknown type '" + std::string(typeName) + "' for " + std::string(t.name));
    }
    // made.type is the type actually created, so fields that only a derived type has are found;
    // "$type" is reserved, or it would count as an unknown key.
    return Fields(*made.type, made.object, j, {"$type"});
}

bool Reader::Handle(const TypeInfo& t, void* v, const Json& j) {
    if (j.is_null()) {
        t.setObject(v, nullptr);
        return true;
    }
    // {"$ref": "Panel/Btn"} names an object of the same file; {"$asset": "Prefabs/X"} a template.
    if (!j.is_object() || !(j.contains("$ref") || j.contains("$asset")))
        return Expected("a reference ({\"$ref\": ...}) or null", j);
    // Without a resolver the reference is refused rather than read as null, so it is not lost
    // silently.
    if (!_options.references) return Fail("object references are only read from template and scene files");
    Object* target = nullptr;
    std::string error;
    if (!_options.references->ReadObject(j, t, target, error)) return Fail(error);
    if (!t.setObject(v, target)) return Fail("the referenced object is not a " + std::string(t.name));
    return true;
}

bool Reader::Asset(const TypeInfo& t, void* v, const Json& j) {
    if (j.is_null()) {
        t.setAsset(v, nullptr);
        return true;
    }
    if (!j.is_object() || !j.contains("$asset"))
        return Expected("an asset reference ({\"$asset\": ...}) or null", j);
    if (!_options.references) return Fail("asset references are only read from template and scene files");
    std::shared_ptr<void> asset;
    std::string error;
    if (!_options.references->ReadAsset(j, t, asset, error)) return Fail(error);
    t.setAsset(v, std::move(asset));
    return true;
}

bool Reader::Fields(const TypeInfo& t, void* obj, const Json& j,
                    std::initializer_list<std::string_view> reserved) {
    // Goes over the JSON's members, not the type's fields, which is why absent fields keep their
    // values.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        bool skip = false;
        for (auto r : reserved)
            skip = skip || key == r;
        if (skip) continue;
        const FieldInfo* f = t.FindField(key);
        if (!f) {
            if (!_options.rejectUnknownKeys) continue;
            Segment s(_path, key);
            return Fail("no such field in " + std::string(t.name));
        }
        Segment s(_path, key);
        if (!Value(f->type(), f->address(obj), it.value())) return false;
    }
    // Not reached when a member fails; nested records have already run their own hook by now.
    if (t.afterDeserialize) t.afterDeserialize(obj);
    return true;
}

// Floats are written by their shortest decimal form, so 0.1f reads "0.1", not 0.10000000149.
Json FloatJson(const TypeInfo& t, const void* v) {
    double d = t.getFloat(v);
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    if (t.name == "Single") {
        char buf[32];
        // The shortest float text is parsed again as a double, so the document holds the double
        // nearest to 0.1, which prints short, and not the float's widened value.
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<float>(d));
        if (ec == std::errc()) {
            *end = '\0';
            return std::strtod(buf, nullptr);
        }
    }
    return d;
}

// Problems do not stop the writing: the spot gets null, the first problem is noted and the rest is
// still written. The references and the error string are both optional.
class Writer {
public:
    Writer(JsonReferences* refs, std::string* error) : _refs(refs), _error(error) {}

    Json Value(const TypeInfo& t, void* v) {
        switch (t.kind) {
            case TypeKind::Bool:
                return *static_cast<bool*>(v);
            case TypeKind::Int:
            case TypeKind::Enum:
                return t.getInt(v);
            case TypeKind::Float:
                return FloatJson(t, v);
            case TypeKind::String:
                return *static_cast<std::string*>(v);
            case TypeKind::Record:
                return Record(t, v, {});
            case TypeKind::List:
            case TypeKind::Array:
            case TypeKind::Set: {
                Json out = Json::array();
                // The callback captures nothing, so what it needs travels through the void
                // pointer; ctx is a local and valid only until this case returns.
                struct Ctx {
                    Writer* w;
                    const TypeInfo* e;
                    Json* out;
                } ctx{this, &t.element(), &out};
                t.forEach(v, &ctx, [](void* c, const void*, const void* value) {
                    auto& x = *static_cast<Ctx*>(c);
                    // forEach hands out const values, but Value needs a mutable one for the hooks
                    // of records.
                    x.out->push_back(x.w->Value(*x.e, const_cast<void*>(value)));
                });
                return out;
            }
            case TypeKind::Map: {
                Json out = Json::object();
                struct Ctx {
                    Writer* w;
                    const TypeInfo* k;
                    const TypeInfo* e;
                    Json* out;
                } ctx{this, &t.key(), &t.element(), &out};
                t.forEach(v, &ctx, [](void* c, const void* key, const void* value) {
                    auto& x = *static_cast<Ctx*>(c);
                    (*x.out)[KeyText(*x.k, key)] = x.w->Value(*x.e, const_cast<void*>(value));
                });
                return out;
            }
            case TypeKind::Pointer: {
                HeldObject h = t.held(v);
                if (!h.object) return nullptr;
                if (!h.type) {
                    Note("a " + std::string(t.name) + " of unregistered type '" + t.heldRawName(v) +
                         "' was written as null");
                    return nullptr;
                }
                // A record that holds itself, directly or further down, would never end.
                if (std::find(_chain.begin(), _chain.end(), h.object) != _chain.end()) {
                    Note("a cycle through a " + std::string(h.type->name) + " was written as null");
                    return nullptr;
                }
                // Popped again after the record, so the chain holds ancestors only: an object
                // reached twice side by side is written twice, while A pointing to B pointing back
                // to A ends in null at the second A.
                _chain.push_back(h.object);
                // "$type" is written only for polymorphic pointers; for the others Reader::Pointer
                // finds none and passes an empty name.
                Json out = Record(*h.type, h.object, t.polymorphic ? h.type->name : std::string_view{});
                _chain.pop_back();
                return out;
            }
            case TypeKind::Handle: {
                Object* o = t.getObject(v);
                // With no resolver, a set handle is written as null and nothing is noted.
                return o && _refs ? _refs->WriteObject(o) : Json(nullptr);
            }
            case TypeKind::Asset: {
                auto a = t.getAsset(v);
                return a && _refs ? _refs->WriteAsset(t, a) : Json(nullptr);
            }
            case TypeKind::Opaque:
                return nullptr;
        }
        return nullptr;
    }

private:
    Json Record(const TypeInfo& t, void* v, std::string_view dynamicName) {
        if (t.beforeSerialize) t.beforeSerialize(v);
        Json out = Json::object();
        if (!dynamicName.empty()) out["$type"] = std::string(dynamicName);
        for (const FieldInfo& f : t.fields) {
            const TypeInfo& ft = f.type();
            // Left out altogether, since Reader fails on an opaque field even when its value is
            // null.
            if (ft.kind == TypeKind::Opaque) continue;
            out[std::string(f.name)] = Value(ft, f.address(v));
        }
        return out;
    }
    void Note(std::string message) {
        // Keeps the earliest message, including one that the caller's string held already.
        if (_error && _error->empty()) *_error = std::move(message);
    }

    JsonReferences* _refs;
    std::string* _error;
    std::vector<const void*> _chain;  // records being written through pointers, outermost first
};

}  // namespace

bool ReadJsonValue(const TypeInfo& type, void* value, const Json& json, const JsonReadOptions& options,
                   std::string& error) {
    Reader r(options);
    if (r.Value(type, value, json)) return true;
    error = r.Message();
    return false;
}

bool ReadJsonFields(const TypeInfo& record, void* object, const Json& json, const JsonReadOptions& options,
                    std::string& error, std::initializer_list<std::string_view> reserved) {
    Reader r(options);
    // Fields iterates without checking the JSON type, so the object check is made here; Value
    // makes it for nested records.
    if (!json.is_object()) {
        error = "expected an object, got " + JsonTypeName(json);
        return false;
    }
    if (r.Fields(record, object, json, reserved)) return true;
    error = r.Message();
    return false;
}

Json WriteJsonValue(const TypeInfo& type, void* value, JsonReferences* references, std::string* error) {
    Writer w(references, error);
    return w.Value(type, value);
}

}  // namespace engine
