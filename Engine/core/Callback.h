#pragma once
// Callbacks that can be removed again: two callbacks are equal when they call the same
// member function on the same receiver, however often they were made.
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <typeinfo>
#include <utility>

namespace engine {

template <class... Args>
class Callback {
public:
    Callback() = default;

    // An anonymous callback (a lambda or free function). Copies of it compare equal to each
    // other; a callback made anew never equals it.
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, Callback> && std::is_invocable_v<F&, Args...>) Callback(F&& f)
        : _fn(std::forward<F>(f)), _serial(NextSerial()) {}

    // A callback bound to a receiver and one of its member functions.
    template <class R, class M>
    static Callback Bind(R* receiver, M method) {
        static_assert(sizeof(M) <= kMethodBytes, "member function pointer too large");
        Callback c;
        c._fn = [receiver, method](Args... a) { (receiver->*method)(std::forward<Args>(a)...); };
        c._receiver = static_cast<const void*>(receiver);
        c._methodType = &typeid(M);
        std::memcpy(c._method.data(), &method, sizeof(M));
        return c;
    }

    void operator()(Args... a) const {
        if (_fn) _fn(std::forward<Args>(a)...);
    }
    explicit operator bool() const { return static_cast<bool>(_fn); }

    bool operator==(const Callback& o) const {
        if (_receiver || o._receiver) {
            return _receiver == o._receiver && _methodType && o._methodType &&
                   *_methodType == *o._methodType && _method == o._method;
        }
        return _serial != 0 && _serial == o._serial;
    }

private:
    static constexpr size_t kMethodBytes = 2 * sizeof(void*);
    static uint64_t NextSerial() {
        static uint64_t next = 0;  // main thread only, like every callback list
        return ++next;
    }

    std::function<void(Args...)> _fn;
    const void* _receiver = nullptr;
    const std::type_info* _methodType = nullptr;
    std::array<unsigned char, kMethodBytes> _method{};
    uint64_t _serial = 0;
};

// Shorthand for Callback<Args...>::Bind.
template <class... Args, class R, class M>
Callback<Args...> BindCallback(R* receiver, M method) {
    return Callback<Args...>::Bind(receiver, method);
}

}  // namespace engine
