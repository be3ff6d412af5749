/*
 * Turns typed C++ fields into type-erased references that a visitor can handle without knowing
 * their types. A type's Fields method calls the visitor with a name and a field; the call operator
 * wraps the field in a TypedFieldRef and passes it to Visit. KindOf picks the kind at compile
 * time, and each accessor compiles to real work for fitting kinds and to a harmless default for
 * others. Lists, optionals and records lead to further references, so a visitor can walk nested
 * data. References point at the field itself and own nothing, so the field must outlive them.
 */
#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ptr.h"
#include "engine/reflect/FieldRef.h"

namespace engine {

// Visits the fields a type lists, by name:
//
//   template <class V> void Fields(V& v) { v("currencyCode", currencyCode); ... }  // records
//   void Fields(engine::FieldVisitor& v) override { Base::Fields(v); v("speed", speed); }
class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  template <class T>
  void operator()(const char* name, T& field);
  // The reference passed in lives only for this call; a visitor that wants to keep it must store a
  // Clone.
  virtual void Visit(const char* name, FieldRef& field) = 0;
};

namespace reflect_detail {

// Holds for a templated Fields as well as for one that takes a FieldVisitor, since only the call
// has to compile.
template <class T>
concept HasFields = requires(T& t, FieldVisitor& v) {
  t.Fields(v);
};

// The general case has no Elem, so code may name Elem only after a flag or kind test has ruled
// this case out.
template <class T>
struct Traits {
  static constexpr bool isPtr = false, isShared = false, isOptional = false, isVector = false;
};
template <class U>
struct Traits<Ptr<U>> {
  static constexpr bool isPtr = true, isShared = false, isOptional = false, isVector = false;
  using Elem = U;
};
template <class U>
struct Traits<std::shared_ptr<U>> {
  static constexpr bool isPtr = false, isShared = true, isOptional = false, isVector = false;
  using Elem = U;
};
template <class U>
struct Traits<std::optional<U>> {
  static constexpr bool isPtr = false, isShared = false, isOptional = true, isVector = false;
  using Elem = U;
};
template <class U, class A>
struct Traits<std::vector<U, A>> {
  static constexpr bool isPtr = false, isShared = false, isOptional = false, isVector = true;
  using Elem = U;
};

template <class T>
constexpr bool IsVectorType = std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
                              std::is_same_v<T, Vector4> || std::is_same_v<T, Quaternion>;

// The first matching test wins, so order matters: bool is also an integral type and would
// otherwise become Int. Int covers integers up to four bytes, signed or not; wider ones become
// Int64.
template <class T>
constexpr FieldRef::Kind KindOf() {
  using K = FieldRef::Kind;
  if constexpr (std::is_same_v<T, bool>)
    return K::Bool;
  else if constexpr (std::is_enum_v<T>)
    return K::Enum;
  else if constexpr (std::is_integral_v<T> && sizeof(T) <= 4)
    return K::Int;
  else if constexpr (std::is_integral_v<T>)
    return K::Int64;
  else if constexpr (std::is_same_v<T, float>)
    return K::Float;
  else if constexpr (std::is_same_v<T, double>)
    return K::Double;
  else if constexpr (std::is_same_v<T, std::string>)
    return K::String;
  else if constexpr (IsVectorType<T>)
    return K::Vector;
  else if constexpr (Traits<T>::isPtr)
    return K::Object;
  else if constexpr (Traits<T>::isShared) {
    // A shared engine object is a reference to something that exists elsewhere, while a shared
    // record is a value that may be absent, so it is treated like std::optional.
    if constexpr (std::is_base_of_v<Object, typename Traits<T>::Elem>)
      return K::Object;
    else
      return K::Optional;
  } else if constexpr (Traits<T>::isOptional)
    return K::Optional;
  else if constexpr (Traits<T>::isVector)
    return K::List;
  else if constexpr (HasFields<T>)
    return K::Record;
  else
    return K::Other;
}

// Declared ahead of TypedFieldRef because Element and Value use it to wrap nested fields, while
// its definition needs the complete class.
template <class T>
std::unique_ptr<FieldRef> MakeRef(T& field);

// A number from outside (a record file) into an arithmetic type: out-of-range values are
// clamped to the type's range and NaN reads 0, so no cast is ever undefined.
template <class T>
T ClampTo(double v) {
  // NaN is the only value unequal to itself; it has to go first, as both range tests below would
  // let it through to the cast.
  if (v != v) return T{};
  constexpr double lowest = static_cast<double>(std::numeric_limits<T>::lowest());
  constexpr double highest = static_cast<double>(std::numeric_limits<T>::max());
  // Limits are returned directly instead of being cast. The largest 64-bit integer rounds up to
  // 2^63 as a double, and casting that back would be out of range. For a 32-bit int, 3e9 gives
  // 2147483647.
  if (v <= lowest) return std::numeric_limits<T>::lowest();
  if (v >= highest) return std::numeric_limits<T>::max();
  return static_cast<T>(v);
}

template <class T>
class TypedFieldRef final : public FieldRef {
 public:
  explicit TypedFieldRef(T* p) : p_(p) {}
  static constexpr Kind kKind = KindOf<T>();

