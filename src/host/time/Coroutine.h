#pragma once
// The coroutine support types under one name. Some standard libraries (the WebAssembly one) still
// ship them only as <experimental/coroutine>; there they are brought into std:: so the routines
// read the same everywhere.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
