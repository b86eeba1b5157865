// The exception barrier of the library's C ABI: an exported function runs its body inside
// guard, so that no exception ever reaches a C caller; one that escapes (in practice a failed
// allocation) becomes the function's documented failure result instead.
#pragma once

#include <type_traits>

namespace brivo {

// Runs body and returns its result, or fallback (converted to the body's result type) when
// body throws.
template <class Fallback, class Body>
auto guard(Fallback fallback, Body &&body) noexcept -> std::invoke_result_t<Body &> {
    try {
        return body();
    } catch (...) {
        return fallback;
    }
}

// For a function without a result: an exception ends the body and is dropped.
template <class Body> void guard(Body &&body) noexcept {
    try {
        body();
    } catch (...) {
    }
}

} // namespace brivo
