#pragma once
// Carriers for a bare list or dictionary, which a JSON file cannot hold at its top level:
//
//     Serialization<int> scores(std::move(list));            // {"target": [ ... ]}
//     Serialization<std::string, int> table(std::move(map)); // {"keys": [ ... ], "values": [ ... ]}
//
// The wrapper owns the collection it carries; ToList() and ToDictionary() hand out that
// collection itself, not a copy.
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
    explicit Serialization(std::vector<T> list) : target(std::move(list)) {}

    std::vector<T>& ToList() { return target; }
    const std::vector<T>& ToList() const { return target; }

    static constexpr auto Fields() { return std::tuple{Field("target", &Serialization::target)}; }

private:
    std::vector<T> target;
};

// A dictionary, written as two arrays of equal length: the i-th key belongs to the i-th value.
template <class TKey, class TValue>
class Serialization<TKey, TValue> {
public:
    static constexpr std::string_view kTypeName = "Serialization";

    Serialization() = default;
    explicit Serialization(std::map<TKey, TValue> dictionary) : target(std::move(dictionary)) {}

    std::map<TKey, TValue>& ToDictionary() { return target; }
    const std::map<TKey, TValue>& ToDictionary() const { return target; }

    // Before the fields are read out: the dictionary as two parallel lists, in its own order.
    void OnBeforeSerialize() {
        keys.clear();
        values.clear();
        keys.reserve(target.size());
        values.reserve(target.size());
        for (const auto& [k, v] : target) {
            keys.push_back(k);
            values.push_back(v);
        }
    }

    // After the fields are filled: pairs up to the shorter list; the first pair of a repeated
    // key is kept.
    void OnAfterDeserialize() {
        size_t n = std::min(keys.size(), values.size());
        target.clear();
        for (size_t i = 0; i < n; ++i)
            target.emplace(keys[i], values[i]);
    }

    static constexpr auto Fields() {
        return std::tuple{Field("keys", &Serialization::keys), Field("values", &Serialization::values)};
    }

private:
    std::vector<TKey> keys;
    std::vector<TValue> values;
    std::map<TKey, TValue> target;
};

}  // namespace game
