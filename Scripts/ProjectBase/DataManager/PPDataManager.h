#pragma once
// Whole objects in the preference store, without per-type code: every listed field goes under a
// key made of the caller's key name, the object's type name, the field's declared type name and
// the field's name; lists and dictionaries spread over numbered keys; nested objects recurse.
//
//     PPDataManager::Instance().SaveData(settings, "Player");
//     Settings s = PPDataManager::Instance().LoadData<Settings>("Player");
//
// Type and field names come from the type's kTypeName and Fields(). The store is flushed after
// every value written, as callers of this service expect their data on disk at once.
#include <string>
#include <typeinfo>
#include <vector>

#include "ProjectBase/base/SingletonBase.h"

namespace game {

class PPDataManager : public SingletonBase<PPDataManager> {
public:
    // Writes the fields of `data`, a record, under `keyName`. A record seen through a base class
    // is saved under the name of its registered derived type.
    template <class T>
    void SaveData(const T& data, const std::string& keyName) {
        const TypeInfo* type = &TypeOf<T>();
        const void* object = &data;
        if constexpr (std::is_polymorphic_v<T>) {
            if (typeid(data) != typeid(T))
                if (auto* derived = DerivedTypes<T>::ByType(typeid(data))) {
                    type = &derived->info();
                    object = derived->object(const_cast<T*>(&data));
                }
        }
        SaveData(*type, object, keyName);
    }

    // A new T, made by its default constructor, with its fields read from under `keyName`.
    template <class T>
    T LoadData(const std::string& keyName) {
        T data{};
        LoadData(TypeOf<T>(), &data, keyName);
        return data;
    }

    // The same walks for a described type; `data` is an object of `type`.
    void SaveData(const TypeInfo& type, const void* data, const std::string& keyName);
    // Fills a freshly made object of `type` from the store.
    void LoadData(const TypeInfo& type, void* data, const std::string& keyName);

private:
    // The objects and types on the way down, so that a value that contains itself is refused
    // instead of walked without end.
    struct Walk {
        struct Seen {
            const void* object;
            const TypeInfo* type;
        };
        std::vector<Seen> saving;
        std::vector<const TypeInfo*> loading;
    };

    void SaveFields(const TypeInfo& type, const void* data, const std::string& keyName, Walk& walk);
    void SaveValue(const TypeInfo& type, const void* value, const std::string& saveName, Walk& walk);
    void LoadFields(const TypeInfo& type, void* data, const std::string& keyName, Walk& walk);
    void LoadValue(const TypeInfo& fieldType, void* value, const std::string& loadName, Walk& walk);
    bool HoldsOwnValues(const TypeInfo& type, const std::string& keyName) const;
};

}  // namespace game
