// Compiles only if the platform layer's public headers and the window's header coexist with the
// system's own <windows.h> in one translation unit (its macros such as MB_OK and IDOK included).
#include <windows.h>

#include "Unit1.h"
#include "vcl/classes.h"
#include "vcl/controls.h"
#include "vcl/dialogs.h"
#include "vcl/edit_rule.h"
#include "vcl/fileio.h"
#include "vcl/forms.h"
#include "vcl/geometry.h"
#include "vcl/graphics.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"
#include "vcl/sysutils.h"
#include "vcl/tabnotbk.h"
#include "vcl/unicode.h"

// The form's own call of the simple message box, beside the system's function of that name.
[[maybe_unused]] static int ShowBoth() {
  vcl::MessageBoxA(nullptr, "text", "caption", vcl::mbOkOnly);
  return ::MessageBoxA(nullptr, "text", "caption", MB_OK) == IDOK ? vcl::mrOk : 0;
}
