// Object model shared by every component: ownership, events, string lists, and the file
// errors. Standard library only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/sysutils.h"

namespace vcl {

// The file could not be created: "Cannot create file \"<full path>\". <system's description>".
class EFCreateError : public Exception {
 public:
  using Exception::Exception;
};

// Writing to a created file failed: "Stream write error".
class EWriteError : public Exception {
 public:
  EWriteError() : Exception("Stream write error") {}
};

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};

// An event with no arguments beyond its sender.
using TNotifyEvent = std::function<void(TObject* sender)>;

// A component is owned by another and destroyed with it, the last created first.
class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent* Owner() const { return owner_; }

 protected:
  // Destroys the owned components, the last created first.
  void DestroyComponents();

 private:
  TComponent* owner_;
  std::vector<TComponent*> owned_;
};

// An ordered list of lines of text. Subclasses show the lines in a control.
class TStrings {
 public:
  TStrings() = default;
  TStrings(const TStrings&) = delete;
  TStrings& operator=(const TStrings&) = delete;
  virtual ~TStrings() = default;

  void Clear();
  void Add(const std::string& line);
  int Count() const { return static_cast<int>(lines_.size()); }
  const std::string& operator[](int index) const { return lines_.at(static_cast<size_t>(index)); }
  const std::vector<std::string>& Lines() const { return lines_; }

 protected:
  virtual void Cleared() {}
  virtual void Added(const std::string& /*line*/) {}

 private:
  std::vector<std::string> lines_;
};

}  // namespace vcl
