#pragma once

// Root of the small class library that the tool is written against: a polymorphic base with a
// virtual destructor and nothing else. Objects of the library are never copied.
class CObject {
 public:
  virtual ~CObject() = default;
  CObject(const CObject&) = delete;
  CObject& operator=(const CObject&) = delete;

 protected:
  CObject() = default;
};