  Kind kind() const override { return kKind; }
  const std::type_info& type() const override { return typeid(T); }
  void* address() override { return p_; }
  // Copies the reference and not the value: the clone reads and writes the same field.
  std::unique_ptr<FieldRef> Clone() const override {
    return std::make_unique<TypedFieldRef<T>>(p_);
  }

  void CopyFrom(FieldRef& other) override {
    if constexpr (std::is_copy_assignable_v<T>) {
      // The type check is what makes the cast from a void pointer valid. On a mismatch the field
      // silently keeps its value.
      if (other.type() == typeid(T)) *p_ = *static_cast<const T*>(other.address());
    }
  }

  double GetNumber() const override {
    if constexpr (kKind == Kind::Bool || kKind == Kind::Int || kKind == Kind::Int64 ||
                  kKind == Kind::Float || kKind == Kind::Double || kKind == Kind::Enum)
      return static_cast<double>(*p_);
    else
      return 0;
  }
  // Enums are clamped to the range of their underlying type, not to the named enumerators, so a
  // number without a name is stored as it is. Bool takes any non-zero number as true.
  void SetNumber(double v) override {
    if constexpr (kKind == Kind::Bool)
      *p_ = v != 0;
    else if constexpr (kKind == Kind::Int || kKind == Kind::Int64 || kKind == Kind::Float ||
                       kKind == Kind::Double)
      *p_ = ClampTo<T>(v);
    else if constexpr (kKind == Kind::Enum)
      *p_ = static_cast<T>(ClampTo<std::underlying_type_t<T>>(v));
  }

  std::string GetString() const override {
    if constexpr (kKind == Kind::String)
      return *p_;
    else
      return {};
  }
  void SetString(std::string s) override {
    if constexpr (kKind == Kind::String) *p_ = std::move(s);
  }

  int VectorSize() const override {
    if constexpr (std::is_same_v<T, Quaternion>)
      return 4;
    else if constexpr (kKind == Kind::Vector)
      return T::length();
    else
      return 0;
  }
  // Quaternion parts are picked by name, so index 0 is x whatever order the type stores them in.
  // Other vectors are indexed directly, so i must be below VectorSize.
  float GetComponent(int i) const override {
    if constexpr (std::is_same_v<T, Quaternion>)
      return i == 0 ? p_->x : i == 1 ? p_->y : i == 2 ? p_->z : p_->w;
    else if constexpr (kKind == Kind::Vector)
      return (*p_)[i];
    else
      return 0;
  }
  void SetComponent(int i, float v) override {
    if constexpr (std::is_same_v<T, Quaternion>) {
      (i == 0 ? p_->x : i == 1 ? p_->y : i == 2 ? p_->z : p_->w) = v;
    } else if constexpr (kKind == Kind::Vector) {
      (*p_)[i] = v;
    }
  }

