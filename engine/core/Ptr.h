#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// A handle to an Object that reads as null once the object is destroyed.
// A destroyed object compares equal to nullptr.
template <class T>
class Ptr {
 public:
  Ptr() = default;
  Ptr(std::nullptr_t) {}
  Ptr(T* p) : ptr_(p) {
    if (p) handle_ = static_cast<const Object*>(p)->Handle();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ptr(const Ptr<U>& other) : handle_(other.RawHandle()), ptr_(other.RawPointer()) {}

  T* get() const { return handle_ && handle_->object ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  void reset() {
    handle_.reset();
    ptr_ = nullptr;
  }

  // For conversions between handle types; use get() everywhere else.
  const std::shared_ptr<ObjectHandle>& RawHandle() const { return handle_; }
  T* RawPointer() const { return ptr_; }

  friend bool operator==(const Ptr& a, std::nullptr_t) { return a.get() == nullptr; }
  template <class U>
  friend bool operator==(const Ptr& a, const Ptr<U>& b) {
    return a.get() == b.get();
  }
  friend bool operator==(const Ptr& a, const T* b) { return a.get() == b; }

 private:
  std::shared_ptr<ObjectHandle> handle_;
  T* ptr_ = nullptr;
};

}  // namespace engine
