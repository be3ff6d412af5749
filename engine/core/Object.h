#pragma once

#include <memory>
#include <string>

namespace engine {

class FieldVisitor;

// Shared by an object and every handle to it; cleared when the object is destroyed.
struct ObjectHandle {
  class Object* object = nullptr;
};

// Base of everything a handle (Ptr) may point at: nodes, components, shared data objects.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::shared_ptr<ObjectHandle>& Handle() const { return handle_; }

  // The registered type name ("Object" for types that declare none).
  virtual const char* TypeName() const { return "Object"; }
  // Lists the fields scene files, Instantiate and the record writer see, by name, in
  // declaration order; derived classes call their base's first.
  virtual void Fields(FieldVisitor&) {}

  // False once the object has been destroyed (or its destruction has taken effect).

 protected:
  // Makes every handle read as null from now on; called when destruction takes effect.
  void Invalidate() { handle_->object = nullptr; }

 private:
  std::shared_ptr<ObjectHandle> handle_;
};

}  // namespace engine