  Object* GetObject() const override {
    if constexpr (Traits<T>::isPtr) {
      return p_->get();
    } else if constexpr (kKind == Kind::Object) {
      return p_->get();
    } else {
      return nullptr;
    }
  }
  bool SetObject(Object* o) override {
    if constexpr (Traits<T>::isPtr) {
      using E = typename Traits<T>::Elem;
      // Null clears the reference and counts as success; false is kept for an object of the wrong
      // type, which leaves the field unchanged.
      if (!o) {
        *p_ = nullptr;
        return true;
      }
      E* e = dynamic_cast<E*>(o);
      if (!e) return false;
      *p_ = Ptr<E>(e);
      return true;
    } else {
      (void)o;
      return false;
    }
  }
  bool SetShared(const std::shared_ptr<Object>& o) override {
    if constexpr (Traits<T>::isShared && kKind == Kind::Object) {
      using E = typename Traits<T>::Elem;
      if (!o) {
        p_->reset();
        return true;
      }
      auto e = std::dynamic_pointer_cast<E>(o);
      if (!e) return false;
      *p_ = std::move(e);
      return true;
    } else if constexpr (Traits<T>::isPtr) {
      // A Ptr field also accepts a shared object, through its bare pointer, so callers need not
      // tell the two field forms apart.
      return SetObject(o.get());
    } else {
      (void)o;
      return false;
    }
  }
  bool IsShared() const override { return Traits<T>::isShared && kKind == Kind::Object; }
  bool Accepts(const Object* o) const override {
    if constexpr (kKind == Kind::Object) {
      using E = typename Traits<T>::Elem;
      // Null is not accepted here, although SetObject and SetShared take it to clear a field.
      return o && dynamic_cast<const E*>(o) != nullptr;
    } else {
      (void)o;
      return false;
    }
  }

  size_t Size() const override {
    if constexpr (kKind == Kind::List)
      return p_->size();
    else
      return 0;
  }
  void Resize(size_t n) override {
    if constexpr (kKind == Kind::List) {
      // Lists whose elements have no default constructor keep their length, so callers must still
      // check what Element returns.
      if constexpr (std::is_default_constructible_v<typename Traits<T>::Elem>) p_->resize(n);
    } else {
      (void)n;
    }
  }
  std::unique_ptr<FieldRef> Element(size_t i) override {
    // The elements of std::vector<bool> are packed bits without an address, so no reference to one
    // can be made and the result is null.
    if constexpr (kKind == Kind::List && !std::is_same_v<T, std::vector<bool>>) {
      // The new reference points into the vector's storage and is invalid once a Resize moves or
      // removes the element.
      if (i < p_->size()) return MakeRef((*p_)[i]);
    }
    return nullptr;
  }

  bool HasValue() const override {
    if constexpr (kKind == Kind::Optional)
      return static_cast<bool>(*p_);
    else
      return true;
  }
  void Emplace() override {
    if constexpr (kKind == Kind::Optional) {
      // Any value already present is replaced by a default one; check HasValue first to keep it.
      if constexpr (Traits<T>::isShared)
        *p_ = std::make_shared<typename Traits<T>::Elem>();
      else
        p_->emplace();
    }
  }
  void Reset() override {
    if constexpr (kKind == Kind::Optional) p_->reset();
  }
  std::unique_ptr<FieldRef> Value() override {
    if constexpr (kKind == Kind::Optional) {
      // Points at the contained value, so Reset or another Emplace leaves this reference dangling.
      if (*p_) return MakeRef(**p_);
    }
    return nullptr;
  }

  void VisitFields(FieldVisitor& v) override {
    if constexpr (kKind == Kind::Record)
      p_->Fields(v);
    else
      (void)v;
  }

 private:
  T* p_;
};

template <class T>
std::unique_ptr<FieldRef> MakeRef(T& field) {
  return std::make_unique<TypedFieldRef<T>>(&field);
}

}  // namespace reflect_detail

template <class T>
void FieldVisitor::operator()(const char* name, T& field) {
  reflect_detail::TypedFieldRef<T> ref(&field);
  Visit(name, ref);
}

}  // namespace engine
