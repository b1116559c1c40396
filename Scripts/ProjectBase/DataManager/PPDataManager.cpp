/*
 * Flattens an object, described by its TypeInfo, into single preference entries and reads it back
 * by forming the same keys again. The field walkers and value walkers call each other down through
 * records, lists, dictionaries and pointers, lengthening the key at each level. One Walk lives for
 * one top-level call and remembers what is under way, which stops cycles when saving and endless
 * creation when loading. Saving and loading share the key helpers, so a change to a key format
 * makes entries already stored unreachable.
 */
#include "ProjectBase/DataManager/PPDataManager.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "Engine/persist/PlayerPrefs.h"

namespace game {

namespace {

// The kinds the store can keep, tested in this order; everything else is refused.
enum class Kind { Int, Float, String, Bool, List, Dictionary, Object, Unsupported };

// The name is tested as well as the kind because the store's int and float entries are written
// from int32_t and float; an integer type not named "Int32" is refused. Lists and arrays share one
// result here, as do records and pointers, and LoadValue tells them apart again.
Kind KindOf(const TypeInfo& t) {
    switch (t.kind) {
        case TypeKind::Int:
            return t.name == "Int32" ? Kind::Int : Kind::Unsupported;
        case TypeKind::Float:
            return t.name == "Single" ? Kind::Float : Kind::Unsupported;
        case TypeKind::String:
            return Kind::String;
        case TypeKind::Bool:
            return Kind::Bool;
        case TypeKind::List:
        case TypeKind::Array:
            return Kind::List;
        case TypeKind::Map:
            return Kind::Dictionary;
        case TypeKind::Record:
        case TypeKind::Pointer:
            return Kind::Object;
        default:
            return Kind::Unsupported;
    }
}

// An Int32 field "hp" of type "Player" saved under "slot" gets the key "slot_Player_Int32_hp".
// Renaming the type or field, or changing the field's type, therefore gives a new key and the old
// value is no longer found.
std::string FieldKey(const std::string& keyName, const TypeInfo& owner, const FieldInfo& field) {
    return keyName + "_" + std::string(owner.name) + "_" + std::string(field.type().name) + "_" +
           std::string(field.name);
}

// The list's length stands under the bare key and its elements under "key_0", "key_1" and so on.
std::string ElementSlot(const std::string& key, size_t i) {
    return key + "_" + std::to_string(i);
}
// A dictionary entry takes two slots joined by the same index, "key_Key_0" and "key_Value_0", so
// the order of the pairs need not match between saves.
std::string KeySlot(const std::string& key, size_t i) {
    return key + "_Key_" + std::to_string(i);
}
std::string ValueSlot(const std::string& key, size_t i) {
    return key + "_Value_" + std::to_string(i);
}

// Logs and returns nothing, so a void caller can leave with "return Refuse(...)". Only that value
// is skipped; the walk goes on with the next field.
void Refuse(const std::string& key, const TypeInfo& t, const char* doing) {
    Debug::LogError("PPDataManager cannot " + std::string(doing) + " '" + key + "': values of type " +
                    std::string(t.name) + " are not kept by the preference store");
}

// A key has to be a plain value that fits one store entry; lists and objects as keys are turned
// down.
bool KeyKindSupported(const TypeInfo& map) {
    Kind k = KindOf(map.key());
    return k == Kind::Int || k == Kind::String || k == Kind::Float || k == Kind::Bool;
}

// A value made and destroyed by its description (a dictionary key being read).
struct Temp {
    const TypeInfo& type;
    void* value;
    // The value is null when the type has no create function, so users must test it before loading
    // into it.
    explicit Temp(const TypeInfo& t) : type(t), value(t.create ? t.create() : nullptr) {}
    ~Temp() {
        if (value) type.destroy(value);
    }
    // A copy would destroy the same value twice.
    Temp(const Temp&) = delete;
    Temp& operator=(const Temp&) = delete;
};

// A stored count as a length: never negative, and never more than the store has keys, since every
// element that SaveData writes stands under at least one key (a damaged count cannot make the
// reader allocate without bound).
size_t StoredCount(const std::string& key, int32_t n) {
    // With 40 keys in the store, a count of 500 is read as 40 and a count of -3 as 0. The sign is
    // tested first because the cast to size_t would turn a negative number into a huge one.
    if (n <= 0) return 0;
    size_t keys = PlayerPrefs::Store().size();
    if (static_cast<size_t>(n) <= keys) return static_cast<size_t>(n);
    Debug::LogError("PPDataManager: the count " + std::to_string(n) + " under '" + key +
                    "' is larger than the store; read as " + std::to_string(keys));
    return keys;
}

}  // namespace

void PPDataManager::SaveData(const TypeInfo& type, const void* data, const std::string& keyName) {
    Walk walk;
    // Only a record has named fields to build keys from, so a bare number or list is refused at
    // the top level although it is accepted as a field.
    if (type.kind != TypeKind::Record) return Refuse(keyName, type, "save");
    SaveFields(type, data, keyName, walk);
}

void PPDataManager::LoadData(const TypeInfo& type, void* data, const std::string& keyName) {
    Walk walk;
    if (type.kind != TypeKind::Record) return Refuse(keyName, type, "load");
    LoadFields(type, data, keyName, walk);
}

void PPDataManager::SaveFields(const TypeInfo& type, const void* data, const std::string& keyName,
                               Walk& walk) {
    // Address and type are compared together because a record's first member can share the
    // record's address; the address alone would mistake that member for a cycle.
    for (const Walk::Seen& s : walk.saving)
        if (s.object == data && s.type == &type) {
            Debug::LogError("PPDataManager cannot save '" + keyName + "': the " + std::string(type.name) +
                            " refers back to itself through its fields; it is not walked again");
            return;
        }
    walk.saving.push_back({data, &type});
    for (const FieldInfo& f : type.fields)
        SaveValue(f.type(), f.Address(data), FieldKey(keyName, type, f), walk);
    // Only objects still being walked count as a cycle. An object reached through two sibling
    // fields is saved twice, once under each key.
    walk.saving.pop_back();
}

// Writes one value under its own key, or a container as a count followed by its parts. Cases that
// break out of the switch end in PlayerPrefs::Save, nested values included, so a list of three
// ints saves four times; cases that return skip it.
void PPDataManager::SaveValue(const TypeInfo& type, const void* value, const std::string& saveName,
                              Walk& walk) {
    switch (KindOf(type)) {
        case Kind::Int: {
            auto v = static_cast<int32_t>(type.getInt(value));
            Debug::Log("存储了int数据：" + saveName + "，值为" + std::to_string(v));
            PlayerPrefs::SetInt(saveName, v);
            break;
        }
        case Kind::Float: {
            auto v = static_cast<float>(type.getFloat(value));
            Debug::Log("存储了float数据：" + saveName + "，值为" + FormatFloat(v));
            PlayerPrefs::SetFloat(saveName, v);
            break;
        }
        case Kind::String: {
            const auto& v = *static_cast<const std::string*>(value);
            Debug::Log("存储了string数据：" + saveName + "，值为" + v);
            PlayerPrefs::SetString(saveName, v);
            break;
        }
        case Kind::Bool: {
            // A bool is kept as an int, and the loader takes exactly 1 as true.
            int32_t v = *static_cast<const bool*>(value) ? 1 : 0;
            Debug::Log("存储了bool数据：" + saveName + "，值为" + std::to_string(v));
            PlayerPrefs::SetInt(saveName, v);
            break;
        }
        case Kind::List: {
            size_t n = type.count(value);
            Debug::Log("存储了List数据：" + saveName + "，其长度为" + std::to_string(n));
            // Entries left by a longer earlier list are not removed; the count is what tells the
            // loader where to stop.
            PlayerPrefs::SetInt(saveName, static_cast<int32_t>(n));
            const TypeInfo& element = type.element();
            // The const_cast is there because at() takes a mutable pointer; the element goes on as
            // const.
            for (size_t i = 0; i < n; ++i)
                SaveValue(element, type.at(const_cast<void*>(value), i), ElementSlot(saveName, i), walk);
            break;
        }
        case Kind::Dictionary: {
            // Tested before the count is written, so a refused dictionary leaves no partial
            // entries from this call.
            if (!KeyKindSupported(type)) return Refuse(saveName, type.key(), "save the keys of");
            size_t n = type.count(value);
            Debug::Log("存储了Dictionary数据：" + saveName + "，其长度为" + std::to_string(n));
            PlayerPrefs::SetInt(saveName, static_cast<int32_t>(n));
            // The callback given to forEach captures nothing, so everything it needs travels
            // through this struct by pointer. The struct lives on the stack and is valid only
            // during the forEach call; i numbers the pairs as they are visited.
            struct Ctx {
                PPDataManager* self;
                const TypeInfo* map;
                const std::string* name;
                Walk* walk;
                size_t i;
            } ctx{this, &type, &saveName, &walk, 0};
            type.forEach(value, &ctx, [](void* c, const void* k, const void* v) {
                auto& x = *static_cast<Ctx*>(c);
                x.self->SaveValue(x.map->key(), k, KeySlot(*x.name, x.i), *x.walk);
                x.self->SaveValue(x.map->element(), v, ValueSlot(*x.name, x.i), *x.walk);
                ++x.i;
            });
            break;
        }
        case Kind::Object: {
            if (type.kind == TypeKind::Record) {
                SaveFields(type, value, saveName, walk);
                break;
            }
            // Held by pointer: saved under the name of what it holds.
            HeldObject held = type.held(value);
            if (!held.object) {
                Debug::LogWarning("PPDataManager: '" + saveName + "' holds no " + std::string(type.name) +
                                  "; nothing is stored for it");
                return;
            }
            // Without a description of the held type there are no fields to walk.
            if (!held.type) {
                Debug::LogError("PPDataManager cannot save '" + saveName +
                                "': it holds a type derived from " + std::string(type.name) +
                                " that is not registered with RegisterDerivedType");
                return;
            }
            SaveFields(*held.type, held.object, saveName, walk);
            break;
        }
        case Kind::Unsupported:
            return Refuse(saveName, type, "save");
    }
    PlayerPrefs::Save();
}

void PPDataManager::LoadFields(const TypeInfo& type, void* data, const std::string& keyName, Walk& walk) {
    // Loading tracks types rather than objects, since LoadValue must decide whether to make an
    // object before it exists.
    walk.loading.push_back(&type);
    for (const FieldInfo& f : type.fields)
        LoadValue(f.type(), f.address(data), FieldKey(keyName, type, f), walk);
    walk.loading.pop_back();
}

// Looks for at least one entry written directly for this type's fields. Nested objects are passed
// over because they have no entry under their own key, only under the keys of their fields, and
// unsupported fields are never stored.
bool PPDataManager::HoldsOwnValues(const TypeInfo& type, const std::string& keyName) const {
    for (const FieldInfo& f : type.fields) {
        Kind k = KindOf(f.type());
        if (k != Kind::Object && k != Kind::Unsupported && PlayerPrefs::HasKey(FieldKey(keyName, type, f)))
            return true;
    }
    return false;
}

// Mirrors SaveValue case by case and writes into storage the caller already holds. A count must be
// read from the same key it was saved under before any element key can be formed.
void PPDataManager::LoadValue(const TypeInfo& fieldType, void* value, const std::string& loadName,
                              Walk& walk) {
    switch (KindOf(fieldType)) {
        case Kind::Int: {
            int32_t v = PlayerPrefs::GetInt(loadName);
            fieldType.setInt(value, v);
            Debug::Log("读取了int数据：" + loadName + "，值为" + std::to_string(v));
            return;
        }
        case Kind::Float: {
            float v = PlayerPrefs::GetFloat(loadName);
            fieldType.setFloat(value, v);
            Debug::Log("读取了float数据：" + loadName + "，值为" + FormatFloat(v));
            return;
        }
        case Kind::String: {
            auto& v = *static_cast<std::string*>(value);
            v = PlayerPrefs::GetString(loadName);
            Debug::Log("读取了string数据：" + loadName + "，值为" + v);
            return;
        }
        case Kind::Bool: {
            bool v = PlayerPrefs::GetInt(loadName) == 1;
            *static_cast<bool*>(value) = v;
            Debug::Log("读取了bool数据：" + loadName + "，值为" + (v ? "True" : "False"));
            return;
        }
        case Kind::List: {
            int32_t stored = PlayerPrefs::GetInt(loadName);
            Debug::Log("读取了List长度的数据：" + loadName + "，值为" + std::to_string(stored));
            size_t n = StoredCount(loadName, stored);
            const TypeInfo& element = fieldType.element();
            if (fieldType.kind == TypeKind::Array) {
                // A fixed-size array keeps its length; elements beyond the stored count stay default.
                n = std::min(n, fieldType.fixedCount);
            } else {
                // Refusing before the clear leaves the list's present contents untouched.
                if (!fieldType.resize) return Refuse(loadName, element, "make the elements of");
                // Clearing first keeps old elements from surviving the resize and mixing with
                // loaded ones.
                fieldType.clear(value);
                fieldType.resize(value, n);
            }
            for (size_t i = 0; i < n; ++i)
                LoadValue(element, fieldType.at(value, i), ElementSlot(loadName, i), walk);
            return;
        }
        case Kind::Dictionary: {
            // This test also comes before the clear, so a refused dictionary keeps what it held.
            if (!KeyKindSupported(fieldType)) return Refuse(loadName, fieldType.key(), "load the keys of");
            fieldType.clear(value);
            int32_t stored = PlayerPrefs::GetInt(loadName);
            Debug::Log("读取了Dictionary长度的数据：" + loadName + "，值为" + std::to_string(stored));
            size_t n = StoredCount(loadName, stored);
            for (size_t i = 0; i < n; ++i) {
                // A fresh key is made for each pair and destroyed at the end of the pass, also on
                // the early return below.
                Temp key(fieldType.key());
                if (!key.value) return;
                LoadValue(fieldType.key(), key.value, KeySlot(loadName, i), walk);
                // A key stored twice keeps the value of its later entry.
                void* slot = fieldType.emplace(value, key.value);
                // The value is loaded straight into its place in the map, and the slot is used
                // before the next emplace.
                LoadValue(fieldType.element(), slot, ValueSlot(loadName, i), walk);
            }
            return;
        }
        case Kind::Object: {
            // A record held by value cannot contain itself, so it needs no recursion test and is
            // filled in place.
            if (fieldType.kind == TypeKind::Record) return LoadFields(fieldType, value, loadName, walk);
            const TypeInfo& declared = fieldType.pointee();
            // A type that holds itself would be made without end; below its first level it is made
            // only where the store has values of its own.
            bool recursive =
                std::find(walk.loading.begin(), walk.loading.end(), &declared) != walk.loading.end();
            // Take a chain of three saved nodes, each with a number and a pointer to the next. The
            // second and third are made because their number has a key; the third's pointer stored
            // nothing, so it is reset and the walk ends.
            if (recursive && !HoldsOwnValues(declared, loadName)) {
                fieldType.reset(value);
                return;
            }
            HeldObject made = fieldType.make(value, {});
            if (!made.object) {
                Debug::LogError("PPDataManager cannot load '" + loadName + "': a " +
                                std::string(declared.name) + " cannot be made by its default constructor");
                return;
            }
            // The fields walked are those of the type that was made, so each address matches the
            // object.
            LoadFields(*made.type, made.object, loadName, walk);
            return;
        }
        case Kind::Unsupported:
            return Refuse(loadName, fieldType, "load");
    }
}

}  // namespace game
