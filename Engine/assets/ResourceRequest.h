#pragma once
// An asynchronous load: done in a later frame than the one that asked, awaitable by routines
// (co_await WaitFor(request)). The store keeps the request until it completes, so it completes
// even when whoever asked is gone.
#include <memory>
#include <string>
#include <type_traits>

#include "Engine/core/AsyncOperation.h"
#include "Engine/core/GameObject.h"
#include "Engine/core/Handle.h"

namespace engine {

// What a load of T gives: the template itself for GameObject, else the shared asset.
template <class T>
using LoadResult = std::conditional_t<std::is_same_v<T, GameObject>, GameObject*, std::shared_ptr<T>>;

template <class T>
class ResourceRequest : public AsyncOperation {
public:
    explicit ResourceRequest(std::string path) : _path(std::move(path)) {}
    const std::string& path() const { return _path; }
    // Null until done, and when nothing of type T is at the path.
    std::shared_ptr<T> asset() const { return _asset; }
    void Finish(std::shared_ptr<T> result) {
        _asset = std::move(result);
        Complete();
    }

private:
    std::string _path;
    std::shared_ptr<T> _asset;
};

// A template request holds a handle: the template may be destroyed before the result is read.
template <>
class ResourceRequest<GameObject> : public AsyncOperation {
public:
    explicit ResourceRequest(std::string path) : _path(std::move(path)) {}
    const std::string& path() const { return _path; }
    GameObject* asset() const { return _template.Get(); }
    void Finish(GameObject* result) {
        _template = Handle<GameObject>(result);
        Complete();
    }

private:
    std::string _path;
    Handle<GameObject> _template;
};

}  // namespace engine
