#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <typeinfo>

namespace engine {

class FieldVisitor;
class Object;

// A type-erased reference to one field of a record, component or data object, so that one
// declaration of a type's fields serves the record writer, scene files, Instantiate's copy
// and reference remapping, and debug dumps.
class FieldRef {
 public:
  enum class Kind {
    Bool,
    Int,  // 32-bit or smaller integers
    Int64,
    Float,
    Double,
    Enum,  // written as its integer value
    String,
    Vector,    // Vector2/3/4 and Quaternion (x, y, z, w)
    Object,    // Ptr<T> or std::shared_ptr<T> of an engine::Object type
    List,      // std::vector<T>
    Optional,  // std::optional<T> or std::shared_ptr<T> of a record: may be absent
    Record,    // a type with a Fields(visitor) member
    Other,     // anything else; handled by type() where a user knows it
  };

  virtual ~FieldRef() = default;
  virtual Kind kind() const = 0;
  virtual const std::type_info& type() const = 0;
  virtual void* address() = 0;
  virtual std::unique_ptr<FieldRef> Clone() const = 0;

  // Copies the value of a field of the same C++ type (shared objects are shared, not cloned).
  virtual void CopyFrom(FieldRef& other) = 0;

  // Bool, Int, Int64, Float, Double, Enum.
  virtual double GetNumber() const { return 0; }
  virtual void SetNumber(double) {}
  // String.
  virtual std::string GetString() const { return {}; }
  virtual void SetString(std::string) {}
  // Vector: 2, 3 or 4 components (a quaternion as x, y, z, w).
  virtual int VectorSize() const { return 0; }
  virtual float GetComponent(int) const { return 0; }
  virtual void SetComponent(int, float) {}
  // Object: the referenced object (null when none or destroyed).
  virtual Object* GetObject() const { return nullptr; }
  // Sets a plain reference; false when the object has the wrong type or the field owns by
  // std::shared_ptr (use SetShared for those).
  virtual bool SetObject(Object*) { return false; }
  virtual bool SetShared(const std::shared_ptr<Object>&) { return false; }
  virtual bool IsShared() const { return false; }
  virtual bool Accepts(const Object*) const { return false; }
  // List.
  virtual size_t Size() const { return 0; }
  virtual void Resize(size_t) {}
  virtual std::unique_ptr<FieldRef> Element(size_t) { return nullptr; }
  // Optional: presence and the value inside.
  virtual bool HasValue() const { return true; }
  virtual void Emplace() {}
  virtual void Reset() {}
  virtual std::unique_ptr<FieldRef> Value() { return nullptr; }  // null when absent
  // Record.
  virtual void VisitFields(FieldVisitor&) {}
};

}  // namespace engine
