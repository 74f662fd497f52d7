// File errors raised while a file is created or written. Standard library only.
#pragma once

#include <string>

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

}  // namespace vcl
