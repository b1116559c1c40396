#pragma once
// Carriers for a bare list or dictionary, which a JSON file cannot hold at its top level:
//
//     Serialization<int> scores(list);           // {"target": [ ... ]}
//     Serialization<std::string, int> table(map); // {"keys": [ ... ], "values": [ ... ]}
//
// A wrapper made from a named collection refers to it: what the caller changes after wrapping
// is what a save writes, and a load into the wrapper fills the caller's collection. Made from a
// temporary, or by a load, the wrapper holds its own. ToList() and ToDictionary() hand out the
// carried collection itself, not a copy. A referring wrapper must not outlive the collection.
#include <algorithm>
#include <map>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "ProjectBase/EngineApi.h"

namespace game {

template <class... T>
class Serialization;

// A list, written as the one member "target".
template <class T>
class Serialization<T> {
public:
    static constexpr std::string_view kTypeName = "Serialization";

    Serialization() = default;
    explicit Serialization(std::vector<T>& list) : _list(&list) {}
    explicit Serialization(std::vector<T>&& list) : target(std::move(list)) {}

    std::vector<T>& ToList() { return _list ? *_list : target; }
    const std::vector<T>& ToList() const { return _list ? *_list : target; }

    // The field the file holds is `target`: a referred list is copied into it just before it
    // is written, and moved back out just after it is read.
    void OnBeforeSerialize() {
        if (_list) target = *_list;
    }
    void OnAfterDeserialize() {
        if (!_list) return;
        *_list = std::move(target);
        target.clear();
    }

    static constexpr auto Fields() { return std::tuple{Field("target", &Serialization::target)}; }

private:
    std::vector<T>* _list = nullptr;  // the caller's list, or null when `target` is the list
    std::vector<T> target;
};

// A dictionary, written as two arrays of equal length: the i-th key belongs to the i-th value.
template <class TKey, class TValue>
class Serialization<TKey, TValue> {
public:
    static constexpr std::string_view kTypeName = "Serialization";

    Serialization() = default;
    explicit Serialization(std::map<TKey, TValue>& dictionary) : _dictionary(&dictionary) {}
    explicit Serialization(std::map<TKey, TValue>&& dictionary) : target(std::move(dictionary)) {}

    std::map<TKey, TValue>& ToDictionary() { return _dictionary ? *_dictionary : target; }
    const std::map<TKey, TValue>& ToDictionary() const { return _dictionary ? *_dictionary : target; }

    // Before the fields are read out: the dictionary as two parallel lists, in its own order.
    void OnBeforeSerialize() {
        keys.clear();
        values.clear();
        const auto& dictionary = ToDictionary();
        keys.reserve(dictionary.size());
        values.reserve(dictionary.size());
        for (const auto& [k, v] : dictionary) {
            keys.push_back(k);
            values.push_back(v);
        }
    }

    // After the fields are filled: pairs up to the shorter list; the first pair of a repeated
    // key is kept.
    void OnAfterDeserialize() {
        size_t n = std::min(keys.size(), values.size());
        auto& dictionary = ToDictionary();
        dictionary.clear();
        for (size_t i = 0; i < n; ++i)
            dictionary.emplace(keys[i], values[i]);
    }

    static constexpr auto Fields() {
        return std::tuple{Field("keys", &Serialization::keys), Field("values", &Serialization::values)};
    }

private:
    std::vector<TKey> keys;
    std::vector<TValue> values;
    std::map<TKey, TValue>* _dictionary = nullptr;  // the caller's, or null when `target` is it
    std::map<TKey, TValue> target;
};

}  // namespace game
