// What the system's accessibility interface reports for the native windows beyond their own
// defaults: names, descriptions and roles annotated on the windows' client objects.
#include <iterator>

#include "vcl/win32/win32.h"
// After windows.h (win32.h). The service's identifiers come from the uuid library.
#include <oleacc.h>

namespace vcl::win32 {

namespace {

struct Service {
  bool comStarted = false;
  IAccPropServices* props = nullptr;
};

Service& TheService() {
  static Service service;
  return service;
}

IAccPropServices* Props() {
  return TheService().props;
}

}  // namespace

bool AccessibilityStarted() {
  return TheService().comStarted;
}

void StartAccessibility() {
  Service& service = TheService();
  if (service.comStarted) return;
  // COM's library is loaded here rather than at start-up.
  const auto initialize = ZELVANE_SYSTEM_FUNCTION(L"ole32.dll", CoInitializeEx);
  const auto create = ZELVANE_SYSTEM_FUNCTION(L"ole32.dll", CoCreateInstance);
  if (initialize == nullptr || create == nullptr) return;
  // S_FALSE: COM was running on the thread already; that start is counted too.
  const HRESULT started = initialize(nullptr, COINIT_APARTMENTTHREADED);
  if (FAILED(started)) return;
  service.comStarted = true;
  void* props = nullptr;
  if (SUCCEEDED(create(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                       &props))) {
    service.props = static_cast<IAccPropServices*>(props);
  }
}

void StopAccessibility() {
  Service& service = TheService();
  if (service.props != nullptr) service.props->Release();
  service.props = nullptr;
  if (service.comStarted) {
    const auto uninitialize = ZELVANE_SYSTEM_FUNCTION(L"ole32.dll", CoUninitialize);
    if (uninitialize != nullptr) uninitialize();
  }
  service.comStarted = false;
}

void Annotate(HWND hwnd, const AccessibleAnnotation& annotation) {
  IAccPropServices* props = Props();
  if (props == nullptr || hwnd == nullptr) return;
  ClearAnnotation(hwnd);
  if (!annotation.Name.empty()) {
    props->SetHwndPropStr(hwnd, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME,
                          annotation.Name.c_str());
  }
  if (!annotation.Description.empty()) {
    props->SetHwndPropStr(hwnd, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                          PROPID_ACC_DESCRIPTION, annotation.Description.c_str());
  }
  if (annotation.Role != 0) {
    VARIANT role{};
    role.vt = VT_I4;
    role.lVal = annotation.Role;
    props->SetHwndProp(hwnd, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_ROLE, role);
  }
}

void ClearAnnotation(HWND hwnd) {
  IAccPropServices* props = Props();
  if (props == nullptr || hwnd == nullptr) return;
  const MSAAPROPID annotated[] = {PROPID_ACC_NAME, PROPID_ACC_DESCRIPTION, PROPID_ACC_ROLE};
  props->ClearHwndProps(hwnd, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, annotated,
                        static_cast<int>(std::size(annotated)));
}

}  // namespace vcl::win32
